/*
 * Wraps QuickDraw calls in an object that switches to a port when built and switches back when
 * destroyed. Between the two, shape operations set the foreground colour through a scope object or
 * a guard that puts it back, and the frames share one line-drawing routine. The transparent text
 * and width operations split their text with the same line parser, so measured and drawn lines
 * agree.
 */
#include "ui/toolkit/qrDevice.h"

#include <cstring>
#include <utility>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/TextBox.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrPlatformValues.h"
#include "ui/toolkit/qrRegion.h"
#include "ui/toolkit/qrShapes.h"
#include "ui/toolkit/qrWindow.h"
#include "core/ScopeGuard.h"

const Pattern qrDevice::m_Marquee = {{0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F}};

namespace {

using qrShapes::ForeColorScope;

const Pattern kSolid = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

}  // namespace

qrDevice::qrDevice(qrWindow* w, bool) : m_Window(w) {
  // Without a window the port stays null and nothing is saved, so the destructor has nothing to
  // restore.
  if (!w) return;
  m_Port = w->GetPlatformPort();
  // A tree drawn inside a window we do not own draws into whatever port its
  // host made current.
  if (!w->HasNoPlatformWindow()) SavePortState();
}

qrDevice::qrDevice(CGrafPtr port, const qrRect& rect) : m_Port(port) {
  m_DeviceRect = rect;
  SavePortState();
}

void qrDevice::SavePortState() {
  // The old port must be read before the switch replaces it.
  GetGWorld(&m_SavedPort, &m_SavedDevice);
  SetGWorld(m_Port, m_SavedDevice);
  // Read after the switch, so this is the background of the device's own port. The destructor puts
  // it back while that port is still current.
  GetBackColor(&m_SavedBackColor);
  m_SavedState = true;
}

qrDevice::~qrDevice() {
  if (!m_SavedState) return;
  RGBBackColor(&m_SavedBackColor);
  // The earlier port may have been disposed of during the device's life, in which case null is
  // passed instead.
  SetGWorld(IsValidPort(m_SavedPort) ? m_SavedPort : nullptr, m_SavedDevice);
}

void qrDevice::DeviceMoveTo(long x, long y) { MoveTo(qrCut16(x), qrCut16(y)); }

void qrDevice::DeviceLineTo(long x, long y) { LineTo(qrCut16(x), qrCut16(y)); }

void qrDevice::FrameLines(const qrRect& rect) {
  DeviceMoveTo(rect.Left(), rect.Top());
  // The QuickDraw pen hangs below and to the right of its position, hence the - 1: with a
  // one-pixel pen, edges 10 and 20 paint pixels 10 to 19.
  DeviceLineTo(rect.Left(), rect.Bottom() - 1);
  DeviceLineTo(rect.Right() - 1, rect.Bottom() - 1);
  DeviceLineTo(rect.Right() - 1, rect.Top());
  DeviceLineTo(rect.Left(), rect.Top());
}

void qrDevice::FrameRect(qrRect& rect, qrBrush& brush) {
  ForeColorScope fore(brush.GetRGBColor());
  FrameLines(rect);
}

void qrDevice::FrameRect(qrRect& rect) { FrameLines(rect); }

void qrDevice::DrawMarquee(qrRect& rect, qrBrush& fore, qrBrush& back) {
  RGBColor savedFore;
  GetForeColor(&savedFore);
  const ScopeExit restore([&savedFore] {
    PenNormal();
    RGBForeColor(&savedFore);
  });
  PenNormal();
  PenPat(&m_Marquee);
  RGBColor f = fore.GetRGBColor(), b = back.GetRGBColor();
  RGBForeColor(&f);
  RGBBackColor(&b);  // stays: the caller's background is not restored
  // Works on a copy, so the caller's rectangle keeps its edges. A drag up or to the left gives
  // crossed edges, which QuickDraw treats as empty: left 50 and right 20 become 20 and 50.
  qrRect n(rect.Left(), rect.Top(), rect.Right(), rect.Bottom());
  if (n.left > n.right) std::swap(n.left, n.right);
  if (n.top > n.bottom) std::swap(n.top, n.bottom);
  Rect r;
  n.GetPlatformRect(&r);
  ::FrameRect(&r);
}

void qrDevice::DrawMarquee(qrRect& rect) {
  qrBrush red(0xFFFF, 0, 0), white(0xFFFF, 0xFFFF, 0xFFFF);
  DrawMarquee(rect, red, white);
}

void qrDevice::InvertRect(qrRect& rect) {
  Rect r;
  rect.GetPlatformRect(&r);
  ::InvertRect(&r);
}

void qrDevice::FillRegion(qrRegion& region, qrBrush& brush) {
  if (!region.GetPlatformPolygon()) return;
  ForeColorScope fore(brush.GetRGBColor());
  FillPoly(region.GetPlatformPolygon(), &kSolid);
}

void qrDevice::FrameRegion(qrRegion& region, qrBrush& brush) {
  if (!region.GetPlatformPolygon()) return;
  ForeColorScope fore(brush.GetRGBColor());
  FramePoly(region.GetPlatformPolygon());
}

void qrDevice::FillRect(qrRect& rect, qrBrush& brush) {
  ForeColorScope fore(brush.GetRGBColor());
  Rect r;
  rect.GetPlatformRect(&r);
  // A pattern copy, so the pen's pattern and mode cannot leak into fills.
  ::FillRect(&r, &kSolid);
}

void qrDevice::DeviceDrawText(const char* text, qrRect& rect, long flags) {
  // Null returns before the box is erased, whereas an empty string still goes through to the
  // erasing call.
  if (!text) return;
  Rect r;
  rect.GetPlatformRect(&r);
  TETextBox(text, static_cast<int32_t>(std::strlen(text)), &r, (flags & 1) ? teCenter : teFlushLeft);
}

void qrDevice::DeviceDrawTextTransparent(const char* text, qrRect& rect, long flags, bool) {
  if (!text) return;
  Rect r;
  rect.GetPlatformRect(&r);
  FontInfo info;
  GetFontInfo(&info);
  const long lineHeight = info.ascent + info.descent;
  // Text is placed by its baseline, so the first line starts one ascent below the top.
  long y = r.top + info.ascent;
  // Three lines of 12 pixels in a box 100 high start (100 - 36) / 2 = 32 pixels lower. A block
  // taller than the box gives a negative shift and starts above it.
  if (flags & 2) y += ((r.bottom - r.top) - CountLines(text) * lineHeight) / 2;
  int16_t savedMode = m_Port ? GetPortTextMode(m_Port) : int16_t(srcOr);
  TextMode(srcOr);
  char line[kMaxLineLength + 1];
  const char* rest = text;
  for (;;) {
    long next = ParseWrap(rest, line);
    const int16_t n = static_cast<int16_t>(std::strlen(line));
    long x = r.left;
    if (flags & 1) x += ((r.right - r.left) - TextWidth(line, 0, n)) / 2;
    MoveTo(qrCut16(x), qrCut16(y));
    DrawText(line, 0, n);
    y += lineHeight;
    // The line is drawn before this test, so the last one, which has no carriage return, is not
    // lost.
    if (next == 0) break;
    rest += next;
  }
  TextMode(savedMode);
}

long qrDevice::DeviceGetTextWidth(const char* text) {
  if (!text) return 0;
  char line[kMaxLineLength + 1];
  long widest = 0;
  const char* rest = text;
  for (;;) {
    long next = ParseWrap(rest, line);
    long w = TextWidth(line, 0, static_cast<int16_t>(std::strlen(line)));
    if (w > widest) widest = w;
    if (next == 0) break;
    rest += next;
  }
  return widest;
}

void qrDevice::DrawXORRect(qrRect& rect) {
  PenState saved;
  GetPenState(&saved);
  // The guard gives back the pen's pattern and mode, which would otherwise turn later line drawing
  // into grey inversion.
  const ScopeExit restore([&saved] { SetPenState(&saved); });
  Pattern grey;
  GetIndPattern(&grey, sysPatListID, kSysPatGray);
  PenPat(&grey);
  PenMode(patXor);
  FrameRect(rect);
}

void qrDevice::SetForegroundColor(const qrColor& colour) {
  RGBColor c = qrShapes::Rgb(colour);
  RGBForeColor(&c);
}

void qrDevice::SetBackgroundColor(const qrColor& colour) {
  RGBColor c = qrShapes::Rgb(colour);
  RGBBackColor(&c);
}

void qrDevice::GetDeviceRect(qrRect& rect) {
  if (m_Window)
    m_Window->GetClientRect(rect);
  else
    rect = m_DeviceRect;
}

long qrDevice::ParseWrap(const char* src, char* line, long lineSize) {
  long i = 0, kept = 0;
  // The index runs on after the buffer is full, so the tail of a long line is dropped and does not
  // become the next line.
  for (; src[i] && src[i] != '\r'; ++i)
    if (kept < lineSize - 1) line[kept++] = src[i];
  if (lineSize > 0) line[kept] = 0;
  if (src[i] != '\r') return 0;
  ++i;
  // A carriage return and line feed count as one break: "ab\r\ncd" returns 4 and "ab\rcd" returns
  // 3. A line feed on its own is copied as an ordinary character.
  if (src[i] == '\n') ++i;
  return i;
}

long qrDevice::CountLines(const char* text) {
  // Null and empty text count as one line, matching the single pass that the drawing loop makes
  // for empty text.
  long lines = 1;
  for (; text && *text; ++text)
    if (*text == '\r') ++lines;
  return lines;
}
