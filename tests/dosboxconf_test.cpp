#include "zvsetbmp/commandline/dosboxconf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zvsetbmp::ReadDosboxMounts;

// Each configuration's drives as "LETTER=DIR@LINE", in order. The first file
// was run in DOSBox 0.74 with a file on each drive: every drive it lists
// there was reachable, and g: (mounted, then taken back) was not.
TEST(DosboxConfTest, ReadsTheMountLinesOfAutoexec) {
  struct Case {
    std::string text;
    std::vector<std::string> drives;
    std::vector<std::string> leftOut;
  };
  const std::vector<Case> cases = {
      {"[sdl]\noutput=surface\n[dosbox]\n# a comment\n[autoexec]\n"
       "# mount q /one\n"
       "rem mount r /one\n"
       "MOUNT C: \"/a b\"\n"
       "@mount d /one\n"
       "mount d /two\n"
       "mount e ~/dos -freesize 100\n"
       "mount -t cdrom f /cd -label MYCD\n"
       "mount g /one\n"
       "mount -u g\n"
       "  mount h /two\n"
       "[AutoExec]\n"
       "mount i /one\n",
       {"C=/a b@8", "D=/one@9", "E=/home/me/dos@11", "F=/cd@12", "H=/two@15", "I=/one@17"},
       {}},
      {"[autoexec]\r\nmount c /dos\r\nc:\r\ncd games\r\nexit\r\n", {"C=/dos@2"}, {}},
      {"[dosbox]\nmount c /outside\n[autoexec]\nmount\nmount c\nmount 1 /x\nmount cd /x\n"
       "echo mount d /x\nmounted c /x\nmount ~ /x\n",
       {},
       {}},
      {"[autoexec]\nimgmount d /cd.iso -t iso\nIMGMOUNT 2 /hdd.img -t hdd\nmount c ~\n",
       {"C=/home/me@4"},
       {"dosbox.conf:2: imgmount d /cd.iso -t iso is an image and is left out",
        "dosbox.conf:3: IMGMOUNT 2 /hdd.img -t hdd is an image and is left out"}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    const auto mounts = ReadDosboxMounts(c.text, "dosbox.conf", "/home/me");
    std::vector<std::string> drives;
    for (const auto& drive : mounts.drives) {
      drives.push_back(std::string(1, drive.letter) + "=" + drive.directory + "@" +
                       drive.origin.substr(drive.origin.find(':') + 1));
    }
    EXPECT_EQ(drives, c.drives) << c.text;
    EXPECT_EQ(mounts.leftOut, c.leftOut) << c.text;
  }
}

}  // namespace
