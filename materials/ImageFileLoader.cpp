#include "materials/ImageFileLoader.h"

#include "core/Color.h"
#include "materials/Image.h"
#include "materials/ImageMedia.h"
#include "materials/ImageSAT.h"
#include "ui/toolkit/qrServiceHooks.h"

namespace {

// Any file a texture can come from (a still, or a movie's middle frame), laid
// over black, resampled to the picture.
long loadImageFile(AFileSpec* file, long width, long height, unsigned char* rgb) {
  if (!file || !rgb || width < 1 || height < 1) return -1;
  try {
    ImageMedia media(*file, nullptr, 0.0, false);
    ImageSAT* table = media.table();
    Image* full = table ? table->remakeImageFromSAT(Color(0.0f, 0.0f, 0.0f, 1.0f), true) : nullptr;
    if (!full || full->format() == Image::kNoPixels || full->width < 1 || full->height < 1) return -1;
    Image sized(static_cast<int>(width), static_cast<int>(height), 3, 8, file->name, 0, false);
    if (full->resample(&sized) != 0) return -1;
    const auto* pixels = static_cast<const RGB8Bit*>(sized.getPixelBuffer());
    if (!pixels) return -1;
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

void InstallImageFileLoader() { SetImageFileLoader(loadImageFile); }
