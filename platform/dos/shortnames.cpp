#include "platform/dos/shortnames.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/dos/dosdevices.h"
#include "platform/dos/dosname.h"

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

// The short names given so far, as two lists sorted by name: every entry, and
// the aliased ones. Searches halve the lists exactly as DOSBox's do, since
// which of several equal names a search meets decides numbers and lookups.
class NameTable {
 public:
  explicit NameTable(const std::vector<ShortName>& names) : names_(names) {}

  // The entry an exact lookup of name meets.
  const std::uint32_t* Find(std::string_view name) const {
    name = WithoutTrailingDot(name);
    return Halve(all_, [&](std::uint32_t entry) { return name.compare(Name(entry)); });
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
    const auto* at = Halve(aliased_, compare);
    const auto* end = aliased_.data() + aliased_.size();
    unsigned number = 0;
    while (at != nullptr && at != end && compare(*at) == 0) {
      const auto tilde = aliases_[*at].tilde;
      const auto prefix = Name(*at).substr(0, tilde.at + 1);
      if (tilde.at != std::string_view::npos &&
          nameBase <= tilde.at + fewestDigits_.at(std::string(prefix))) {
        at = std::partition_point(
            at, end, [&](std::uint32_t entry) { return Name(entry).starts_with(prefix); });
        number = aliases_[*(at - 1)].number;
      } else {
        number = aliases_[*at++].number;
      }
    }
    return number + 1;
  }

  // Files an alias under the name it has before its trailing dot is dropped.
  void AddAlias(std::uint32_t entry, std::string_view name, unsigned number) {
    const auto tilde = TildeOf(name);
    aliases_.resize(std::max<std::size_t>(aliases_.size(), entry + 1));
    aliases_[entry] = {number, tilde};
    Insert(aliased_, entry, name);
    const auto [fewest, added] =
        fewestDigits_.emplace(std::string(name.substr(0, tilde.at + 1)), tilde.numberSize);
    if (!added) {
      fewest->second = std::min(fewest->second, tilde.numberSize);
    }
  }

  void Add(std::uint32_t entry) { Insert(all_, entry, Name(entry)); }

  // Whether an exact lookup of each entry's own name meets that entry: surely
  // where no other entry has the name and no trailing dot makes the lookup
  // one of another name.
  std::vector<bool> MeetsItself() const {
    std::vector<bool> meets(names_.size());
    for (std::size_t i = 0; i < all_.size(); ++i) {
      const auto name = Name(all_[i]);
      const bool shared = (i > 0 && Name(all_[i - 1]) == name) ||
                          (i + 1 < all_.size() && Name(all_[i + 1]) == name);
      if (!shared && WithoutTrailingDot(name) == name) {
        meets[all_[i]] = true;
      } else {
        const auto* met = Find(name);
        meets[all_[i]] = met != nullptr && *met == all_[i];
      }
    }
    return meets;
  }

 private:
  std::string_view Name(std::uint32_t entry) const { return names_[entry].dosName; }

  template <typename Compare>
  static const std::uint32_t* Halve(const std::vector<std::uint32_t>& list, Compare compare) {
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(list.size()) - 1;
    while (low <= high) {
      const auto middle = (low + high) / 2;
      const int result = compare(list[static_cast<std::size_t>(middle)]);
      if (result > 0) {
        low = middle + 1;
      } else if (result < 0) {
        high = middle - 1;
      } else {
        return &list[static_cast<std::size_t>(middle)];
      }
    }
    return nullptr;
  }

  // After the entries whose names are not greater.
  void Insert(std::vector<std::uint32_t>& list, std::uint32_t entry, std::string_view name) {
    const auto at = std::upper_bound(
        list.begin(), list.end(), name,
        [this](std::string_view key, std::uint32_t other) { return key < Name(other); });
    list.insert(at, entry);
  }

  const std::vector<ShortName>& names_;
  std::vector<std::uint32_t> all_;
  std::vector<std::uint32_t> aliased_;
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
  name.clear();
  bool alias = false;
  for (char c : hostName) {
    if (c == ' ') {
      alias = true;
    } else {
      name += AsciiUpper(c);
    }
  }
  auto dot = name.find('.');
  if (dot != std::string::npos && name.size() - dot > kExtensionMost + 1) {
    name.erase(0, name.find_first_not_of('.'));
    alias = true;
    dot = name.find('.');
  }
  const auto baseLength = std::min(dot, name.size());
  alias = alias || baseLength > kBaseMost || table.Find(name) != nullptr;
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
