/*
 * Carries out the drawing calls on the current port. The public functions pick a verb and a shape
 * kind; the helpers turn the shape into a Region, and paintShape receives it with a style chosen
 * by the verb. Rectangles, ovals, rounded rectangles and arcs share drawShape, which gets the
 * geometry as a callable, while filled polygons go through regionShape like regions. A frame is a
 * difference of two regions, except for polygons, whose frame is a union of lines. Without a
 * current port nothing is drawn.
 */
#include "platform/quickdraw/Shapes.h"

#include "platform/quickdraw/Painter.h"
#include "platform/quickdraw/Polygon.h"
#include "platform/quickdraw/QDState.h"
#include "platform/quickdraw/ShapeRaster.h"

using platform::GrafPort;
using platform::IntRect;
using platform::QDState;
using platform::Region;

namespace {

// Selects the style and, for Frame, the outline geometry. Fill is the one verb that reads the
// pattern argument.
enum class Verb { Frame, Paint, Erase, Invert, Fill };

// One shape kind: how to cover a rectangle, so that the frame can be the
// shape less the same shape shrunk by the pen.
template <class Cover>
void drawShape(Verb verb, const Rect* r, const Pattern* pat, Cover cover) {
  // cover receives the rectangle, the amounts by which it was shrunk on each side, and the bounds
  // of the drawable area.
  GrafPort* p = QDState::current();
  if (!p || !r) return;
  const IntRect box = platform::toIntRect(*r);
  // This is a bounding rectangle and may be larger than the drawable area itself; it serves to
  // limit the rasterisers' work.
  const IntRect within = drawableArea(*p).bounds();
  auto covered = [&](const IntRect& b, int32_t dx, int32_t dy) { return cover(b, dx, dy, within); };
  switch (verb) {
    case Verb::Frame: {
      // Of the verbs handled here, only Frame looks at penLevel.
      if (p->penLevel < 0) return;
      const Point pen = p->pen.pnSize;
      // A pen without width or height has no outline to draw, and a negative one would make the
      // inner shape larger than the outer.
      if (pen.h <= 0 || pen.v <= 0) return;
      // A 10 x 10 box with a pen 2 wide and 3 high leaves an inner box from 2, 3 to 8, 7. If the
      // pen uses up the box, nothing is subtracted and the frame is the whole shape.
      const IntRect inner = platform::insetRect(box, pen.h, pen.v);
      paintShape(*p, platform::frameOf(covered(box, 0, 0), inner.empty() ? Region() : covered(inner, pen.h, pen.v)),
                 platform::penStyle(*p));
      return;
    }
    case Verb::Paint: paintShape(*p, covered(box, 0, 0), platform::penStyle(*p)); return;
    case Verb::Erase: paintShape(*p, covered(box, 0, 0), platform::eraseStyle(*p)); return;
    case Verb::Invert: paintShape(*p, covered(box, 0, 0), platform::invertStyle(*p)); return;
    case Verb::Fill:
      // Without a pattern, Fill draws nothing.
      if (pat) paintShape(*p, covered(box, 0, 0), platform::fillStyle(*p, *pat));
      return;
  }
}

// A rectangle needs one band whatever its size, so the cover ignores the drawable bounds.
void rectShape(Verb verb, const Rect* r, const Pattern* pat = nullptr) {
  drawShape(verb, r, pat, [](const IntRect& b, int32_t, int32_t, const IntRect&) { return Region::fromRect(b); });
}

// The inner edge of the frame is a new oval fitted to the shrunk box, not an eroded copy of the
// outer one.
void ovalShape(Verb verb, const Rect* r, const Pattern* pat = nullptr) {
  drawShape(verb, r, pat,
            [](const IntRect& b, int32_t, int32_t, const IntRect& within) { return platform::rasterOval(b, within); });
}

void roundRectShape(Verb verb, const Rect* r, int16_t ow, int16_t oh, const Pattern* pat = nullptr) {
  // The inner outline's corners shrink with it, so that the frame keeps
  // the pen's thickness around the corners.
  drawShape(verb, r, pat, [ow, oh](const IntRect& b, int32_t dx, int32_t dy, const IntRect& within) {
    // An oval width of 16 and a pen 2 wide give the inner corners 16 - 4 = 12. A wide pen can take
    // this below zero; rasterRoundRect clamps it to zero and the inner corners become square.
    return platform::rasterRoundRect(b, ow - 2 * dx, oh - 2 * dy, within);
  });
}

void arcShape(Verb verb, const Rect* r, int16_t start, int16_t arc, const Pattern* pat = nullptr) {
  // The rectangle is read here before drawShape makes its own null check.
  if (!r) return;
  const IntRect whole = platform::toIntRect(*r);
  // Both ovals are cut by the wedge of the whole rectangle. Measured on the shrunk one, the same
  // angle could follow a different ray and the ends of the frame would not line up. As both share
  // the wedge, the frame is the curved edge without the two straight sides.
  drawShape(verb, r, pat, [whole, start, arc](const IntRect& b, int32_t, int32_t, const IntRect& within) {
    return platform::clipToWedge(platform::rasterOval(b, within), whole, start, arc);
  });
}

void regionShape(Verb verb, const Region& shape, const Pattern* pat = nullptr) {
  GrafPort* p = QDState::current();
  if (!p) return;
  switch (verb) {
    case Verb::Frame:
      // inset works on the region's pixels, so edges around holes are outlined too. With a pen
      // size of 0, 0 the inset equals the shape and the difference is empty.
      if (p->penLevel >= 0)
        paintShape(*p, shape - shape.inset(p->pen.pnSize.h, p->pen.pnSize.v), platform::penStyle(*p));
      return;
    case Verb::Paint: paintShape(*p, shape, platform::penStyle(*p)); return;
    case Verb::Erase: paintShape(*p, shape, platform::eraseStyle(*p)); return;
    case Verb::Invert: paintShape(*p, shape, platform::invertStyle(*p)); return;
    case Verb::Fill:
      if (pat) paintShape(*p, shape, platform::fillStyle(*p, *pat));
      return;
  }
}

// Serves the filling verbs only; FramePoly draws lines instead. The port is needed here already,
// for the bounds that limit the rasteriser, and regionShape then fetches it again for painting.
void polyShape(Verb verb, PolyHandle poly, const Pattern* pat = nullptr) {
  if (!poly) return;
  GrafPort* p = QDState::current();
  if (!p) return;
  regionShape(verb, platform::rasterPolygon(poly->points(), drawableArea(*p).bounds()), pat);
}

}  // namespace

void FrameRect(const Rect* r) { rectShape(Verb::Frame, r); }
void PaintRect(const Rect* r) { rectShape(Verb::Paint, r); }
void EraseRect(const Rect* r) { rectShape(Verb::Erase, r); }
void InvertRect(const Rect* r) { rectShape(Verb::Invert, r); }
void FillRect(const Rect* r, const Pattern* pat) { rectShape(Verb::Fill, r, pat); }

void FrameOval(const Rect* r) { ovalShape(Verb::Frame, r); }
void PaintOval(const Rect* r) { ovalShape(Verb::Paint, r); }
void EraseOval(const Rect* r) { ovalShape(Verb::Erase, r); }
void InvertOval(const Rect* r) { ovalShape(Verb::Invert, r); }
void FillOval(const Rect* r, const Pattern* pat) { ovalShape(Verb::Fill, r, pat); }

// ow and oh are the full size of the corner oval, so 16 by 16 rounds off 8 pixels in each
// direction at a corner.
void FrameRoundRect(const Rect* r, int16_t ow, int16_t oh) { roundRectShape(Verb::Frame, r, ow, oh); }
void PaintRoundRect(const Rect* r, int16_t ow, int16_t oh) { roundRectShape(Verb::Paint, r, ow, oh); }
void EraseRoundRect(const Rect* r, int16_t ow, int16_t oh) { roundRectShape(Verb::Erase, r, ow, oh); }
void InvertRoundRect(const Rect* r, int16_t ow, int16_t oh) { roundRectShape(Verb::Invert, r, ow, oh); }
void FillRoundRect(const Rect* r, int16_t ow, int16_t oh, const Pattern* pat) {
  roundRectShape(Verb::Fill, r, ow, oh, pat);
}

// A negative arc turns anticlockwise: start 90 with arc -90 covers the top-right quarter.
void FrameArc(const Rect* r, int16_t start, int16_t arc) { arcShape(Verb::Frame, r, start, arc); }
void PaintArc(const Rect* r, int16_t start, int16_t arc) { arcShape(Verb::Paint, r, start, arc); }
void EraseArc(const Rect* r, int16_t start, int16_t arc) { arcShape(Verb::Erase, r, start, arc); }
void InvertArc(const Rect* r, int16_t start, int16_t arc) { arcShape(Verb::Invert, r, start, arc); }
void FillArc(const Rect* r, int16_t start, int16_t arc, const Pattern* pat) {
  arcShape(Verb::Fill, r, start, arc, pat);
}

// The lines are united before painting, so that in XOR mode the shared
// corners are not inverted twice.
void FramePoly(PolyHandle poly) {
  GrafPort* p = QDState::current();
  if (!p || !poly || p->penLevel < 0) return;
  const auto& pts = poly->points();
  const IntRect within = drawableArea(*p).bounds();
  Region outline;
  // Starting at 1 joins each point to the one before it, so three points give two lines and no
  // closing line is added.
  for (size_t i = 1; i < pts.size(); ++i)
    outline = outline | platform::rasterLine(pts[i - 1], pts[i], p->pen.pnSize, within);
  // A single point makes no pair for the loop, so it is drawn as a line to itself, which leaves
  // one pen rectangle.
  if (pts.size() == 1) outline = platform::rasterLine(pts[0], pts[0], p->pen.pnSize, within);
  paintShape(*p, outline, platform::penStyle(*p));
}

// The fill closes the polygon by itself, joining the last point to the first; fewer than three
// points cover nothing.
void PaintPoly(PolyHandle poly) { polyShape(Verb::Paint, poly); }
void ErasePoly(PolyHandle poly) { polyShape(Verb::Erase, poly); }
void InvertPoly(PolyHandle poly) { polyShape(Verb::Invert, poly); }
void FillPoly(PolyHandle poly, const Pattern* pat) { polyShape(Verb::Fill, poly, pat); }

// regionShape takes a reference, so a null handle has to be stopped before it is followed.
void FrameRgn(RgnHandle rgn) {
  if (rgn) regionShape(Verb::Frame, *rgn);
}
void PaintRgn(RgnHandle rgn) {
  if (rgn) regionShape(Verb::Paint, *rgn);
}
void EraseRgn(RgnHandle rgn) {
  if (rgn) regionShape(Verb::Erase, *rgn);
}
void InvertRgn(RgnHandle rgn) {
  if (rgn) regionShape(Verb::Invert, *rgn);
}
void FillRgn(RgnHandle rgn, const Pattern* pat) {
  if (rgn) regionShape(Verb::Fill, *rgn, pat);
}
