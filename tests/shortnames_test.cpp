#include "platform/dos/shortnames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::DosLookupName;
using platform::ShortNames;

// One entry of a host directory as DOSBox 0.74 showed it mounted as a drive:
// the name DIR gave it, whether opening that name reached this entry (its
// content came back; for a directory, a file in it opened), and whether the
// name opened a DOS device instead.
struct Shown {
  std::string host;
  std::string dos;
  bool reachable;
  bool device;
};

// Each directory's entries in the order the host lists them (after "." and
// ".."), as measured: created on tmpfs, which lists the newest entry first.
TEST(ShortNamesTest, NamesEveryEntryAsDosboxShowsIt) {
  const std::vector<std::vector<Shown>> directories = {
      // collisions, in two host orders
      {{"Sunset At The Beach.bmp", "SUNSET~1.BMP", true, false},
       {"Sunset At The Lake.bmp", "SUNSET~2.BMP", true, false},
       {"SunsetAtNoon.bmp", "SUNSET~3.BMP", true, false}},
      {{"SunsetAtNoon.bmp", "SUNSET~1.BMP", true, false},
       {"Sunset At The Lake.bmp", "SUNSET~2.BMP", true, false},
       {"Sunset At The Beach.bmp", "SUNSET~3.BMP", true, false}},
      // case twins
      {{"Photo.bmp", "PHOTO.BMP", true, false},
       {"PHOTO.BMP", "PHOTO~1.BMP", true, false},
       {"photo.bmp", "PHOTO~2.BMP", true, false}},
      {{"photo.bmp", "PHOTO.BMP", true, false},
       {"Photo.bmp", "PHOTO~1.BMP", true, false},
       {"PHOTO.BMP", "PHOTO~2.BMP", true, false}},
      {{"name", "NAME", true, false},
       {"name.", "NAME~1", true, false},
       {"Name", "NAME~2", true, false}},
      // long, several dots
      {{"readme.txt", "README.TXT", true, false},
       {"EXACTLY8.TXT", "EXACTLY8.TXT", true, false},
       {"Mixed.Bmp", "MIXED.BMP", true, false},
       {"ninechars.txt", "NINECH~1.TXT", true, false},
       {"photo.jpeg", "PHOTO~1.JPE", true, false},
       {"archive.tar.gz", "ARCHIV~1.GZ", true, false},
       {"v1.2.bmp", "V1~1.BMP", true, false},
       {"name.", "NAME", true, false},
       {"x.y", "X.Y", true, false},
       {"a..b", "A..B", false, false},
       {"...", "~1", true, false},
       {"....", "...", false, false}},
      // a dot left at the end: DOS looks the name up without it, so DIR leaves
      // A. out (nothing answers to A) and B. opens B
      {{"a..", "A.", false, false},
       {"b", "B", true, false},
       {"b..", "B.", false, false},
       {"c. .", "C~1", true, false}},
      // blanks
      {{"ab cd.txt", "ABCD~1.TXT", true, false},
       {" lead.txt", "LEAD~1.TXT", true, false},
       {"trail .txt", "TRAIL~1.TXT", true, false},
       {"ab cd", "ABCD~2", true, false},
       {"abcd", "ABCD", true, false},
       {"a b c d e f g h i.bmp", "ABCDEF~1.BMP", true, false},
       {" ", "~1", true, false}},
      // leading dots
      {{".bashrc", "BASHRC~1", true, false},
       {".ab", ".AB", true, false},
       {".a", ".A", true, false},
       {".abcd", "ABCD~1", true, false},
       {".ab.c", "AB~1.C", true, false},
       {".hidden.txt", "HIDDEN~1.TXT", true, false},
       {"abcd", "ABCD", true, false},
       {"..x", "..X", false, false}},
      // directories
      {{"long directory name", "LONGDI~1", true, false},
       {"Zarvonel Files", "ZARVON~1", true, false},
       {"dir.longext", "DIR~1.LON", true, false},
       {"x.y.z", "X.Y.Z", false, false},
       {"con", "CON", true, true},
       {"Z+V", "Z+V", true, false},
       {"x,y", "X,Y", false, false}},
      // aliases meeting host names of that form
      {{"SUNSET~1.BMP", "SUNSET~1.BMP", true, false},
       {"SunsetAtTheBeach.bmp", "SUNSET~1.BMP", false, false},
       {"Sunset At The Lake.bmp", "SUNSET~2.BMP", true, false}},
      {{"SunsetAtTheBeach.bmp", "SUNSET~1.BMP", true, false},
       {"SunsetAtTheBeach.jpg", "SUNSET~2.JPG", true, false},
       {"SunsetAtTheBeach.bmp.txt", "SUNSET~3.TXT", true, false},
       {"Sunset.b", "SUNSET.B", true, false},
       {"SUNSET~1.BMP", "SUNSET~4.BMP", true, false},
       {"sunset~1.bmp", "SUNSET~5.BMP", true, false}},
      // numbers past 9
      {{"longname1.bmp", "LONGNA~1.BMP", true, false},
       {"longname2.bmp", "LONGNA~2.BMP", true, false},
       {"longname3.bmp", "LONGNA~3.BMP", true, false},
       {"longname4.bmp", "LONGNA~4.BMP", true, false},
       {"longname5.bmp", "LONGNA~5.BMP", true, false},
       {"longname6.bmp", "LONGNA~6.BMP", true, false},
       {"longname7.bmp", "LONGNA~7.BMP", true, false},
       {"longname8.bmp", "LONGNA~8.BMP", true, false},
       {"longname9.bmp", "LONGNA~9.BMP", true, false},
       {"longname10.bmp", "LONGN~10.BMP", true, false},
       {"longname11.bmp", "LONGN~11.BMP", true, false},
       {"longname12.bmp", "LONGN~12.BMP", true, false}},
      // characters: DOS refuses some in names (DIR still shows them)
      {{"a+b", "A+B", true, false},
       {"a,b", "A,B", false, false},
       {"a;b", "A;B", false, false},
       {"a=b", "A=B", false, false},
       {"a[b", "A[B", false, false},
       {"a]b", "A]B", false, false},
       {"a*b", "A*B", true, false},
       {"a?b", "A?B", true, false},
       {"a\"b", "A\"B", false, false},
       {"a|b", "A|B", false, false},
       {"a\x09"
        "b",
        "A\x09"
        "B",
        false, false},
       {"a\\b", "A\\B", false, false},
       {"a<b", "A<B", false, false},
       {"a>b", "A>B", false, false}},
      {{"a'b", "A'B", true, false},
       {"a&b", "A&B", true, false},
       {"a^b", "A^B", true, false},
       {"a@b", "A@B", true, false},
       {"a#b", "A#B", true, false},
       {"a$b", "A$B", true, false},
       {"a%b", "A%B", true, false},
       {"a!b", "A!B", true, false},
       {"a(b)", "A(B)", true, false},
       {"a{b}", "A{B}", true, false},
       {"a`b", "A`B", true, false},
       {"a-b_c", "A-B_C", true, false},
       {"a~b", "A~B", true, false}},
      // DOS devices, whatever the extension; the rest are files
      {{"con.bmp", "CON.BMP", true, true},
       {"nul", "NUL", true, true},
       {"aux.txt", "AUX.TXT", true, true},
       {"prn.bmp", "PRN.BMP", true, true},
       {"com1.bmp", "COM1.BMP", true, true},
       {"com2", "COM2", true, true},
       {"lpt1.txt", "LPT1.TXT", true, true},
       {"emmxxxx0", "EMMXXXX0", true, true},
       {"mscd001", "MSCD001", true, true},
       {"com3", "COM3", true, false},
       {"lpt2", "LPT2", true, false},
       {"clock$", "CLOCK$", true, false}},
      // outside ASCII: bytes as the host has them; DOS takes only a few of them
      {{"caf\xc3\xa9.bmp", "CAF\xc3\xa9.BMP", false, false},
       {"\xc3\xbc.bmp", "\xc3\xbc.BMP", false, false},
       {"\xf6.bmp", "\xf6.BMP", true, false},
       {"\xe5x", "\xe5X", true, false},
       {"\xa0y", "\xa0Y", true, false},
       {"\xbd.z", "\xbd.Z", true, false},
       {"\xff", "\xff", true, false},
       {"Zarvonel \xc3\x89lan", "ZARVON~1", true, false},
       {"\x80", "\x80", false, false},
       {"\xc3\x89lan Vital Long.bmp", "\xc3\x89LANV~1.BMP", false, false}},
      {{"long name.bm\xc3\xa9", "LONGNA~1.BM\xc3", false, false}},
      // ten and more aliases of short first letters: DOSBox sorts "~10" before "~2"
      // and gives the number after "~9" again
      {{"ab cd.txt", "ABCD~1.TXT", true, false},
       {"a bcd.txt", "ABCD~2.TXT", true, false},
       {"abc d.txt", "ABCD~3.TXT", true, false},
       {" abcd.txt", "ABCD~4.TXT", true, false},
       {"abcd .txt", "ABCD~5.TXT", true, false},
       {"a b cd.txt", "ABCD~6.TXT", true, false},
       {"a bc d.txt", "ABCD~7.TXT", true, false},
       {"ab c d.txt", "ABCD~8.TXT", true, false},
       {"a b c d.txt", "ABCD~9.TXT", true, false},
       {"  abcd.txt", "ABCD~10.TXT", false, false},
       {"abcd  .txt", "ABCD~10.TXT", true, false},
       {" a bcd.txt", "ABCD~10.TXT", false, false}},
  };
  for (const auto& directory : directories) {
    std::vector<std::string_view> hostNames = {".", ".."};
    for (const auto& entry : directory) {
      hostNames.push_back(entry.host);
    }
    const auto names = ShortNames(hostNames);
    ASSERT_EQ(names.size(), hostNames.size());
    for (std::size_t i = 0; i < directory.size(); ++i) {
      const auto& name = names[i + 2];
      const auto& expected = directory[i];
      EXPECT_EQ(name.dosName, expected.dos) << expected.host;
      EXPECT_EQ(name.reachable, expected.reachable) << expected.host;
      EXPECT_EQ(name.device, expected.device) << expected.host;
    }
  }
}

// A directory of thousands of names that shorten alike, in two families
// given in opposite orders: the numbers run on as in a small one, each name
// its own and reached.
TEST(ShortNamesTest, NumbersRunOnThroughAWideDirectory) {
  std::vector<std::string> hostNames;
  for (int i = 0; i < 2500; ++i) {
    hostNames.push_back("Sunset picture " + std::to_string(i) + (i % 2 != 0 ? ".bmp" : ".jpeg"));
  }
  for (int i = 2500; i-- > 0;) {
    hostNames.push_back("sunrise " + std::to_string(i) + ".bmp");
  }
  const std::vector<std::string_view> views(hostNames.begin(), hostNames.end());
  const auto names = ShortNames(views);
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {0, "SUNSET~1.JPE"},    {8, "SUNSET~9.JPE"},    {9, "SUNSE~10.BMP"},   {98, "SUNSE~99.JPE"},
      {99, "SUNS~100.BMP"},   {998, "SUNS~999.JPE"},  {999, "SUN~1000.BMP"}, {2499, "SUN~2500.BMP"},
      {2500, "SUN~2501.BMP"}, {2509, "SUN~2510.BMP"}, {4999, "SUN~5000.BMP"}};
  for (const auto& [entry, dosName] : expected) {
    EXPECT_EQ(names[entry].dosName, dosName) << hostNames[entry];
  }
  std::set<std::string> distinct;
  for (const auto& name : names) {
    EXPECT_TRUE(name.reachable) << name.dosName;
    distinct.insert(name.dosName);
  }
  EXPECT_EQ(distinct.size(), names.size());
}

TEST(ShortNamesTest, TypedNamesTakeTheFormDosLooksUp) {
  struct Case {
    std::string typed;
    std::optional<std::string> lookup;
  };
  const std::vector<Case> cases = {
      {"walpaper.dat", "WALPAPER.DAT"},
      {"Sunset~1.bmp", "SUNSET~1.BMP"},
      {"Zarvonel Files", "ZARVONEL"},
      {"longfilename.jpeg", "LONGFILE.JPE"},
      {"a b.c d", "AB.CD"},
      {"name.", "NAME"},
      {".ab", ".AB"},
      {"..", ".."},
      {"a.b.c", std::nullopt},
      {"caf\x82.bmp", std::nullopt},
      {"a,b", std::nullopt},
      {"\xe5x", "\xe5X"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosLookupName(c.typed), c.lookup) << c.typed;
  }
}

}  // namespace
