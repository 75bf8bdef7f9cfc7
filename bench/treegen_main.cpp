// treegen ROOT DIRECTORIES FILES [SEED]: builds a test drive tree under ROOT
// (made if missing, must be empty) and prints what it made.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/treegen.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: treegen ROOT DIRECTORIES FILES [SEED]\n";
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root);
    if (!std::filesystem::is_empty(root)) {
      std::cerr << "treegen: " << root.string() << " is not empty\n";
      return 2;
    }
    zvsetbmp::TreeShape shape;
    shape.directories = std::stoi(argv[2]);
    shape.files = std::stoi(argv[3]);
    if (argc == 5) {
      shape.seed = std::stoull(argv[4]);
    }
    const auto summary = zvsetbmp::GenerateTree(root, shape);
    std::cout << "directories " << summary.directories << " files " << summary.files << " images "
              << summary.images << " depth " << summary.depth << "\n";
  } catch (const std::exception& error) {
    std::cerr << "treegen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
