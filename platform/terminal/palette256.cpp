#include "platform/terminal/palette256.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {

namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreys = 24;

int NearestCubeStep(int value) {
  int best = 0;
  for (int step = 1; step < static_cast<int>(kCubeLevels.size()); ++step) {
    if (std::abs(kCubeLevels[static_cast<std::size_t>(step)] - value) <
        std::abs(kCubeLevels[static_cast<std::size_t>(best)] - value)) {
      best = step;
    }
  }
  return best;
}

int Distance(Rgb colour, int red, int green, int blue) {
  const int r = colour.red - red;
  const int g = colour.green - green;
  const int b = colour.blue - blue;
  return r * r + g * g + b * b;
}

}  // namespace

std::uint8_t NearestOf256(Rgb colour) {
  const int r = NearestCubeStep(colour.red);
  const int g = NearestCubeStep(colour.green);
  const int b = NearestCubeStep(colour.blue);
  const auto level = [](int step) { return kCubeLevels[static_cast<std::size_t>(step)]; };
  const int cubeDistance = Distance(colour, level(r), level(g), level(b));

  const int mean = (colour.red + colour.green + colour.blue) / 3;
  const int grey = std::clamp((mean - 8 + 5) / 10, 0, kGreys - 1);  // greys are 8 + 10 k
  const int greyLevel = 8 + 10 * grey;
  const int greyDistance = Distance(colour, greyLevel, greyLevel, greyLevel);

  return static_cast<std::uint8_t>(greyDistance < cubeDistance ? kGreyStart + grey
                                                               : kCubeStart + 36 * r + 6 * g + b);
}

}  // namespace platform
