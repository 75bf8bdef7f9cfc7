#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen/beside.h"
#include "zvsetbmp/program/picklist.h"

namespace zvsetbmp {

// What the check list asks to have shown beside the screen while it waits
// with the arrow on entry `selected`, `ticked` entries ticked, and the
// search line (UTF-8) if the search is open.
platform::BesideView PickBesideView(const PickExtras& extras, const StringList& list,
                                    std::int32_t selected, std::int64_t ticked,
                                    std::optional<std::string> searchLine);

}  // namespace zvsetbmp
