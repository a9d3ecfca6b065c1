#include "platform/movies/PhotoshopFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/memory/MemoryManager.h"
#include "platform/quickdraw/PackBits.h"

namespace {

constexpr long long kMaxFileBytes = 1ll << 30;
constexpr int kMaxSide = 30000;              // the format's own limit
constexpr long long kMaxPixels = 1ll << 26;  // what one texture may cost
constexpr int kModeGreyscale = 1;
constexpr int kModeRGB = 3;

// A cursor over the file's bytes that refuses to read past them.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  size_t left() const { return m_size - m_pos; }
  bool skip(uint64_t n) {
    if (n > left()) return false;
    m_pos += size_t(n);
    return true;
  }
  bool u16(uint32_t* v) {
    if (left() < 2) return false;
    *v = uint32_t(m_data[m_pos]) << 8 | m_data[m_pos + 1];
    m_pos += 2;
    return true;
  }
  bool u32(uint32_t* v) {
    if (left() < 4) return false;
    *v = uint32_t(m_data[m_pos]) << 24 | uint32_t(m_data[m_pos + 1]) << 16 | uint32_t(m_data[m_pos + 2]) << 8 |
         m_data[m_pos + 3];
    m_pos += 4;
    return true;
  }
  const uint8_t* here() const { return m_data + m_pos; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

bool fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

// Sets one channel (0 alpha, 1 red, 2 green, 3 blue) of every pixel from a plane.
void putPlane(const uint8_t* plane, int channel, PhotoshopImage* image) {
  const size_t pixels = size_t(image->width) * size_t(image->height);
  uint8_t* out = image->argb.data() + channel;
  for (size_t p = 0; p < pixels; ++p) out[p * 4] = plane[p];
}

// The pixels from the colour planes (and alpha, or none) in one pass:
// grey when one colour plane is given, else red, green and blue.
void putPlanes(const uint8_t* const* colours, int colourCount, const uint8_t* alpha, PhotoshopImage* image) {
  const size_t pixels = size_t(image->width) * size_t(image->height);
  uint8_t* out = image->argb.data();
  const uint8_t* r = colours[0];
  const uint8_t* g = colourCount == 3 ? colours[1] : r;
  const uint8_t* b = colourCount == 3 ? colours[2] : r;
  for (size_t p = 0; p < pixels; ++p, out += 4) {
    out[0] = alpha ? alpha[p] : 255;
    out[1] = r[p];
    out[2] = g[p];
    out[3] = b[p];
  }
}

// room for n bytes of pixels, on huge pages where it is large: the first
// touch of a large picture costs a fault per 2 MB rather than per 4 KB.
void makeRoom(std::vector<uint8_t>& bytes, size_t n) {
  bytes.reserve(n);
  AdviseLargeBlock(bytes.data(), n);
}

// The parts of a Photoshop file that the byte reader needs: the header,
// the three sections it skips (passed over on the disk, often half the file
// with the layers), given as empty, and the image data. The bytes mean to
// the reader what the whole file means. False where the file is shorter than
// that layout (the caller then reads it whole, for the reader to say why).
bool readComposite(std::FILE* f, long size, std::unique_ptr<uint8_t[]>* bytes, size_t* count) {
  constexpr size_t kHeader = 26, kLengths = 12;
  uint8_t prefix[kHeader + kLengths] = {};
  if (std::fread(prefix, 1, kHeader, f) != kHeader) return false;
  long at = long(kHeader);
  for (int section = 0; section < 3; ++section) {
    uint8_t length[4];
    if (std::fread(length, 1, 4, f) != 4) return false;
    const uint32_t n = uint32_t(length[0]) << 24 | uint32_t(length[1]) << 16 | uint32_t(length[2]) << 8 | length[3];
    at += 4;
    if (n > uint64_t(size - at)) return false;
    at += long(n);
    if (std::fseek(f, at, SEEK_SET) != 0) return false;
  }
  const size_t rest = size_t(size - at);
  bytes->reset(new (std::nothrow) uint8_t[sizeof prefix + rest]);
  if (!*bytes) return false;
  AdviseLargeBlock(bytes->get(), sizeof prefix + rest);
  std::memcpy(bytes->get(), prefix, sizeof prefix);
  if (std::fread(bytes->get() + sizeof prefix, 1, rest, f) != rest) return false;
  *count = sizeof prefix + rest;
  return true;
}

}  // namespace

bool IsPhotoshopSignature(const uint8_t* data, size_t size) {
  return data && size >= 4 && std::memcmp(data, "8BPS", 4) == 0;
}

bool ReadPhotoshopBytes(const uint8_t* data, size_t size, PhotoshopImage* image, std::string* error) {
  *image = PhotoshopImage{};
  Bytes in(data, size);
  uint32_t version, channels, height, width, depth, mode;
  if (!IsPhotoshopSignature(data, size) || !in.skip(4)) return fail(error, "not a Photoshop file");
  if (!in.u16(&version) || !in.skip(6) || !in.u16(&channels) || !in.u32(&height) || !in.u32(&width) ||
      !in.u16(&depth) || !in.u16(&mode))
    return fail(error, "Photoshop file: header cut short");
  if (version != 1) return fail(error, "Photoshop file: only version 1 files are read (not large documents)");
  if (channels < 1 || channels > 56) return fail(error, "Photoshop file: channel count out of range");
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return fail(error, "Photoshop file: image size out of range");
  if (static_cast<long long>(width) * height > kMaxPixels) return fail(error, "Photoshop file: image too large");
  if (depth != 8) return fail(error, "Photoshop file: unsupported depth (only 8 bits a channel are read)");
  if (mode != kModeRGB && mode != kModeGreyscale)
    return fail(error, "Photoshop file: unsupported colour mode (only RGB and greyscale are read)");
  const uint32_t colours = mode == kModeRGB ? 3 : 1;
  if (channels < colours) return fail(error, "Photoshop file: fewer channels than its colour mode needs");
  const bool alpha = channels > colours;
  const uint32_t used = colours + (alpha ? 1 : 0);

  // Colour mode data, image resources, layers and masks: skipped whole.
  for (int section = 0; section < 3; ++section) {
    uint32_t length;
    if (!in.u32(&length) || !in.skip(length)) return fail(error, "Photoshop file: a section runs past the end");
  }
  uint32_t compression;
  if (!in.u16(&compression)) return fail(error, "Photoshop file: no image data");
  if (compression != 0 && compression != 1)
    return fail(error, "Photoshop file: unsupported compression (only raw and RLE are read)");

  image->width = int(width);
  image->height = int(height);
  image->hasAlpha = alpha;
  const size_t plane = size_t(width) * height;
  // Channel c of the file goes to byte kTarget[c] of the pixel; alpha follows the colours.
  const int grey[] = {1, 0};
  const int rgb[] = {1, 2, 3, 0};
  const int* target = mode == kModeRGB ? rgb : grey;

  if (compression == 0) {
    if (uint64_t(plane) * used > in.left()) {
      *image = PhotoshopImage{};
      return fail(error, "Photoshop file: image data cut short");
    }
    makeRoom(image->argb, plane * 4);
    image->argb.resize(plane * 4);
    const uint8_t* planes[3] = {in.here(), in.here() + plane, in.here() + plane * 2};
    putPlanes(planes, int(colours), alpha ? in.here() + plane * colours : nullptr, image);
    return true;
  }
  makeRoom(image->argb, plane * 4);
  image->argb.assign(plane * 4, 255);
  std::vector<uint8_t> planeBytes(plane);
  {
    // One packed byte count per row of every channel, then the rows.
    const uint64_t rows = uint64_t(channels) * height;
    std::vector<uint32_t> counts(static_cast<size_t>(rows));
    for (auto& n : counts) {
      if (!in.u16(&n)) {
        *image = PhotoshopImage{};
        return fail(error, "Photoshop file: RLE row counts cut short");
      }
    }
    size_t row = 0;
    for (uint32_t c = 0; c < used; ++c) {
      for (uint32_t y = 0; y < height; ++y, ++row) {
        const uint32_t n = counts[row];
        if (n > in.left() || !unpackBits(in.here(), n, planeBytes.data() + size_t(y) * width, width)) {
          *image = PhotoshopImage{};
          return fail(error, "Photoshop file: RLE data damaged or cut short");
        }
        in.skip(n);
      }
      putPlane(planeBytes.data(), target[c], image);
    }
  }
  if (mode == kModeGreyscale)
    for (size_t p = 0; p < plane; ++p) image->argb[p * 4 + 2] = image->argb[p * 4 + 3] = image->argb[p * 4 + 1];
  return true;
}

bool ReadPhotoshopFile(const std::string& path, PhotoshopImage* image, std::string* error) {
  *image = PhotoshopImage{};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(error, "Photoshop file: cannot be opened");
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    std::unique_ptr<uint8_t[]> parts;
    size_t count = 0;
    if (readComposite(f, size, &parts, &count)) {
      std::fclose(f);
      return ReadPhotoshopBytes(parts.get(), count, image, error);
    }
    ok = std::fseek(f, 0, SEEK_SET) == 0;
  }
  if (ok) {
    bytes.resize(size_t(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  if (!ok) return fail(error, "Photoshop file: cannot be read (or larger than 1 GiB)");
  return ReadPhotoshopBytes(bytes.data(), bytes.size(), image, error);
}
