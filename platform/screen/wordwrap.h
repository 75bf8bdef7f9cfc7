#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What becomes of a word wider than the lines: broken into lines of their
// width, or cut to it.
enum class LongWords { Break, Cut };

// UTF-8 text cut at blanks into lines of at most `width` characters (at
// least one where words are broken).
std::vector<std::string> WrapWords(std::string_view text, std::size_t width, LongWords longWords);

}  // namespace platform
