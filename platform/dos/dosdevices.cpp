#include "platform/dos/dosdevices.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Measured in DOSBox 0.74-3: "ECHO X>NAME.DAT" makes no file for these.
constexpr std::array<std::string_view, 9> kDevices = {"AUX",  "COM1",    "COM2", "CON", "EMMXXXX0",
                                                      "LPT1", "MSCD001", "NUL",  "PRN"};

}  // namespace

bool IsDosDeviceName(std::string_view name) {
  const auto base = name.substr(0, name.rfind('.'));
  return std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end();
}

}  // namespace platform
