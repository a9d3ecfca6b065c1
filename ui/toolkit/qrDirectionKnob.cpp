/*
 * Turns presses and drags on a dial into a start and an end angle and draws them. OnMouseDown lets
 * GrabOrTurn pick m_Drag and m_GrabOffset; OnMouseMove then passes the pointer to
 * CalcValueFromPos, which turns the angle that the mode names. The number fields are a second way
 * in: their commits reach OnCommand, which reads the text into the same two angles, while
 * UpdateEdit carries angles back to the fields. PlaceDial must run before a pointer position can
 * become a bearing, since that needs the dial centre.
 */
#include "ui/toolkit/qrDirectionKnob.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Matrix4.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/Cursors.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrDirection.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrScaleFields.h"
#include "ui/toolkit/qrShapes.h"

namespace {

// A press within this many degrees of an arrow grabs it.
constexpr double kGrabReach = 25;

// Floor rather than truncation brings negative angles into 0 up to 360 too: -30 gives 330, and 370
// gives 10.
double normalForm(double a) { return a - 360 * std::floor(a / 360); }

// The turn from one bearing to another, between -180 and 180.
double shortest(double d) {
  // At most one turn is added or taken off, so the argument must lie within 540 of zero. From 350
  // to 10 the difference -340 becomes 20.
  if (d > 180) return d - 360;
  if (d < -180) return d + 360;
  return d;
}

// The offset of the pointer from an arrow, a whole turn off when beyond reach.
double reduce(double offset) {
  // An arrow at 5 pressed at 355 has an offset of 350, which becomes -10, the distance across the
  // top.
  if (offset > kGrabReach) return offset - 360;
  if (offset < -kGrabReach) return offset + 360;
  return offset;
}

bool nearArrow(double m, double aN) { return std::fabs(m - aN) < kGrabReach || std::fabs(m - 360 - aN) < kGrabReach; }

// Snaps to a multiple of 90 within 5 degrees above it or 4 below, counted
// on the integer part.
double snap(double v) {
  // Division truncates toward zero, so r has the sign of v and the negative side needs its own
  // tests. 94.9 counts as 94 and snaps to 90; -86 has q 0 and r -86 and snaps to -90.
  const long n = static_cast<long>(v), q = n / 90, r = n - 90 * q;
  if (v >= 0) {
    if (r <= 4) return 90.0 * q;
    if (r >= 86) return 90.0 * q + 90;
  } else {
    if (r >= -4) return 90.0 * q;
    if (r <= -86) return 90.0 * q - 90;
  }
  return v;
}

const RGBColor kArcBlue{0x2D2D, 0x6262, 0xE8E8};
const RGBColor kArcDragged{0x1717, 0x3131, 0xBEBE};
const RGBColor kEndRed{0xCDCD, 0, 0};
const RGBColor kStartGreen{0x2D2D, 0xA4A4, 0};

}  // namespace

qrDirectionKnob::qrDirectionKnob(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double start,
                                 double end, bool doubleKnob, bool withFields)
    : qrControl(rect, parent, caption, commandId) {
  qrDirectionKnob::Initialize();
  m_ControlID = commandId;
  m_ShowFields = withFields;
  m_Double = doubleKnob;
  m_Start = start;
  m_End = end;
  if (withFields) MakeFields(doubleKnob);
  DoWindowCreate();
  PlaceDial();
}

void qrDirectionKnob::Initialize() {
  qrControl::Initialize();
  m_Drag = eDragNone;
  m_GrabOffset = 0;
  m_Moved = false;
}

// Rebuilds the first field even when just the second changes, so pointers got earlier from Field()
// dangle and uncommitted text gives way to the stored angles.
void qrDirectionKnob::MakeFields(bool two) {
  m_Second.reset();
  m_First.reset();
  qrRect first(10, 20, 40, 36);
  m_First = std::make_unique<qrEditField>(first, this, m_ControlID);
  if (two) {
    qrRect second(45, 20, 75, 36);
    m_Second = std::make_unique<qrEditField>(second, this, m_ControlID);
  }
  UpdateEdit();
}

void qrDirectionKnob::PlaceDial() {
  qrRect client;
  GetClientRect(client);
  // The lower bound keeps a control narrower than the caption from getting a negative radius. A
  // client area 185 wide and 120 high gives d = 100, radius 50 and a centre 135 from the left.
  const long d = std::max(0L, std::min(client.Width() - kCaptionWidth, client.Height()));
  m_Radius = d / 2;
  m_CentreX = client.Left() + m_Radius + kCaptionWidth;
  m_CentreY = client.Top() + m_Radius;
}

void qrDirectionKnob::UpdateEdit() {
  if (!m_First) return;
  qrScaleFields::ShowNumber(m_First.get(), m_Start);
  if (m_Second) qrScaleFields::ShowNumber(m_Second.get(), m_End);
}

void qrDirectionKnob::SetStartValue(double v) {
  m_Start = v;
  UpdateControl();
  UpdateEdit();
}

void qrDirectionKnob::SetEndValue(double v) {
  m_End = v;
  UpdateControl();
  UpdateEdit();
}

void qrDirectionKnob::SetDoubleKnob(bool on) {
  m_Double = on;
  if (m_ShowFields) {
    if (!on && m_Second)
      MakeFields(false);
    else if (on && !m_Second)
      MakeFields(true);
  }
  UpdateControl();
}

void qrDirectionKnob::Activate() {
  if (!IsDisabled() && m_First) m_First->Activate(false);
}

void qrDirectionKnob::DisableControl() {
  if (m_First) m_First->DisableControl();
  if (m_Second) m_Second->DisableControl();
  qrControl::DisableControl();
}

void qrDirectionKnob::EnableControl() {
  if (m_First) m_First->EnableControl();
  if (m_Second) m_Second->EnableControl();
  qrControl::EnableControl();
}

// Steps from no field to the first, then to the second; false means that no further field here
// took the focus.
bool qrDirectionKnob::ActivateNext() {
  if (!m_First) return false;
  if (!m_First->IsActive() && !(m_Second && m_Second->IsActive())) {
    m_First->Activate(false);
    return true;
  }
  if (m_First->IsActive() && m_Second) {
    m_Second->Activate(false);
    return true;
  }
  return false;
}

bool qrDirectionKnob::ActivatePrev() {
  if (!m_First) return false;
  if (!m_First->IsActive() && !(m_Second && m_Second->IsActive())) {
    (m_Second ? m_Second : m_First)->Activate(false);
    return true;
  }
  if (m_Second && m_Second->IsActive()) {
    m_First->Activate(false);
    return true;
  }
  return false;
}

bool qrDirectionKnob::PtInEdit(qrEvent& event, bool first) {
  if (!m_First) return false;
  return qrScaleFields::PtIn(this, event, first ? m_First.get() : m_Second.get());
}

bool qrDirectionKnob::OnCommand(qrEvent& event) {
  const long code = event.m_Message;
  if (code != eMsgCommit && code != eMsgTab) return false;
  // Both fields are read whichever one sent the code, so the message goes out with both angles up
  // to date.
  if (m_First) qrScaleFields::ReadNumber(m_First.get(), m_Start);
  if (m_Second) qrScaleFields::ReadNumber(m_Second.get(), m_End);
  UpdateControl();
  SendControlMessage(code, eEventPlatform);
  return true;
}

double qrDirectionKnob::CalcAngleFromPos() {
  // Screen y grows downward, so it is flipped. The arc cosine gives 0 to 180 on either side, so
  // the left half is mirrored: level with the centre, the right yields 90 and the left 360 - 90 =
  // 270.
  const Vector3 u = unit(Vector3(m_CurX - m_CentreX, m_CentreY - m_CurY, 0));
  const double a = std::acos(u.y) * qrDirection::kDegreesPerRadian;
  return m_CurX < m_CentreX ? 360 - a : a;
}

double qrDirectionKnob::CalcValueFromPos(bool start, bool snapping) {
  double& v = start ? m_Start : m_End;
  // Measured against the stored, perhaps snapped angle, so snaps do not build up: past the snap
  // range the angle follows the pointer again. With no offset, a start of 350 and a pointer at 10
  // give d = 20 and a start of 370, which is how angles count past a full turn.
  const double d = shortest((CalcAngleFromPos() - m_GrabOffset) - normalForm(v));
  v += d;
  if (snapping) v = snap(v);
  return d;
}

// Expects m_Drag to be eDragNone, since a leftover mode would end the method before the turn
// rules. All paths set m_Moved, so the press itself counts as a change.
void qrDirectionKnob::GrabOrTurn() {
  const double m = CalcAngleFromPos(), sN = normalForm(m_Start), eN = normalForm(m_End);
  if (m_Double && nearArrow(m, eN)) {
    m_GrabOffset = reduce(m - m_End);
    m_Drag = eDragEnd;
    m_Moved = true;
  }
  // Runs after the end test and overwrites its result, so the start arrow wins when both are in
  // reach.
  if (nearArrow(m, sN)) {
    m_GrabOffset = reduce(m - m_Start);
    m_Drag = eDragStart;
    m_Moved = true;
  }
  if (m_Drag != eDragNone) return;

  const long k = static_cast<long>(shortest(m - sN));
  m_Moved = true;
  m_GrabOffset = 0;
  if (!m_Double) {
    m_Start += k;
    m_Drag = eDragStart;
    return;
  }
  bool inside = false;
  // The arc runs clockwise from start to end when the end is larger, otherwise the other way.
  // Where it crosses the top, the test becomes an or: start 300 and end 400 have bearings 300 and
  // 40, so 350 and 20 are both inside.
  if (m_End >= m_Start) {
    if (sN < eN) inside = sN < m && m < eN;
    if (sN > eN) inside = m > sN || m < eN;
  } else {
    if (eN < sN) inside = eN < m && m < sN;
    if (eN > sN) inside = m < sN || m > eN;
  }
  // A span above 360 covers the whole dial, so a press clear of the arrows takes the arc.
  if (std::fabs(m_End - m_Start) > 360 || inside) {
    m_Drag = eDragArc;
    m_GrabOffset = m - sN;
    return;
  }
  const long i = static_cast<long>(shortest(m - eN));
  if (std::labs(i) < std::labs(k)) {
    m_End += i;
    m_Drag = eDragEnd;
  } else {
    m_Start += k;
    m_Drag = eDragStart;
  }
}

bool qrDirectionKnob::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return false;
  SendControlMessage(eMsgBeginInteraction, eEventPlatform);
  m_PressX = m_CurX = event.m_Point.x();
  m_PressY = m_CurY = event.m_Point.y();
  m_GrabOffset = 0;
  m_Moved = false;
  m_Drag = eDragNone;
  GrabOrTurn();
  // The base class gets the press first because OnMouseMove stops early unless IsButtonDown holds.
  // That call then applies the drag rules, snapping included, to the press position.
  qrControl::OnMouseDown(event);
  OnMouseMove(event);
  UpdateEdit();
  UpdateControl();
  return false;
}

bool qrDirectionKnob::OnMouseMove(qrEvent& event) {
  if (IsDisabled()) return false;
  for (qrEditField* field : {m_First.get(), m_Double ? m_Second.get() : nullptr}) {
    if (!qrScaleFields::PtIn(this, event, field)) continue;
    qrEvent moved(event);
    TranslatePointToNewCoords(moved.m_Point, field);
    return field->OnMouseMove(moved);
  }
  InitCursor();
  qrControl::OnMouseMove(event);
  if (!IsButtonDown()) return false;
  const long x = event.m_Point.x(), y = event.m_Point.y();
  if (x != m_PressX || y != m_PressY) m_Moved = true;
  m_CurX = x;
  m_CurY = y;
  if (!m_Moved || m_Drag == eDragNone) return false;
  const bool snapping = !event.m_ShiftDown;
  if (m_Drag == eDragEnd) {
    CalcValueFromPos(false, snapping);
  } else {
    const double d = CalcValueFromPos(true, snapping);
    if (m_Drag == eDragArc) m_End += d;
  }
  UpdateControl();
  UpdateEdit();
  if (qrScaleFields::DragsReportLive()) SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

bool qrDirectionKnob::OnMouseUp(qrEvent& event) {
  if (IsDisabled()) return false;
  qrControl::OnMouseUp(event);
  if (qrScaleFields::ReleaseReports(this, event, m_Moved)) SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

void qrDirectionKnob::DrawArrow(qrDevice*, double angle, double cx, double cy, double radius) {
  auto direction = [](double a) { return Matrix4::rotation(0, 0, a, nullptr) * Vector3(0, 1, 0); };
  auto corner = [&](double a, double reach) {
    // At angle 0 the unit vector is (0, 1), and the negative factor sends it up the screen: with
    // radius 50 the tip lies 45 above the centre. Adding 0.5 before the cast rounds to the nearest
    // pixel.
    const Vector3 d = direction(a) * (-reach * radius);
    return Point{static_cast<int16_t>(static_cast<long>(cy + d.y + 0.5)),
                 static_cast<int16_t>(static_cast<long>(cx + d.x + 0.5))};
  };
  const Point tip = corner(angle, 0.9), left = corner(angle - 25, 0.4), right = corner(angle + 25, 0.4);
  PolyHandle arrow = OpenPoly();
  MoveTo(tip.h, tip.v);
  LineTo(left.h, left.v);
  LineTo(right.h, right.v);
  LineTo(tip.h, tip.v);
  ClosePoly();
  PaintPoly(arrow);
  KillPoly(arrow);
}

bool qrDirectionKnob::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  DrawTopParentBGToChild(&device);
  PlaceDial();
  const long cx = m_CentreX, cy = m_CentreY, R = m_Radius;
  const qrRect dial(cx - R, cy - R, cx + R, cy + R);
  qrRect face = dial;
  face.Inset(4, 4);
  const qrRect hub(cx - 3, cy - 3, cx + 3, cy + 3);
  if (IsDisabled()) {
    qrShapes::FrameArc(face, 0, 360, qrShapes::Grey(0x8484));
    qrShapes::PaintOval(hub, qrShapes::Grey(0x7373));
    device.DrawToDevice(&device);
    return false;
  }
  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  device.SetForegroundColor(qrColor(qrColor::eUIBlack));
  device.SetBackgroundColor(qrColor(qrColor::eUIWindowBackground));
  const long captionTop = m_ShowFields ? 0 : cy - 6;
  qrRect captionRect(10, captionTop, 85, captionTop + 15);
  device.DeviceDrawTextTransparent(GetWindowName(), captionRect, 0);
  font.DeselectObjectFromDevice();
  qrShapes::PaintOval(face, qrShapes::Grey(0xFFFF));
  qrShapes::FrameArc(face, 0, 360, qrShapes::Grey(0x8484));
  qrShapes::PaintOval(hub, qrShapes::Grey(0x7373));
  if (m_Double) {
    qrRect track = dial;
    track.Inset(2, 2);
    const Rect r{static_cast<int16_t>(track.Top()), static_cast<int16_t>(track.Left()),
                 static_cast<int16_t>(track.Bottom()), static_cast<int16_t>(track.Right())};
    {
      // m_Drag keeps its mode after the release, so the button test is what ends the darker
      // colour.
      qrShapes::ForeColorScope arc(m_Drag == eDragArc && IsButtonDown() ? kArcDragged : kArcBlue);
      PenSize(4, 4);
      // QuickDraw also measures from the top and clockwise, but takes a start and a sweep, not an
      // end angle; a negative sweep runs backwards.
      FrameArc(&r, static_cast<int16_t>(static_cast<long>(m_Start)),
               static_cast<int16_t>(static_cast<long>(m_End - m_Start)));
      PenSize(1, 1);
    }
    qrShapes::ForeColorScope red(kEndRed);
    DrawArrow(&device, m_End, cx, cy, R);
  }
  {
    // Drawn last, the start arrow covers the end arrow where they overlap, matching its priority
    // in GrabOrTurn.
    qrShapes::ForeColorScope green(kStartGreen);
    DrawArrow(&device, m_Start, cx, cy, R);
  }
  device.DrawToDevice(&device);
  return false;
}
