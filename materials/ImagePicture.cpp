// Images made from the toolkit's pictures, and pictures made from images.
// A picture pixel is 4 bytes, alpha (unused), red, green, blue, rows top
// first; neither direction turns rows over.
#include <algorithm>
#include <memory>

#include "core/Failure.h"
#include "materials/Image.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// Locks the picture's pixels for the length of a scope.
class LockedPicture {
 public:
  explicit LockedPicture(qrPicture& picture) : m_picture(picture) { m_picture.LockQrPixels(); }
  ~LockedPicture() { m_picture.UnlockQrPixels(); }
  LockedPicture(const LockedPicture&) = delete;
  LockedPicture& operator=(const LockedPicture&) = delete;

 private:
  // Held by reference and not owned, so the picture must outlive the lock.
  qrPicture& m_picture;
};

// Drops the fraction towards zero without rounding, so 150.9 becomes 150.
inline int T(double x) { return static_cast<int>(x); }

}  // namespace

// Zero sizes select the whole picture, and this is the one constructor that keeps the picture's
// own byte 0 as alpha.
Image::Image(long pictureId) {
  initEmpty();
  readPictureResource(pictureId, nullptr, false, 0, 0, 0, 0, true);
}

Image::Image(long pictureId, bool argb, int x0, int y0, int w, int h) {
  initEmpty();
  readPictureResource(pictureId, nullptr, argb, x0, y0, w, h, false);
}

// The picture serves as a mask here: its red byte becomes the alpha of a uniformly coloured image.
Image::Image(long pictureId, RGB8Bit& colour, bool argb, int x0, int y0, int w, int h) {
  initEmpty();
  readPictureResource(pictureId, &colour, argb, x0, y0, w, h, false);
}

void Image::readPictureResource(long pictureId, const RGB8Bit* colour, bool argb, int x0, int y0, int w, int h,
                                bool keepAlpha) {
  std::unique_ptr<qrPicture> picture;
  try {
    picture = std::make_unique<qrPicture>(pictureId);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("picture resource");
  }
  const int pw = static_cast<int>(picture->GetWidth()), ph = static_cast<int>(picture->GetHeight());
  // A size below 1 means the full picture size, not what remains after x0: with x0 = 10 and a
  // picture 100 wide, the image has 100 columns and the last 10 fall outside the picture.
  if (w < 1) w = pw;
  if (h < 1) h = ph;
  createImage(w, h, argb ? kARGB8Bit : kRGBA8Bit, nullptr, 0);
  // Declared after the picture, so it is destroyed first and unlocks while the picture still
  // exists.
  LockedPicture lock(*picture);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = picture->GetPtrToDIBBits(x0 + x, y0 + y);
      if (!p) continue;  // outside the picture: the pixel stays zero
      uint8_t r = p[1], g = p[2], b = p[3], a = keepAlpha ? p[0] : 255;
      // A given colour overrides keepAlpha as well as the picture's own colours.
      if (colour) {
        a = p[1];
        r = colour->r;
        g = colour->g;
        b = colour->b;
      }
      if (argb) {
        ARGB8Bit q{a, r, g, b};
        storageAs<ARGB8Bit>()->setPixel(x, y, &q);
      } else {
        RGBA8Bit q{r, g, b, a};
        storageAs<RGBA8Bit>()->setPixel(x, y, &q);
      }
    }
}

// Draws into target, or into a new picture that is handed to the caller when target is null. Other
// formats than the two 8-bit ones with alpha return the target undrawn.
qrPicture* Image::createQrPicture(Image* background, qrPicture* target, bool blackBorder) {
  if (!target) {
    try {
      target = new qrPicture(width, height, 24);
    } catch (const std::bad_alloc&) {
      throw Failure::allocation("picture of an image");
    }
  }
  const auto* pixels = static_cast<const uint8_t*>(getPixelBuffer());
  if (!pixels || (m_format != kRGBA8Bit && m_format != kARGB8Bit)) return target;
  const bool argb = m_format == kARGB8Bit;
  const uint8_t* bg = nullptr;
  // The background is read with the same offset and byte positions as the image, so one of another
  // size or format is ignored.
  if (background && background->m_format == m_format && background->width == width && background->height == height)
    bg = static_cast<const uint8_t*>(background->getPixelBuffer());
  // Byte positions of r, g, b and a within the image's pixel.
  const int ri = argb ? 1 : 0, gi = argb ? 2 : 1, bi = argb ? 3 : 2, ai = argb ? 0 : 3;
  LockedPicture lock(*target);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* out = target->GetPtrToDIBBits(x, y);
      if (!out) continue;
      const size_t at = (static_cast<size_t>(y) * width + x) * 4;
      const uint8_t* p = pixels + at;
      if (blackBorder && (x == 0 || y == 0 || x == width - 1 || y == height - 1)) {
        out[1] = out[2] = out[3] = 0;
        continue;
      }
      // With alpha 128, a value of 200 over a background of 100 gives 100.39 + 49.80, stored as
      // 150; without a background it is 100, as if over black. The background's own alpha plays no
      // part.
      const double a = p[ai] / 255.0;
      const int idx[3] = {ri, gi, bi};
      for (int c = 0; c < 3; ++c)
        out[1 + c] = static_cast<uint8_t>(bg ? T(p[idx[c]] * a + bg[at + idx[c]] * (1.0 - a)) : T(p[idx[c]] * a));
    }
  return target;
}
