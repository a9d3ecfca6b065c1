// The PICT reader over arbitrary bytes.
#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzImageReader(data, size, [](Image& image, const char* path) {
    AFileSpec spec(path, 0, 0);
    return image.readPICT(spec);
  });
}
