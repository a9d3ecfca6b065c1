// JPEG files through libjpeg: the reader decodes the whole file from memory,
// the writer compresses into memory and writes the block in one piece. Both
// use the jumping error manager, so no library error ends the process, and
// no C++ object with a destructor lives between a setjmp and the library
// calls that may jump to it.
//
// Byte order: the image's pixels and the library's RGB samples both run red,
// green, blue, and neither the reader nor the writer exchanges them: an image
// read and written back keeps its colours (within the compression's loss).
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/mm_MemPtr.h"
#include "core/jpeg/jpeg_errors.h"
#include "core/jpeg/jpeg_memory.h"
#include "materials/Image.h"
#include "materials/ImageFileBytes.h"

#include <jerror.h>

namespace {

constexpr unsigned long kTypeJPEG = 0x4A504547;  // 'JPEG'
// Pixels a byte of JPEG data may stand for: a flat block costs at least a
// couple of bits, so this bounds what a small damaged file can ask for.
constexpr long long kPixelsPerByte = 1024;
// Scanlines asked of the library at a time (it gives at most its own
// output group, up to 4 rows).
constexpr int kRowsAtOnce = 16;

inline int T(double x) { return static_cast<int>(x); }

// One decoded scanline (1 or 4 components) as RGB.
void toRGB(const JSAMPLE* in, int components, bool adobeInverted, RGB8Bit* out, int width) {
  for (int x = 0; x < width; ++x, in += components) {
    if (components == 1) {
      out[x] = {in[0], in[0], in[0]};
    } else {
      // CMYK: Adobe's files store the inks inverted.
      int c = in[0], m = in[1], y = in[2], k = in[3];
      if (!adobeInverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      out[x] = {static_cast<uint8_t>(c * k / 255), static_cast<uint8_t>(m * k / 255),
                static_cast<uint8_t>(y * k / 255)};
    }
  }
}

enum class DecodeResult { Complete, Incomplete, Failed };

// The whole decode, between one setjmp and the library; the image gets
// format 0 storage once the header is read.
DecodeResult decode(jpeg_decompress_struct* cinfo, JumpingErrors* errors, jpeg_progress_mgr* progress,
                    const uint8_t* data, long size, Image* image) {
  cinfo->err = jpeg_jumping_errors(errors);
  if (setjmp(errors->jump)) {
    jpeg_destroy_decompress(cinfo);
    return DecodeResult::Failed;
  }
  jpeg_create_decompress(cinfo);
  progress->progress_monitor = jpeg_limit_scans;
  cinfo->progress = progress;
  jpeg_stdio_src(cinfo, nullptr, data, size);
  jpeg_read_header(cinfo, TRUE);
  const long long maxPixels =
      std::min((static_cast<long long>(size) + 1024) * kPixelsPerByte, Image::kMaxPixelBytes / 3);
  if (!plausibleSize(cinfo->image_width, cinfo->image_height, maxPixels)) {
    Diagnostics::report("JPEG: a picture of %u x %u is refused", cinfo->image_width, cinfo->image_height);
    jpeg_destroy_decompress(cinfo);
    return DecodeResult::Failed;
  }
  if (cinfo->jpeg_color_space == JCS_YCbCr) cinfo->out_color_space = JCS_RGB;
  if (cinfo->jpeg_color_space == JCS_YCCK) cinfo->out_color_space = JCS_CMYK;
  jpeg_start_decompress(cinfo);
  const int components = cinfo->output_components;
  if (components != 1 && components != 3 && components != 4) ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
  const int width = static_cast<int>(cinfo->output_width), height = static_cast<int>(cinfo->output_height);
  try {
    image->createImage(width, height, Image::kRGB8Bit, nullptr, 0);
  } catch (...) {
    jpeg_destroy_decompress(cinfo);
    throw;
  }
  RGB8Bit* pixels = static_cast<RGB8Bit*>(image->getPixelBuffer());
  // The first scanline is the top row, and row 0 is the bottom one.
  auto rowAt = [&](int n) { return pixels + static_cast<long>(height - 1 - n) * width; };
  if (components == 3) {
    // RGB samples are the image's pixels: the library writes the rows in
    // place, several at a time.
    static_assert(sizeof(RGB8Bit) == 3);
    JSAMPROW rows[kRowsAtOnce];
    while (cinfo->output_scanline < cinfo->output_height) {
      const int n = static_cast<int>(cinfo->output_scanline);
      const int count = std::min(kRowsAtOnce, height - n);
      for (int i = 0; i < count; ++i) rows[i] = reinterpret_cast<JSAMPROW>(rowAt(n + i));
      if (jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(count)) == 0) break;
    }
  } else {
    JSAMPARRAY row =
        (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, width * components, 1);
    while (cinfo->output_scanline < cinfo->output_height) {
      const int n = static_cast<int>(cinfo->output_scanline);
      if (jpeg_read_scanlines(cinfo, row, 1) != 1) break;
      toRGB(row[0], components, cinfo->saw_Adobe_marker, rowAt(n), width);
    }
  }
  const bool whole = cinfo->output_scanline == cinfo->output_height;
  jpeg_finish_decompress(cinfo);
  // Data that ends early still gives every row (the library makes the
  // missing ones grey), but the picture is not the file's.
  const bool cut = !whole || jpeg_source_ran_out(cinfo);
  jpeg_destroy_decompress(cinfo);
  return cut ? DecodeResult::Incomplete : DecodeResult::Complete;
}

// Compresses height rows given by rowAt(n, row) (n = 0 is the top) into
// memory; the compressed length, or -1.
long encode(jpeg_compress_struct* cinfo, JumpingErrors* errors, int width, int height, int quality,
            unsigned char* memory, long capacity, const std::vector<JSAMPLE>* rows) {
  cinfo->err = jpeg_jumping_errors(errors);
  if (setjmp(errors->jump)) {
    jpeg_destroy_compress(cinfo);
    return -1;
  }
  jpeg_create_compress(cinfo);
  long* count = nullptr;
  jpeg_stdio_dest(cinfo, nullptr, memory, capacity, &count);
  cinfo->image_width = static_cast<JDIMENSION>(width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, std::clamp(quality, 0, 100), TRUE);
  jpeg_start_compress(cinfo, TRUE);
  for (int n = 0; n < height; ++n) {
    JSAMPROW row = const_cast<JSAMPLE*>(rows->data()) + static_cast<size_t>(n) * width * 3;
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  const long written = *count;
  jpeg_destroy_compress(cinfo);
  return written;
}

}  // namespace

int Image::readJPG(AFileSpec& file) {
  clearForRead();
  mm_MemPtr bytes;
  long size = 0;
  if (!readWholeFile(file, &bytes, &size)) return kReadFailed;
  jpeg_decompress_struct cinfo;
  JumpingErrors errors;
  jpeg_progress_mgr progress{};
  switch (decode(&cinfo, &errors, &progress, static_cast<const uint8_t*>(bytes.data()), size, this)) {
    case DecodeResult::Complete: return kReadComplete;
    case DecodeResult::Incomplete:
      m_incomplete = true;
      Diagnostics::report("JPEG: \"%s\" ends before its picture does", file.name);
      return kReadIncomplete;
    case DecodeResult::Failed: break;
  }
  clearForRead();  // nothing of a damaged file stays in the image
  return kReadFailed;
}

int Image::writeJPG(const AFileSpec& file, int quality) {
  if ((m_format != kRGB8Bit && m_format != kRGBA8Bit) || width < 1 || height < 1) return -1;
  // The rows in file order, top first; RGBA pixels premultiplied on black.
  std::vector<JSAMPLE> rows;
  std::vector<uint8_t> scan;
  try {
    rows.resize(static_cast<size_t>(width) * height * 3);
    scan.resize(static_cast<size_t>(width) * bytesPerPixel(m_format));
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("JPEG rows");
  }
  for (int n = 0; n < height; ++n) {
    const int y = height - 1 - n;
    if (auto* s = storageAs<RGB8Bit>())
      s->getScan(y, reinterpret_cast<RGB8Bit*>(scan.data()));
    else
      storageAs<RGBA8Bit>()->getScan(y, reinterpret_cast<RGBA8Bit*>(scan.data()));
    JSAMPLE* out = rows.data() + static_cast<size_t>(n) * width * 3;
    for (int x = 0; x < width; ++x, out += 3) {
      if (m_format == kRGB8Bit) {
        const uint8_t* p = scan.data() + x * 3;
        out[0] = p[0], out[1] = p[1], out[2] = p[2];
      } else {
        const uint8_t* p = scan.data() + x * 4;
        const double a = p[3] / 255.0;
        out[0] = static_cast<JSAMPLE>(T(p[0] * a));
        out[1] = static_cast<JSAMPLE>(T(p[1] * a));
        out[2] = static_cast<JSAMPLE>(T(p[2] * a));
      }
    }
  }
  // Room for any stream of this size: the destination refuses to pass it.
  std::vector<unsigned char> memory;
  try {
    memory.resize(static_cast<size_t>(jpeg_buffer_size(width, height)));
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("JPEG stream buffer");
  }
  jpeg_compress_struct cinfo;
  JumpingErrors errors;
  const long length =
      encode(&cinfo, &errors, width, height, quality, memory.data(), static_cast<long>(memory.size()), &rows);
  if (length < 0) return -1;
  return writeWholeFile(file, memory.data(), static_cast<size_t>(length), kTypeJPEG, kCreatorPreview);
}
