// Glyph outlines as the outline engine receives them: a font's glyph read
// with FreeType, built into curves, flattened into loops, oriented and
// optionally offset as the extrusion offsets a face. Shared by the engine's
// tests and its benchmark.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <initializer_list>
#include <vector>

#include "geometry/InputProfile2.h"
#include "geometry/PolyShape2.h"
#include "geometry/Shape2DB.h"
#include "tests/geometry/OutlineTestSupport.h"

namespace glyph_outlines {

using outline_test::Loop;
using outline_test::Loops;

// FreeType's outline walk, building one outline of curves per contour.
struct OutlineBuilder {
  InputProfile2 profile;
  Vector2 at;

  static Vector2 vec(const FT_Vector* v) { return Vector2(v->x, v->y); }
  CompositeCurve2& current() { return profile.outlines.data[profile.outlines.count - 1]; }
  void addCurve(Curve2::Type type, std::initializer_list<Vector2> pts) {
    Curve2 c;
    c.type = type;
    c.appendPoint(at);
    for (const Vector2& p : pts) c.appendPoint(p);
    c.computeLength();
    current().curves.add(c);
    at = *(pts.end() - 1);
  }
  static int moveTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<OutlineBuilder*>(user);
    b->closeContour();
    CompositeCurve2 o;
    b->profile.outlines.add(o);
    b->at = vec(to);
    return 0;
  }
  static int lineTo(const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->addCurve(Curve2::kLinear, {vec(to)});
    return 0;
  }
  static int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->addCurve(Curve2::kBezier, {vec(c), vec(to)});
    return 0;
  }
  static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->addCurve(Curve2::kBezier, {vec(c1), vec(c2), vec(to)});
    return 0;
  }
  // Contours close implicitly: a closing line where the ends differ.
  void closeContour() {
    if (profile.outlines.count == 0 || current().curves.count == 0) return;
    const Vector2 start = current().curves.data[0].getPoint(0);
    if (!(at == start)) addCurve(Curve2::kLinear, {start});
    current().verifyFlags();
  }
};

// The glyph's flattened loops (in font units), as the profile geometry holds them.
inline bool glyphLoops(FT_Face face, unsigned index, Loops& loops) {
  loops.clear();
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  OutlineBuilder b;
  FT_Outline_Funcs funcs = {};
  funcs.move_to = OutlineBuilder::moveTo;
  funcs.line_to = OutlineBuilder::lineTo;
  funcs.conic_to = OutlineBuilder::conicTo;
  funcs.cubic_to = OutlineBuilder::cubicTo;
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &b) != 0) return false;
  b.closeContour();
  Shape2DB db;
  if (b.profile.polylineFlatten(2.0, 30.0, &db) != 0) return false;
  for (int e = 0; e < db.elementCount(); ++e) {
    Loop l;
    const Shape2Element& el = db.elements.data[e];
    for (int k = 0; k < el.vertices.count; ++k) l.push_back(db.getVertex(el.vertices.data[k]));
    if (l.size() >= 3) loops.push_back(l);
  }
  return !loops.empty();
}

inline void toShape(const Loops& loops, PolyShape2& shape) {
  qrArrayClass<Vector2> pts, none;
  for (const Loop& l : loops) {
    pts.count = 0;
    for (const Vector2& p : l) pts.add(p);
    shape.addLoop(pts, none);
  }
}

// Every loop moved d to the right of its direction of travel (outwards for
// counter-clockwise outer loops), by the corner normals the spike removal
// also uses; sharp corners overshoot, so the offset loops cross.
inline Loops offsetLoops(const Loops& loops, double d) {
  Loops out;
  for (const Loop& l : loops) {
    const size_t n = l.size();
    Loop o;
    for (size_t k = 0; k < n; ++k) {
      const Vector2 u = unit(l[k] - l[(k + n - 1) % n]), w = unit(l[(k + 1) % n] - l[k]);
      const Vector2 m = unit(u + w);
      const double c = dot(m, w);
      const double s = c > 0.2 ? d / c : d / 0.2;  // miter, limited
      o.push_back(l[k] + Vector2(m.y, -m.x) * s);
    }
    out.push_back(o);
  }
  return out;
}

// Oriented face loops of a glyph (outer counter-clockwise, holes clockwise),
// optionally offset.
inline Loops faceLoops(const Loops& raw, double offset) {
  PolyShape2 shape;
  toShape(raw, shape);
  shape.orientHoles();
  Loops oriented = outline_test::loopsOf(shape);
  return offset != 0 ? offsetLoops(oriented, offset) : oriented;
}

}  // namespace glyph_outlines
