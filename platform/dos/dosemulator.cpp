/*
 * Maps each emulator to its display name, the high bytes it takes in names and the routine that
 * makes its short names.
 */
#include "platform/dos/dosemulator.h"

#include "platform/dos/dosboxxnames.h"
#include "platform/dos/stagingnames.h"

namespace platform {

std::string_view DosEmulatorName(DosEmulator emulator) {
  switch (emulator) {
    case DosEmulator::kStaging:
      return "DOSBox Staging";
    case DosEmulator::kDosboxX:
      return "DOSBox-X";
    case DosEmulator::kDosboxXLongNames:
      return "DOSBox-X with long file names";
    case DosEmulator::kDosbox074:
      break;
  }
  // The 0.74-3 case breaks out to here. Without a default label, compilers can warn when a new
  // emulator is not handled.
  return "DOSBox 0.74-3";
}

HighBytes HighBytesOf(DosEmulator emulator) {
  return emulator == DosEmulator::kDosbox074 ? HighBytes::kFew : HighBytes::kAll;
}

// Both DOSBox-X variants share one routine and differ only in the long-name flag.
std::vector<ShortName> EmulatorShortNames(DosEmulator emulator,
                                          std::span<const std::string_view> hostNames) {
  switch (emulator) {
    case DosEmulator::kStaging:
      return StagingShortNames(hostNames);
    case DosEmulator::kDosboxX:
      return DosboxXShortNames(hostNames, XLongNames::kOff);
    case DosEmulator::kDosboxXLongNames:
      return DosboxXShortNames(hostNames, XLongNames::kOn);
    case DosEmulator::kDosbox074:
      break;
  }
  return ShortNames(hostNames);
}

}  // namespace platform
