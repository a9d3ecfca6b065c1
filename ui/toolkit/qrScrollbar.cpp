/*
 * Maps a value range onto a bar made of two arrow boxes, a track and a thumb, each box one
 * kBarWidth long. Geometry is computed along a single axis from the minimum end, and PartRect and
 * Along translate for vertical or horizontal bars. A press is handled inside OnMouseDown, which
 * does not return until the button is released. Arrow and page presses just send messages and
 * leave m_Pos alone, so the receiver has to set the new position; a thumb drag sets m_Pos itself
 * and reports it once at the end.
 */
#include "ui/toolkit/qrScrollbar.h"

#include <algorithm>

#include "platform/quickdraw/Ports.h"
#include "platform/toolbox/EventManager.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrShapes.h"

namespace {

// The event types of the messages; a scroll message's type is its kind.
e_qrEventTypes typeOf(qrScrollbar::eScrollMessage m) { return static_cast<e_qrEventTypes>(m); }

// OnMouseDown sends the thumb elsewhere and drops ePartNone, so TrackRepeating gets one of the
// four named messages.
qrScrollbar::eScrollMessage messageOf(qrScrollbar::ePart part) {
  switch (part) {
    case qrScrollbar::ePartLineToMin: return qrScrollbar::eScrollLineToMin;
    case qrScrollbar::ePartLineToMax: return qrScrollbar::eScrollLineToMax;
    case qrScrollbar::ePartPageToMin: return qrScrollbar::eScrollPageToMin;
    case qrScrollbar::ePartPageToMax: return qrScrollbar::eScrollPageToMax;
    default: return qrScrollbar::eScrollOther;
  }
}

// The mouse in the control's coordinates.
qrPoint mouseIn(qrWindow* w) {
  Point p;
  {
    // GetMouse answers in the coordinates of the current port, so the control's port has to be
    // current during the call.
    PortSaver port(w->GetPlatformPort());
    GetMouse(&p);
  }
  qrRect r;
  w->GetWindowRectGlobal(&r);
  return qrPoint(p.h - r.Left(), p.v - r.Top());
}

}  // namespace

qrScrollbar::qrScrollbar(qrRect& rect, qrWindow* parent, long commandID, bool vertical, long min, long max, long pos)
    : qrControl(rect, parent, "", commandID), m_Vertical(vertical) {
  DoWindowCreate();
  // The bar rectangle has to be set before SetScrollbarValues asks for a repaint.
  ResizeScrollbar();
  m_Min = min;
  m_Max = max;
  m_Pos = pos;
  SetScrollbarValues();
}

void qrScrollbar::Initialize() {
  qrControl::Initialize();
  m_Min = m_Max = m_Pos = 0;
}

void qrScrollbar::SetMin(long v) {
  m_Min = v;
  SetScrollbarValues();
}

void qrScrollbar::SetMax(long v) {
  m_Max = v;
  SetScrollbarValues();
}

void qrScrollbar::SetPos(long v) {
  m_Pos = v;
  SetScrollbarValues();
}

void qrScrollbar::SetMinMax(long min, long max) {
  m_Min = min;
  m_Max = max;
  SetScrollbarValues();
}

void qrScrollbar::SetMinMaxPos(long min, long max, long pos) {
  m_Min = min;
  m_Max = max;
  m_Pos = pos;
  SetScrollbarValues();
}

// The minimum is applied last, so it wins when the range is reversed: min 0, max -5 and pos 3 end
// at 0. Repainting is held back while a thumb drag is showing its own position.
void qrScrollbar::SetScrollbarValues() {
  if (m_Pos > m_Max) m_Pos = m_Max;
  if (m_Pos < m_Min) m_Pos = m_Min;
  if (!m_Tracking || m_DraggedThumb < 0) UpdateControl();
}

void qrScrollbar::ResizeScrollbar() {
  qrRect client;
  GetClientRect(client);
  m_BarRect = m_Vertical ? qrRect(0, 0, kBarWidth, client.Height()) : qrRect(0, 0, client.Width(), kBarWidth);
}

void qrScrollbar::SetWindowRect(qrRect& rect) {
  // The base class must take the new rectangle first, because ResizeScrollbar measures the client
  // area.
  qrControl::SetWindowRect(rect);
  ResizeScrollbar();
  UpdateControl();
}

qrRect qrScrollbar::BarRect() { return m_BarRect; }

long qrScrollbar::Length() { return m_Vertical ? m_BarRect.Height() : m_BarRect.Width(); }

// During a drag this is the dragged pixel position, otherwise it is derived from m_Pos. The travel
// leaves out both arrow boxes and the thumb itself. On a bar 10 widths long with range 0 to 100,
// position 50 starts the thumb at 1 + 3.5 = 4.5 widths, which centres it. An empty range puts it
// against the first arrow box.
long qrScrollbar::ThumbStart() {
  if (m_DraggedThumb >= 0) return m_DraggedThumb;
  const long travel = Length() - 3 * kBarWidth;
  return kBarWidth + (m_Max > m_Min ? (m_Pos - m_Min) * travel / (m_Max - m_Min) : 0);
}

qrRect qrScrollbar::PartRect(long from, long to) {
  const qrRect b = BarRect();
  return m_Vertical ? qrRect(b.Left(), b.Top() + from, b.Right(), b.Top() + to)
                    : qrRect(b.Left() + from, b.Top(), b.Left() + to, b.Bottom());
}

// Ranges include their start and exclude their end, so neighbouring parts do not overlap. Without
// a thumb the track between the arrows counts as no part and ignores presses.
qrScrollbar::ePart qrScrollbar::PartAt(long x, long y) {
  const qrRect b = BarRect();
  if (!b.PtInRect(qrPoint(x, y))) return ePartNone;
  const long at = Along(x - b.Left(), y - b.Top());
  const long length = Length();
  if (at < kBarWidth) return ePartLineToMin;
  if (at >= length - kBarWidth) return ePartLineToMax;
  if (!HasThumb()) return ePartNone;
  const long thumb = ThumbStart();
  if (at < thumb) return ePartPageToMin;
  if (at >= thumb + kBarWidth) return ePartPageToMax;
  return ePartThumb;
}

bool qrScrollbar::OnPaint(qrEvent&) {
  if (IsHidden()) return false;
  qrPaintDevice device(this);
  const long length = Length();
  const bool active = !IsDisabled() && m_Max > m_Min;
  const RGBColor black = qrShapes::Grey(0), white = qrShapes::Grey(0xFFFF);
  // The track, then the two arrow boxes and the thumb over it.
  qrShapes::PaintRect(BarRect(), active ? qrShapes::Grey(0xCCCC) : qrShapes::Grey(0xEEEE));
  // The 0L gives both list entries the type long, which the deduction of the list requires.
  for (long from : {0L, length - kBarWidth}) {
    qrRect box = PartRect(from, from + kBarWidth);
    qrShapes::PaintRect(box, qrShapes::Grey(0xDDDD));
    qrShapes::FrameRoundRect(box, 0, 0, black);
    // A small triangle pointing away from the track.
    const bool toMin = from == 0;
    const long cx = box.Left() + kBarWidth / 2, cy = box.Top() + kBarWidth / 2;
    const RGBColor arrow = active ? black : qrShapes::Grey(0x8888);
    for (long i = 0; i < 4; ++i) {
      // Each pass draws a line one step further from the tip and two pixels longer. Toward the
      // minimum the offsets run -2, -1, 0, 1; toward the maximum they run 2, 1, 0, -1.
      const long tip = (toMin ? -2 : 2) + (toMin ? i : -i);
      if (m_Vertical)
        qrShapes::Line(cx - i, cy + tip, cx + i, cy + tip, arrow);
      else
        qrShapes::Line(cx + tip, cy - i, cx + tip, cy + i, arrow);
    }
  }
  qrShapes::FrameRoundRect(BarRect(), 0, 0, black);
  if (active && HasThumb()) {
    const long thumb = ThumbStart();
    qrRect t = PartRect(thumb, thumb + kBarWidth);
    qrShapes::PaintRect(t, qrShapes::Grey(0x9999));
    qrShapes::FrameRoundRect(t, 0, 0, black);
    t.Inset(1, 1);
    qrShapes::Line(t.Left(), t.Top(), t.Right() - 1, t.Top(), white);
    qrShapes::Line(t.Left(), t.Top(), t.Left(), t.Bottom() - 1, white);
  }
  return false;
}

bool qrScrollbar::OnMouseDown(qrEvent& event) {
  SendControlMessage(eMsgBeginInteraction, eEventPlatform);
  if (IsDisabled()) return true;
  const ePart part = PartAt(event.m_Point.x(), event.m_Point.y());
  if (part == ePartNone) return true;
  // Tells SetScrollbarValues that a press is in progress, in case a message receiver sets values
  // during it.
  m_Tracking = true;
  if (part == ePartThumb)
    TrackThumb(Along(event.m_Point.x(), event.m_Point.y()));
  else
    TrackRepeating(part);
  m_Tracking = false;
  return true;
}

void qrScrollbar::TrackRepeating(ePart part) {
  // Sent at once, then repeated while the button stays down over the part.
  const e_qrEventTypes type = typeOf(messageOf(part));
  SendControlMessage(0, type);
  uint32_t next = TickCount() + kFirstRepeatTicks;
  // Repeats due by the time of the release still go out.
  bool down;
  do {
    // The button is sampled before the due repeats are sent, so the pass that sees the release
    // still delivers them.
    down = StillDown();
    const qrPoint at = mouseIn(this);
    // The deadline advances even while the pointer is off the part, so coming back causes no
    // burst. PartAt is asked again for each repeat: once the receiver has paged the thumb under
    // the pointer, the part differs and paging stops.
    for (; TickCount() >= next; next += kRepeatTicks)
      if (PartAt(at.x(), at.y()) == part) SendControlMessage(0, type);
  } while (down);
}

void qrScrollbar::TrackThumb(long pressedAt) {
  // The distance from the thumb's start to the press is kept, so the thumb does not jump to the
  // pointer.
  const long grab = pressedAt - ThumbStart();
  const long travel = Length() - 3 * kBarWidth;
  long thumb = ThumbStart();
  while (StillDown()) {
    const qrPoint at = mouseIn(this);
    // std::clamp needs a lower limit no greater than the upper one, so travel must not be negative
    // here.
    thumb = std::clamp(Along(at.x(), at.y()) - grab, long(kBarWidth), long(kBarWidth) + travel);
    if (thumb != m_DraggedThumb) {
      m_DraggedThumb = thumb;
      UpdateControl();
    }
  }
  // Must be cleared before SetScrollbarValues, which would otherwise skip the repaint because
  // m_Tracking is still set.
  m_DraggedThumb = -1;
  // Adding half the travel rounds to the nearest value. With a travel of 70 and a range of 0 to
  // 10, an offset of 24 pixels gives 275 / 70 = 3 and 25 pixels gives 285 / 70 = 4.
  if (travel > 0) m_Pos = m_Min + ((thumb - kBarWidth) * (m_Max - m_Min) + travel / 2) / travel;
  SetScrollbarValues();
  SendControlMessage(m_Pos, typeOf(eScrollOther));
}
