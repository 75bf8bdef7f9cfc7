#pragma once

#include <string_view>

#include "platform/dos/dosemulator.h"

namespace zvsetbmp {

// The emulator a DOSBox configuration file is written for, from the file's
// own words: its first comment line where that names one ("# This is the
// configuration file for DOSBox-X 2026.08.02."); else a section or key that
// only DOSBox-X has ([4dos], [pc98], [ttf], [ide, primary], lfn in [dos], a
// key with a blank in it) or, after those, only DOSBox Staging has
// ([capture], [mouse], [ethernet], cpu_cycles); else DOSBox 0.74-3. For
// DOSBox-X, long file names are on where its [dos] says lfn=true, or
// lfn=auto (its default) with ver 7 or later.
platform::DosEmulator EmulatorOfConfiguration(std::string_view text);

}  // namespace zvsetbmp
