/*
 * A small grey image is compressed to a file, to memory or to both, and read back from either,
 * with the JPEG library doing the coding between the source and destination under test. The
 * library reports a fatal error through a callback that must not return, so both helpers jump out
 * of it and turn the failure into -1. The tests then compare the two copies byte for byte and try
 * buffers that are too small, empty or cut short.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "core/jpeg/jpeg_memory.h"
#include "tests/support/TestPaths.h"

namespace {

struct Jump {
  // Must stay the first member: the library only knows the address of pub, and the error callback
  // casts it back to the whole struct.
  jpeg_error_mgr pub;
  jmp_buf jump;
};

void jumpBack(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Jump*>(cinfo->err)->jump, 1); }

// Compresses a 16 x 16 grey ramp to the file and the memory given; the
// number of bytes put into memory, or -1 when the library failed.
long compress(FILE* file, unsigned char* memory, long capacity) {
  jpeg_compress_struct cinfo;
  Jump errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  // Set after jpeg_std_error, which fills in the default handlers and would overwrite it; the
  // default one ends the process.
  errors.pub.error_exit = jumpBack;
  long* count = nullptr;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return -1;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file, memory, capacity, &count);
  cinfo.image_width = cinfo.image_height = 16;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  JSAMPLE row[16];
  JSAMPROW rows[1] = {row};
  for (int y = 0; y < 16; ++y) {
    // The largest value is 15 * 16 + 15 = 255, which just fits a sample.
    for (int x = 0; x < 16; ++x) row[x] = static_cast<JSAMPLE>(x * 16 + y);
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Read only after jpeg_finish_compress, which still writes out the last bytes.
  long n = count ? *count : 0;
  jpeg_destroy_compress(&cinfo);
  return n;
}

// The width read back from a source; -1 when the library failed.
long widthOf(FILE* file, const unsigned char* memory, long size) {
  jpeg_decompress_struct cinfo;
  Jump errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = jumpBack;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return -1;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file, memory, size);
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  // Room for one line of 16 grey samples, so this helper suits only images as narrow as those made
  // above.
  JSAMPLE row[16];
  JSAMPROW rows[1] = {row};
  while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, rows, 1);
  jpeg_finish_decompress(&cinfo);
  long w = cinfo.output_width;
  jpeg_destroy_decompress(&cinfo);
  return w;
}

TEST(jpegMemory, TheDestinationTeesIntoAFileAndMemory) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/tee.jpg";
  FILE* file = std::fopen(path.c_str(), "wb+");
  ASSERT_NE(file, nullptr);
  std::vector<unsigned char> memory(8192);
  const long n = compress(file, memory.data(), static_cast<long>(memory.size()));
  ASSERT_GT(n, 100);
  // One byte more than expected, so that a file longer than n would show in the number of bytes
  // read.
  std::vector<unsigned char> fromFile(static_cast<size_t>(n) + 1);
  // A stream opened for update needs a repositioning between writing and reading, and the reading
  // has to start at the front.
  std::rewind(file);
  EXPECT_EQ(std::fread(fromFile.data(), 1, fromFile.size(), file), static_cast<size_t>(n));
  fromFile.resize(static_cast<size_t>(n));
  memory.resize(static_cast<size_t>(n));
  EXPECT_EQ(fromFile, memory);

  std::rewind(file);
  EXPECT_EQ(widthOf(file, nullptr, 0), 16);
  EXPECT_EQ(widthOf(nullptr, memory.data(), n), 16);
  std::fclose(file);
}

TEST(jpegMemory, TheEndsOfTheBuffersAreKept) {
  std::vector<unsigned char> memory(8192);
  const long n = compress(nullptr, memory.data(), static_cast<long>(memory.size()));
  ASSERT_GT(n, 100);
  // The buffer has 64 bytes but only 60 are offered; the byte at index 60 is the first that must
  // keep its 0xAB.
  std::vector<unsigned char> small(64, 0xAB);
  EXPECT_EQ(compress(nullptr, small.data(), 60), -1);  // more than fits: an error, not an overrun
  EXPECT_EQ(small[60], 0xAB);
  EXPECT_EQ(widthOf(nullptr, memory.data(), 0), -1);  // nothing to read
  // Data that stops early still ends: the decoder gets an end marker.
  EXPECT_EQ(widthOf(nullptr, memory.data(), n - 10), 16);
}

}  // namespace
