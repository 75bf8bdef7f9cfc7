#pragma once

#include <string_view>

namespace platform {

// Whether name (upper case, as DOS looks it up) is one of the devices that
// DOSBox's DOS has in its default configuration, whatever its extension:
// CON, NUL, AUX and PRN (COM1 and LPT1 under other names), COM1, COM2,
// LPT1, EMMXXXX0 and MSCD001. Opened as a file, such a name opens the
// device and makes no file.
bool IsDosDeviceName(std::string_view name);

}  // namespace platform
