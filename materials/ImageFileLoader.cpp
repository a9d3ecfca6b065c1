#include "materials/ImageFileLoader.h"

#include <memory>

#include "materials/Image.h"
#include "ui/toolkit/qrServiceHooks.h"

namespace {

long loadStillImage(AFileSpec* file, long width, long height, unsigned char* rgb) {
  if (!file || !rgb || width < 1 || height < 1) return -1;
  try {
    Image source(*file);
    if (source.format() == Image::kNoPixels || source.width < 1 || source.height < 1) return -1;
    Image sized(static_cast<int>(width), static_cast<int>(height), Image::kRGB8Bit, nullptr, 0);
    source.resample(&sized);
    const auto* pixels = static_cast<const RGB8Bit*>(sized.getPixelBuffer());
    // The picture's rows run top first; the image's row 0 is the bottom.
    for (long y = 0; y < height; ++y)
      for (long x = 0; x < width; ++x) {
        const RGB8Bit& p = pixels[(height - 1 - y) * width + x];
        unsigned char* out = rgb + (y * width + x) * 3;
        out[0] = p.r, out[1] = p.g, out[2] = p.b;
      }
    return 0;
  } catch (...) {
    return -1;  // an image that cannot be held is a failed load
  }
}

}  // namespace

void InstallImageFileLoader() { SetImageFileLoader(loadStillImage); }
