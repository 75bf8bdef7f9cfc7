#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string_view>

namespace testing_support {

// A test of what file permissions refuse, which they do not refuse root. As
// root it skips; ctest then runs every test whose name holds "Unprivileged"
// once more as an unprivileged user (tests/run_unprivileged.sh). Name the
// fixture so: using ThingUnprivileged = Unprivileged<Thing>;
template <typename Fixture = ::testing::Test>
class Unprivileged : public Fixture {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(std::string_view(test->test_suite_name()).find("Unprivileged"),
              std::string_view::npos)
        << "ctest runs this fixture as an unprivileged user only under a suite name "
           "that holds \"Unprivileged\"";
    if (geteuid() == 0) {
      GTEST_SKIP() << "permissions do not bind root; ctest runs this as an unprivileged user";
    }
    Fixture::SetUp();
  }
};

}  // namespace testing_support
