// JPEG compression and decompression of pictures, through our memory source
// and destination and the jumping error manager (jpeg_errors.h): no C++
// object may live between setjmp and the library calls below.
#include <cstring>

#include "core/Failure.h"
#include "core/jpeg/jpeg_errors.h"
#include "core/jpeg/jpeg_memory.h"
#include "platform/quickdraw/GWorld.h"
#include "ui/toolkit/qrPicture.h"

#include <jerror.h>

long long qrPicture::JPEGBufferSize(long width, long height) { return jpeg_buffer_size(width, height); }

// size goes in as the buffer's capacity and comes out as the compressed length, written only on
// success. Returns 0, or -1 for bad arguments and library errors; running out of memory throws
// instead.
long qrPicture::CompressToJPEG(unsigned char* buffer, long* size, long quality) {
  if (!m_Buffer || !buffer || !size || m_Width < 1 || m_Height < 1) return -1;
  const long capacity = *size;
  PixMapHandle pixels = LockQrPixels();
  const unsigned char* base = reinterpret_cast<unsigned char*>(GetPtrToDIBBits(0, 0));
  const long rowBytes = GetPixRowBytes(pixels);

  jpeg_compress_struct cinfo;
  JumpingErrors errors;
  long* count = nullptr;
  bool outOfMemory = false;
  cinfo.err = jpeg_jumping_errors(&errors);
  // Set before jpeg_create_compress because creation can already raise an error. The library
  // struct and the pixel lock are released before the throw, as nothing else would release them.
  if (setjmp(errors.jump)) {
    outOfMemory = errors.pub.msg_code == JERR_OUT_OF_MEMORY;
    jpeg_destroy_compress(&cinfo);
    UnlockQrPixels();
    if (outOfMemory) throw Failure::allocation("JPEG compression");
    return -1;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, nullptr, buffer, capacity, &count);
  cinfo.image_width = static_cast<JDIMENSION>(m_Width);
  cinfo.image_height = static_cast<JDIMENSION>(m_Height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The order matters: the defaults depend on in_color_space, and they include a quality setting
  // that jpeg_set_quality then replaces.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, static_cast<int>(quality), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // The row comes from the library's image pool, so destroying cinfo frees it even after a jump,
  // which would skip a C++ destructor.
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(3 * m_Width), 1);
  while (cinfo.next_scanline < cinfo.image_height) {
    const unsigned char* from = base + static_cast<long long>(cinfo.next_scanline) * rowBytes;
    for (long x = 0; x < m_Width; ++x) {
      // Pixels take four bytes, with the colours in bytes 1 to 3; byte 0 is not stored. Pixel 2,
      // for example, is read from bytes 9, 10 and 11 into 6, 7 and 8.
      row[0][3 * x] = from[4 * x + 1];
      row[0][3 * x + 1] = from[4 * x + 2];
      row[0][3 * x + 2] = from[4 * x + 3];
    }
    jpeg_write_scanlines(&cinfo, row, 1);
  }
  // Finishing flushes the last bytes, so the count is read only after it, and before destroying
  // cinfo frees its pools.
  jpeg_finish_compress(&cinfo);
  *size = *count;
  jpeg_destroy_compress(&cinfo);
  UnlockQrPixels();
  return 0;
}

// Decodes into the existing buffer and never resizes it. With threeComponents the rows are RGB and
// are widened to four bytes; without it the stream must itself yield four components, copied as
// they stand.
long qrPicture::DecompressFromJPEG(const unsigned char* data, long size, bool threeComponents) {
  if (!m_Buffer || !data || size < 1) return -1;
  LockQrPixels();
  unsigned char* base = GetPtrToDIBBits(0, 0);
  const long rowBytes = GetPixRowBytes(m_LockedPixels);

  jpeg_decompress_struct cinfo;
  JumpingErrors errors;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_jumping_errors(&errors);
  if (setjmp(errors.jump)) {
    // Damaged: the rows decoded so far stay.
    jpeg_destroy_decompress(&cinfo);
    UnlockQrPixels();
    return -1;
  }
  jpeg_create_decompress(&cinfo);
  // Hooked up after creation because jpeg_create_decompress clears the struct, though it keeps
  // err.
  progress.progress_monitor = jpeg_limit_scans;
  cinfo.progress = &progress;
  jpeg_stdio_src(&cinfo, nullptr, data, size);
  jpeg_read_header(&cinfo, TRUE);
  long status = 0;
  // jpeg_read_header picks a default output colour space, so this override has to sit between it
  // and jpeg_start_decompress.
  if (threeComponents) cinfo.out_color_space = JCS_RGB;
  // Only a stream of exactly this picture's size is decoded into it.
  if (cinfo.image_width != static_cast<JDIMENSION>(m_Width) ||
      cinfo.image_height != static_cast<JDIMENSION>(m_Height)) {
    status = -1;
  } else {
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != (threeComponents ? 3 : 4)) {
      status = -1;
    } else {
      JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                  cinfo.output_width * cinfo.output_components, 1);
      while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* to = base + static_cast<long long>(cinfo.output_scanline) * rowBytes;
        // Leaving early still ends in failure: jpeg_finish_decompress raises an error while rows
        // remain, which lands in the setjmp branch above.
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) break;
        if (threeComponents) {
          for (long x = 0; x < m_Width; ++x) {
            to[4 * x] = 0;
            to[4 * x + 1] = row[0][3 * x];
            to[4 * x + 2] = row[0][3 * x + 1];
            to[4 * x + 3] = row[0][3 * x + 2];
          }
        } else {
          std::memcpy(to, row[0], 4 * m_Width);
        }
      }
      jpeg_finish_decompress(&cinfo);
      // A stream that ended early was padded with an end marker: the picture
      // is not whole.
      if (errors.pub.num_warnings > 0) status = -1;
    }
  }
  jpeg_destroy_decompress(&cinfo);
  UnlockQrPixels();
  return status;
}
