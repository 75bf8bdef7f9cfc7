// Makes the demo drive that "make run" starts on: a C: with DOS, WINDOWS,
// ZARVONEL (the randomiser, a DOS program that only ends) and folders of
// bitmaps, long host names among them.
//
//   zvdemodrive DIR   makes DIR/C unless it is there already
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "demo/bitmapmaker.h"

namespace {

namespace fs = std::filesystem;

// A landscape in four bands of 64 shades each: sky, sun, hills and water,
// each band between two colours.
struct Scene {
  // skyBottom is also the colour the sun's glow fades into, while hills and water darken to black.
  platform::Rgb skyTop, skyBottom, sun, hills, water;
};

// Step 0 gives a and step steps - 1 gives b exactly, so steps must be at least 2. The difference
// is taken as int and may be negative. From 20 to 250, step 31 of 64 gives 20 + 230 * 31 / 63 =
// 133.
platform::Rgb Mix(platform::Rgb a, platform::Rgb b, int step, int steps) {
  const auto mix = [&](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(x + (y - x) * step / (steps - 1));
  };
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

demo::Picture Landscape(const Scene& scene, int width, int height) {
  // Four bands of 64 fill the 256 values of an 8-bit index: sky from 0, sun from 64, hills from
  // 128 and water from 192. The palette must be filled in this order, as the indices below are
  // built on it.
  constexpr int kShades = 64;
  demo::Picture picture{width, height, {}, {}};
  const platform::Rgb black{};
  for (int i = 0; i < kShades; ++i) {
    picture.palette.push_back(Mix(scene.skyTop, scene.skyBottom, i, kShades));
  }
  for (int i = 0; i < kShades; ++i) {
    picture.palette.push_back(Mix(scene.sun, scene.skyBottom, i, kShades));
  }
  for (int i = 0; i < kShades; ++i) {
    picture.palette.push_back(Mix(scene.hills, black, i, kShades));
  }
  for (int i = 0; i < kShades; ++i) {
    picture.palette.push_back(Mix(scene.water, black, i, kShades));
  }
  const double sunX = width * 0.7;
  const double sunY = height * 0.35;
  const double sunRadius = height * 0.12;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double hill = height * (0.6 + 0.08 * std::sin(x * 0.09) + 0.05 * std::sin(x * 0.031));
      const double sun = std::hypot(x - sunX, y - sunY);
      int index = 0;
      // The tests go from front to back: water covers hills, and hills cover the sun. At height
      // 120, row 119 gives 192 + 23 * 63 / 25 = 249.
      if (y > height * 0.8) {
        index = 3 * kShades + (y - height * 8 / 10) * (kShades - 1) / (height / 5 + 1);
      } else if (y > hill) {
        // The added 1 keeps the quotient below 63 even at the foot of the hills, so the index
        // stays within its band.
        index =
            2 * kShades + static_cast<int>((y - hill) * (kShades - 1) / (height * 0.8 - hill + 1));
      } else if (sun < sunRadius * 2) {
        // Inside the radius the maximum gives 0, a disc of plain sun colour. From there to twice
        // the radius the glow fades: at 1.5 radii the index is 64 + 31 = 95.
        index =
            kShades + static_cast<int>(std::max(0.0, sun - sunRadius) * (kShades - 1) / sunRadius);
      } else {
        // Scaled to the full height, though the hills hide the lower part: row 60 of 120 gives
        // shade 31.
        index = y * (kShades - 1) / height;
      }
      picture.indices.push_back(static_cast<std::uint8_t>(index));
    }
  }
  return picture;
}

void Write(const fs::path& path, const std::string& bytes) {
  // Makes the folders on the way, so the entries in main need not be ordered or prepared.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zvdemodrive DIR\n";
    return 2;
  }
  const fs::path c = fs::path(argv[1]) / "C";
  // Only the presence of C is checked. An existing one is left as it is, with success reported, so
  // the command can be repeated without undoing changes made to the drive.
  if (fs::exists(c)) {
    return 0;
  }
  const Scene dusk{{20, 24, 90}, {250, 140, 60}, {255, 240, 160}, {60, 40, 70}, {40, 30, 90}};
  const Scene noon{{40, 110, 230}, {170, 210, 255}, {255, 255, 220}, {50, 140, 50}, {20, 90, 170}};
  const Scene night{{0, 0, 20}, {20, 30, 80}, {230, 230, 255}, {20, 20, 40}, {10, 10, 50}};
  const Scene autumn{
      {120, 160, 220}, {240, 220, 170}, {255, 250, 200}, {170, 90, 30}, {60, 80, 110}};
  const std::vector<std::pair<std::string, const Scene*>> bitmaps = {
      {"WINDOWS/ARCADE.BMP", &noon},
      {"WINDOWS/CARS.BMP", &dusk},
      {"WINDOWS/Tiles.bmp", &autumn},
      {"WINDOWS/SYSTEM/LOGO.BMP", &night},
      {"Pictures/Holiday Photos/Beach at sunset.bmp", &dusk},
      {"Pictures/Holiday Photos/Harbour at noon.bmp", &noon},
      {"Pictures/Space/nebula.bmp", &night},
      {"Art/Mountain Lake Panorama.bmp", &autumn},
      {"GAMES/SCREENS/LEVEL1.BMP", &noon},
  };
  int size = 0;
  for (const auto& [name, scene] : bitmaps) {
    // Widths cycle through 160, 192 and 224, with heights of 120, 144 and 168, so pictures of the
    // same scene can differ in size.
    const int width = 160 + 32 * (size++ % 3);
    // Uses 8 bits to match the 256 palette entries of Landscape; the header is left at its
    // default, Info.
    Write(c / name, demo::MakeBitmap(Landscape(*scene, width, width * 3 / 4), {8, false, false}));
  }
  // DOS gets no file, so Write never makes it and it needs a call of its own.
  fs::create_directories(c / "DOS");
  // mov ax,4C00h; int 21h: a DOS program that ends at once.
  Write(c / "ZARVONEL" / "ZARVONEL.EXE", std::string("\xB8\x00\x4C\xCD\x21", 5));
  Write(c / "Pictures" / "README.TXT", "The demo drive of zvsetbmp: pictures to pick from.\r\n");
  return 0;
}
