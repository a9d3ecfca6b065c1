// Pictures made from picture resources and from image files.
#include <cstring>
#include <string>

#include "core/AFileSpec.h"
#include "core/Failure.h"
#include "core/qrArrayClass.h"
#include "platform/files/FileErrors.h"
#include "platform/memory/MemoryManager.h"
#include "platform/resources/PictureResources.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/resources/ResourceFork.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrServiceHooks.h"

namespace {

// A picture resource is the picture's 10-byte header (size and frame)
// followed by its image.
constexpr size_t kPictureHeaderSize = 10;
constexpr short kResNotFound = -192;

}  // namespace

// Takes the PICT resource at index 1, drops its header and decodes the rest as PNG. The held
// picture is replaced only once the new one exists, so a failure keeps the old one. Nothing is
// drawn here; GeneratePicture does that.
long qrPicture::LoadFromFile(AFileSpec* file) {
  if (!file) return paramErr;
  std::unique_ptr<platform::ResourceFork> fork = platform::ResourceFork::open(file->path());
  if (!fork) return fnfErr;
  const platform::Resource* r = fork->byIndex(platform::makeResType("PICT"), 1);
  if (!r || r->size <= kPictureHeaderSize) return kResNotFound;
  PicHandle picture = NewPictureFromPNG(r->data + kPictureHeaderSize, r->size - kPictureHeaderSize);
  if (!picture) return kResNotFound;
  if (m_PictureResource) KillPicture(m_PictureResource);
  m_PictureResource = picture;
  return noErr;
}

// Draws the held picture into a new buffer and then lets it go, so a second call does nothing
// until another is loaded. The picture is scaled to width by height only if both are nonzero;
// otherwise it keeps its own size.
void qrPicture::GeneratePicture(long width, long height) {
  if (!m_PictureResource) return;
  Rect frame;
  QDGetPictureBounds(m_PictureResource, &frame);
  m_PictureSize = GetHandleSize(reinterpret_cast<Handle>(m_PictureResource));
  if (width != 0 && height != 0) SetRect(&frame, 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height));
  // Moves the frame to the origin, so right and bottom become the size: 10, 20, 110, 70 turns into
  // 0, 0, 100, 50.
  OffsetRect(&frame, static_cast<int16_t>(-frame.left), static_cast<int16_t>(-frame.top));
  if (CreateBuffer(frame.right, frame.bottom) == noErr) {
    const GWorldSaver saved(m_Buffer);
    DrawPicture(m_PictureResource, &frame);
  }
  // Released even when the buffer could not be made, so a retry has to load the picture again.
  KillPicture(m_PictureResource);
  m_PictureResource = nullptr;
}

long qrPicture::LoadPicture(AFileSpec* file, long width, long height) {
  // The old picture goes before anything is checked, so a failed load does not bring it back. A
  // buffer error throws; the other failures return -1.
  DestroyPicture();
  if (!file) return -1;
  qrImageFileLoader loader = GetImageFileLoader();
  if (!loader) return -1;
  short err = CreateBuffer(width, height);
  if (err != noErr) throw Failure::osError(err, "loaded picture's buffer cannot be made");
  qrArrayClass<unsigned char> rgb;
  rgb.expandTo(static_cast<int>(3 * width * height));  // within kMaxPixels, checked above
  if (loader(file, width, height, rgb.data) != 0) {
    DestroyPicture();
    return -1;
  }
  LockQrPixels();
  for (long y = 0; y < height; ++y) {
    unsigned char* to = GetPtrToDIBBits(0, y);
    // The loader's rows are packed without padding: at width 10, row 2 starts at byte 60. Each
    // triple lands in bytes 1 to 3 of its pixel.
    const unsigned char* from = rgb.data + 3 * width * y;
    for (long x = 0; x < width; ++x) std::memcpy(to + 4 * x + 1, from + 3 * x, 3);
  }
  UnlockQrPixels();
  return 0;
}

PicHandle qrPicture::GetPictureResource(long id) {
  // Picture numbers are 16-bit; others cannot name a resource.
  if (id < -32768 || id > 32767) return nullptr;
  return GetPicture(static_cast<short>(id));
}
