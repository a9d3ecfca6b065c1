#pragma once
// Turns QuickDraw's shapes into the pixels they cover. Coordinates lie
// between pixels: the rectangle 0, 0, 10, 10 covers pixels 0 to 9; ovals,
// arcs and polygons cover the pixels whose centres lie inside them; a line
// is the pen rectangle, hanging below and to the right of each point of the
// line, swept from one end point to the other.
#include <vector>

#include "platform/quickdraw/QDTypes.h"
#include "platform/quickdraw/Region.h"

namespace platform {

// Each rasteriser leaves out what lies outside `within` (the part of the
// port that can be drawn), so that a shape far larger than the port costs
// no more than the port.
Region rasterOval(const IntRect& r, const IntRect& within);
// Corners are quarters of an oval of ovalWidth x ovalHeight (cut to the
// rectangle's size).
Region rasterRoundRect(const IntRect& r, int32_t ovalWidth, int32_t ovalHeight, const IntRect& within);
// The part of shape inside the wedge of r that starts at startAngle degrees
// (clockwise from twelve o'clock) and turns arcAngle degrees (clockwise when
// positive). Angles are taken on the rectangle, so 45 degrees passes through
// its top-right corner whatever its proportions.
Region clipToWedge(const Region& shape, const IntRect& r, int32_t startAngle, int32_t arcAngle);
Region rasterLine(Point from, Point to, Point penSize, const IntRect& within);
// Even-odd filling of the closed polygon through the points.
Region rasterPolygon(const std::vector<Point>& points, const IntRect& within);

// The outline of a shape drawn with the pen: the shape less the same shape
// made smaller by the pen size on every side.
Region frameOf(const Region& shape, const Region& shrunk);
IntRect insetRect(const IntRect& r, int32_t dx, int32_t dy);

}  // namespace platform
