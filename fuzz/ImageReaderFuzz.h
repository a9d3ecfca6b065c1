#pragma once

// One run of an image reader over arbitrary bytes (written to a scratch
// file, since the readers read files). A read that answers success must
// leave a usable image (also one cut short); an image too large to hold is an allocation
// Failure, as callers expect. Any other failure escapes as a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/AFileSpec.h"
#include "core/Failure.h"
#include "fuzz/ScratchFile.h"
#include "materials/Image.h"

template <class Read>
int fuzzImageReader(const uint8_t* data, size_t size, Read read) {
  const char* path = writeScratchFile(data, size);
  Image image(1, 1, Image::kRGB8Bit, nullptr, 0);
  try {
    // A complete read and one cut short (kept whole-sized) both leave pixels.
    const int result = read(image, path);
    const bool pixels = image.width >= 1 && image.height >= 1 && image.getPixelBuffer();
    if ((result == Image::kReadComplete || result == Image::kReadIncomplete) && !pixels) std::abort();
    if (result == Image::kReadIncomplete && !image.incomplete()) std::abort();
  } catch (const Failure& failure) {
    if (!failure.isAllocation()) throw;
  }
  return 0;
}
