/*
 * Checks how ResizeList changes a StringList's length by n, which may be negative. The lower bound
 * stays, the upper bound moves by n, and texts still within the bounds keep their places. A table
 * covers the sizes that work; separate tests cover the refusal to leave no element and growth
 * after a shrink.
 */
#include "zvsetbmp/program/stringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/doserror.h"

namespace {

using zvsetbmp::StringList;

// A list with bounds lower..lower+texts-1 holding texts.
StringList MakeList(std::int32_t lower, const std::vector<std::string>& texts) {
  StringList list;
  // The upper bound is inclusive, hence the 1 taken off: four texts from lower bound 1 give the
  // bounds 1 and 4.
  zvsetbmp::CreateList(list, lower, lower + static_cast<std::int32_t>(texts.size()) - 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    list[lower + static_cast<std::int32_t>(i)] = texts[i];
  }
  return list;
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    texts.push_back("text " + std::to_string(i));
  }
  return texts;
}

struct ResizeCase {
  const char* name;
  std::int32_t lower;
  std::vector<std::string> before;
  std::int32_t n;
  std::vector<std::string> after;
};

// GoogleTest finds this by its name and parameter types, and so prints the case's name in
// messages.
void PrintTo(const ResizeCase& c, std::ostream* os) {
  *os << c.name;
}

class ResizeListTest : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeListTest, KeepsLowerBoundAndSurvivingTexts) {
  const ResizeCase& c = GetParam();
  StringList list = MakeList(c.lower, c.before);
  zvsetbmp::ResizeList(list, c.n);
  EXPECT_EQ(list.Lower, c.lower);
  EXPECT_EQ(list.Upper(), c.lower + static_cast<std::int32_t>(c.after.size()) - 1);
  for (std::size_t i = 0; i < c.after.size(); ++i) {
    EXPECT_EQ(list[c.lower + static_cast<std::int32_t>(i)], c.after[i]) << "element " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeListTest,
    testing::Values(
        ResizeCase{"NoChange", 0, {"A", "B"}, 0, {"A", "B"}},
        ResizeCase{"DriveGrownByOne", 0, {"C:"}, 1, {"C:", ""}},
        ResizeCase{"ShrunkByFive", 0, Numbered(11), -5, Numbered(6)},
        ResizeCase{"LowerBoundOneGrown", 1, {"a", "b", "c", "d"}, 2, {"a", "b", "c", "d", "", ""}},
        ResizeCase{"ShrunkToOneElement", 0, {"first", "second", "third"}, -2, {"first"}}),
    [](const testing::TestParamInfo<ResizeCase>& param) { return std::string(param.param.name); });

TEST(ResizeList, RefusesToLeaveNoElement) {
  // One element less 1 leaves none, and less 3 would leave fewer than none; both must throw.
  for (std::int32_t n : {-1, -3}) {
    StringList list = MakeList(0, {"only"});
    try {
      zvsetbmp::ResizeList(list, n);
      ADD_FAILURE() << "shrinking by " << n << " succeeded";
    } catch (const platform::DosError& error) {
      EXPECT_EQ(error.Text(), "Subscript out of range");
    }
  }
}

TEST(ResizeList, GrowthAfterShrinkGivesEmptyElements) {
  // The second element must come back empty: "drop" went with the shrink and may not reappear.
  StringList list = MakeList(0, {"keep", "drop"});
  zvsetbmp::ResizeList(list, -1);
  zvsetbmp::ResizeList(list, 1);
  EXPECT_EQ(list[0], "keep");
  EXPECT_EQ(list[1], "");
}

}  // namespace
