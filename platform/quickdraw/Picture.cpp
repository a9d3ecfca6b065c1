/*
 * Stores PNG streams in handles behind a ten-byte big-endian header and draws them into the
 * current port. Both constructors end in wrap, which takes the frame from the image's size.
 * QDGetPictureBounds reads only that header, while pictureImage skips it and decodes the stream.
 * No decoded image is kept, so DrawPicture decodes again on each call.
 */
#include "platform/quickdraw/Picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/memory/MemoryManager.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/quickdraw/QDState.h"
#include "platform/quickdraw/RectOps.h"

namespace {

constexpr size_t kHeaderSize = 10;

void putBe16(uint8_t* p, int16_t v) {
  p[0] = uint8_t(uint16_t(v) >> 8);
  p[1] = uint8_t(v);
}

int16_t be16(const uint8_t* p) { return int16_t((uint16_t(p[0]) << 8) | p[1]); }

PicHandle wrap(const uint8_t* png, size_t size, int32_t width, int32_t height) {
  Handle h = NewHandle(kHeaderSize + size);
  if (!h) return nullptr;
  auto* bytes = reinterpret_cast<uint8_t*>(*h);
  // The size field holds the low 16 bits of the byte size, as old
  // pictures did once they outgrew it.
  putBe16(bytes, int16_t(uint16_t(kHeaderSize + size)));
  putBe16(bytes + 2, 0);
  putBe16(bytes + 4, 0);
  // The frame fields are signed 16-bit, so an unclamped side of 40000 would read back as -25536.
  putBe16(bytes + 6, int16_t(std::min(height, 32767)));
  putBe16(bytes + 8, int16_t(std::min(width, 32767)));
  std::memcpy(bytes + kHeaderSize, png, size);
  return reinterpret_cast<PicHandle>(h);
}

// Takes alpha from the top byte of s and leaves the alpha byte already in d untouched.
void blend(uint8_t* d, uint32_t s) {
  platform::PixelBuffer::storeRGB(d, platform::PixelBuffer::blend(platform::PixelBuffer::load(d), s, int(s >> 24)));
}

}  // namespace

PicHandle NewPictureFromPNG(const uint8_t* data, size_t size) {
  platform::PixelBuffer image;
  // Decoding proves the bytes readable and yields the frame size; the stream itself is stored as
  // given, alpha included.
  if (!platform::decodePng(data, size, image)) return nullptr;
  return wrap(data, size, image.width(), image.height());
}

PicHandle NewPictureFromPixels(const platform::PixelBuffer& pixels) {
  const std::vector<uint8_t> png = platform::encodePng(pixels);
  return png.empty() ? nullptr : wrap(png.data(), png.size(), pixels.width(), pixels.height());
}

void KillPicture(PicHandle pic) { DisposeHandle(reinterpret_cast<Handle>(pic)); }

Rect* QDGetPictureBounds(PicHandle pic, Rect* bounds) {
  if (!bounds) return bounds;
  *bounds = Rect{0, 0, 0, 0};
  if (!pic || GetHandleSize(reinterpret_cast<Handle>(pic)) < kHeaderSize) return bounds;
  const auto* p = reinterpret_cast<const uint8_t*>(*pic);
  *bounds = Rect{be16(p + 2), be16(p + 4), be16(p + 6), be16(p + 8)};
  return bounds;
}

namespace platform {

bool pictureImage(PicHandle pic, PixelBuffer& out) {
  if (!pic) return false;
  // The block's real size is asked for because the header's size field wraps: 70010 bytes are
  // stored as 4474.
  const uint64_t size = GetHandleSize(reinterpret_cast<Handle>(pic));
  if (size <= kHeaderSize) return false;
  return decodePng(reinterpret_cast<const uint8_t*>(*pic) + kHeaderSize, size_t(size - kHeaderSize), out);
}

}  // namespace platform

void DrawPicture(PicHandle pic, const Rect* dstRect) {
  platform::GrafPort* port = platform::QDState::current();
  platform::PixelBuffer image;
  if (!port || !dstRect || EmptyRect(dstRect) || !platform::pictureImage(pic, image)) return;
  // EmptyRect has ruled out a zero width or height, and the intersection keeps x and y inside
  // dstRect, so sx and sy stay within the image.
  const platform::Region area = platform::Region::fromRect(*dstRect) & drawableArea(*port);
  const int32_t dw = dstRect->right - dstRect->left, dh = dstRect->bottom - dstRect->top;
  for (const platform::Region::Band& band : area.bands())
    for (int32_t y = band.top; y < band.bottom; ++y) {
      // Samples at the centre of the destination pixel: shrinking 4 rows to 2 reads rows 1 * 4 / 4
      // = 1 and 3 * 4 / 4 = 3.
      const int32_t sy = int32_t((int64_t(y - dstRect->top) * 2 + 1) * image.height() / (int64_t(2) * dh));
      for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
        for (int32_t x = band.xs[i]; x < band.xs[i + 1]; ++x) {
          const int32_t sx = int32_t((int64_t(x - dstRect->left) * 2 + 1) * image.width() / (int64_t(2) * dw));
          blend(port->pixels.at(platform::bufferX(*port, x), platform::bufferY(*port, y)), image.pixel(sx, sy));
        }
    }
}
