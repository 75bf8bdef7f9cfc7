#pragma once

#include <string>
#include <utility>

#include "platform/dos/doserror.h"

namespace testing_support {

// What a DOS operation raised: "text @ subject", or "" when it succeeded.
template <typename Operation>
std::string DosFailure(Operation&& operation) {
  try {
    std::forward<Operation>(operation)();
  } catch (const platform::DosError& error) {
    return error.Text() + " @ " + error.Subject();
  }
  return {};
}

}  // namespace testing_support
