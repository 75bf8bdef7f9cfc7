#pragma once

#include <string>
#include <string_view>

namespace platform {

// xterm's mouse reporting of presses, releases and the wheel (mode 1000),
// in its SGR form (mode 1006), which has no limit on rows and columns.
inline constexpr std::string_view kMouseReportingOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseReportingOff = "\x1b[?1006l\x1b[?1000l";

// The key for the SGR report "CSI < button ; column ; row M" (m: a release),
// given the parameters after '<': a MouseKey for a press of the first
// button and for the wheel, the empty text for every other report (a
// release, another button), which is no key at all.
std::string SgrMouseKey(std::string_view parameters, bool press);

}  // namespace platform
