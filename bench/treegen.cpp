/*
 * Builds two kinds of test directory tree on disk. For the drive-like tree, one seeded generator
 * first lays out directories and then file names in memory, on a single thread. Only after that is
 * the disk touched: directories are made in list order, then several threads add the empty files.
 * Thread timing therefore cannot change which tree a seed gives. The chain uses no random numbers
 * and walks down by directory descriptors instead of paths. A failed system call ends either build
 * with a std::system_error and leaves what was already made.
 */
#include "bench/treegen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/system/uniquefd.h"

namespace zvsetbmp {
namespace {

constexpr std::int32_t kMaxDepth = 7;
constexpr std::size_t kDirectoryNameLength = 8;
// The chance that a directory other than the root is passed over when its turn comes; a later pass
// may still give it children.
constexpr std::uint64_t kLeafPercent = 30;
constexpr std::uint64_t kFewestChildren = 5;
constexpr std::uint64_t kMostChildren = 10;
constexpr std::int32_t kImageEvery = 10;
constexpr unsigned kMostThreads = 8;

constexpr std::array<std::string_view, 16> kDirectoryWords = {
    "PHOTOS", "WINDOWS", "GAMES", "DOCS",   "SYSTEM", "DATA",  "MUSIC",   "TEMP",
    "ART",    "WORK",    "PICS",  "BACKUP", "SAVES",  "TOOLS", "DRIVERS", "APPS"};
constexpr std::array<std::string_view, 12> kFileWords = {"PIC",     "IMAGE",  "SCAN", "REPORT",
                                                         "SETUP",   "README", "LOGO", "SUNSET",
                                                         "HOLIDAY", "NOTES",  "CARS", "TILES"};
constexpr std::array<std::string_view, 3> kImageExtensions = {".bmp", ".BMP", ".Bmp"};
// Other files, some of them close to an image name without being one, on the
// host or in DOS (which cuts an extension to three characters: "A.bmpx"
// shows as an image there, A~1.BMP).
constexpr std::array<std::string_view, 13> kOtherExtensions = {
    ".TXT", ".EXE", ".dll",     ".Ini",  ".DAT", ".jpg", ".GIF",
    ".doc", ".bak", ".BMP.BAK", ".xbmp", "",     ".pcx"};

// A small, fast generator whose sequence is the same on every platform.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  // The state advances by a fixed odd step and the rest only scrambles a copy of it. Each draw
  // moves the sequence on, so adding, dropping or reordering draws anywhere changes the tree that
  // a given seed produces.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // bound must not be zero. The result lies in 0 to bound - 1.
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }
  // Uniform in [0, 1).
  double Fraction() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

template <std::size_t N>
std::string_view Pick(SplitMix64& random, const std::array<std::string_view, N>& words) {
  return words[random.Below(N)];
}

// Upper case as DOS wrote it, lower case, or capitalised.
std::string InSomeCase(SplitMix64& random, std::string text) {
  const auto style = random.Below(3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // toupper and tolower are undefined for negative values other than EOF, so the character goes
    // through unsigned char first.
    const auto c = static_cast<unsigned char>(text[i]);
    const bool upper = style == 0 || (style == 2 && i == 0);
    text[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
  }
  return text;
}

// Words hold no digits, so a word and a unique serial give a unique name.
std::string DirectoryName(SplitMix64& random, std::int32_t serial) {
  const std::string digits = std::to_string(serial);
  // The word gives way to the digits to keep within eight characters: WINDOWS with serial 123
  // becomes WINDO123 before the case is chosen.
  const std::string word(
      Pick(random, kDirectoryWords).substr(0, kDirectoryNameLength - digits.size()));
  return InSomeCase(random, word + digits);
}

std::string FileName(SplitMix64& random, std::int32_t serial, bool image) {
  std::string name =
      InSomeCase(random, std::string(Pick(random, kFileWords)) + std::to_string(serial));
  if (image) {
    // One image in ten gets an inner extension, as in PIC42.old.bmp; the last extension still
    // makes it an image.
    if (random.Below(10) == 0) {
      name += ".old";  // several dots before the extension
    }
    name += Pick(random, kImageExtensions);
  } else {
    // The first character here is the dot, so the capitalised style comes out as lower case:
    // ".TXT" gives ".TXT" or ".txt", never ".Txt".
    name += InSomeCase(random, std::string(Pick(random, kOtherExtensions)));
  }
  return name;
}

// Call this straight after the failed system call, as it reports whatever errno holds by then.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

// A planned directory. In the list, entry 0 is the root and a parent comes before its children,
// which the creation order relies on.
struct Directory {
  std::string path;
  std::int32_t depth = 0;
  std::vector<std::string> files;
};

// Breadth first: each directory in turn gets its children, until there are
// enough; a pass over every directory that still has room comes round again.
std::vector<Directory> LayOutDirectories(SplitMix64& random, const std::filesystem::path& root,
                                         std::int32_t count, TreeSummary& summary) {
  std::vector<Directory> directories{{root.string(), 0, {}}};
  directories.reserve(static_cast<std::size_t>(count) + 1);
  std::int32_t serial = 0;
  // Wraps to entry 0 after the last directory. The root is exempt from the leaf chance and lies
  // above the depth limit, so each pass adds at least one directory and the loop ends.
  for (std::size_t next = 0; serial < count; next = (next + 1) % directories.size()) {
    const std::int32_t depth = directories[next].depth;
    if (depth == kMaxDepth || (next > 0 && random.Below(100) < kLeafPercent)) {
      continue;
    }
    // Below(6) gives 0 to 5, hence 5 to 10 children; the inner loop stops early once count is
    // reached.
    const auto children = kFewestChildren + random.Below(kMostChildren - kFewestChildren + 1);
    for (std::uint64_t i = 0; i < children && serial < count; ++i) {
      ++serial;
      directories.push_back(
          {directories[next].path + "/" + DirectoryName(random, serial), depth + 1, {}});
      summary.depth = std::max(summary.depth, depth + 1);
    }
  }
  summary.directories = serial;
  return directories;
}

// Shallow directories hold more files than deep ones, as on a real disk.
void LayOutFiles(SplitMix64& random, std::vector<Directory>& directories, std::int32_t files,
                 TreeSummary& summary) {
  // File serials go on from the directory serials, so a file cannot share a directory's name even
  // without an extension: PICS is cut to PIC at serial 12345, and PIC is a file word too.
  std::int32_t serial = summary.directories;
  for (std::int32_t i = 0; i < files; ++i) {
    const double u = random.Fraction();
    // Squaring favours the front of the list, where the shallow directories are. With 100
    // directories, u = 0.5 gives entry 25, so about half the files land in the first quarter.
    auto& directory =
        directories[static_cast<std::size_t>(u * u * static_cast<double>(directories.size()))];
    // Counting from 0 makes the first file an image: 25 files hold three, at 0, 10 and 20.
    const bool image = i % kImageEvery == 0;
    directory.files.push_back(FileName(random, ++serial, image));
    summary.images += image ? 1 : 0;
  }
  summary.files = files;
}

constexpr int kDirectoryOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

platform::UniqueFd OpenDirectory(const std::string& path) {
  platform::UniqueFd directory(open(path.c_str(), kDirectoryOpen));
  if (!directory) {
    Fail("open", path);
  }
  return directory;
}

// Creates the empty file name in directory (whose path is where).
void CreateEmptyFile(const platform::UniqueFd& directory, const std::string& name,
                     const std::string& where) {
  // O_EXCL turns a name that already exists into an error, so the summary's file count cannot
  // silently include a duplicate.
  const platform::UniqueFd file(
      openat(directory.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!file) {
    Fail("create", where + "/" + name);
  }
}

void CreateFiles(const Directory& directory) {
  if (directory.files.empty()) {
    return;
  }
  // One descriptor serves the whole directory, so its path is resolved once and not again for each
  // file.
  const auto handle = OpenDirectory(directory.path);
  for (const std::string& name : directory.files) {
    CreateEmptyFile(handle, name, directory.path);
  }
}

// The files go in from several threads, a directory at a time.
void CreateAllFiles(const std::vector<Directory>& directories) {
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto work = [&] {
    // The atomic increment hands each index to one worker. The counter runs past the end as the
    // workers finish, hence the less-than test.
    for (std::size_t d; (d = next++) < directories.size();) {
      // An exception leaving a thread's function would end the program, so it is kept here and
      // rethrown by the caller's thread.
      try {
        CreateFiles(directories[d]);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        failure = std::current_exception();
        // Makes the other workers stop after their current directory. If several fail, the last
        // one to store its exception is reported.
        next = directories.size();
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp then gives one thread.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMostThreads);
  // Declared after the state the workers share, so that it is destroyed, and the threads joined,
  // first if starting a thread throws.
  std::vector<std::jthread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    workers.emplace_back(work);
  }
  // Destroying the jthreads joins them, after which failure can be read without the lock.
  workers.clear();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

}  // namespace

TreeSummary GenerateChain(const std::filesystem::path& root, std::int32_t depth,
                          std::int32_t leaves) {
  constexpr const char* kLink = "D";
  auto directory = OpenDirectory(root.string());
  for (std::int32_t level = 1; level <= depth; ++level) {
    // Used in error messages only; the calls below work relative to the descriptor.
    const std::string where = root.string() + " at depth " + std::to_string(level);
    if (mkdirat(directory.Get(), kLink, 0755) != 0) {
      Fail("mkdir", where);
    }
    // The child is opened relative to its parent and then takes the parent's place, so no call
    // sees more than one name however deep the chain gets.
    directory.Reset(openat(directory.Get(), kLink, kDirectoryOpen));
    if (!directory) {
      Fail("open", where);
    }
    CreateEmptyFile(directory, "README.TXT", where);
  }
  const std::string bottom = root.string() + " at the bottom";
  CreateEmptyFile(directory, "DEEP.BMP", bottom);
  for (std::int32_t leaf = 0; leaf < leaves; ++leaf) {
    const auto name = "L" + std::to_string(leaf);
    if (mkdirat(directory.Get(), name.c_str(), 0755) != 0) {
      Fail("mkdir", bottom + ", " + name);
    }
  }
  // With depth 3 and 2 leaves: 5 directories, 4 files (three README.TXT and the image), 1 image
  // and depth 4, as the leaves lie one level below the chain.
  return TreeSummary{depth + leaves, depth + 1, 1, depth + (leaves > 0 ? 1 : 0)};
}

TreeSummary GenerateTree(const std::filesystem::path& root, const TreeShape& shape) {
  SplitMix64 random(shape.seed);
  TreeSummary summary;
  auto directories = LayOutDirectories(random, root, shape.directories, summary);
  LayOutFiles(random, directories, shape.files, summary);
  // Starts at 1 because the root exists already. List order ensures that a directory's parent has
  // been made before it.
  for (std::size_t d = 1; d < directories.size(); ++d) {
    if (mkdir(directories[d].path.c_str(), 0755) != 0) {
      Fail("mkdir", directories[d].path);
    }
  }
  CreateAllFiles(directories);
  return summary;
}

}  // namespace zvsetbmp
