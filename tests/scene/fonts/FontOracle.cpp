/*
 * Reduces glyph outlines to a signed area, bounds and a contour count, so that outlines cut into
 * different pieces can still be compared. FreeType's outline, the parsed TrueType and Type 1
 * glyphs and the finished profiles are each turned into closed polylines, with curves sampled by
 * the same two functions, and summed by OutlineMeasure::add. All results must be in font units
 * before sameOutline compares them, so the FreeType side divides out its fixed point and the
 * profile side multiplies by the em. FreeTypeFace owns the library and face handles that its
 * queries use.
 */
#include "tests/scene/fonts/FontOracle.h"

#include <cmath>
#include <sstream>

#include FT_OUTLINE_H

namespace fonttest {

// Adds one contour by the shoelace formula. The square (0,0), (10,0), (10,10), (0,10) sums to 200
// and so adds 100. The area keeps its sign, so a hole wound the other way subtracts. An empty
// contour is neither counted nor measured, which callers rely on.
void OutlineMeasure::add(const Polyline& closed) {
  if (closed.empty()) return;
  ++contours;
  double twice = 0.0;
  for (size_t i = 0; i < closed.size(); ++i) {
    const auto& a = closed[i];
    // The last point is joined back to the first, so a contour need not repeat its start; if it
    // does, the extra edge has no length and adds nothing.
    const auto& b = closed[(i + 1) % closed.size()];
    twice += a.first * b.second - b.first * a.second;
    minX = std::min(minX, a.first);
    maxX = std::max(maxX, a.first);
    minY = std::min(minY, a.second);
    maxY = std::max(maxY, a.second);
  }
  area += twice / 2.0;
}

// Appends samples after the start point, which the caller must already have put into the line. The
// last step has t equal to 1, so the curve ends exactly on its end point and the next piece joins
// without a gap.
void appendQuadratic(Polyline& out, double x0, double y0, double x1, double y1, double x2, double y2) {
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = double(i) / kCurveSteps, u = 1.0 - t;
    out.push_back({u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2});
  }
}

// Follows the same convention as the quadratic version: the start is left out and the end is
// exact.
void appendCubic(Polyline& out, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                 double y3) {
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = double(i) / kCurveSteps, u = 1.0 - t;
    out.push_back({u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                   u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3});
  }
}

FreeTypeFace::FreeTypeFace(const std::string& path, int index) {
  // FreeType functions return zero for success, so a true condition here and below means failure.
  if (FT_Init_FreeType(&library)) return;
  if (FT_New_Face(library, path.c_str(), index, &face)) face = nullptr;
}

// The face goes first: closing the library also destroys the faces opened from it, and releasing
// one afterwards would touch freed memory.
FreeTypeFace::~FreeTypeFace() {
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

// The map is selected on every call because the Unicode query switches the same face to another
// one. A result of -1 means the face has no such map, while 0 is the glyph for unmapped codes.
int FreeTypeFace::glyphForAppleRoman(int code) const {
  if (FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN)) return -1;
  return int(FT_Get_Char_Index(face, FT_ULong(code)));
}

int FreeTypeFace::glyphForUnicode(unsigned long u) const {
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE)) return -1;
  return int(FT_Get_Char_Index(face, u));
}

std::string FreeTypeFace::glyphName(int glyph) const {
  char name[128] = {};
  if (FT_Get_Glyph_Name(face, FT_UInt(glyph), name, sizeof name)) return "";
  return name;
}

// FreeType answers 0 for an unknown name, which is also the index of the missing glyph.
int FreeTypeFace::glyphByName(const std::string& name) const { return int(FT_Get_Name_Index(face, name.c_str())); }

// Loaded without scaling, so the advance is in whole font units and needs no division by 64. A
// failed load gives -1.
long FreeTypeFace::advance(int glyph) const {
  if (FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return -1;
  return face->glyph->metrics.horiAdvance;
}

namespace {

// The state of one pass over a FreeType outline. The callbacks receive only where a segment goes,
// so the pen position is kept here as the start of the next curve.
struct Walk {
  OutlineMeasure* measure;
  Polyline current;
  double x = 0, y = 0;
  void close() {
    measure->add(current);
    current.clear();
  }
};

int moveTo(const FT_Vector* to, void* user) {
  Walk& w = *static_cast<Walk*>(user);
  // A new contour is the sole sign that the one before has ended. On the first call the line is
  // still empty, and add() ignores it.
  w.close();
  w.x = double(to->x);
  w.y = double(to->y);
  w.current.push_back({w.x, w.y});
  // Zero tells FreeType to carry on; another value would stop the walk.
  return 0;
}

int lineTo(const FT_Vector* to, void* user) {
  Walk& w = *static_cast<Walk*>(user);
  w.x = double(to->x);
  w.y = double(to->y);
  w.current.push_back({w.x, w.y});
  return 0;
}

int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  Walk& w = *static_cast<Walk*>(user);
  // The curve starts at the old pen position, so the pen may move only after the samples are
  // appended.
  appendQuadratic(w.current, w.x, w.y, double(c->x), double(c->y), double(to->x), double(to->y));
  w.x = double(to->x);
  w.y = double(to->y);
  return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Walk& w = *static_cast<Walk*>(user);
  appendCubic(w.current, w.x, w.y, double(c1->x), double(c1->y), double(c2->x), double(c2->y), double(to->x),
              double(to->y));
  w.x = double(to->x);
  w.y = double(to->y);
  return 0;
}

}  // namespace

OutlineMeasure FreeTypeFace::outline(int glyph) const {
  OutlineMeasure m;
  // One pixel per font unit, read in 26.6 fixed point: unscaled loads
  // would cut implied midpoints to whole units.
  if (FT_Set_Char_Size(face, 0, FT_F26Dot6(face->units_per_EM) * 64, 72, 72) ||
      FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
    return m;
  // The two trailing zeros are shift and delta: coordinates reach the callbacks unchanged, still
  // in 64ths.
  const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
  Walk w{&m, {}};
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &w);
  // No callback marks the end of the outline, so the last contour is closed here; without this it
  // would be lost.
  w.close();
  // Both directions are in 64ths, so the area is divided by 64 twice and the bounds once: a square
  // of side 640 has area 409600, which becomes 100.
  m.area /= 64.0 * 64.0;
  m.minX /= 64.0;
  m.maxX /= 64.0;
  m.minY /= 64.0;
  m.maxY /= 64.0;
  return m;
}

namespace {

// Every contour of a parsed glyph as a polyline from its first point; the
// format's walk appends the rest, given the points, the position i (1 and
// up) and the current pen position, and answers the next position.
template <class Step>
OutlineMeasure measureContours(const halvoren::Font::Glyph& glyph, Step step) {
  OutlineMeasure m;
  for (int c = 0; c < glyph.curves.count; ++c) {
    const auto& pts = glyph.curves[c].points;
    Polyline line;
    if (pts.count == 0) continue;
    double x = pts[0].x, y = pts[0].y;
    line.push_back({x, y});
    // The step chooses the next position itself and must return more than i, or this loop would
    // not end.
    for (int i = 1; i < pts.count;) i = step(pts, i, line, x, y);
    m.add(line);
  }
  return m;
}

}  // namespace

OutlineMeasure measureTrueTypeGlyph(const halvoren::Font::Glyph& glyph) {
  return measureContours(glyph, [](const auto& pts, int i, Polyline& line, double& x, double& y) {
    if (pts[i].onCurve) {
      x = pts[i].x;
      y = pts[i].y;
      line.push_back({x, y});
      return i + 1;
    }
    // A control point: its curve ends at the next on-curve point or
    // midway to the next control point.
    const double cx = pts[i].x, cy = pts[i].y;
    // A control point at the end of the list bends back to the first point of the contour.
    const int n = i + 1 < pts.count ? i + 1 : 0;
    double ex = pts[n].x, ey = pts[n].y;
    // With two controls in a row the curve ends halfway: (10,0) followed by (10,10) ends at
    // (10,5).
    if (!pts[n].onCurve) {
      ex = (cx + ex) / 2;
      ey = (cy + ey) / 2;
    }
    appendQuadratic(line, x, y, cx, cy, ex, ey);
    x = ex;
    y = ey;
    // An on-curve end point has been used up and is skipped. After an implied midpoint the next
    // control has still to be drawn, so the walk moves on by one.
    return pts[n].onCurve ? i + 2 : i + 1;
  });
}

OutlineMeasure measureType1Glyph(const halvoren::Font::Glyph& glyph) {
  return measureContours(glyph, [](const auto& pts, int i, Polyline& line, double& x, double& y) {
    // An off-curve point opens a cubic of two controls and an end point, three entries in all. The
    // bound keeps the reads inside the list; a point without two more after it is joined by a
    // straight line.
    if (!pts[i].onCurve && i + 2 < pts.count) {
      appendCubic(line, x, y, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
      x = pts[i + 2].x;
      y = pts[i + 2].y;
      return i + 3;
    }
    x = pts[i].x;
    y = pts[i].y;
    line.push_back({x, y});
    return i + 1;
  });
}

// Multiplies the profile's coordinates by the em, bringing them back to the font units of the
// other measures.
OutlineMeasure measureProfile(const InputProfile2& profile, double unitsPerEm) {
  OutlineMeasure m;
  for (int c = 0; c < profile.outlines.count; ++c) {
    const CompositeCurve2& chain = profile.outlines[c];
    Polyline line;
    for (int k = 0; k < chain.curves.count; ++k) {
      const Curve2& piece = chain.curves[k];
      std::vector<std::pair<double, double>> p;
      for (int i = 0; i < piece.points(); ++i)
        p.push_back({piece.getPoint(i).x * unitsPerEm, piece.getPoint(i).y * unitsPerEm});
      // Must come before p[0] is read below.
      if (p.empty()) continue;
      // Each piece starts where the one before it ended.
      if (line.empty() || k == 0) line.push_back(p[0]);
      if (piece.type == Curve2::kBezier && p.size() == 3)
        appendQuadratic(line, p[0].first, p[0].second, p[1].first, p[1].second, p[2].first, p[2].second);
      else if (piece.type == Curve2::kBezier && p.size() == 4)
        appendCubic(line, p[0].first, p[0].second, p[1].first, p[1].second, p[2].first, p[2].second, p[3].first,
                    p[3].second);
      else
        line.insert(line.end(), p.begin() + 1, p.end());
    }
    m.add(line);
  }
  return m;
}

::testing::AssertionResult sameOutline(const OutlineMeasure& ours, const OutlineMeasure& theirs) {
  std::ostringstream why;
  // Allows a thousandth of the area, but at least one square unit: 500 for an area of 500000, and
  // 1 for an area of 200.
  const double tolerance = std::max(1.0, std::fabs(theirs.area) * 0.001);
  if (std::fabs(ours.area - theirs.area) > tolerance) why << "area " << ours.area << " vs " << theirs.area << "; ";
  // Bounds are compared, to within one unit on each side, only where FreeType's outline has some
  // area. Blank or flat glyphs are judged by area alone.
  if (!theirs.empty() && std::fabs(theirs.area) > 1.0) {
    if (std::fabs(ours.minX - theirs.minX) > 1 || std::fabs(ours.maxX - theirs.maxX) > 1 ||
        std::fabs(ours.minY - theirs.minY) > 1 || std::fabs(ours.maxY - theirs.maxY) > 1)
      why << "bounds x " << ours.minX << ".." << ours.maxX << " y " << ours.minY << ".." << ours.maxY << " vs x "
          << theirs.minX << ".." << theirs.maxX << " y " << theirs.minY << ".." << theirs.maxY;
  }
  // No text collected means that no difference was found.
  if (why.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << why.str();
}

}  // namespace fonttest
