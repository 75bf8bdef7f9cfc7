#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/dos/shortnames.h"

namespace platform {

// The names DOSBox Staging gives a host directory's entries, given in the
// host's own order: DOSBox 0.74-3's aliases and numbers, but DOS takes every
// byte from 0x80 on, and a directory search leaves out the names the host
// hides: a leading dot with an extension of three letters or more after the
// last dot, or with any lower-case letter (".bmp", "..BMP"; not ".AB").
// Those still open.
std::vector<ShortName> StagingShortNames(std::span<const std::string_view> hostNames);

}  // namespace platform
