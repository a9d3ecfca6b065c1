// The Photoshop reader over arbitrary bytes. A read that answers success must
// give exactly width x height pixels; a failure must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/movies/PhotoshopFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PhotoshopImage image;
  std::string error;
  if (ReadPhotoshopBytes(data, size, &image, &error)) {
    if (image.width < 1 || image.height < 1 || image.argb.size() != 4ull * image.width * image.height) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
