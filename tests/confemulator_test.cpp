#include "zvsetbmp/commandline/confemulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DosEmulator;
using zvsetbmp::EmulatorOfConfiguration;

TEST(ConfEmulatorTest, TellsTheEmulatorFromTheFilesOwnWords) {
  using enum DosEmulator;
  struct Case {
    std::string text;
    DosEmulator expected;
  };
  const std::vector<Case> cases = {
      // the first comment line, as each writes it
      {"# This is the configuration file for DOSBox 0.74-3. (Please use the latest version of "
       "DOSBox)\n# Lines starting with a # are comment lines and are ignored by DOSBox.\n[sdl]\n",
       kDosbox074},
      {"# This is the configuration file for DOSBox Staging (0.82.2).\n[sdl]\nfullscreen = false\n",
       kStaging},
      {"# This is the configuration file for DOSBox-X 2026.08.02. (Please use the latest version "
       "of DOSBox-X)\n[sdl]\n",
       kDosboxX},
      // it outweighs the sections, and only the first comment line counts
      {"# This is the configuration file for DOSBox 0.74-3.\n[4dos]\n[capture]\n", kDosbox074},
      {"#my own\n# This is the configuration file for DOSBox-X\n[sdl]\n", kDosbox074},
      // sections and keys of one emulator alone
      {"[sdl]\n[4dos]\n", kDosboxX},
      {"[PC98]\n", kDosboxX},
      {"[ide, primary]\nenable=true\n", kDosboxX},
      {"[dos]\nxms=true\nhidenonrepresentable=true\n", kDosboxX},
      {"[sdl]\nallow output port reset = true\n", kDosboxX},
      {"[capture]\n", kStaging},
      {"[ethernet]\n", kStaging},
      {"[cpu]\n  CPU_CYCLES = 3000\n", kStaging},
      {"[mouse]\n[ttf]\n", kDosboxX},
      // [autoexec] holds commands, not keys or sections of its own
      {"[autoexec]\nset a b=c\ncpu_cycles = 3\nmount c /x\n", kDosbox074},
      {"[dosbox]\nmachine=svga_s3\n[autoexec]\nmount c /x\n", kDosbox074},
      {"", kDosbox074},
      // DOSBox-X with long names: lfn=true, or lfn=auto from DOS 7 on
      {"[dos]\nlfn=true\n", kDosboxXLongNames},
      {"# ... for DOSBox-X 2026.08.02.\n[dos]\nver = 7.1\n", kDosboxXLongNames},
      {"# ... for DOSBox-X 2026.08.02.\n[dos]\nver=7.1\nlfn=false\n", kDosboxX},
      {"# ... for DOSBox-X 2026.08.02.\n[dos]\nver=6.22\nlfn=auto\n", kDosboxX},
      {"# ... for DOSBox-X 2026.08.02.\n[dos]\nlfn = TRUE\n", kDosboxXLongNames},
      {"[dos]\nlfn=true\n[autoexec]\nlfn=false\n", kDosboxXLongNames},
      // lfn means nothing to the others
      {"# This is the configuration file for DOSBox Staging (0.82.2).\n[dos]\nlfn=true\n",
       kStaging},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EmulatorOfConfiguration(c.text), c.expected) << c.text;
  }
}

}  // namespace
