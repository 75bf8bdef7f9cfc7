// treegen ROOT DIRECTORIES FILES [SEED]: builds a test drive tree under ROOT
// (made if missing, must be empty) and prints what it made.
// treegen --chain ROOT DEPTH [LEAVES]: builds a chain of DEPTH directories
// instead, with LEAVES empty directories at the bottom.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/treegen.h"

int main(int argc, char** argv) {
  const bool chain = argc > 1 && std::string_view(argv[1]) == "--chain";
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: treegen ROOT DIRECTORIES FILES [SEED]\n"
                 "       treegen --chain ROOT DEPTH [LEAVES]\n";
    return 2;
  }
  try {
    const std::filesystem::path root = argv[chain ? 2 : 1];
    std::filesystem::create_directories(root);
    if (!std::filesystem::is_empty(root)) {
      std::cerr << "treegen: " << root.string() << " is not empty\n";
      return 2;
    }
    zvsetbmp::TreeSummary summary;
    if (chain) {
      summary =
          zvsetbmp::GenerateChain(root, std::stoi(argv[3]), argc == 5 ? std::stoi(argv[4]) : 0);
    } else {
      zvsetbmp::TreeShape shape;
      shape.directories = std::stoi(argv[2]);
      shape.files = std::stoi(argv[3]);
      if (argc == 5) {
        shape.seed = std::stoull(argv[4]);
      }
      summary = zvsetbmp::GenerateTree(root, shape);
    }
    std::cout << "directories " << summary.directories << " files " << summary.files << " images "
              << summary.images << " depth " << summary.depth << "\n";
  } catch (const std::exception& error) {
    std::cerr << "treegen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
