#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The name under which DOS, running in the DOSBox emulator over a host
// directory mounted as a drive, shows one entry of that directory.
struct ShortName {
  // The bytes DOS shows: ASCII letters upper-cased, every other byte as the
  // host has it. At most 8 characters, a dot and 3 more.
  std::string dosName;
  // DOS reaches this entry by that name: DOS accepts its characters and dots,
  // and no entry before it in the listing holds the same name.
  bool reachable = false;
  // The name, whatever its extension, is a DOS device's: opened as a file it
  // opens the device. A directory of that name can still be entered.
  bool device = false;
  // A directory search shows the entry (some emulators leave out entries
  // they still open).
  bool listed = true;
};

// The bytes from 0x80 on that DOS takes in a name it opens: DOSBox 0.74-3
// takes five of them (0xA0, 0xBD, 0xE5, 0xF6, 0xFF), DOSBox Staging all.
enum class HighBytes { kFew, kAll };

// The short names of a host directory's entries, given in the host's own
// directory order with "." and ".." where the host lists them: the order
// decides which of the names that shorten alike gets which ~N, and which of
// two that shorten to the same name is reached. A name that DOS can hold as it
// is keeps it, upper-cased; any other (blanks, more than 8 characters before
// the first dot, more than 3 after it, or a name an earlier entry already
// shows) gets an alias: the blanks taken out, leading dots too when the part
// from the first dot is longer than 4, the first letters, "~" and a number one
// above the highest that the aliases with the same first letters carry, then
// the last dot and up to 3 characters after it.
// DOS takes in names the bytes highBytes says.
std::vector<ShortName> ShortNames(std::span<const std::string_view> hostNames,
                                  HighBytes highBytes = HighBytes::kFew);

// A name component typed on the DOS side in the form DOS looks it up (or
// creates it) by: ASCII letters upper-cased, blanks dropped, the part before
// the dot cut to 8 characters and the part after it to 3, a dot that ends it
// dropped. Nothing when DOS
// refuses it: a byte DOS does not take in names (highBytes says which from
// 0x80 on it takes), or two dots.
std::optional<std::string> DosLookupName(std::string_view typed,
                                         HighBytes highBytes = HighBytes::kFew);

}  // namespace platform
