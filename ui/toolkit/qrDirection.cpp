/*
 * Converts between pointer positions, a pair of angles in degrees and a direction vector, and
 * draws the vector as a hand on a disc. A press records the point and the angles; moves then turn
 * the angles relative to that record, while a release without movement takes them from the pressed
 * point instead. Point lookups try the fixed spots first and fall back to a linear mapping. The
 * moved flag links the handlers: it decides whether a release may still replace the angles.
 */
#include "ui/toolkit/qrDirection.h"

#include <algorithm>
#include <cmath>

#include "core/Matrix4.h"
#include "platform/toolbox/Cursors.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrScaleFields.h"
#include "ui/toolkit/qrShapes.h"

namespace {

// The band is centred on centre + 1, because callers pass a centre one pixel short of half the
// size: 49 with k = 9 accepts 41 to 59.
bool inBand(double v, double centre, int k) { return centre - k + 1 <= v && v <= centre + k + 1; }

}  // namespace

qrDirection::qrDirection(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double first,
                         double second, bool is3D)
    : qrControl(rect, parent, caption, commandId) {
  qrDirection::Initialize();
  // Set again because Initialize reaches the base version, which zeroes the identifier.
  m_ControlID = commandId;
  m_First = first;
  m_Second = second;
  m_3D = is3D;
  DoWindowCreate();
}

void qrDirection::Initialize() {
  qrControl::Initialize();
  m_Moved = false;
  m_Back = false;
}

void qrDirection::GetValue(double* first, double* second) {
  if (first) *first = m_First;
  if (second) *second = m_Second;
}

void qrDirection::SetValue(double first, double second) {
  m_First = first;
  m_Second = second;
  UpdateControl();
}

void qrDirection::EvaluateTo3DVector(double* x, double* y, double* z) {
  Matrix4 m = m_3D ? Matrix4::rotation(m_First, m_Second, 0, "zyx") : Matrix4::rotation(0, 0, m_First, "zyx");
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Rounds off the trigonometric residue, so that right angles give exact zeros and ones.
      if (std::fabs(m[i][j]) < 0.0001) m[i][j] = 0;
      if (std::fabs(m[i][j] - 1) < 0.0001) m[i][j] = 1;
    }
  // Zero angles give (0, 0, 1) in 3D, towards the viewer once z is negated below, and (0, 1, 0),
  // straight up, in 2D.
  const Vector3 v = m * (m_3D ? Vector3(0, 0, -1) : Vector3(0, 1, 0));
  if (x) *x = v.x;
  if (y) *y = v.y;
  if (z) *z = -v.z;
}

void qrDirection::SetAs3DVector(double x, double y, double z) {
  const double squares = x * x + y * y + z * z;
  // The negated comparison also catches NaN. Vectors too short to have a direction reset both
  // angles to 0.
  if (!(squares > 0) || std::sqrt(squares) < 1e-05) {
    m_First = m_Second = 0;
    return;
  }
  // An arc cosine covers only 0 to 180 degrees, so the sign of the sideways part selects the other
  // half: across -1 and along 0 give 360 - 90 = 270.
  auto bearing = [](double across, double along) {
    const double a = std::acos(along) * kDegreesPerRadian;
    return across < 0 ? 360 - a : a;
  };
  if (m_3D) {
    const Vector3 u = unit(Vector3(x, 0, z));
    m_Second = bearing(u.x, u.z);
    const Vector3 w = unit(Vector3(x, y, z));
    m_First = 90 - std::acos(w.y) * kDegreesPerRadian;
  } else {
    const Vector3 u = unit(Vector3(x, y, 0));
    m_First = bearing(u.x, u.y);
  }
}

bool qrDirection::CheckPredefinedSpots(double& first, double& second, int px, int py, int cx, int cy, bool back) {
  // The tolerance comes from the half width alone and serves both axes. With cx and cy at 49 it is
  // 9: the top spot needs x from 41 to 59 and y up to 9, and the bottom one y from 89.
  const int k = cx / 5;
  const bool midX = inBand(px, cx, k), midY = inBand(py, cy, k);
  const double a = cx + 0.7071 * cx, d = cx - 0.7071 * cx, c = cy + 0.7071 * cy, f = cy - 0.7071 * cy;
  struct Spot {
    bool hit;
    double first, second;
  };
  const Spot spots[] = {
      {midX && midY, 0, back ? 180.0 : 0.0},
      {midX && py <= k, 90, 0},
      {midX && py >= 2 * cy - k, -90, 0},
      {px <= k && midY, 0, 90},
      {px >= 2 * cx - k && midY, 0, -90},
      {inBand(px, a, k) && inBand(py, c, k), -45, -90},
      {inBand(px, d, k) && inBand(py, c, k), -45, 90},
      {inBand(px, a, k) && inBand(py, f, k), 45, -90},
      {inBand(px, d, k) && inBand(py, f, k), 45, 90},
  };
  // The first hit wins. On a miss the angles are left untouched for the caller to map.
  for (const Spot& s : spots) {
    if (!s.hit) continue;
    first = s.first;
    second = s.second;
    return true;
  }
  return false;
}

void qrDirection::MapClick(long px, long py, double& first, double& second) {
  qrRect client;
  GetClientRect(client);
  // A control under 2 pixels across has no mapping: its half size is 0.
  const long hw = client.Width() / 2, hh = client.Height() / 2;
  const long cx = client.Left() - 1 + hw, cy = client.Top() - 1 + hh;
  // Linear from 0 at the centre to 90 degrees one half size away: in a client area 100 wide
  // starting at 0, the centre is 49 and x = 24 gives 25 * 90 / 50 = 45.
  if (hh != 0) first = (cy - py) * 90.0 / hh;
  if (hw != 0) second = (cx - px) * 90.0 / hw;
}

bool qrDirection::AnglesFromPoint(long px, long py, bool back) {
  qrRect client;
  GetClientRect(client);
  const int cx = static_cast<int>(client.Left() - 1 + client.Width() / 2);
  const int cy = static_cast<int>(client.Top() - 1 + client.Height() / 2);
  if (CheckPredefinedSpots(m_First, m_Second, static_cast<int>(px), static_cast<int>(py), cx, cy, back)) return true;
  MapClick(px, py, m_First, m_Second);
  return false;
}

bool qrDirection::OnCommand(qrEvent& event) {
  // A commit from a child is passed on to this control's parent as a value change; other messages
  // are left unhandled.
  if (event.m_Message != eMsgCommit) return false;
  UpdateControl();
  SendControlMessage(eMsgChanged, eEventPlatform);
  return true;
}

bool qrDirection::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return false;
  // Sent before the angles change, so the parent can still read the old direction.
  SendControlMessage(eMsgBeginInteraction, eEventPlatform);
  m_PressX = event.m_Point.x();
  m_PressY = event.m_Point.y();
  m_FirstAtPress = m_First;
  m_SecondAtPress = m_Second;
  // Brings the angle into 0 to 359 to tell which half the hand is on: -100 becomes 260, which is
  // the back.
  int n = static_cast<int>(m_Second) % 360;
  if (n < 0) n += 360;
  m_Back = n >= 91 && n <= 269;
  m_Moved = false;
  qrControl::OnMouseDown(event);
  return OnMouseMove(event);
}

bool qrDirection::OnMouseMove(qrEvent& event) {
  if (IsDisabled()) return false;
  InitCursor();
  const long x = event.m_Point.x(), y = event.m_Point.y();
  if (IsButtonDown()) {
    // Stays set once the pointer has left the pressed point, so a drag that returns there is still
    // a drag.
    if (x != m_PressX || y != m_PressY) m_Moved = true;
    if (m_Moved) {
      if (m_3D) {
        // On the back half the hand moves across the disc against the angle, so the horizontal
        // distance is reversed to keep it following the pointer. Moving 40 pixels right lowers the
        // angle by 10 degrees in front and raises it by 10 at the back.
        const long dx = m_Back ? m_PressX - x : x - m_PressX;
        m_Second = m_SecondAtPress - 0.25 * dx;
        m_First = std::clamp(m_FirstAtPress - 0.25 * (y - m_PressY), -90.0, 90.0);
      } else {
        m_First = m_FirstAtPress - 0.25 * (x - m_PressX);
      }
      UpdateControl();
      if (qrScaleFields::DragsReportLive()) SendControlMessage(eMsgChanged, eEventPlatform);
    }
  }
  return qrControl::OnMouseMove(event);
}

bool qrDirection::OnMouseUp(qrEvent& event) {
  if (IsDisabled()) return false;
  // Done before the base handler, whose redraw and click message must already see the new angles.
  if (!m_Moved) AnglesFromPoint(m_PressX, m_PressY, false);
  qrControl::OnMouseUp(event);
  if (qrScaleFields::ReleaseReports(this, event, m_Moved)) SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

bool qrDirection::OnDoubleClick(qrEvent& event) {
  if (IsDisabled()) return false;
  qrControl::OnDoubleClick(event);
  // Mirrors a mapped angle to the back at the same elevation: 30 becomes 150 and -30 becomes -150.
  // A spot hit is left alone, since the back flag has already put the centre at 180.
  if (!AnglesFromPoint(m_PressX, m_PressY, true)) m_Second = m_Second < 0 ? -180 - m_Second : 180 - m_Second;
  // Keeps a release that follows from taking the pressed point again as a front click and undoing
  // the mirroring.
  m_Moved = true;
  UpdateControl();
  SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

bool qrDirection::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  // The disc leaves the corners of the rectangle uncovered, so the parent's background is drawn
  // there first.
  DrawTopParentBGToChild(&device);
  qrRect client;
  GetClientRect(client);
  if (IsDisabled()) {
    qrShapes::FrameArc(client, 0, 360, qrShapes::Grey(0x8000));
  } else {
    const long w = client.Width(), h = client.Height();
    const long cx = (client.Left() + w - 1) / 2, cy = (client.Top() + h - 1) / 2;
    qrRect disc = client;
    disc.Inset(1, 1);
    qrShapes::PaintOval(disc, qrShapes::Grey(0xFFFF));
    qrShapes::FrameArc(disc, 0, 360, qrShapes::Grey(0));
    double vx = 0, vy = 0, vz = 0;
    EvaluateTo3DVector(&vx, &vy, &vz);
    const bool behind = m_3D && vz < -0.0001;
    // The factor 0.46 ends the hand just inside the rim, 46 pixels out on a disc 100 wide. The
    // vertical part is subtracted because screen y grows downwards, and a hand pointing to the
    // back is drawn grey.
    qrShapes::Line(cx, cy, static_cast<long>(cx + 0.46 * w * vx), static_cast<long>(cy - 0.46 * h * vy),
                   qrShapes::Grey(behind ? 0x8000 : 0), 2);
  }
  device.DrawToDevice(&device);
  return false;
}
