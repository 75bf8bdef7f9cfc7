#pragma once

#include <cstdint>
#include <filesystem>

namespace zvsetbmp {

// What to generate: directories below the root (the root not counted),
// empty files spread over the root and those directories, and the seed that
// makes the same tree every time.
struct TreeShape {
  std::int32_t directories = 0;
  std::int32_t files = 0;
  std::uint64_t seed = 1;
};

// What was generated. Images are the files whose last extension is BMP in
// any case; every tenth file is one.
struct TreeSummary {
  std::int32_t directories = 0;
  std::int32_t files = 0;
  std::int32_t images = 0;
  std::int32_t depth = 0;
};

// Builds a drive-like tree under root, which must exist and be empty:
// directories nest breadth first with a fan-out of 5 to 10 (some are leaves)
// down to at most 7 levels, names in upper, lower and mixed case, at most 8
// characters for a directory so that every directory path stays short.
TreeSummary GenerateTree(const std::filesystem::path& root, const TreeShape& shape);

// Builds a chain of depth directories, each the only subdirectory of the one
// above and holding one file that is no image, with one image and `leaves`
// empty directories at the bottom: a tree whose host paths outgrow the
// host's path limit.
TreeSummary GenerateChain(const std::filesystem::path& root, std::int32_t depth,
                          std::int32_t leaves = 0);

}  // namespace zvsetbmp
