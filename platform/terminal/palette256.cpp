#include "platform/terminal/palette256.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kEntries = 256 - kCubeStart;

struct Lab {
  double l, a, b;
};

double Linear(std::uint8_t value) {
  const double v = value / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

// sRGB under D65.
Lab LabOf(Rgb colour) {
  const double r = Linear(colour.red), g = Linear(colour.green), b = Linear(colour.blue);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Distance(const Lab& p, const Lab& q) {
  return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

Rgb EntryColour(int entry) {
  if (entry >= kGreyStart) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (entry - kGreyStart));
    return {level, level, level};
  }
  const int cube = entry - kCubeStart;
  const auto level = [](int step) {
    return static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(step)]);
  };
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

const std::array<Lab, kEntries>& EntryLabs() {
  static const std::array<Lab, kEntries> labs = [] {
    std::array<Lab, kEntries> all{};
    for (int entry = kCubeStart; entry < 256; ++entry) {
      all[static_cast<std::size_t>(entry - kCubeStart)] = LabOf(EntryColour(entry));
    }
    return all;
  }();
  return labs;
}

struct Nearest {
  std::uint8_t entry;
  double distance;  // squared
};

Nearest NearestEntry(Rgb colour) {
  const Lab lab = LabOf(colour);
  const auto& labs = EntryLabs();
  Nearest best{0, 0};
  for (int k = 0; k < kEntries; ++k) {
    const double d = Distance(lab, labs[static_cast<std::size_t>(k)]);
    if (k == 0 || d < best.distance) {
      best = {static_cast<std::uint8_t>(kCubeStart + k), d};
    }
  }
  return best;
}

// Differences below about one unit of L*a*b* cannot be seen.
constexpr double kAsGoodAsExact = 1.0;
constexpr std::array<std::array<int, 4>, 4> kBayer = {{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};
constexpr int kGreys = 24;
// Channels this close together make a grey, dithered on the grey ramp;
// other colours on the cube, which keeps their hue on average.
constexpr int kGreyish = 16;

// The widest step dithered in full; across a wider one (the cube's first,
// 0 to 95) only values near its middle are, lest dark pictures turn to
// noise.
constexpr int kWidestDitheredStep = 40;

// Of the two steps around value, the upper one where the value's part of
// the way between them passes the threshold (0 to 1): the index of the step.
template <typename Level>
int DitheredStep(int value, int steps, Level level, double threshold) {
  int lower = 0;
  while (lower + 1 < steps && level(lower + 1) <= value) {
    ++lower;
  }
  if (lower + 1 >= steps || level(lower) >= value) {
    return lower;
  }
  const int width = level(lower + 1) - level(lower);
  const double part = static_cast<double>(value - level(lower)) / width;
  const double spread = std::min(1.0, static_cast<double>(kWidestDitheredStep) / width);
  return part > 0.5 + (threshold - 0.5) * spread ? lower + 1 : lower;
}

}  // namespace

std::uint8_t NearestOf256(Rgb colour) {
  return NearestEntry(colour).entry;
}

std::uint8_t DitheredOf256(Rgb colour, int x, int y) {
  const Nearest nearest = NearestEntry(colour);
  if (nearest.distance <= kAsGoodAsExact * kAsGoodAsExact) {
    return nearest.entry;
  }
  const double threshold =
      (kBayer[static_cast<std::size_t>(y & 3)][static_cast<std::size_t>(x & 3)] + 0.5) / 16.0;
  const int most = std::max({colour.red, colour.green, colour.blue});
  const int least = std::min({colour.red, colour.green, colour.blue});
  if (most - least < kGreyish) {  // between the grey ramp's finer steps
    const int mean = (colour.red + colour.green + colour.blue) / 3;
    const int step = DitheredStep(
        mean, kGreys, [](int k) { return 8 + 10 * k; }, threshold);
    return static_cast<std::uint8_t>(kGreyStart + step);
  }
  const auto cube = [](int k) { return kCubeLevels[static_cast<std::size_t>(k)]; };
  const int steps = static_cast<int>(kCubeLevels.size());
  const int r = DitheredStep(colour.red, steps, cube, threshold);
  const int g = DitheredStep(colour.green, steps, cube, threshold);
  const int b = DitheredStep(colour.blue, steps, cube, threshold);
  return static_cast<std::uint8_t>(kCubeStart + 36 * r + 6 * g + b);
}

}  // namespace platform
