#include "zvsetbmp/program/stringlist.h"

#include "platform/dos/doserror.h"

namespace zvsetbmp {

void CreateList(StringList& list, std::int32_t lower, std::int32_t upper) {
  list.Lower = lower;
  list.Elements.clear();
  list.Elements.resize(static_cast<std::size_t>(upper - lower + 1));
}

void ResizeList(StringList& list, std::int32_t n) {
  const std::int32_t newUpper = list.Upper() + n;
  if (newUpper < list.Lower) {
    platform::RaiseDosError(platform::DosErrorCode::kSubscriptOutOfRange, {});
  }
  // std::vector keeps the contract: the texts that stay are kept in place,
  // new elements are empty, and growth is amortised constant per element.
  list.Elements.resize(static_cast<std::size_t>(newUpper - list.Lower + 1));
}

}  // namespace zvsetbmp
