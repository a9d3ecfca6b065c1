#pragma once
// Pictures: a relocatable block that starts like a picture resource, with
// the byte size (16 bits) and the frame (top, left, bottom, right), all
// big-endian as stored, followed by the image as a PNG stream. The system's
// own picture resources are PNG files; the resource layer wraps them with
// NewPictureFromPNG.
#include <cstddef>
#include <cstdint>

#include "platform/quickdraw/PixelBuffer.h"
#include "platform/quickdraw/QDTypes.h"

struct Picture {
  int16_t picSize;  // big-endian
  Rect picFrame;    // big-endian
};
typedef Picture** PicHandle;

// Null when the bytes are not a readable PNG image.
PicHandle NewPictureFromPNG(const uint8_t* data, size_t size);
PicHandle NewPictureFromPixels(const platform::PixelBuffer& pixels);
void KillPicture(PicHandle pic);
Rect* QDGetPictureBounds(PicHandle pic, Rect* bounds);

// Draws the picture scaled into dstRect of the current port, through its
// clip; pixels with alpha are blended over what is there.
void DrawPicture(PicHandle pic, const Rect* dstRect);

namespace platform {
bool pictureImage(PicHandle pic, PixelBuffer& out);
}
