#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/dos/shortnames.h"

namespace platform {

// The names DOSBox-X, long file names off, gives a host directory's entries,
// given in the host's own order. Each host name is first put into code page
// 437 (a name with no CP437 form, a control character or bytes that are not
// UTF-8 is not shown); then, as in DOSBox 0.74-3, blanks are dropped and
// ASCII letters upper-cased, and a name that is no 8.3 name gets an alias
// numbered after those sharing its first letters. Beyond 0.74-3: the
// characters " + = , ; : < > [ ] | \ ? *, controls and DEL become "_" and
// force an alias ("a;b.bmp" is A_B~1.BMP); leading dots are dropped and force
// an alias (".bmp" is BMP~1); a second dot forces one ("a.b.c" is A~1.C).
// Whether a name is already taken is looked up in the entries read so far in
// the host's order, halved as if sorted, so case twins may keep one name; the
// entries are then sorted, and of equal names only the one a halving lookup
// meets is reached.
// With long file names on ([dos] lfn=true), a name the halving misses is
// also looked up among the long names, whatever their case: more twins get
// aliases, and a lookup that misses meets the first such long name.
enum class XLongNames { kOff, kOn };

std::vector<ShortName> DosboxXShortNames(std::span<const std::string_view> hostNames,
                                         XLongNames longNames = XLongNames::kOff);

}  // namespace platform
