/*
 * Converts between pixel buffers and PNG data, and writes PPM files as well. Decoding first walks
 * the chunks, collecting header, palette and compressed data, then inflates the rows, undoes their
 * filters in place and expands the samples to 8-bit ARGB. Encoding goes the other way with
 * unfiltered RGB rows, so alpha is not written. The file functions are thin layers over these two
 * steps, and failures are reported through fail.
 */
#include "platform/quickdraw/PngCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Limits both a file read whole and the joined IDAT data, which keeps the latter's size within
// zlib's 32-bit counts.
constexpr size_t kMaxFileSize = size_t(256) << 20;

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  putBe32(out, uint32_t(body.size()));
  // Marked after the length is written, because the checksum covers the type and body but not the
  // length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  putBe32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Returns false so that a caller can set the message and leave in one statement; error may be
// null.
bool fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 12 the estimate is 18, the distances are 8, 2 and 6, and the result is 20.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Restores the rows in place from the top down, since each row is predicted from the finished row
// above. Every row starts with its filter byte, so the stride is rowBytes + 1. The first row has a
// row of zeros above it.
bool unfilter(uint8_t* rows, uint32_t height, size_t rowBytes, size_t bpp) {
  const std::vector<uint8_t> zero(rowBytes, 0);
  const uint8_t* prev = zero.data();
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* line = rows + y * (rowBytes + 1);
    const uint8_t filter = line[0];
    uint8_t* cur = line + 1;
    for (size_t i = 0; i < rowBytes; ++i) {
      // The left neighbour is the matching byte one pixel back, which is why the distance is bpp;
      // the first pixel has zeros there.
      const int a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      switch (filter) {
        case 0: break;
        case 1: cur[i] = uint8_t(cur[i] + a); break;
        case 2: cur[i] = uint8_t(cur[i] + b); break;
        // The sum is taken as int, so 200 and 100 average to 150 instead of wrapping at 256.
        case 3: cur[i] = uint8_t(cur[i] + ((a + b) >> 1)); break;
        case 4: cur[i] = uint8_t(cur[i] + paeth(a, b, c)); break;
        default: return false;
      }
    }
    prev = cur;
  }
  return true;
}

// Inflates into a buffer that grows with the data actually produced, so a
// small file claiming a huge image cannot make us reserve memory for it;
// false unless exactly `expected` bytes come out.
bool inflateExactly(const std::vector<uint8_t>& packed, uint64_t expected, std::vector<uint8_t>& out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = const_cast<Bytef*>(packed.data());
  zs.avail_in = uInt(packed.size());
  out.clear();
  int status = Z_OK;
  while (status == Z_OK) {
    const size_t done = out.size();
    // One byte more than expected is allowed, so a stream that is too long shows itself by filling
    // it; step then becomes 0 and the size test below fails. Each round adds at most 1 MiB.
    const size_t step = size_t(std::min<uint64_t>(expected + 1 - done, uint64_t(1) << 20));
    if (step == 0) break;
    out.resize(done + step);
    zs.next_out = out.data() + done;
    zs.avail_out = uInt(step);
    status = inflate(&zs, Z_NO_FLUSH);
    // Cuts off what inflate did not fill, so out.size() counts only bytes produced.
    out.resize(done + step - zs.avail_out);
    if (status == Z_BUF_ERROR && zs.avail_in == 0) break;
  }
  inflateEnd(&zs);
  // A stream that breaks off fails the first test, and one that ends at the wrong length fails the
  // second.
  return status == Z_STREAM_END && out.size() == expected;
}

struct Header {
  uint32_t width = 0, height = 0;
  int depth = 0, colour = 0;
  // A palette image has one channel, the index.
  int channels() const { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }
};

bool validHeader(const Header& h) {
  static const struct {
    int colour;
    int depths;
  } kAllowed[] = {{0, 1 | 2 | 4 | 8 | 16}, {2, 8 | 16}, {3, 1 | 2 | 4 | 8}, {4, 8 | 16}, {6, 8 | 16}};
  for (const auto& a : kAllowed)
    if (a.colour == h.colour) return (a.depths & h.depth) != 0;
  return false;
}

// Sample number i of a row, scaled to 8 bits.
uint8_t sample(const uint8_t* row, size_t i, int depth, bool scale) {
  switch (depth) {
    // Samples are big-endian, so this keeps the high byte: 0x80FF becomes 0x80.
    case 16: return row[2 * i];
    case 8: return row[i];
    default: {
      const size_t bit = i * size_t(depth);
      const int v = (row[bit / 8] >> (8 - depth - int(bit % 8))) & ((1 << depth) - 1);
      // Grey levels are stretched to the full range, so 7 at depth 4 gives 7 * 255 / 15 = 119.
      // Palette indices must stay as stored and pass scale as false.
      return scale ? uint8_t(v * 255 / ((1 << depth) - 1)) : uint8_t(v);
    }
  }
}

}  // namespace

// Returns an empty vector when compression fails; callers test for that.
std::vector<uint8_t> encodePng(const PixelBuffer& pixels) {
  const uint32_t w = uint32_t(pixels.width()), h = uint32_t(pixels.height());
  std::vector<uint8_t> raw;
  raw.reserve(size_t(h) * (size_t(w) * 3 + 1));
  for (uint32_t y = 0; y < h; ++y) {
    // Each row begins with its filter type, here 0 for none.
    raw.push_back(0);
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = pixels.at(int32_t(x), int32_t(y));
      raw.insert(raw.end(), p + 1, p + 4);
    }
  }
  // compressBound gives the worst case, so the output has room; compress2 then replaces packedSize
  // with the length used.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  putBe32(header, w);
  putBe32(header, h);
  // Depth 8 and colour type 2 (RGB), then compression, filter and interlace methods, all 0.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

// Leaves out alone until the rows are inflated and unfiltered. A bad palette index can still fail
// after that, so callers must not use out when the result is false.
bool decodePng(const uint8_t* data, size_t size, PixelBuffer& out, std::string* error) {
  if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return fail(error, "not a PNG image");
  Header h;
  std::vector<uint8_t> packed, palette, alphas;
  bool sawHeader = false, sawEnd = false;
  size_t pos = 8;
  while (!sawEnd) {
    // Twelve bytes are the length, type and checksum of an empty chunk. This test also keeps the
    // subtraction in the next one from wrapping.
    if (size - pos < 12) return fail(error, "PNG image cut short");
    const uint32_t length = be32(data + pos);
    if (length > size - pos - 12) return fail(error, "PNG chunk runs past the end");
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = data + pos + 8;
    if (uint32_t(crc32(0, type, length + 4)) != be32(body + length)) return fail(error, "PNG chunk checksum wrong");
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13) return fail(error, "PNG header of the wrong size");
      h.width = be32(body);
      h.height = be32(body + 4);
      h.depth = body[8];
      h.colour = body[9];
      if (body[10] != 0 || body[11] != 0) return fail(error, "unknown PNG compression or filter method");
      if (body[12] != 0) return fail(error, "interlaced PNG images are not read");
      if (!validHeader(h)) return fail(error, "PNG colour type and depth do not fit");
      // Uses the same limits as PixelBuffer::allocate, so the later allocate call cannot refuse
      // the size.
      if (h.width == 0 || h.height == 0 || h.width > uint32_t(PixelBuffer::kMaxSide) ||
          h.height > uint32_t(PixelBuffer::kMaxSide) || uint64_t(h.width) * h.height * 4 > PixelBuffer::kMaxBytes)
        return fail(error, "PNG image size out of range");
      sawHeader = true;
    } else if (!sawHeader) {
      return fail(error, "PNG image without header");
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      if (length % 3 != 0 || length > 768) return fail(error, "bad PNG palette");
      palette.assign(body, body + length);
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      alphas.assign(body, body + length);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (packed.size() + length > kMaxFileSize) return fail(error, "PNG image data too large");
      // The IDAT chunks are pieces of one zlib stream and must be joined before inflating.
      packed.insert(packed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      sawEnd = true;
    } else if (!(type[0] & 0x20)) {
      // An upper-case first letter, with bit 0x20 clear, marks a chunk the image cannot be read
      // without; other unknown chunks are skipped.
      return fail(error, "unknown critical PNG chunk");
    }
    pos += size_t(length) + 12;
  }
  if (h.colour == 3 && palette.empty()) return fail(error, "PNG palette missing");

  const size_t bitsPerPixel = size_t(h.channels()) * size_t(h.depth);
  // Rows are padded to whole bytes: 10 one-bit pixels take (10 + 7) / 8 = 2. The filter distance
  // bpp is rounded up likewise, so it is at least 1.
  const size_t rowBytes = (size_t(h.width) * bitsPerPixel + 7) / 8;
  const size_t bpp = (bitsPerPixel + 7) / 8;
  const uint64_t expected = uint64_t(h.height) * (rowBytes + 1);
  std::vector<uint8_t> rows;
  if (!inflateExactly(packed, expected, rows)) return fail(error, "PNG image data damaged");
  if (!unfilter(rows.data(), h.height, rowBytes, bpp)) return fail(error, "unknown PNG row filter");

  out.allocate(int32_t(h.width), int32_t(h.height), 0xFF000000);
  for (uint32_t y = 0; y < h.height; ++y) {
    const uint8_t* row = rows.data() + y * (rowBytes + 1) + 1;
    for (uint32_t x = 0; x < h.width; ++x) {
      uint8_t r, g, b, a = 255;
      const size_t n = size_t(x) * h.channels();
      switch (h.colour) {
        case 0: r = g = b = sample(row, n, h.depth, true); break;
        case 2:
          r = sample(row, n, h.depth, true);
          g = sample(row, n + 1, h.depth, true);
          b = sample(row, n + 2, h.depth, true);
          break;
        case 3: {
          const size_t index = sample(row, n, h.depth, false);
          // The last byte of the entry must exist: with a 6-byte palette, index 1 needs byte 5 and
          // passes, while index 2 needs byte 8 and fails.
          if (3 * index + 2 >= palette.size()) return fail(error, "PNG palette index out of range");
          r = palette[3 * index];
          g = palette[3 * index + 1];
          b = palette[3 * index + 2];
          // Entries beyond the end of the tRNS list stay opaque.
          if (index < alphas.size()) a = alphas[index];
          break;
        }
        case 4:
          r = g = b = sample(row, n, h.depth, true);
          a = sample(row, n + 1, h.depth, true);
          break;
        default:
          r = sample(row, n, h.depth, true);
          g = sample(row, n + 1, h.depth, true);
          b = sample(row, n + 2, h.depth, true);
          a = sample(row, n + 3, h.depth, true);
          break;
      }
      out.setPixel(int32_t(x), int32_t(y), (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
    }
  }
  return true;
}

namespace {

// Writes beside the target and renames only after a complete write, so a failure leaves a file
// already at path as it was.
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return fail(error, "cannot create the image file");
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered data and can fail itself. It stands first so that the file is closed
  // even after a short write.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return fail(error, "cannot write the image file");
  }
  return true;
}

}  // namespace

bool writePngFile(const std::string& path, const PixelBuffer& pixels, std::string* error) {
  const std::vector<uint8_t> bytes = encodePng(pixels);
  if (bytes.empty()) return fail(error, "cannot compress the image");
  return writeWhole(path, bytes, error);
}

bool readPngFile(const std::string& path, PixelBuffer& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open the image file");
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  // tellg gives -1 on failure, and the limit is applied before the buffer is allocated.
  if (length < 0 || uint64_t(length) > kMaxFileSize) return fail(error, "image file too large");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return fail(error, "cannot read the image file");
  return decodePng(bytes.data(), bytes.size(), out, error);
}

bool writePpmFile(const std::string& path, const PixelBuffer& pixels, std::string* error) {
  const std::string head = "P6\n" + std::to_string(pixels.width()) + " " + std::to_string(pixels.height()) + "\n255\n";
  std::vector<uint8_t> bytes(head.begin(), head.end());
  for (int32_t y = 0; y < pixels.height(); ++y)
    for (int32_t x = 0; x < pixels.width(); ++x) bytes.insert(bytes.end(), pixels.at(x, y) + 1, pixels.at(x, y) + 4);
  return writeWhole(path, bytes, error);
}

}  // namespace platform
