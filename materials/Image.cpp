/*
 * Holds a picture in one of several pixel formats and loads, converts, resamples, crops and
 * composites it. The storage is a template on the pixel type, so work on pixels goes through
 * withStorage, which picks the type from the image's format, or through storageAs for one given
 * type; format and storage therefore have to change together. Pixels lie in one memory buffer or,
 * beyond a memory budget, in tiles of a swap file. Loading first decides the file's kind, then
 * hands it to the matching reader.
 */
#include "materials/Image.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/Failure.h"
#include "platform/files/ContentType.h"
#include "platform/files/FileErrors.h"
#include "platform/files/TypeCreator.h"

namespace {

// Indexed by eImgFormat, so the entries must follow the order of the enum from kRGB8Bit to
// kRGBAFloat.
constexpr int kBytesPerPixel[] = {3, 4, 4, 8, 16, 16, 32};
// Room kept outside the tiles of a swap-file image, and the pixels per tile.
constexpr long kSwapOverhead = 1024000;
constexpr int kSwapTileSide = 50;

inline int T(double x) { return static_cast<int>(x); }

// A fresh file name for a swap file, in the temporary folder.
std::string swapFileName() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/halvoren-swap-XXXXXX";
  // mkstemp fills in the X's in place and creates the file, which reserves the name; only the path
  // is needed, so the descriptor is closed.
  const int fd = mkstemp(path.data());
  if (fd < 0) throw Failure::osError(FSErrorFromErrno(errno), "swap file cannot be made in the temporary folder");
  close(fd);
  return path;
}

}  // namespace

int Image::bytesPerPixel(eImgFormat f) { return f >= kRGB8Bit && f <= kRGBAFloat ? kBytesPerPixel[f] : 0; }

// Has to run before createImage in a constructor, since that first deletes the existing storage
// and would otherwise act on uninitialised members.
void Image::initEmpty() {
  m_storage = nullptr;
  width = height = 0;
  m_format = kNoPixels;
  m_name[0] = 0;
  m_depth = nullptr;
}

void Image::setName(const char* name) {
  // The last 63 characters of a longer name: they tell files apart.
  const size_t n = std::strlen(name);
  std::strncpy(m_name, n > 63 ? name + n - 63 : name, 63);
  m_name[63] = 0;
}

Image::Image(int w, int h, eImgFormat f, void* buffer, long maxMemory) {
  initEmpty();
  createImage(w, h, f, buffer, maxMemory);
}

Image::Image(int w, int h, int channels, int bits, const char* name, long maxMemory, bool withDepth) {
  initEmpty();
  eImgFormat f;
  if (channels == 3 && bits == 8)
    f = kRGB8Bit;
  else if (channels == 4 && bits == 8)
    f = kRGBA8Bit;
  else if (channels == 1 && bits == 32)
    f = kFLOATPix;
  else
    throw Failure::unsupportedImage("no pixel format has these channels and bits");
  if (name) {
    setName(name);
    m_file = AFileSpec(name, 0, 0);
  }
  createImage(w, h, f, nullptr, maxMemory);
  // calloc zeroes the depths and pairs with the free in the destructor. A failed allocation leaves
  // m_depth null, just like an image made without depth.
  if (withDepth && width > 0 && height > 0)
    m_depth = static_cast<double*>(std::calloc(static_cast<size_t>(width) * height, sizeof(double)));
}

Image::Image(const AFileSpec& file) : m_file(file) {
  initEmpty();
  int result = -1;
  switch (getImageType(m_file)) {
    case kTargaFile: result = readTGA(m_file); break;
    case kJPEGFile: result = readJPG(m_file); break;
    case kPICTFile: result = readPICT(m_file); break;
    default: return;
  }
  (void)result;  // a failed read leaves the image without pixels, and a cut one incomplete: users check
  m_file.getFileName(m_name, 63);
}

Image::Image(int w, int h, eImgFormat f, const AFileSpec& swapFile, int tileWidth, int tileHeight, int tilesInMemory) {
  initEmpty();
  if (f < kRGB8Bit || f > kRGBAFloat) throw Failure::unsupportedImage("swap-file image of an unknown pixel format");
  width = std::max(w, 0);
  height = std::max(h, 0);
  m_format = f;
  withStorage(*this, 0, [&](auto* unused) {
    using Storage = std::remove_pointer_t<decltype(unused)>;
    m_storage = new Storage(w, h, swapFile, tileWidth, tileHeight, tilesInMemory);
    return 0;
  });
}

Image::~Image() {
  clearPixels();
  std::free(m_depth);
}

// An unknown format is refused before anything changes. Later failures leave the image without
// storage and with kNoPixels, the old pixels being gone already.
void Image::createImage(int w, int h, eImgFormat f, void* buffer, long maxMemory) {
  const int bpp = bytesPerPixel(f);
  if (bpp == 0) throw Failure::unsupportedImage("image of an unknown pixel format");
  // Comes before m_format changes, because the old storage must be deleted as the type it was made
  // with.
  deleteStorage();
  width = std::max(w, 0);
  height = std::max(h, 0);
  m_format = f;
  const long long pixels = static_cast<long long>(width) * height;  // below 2^62: no overflow
  if (pixels > kMaxPixelBytes / bpp) {
    m_format = kNoPixels;
    throw Failure::allocation("image beyond the largest pixel buffer");
  }
  const long long bytes = pixels * bpp;
  // A budget of 0 means no limit; an image that exactly fills its budget already goes to the swap
  // file.
  const bool inMemory = maxMemory == 0 || bytes < maxMemory;
  if (!inMemory && maxMemory <= kSwapOverhead - 1) {
    m_format = kNoPixels;
    throw Failure::allocation("image larger than its memory budget allows");
  }
  // A tile takes 50 x 50 x bpp bytes. For 4 bytes per pixel and a budget of 2024000, 1000000 /
  // 10000 gives 100 resident tiles; one is kept even when the budget barely covers the overhead.
  const int resident = inMemory ? 0 : std::max<long>(1, (maxMemory - kSwapOverhead) / (bpp * 2500L));
  try {
    withStorage(*this, 0, [&](auto* unused) {
      using Storage = std::remove_pointer_t<decltype(unused)>;
      using Pixel = std::remove_pointer_t<decltype(Storage::pixels)>;
      if (inMemory)
        m_storage = new Storage(width, height, static_cast<Pixel*>(buffer));
      else
        m_storage =
            new Storage(width, height, AFileSpec(swapFileName().c_str(), 0, 0), kSwapTileSide, kSwapTileSide, resident);
      return 0;
    });
  } catch (const std::bad_alloc&) {
    m_format = kNoPixels;
    throw Failure::allocation("image pixels");
  } catch (...) {
    m_format = kNoPixels;
    throw;
  }
}

// Deleting needs the concrete storage type, hence withStorage. Clearing the pointer makes a second
// call harmless; size and format stay as they were.
void Image::deleteStorage() {
  withStorage(*this, 0, [](auto* storage) {
    delete storage;
    return 0;
  });
  m_storage = nullptr;
}

void Image::clearPixels() { deleteStorage(); }

void Image::clearForRead() {
  deleteStorage();
  m_incomplete = false;
  m_format = kNoPixels;
  width = height = 0;
}

int Image::getImageType(AFileSpec& file) {
  if (file.isEmpty() || file.name[0] == 0) return kUnknownFile;
  OSType type = 0, creator = 0;
  // The stored type code wins over the extension, and the file's content is asked last; an
  // unlisted code falls through to the next step.
  if (FSGetTypeCreator(file.path(), &type, &creator)) {
    switch (type) {
      case 0x50494354:  // 'PICT'
        return kPICTFile;
      case 0x54504943:  // 'TPIC'
        return kTargaFile;
      case 0x4A504547:  // 'JPEG'
        return kJPEGFile;
      case 0x3842504D:  // '8BPM'
        return kPhotoshopFile;
      default: break;
    }
  }
  const char* dot = std::strrchr(file.name, '.');
  const char* ext = dot ? dot : file.name;
  static const struct {
    const char* ext;
    int type;
  } kExtensions[] = {{".rgba", kSGIFile},  {".rgb", kSGIFile},    {".sgi", kSGIFile},     {".tif", kTIFFFile},
                     {".tiff", kTIFFFile}, {".tga", kTargaFile},  {".targa", kTargaFile}, {".jpg", kJPEGFile},
                     {".jpeg", kJPEGFile}, {".shd", kShadowFile}, {".pict", kPICTFile},   {".pct", kPICTFile}};
  for (const auto& e : kExtensions)
    if (strcasecmp(ext, e.ext) == 0) return e.type;
  // Files from elsewhere carry neither a type nor always an extension: the
  // image formats read here show themselves in their first bytes.
  switch (platform::contentTypeOfFile(file.path())) {
    case 0x50494354: return kPICTFile;   // 'PICT'
    case 0x54504943: return kTargaFile;  // 'TPIC'
    case 0x4A504547: return kJPEGFile;   // 'JPEG'
    default: return kUnknownFile;
  }
}

int Image::getPixel(int x, int y, Color* out) {
  if (m_format == kRGBAFloat) return -1;
  return withStorage(*this, -1, [&](auto* s) { return s ? s->getPixel(x, y, out) : -1; });
}

int Image::setPixel(int x, int y, Color& in) {
  return withStorage(*this, -1, [&](auto* s) { return s ? s->setPixel(x, y, in) : -1; });
}

void* Image::getPixelBuffer() {
  return withStorage(*this, static_cast<void*>(nullptr),
                     [](auto* s) { return s ? static_cast<void*>(s->pixels) : nullptr; });
}

int Image::mirrorY() {
  return withStorage(*this, -1, [](auto* s) { return s ? s->mirrorY() : -1; });
}

// Spreads each source pixel over the destination pixels it overlaps, weighted by the overlapping
// area in destination units. The weights reaching one destination pixel add up to 1, so the sums
// need no division. All reading ends before the first write.
int Image::resample(Image* dest) {
  const int sw = width, sh = height, dw = dest->width, dh = dest->height;
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return 0;
  std::vector<Color> sums;
  try {
    sums.assign(static_cast<size_t>(dw) * dh, Color(0, 0, 0, 0));
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("resampling sums");
  }
  for (int sy = 0; sy < sh; ++sy) {
    const double y0 = static_cast<double>(sy) * dh / sh, y1 = static_cast<double>(sy + 1) * dh / sh;
    for (int sx = 0; sx < sw; ++sx) {
      Color c(0, 0, 0, 0);
      getPixel(sx, sy, &c);
      const double x0 = static_cast<double>(sx) * dw / sw, x1 = static_cast<double>(sx + 1) * dw / sw;
      for (int dy = std::max(0, T(y0)); dy <= std::min(dh - 1, T(y1)); ++dy) {
        double wy = y0 > dy ? 1.0 - (y0 - dy) : 1.0;
        if (dy + 1 > y1) wy -= (dy + 1) - y1;
        for (int dx = std::max(0, T(x0)); dx <= std::min(dw - 1, T(x1)); ++dx) {
          // Halving a width of 4, source pixel 1 covers 0.5 to 1: destination 0 gets a weight of
          // 0.5, and for destination 1 the next line brings the weight to 0.
          double wx = x0 > dx ? 1.0 - (x0 - dx) : 1.0;
          if (dx + 1 > x1) wx -= (dx + 1) - x1;
          const double w = wx * wy;
          Color& s = sums[static_cast<size_t>(dy) * dw + dx];
          s.r += static_cast<float>(c.r * w);
          s.g += static_cast<float>(c.g * w);
          s.b += static_cast<float>(c.b * w);
          s.a += static_cast<float>(c.a * w);
        }
      }
    }
  }
  for (int dy = 0; dy < dh; ++dy)
    for (int dx = 0; dx < dw; ++dx) dest->setPixel(dx, dy, sums[static_cast<size_t>(dy) * dw + dx]);
  return 0;
}

Image* Image::crop(int x, int y, int w, int h, bool flip) {
  if (w < 1) w = width;
  if (h < 1) h = height;
  // A window larger than the image is cut to it, so no row reaches outside.
  w = std::min(w, width);
  h = std::min(h, height);
  x = std::max(x, 0);
  y = std::max(y, 0);
  // A window past the edge is moved back rather than cut: with width 100 and w 40, an x of 80
  // becomes 60. As w is at most width, x stays at 0 or above.
  if (x + w > width) x = width - w;
  if (y + h > height) y = height - h;
  // The caller owns the result. A budget of 0 keeps it in memory, which copyRows needs to write
  // through dst->pixels.
  Image* result = new Image(w, h, m_format == kNoPixels ? kRGB8Bit : m_format, nullptr, 0);
  auto copyRows = [&](auto* src, auto* dst) {
    using Pixel = std::remove_pointer_t<decltype(src->pixels)>;
    // getScan delivers a full row, so the buffer is as wide as the image, not the window.
    std::vector<Pixel> row(static_cast<size_t>(width));
    for (int r = 0; r < h; ++r) {
      src->getScan(flip ? y + h - 1 - r : y + r, row.data());  // with flip the window turned over
      std::copy_n(row.data() + x, w, dst->pixels + static_cast<long>(r) * w);
    }
  };
  if (m_format == kRGB8Bit) copyRows(storageAs<RGB8Bit>(), result->storageAs<RGB8Bit>());
  if (m_format == kRGBA8Bit) copyRows(storageAs<RGBA8Bit>(), result->storageAs<RGBA8Bit>());
  if (m_format == kARGB8Bit) copyRows(storageAs<ARGB8Bit>(), result->storageAs<ARGB8Bit>());
  return result;
}

// Composites this image over below and stores the result here; below is only read. The sum in add
// expects colours already multiplied by alpha, as premultiply leaves them.
int Image::over(Image* below) {
  if (!below || !m_storage || !below->m_storage || below->width != width || below->height != height ||
      m_format != kRGBA8Bit || (below->m_format != kRGB8Bit && below->m_format != kRGBA8Bit))
    return -1;
  auto* top = storageAs<RGBA8Bit>();
  const bool belowAlpha = below->m_format == kRGBA8Bit;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      RGBA8Bit p, q{0, 0, 0, 255};
      top->getPixel(x, y, &p);
      if (belowAlpha) {
        below->storageAs<RGBA8Bit>()->getPixel(x, y, &q);
      } else {
        RGB8Bit c;
        below->storageAs<RGB8Bit>()->getPixel(x, y, &c);
        q = {c.r, c.g, c.b, p.a};
      }
      if (p.a == 255) continue;
      // A clear pixel takes the lower colour outright, dropping any colour of its own that the sum
      // would have added.
      if (p.a == 0) {
        p = {q.r, q.g, q.b, belowAlpha ? q.a : p.a};
      } else {
        // With alpha 128, k is about 0.498: a top value of 100 over 200 gives 100 + 99 = 199. The
        // cap at 255 keeps the cast from wrapping.
        const float k = 1.0f - p.a / 255.0f;
        auto add = [k](uint8_t c, uint8_t b) { return static_cast<uint8_t>(std::min(255, c + T(b * k))); };
        p = {add(p.r, q.r), add(p.g, q.g), add(p.b, q.b), belowAlpha ? add(p.a, q.a) : p.a};
      }
      top->setPixel(x, y, &p);
    }
  return 0;
}

// Changes pixels in place, so a second call darkens them again. At alpha 128 a component of 200
// becomes 100. Formats other than RGBA8Bit are left alone.
void Image::premultiply() {
  auto* s = storageAs<RGBA8Bit>();
  if (!s) return;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      RGBA8Bit p;
      s->getPixel(x, y, &p);
      const double a = p.a * (1.0 / 255.0);
      p = {static_cast<uint8_t>(T(p.r * a)), static_cast<uint8_t>(T(p.g * a)), static_cast<uint8_t>(T(p.b * a)), p.a};
      s->setPixel(x, y, &p);
    }
}

Image* Image::createARGB(bool flip) {
  Image* result = new Image(width, height, kARGB8Bit, nullptr, 0);
  auto* dst = result->storageAs<ARGB8Bit>();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int sy = flip ? height - 1 - y : y;
      // The zero start is what formats matched by none of the three branches get: transparent
      // black.
      ARGB8Bit p{0, 0, 0, 0};
      if (auto* s = storageAs<RGBA8Bit>()) {
        RGBA8Bit q;
        s->getPixel(x, sy, &q);
        p = {q.a, q.r, q.g, q.b};
      } else if (auto* s2 = storageAs<ARGB8Bit>()) {
        s2->getPixel(x, sy, &p);
      } else if (auto* s0 = storageAs<RGB8Bit>()) {
        RGB8Bit q;
        s0->getPixel(x, sy, &q);
        p = {255, q.r, q.g, q.b};
      }
      dst->setPixel(x, y, &p);
    }
  return result;
}

void PrintTo(const Image& image, std::ostream* os) {
  *os << "Image{" << image.width << "x" << image.height << ", format " << image.format() << ", \"" << image.name()
      << "\"}";
}
