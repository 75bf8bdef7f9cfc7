#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dos/shortnames.h"

namespace platform {

// The DOS emulators whose drives over host directories the program stands in
// for: each names host files its own way.
enum class DosEmulator {
  kDosbox074,         // DOSBox 0.74-3
  kStaging,           // DOSBox Staging 0.82
  kDosboxX,           // DOSBox-X, long file names off (its default)
  kDosboxXLongNames,  // DOSBox-X, long file names on ([dos] lfn=true)
};

// The emulator's name as its users know it ("DOSBox Staging"; "DOSBox-X
// with long file names").
std::string_view DosEmulatorName(DosEmulator emulator);

// The longest full DOS path, drive and all ("C:\\DIR\\FILE.BMP"), that opens
// in the emulator.
constexpr std::size_t LongestDosPath(DosEmulator emulator) {
  // DOSBox and Staging refuse a path of 80 characters after the drive; X
  // takes them up to its long-name limit.
  const bool x = emulator == DosEmulator::kDosboxX || emulator == DosEmulator::kDosboxXLongNames;
  return x ? 256 : 81;
}

// The bytes from 0x80 on that the emulator's DOS takes in names.
HighBytes HighBytesOf(DosEmulator emulator);

// The names the emulator gives a host directory's entries, given in the
// host's own directory order with "." and ".." where the host lists them.
std::vector<ShortName> EmulatorShortNames(DosEmulator emulator,
                                          std::span<const std::string_view> hostNames);

}  // namespace platform
