#include "zvsetbmp/preview/bitmapdecode.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace zvsetbmp {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// Where the header's size and, after it, the bits a pixel stand in a .BMP
// file: a 12-byte OS/2 header has 16-bit width and height, the others 32-bit.
constexpr std::size_t kHeaderSizeOffset = 14;
constexpr std::size_t kCoreBitsOffset = 24;
constexpr std::size_t kInfoBitsOffset = 28;
constexpr std::uint32_t kCoreHeaderSize = 12;
// Said where the file ends before its pixels do; the library says the same
// when it ends within the header.
constexpr const char* kCutShort = "Premature end-of-file encountered";

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

unsigned LittleEndian(const std::string& bytes, std::size_t at, int count) {
  unsigned value = 0;
  for (int k = count - 1; k >= 0; --k) {
    value = (value << 8u) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  }
  return value;
}

int BitsPerPixel(const std::string& head) {
  if (head.size() < kInfoBitsOffset + 2) {
    return 0;
  }
  const unsigned headerSize = LittleEndian(head, kHeaderSizeOffset, 4);
  return static_cast<int>(
      LittleEndian(head, headerSize == kCoreHeaderSize ? kCoreBitsOffset : kInfoBitsOffset, 2));
}

// What the loader tells while it reads: the size, and which rows it has.
struct Progress {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool tooLarge = false;
  std::vector<bool> rowsRead;
  std::size_t rowsDone = 0;

  bool AllRowsRead() const { return !rowsRead.empty() && rowsDone == rowsRead.size(); }
};

void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto& progress = *static_cast<Progress*>(data);
  progress.width = width;
  progress.height = height;
  if (static_cast<std::int64_t>(width) * height > kMostPreviewPixels) {
    progress.tooLarge = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);  // stops the loader before it takes the memory
  } else if (height > 0) {
    progress.rowsRead.assign(static_cast<std::size_t>(height), false);
  }
}

void OnAreaUpdated(GdkPixbufLoader* /*loader*/, gint /*x*/, gint y, gint /*width*/, gint height,
                   gpointer data) {
  auto& progress = *static_cast<Progress*>(data);
  const auto rows = static_cast<std::int64_t>(progress.rowsRead.size());
  for (std::int64_t row = std::max<std::int64_t>(y, 0);
       row < std::min<std::int64_t>(y + height, rows); ++row) {
    if (!progress.rowsRead[static_cast<std::size_t>(row)]) {
      progress.rowsRead[static_cast<std::size_t>(row)] = true;
      ++progress.rowsDone;
    }
  }
}

PixelImage Fitted(GdkPixbuf* source, PixelSize box) {
  const PixelSize from{gdk_pixbuf_get_width(source), gdk_pixbuf_get_height(source)};
  const PixelSize to = FitInside(from, box);
  const GdkInterpType filter =
      to.width < from.width ? GDK_INTERP_BILINEAR : GDK_INTERP_NEAREST;  // averages when reducing
  // Scaled with its alpha (the pixels RLE deltas skip), then laid on black
  // here: the library's own compositing takes an opaque pixel's 255 as 255/256
  // and darkens every colour by one.
  GObjectPtr<GdkPixbuf> scaled(gdk_pixbuf_scale_simple(source, to.width, to.height, filter));
  PixelImage image{to.width, to.height, {}};
  if (!scaled) {
    return PixelImage{};
  }
  const int channels = gdk_pixbuf_get_n_channels(scaled.get());
  const int stride = gdk_pixbuf_get_rowstride(scaled.get());
  const guint8* pixels = gdk_pixbuf_read_pixels(scaled.get());
  image.pixels.reserve(static_cast<std::size_t>(to.width) * static_cast<std::size_t>(to.height));
  for (int y = 0; y < to.height; ++y) {
    const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < to.width; ++x) {
      const guint8* pixel = row + static_cast<std::ptrdiff_t>(x) * channels;
      const unsigned alpha = channels == 4 ? pixel[3] : 255u;
      const auto onBlack = [alpha](guint8 value) {
        return static_cast<std::uint8_t>((value * alpha + 127u) / 255u);
      };
      image.pixels.push_back({onBlack(pixel[0]), onBlack(pixel[1]), onBlack(pixel[2])});
    }
  }
  return image;
}

}  // namespace

PixelSize FitInside(PixelSize image, PixelSize box) {
  const std::int64_t w = std::max(image.width, 1);
  const std::int64_t h = std::max(image.height, 1);
  // Rounded to the nearest pixel: (a * b + c / 2) / c.
  if (w * box.height <= h * box.width) {
    const auto width = static_cast<int>((w * box.height * 2 + h) / (2 * h));
    return {std::clamp(width, 1, box.width), box.height};
  }
  const auto height = static_cast<int>((h * box.width * 2 + w) / (2 * w));
  return {box.width, std::clamp(height, 1, box.height)};
}

std::optional<BitmapPreview> DecodeBitmap(int fd, PixelSize box,
                                          const std::function<bool()>& stillWanted) {
  BitmapPreview preview;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    preview.failure = std::strerror(errno);
    return preview;
  }
  if (!S_ISREG(info.st_mode)) {
    preview.failure = kNotARegularFile;
    return preview;
  }
  preview.fileSize = static_cast<std::uintmax_t>(info.st_size);

  GError* rawError = nullptr;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("bmp", &rawError));
  if (!loader) {
    preview.failure = rawError->message;
    g_error_free(rawError);
    return preview;
  }
  Progress progress;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &progress);
  g_signal_connect(loader.get(), "area-updated", G_CALLBACK(OnAreaUpdated), &progress);

  std::string head;
  std::array<char, kChunkBytes> chunk{};
  bool written = true;
  // Whatever follows the last row is not read.
  while (written && !progress.tooLarge && !progress.AllRowsRead()) {
    if (!stillWanted()) {
      gdk_pixbuf_loader_close(loader.get(), nullptr);
      return std::nullopt;
    }
    const ssize_t count = read(fd, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      preview.failure = std::strerror(errno);
      gdk_pixbuf_loader_close(loader.get(), nullptr);
      return preview;
    }
    if (count == 0) {
      break;
    }
    if (head.size() < kInfoBitsOffset + 2) {
      head.append(chunk.data(), static_cast<std::size_t>(count));
    }
    written = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(chunk.data()),
                                      static_cast<gsize>(count), &rawError) != FALSE;
  }
  // Closing reports what writing left unsaid, such as a header cut short.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &rawError : nullptr) != FALSE;
  const GErrorPtr error(rawError);
  preview.width = static_cast<int>(progress.width);
  preview.height = static_cast<int>(progress.height);
  preview.bits = BitsPerPixel(head);
  if (progress.tooLarge) {
    preview.tooLarge = true;
    return preview;
  }
  if (error) {
    preview.failure = error->message;
    return preview;
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!closed || pixbuf == nullptr || !progress.AllRowsRead()) {
    preview.failure = kCutShort;
    return preview;
  }
  preview.picture = Fitted(pixbuf, box);
  return preview;
}

}  // namespace zvsetbmp
