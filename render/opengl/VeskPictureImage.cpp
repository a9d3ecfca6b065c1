// A picture resource turned into an image with its summed-area table.
#include <memory>

#include "core/Failure.h"
#include "materials/Image.h"
#include "materials/ImageSAT.h"
#include "materials/PixelTypes.h"
#include "materials/pixelStorageClass.h"
#include "render/opengl/VeskViewers.h"
#include "ui/toolkit/qrPicture.h"

int VeskGetImageMapFromResource(int resourceId, const char* name, ImageSAT** out) {
  auto picture = std::make_unique<qrPicture>(long(resourceId));
  const long w = picture->GetWidth(), h = picture->GetHeight();
  // A picture without a buffer or with an empty side returns -1 before the image is made or the
  // pixels are locked, and *out stays untouched.
  if (!picture->HasBuffer() || w <= 0 || h <= 0) return -1;
  auto image = std::make_unique<Image>(int(w), int(h), 3, 8, name, 0, false);
  pixelStorageClass<RGB8Bit>* pixels = image->storageAs<RGB8Bit>();
  if (!pixels || !pixels->pixels) throw Failure::allocation("image of a picture resource");
  if (!picture->LockQrPixels()) throw Failure::allocation("picture pixels cannot be locked");
  // The picture runs from the top down, the image from the bottom up.
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      // Row h - 1 - y reverses the order: with h = 4, image row 0 takes picture row 3. Byte 0 of
      // the pixel is skipped, and a null pointer gives black.
      const unsigned char* p = picture->GetPtrToDIBBits(x, h - 1 - y);
      const RGB8Bit c{p ? p[1] : uint8_t(0), p ? p[2] : uint8_t(0), p ? p[3] : uint8_t(0)};
      pixels->setPixel(int(x), int(y), &c);
    }
  // The last read is done, so the lock ends before the image is released into the ImageSAT handed
  // out through *out.
  picture->UnlockQrPixels();
  *out = new ImageSAT(image.release(), name, true, false);
  return 0;
}
