#include "platform/dos/shortnames.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/dos/blocklist.h"
#include "platform/dos/dosdevices.h"
#include "platform/dos/dosname.h"
#include "platform/dos/halving.h"

namespace platform {

namespace {

constexpr std::size_t kBaseMost = 8;
constexpr std::size_t kExtensionMost = 3;
constexpr std::size_t kNameMost = kBaseMost + 1 + kExtensionMost;

bool IsNameByte(char c, HighBytes highBytes) {
  return (highBytes == HighBytes::kAll && static_cast<unsigned char>(c) >= 0x80) ||
         IsNameCharacter(c, NameCharacters::kDos);
}

bool IsDots(std::string_view name) {
  return name.find_first_not_of('.') == std::string_view::npos;
}

// Whether DOS takes name as one component of a path to an entry.
bool DosTakes(std::string_view name, HighBytes highBytes) {
  return !name.empty() && !IsDots(name) &&
         std::all_of(name.begin(), name.end(), [&](char c) { return IsNameByte(c, highBytes); }) &&
         std::count(name.begin(), name.end(), '.') <= 1;
}

// A dot that ends a name stands for no extension, except in "." and "..".
std::string_view WithoutTrailingDot(std::string_view name) {
  const bool dotted =
      name.size() > 1 && name.back() == '.' && !(name.size() == 2 && name[0] == '.');
  return dotted ? name.substr(0, name.size() - 1) : name;
}

void DropTrailingDot(std::string& name) {
  name.resize(WithoutTrailingDot(name).size());
}

// The letters of a name before its dot, as many as an alias keeps at most.
std::size_t BaseLength(std::string_view name) {
  return std::min(std::min(name.find('.'), name.size()), kBaseMost);
}

// Where an alias's first "~" stands, and how long the part from it to the
// dot (the "~" and number) is.
struct AliasTilde {
  std::size_t at = 0;
  std::size_t numberSize = 0;
};

AliasTilde TildeOf(std::string_view alias) {
  const auto at = alias.find('~');
  return {at, std::min(alias.find('.', at), alias.size()) - at};
}

// How a long name (blanks taken out) compares with an alias when looking for
// the aliases that share its first letters: over the letters before the "~",
// or, when the long name has more of them (up to 8), over all but as many as
// the "~" and number take.
// (nameBase is BaseLength of name, tilde TildeOf alias.)
int CompareWithAlias(std::string_view name, std::size_t nameBase, std::string_view alias,
                     AliasTilde tilde) {
  if (tilde.at == std::string_view::npos) {
    return name.compare(alias);
  }
  const auto count =
      nameBase > tilde.at + tilde.numberSize ? nameBase - tilde.numberSize : tilde.at;
  return name.substr(0, count).compare(alias.substr(0, count));
}

// The short names given so far: every entry's, and the aliases, as a list
// sorted by name. Searches of the aliases halve the list exactly as DOSBox's
// do, since which of several names that compare alike a search meets decides
// the numbers; so does the look-up of each entry's own name once all are
// given. Whether an earlier entry holds a name needs no order.
class NameTable {
 public:
  explicit NameTable(const std::vector<ShortName>& names)
      : names_(names), given_(std::bit_ceil(names.size() * 2 + 2)), shared_(names.size()) {}

  // Whether an exact lookup of name meets an entry.
  bool Holds(std::string_view name) const {
    name = WithoutTrailingDot(name);
    const auto hash = HashOf(name);
    for (auto slot = SlotOf(hash);; slot = (slot + 1) & (given_.size() - 1)) {
      if (given_[slot].entry == 0) {
        return false;
      }
      if (given_[slot].hash == static_cast<std::uint32_t>(hash) &&
          Name(given_[slot].entry - 1) == name) {
        return true;
      }
    }
  }

  // The number for a new alias of longName: one above the number of the last
  // alias, from the one a search meets on, that shares its first letters.
  // The aliases that begin alike up to their "~" (they stand together) are
  // passed at once where their numbers are long enough for the comparison to
  // take only the letters before it.
  unsigned NextNumber(std::string_view longName) const {
    const auto nameBase = BaseLength(longName);
    const auto compare = [&](std::uint32_t entry) {
      return CompareWithAlias(longName, nameBase, Name(entry), aliases_[entry].tilde);
    };
    const auto end = aliased_.size();
    auto at = Halve(aliased_, compare).value_or(end);
    unsigned number = 0;
    while (at != end && compare(aliased_[at]) == 0) {
      const auto tilde = aliases_[aliased_[at]].tilde;
      const auto prefix = Name(aliased_[at]).substr(0, tilde.at + 1);
      if (tilde.at != std::string_view::npos &&
          nameBase <= tilde.at + fewestDigits_.at(std::string(prefix))) {
        at = PartitionPoint(aliased_, at, end,
                            [&](std::uint32_t entry) { return Name(entry).starts_with(prefix); });
        number = aliases_[aliased_[at - 1]].number;
      } else {
        number = aliases_[aliased_[at++]].number;
      }
    }
    return number + 1;
  }

  // Files an alias under the name it has before its trailing dot is dropped.
  void AddAlias(std::uint32_t entry, std::string_view name, unsigned number) {
    const auto tilde = TildeOf(name);
    aliases_.resize(std::max<std::size_t>(aliases_.size(), entry + 1));
    aliases_[entry] = {number, tilde};
    // After the aliases whose names are not greater, found as a halving of
    // the list finds the place: names that keep their trailing dot here
    // leave the list not quite in order.
    aliased_.Insert(UpperBound(aliased_, [&](std::uint32_t other) { return name < Name(other); }),
                    entry);
    const auto [fewest, added] =
        fewestDigits_.emplace(std::string(name.substr(0, tilde.at + 1)), tilde.numberSize);
    if (!added) {
      fewest->second = std::min(fewest->second, tilde.numberSize);
    }
  }

  // An entry whose name an earlier one has is noted, and so is that one.
  void Add(std::uint32_t entry) {
    const auto name = Name(entry);
    const auto hash = HashOf(name);
    auto slot = SlotOf(hash);
    while (given_[slot].entry != 0) {
      const auto other = given_[slot].entry - 1;
      if (given_[slot].hash == static_cast<std::uint32_t>(hash) && Name(other) == name) {
        shared_[other] = true;
        shared_[entry] = true;
      }
      slot = (slot + 1) & (given_.size() - 1);
    }
    given_[slot] = {entry + 1, static_cast<std::uint32_t>(hash)};
  }

  // Whether an exact lookup of each entry's own name meets that entry: surely
  // where no other entry has the name and no trailing dot makes the lookup
  // one of another name.
  std::vector<bool> MeetsItself() const {
    const auto surely = [this](std::uint32_t entry) {
      const auto name = Name(entry);
      return !shared_[entry] && WithoutTrailingDot(name) == name;
    };
    std::vector<bool> meets(names_.size(), true);
    std::vector<std::uint32_t> unsure;
    for (std::uint32_t entry = 0; entry < names_.size(); ++entry) {
      if (!surely(entry)) {
        unsure.push_back(entry);
      }
    }
    if (unsure.empty()) {
      return meets;
    }
    // Each name after those not greater, as given one by one.
    std::vector<std::uint32_t> all(names_.size());
    for (std::uint32_t entry = 0; entry < all.size(); ++entry) {
      all[entry] = entry;
    }
    std::stable_sort(all.begin(), all.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return Name(a) < Name(b); });
    for (const auto entry : unsure) {
      const auto lookedUp = WithoutTrailingDot(Name(entry));
      const auto met =
          Halve(all, [&](std::uint32_t other) { return lookedUp.compare(Name(other)); });
      meets[entry] = met && all[*met] == entry;
    }
    return meets;
  }

 private:
  std::string_view Name(std::uint32_t entry) const { return names_[entry].dosName; }
  static std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>()(name); }
  std::size_t SlotOf(std::size_t hash) const { return hash & (given_.size() - 1); }

  // Where a search of list meets an entry that compares equal.
  template <typename List, typename Compare>
  static std::optional<std::size_t> Halve(const List& list, Compare compare) {
    return HalveAsDosbox(list.size(), [&](std::size_t at) { return compare(list[at]); });
  }

  // The first place where goesAfter holds, halving the list as the
  // standard library's upper bound does.
  template <typename List, typename GoesAfter>
  static std::size_t UpperBound(const List& list, GoesAfter goesAfter) {
    std::size_t first = 0;
    std::size_t length = list.size();
    while (length > 0) {
      const auto half = length / 2;
      if (goesAfter(list[first + half])) {
        length = half;
      } else {
        first += half + 1;
        length -= half + 1;
      }
    }
    return first;
  }

  // The first place from `from` to `to` where holds is false, those where it
  // holds coming first.
  template <typename List, typename Holds>
  static std::size_t PartitionPoint(const List& list, std::size_t from, std::size_t to,
                                    Holds holds) {
    while (from < to) {
      const auto middle = from + (to - from) / 2;
      if (holds(list[middle])) {
        from = middle + 1;
      } else {
        to = middle;
      }
    }
    return from;
  }

  const std::vector<ShortName>& names_;
  // Every entry given so far by the hash of its name, in open addressing.
  struct Given {
    std::uint32_t entry = 0;  // its number + 1; 0: a free slot
    std::uint32_t hash = 0;   // the low bits of its name's hash
  };
  std::vector<Given> given_;
  std::vector<bool> shared_;  // by entry: another entry has its name
  BlockList aliased_;
  struct Alias {
    unsigned number = 0;
    AliasTilde tilde;
  };
  std::vector<Alias> aliases_;  // by entry
  // For each beginning up to a "~", the shortest "~" and number after it.
  std::unordered_map<std::string, std::size_t> fewestDigits_;
};

// The short name of hostName among the entries already in table; name is
// room to work in.
std::string ShortNameOf(std::string_view hostName, std::uint32_t entry, NameTable& table,
                        std::string& name) {
  bool alias = UpperWithoutBlanks(hostName, name);
  auto dot = name.find('.');
  if (dot != std::string::npos && name.size() - dot > kExtensionMost + 1) {
    name.erase(0, name.find_first_not_of('.'));
    alias = true;
    dot = name.find('.');
  }
  const auto baseLength = std::min(dot, name.size());
  alias = alias || baseLength > kBaseMost || table.Holds(name);
  if (!alias) {
    return std::string(WithoutTrailingDot(name));
  }
  const unsigned number = table.NextNumber(name);
  const auto digits = std::to_string(number);
  const auto kept = baseLength + digits.size() + 1 > kBaseMost
                        ? kBaseMost - std::min(kBaseMost, digits.size() + 1)
                        : baseLength;
  std::string shortName = name.substr(0, kept) + "~" + digits;
  if (dot != std::string::npos) {
    shortName += name.substr(name.rfind('.'), kExtensionMost + 1);
    shortName.resize(std::min(shortName.size(), kNameMost));
  }
  table.AddAlias(entry, shortName, number);
  DropTrailingDot(shortName);
  return shortName;
}

}  // namespace

std::vector<ShortName> ShortNames(std::span<const std::string_view> hostNames,
                                  HighBytes highBytes) {
  std::vector<ShortName> names(hostNames.size());
  NameTable table(names);
  std::string work;
  for (std::uint32_t entry = 0; entry < hostNames.size(); ++entry) {
    names[entry].dosName = ShortNameOf(hostNames[entry], entry, table, work);
    table.Add(entry);
  }
  const auto meetsItself = table.MeetsItself();
  for (std::uint32_t entry = 0; entry < names.size(); ++entry) {
    auto& name = names[entry];
    name.reachable = DosTakes(name.dosName, highBytes) && meetsItself[entry];
    name.device = IsDosDeviceName(name.dosName);
  }
  return names;
}

std::optional<std::string> DosLookupName(std::string_view typed, HighBytes highBytes) {
  std::string name;
  for (char c : typed) {
    if (c != ' ') {
      name += AsciiUpper(c);
    }
  }
  if (IsDots(name)) {
    return name;
  }
  if (!DosTakes(name, highBytes)) {
    return std::nullopt;
  }
  const auto dot = name.find('.');
  if (dot == std::string::npos) {
    name.resize(std::min(name.size(), kBaseMost));
    return name;
  }
  auto extension = name.substr(dot, kExtensionMost + 1);
  name.resize(std::min(dot, kBaseMost));
  name += extension;
  DropTrailingDot(name);
  return name;
}

}  // namespace platform
