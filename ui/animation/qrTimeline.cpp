/*
 * Draws a ruler of frames with draggable markers for the current frame and the two ends of the
 * work area, and zooms and scrolls the stretch in view. Setters, zooms and drags edit the same few
 * frame numbers and then call UpdateControl; OnPaint works out the positions afresh from those
 * numbers through GetPixelPos. A press picks a marker in DetermineWhichGrab, and moves with the
 * button down run through GetFrameFromPos into ApplyMove and are reported to the parent by a
 * control message. The setters send no such message themselves.
 */
#include "ui/animation/qrTimeline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "animation/AnimGlobals.h"
#include "platform/toolbox/Cursors.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRegion.h"
#include "ui/toolkit/qrShapes.h"

namespace {

// Truncated toward zero and held inside int: the setters take any value, so
// positions and frames far outside every view must still convert safely.
int toInt(double v) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it, so it is
  // caught first.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Frame sums and differences are formed in long long and narrowed here, so extreme frames saturate
// instead of overflowing.
int clampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// lo wins over hi when they cross, as a max of a min does.
long long bound(long long v, long long lo, long long hi) { return std::max(std::min(v, hi), lo); }

// Vertical measures in pixels from the top of the active area: a tick fills the first three rows
// and its label starts at the fifth pixel down.
constexpr int kTickLength = 3;
constexpr int kLabelTop = 5;
constexpr int kLabelHeight = 15;

}  // namespace

// The numbers are stored as given; none of the bounds the setters apply are checked here.
qrTimeline::qrTimeline(const char* name, qrRect& rect, qrWindow* parent, long id, int value, int frameStart,
                       int frameEnd, int workStart, int workEnd, int visibleStart, int visibleEnd, bool displayAsFrames,
                       double fps, bool limitToRange)
    : qrControl(rect, parent, name, id),
      m_Value(value),
      m_FrameStart(frameStart),
      m_FrameEnd(frameEnd),
      m_WorkspaceStart(workStart),
      m_WorkspaceEnd(workEnd),
      m_VisibleStart(visibleStart),
      m_VisibleEnd(visibleEnd),
      m_DisplayAsFrames(displayAsFrames),
      m_FPS(fps),
      m_LimitToRange(limitToRange) {
  DoWindowCreate();
}

// Gives a five second ruler in timecode: 150 frames at 30 per second, all of them in view and in
// the work area. m_LimitToRange is not set here.
void qrTimeline::Initialize() {
  qrControl::Initialize();
  m_Value = 0;
  m_FrameStart = m_WorkspaceStart = m_VisibleStart = 0;
  m_FrameEnd = m_WorkspaceEnd = m_VisibleEnd = 150;
  m_DisplayAsFrames = false;
  m_FPS = 30.0;
  m_WhichGrab = eGrabNone;
  m_GrabOffset = 0;
}

void qrTimeline::DisableControl() {
  m_Disabled = true;
  UpdateControl();
}

void qrTimeline::EnableControl() {
  m_Disabled = false;
  UpdateControl();
}

// ---- values ----

void qrTimeline::SetValue(int frame) {
  // Without the range limit any frame is taken and the view stays where it is, even if the frame
  // falls outside it.
  if (!m_LimitToRange) {
    m_Value = frame;
    UpdateControl();
    return;
  }
  m_Value = clampInt(bound(frame, m_FrameStart, m_FrameEnd));
  if (m_Value < m_VisibleStart || m_Value > m_VisibleEnd) {
    // The view jumps to start at the frame, keeping its length, and is
    // pulled back where it would run well past the frame range.
    const long long length = static_cast<long long>(m_VisibleEnd) - m_VisibleStart;
    const long long start = m_Value;
    // With the range 0 to 150 and the view 0 to 50, frame 120 would need a view up to 170, past
    // 155, so the view becomes 100 to 150. Frame 80 gives 80 to 130. An overrun of up to five
    // frames is trimmed instead: 103 gives 103 to 150, a slightly shorter view.
    if (start + length > static_cast<long long>(m_FrameEnd) + 5) {
      m_VisibleEnd = m_FrameEnd;
      m_VisibleStart = clampInt(std::max<long long>(m_FrameEnd - length, m_FrameStart));
    } else {
      m_VisibleStart = m_Value;
      m_VisibleEnd = clampInt(std::min<long long>(start + length, m_FrameEnd));
    }
  }
  UpdateControl();
}

void qrTimeline::SetDisplayAsFrames(bool on) {
  m_DisplayAsFrames = on;
  UpdateControl();
}

void qrTimeline::SetFPS(double fps) {
  m_FPS = fps;
  UpdateControl();
}

void qrTimeline::SetFrameStart(int frame) {
  // The work area and the current frame are pushed up to the new start where they lie before it.
  // The view's length is measured before its start moves, so the view slides rather than shrinks:
  // 0 to 50 with a new start of 20 becomes 20 to 70, if the range reaches that far.
  m_FrameStart = frame;
  m_WorkspaceStart = std::max(m_WorkspaceStart, frame);
  m_WorkspaceEnd = std::max(m_WorkspaceEnd, m_WorkspaceStart);
  m_Value = std::max(m_Value, frame);
  const long long length = static_cast<long long>(m_VisibleEnd) - m_VisibleStart;
  m_VisibleStart = std::max(m_VisibleStart, frame);
  m_VisibleEnd = clampInt(std::min<long long>(m_VisibleStart + length, m_FrameEnd));
  UpdateControl();
}

void qrTimeline::SetFrameEnd(int frame) {
  // The work area's end comes down first, since its start is then held to that new end. A view of
  // 100 to 102 with a new end of 150 opens to 100 to 105.
  m_WorkspaceEnd = std::min(m_WorkspaceEnd, frame);
  m_WorkspaceStart = std::min(m_WorkspaceStart, m_WorkspaceEnd);
  m_Value = std::min(m_Value, frame);
  m_FrameEnd = frame;
  m_VisibleEnd = std::min(m_VisibleEnd, frame);
  // A view squeezed to a few frames opens again where the range allows.
  if (static_cast<long long>(m_VisibleEnd) - m_VisibleStart <= 4)
    m_VisibleEnd = clampInt(std::min<long long>(static_cast<long long>(m_VisibleStart) + 5, frame));
  UpdateControl();
}

void qrTimeline::SetWorkspaceStart(int frame) {
  m_WorkspaceStart = std::max(frame, m_FrameStart);
  UpdateControl();
}

void qrTimeline::SetWorkspaceEnd(int frame) {
  m_WorkspaceEnd = std::min(frame, m_FrameEnd);
  UpdateControl();
}

void qrTimeline::SetVisibleStart(int frame) {
  m_VisibleStart = frame;
  UpdateControl();
}

void qrTimeline::SetVisibleEnd(int frame) {
  m_VisibleEnd = frame;
  UpdateControl();
}

// ---- conversions ----

void qrTimeline::GetActiveFrame(qrRect& rect) {
  // The insets leave the area just inside the black border that OnPaint frames, so the two sets of
  // numbers must change together. Painting and hit testing both measure from this rectangle.
  GetClientRect(rect);
  rect.SetLTRB(rect.Left() + 5, rect.Top() + 3, rect.Right() - 7, rect.Bottom() - 2);
}

double qrTimeline::PixelsPerFrame() {
  qrRect active;
  GetActiveFrame(active);
  // An empty view counts as one frame wide rather than dividing by zero.
  const double span = static_cast<double>(m_VisibleEnd) - m_VisibleStart;
  // A window smaller than its insets counts as having no width, which gives a scale of 0 that
  // GetFrameFromPos tests for. An active area 300 pixels wide showing frames 0 to 150 gives 2
  // pixels per frame.
  return static_cast<double>(std::max(active.Width(), 0L)) / (span != 0 ? span : 1.0);
}

int qrTimeline::GetPixelPos(int frame) {
  // The result is counted from the active area's left edge, so callers add active.Left() to draw.
  // It may be negative or beyond the width for a frame out of view.
  return toInt(PixelsPerFrame() * (static_cast<double>(frame) - m_VisibleStart));
}

int qrTimeline::GetFrameFromPos(int x) {
  qrRect active;
  GetActiveFrame(active);
  const double scale = PixelsPerFrame();
  if (scale == 0) return m_VisibleStart;  // no width: every point is the view's start
  // Unlike the result of GetPixelPos, x here is in client coordinates, so the left edge is taken
  // off first. The half rounds to the nearest frame: at 2 pixels per frame, with the view from 0
  // and the edge at 5, x 204 gives 99.5 + 0.5, frame 100, while 203 gives 99.
  return toInt(m_VisibleStart + (static_cast<double>(x) - active.Left()) / scale + 0.5);
}

int qrTimeline::FramesToTimecode(int frames, char* text, bool forceHours, size_t size) {
  if (!text || size == 0) return 0;
  const double fps = m_FPS;
  int h = 0, m = 0, s = 0, fr = frames;
  // Without a usable rate every frame counts as the frame part.
  if (fps > 0 && std::isfinite(fps)) {
    // Each unit is taken out of what the larger one left. At 30 frames per second, 3725 frames
    // give 0 hours, then 2 minutes (3600 frames), then 4 seconds (120 of the remaining 125) and 5
    // frames.
    h = toInt(static_cast<double>(frames / 3600) / fps);
    const double r1 = frames - (h * 3600.0) * fps;
    m = toInt(r1 / 60.0 / fps);
    const double r2 = r1 - (m * 60.0) * fps;
    s = toInt(r2 / fps);
    fr = toInt(r2 - fps * s);
  }
  AnimGlobals::writeTimecode(text, size, h, m, s, fr, forceHours);
  return 0;
}

int qrTimeline::LabelStep(int q, bool displayAsFrames, double fps) {
  // q is the number of frames one label has to cover; the small steps are the same for frame
  // numbers and timecode.
  if (q <= 0) return 1;
  if (q <= 2) return 2;
  if (q <= 5) return 5;
  if (q <= 10) return 10;
  if (!displayAsFrames) {
    // Whole seconds, minutes and hours of the rate.
    static constexpr int kSeconds[] = {1, 2, 5, 10, 30, 60, 120, 300, 600, 1800, 3600, 7200, 18000, 36000, 108000};
    int step = toInt(7200 * fps + 0.5);
    for (int k : kSeconds)
      if (k * fps + 1 > q) {
        // The first entry lasting at least q frames wins: at 30 frames per second, q 40 passes
        // over 1 second (30 frames) and takes 2 seconds, a step of 60.
        step = toInt(k * fps + 0.5);
        break;
      }
    // A very low rate can round to a step of 0, and DrawTicks divides by the step.
    return std::max(step, 1);
  }
  static constexpr struct {
    int upTo, step;
  } kFrameSteps[] = {{25, 25}, {50, 50}, {100, 100}, {199, 200}, {499, 500}, {999, 1000}, {4999, 5000}};
  for (const auto& row : kFrameSteps)
    if (q <= row.upTo) return row.step;
  return 10000;
}

// ---- zoom ----

void qrTimeline::ClampViewAfterZoom() {
  // A view lying wholly before frame 0 is replaced by the beginning of the range, at most up to
  // frame 10.
  if (m_VisibleEnd < 0) {
    m_VisibleStart = m_FrameStart;
    m_VisibleEnd = std::min(m_FrameEnd, 10);
  }
  if (m_LimitToRange) {
    m_VisibleStart = clampInt(bound(m_VisibleStart, m_FrameStart, m_FrameEnd));
    m_VisibleEnd = clampInt(bound(m_VisibleEnd, m_FrameStart, m_FrameEnd));
  } else {
    // Without the range limit only the start is held, at frame 0; the end may run past the frame
    // range.
    m_VisibleStart = std::max(m_VisibleStart, 0);
  }
}

void qrTimeline::ZoomIn(int frame) {
  // For both zooms, -1 stands for the current frame. Views of ten frames or fewer are not halved
  // further.
  const long long f = frame == -1 ? m_Value : frame;
  const long long length = static_cast<long long>(m_VisibleEnd) - m_VisibleStart;
  if (length <= 10) return;
  // A frame inside the view keeps its place on the screen; one outside
  // becomes the centre.
  const bool inside = m_VisibleStart <= f && f <= m_VisibleEnd;
  // Halving the distance to the view's start along with the length keeps the proportion: in a view
  // of 0 to 100, frame 40 gives 20 to 70, still two fifths along. From outside, frame 200 gives
  // 175 to 225.
  const long long offset = inside ? (f - m_VisibleStart) >> 1 : length >> 2;
  const long long start = f - offset;
  m_VisibleStart = clampInt(start);
  m_VisibleEnd = clampInt(start + (length >> 1));
  ClampViewAfterZoom();
  UpdateControl();
}

void qrTimeline::ZoomOut(int frame) {
  const long long f = frame == -1 ? m_Value : frame;
  const long long length = static_cast<long long>(m_VisibleEnd) - m_VisibleStart;
  const bool inside = m_VisibleStart <= f && f <= m_VisibleEnd;
  // The reverse of ZoomIn: doubling the distance to the start takes 20 to 70 around frame 40 back
  // to 0 to 100. A frame outside ends up in the middle of a view twice as long.
  long long start = inside ? f - 2 * (f - m_VisibleStart) : f - length;
  long long end = start + 2 * length;
  if (m_LimitToRange) {
    // Clamped at one end of the range, the view grows at the other.
    start = bound(start, m_FrameStart, m_FrameEnd);
    end = bound(end, m_FrameStart, m_FrameEnd);
    // With the range 0 to 150, zooming out from 0 to 50 at frame 40 asks for -40 to 60. Clamping
    // leaves 0 to 60, short of 100 frames, so the end moves to 100. The second clamp covers a
    // range shorter than the doubled view.
    if (end - start < 2 * length) {
      if (start > m_FrameStart)
        start = end - 2 * length;
      else if (end < m_FrameEnd)
        end = start + 2 * length;
    }
    start = bound(start, m_FrameStart, m_FrameEnd);
    end = bound(end, m_FrameStart, m_FrameEnd);
  }
  m_VisibleStart = clampInt(start);
  m_VisibleEnd = clampInt(end);
  ClampViewAfterZoom();
  UpdateControl();
}

void qrTimeline::ZoomFit(int first, int last) {
  // A first of -1 shows the whole frame range and last is ignored. The current frame is then
  // pulled into the new view.
  m_VisibleStart = first == -1 ? m_FrameStart : first;
  m_VisibleEnd = first == -1 ? m_FrameEnd : last;
  m_Value = clampInt(bound(m_Value, m_VisibleStart, m_VisibleEnd));
  UpdateControl();
}

// ---- mouse ----

void qrTimeline::DetermineWhichGrab() {
  qrRect active;
  GetActiveFrame(active);
  // Taken from the active area's edge, to match what GetPixelPos returns.
  const long long x = static_cast<long long>(m_LastX) - active.Left();
  auto inView = [this](int f) { return m_VisibleStart <= f && f <= m_VisibleEnd; };
  auto take = [this, x](eGrab grab, int frame) {
    m_WhichGrab = grab;
    // The distance from marker to pointer is kept and taken off again in OnMouseMove, so a marker
    // at pixel 100 pressed at 103 does not jump three pixels.
    m_GrabOffset = clampInt(x - GetPixelPos(frame));
  };
  m_GrabOffset = 0;
  // The zones are uneven because the markers are: the current frame's tag
  // is centred, the start pennant reaches right and the end pennant left.
  const long long current = GetPixelPos(m_Value);
  const long long start = GetPixelPos(m_WorkspaceStart);
  const long long end = GetPixelPos(m_WorkspaceEnd);
  // The current frame is tested first because DrawMarkers paints it on top. These margins follow
  // the marker shapes drawn there, shadows included, and must change with them.
  if (inView(m_Value) && current - 5 <= x && x <= current + 7) {
    take(eGrabCurrent, m_Value);
  } else if (m_WorkspaceStart == m_WorkspaceEnd &&
             (m_WorkspaceStart == m_VisibleStart || m_WorkspaceStart == m_VisibleEnd)) {
    // A closed work area at an edge of the view opens toward the inside.
    take(m_WorkspaceStart == m_VisibleStart ? eGrabWorkEnd : eGrabWorkStart, m_WorkspaceStart);
  } else if (inView(m_WorkspaceStart) && start <= x && x <= start + 7) {
    take(eGrabWorkStart, m_WorkspaceStart);
  } else if (inView(m_WorkspaceEnd) && end - 6 <= x && x <= end + 2) {
    take(eGrabWorkEnd, m_WorkspaceEnd);
  } else {
    // A press on bare ruler brings the current frame to the pointer and goes on as a drag of it,
    // with an offset of 0.
    m_Value = GetFrameFromPos(static_cast<int>(std::clamp<long>(m_LastX, INT_MIN, INT_MAX)));
    m_WhichGrab = eGrabCurrent;
  }
}

void qrTimeline::ApplyMove(int n) {
  auto scroll = [this](long long d) {
    m_VisibleStart = clampInt(m_VisibleStart + d);
    m_VisibleEnd = clampInt(m_VisibleEnd + d);
  };
  if (m_WhichGrab == eGrabCurrent) {
    // Without the range limit the view follows a drag to the right only
    // while its end is short of two seconds past the last animated frame.
    const long long limit = toInt(m_FarthestFrame + 2 * m_FPS + 0.5);
    const long long old = m_Value;
    long long value;
    if (m_LimitToRange) {
      value = bound(n, m_FrameStart, m_FrameEnd);
    } else {
      value = std::max(n, 0);
      // Once the view's end has reached the limit, the frame stops at the right edge of the view.
      if (m_VisibleEnd >= limit) value = std::min<long long>(value, m_VisibleEnd);
    }
    m_Value = clampInt(value);
    // The view scrolls by as much as the frame really moved, so the marker keeps its distance from
    // the view's edge. In a view of 40 to 90, dragging from 42 to 35 gives 33 to 83. The bounds on
    // d keep the scrolled view inside the range, or its start at 0 or later when there is no
    // limit.
    long long d = m_Value - old;
    if (m_LimitToRange)
      d = bound(d, static_cast<long long>(m_FrameStart) - m_VisibleStart,
                static_cast<long long>(m_FrameEnd) - m_VisibleEnd);
    else
      d = std::max(d, -static_cast<long long>(m_VisibleStart));
    if (m_Value < m_VisibleStart) scroll(d);
    if (m_Value > m_VisibleEnd && m_VisibleEnd <= limit) scroll(d);
    return;
  }
  // Each end of the work area stops at the other, so a drag cannot cross them: in an area of 10 to
  // 60, the start dragged to 70 stays at 60.
  int& edge = m_WhichGrab == eGrabWorkStart ? m_WorkspaceStart : m_WorkspaceEnd;
  const long long old = edge;
  if (m_WhichGrab == eGrabWorkStart)
    edge = std::min(std::max(n, m_FrameStart), m_WorkspaceEnd);
  else
    edge = std::min(std::max(n, m_WorkspaceStart), m_FrameEnd);
  const long long d = edge - old;
  if (edge < m_VisibleStart) scroll(d);
  if (edge > m_VisibleEnd) scroll(d);
}

bool qrTimeline::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return false;
  m_DownX = m_LastX = event.m_Point.x();
  m_DownY = m_LastY = event.m_Point.y();
  // The grab must be settled before the closing OnMouseMove, which treats the press as a first
  // move; a click without any motion thus places the marker and is reported too.
  DetermineWhichGrab();
  qrControl::OnMouseDown(event);
  return OnMouseMove(event);
}

bool qrTimeline::OnMouseMove(qrEvent& event) {
  if (IsDisabled()) return false;
  InitCursor();
  const bool handled = qrControl::OnMouseMove(event);
  if (!IsButtonDown()) return handled;
  m_LastX = event.m_Point.x();
  m_LastY = event.m_Point.y();
  if (m_WhichGrab == eGrabNone) return handled;
  // Kept to tell the parent whether the view scrolled: the message is 1 if it did and 0 if only a
  // marker was dragged.
  const int oldStart = m_VisibleStart, oldEnd = m_VisibleEnd;
  ApplyMove(GetFrameFromPos(clampInt(static_cast<long long>(m_LastX) - m_GrabOffset)));
  const bool scrolled = m_VisibleStart != oldStart || m_VisibleEnd != oldEnd;
  SendControlMessage(scrolled ? 1 : 0, eEventPlatform);
  UpdateControl();
  return handled;
}

bool qrTimeline::OnMouseUp(qrEvent& event) {
  if (IsDisabled()) return false;
  m_WhichGrab = eGrabNone;
  m_GrabOffset = 0;
  // The moves have reported everything; the release itself says nothing.
  m_SuppressClickMessage = true;
  const bool handled = qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  UpdateControl();
  return handled;
}

bool qrTimeline::OnCommand(qrEvent& event) {
  if (event.m_Message != 1) return false;
  UpdateControl();
  SendControlMessage(eMsgChanged, eEventPlatform);
  return true;
}

// ---- painting ----

namespace {

void fill(qrDevice& device, long left, long top, long right, long bottom, unsigned short r, unsigned short g,
          unsigned short b) {
  // Empty or crossed edges draw nothing, so callers can pass ranges that lie out of view.
  if (right <= left || bottom <= top) return;
  qrRect rect(left, top, right, bottom);
  qrBrush brush(r, g, b);
  device.FillRect(rect, brush);
}

void pennant(qrDevice& device, const qrPoint* points, long count, unsigned short r, unsigned short g,
             unsigned short b) {
  qrRegion shape(points, count);
  qrBrush inside(r, g, b);
  qrBrush outline(0, 0, 0);
  // Filled first, so the black outline is not covered by the fill.
  device.FillRegion(shape, inside);
  device.FrameRegion(shape, outline);
}

}  // namespace

bool qrTimeline::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  DrawTopParentBGToChild(&device);
  qrRect client, active;
  GetClientRect(client);
  GetActiveFrame(active);
  // The border: black, with a grey shadow one pixel below and to the right.
  qrRect shadow(client.Left() + 5, client.Top() + 3, client.Right() - 5, client.Bottom());
  qrBrush grey(0x8888, 0x8888, 0x8888);
  device.FrameRect(shadow, grey);
  qrRect border = shadow;
  border.Offset(-1, -1);
  qrBrush black(0, 0, 0);
  device.FrameRect(border, black);
  // The frame range in light grey, the time outside it darker.
  if (m_LimitToRange) {
    fill(device, active.Left(), active.Top(), active.Right(), active.Bottom(), 0xDDDD, 0xDDDD, 0xDDDD);
  } else {
    fill(device, active.Left(), active.Top(), active.Right(), active.Bottom(), 0x8080, 0x6464, 0x6464);
    // Both ends are held to the active area. With 10 pixels per frame, a view from 50 and a range
    // of 0 to 80, the start's -500 becomes 0 and the light part ends 300 pixels in.
    const long from = active.Left() + std::max(GetPixelPos(m_FrameStart), 0);
    const long to =
        std::min<long long>(active.Right(), static_cast<long long>(active.Left()) + GetPixelPos(m_FrameEnd));
    fill(device, std::min(from, active.Right()), active.Top(), to, active.Bottom(), 0xDDDD, 0xDDDD, 0xDDDD);
  }
  // A disabled ruler shows the ranges but offers no markers to take hold of.
  if (!IsDisabled()) {
    DrawTicks(device, active);
    DrawMarkers(device, active);
  }
  device.DrawToDevice(&device);
  return false;
}

void qrTimeline::DrawTicks(qrDevice& device, const qrRect& active) {
  const long width = active.Width();
  // The work area, kept inside the active area.
  const long bandFrom = std::clamp<long>(std::max(GetPixelPos(m_WorkspaceStart), 0), 0, std::max(width, 0L));
  const long bandTo = std::clamp<long>(std::min<long>(GetPixelPos(m_WorkspaceEnd), width), 0, std::max(width, 0L));
  // The smaller and larger of the two are used, so the band is drawn whichever end comes first.
  if (bandFrom != bandTo)
    fill(device, active.Left() + std::min(bandFrom, bandTo), active.Top(), active.Left() + std::max(bandFrom, bandTo),
         active.Bottom(), 0xC8C8, 0xC8C8, 0xC8C8);

  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  device.SetForegroundColor(qrColor(qrColor::eUIBlack));
  char label[kTimecodeSize];
  auto labelOf = [this, &label](int frame) {
    if (m_DisplayAsFrames)
      std::snprintf(label, sizeof label, "%d", frame);
    else
      FramesToTimecode(frame, label, false);
  };
  // The label at the view's end serves as the measure for all of them, with a tenth added as a
  // gap. On 300 pixels with 40 pixel labels, 6 fit; a span of 150 frames then needs 25 per label,
  // a step of 25 as frames or 30 as timecode at 30 per second.
  labelOf(m_VisibleEnd);
  const double labelWidth = static_cast<double>(device.DeviceGetTextWidth(label)) * 1.1;
  // A ruler too narrow for one label still gets one.
  const int fit = labelWidth > 0 ? std::max(toInt(width / labelWidth), 1) : 1;
  const long long span = static_cast<long long>(m_VisibleEnd) - m_VisibleStart;
  long long step = LabelStep(clampInt(span / fit), m_DisplayAsFrames, m_FPS);
  // Never more ticks than pixels, whatever the rate.
  if (width > 0 && span / step > width) step = span / width + 1;
  // Ticks stand on multiples of the step, so they stay on the same frames while the view scrolls.
  // From a start of 10 with a step of 25 the first is 25; the view's own first and last frames get
  // none.
  for (long long k = (m_VisibleStart / step) * step + step; k < m_VisibleEnd; k += step) {
    const long x = active.Left() + GetPixelPos(static_cast<int>(k));
    qrShapes::Line(x, active.Top(), x, active.Top() + kTickLength - 1, qrShapes::Grey(0));
    labelOf(static_cast<int>(k));
    const long textWidth = device.DeviceGetTextWidth(label);
    qrRect box(0, 0, textWidth, kLabelHeight);
    box.Offset(x - (textWidth >> 1) + 1, active.Top() + kLabelTop);
    // A label that would touch either edge is left out, though its tick is still drawn.
    if (box.Left() > active.Left() && box.Right() < active.Right()) device.DeviceDrawTextTransparent(label, box, 0);
  }
}

void qrTimeline::DrawMarkers(qrDevice& device, const qrRect& active) {
  auto inView = [this](int f) { return m_VisibleStart <= f && f <= m_VisibleEnd; };
  const RGBColor darkGrey = qrShapes::Grey(0x6666);
  const long top = active.Top();
  if (inView(m_WorkspaceEnd)) {
    // The pole stands at the right and the point reaches left, so this marker lies on the inner
    // side of the work area, as the start's does with its pole at the left.
    const long l = active.Left() + GetPixelPos(m_WorkspaceEnd) - 6, r = l + 7, t = top - 1, b = top + 8;
    const qrPoint shape[] = {qrPoint(r, t),     qrPoint(r, b - 1), qrPoint(r - 3, b - 1),
                             qrPoint(l, t + 4), qrPoint(r - 3, t), qrPoint(r, t)};
    pennant(device, shape, 6, 0xFFFF, 0, 0);
    const long line[] = {r + 1, t + 1, r + 1, b, r - 2, b};
    qrShapes::Polyline(line, 3, darkGrey);
  }
  if (inView(m_WorkspaceStart)) {
    const long l = active.Left() + GetPixelPos(m_WorkspaceStart), r = l + 7, t = top - 1, b = top + 7;
    const qrPoint shape[] = {qrPoint(l, t),     qrPoint(l, b),     qrPoint(l + 2, b),
                             qrPoint(r, t + 4), qrPoint(l + 3, t), qrPoint(l, t)};
    pennant(device, shape, 6, 0, 0x5555, 0);
    const long line[] = {r, t + 5, l + 2, b + 1, l + 1, b + 1};
    qrShapes::Polyline(line, 3, darkGrey);
  }
  // The current frame last, so it lies on top.
  if (inView(m_Value)) {
    // The shape spans five pixels left of the frame to six right of it, with its tip on the
    // frame's own column. The shadow goes down first here, so the tag covers whatever they share.
    const long l = active.Left() + GetPixelPos(m_Value) - 5, r = l + 11, t = top - 3, b = top + 12;
    const long line[] = {r, t + 3, r, t + 5, l + 6, b};
    qrShapes::Polyline(line, 3, darkGrey);
    const qrPoint shape[] = {qrPoint(l, t + 2),     qrPoint(l + 2, t), qrPoint(l + 8, t), qrPoint(r - 1, t + 3),
                             qrPoint(r - 1, t + 5), qrPoint(l + 5, b), qrPoint(l, t + 5), qrPoint(l, t + 2)};
    pennant(device, shape, 8, 0xFFFF, 0xFFFF, 0);
  }
}
