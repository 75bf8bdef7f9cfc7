#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dos/dosemulator.h"

namespace {

using platform::DosEmulator;

// Listings measured in each emulator, built from its source, over random
// trees of hostile host names (tests/emulators/measure_names.py): each host
// directory's entries in the host's order, and the names the emulator's
// directory search showed there with the host entry each one opened.
struct HostDirectory {
  std::vector<std::string> names;
  std::vector<bool> isDirectory;
};

struct ShownName {
  bool isDirectory = false;
  std::string name;
  std::string opened;  // the host entry's index, "-", "dev" or "x"
};

struct Walked {
  std::string emulator;
  std::string hostPath;  // "%" where no file in it opened
  std::string dosPath;
  std::vector<ShownName> shown;
};

struct Listing {
  std::string tree;
  std::map<std::string, HostDirectory> directories;
  std::vector<Walked> walked;
};

// A name as the listing writes it: "%" and two hex digits for a byte.
std::string Unquote(const std::string& quoted) {
  std::string bytes;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '%' && i + 2 < quoted.size()) {
      bytes += static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += quoted[i];
    }
  }
  return bytes;
}

std::string Readable(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      static constexpr char kDigits[] = "0123456789abcdef";
      text += "\\x";
      text += kDigits[c >> 4];
      text += kDigits[c & 15];
    }
  }
  return text;
}

Listing ReadListing(const std::filesystem::path& path) {
  Listing listing;
  std::ifstream file(path);
  std::string line;
  HostDirectory* directory = nullptr;
  std::string emulator;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "tree") {
      std::getline(words, listing.tree);
    } else if (kind == "dir") {
      std::string hex;
      words >> hex;
      directory = &listing.directories[Unquote(hex)];
    } else if (kind == "host") {
      std::string type, hex;
      words >> type >> hex;
      directory->names.push_back(Unquote(hex));
      directory->isDirectory.push_back(type == "d");
    } else if (kind == "emulator") {
      words >> emulator;
    } else if (kind == "in") {
      std::string host, dos, walk;
      words >> host >> dos >> walk;
      listing.walked.push_back({emulator, host == "%" ? host : Unquote(host), Unquote(dos), {}});
    } else if (kind == "shown") {
      std::string type, hex, opened;
      words >> type >> hex >> opened;
      listing.walked.back().shown.push_back({type == "d", Unquote(hex), opened});
    }
  }
  return listing;
}

// A name shown for a host entry: (directory?, DOS name, host index).
using Reached = std::tuple<bool, std::string, std::size_t>;

// What the program shows of one directory: the entries the emulator lists
// and opens by their names, their full paths within its limit; and the
// device names among them.
// directoryTail is what the walk adds to a directory's path, within the
// emulator's limit, to list it and open the file "0" it holds.
void Predict(DosEmulator emulator, std::size_t directoryTail, const HostDirectory& directory,
             const std::string& dosPath, std::set<Reached>& shown, std::set<std::string>& devices) {
  const std::vector<std::string_view> hostNames(directory.names.begin(), directory.names.end());
  const auto names = platform::EmulatorShortNames(emulator, hostNames);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& name = names[i];
    const auto pathLength =
        dosPath.size() + name.dosName.size() + (directory.isDirectory[i] ? directoryTail : 0);
    if (directory.names[i] == "." || directory.names[i] == ".." || !name.listed ||
        !name.reachable || pathLength > platform::LongestDosPath(emulator)) {
      continue;
    }
    if (name.device && !directory.isDirectory[i]) {
      devices.insert(name.dosName);
    } else {
      shown.emplace(directory.isDirectory[i], name.dosName, i);
    }
  }
}

// What the emulator showed of it: the names that opened the entry the
// prediction names them for, and the names that opened a device.
void Measured(DosEmulator emulator, const HostDirectory& directory, const Walked& walked,
              std::set<Reached>& shown, std::set<std::string>& devices) {
  const std::vector<std::string_view> hostNames(directory.names.begin(), directory.names.end());
  const auto names = platform::EmulatorShortNames(emulator, hostNames);
  for (const auto& line : walked.shown) {
    if (line.opened == "dev") {
      devices.insert(line.name);
    } else if (line.opened != "-" && line.opened != "x") {
      const auto index = std::stoul(line.opened);
      if (names.at(index).dosName == line.name &&
          directory.isDirectory.at(index) == line.isDirectory) {
        shown.emplace(line.isDirectory, line.name, index);
      }
    }
  }
}

std::string Describe(const std::set<Reached>& names, const HostDirectory& directory) {
  std::string text;
  for (const auto& [isDirectory, name, index] : names) {
    text += "  " + Readable(name) + (isDirectory ? "\\" : "") + " for \"" +
            Readable(directory.names[index]) + "\"\n";
  }
  return text;
}

template <typename Set>
Set Without(const Set& a, const Set& b) {
  Set rest;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(rest, rest.end()));
  return rest;
}

struct Emulator {
  std::string testName;
  std::string measuredAs;
  DosEmulator emulator;
  // 0.74-3 and Staging take a search's pattern ("\\*.*") within the path
  // limit; X takes the directory alone, and the walk then opens "\\0" in it.
  std::size_t directoryTail;
};

const std::vector<Emulator> kEmulators = {
    {"Dosbox074", "0.74", DosEmulator::kDosbox074, 4},
    {"Staging", "staging", DosEmulator::kStaging, 4},
    {"DosboxX", "x", DosEmulator::kDosboxX, 2},
    {"DosboxXLongNames", "x-lfn", DosEmulator::kDosboxXLongNames, 2},
};

class EmulatorNamesTest : public testing::TestWithParam<Emulator> {};

// Every directory of every measured tree: the names the program shows are
// exactly those that the emulator showed and that opened, in that emulator,
// the host entry the program gives them; the devices alike.
TEST_P(EmulatorNamesTest, ShowsWhatTheEmulatorShowsAndOpens) {
  const auto& [testName, measuredAs, emulator, directoryTail] = GetParam();
  std::size_t directories = 0;
  for (const auto& file : std::filesystem::directory_iterator(ZV_MEASURED_NAMES)) {
    const auto listing = ReadListing(file.path());
    for (const auto& walked : listing.walked) {
      if (walked.emulator != measuredAs || walked.hostPath == "%") {
        continue;
      }
      const auto& directory = listing.directories.at(walked.hostPath);
      std::set<Reached> predicted, measured;
      std::set<std::string> predictedDevices, measuredDevices;
      Predict(emulator, directoryTail, directory, walked.dosPath, predicted, predictedDevices);
      Measured(emulator, directory, walked, measured, measuredDevices);
      const auto where = listing.tree + " " + Readable(walked.dosPath);
      EXPECT_EQ(predicted, measured) << where << "\nshown, but not so in the emulator:\n"
                                     << Describe(Without(predicted, measured), directory)
                                     << "left out, but shown and opening in the emulator:\n"
                                     << Describe(Without(measured, predicted), directory);
      EXPECT_EQ(predictedDevices, measuredDevices) << where;
      ++directories;
    }
  }
  EXPECT_GT(directories, 0u) << "no listing measured in " << measuredAs;
}

INSTANTIATE_TEST_SUITE_P(Measured, EmulatorNamesTest, testing::ValuesIn(kEmulators),
                         [](const testing::TestParamInfo<Emulator>& param) {
                           return param.param.testName;
                         });

// What one emulator makes of a host entry: the name, and whether the program
// shows it (the emulator lists it and opens this entry by it).
struct Named {
  std::string dos;  // "" where the emulator leaves the entry out altogether
  bool shown;
};

// One directory of examples in the host's order (tmpfs, newest first), as
// measured in each emulator.
TEST(EmulatorNamesTest, NamesTheExamplesAsEachEmulatorDoes) {
  struct Entry {
    std::string host;
    Named dosbox074, staging, dosboxX;
  };
  const std::vector<Entry> directory = {
      // not UTF-8: 0.74-3 cannot open it, X leaves it out
      {"\xe9t\xe9.bmp", {"\xe9T\xe9.BMP", false}, {"\xe9T\xe9.BMP", true}, {"", false}},
      {"album", {"ALBUM", true}, {"ALBUM", true}, {"ALBUM", true}},
      {"ALBUM", {"ALBUM~1", true}, {"ALBUM~1", true}, {"ALBUM~1", true}},
      {"Album", {"ALBUM~2", true}, {"ALBUM~2", true}, {"ALBUM~2", true}},
      // stems of five letters or fewer stick at ~10, and only one of those
      // opens: which one is each emulator's
      {" a b .bmp", {"AB~1.BMP", true}, {"AB~1.BMP", true}, {"AB~1.BMP", true}},
      {" a  b.bmp", {"AB~2.BMP", true}, {"AB~2.BMP", true}, {"AB~2.BMP", true}},
      {"  ab .bmp", {"AB~3.BMP", true}, {"AB~3.BMP", true}, {"AB~3.BMP", true}},
      {"  a b.bmp", {"AB~4.BMP", true}, {"AB~4.BMP", true}, {"AB~4.BMP", true}},
      {"   ab.bmp", {"AB~5.BMP", true}, {"AB~5.BMP", true}, {"AB~5.BMP", true}},
      {"ab  .bmp", {"AB~6.BMP", true}, {"AB~6.BMP", true}, {"AB~6.BMP", true}},
      {"a b .bmp", {"AB~7.BMP", true}, {"AB~7.BMP", true}, {"AB~7.BMP", true}},
      {"a  b.bmp", {"AB~8.BMP", true}, {"AB~8.BMP", true}, {"AB~8.BMP", true}},
      {" ab .bmp", {"AB~9.BMP", true}, {"AB~9.BMP", true}, {"AB~9.BMP", true}},
      {" a b.bmp", {"AB~10.BMP", true}, {"AB~10.BMP", true}, {"AB~10.BMP", false}},
      {"  ab.bmp", {"AB~10.BMP", false}, {"AB~10.BMP", false}, {"AB~10.BMP", true}},
      {"ab .bmp", {"AB~10.BMP", false}, {"AB~10.BMP", false}, {"AB~10.BMP", false}},
      {"a b.bmp", {"AB~10.BMP", false}, {"AB~10.BMP", false}, {"AB~10.BMP", false}},
      {" ab.bmp", {"AB~10.BMP", false}, {"AB~10.BMP", false}, {"AB~10.BMP", false}},
      // leading dots: Staging hides those the host hides; X drops the dots
      {"..BMP", {"BMP~1", true}, {"BMP~1", false}, {"BMP~1", true}},
      {".hidden.bmp", {"HIDDEN~1.BMP", true}, {"HIDDEN~1.BMP", false}, {"HIDDEN~1.BMP", true}},
      {".AB", {".AB", true}, {".AB", true}, {"AB~10", true}},
      {"Sunset At The Beach.bmp",
       {"SUNSET~1.BMP", true},
       {"SUNSET~1.BMP", true},
       {"SUNSET~1.BMP", true}},
      {"SUNSET~1.BMP", {"SUNSET~2.BMP", true}, {"SUNSET~2.BMP", true}, {"SUNSET~2.BMP", true}},
      // a tab, and a name with no CP437 form
      {"a\tb.bmp", {"A\tB.BMP", false}, {"A\tB.BMP", false}, {"", false}},
      {"\xe5\x86\x99\xe7\x9c\x9f.bmp",
       {"\xe5\x86\x99\xe7\x9c\x9f.BMP", false},
       {"\xe5\x86\x99\xe7\x9c\x9f.BMP", true},
       {"", false}},
      // X puts UTF-8 into CP437 and leaves its accented letters small
      {"na\xc3\xafve long name.bmp",
       {"NA\xc3\xafVE~1.BMP", false},
       {"NA\xc3\xafVE~1.BMP", true},
       {"NA\x8bVEL~1.BMP", true}},
      {"caf\xc3\xa9.bmp",
       {"CAF\xc3\xa9.BMP", false},
       {"CAF\xc3\xa9.BMP", true},
       {"CAF\x82.BMP", true}},
      // X's twin check misses photo.bmp: two share a name, Photo.bmp opens
      {"photo.bmp", {"PHOTO.BMP", true}, {"PHOTO.BMP", true}, {"PHOTO.BMP", false}},
      {"Photo.bmp", {"PHOTO~1.BMP", true}, {"PHOTO~1.BMP", true}, {"PHOTO.BMP", true}},
      {"PHOTO.BMP", {"PHOTO~2.BMP", true}, {"PHOTO~2.BMP", true}, {"PHOTO~1.BMP", true}},
      {"  .bmp", {"~1.BMP", true}, {"~1.BMP", true}, {"BMP~2", true}},
      {"..bmp", {"BMP~2", true}, {"BMP~2", false}, {"BMP~3", true}},
      {".bmp", {".BMP", true}, {".BMP", false}, {"BMP~4", true}},
      // X aliases what DOS refuses; A~1.C shares the first letter with A_B
      {"a.b.c", {"A.B.C", false}, {"A.B.C", false}, {"A~1.C", true}},
      {"[x].bmp", {"[X].BMP", false}, {"[X].BMP", false}, {"_X_~1.BMP", true}},
      {"a;b.bmp", {"A;B.BMP", false}, {"A;B.BMP", false}, {"A_B~2.BMP", true}},
      // the oldest: which of X's equal names opens hangs on every entry
      {"0", {"0", true}, {"0", true}, {"0", true}},
  };
  std::vector<std::string_view> hostNames = {".", ".."};
  for (const auto& entry : directory) {
    hostNames.push_back(entry.host);
  }
  const auto byEmulator = {std::pair{DosEmulator::kDosbox074, &Entry::dosbox074},
                           std::pair{DosEmulator::kStaging, &Entry::staging},
                           std::pair{DosEmulator::kDosboxX, &Entry::dosboxX}};
  for (const auto& [emulator, member] : byEmulator) {
    const auto names = platform::EmulatorShortNames(emulator, hostNames);
    ASSERT_EQ(names.size(), hostNames.size());
    for (std::size_t i = 0; i < directory.size(); ++i) {
      const auto& name = names[i + 2];
      const auto& expected = directory[i].*member;
      const auto where =
          std::string(platform::DosEmulatorName(emulator)) + ": " + Readable(directory[i].host);
      if (!expected.dos.empty()) {
        EXPECT_EQ(name.dosName, expected.dos) << where;
      }
      EXPECT_EQ(name.listed && name.reachable, expected.shown) << where;
    }
  }
}

// Where the host lists first a name with no CP437 form (ext4 lists in hash
// order, "." and ".." anywhere), DOSBox-X reads past it like any other.
TEST(EmulatorNamesTest, DosboxXReadsPastNamesWithoutCp437Form) {
  const std::vector<std::string_view> hostNames = {
      "tab\tname.bmp", "a;b.bmp", "\xe9t\xe9.bmp", "x.bmp", ".", "caf\xc3\xa9.bmp", ".."};
  const auto names = platform::EmulatorShortNames(DosEmulator::kDosboxX, hostNames);
  std::vector<std::string> shown;
  for (const auto& name : names) {
    if (name.listed && name.reachable) {
      shown.push_back(name.dosName);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"A_B~1.BMP", "X.BMP", ".", "CAF\x82.BMP", ".."}));
}

}  // namespace
