/*
 * Keeps a picture as a 32-bit offscreen buffer and moves pixels between it, other pictures and
 * devices. The constructors clear the fields and then fill a buffer from a resource, a file, plain
 * white or another picture. CreateBuffer sets the buffer and its size together. Whole-picture
 * copies go through CopyBits, while row access needs the pixels locked first, because
 * GetPtrToDIBBits gives null without a lock. Locks are not counted, so code here that needs one
 * for a while uses PixelLock.
 */
#include "ui/toolkit/qrPicture.h"

#include <cstring>

#include "core/Failure.h"
#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrDevice.h"
#include "ui/toolkit/qrPlatformValues.h"
#include "ui/toolkit/qrRect.h"

namespace {

// Locks a picture's pixels for a scope, leaving a lock taken before alone.
class PixelLock {
 public:
  // The pointer to pixel 0, 0 is non-null just when the pixels are already locked, so it serves as
  // the test. It must be taken before LockQrPixels, which would make it true.
  explicit PixelLock(qrPicture& p) : m_Picture(p), m_WasLocked(p.GetPtrToDIBBits(0, 0) != nullptr) {
    m_Map = p.LockQrPixels();
  }
  ~PixelLock() {
    if (!m_WasLocked) m_Picture.UnlockQrPixels();
  }
  PixMapHandle map() const { return m_Map; }

 private:
  qrPicture& m_Picture;
  bool m_WasLocked;
  PixMapHandle m_Map;
};

}  // namespace

qrPicture::qrPicture(long id) {
  Initialize();
  if (id == 0) return;
  m_PictureResource = GetPictureResource(id);
  GeneratePicture(0, 0);
}

qrPicture::qrPicture(long width, long height, long) {
  Initialize();
  if (CreateBuffer(width, height) == noErr) FillWhite();
}

qrPicture::qrPicture(AFileSpec* file, long width, long height) {
  Initialize();
  if (file && LoadFromFile(file) == noErr) GeneratePicture(width, height);
}

// Crops around the centre: 60 x 40 from a 100 x 80 source gives dx = 20 and dy = 20, hence the
// rectangle 20, 20, 80, 60. An odd difference leaves the rectangle one pixel larger, and CopyBits
// then scales it to fit: width 60 from 101 reads columns 20 to 81. If either side is below 1, the
// whole source is copied.
qrPicture::qrPicture(qrPicture* source, int width, int height) {
  Initialize();
  if (!source || !source->m_Buffer || source->m_Width < 1 || source->m_Height < 1) return;
  const long sw = source->m_Width, sh = source->m_Height;
  qrRect from(0, 0, sw, sh);
  if (width >= 1 && height >= 1) {
    const long dx = (sw - width) / 2, dy = (sh - height) / 2;
    from.SetLTRB(dx, dy, sw - dx, sh - dy);
  } else {
    width = static_cast<int>(sw);
    height = static_cast<int>(sh);
  }
  short err = CreateBuffer(width, height);
  if (err != noErr) throw Failure::osError(err, "cropped picture's buffer cannot be made");
  const Rect src = qrPlatformRect(from), dst = qrPlatformRect(qrRect(0, 0, width, height));
  const GWorldSaver saved(m_Buffer);
  qrSetCopyColours();
  CopyBits(GetPortBitMapForCopyBits(source->m_Buffer), GetPortBitMapForCopyBits(m_Buffer), &src, &dst, srcCopy,
           nullptr);
}

// Self-assignment has to leave early, as DestroyPicture would free the very pixels to be copied. A
// source without a buffer passes on its size but no pixels.
qrPicture& qrPicture::operator=(qrPicture& other) {
  if (&other == this) return *this;
  DestroyPicture();
  m_Width = other.m_Width;
  m_Height = other.m_Height;
  if (!other.m_Buffer) return *this;
  short err = CreateBuffer(other.m_Width, other.m_Height);
  if (err != noErr) throw Failure::osError(err, "picture copy's buffer cannot be made");
  PixelLock mine(*this), theirs(other);
  // Copies by row, just the 4 bytes per pixel, because rows may end in padding that differs
  // between buffers.
  const long rowBytes = 4 * m_Width;
  for (long y = 0; y < m_Height; ++y) std::memcpy(GetPtrToDIBBits(0, y), other.GetPtrToDIBBits(0, y), rowBytes);
  return *this;
}

qrPicture::~qrPicture() {
  DestroyPicture();
  if (m_PictureResource) KillPicture(m_PictureResource);
}

// Clears the fields without releasing anything, so it may run only while the picture owns no
// buffer or resource.
void qrPicture::Initialize() {
  m_Height = 0;
  m_Width = 0;
  m_PictureResource = nullptr;
  m_Buffer = nullptr;
  m_LockedPixels = nullptr;
  m_PictureSize = 0;
}

// Unlocks before disposal, because the locked pixel map belongs to the buffer. Width, height and
// the picture resource are left alone.
void qrPicture::DestroyPicture() {
  UnlockQrPixels();
  if (m_Buffer) DisposeGWorld(m_Buffer);
  m_Buffer = nullptr;
}

short qrPicture::CreateBuffer(long width, long height) {
  DestroyPicture();
  m_Width = m_Height = 0;
  if (width < 1 || height < 1) return paramErr;
  // The side test comes first, so the casts to 16 bits below lose nothing. 8192 x 8192 is exactly
  // kMaxPixels and passes; 8192 x 8193 is refused.
  if (width > kMaxSide || height > kMaxSide || static_cast<long long>(width) * height > kMaxPixels) return memFullErr;
  Rect bounds;
  SetRect(&bounds, 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height));
  GWorldPtr world = nullptr;
  QDErr err = NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
  // A null world reported without an error still counts as a failure.
  if (err != noErr || !world) return err != noErr ? err : QDErr(memFullErr);
  m_Buffer = world;
  m_Width = width;
  m_Height = height;
  return noErr;
}

void qrPicture::FillWhite() {
  PixelLock lock(*this);
  for (long y = 0; y < m_Height; ++y) std::memset(GetPtrToDIBBits(0, y), 0xFF, 4 * m_Width);
}

// Repeated calls return the same map, and a single UnlockQrPixels undoes them all. Pointers from
// GetPtrToDIBBits hold only until then.
PixMapHandle qrPicture::LockQrPixels() {
  if (!m_Buffer) return nullptr;
  if (!m_LockedPixels) {
    m_LockedPixels = GetGWorldPixMap(m_Buffer);
    LockPixels(m_LockedPixels);
  }
  return m_LockedPixels;
}

void qrPicture::UnlockQrPixels() {
  if (m_LockedPixels) UnlockPixels(m_LockedPixels);
  m_LockedPixels = nullptr;
}

long qrPicture::GetRowBytes() {
  if (!m_Buffer) throw Failure::allocation("picture without pixels");
  PixelLock lock(*this);
  return GetPixRowBytes(lock.map());
}

unsigned char* qrPicture::GetPtrToDIBBits(long x, long y) {
  if (!m_LockedPixels || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return nullptr;
  // With rows 64 bytes apart, pixel 3, 2 lies at 2 * 64 + 4 * 3 = 140 bytes.
  return reinterpret_cast<unsigned char*>(GetPixBaseAddr(m_LockedPixels)) +
         static_cast<long long>(y) * GetPixRowBytes(m_LockedPixels) + 4ll * x;
}

bool qrPicture::DrawToDevice(qrDevice* device, qrRect& source, qrRect& destination) {
  if (!m_Buffer || !device) return false;
  // Works on copies, so the caller's rectangles stay unchanged.
  qrRect s(source.Left(), source.Top(), source.Right(), source.Bottom());
  qrRect d(destination.Left(), destination.Top(), destination.Right(), destination.Bottom());
  if (s.Left() < 0) {
    // Start the source at 0 and move the destination along with it.
    const long shift = -s.Left();
    // A source from -10 to 90 drawn at 50 to 150 becomes 0 to 100 at 60 to 160.
    s.Offset(shift, 0);
    d.Offset(shift, 0);
  }
  qrSetCopyColours();
  const Rect src = qrPlatformRect(s), dst = qrPlatformRect(d);
  CopyBits(GetPortBitMapForCopyBits(m_Buffer), GetPortBitMapForCopyBits(device->GetPlatformDevice()), &src, &dst,
           srcCopy, nullptr);
  return true;
}

bool qrPicture::DrawToDevice(qrDevice* device, long x, long y) {
  qrRect source(0, 0, m_Width, m_Height), destination(x, y, x + m_Width, y + m_Height);
  return DrawToDevice(device, source, destination);
}

bool qrPicture::DrawToDevice(qrDevice* device, qrRect& rect) {
  if (!device) return false;
  qrRect where;
  device->GetDeviceRect(where);
  qrRect source(0, 0, m_Width, m_Height);
  qrRect destination(where.Left() + rect.Left(), where.Top() + rect.Top(), 0, 0);
  destination.SetWidth(rect.Width(), qrRect::eWidthPinLeft);
  destination.SetHeight(rect.Height(), qrRect::eHeightPinTop);
  return DrawToDevice(device, source, destination);
}

bool qrPicture::ReadFromDevice(qrDevice* device, qrRect& source, qrRect& destination) {
  if (!m_Buffer || !device) return false;
  qrSetCopyColours();
  const Rect src = qrPlatformRect(source), dst = qrPlatformRect(destination);
  CopyBits(GetPortBitMapForCopyBits(device->GetPlatformDevice()), GetPortBitMapForCopyBits(m_Buffer), &src, &dst,
           srcCopy, nullptr);
  return true;
}

void qrPicture::InterlaceFrames(qrPicture* other, bool oddField) {
  PixelLock mine(*this);
  if (!mine.map() || !other) throw Failure::allocation("picture pixels to interlace");
  PixelLock theirs(*other);
  if (!theirs.map()) throw Failure::allocation("picture pixels to interlace");
  // Rows only where both pictures have them, as wide as the narrower one.
  const long rows = m_Height < other->m_Height ? m_Height : other->m_Height;
  const long bytes = 4 * (m_Width < other->m_Width ? m_Width : other->m_Width);
  for (long y = 0; y < rows; ++y) {
    // Rows are counted from this picture's bottom, even if the other is shorter. With 4 rows, y =
    // 0 and 2 are odd from the bottom and are replaced when oddField is false; y = 1 and 3 are
    // replaced when it is true.
    const bool oddFromBottom = ((m_Height - 1 - y) & 1) != 0;
    if (oddFromBottom != oddField) std::memcpy(GetPtrToDIBBits(0, y), other->GetPtrToDIBBits(0, y), bytes);
  }
}
