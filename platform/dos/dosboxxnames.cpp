#include "platform/dos/dosboxxnames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/cp437.h"
#include "platform/dos/dosdevices.h"
#include "platform/dos/dosname.h"
#include "platform/dos/halving.h"
#include "platform/dos/utf8.h"

namespace platform {

namespace {

constexpr std::size_t kBaseMost = 8;
constexpr std::size_t kExtensionMost = 3;
constexpr std::size_t kNameMost = kBaseMost + 1 + kExtensionMost;
constexpr char kDel = 0x7F;

// The CP437 code DOSBox-X gives a character: its own table is CP437's glyphs
// with DEL as itself.
std::optional<char> Cp437Code(char32_t c) {
  if (c == static_cast<char32_t>(kDel)) {
    return kDel;
  }
  if (const auto code = UnicodeToCp437(c)) {
    return static_cast<char>(*code);
  }
  for (std::uint8_t code = 1; code < 0x20; ++code) {
    if (Cp437ToUnicode(code) == c) {
      return static_cast<char>(code);
    }
  }
  return std::nullopt;
}

std::optional<std::string> HostNameInCp437(std::string_view hostName) {
  std::string name;
  for (std::size_t at = 0; at < hostName.size();) {
    const auto sequence = DecodeUtf8(hostName.substr(at));
    const auto code = sequence.codePoint ? Cp437Code(*sequence.codePoint) : std::nullopt;
    if (!code) {
      return std::nullopt;
    }
    name += *code;
    at += sequence.length;
  }
  return name;
}

// The characters DOSBox-X will not keep in a short name.
bool IsRefused(char c) {
  return static_cast<unsigned char>(c) <= ' ' || c == kDel ||
         std::string_view("\"+=,;:<>[]|\\?*").find(c) != std::string_view::npos;
}

// Whether a name (upper case, no blanks) is no 8.3 name: a refused
// character, no letters or more than 8 before the dot, more than 3 or a
// second dot after it.
bool IsLongName(std::string_view name) {
  const auto dot = name.find('.');
  const auto base = name.substr(0, dot);
  if (base.empty() || base.size() > kBaseMost || std::any_of(base.begin(), base.end(), IsRefused)) {
    return true;
  }
  if (dot == std::string_view::npos) {
    return false;
  }
  const auto extension = name.substr(dot + 1);
  return extension.size() > kExtensionMost || extension.find('.') != std::string_view::npos ||
         std::any_of(extension.begin(), extension.end(), IsRefused);
}

std::string_view WithoutTrailingDot(std::string_view name) {
  const bool dotted = name.size() > 1 && name.back() == '.' && name != "..";
  return dotted ? name.substr(0, name.size() - 1) : name;
}

// How a new long name compares with an alias when looking for the aliases
// that share its first letters (see ShortNames).
int CompareWithAlias(std::string_view name, std::string_view alias) {
  const auto tilde = alias.find('~');
  if (tilde == std::string_view::npos) {
    return name.compare(alias);
  }
  const auto numberSize = std::min(alias.find('.', tilde), alias.size()) - tilde;
  const auto nameBase = std::min(std::min(name.find('.'), name.size()), kBaseMost);
  const auto count = nameBase > tilde + numberSize ? nameBase - numberSize : tilde;
  return name.substr(0, count).compare(alias.substr(0, count));
}

// One directory as DOSBox-X reads it: its entries in the host's order, each
// with its short name, and the aliases among them sorted by name.
class Directory {
 public:
  explicit Directory(XLongNames longNames) : longNamesOn_(longNames) {}

  void Add(std::string_view cp437Name) {
    names_.push_back(ShortNameOf(cp437Name));
    if (longNamesOn_ == XLongNames::kOn) {
      readLongNames_.insert(AsciiUpper(cp437Name));
      longNames_.push_back(AsciiUpper(cp437Name));
    }
  }

  // Sorts the entries as DOSBox-X does once the directory is read.
  void Sort() {
    sorted_.resize(names_.size());
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
      sorted_[i] = i;
    }
    // Not stable: which of several equal names stands first is std::sort's.
    std::sort(sorted_.begin(), sorted_.end(),
              [this](std::size_t a, std::size_t b) { return names_[a] < names_[b]; });
    for (const auto entry : sorted_) {
      if (entry < longNames_.size()) {
        firstWithLongName_.emplace(longNames_[entry], entry);
      }
    }
  }

  std::string_view Name(std::size_t entry) const { return names_[entry]; }

  // The entry that a lookup of name meets in the sorted entries; with long
  // names on, failing that, the first whose long name it is but for case.
  std::optional<std::size_t> Find(std::string_view name) const {
    name = WithoutTrailingDot(name);
    const auto at = HalveAsDosbox(sorted_.size(),
                                  [&](std::size_t i) { return name.compare(Name(sorted_[i])); });
    if (at) {
      return sorted_[*at];
    }
    const auto found = firstWithLongName_.find(std::string(name));
    return found != firstWithLongName_.end() ? std::optional(found->second) : std::nullopt;
  }

 private:
  struct Alias {
    std::string name;  // its trailing dot dropped
    unsigned number = 0;
    std::size_t tilde = 0;       // where its first "~" stands
    std::size_t numberSize = 0;  // from there to the dot or the end
  };

  std::string ShortNameOf(std::string_view cp437Name) {
    std::string name;
    bool alias = UpperWithoutBlanks(cp437Name, name);
    auto dot = name.find('.');
    if (dot != std::string::npos &&
        (name.size() - dot > kExtensionMost + 1 || (dot == 0 && name != "." && name != ".."))) {
      name.erase(0, name.find_first_not_of('.'));
      alias = true;
      dot = name.find('.');
    }
    const auto baseLength = std::min(dot, name.size());
    if (name != "." && name != ".." && IsLongName(name)) {
      alias = true;
      std::replace_if(name.begin(), name.end(), IsRefused, '_');
    }
    alias = alias || baseLength > kBaseMost || IsTaken(WithoutTrailingDot(name));
    if (!alias) {
      return std::string(WithoutTrailingDot(name));
    }
    const unsigned number = NextNumber(name);
    const auto digits = std::to_string(number);
    const auto kept =
        baseLength + digits.size() + 1 > kBaseMost ? kBaseMost - digits.size() - 1 : baseLength;
    std::string shortName = name.substr(0, kept) + "~" + digits;
    if (dot != std::string::npos) {
      shortName += name.substr(name.rfind('.'), kExtensionMost + 1);
      shortName.resize(std::min(shortName.size(), kNameMost));
    }
    FileAlias(shortName, number);
    return std::string(WithoutTrailingDot(shortName));
  }

  // Whether the entries read so far, in the host's order, hold name as far
  // as a halving lookup over them finds; with long names on, or as a long
  // name but for case.
  bool IsTaken(std::string_view name) const {
    return HalveAsDosbox(names_.size(), [&](std::size_t i) { return name.compare(Name(i)); }) ||
           (!name.empty() && readLongNames_.contains(std::string(name)));
  }

  // One above the number of the last alias, from the one a lookup meets on,
  // that shares the first letters of longName. The aliases that begin alike
  // up to their "~" stand together and are passed at once where their
  // numbers are long enough for the comparison to take only the letters
  // before it.
  unsigned NextNumber(std::string_view longName) const {
    const auto nameBase = std::min(std::min(longName.find('.'), longName.size()), kBaseMost);
    const auto compare = [&](std::uint32_t alias) {
      return CompareWithAlias(longName, aliasStore_[alias].name);
    };
    auto at = HalveAsDosbox(aliases_.size(), [&](std::size_t i) {
                return compare(aliases_[i]);
              }).value_or(aliases_.size());
    unsigned number = 0;
    while (at < aliases_.size() && compare(aliases_[at]) == 0) {
      const auto& alias = aliasStore_[aliases_[at]];
      const auto prefix = std::string_view(alias.name).substr(0, alias.tilde + 1);
      if (nameBase <= alias.tilde + fewestDigits_.at(std::string(prefix))) {
        at = static_cast<std::size_t>(
            std::partition_point(
                aliases_.begin() + static_cast<std::ptrdiff_t>(at), aliases_.end(),
                [&](std::uint32_t other) { return aliasStore_[other].name.starts_with(prefix); }) -
            aliases_.begin());
        number = aliasStore_[aliases_[at - 1]].number;
      } else {
        number = alias.number;
        ++at;
      }
    }
    return number + 1;
  }

  // Files an alias after those whose names are not greater than name, which
  // it has before its trailing dot is dropped; compared from then on without.
  void FileAlias(const std::string& name, unsigned number) {
    const auto at = std::upper_bound(aliases_.begin(), aliases_.end(), name,
                                     [this](const std::string& key, std::uint32_t alias) {
                                       return key < aliasStore_[alias].name;
                                     });
    const auto tilde = name.find('~');
    const auto numberSize = std::min(name.find('.', tilde), name.size()) - tilde;
    aliases_.insert(at, static_cast<std::uint32_t>(aliasStore_.size()));
    aliasStore_.push_back({std::string(WithoutTrailingDot(name)), number, tilde, numberSize});
    const auto [fewest, added] = fewestDigits_.emplace(name.substr(0, tilde + 1), numberSize);
    if (!added) {
      fewest->second = std::min(fewest->second, numberSize);
    }
  }

  XLongNames longNamesOn_;
  std::vector<std::string> names_;  // in the host's order
  std::vector<Alias> aliasStore_;
  std::vector<std::uint32_t> aliases_;  // sorted by name
  // For each beginning up to a "~", the shortest "~" and number after it.
  std::unordered_map<std::string, std::size_t> fewestDigits_;
  std::vector<std::size_t> sorted_;
  // With long names on: each entry's long name in upper case, those read so
  // far, and the first entry in sorted order for each.
  std::vector<std::string> longNames_;
  std::unordered_set<std::string> readLongNames_;
  std::unordered_map<std::string, std::size_t> firstWithLongName_;
};

}  // namespace

std::vector<ShortName> DosboxXShortNames(std::span<const std::string_view> hostNames,
                                         XLongNames longNames) {
  std::vector<ShortName> names(hostNames.size());
  for (auto& name : names) {
    name.listed = false;
  }
  Directory directory(longNames);
  std::vector<std::size_t> hostIndex;  // of each entry the directory holds
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    const auto cp437Name = HostNameInCp437(hostNames[i]);
    if (!cp437Name) {
      continue;  // read past, as if the host had not listed it
    }
    directory.Add(*cp437Name);
    hostIndex.push_back(i);
  }
  directory.Sort();
  for (std::size_t entry = 0; entry < hostIndex.size(); ++entry) {
    auto& name = names[hostIndex[entry]];
    name.dosName = directory.Name(entry);
    const auto met = directory.Find(name.dosName);
    name.listed = met.has_value();
    name.reachable = met == entry;
    name.device = IsDosDeviceName(name.dosName);
  }
  return names;
}

}  // namespace platform
