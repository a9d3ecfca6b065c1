/*
 * Draws a wireframe cube whose edges act as handles for three scale values. The constructor
 * computes seven corner points from the client size, and hit testing and painting both use that
 * table. A press is matched to an edge direction or the inside; the base class then passes moves
 * to ApplyDrag, which multiplies the values saved at the press by DragFactor. The grab codes for
 * X, Y and Z are consecutive, because ApplyDrag turns them into array indexes by subtraction.
 */
#include "ui/toolkit/qrScale.h"

#include <cstdlib>

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrShapes.h"

namespace {

// Green draws the X edges, red the Y edges and blue the depth edges; the rotation control pairs
// red and green with the axes the other way round.
const RGBColor kGreen{0x1F1F, 0xC5C5, 0x1C1C};
const RGBColor kBlue{0x0C0C, 0x1B1B, 0xFEFE};
const RGBColor kRed{0xFEFE, 0x0C0C, 0x0C0C};

bool near(long a, long b) { return std::labs(a - b) <= 2; }
bool within(long v, long lo, long hi) { return lo <= v && v <= hi; }

}  // namespace

qrScale::qrScale(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double x, double y, double z,
                 bool withFields)
    : qrScaleFamily(caption, rect, parent, commandId, x, y, z) {
  m_InitialWidth = rect.Width();
  qrRect client;
  GetClientRect(client);
  m_FieldLeft = client.Right() - 33;
  // For a client 140 wide and 120 tall, k is 50, the fields start at (107, 42), the cube size is
  // 50 and the centre is (27, 78).
  const long k = (client.Bottom() - client.Top() - 20) / 2;
  m_FieldTop = k - 8;
  m_CubeSize = static_cast<long>((client.Right() - client.Left() - 40) * 0.5);
  const long s = m_CubeSize, h = s / 2;
  m_CentreX = h + 2;
  m_CentreY = static_cast<long>(k + 20 + s * 0.167);
  const long cx = m_CentreX, cy = m_CentreY;
  // Corners 0, 6, 4 and 5 form the front face; 1, 2 and 3 are the visible back corners. With the
  // centre at (27, 78) and size 50, corner 0 is (2, 53), corner 1 is (27, 28) and corner 3 is (76,
  // 77).
  m_Corner[0].SetPoint(cx - h, cy - h);
  m_Corner[1].SetPoint(cx, cy - 2 * h);
  m_Corner[2].SetPoint(cx + s - 1, cy - 2 * h);
  m_Corner[3].SetPoint(cx + s - 1, cy - 2 * h + s - 1);
  m_Corner[4].SetPoint(cx + h, cy + h);
  m_Corner[5].SetPoint(cx - h, cy + h);
  m_Corner[6].SetPoint(cx + h, cy - h);
  if (withFields) CreateFields(m_FieldLeft, m_FieldTop);
}

// Edges are tested before the inside, X first, then Y, then Z, so a press on a shared corner such
// as corner 0 takes X. Endpoints must be passed in increasing x or y, since within() fails on a
// reversed range.
int qrScale::DetermineWhichGrab() {
  const long px = m_LastX, py = m_LastY;
  const qrPoint* p = m_Corner;
  auto across = [&](const qrPoint& a, const qrPoint& b) { return near(py, a.y()) && within(px, a.x(), b.x()); };
  if (across(p[1], p[2]) || across(p[0], p[6]) || across(p[5], p[4])) return eGrabX;
  auto down = [&](const qrPoint& a, const qrPoint& b) { return near(px, a.x()) && within(py, a.y(), b.y()); };
  if (down(p[0], p[5]) || down(p[6], p[4]) || down(p[2], p[3])) return eGrabY;
  // A depth edge runs up and to the right from its front end.
  auto depth = [&](const qrPoint& front, const qrPoint& back) {
    const long dx = px - front.x(), dy = py - front.y();
    // On the diagonal dx and dy cancel, and the test allows 2 pixels about a line shifted by one.
    // From a front corner at (2, 53), the point (12, 44) gives 10 - 1 - 9 = 0 and hits.
    return std::labs(dx - 1 + dy) <= 2 && within(px, front.x(), back.x()) && within(py, back.y(), front.y());
  };
  if (depth(p[0], p[1]) || depth(p[6], p[2]) || depth(p[4], p[3])) return eGrabZ;
  // This is the bounding box of the cube, so it also takes in the two corner triangles outside the
  // outline.
  if (within(px, p[0].x(), p[3].x()) && within(py, p[1].y(), p[5].y())) return eGrabInside;
  return eGrabNone;
}

// Right and up count as growth, and the axis with the longer travel decides. 50 right and 10 up
// give 1.25. On equal travel the smaller signed value wins, so 10 right and 10 down give 0.95.
double qrScale::DragFactor(long x, long y) const {
  const long dx = x - m_PressX, dy = m_PressY - y;
  long d = std::labs(dx) > std::labs(dy) ? dx : dy;
  if (std::labs(dx) == std::labs(dy)) d = dx < dy ? dx : dy;
  return d > -200 ? 1.0 + d / 200.0 : 0.0;
}

void qrScale::ApplyDrag(long x, long y) {
  const double f = DragFactor(x, y);
  switch (m_Grab) {
    case eGrabX:
    case eGrabY:
    case eGrabZ: m_Value[m_Grab - eGrabX] = f * m_AtPress[m_Grab - eGrabX]; break;
    default:
      // The base class drops moves without a grab, so this case serves the inside. With Control
      // all three follow the X value held at the press: (2, 3, 4) at factor 1.5 becomes (3, 3, 3)
      // instead of (3, 4.5, 6).
      for (int i = 0; i < 3; ++i) m_Value[i] = f * m_AtPress[qrEvent::IsControlDown() ? 0 : i];
      break;
  }
}

// The edge lists match the ones in DetermineWhichGrab and must be changed with them. A thick edge
// is moved back by one pixel to stay centred on its thin position.
void qrScale::DrawCube(bool enabled) {
  const qrPoint* p = m_Corner;
  const bool dragging = enabled && IsButtonDown();
  auto pen = [&](int grab) { return dragging && m_Grab == grab ? 3 : 1; };
  auto colour = [&](const RGBColor& c) { return enabled ? c : qrShapes::Grey(0x9696); };
  const int wx = pen(eGrabX), wy = pen(eGrabY), wz = pen(eGrabZ);
  const long sx = wx == 3 ? -1 : 0, sy = wy == 3 ? -1 : 0, sz = wz == 3 ? -1 : 0;
  const int across[3][2] = {{1, 2}, {0, 6}, {5, 4}};
  for (const auto& e : across)
    qrShapes::Line(p[e[0]].x(), p[e[0]].y() + sx, p[e[1]].x() - 1, p[e[1]].y() + sx, colour(kGreen), wx);
  const int depth[3][2] = {{0, 1}, {6, 2}, {4, 3}};
  for (const auto& e : depth)
    qrShapes::Line(p[e[0]].x() + sz, p[e[0]].y() + sz, p[e[1]].x() + sz, p[e[1]].y() + sz, colour(kBlue), wz);
  const int down[3][2] = {{0, 5}, {6, 4}, {2, 3}};
  for (const auto& e : down)
    qrShapes::Line(p[e[0]].x() + sy, p[e[0]].y(), p[e[1]].x() + sy, p[e[1]].y() - 1, colour(kRed), wy);
  if (!enabled) return;
  const int wc = pen(eGrabInside);
  const long sc = wc == 3 ? -1 : 0;
  const long c = static_cast<long>(0.12 * m_CubeSize), cx = m_CentreX + sc, cy = m_CentreY + sc;
  qrShapes::Line(cx, cy - c, cx, cy + c + 1, qrShapes::Grey(0x9696), wc);
  qrShapes::Line(cx - c, cy, cx + c + 1, cy, qrShapes::Grey(0x9696), wc);
}

bool qrScale::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  DrawTopParentBGToChild(&device);
  qrRect client;
  GetClientRect(client);

  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  device.SetForegroundColor(qrColor(qrColor::eUIBlack));
  device.SetBackgroundColor(qrColor(qrColor::eUIWindowBackground));
  qrRect captionRect(0, 0, m_InitialWidth, client.Bottom());
  device.DeviceDrawTextTransparent(GetWindowName(), captionRect, 1);

  PolyHandle outline = OpenPoly();
  // Corner 6 is left out because it lies inside the silhouette; the closing 0 brings the line back
  // to the start.
  const int order[] = {0, 1, 2, 3, 4, 5, 0};
  MoveTo(static_cast<int16_t>(m_Corner[0].x()), static_cast<int16_t>(m_Corner[0].y()));
  for (int i : order) LineTo(static_cast<int16_t>(m_Corner[i].x()), static_cast<int16_t>(m_Corner[i].y()));
  ClosePoly();
  {
    qrShapes::ForeColorScope white(qrShapes::Grey(0xFFFF));
    PaintPoly(outline);
  }
  KillPoly(outline);

  if (!IsDisabled()) {
    const char* labels[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
      qrRect r(m_FieldLeft - 10, m_FieldTop + 20 * i, m_FieldLeft - 1, m_FieldTop + 20 * i + 16);
      device.DeviceDrawTextTransparent(labels[i], r, 0);
    }
  }
  font.DeselectObjectFromDevice();
  DrawCube(!IsDisabled());
  device.DrawToDevice(&device);
  return false;
}
