#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "GlyphOutlines.h"
#include "OutlineTestSupport.h"
#include "geometry/PolyShape2.h"

using namespace outline_test;

namespace {

constexpr int kSampledGlyphs = 40;  // per face

Loops piecesOf(const PolyShape2& shape, const qrArrayClass<qrArrayClass<int>>& pieces) {
  Loops out;
  for (int p = 0; p < pieces.count; ++p) {
    Loop l;
    for (int k = 0; k < pieces[p].count; ++k) l.push_back(shape.points[pieces[p][k]]);
    out.push_back(l);
  }
  return out;
}

// Extraction as the extrusion runs it on a face: orient (unless the loops
// come oriented), unite, weld, then take convex pieces. The united loops are the face the pieces must tile.
Loops capPieces(const Loops& loops, int maxSides, Loops* face, bool orient = true) {
  PolyShape2 shape;
  addLoops(shape, loops);
  if (orient) shape.orientHoles();
  shape.findUnionShape();
  *face = loopsOf(shape);
  shape.weld(0.001, 0);
  qrArrayClass<qrArrayClass<int>> pieces;
  shape.extractConvexPieces(maxSides, pieces);
  return piecesOf(shape, pieces);
}

// Every piece convex with at most maxSides corners; the pieces cover the
// face exactly: their areas sum to its area, and every probe point lies in
// as many pieces as the face's winding there (0 or 1), so no piece reaches
// outside the face or over another.
void expectTiling(const Loops& face, const Loops& pieces, int maxSides, const std::string& what, int probes = 800) {
  const TilingFaults r = tilingFaults(face, pieces, maxSides, probes);
  EXPECT_EQ(r.badPieces, 0) << what << ": pieces concave or of the wrong size";
  EXPECT_NEAR(r.pieceArea, r.faceArea, 1e-9 * r.scale * r.scale) << what;
  EXPECT_EQ(r.wrongProbes, 0) << what << ": pieces outside the face or over each other";
}

Loop circle(double cx, double cy, double r, int n, bool clockwise) {
  Loop l;
  for (int k = 0; k < n; ++k) {
    const double a = 6.283185307179586 * k / n * (clockwise ? -1 : 1);
    l.push_back(Vector2(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
  return l;
}

std::vector<Loop> extractAll(const Loop& loop, int maxSides) {
  PolyShape2 shape;
  addLoops(shape, {loop});
  shape.beginPolygonExtraction();
  std::vector<Loop> out;
  qrArrayClass<int> poly;
  while (shape.extractPolygon(poly, maxSides) == 1) {
    Loop l;
    for (int k = 0; k < poly.count; ++k) l.push_back(shape.points[poly[k]]);
    out.push_back(l);
  }
  return out;
}

}  // namespace

TEST(PolyShape2Extract, SmallFaces) {
  EXPECT_EQ(extractAll({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 256), (std::vector<Loop>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}));
  EXPECT_EQ(extractAll({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 256),
            (std::vector<Loop>{{{0, 0}, {2, 0}, {2, 1}, {1, 1}}, {{0, 0}, {1, 1}, {1, 2}, {0, 2}}}));
  EXPECT_EQ(extractAll({{0, 0}, {2, 1}, {0, 2}, {1, 1}}, 256),
            (std::vector<Loop>{{{0, 0}, {2, 1}, {1, 1}}, {{0, 2}, {1, 1}, {2, 1}}}));
  const std::vector<Loop> triangles = extractAll(circle(0, 0, 1, 5, false), 3);
  EXPECT_EQ(triangles.size(), 3u);
  for (const Loop& t : triangles) EXPECT_EQ(t.size(), 3u);
}

TEST(PolyShape2Extract, ExtractLoopInPieces) {
  PolyShape2 shape;
  addLoops(shape, {circle(0, 0, 1, 5, false)});
  qrArrayClass<int> out;
  int sizes[3];
  for (int& s : sizes) {
    EXPECT_EQ(shape.extractLoop(out, 2), 1);
    s = out.count;
  }
  EXPECT_EQ(sizes[0], 2);
  EXPECT_EQ(sizes[1], 2);
  EXPECT_EQ(sizes[2], 1);
  EXPECT_EQ(shape.extractLoop(out, 2), 0);
  // The continuation belongs to its shape: a reset forgets it.
  PolyShape2 other;
  addLoops(other, {circle(0, 0, 1, 4, false)});
  EXPECT_EQ(other.extractLoop(out, 3), 1);
  other.reset();
  addLoops(other, {circle(0, 0, 1, 6, false)});
  EXPECT_EQ(other.extractLoop(out, 10), 1);
  EXPECT_EQ(out.count, 6);
}

TEST(PolyShape2Extract, FacesWithHoles) {
  struct Face {
    const char* what;
    Loops loops;
    int maxSides;
  };
  // A "B": an outer loop with a straight back and two bowls, two holes.
  Loop b;
  b.push_back(Vector2(0, 0));
  for (int k = 0; k <= 12; ++k) {
    const double a = -1.5707963 + 3.14159265 * k / 12;
    b.push_back(Vector2(3 + 2.5 * std::cos(a), 2.5 + 2.5 * std::sin(a)));
  }
  for (int k = 1; k <= 12; ++k) {
    const double a = -1.5707963 + 3.14159265 * k / 12;
    b.push_back(Vector2(2.8 + 2.0 * std::cos(a), 7 + 2.0 * std::sin(a)));
  }
  b.push_back(Vector2(0, 9));
  const Face faces[] = {
      {"square with a square hole", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}}, 256},
      {"B with two holes", {b, circle(3, 2.5, 1.2, 10, false), circle(2.8, 7, 0.9, 9, false)}, 256},
      {"B in triangles", {b, circle(3, 2.5, 1.2, 10, false), circle(2.8, 7, 0.9, 9, false)}, 3},
      {"disc with many holes",
       {circle(0, 0, 10, 40, false), circle(-5, 0, 2, 8, true), circle(5, 0, 2, 7, true), circle(0, 5, 2, 9, true),
        circle(0, -5, 2, 12, true), circle(0, 0, 1.5, 6, true)},
       6},
      {"hole touching the outer loop", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 0}, {1, 2}, {3, 2}}}, 256},
      {"hole touching at a corner", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 0}, {1, 2}, {2, 1}}}, 4},
      {"two holes touching each other",
       {{{0, 0}, {6, 0}, {6, 4}, {0, 4}}, {{1, 1}, {3, 2}, {1, 3}}, {{3, 2}, {5, 1}, {5, 3}}},
       256},
  };
  for (const Face& f : faces) {
    Loops face;
    const Loops pieces = capPieces(f.loops, f.maxSides, &face);
    expectTiling(face, pieces, f.maxSides, f.what);
  }
}

TEST(PolyShape2Extract, FacesOfTheUnionCases) {
  // Every case of the union table (offset letters with their holes among
  // them) taken apart, in pieces of 256, 5 and 3 corners.
  int faces = 0;
  for (const UnionCase& c : unionCases())
    for (int maxSides : {256, 5, 3}) {
      Loops face;
      const Loops pieces = capPieces(c.subjects, maxSides, &face, false);
      expectTiling(face, pieces, maxSides, c.caption);
      ++faces;
    }
  EXPECT_GT(faces, 60);
}

TEST(PolyShape2Extract, RandomFacesWithHoles) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0, 1);
  for (int round = 0; round < 60; ++round) {
    Loops face;
    // A star-shaped outer loop around the origin ...
    Loop outer;
    const int n = 8 + static_cast<int>(rng() % 30);
    for (int k = 0; k < n; ++k) {
      const double a = 6.283185307179586 * k / n;
      const double r = 60 + 40 * u(rng);
      outer.push_back(Vector2(r * std::cos(a), r * std::sin(a)));
    }
    face.push_back(outer);
    // ... and holes that fit inside radius 55 without meeting each other.
    std::vector<Vector2> centres;
    std::vector<double> radii;
    for (int tries = 0; tries < 40 && centres.size() < 6; ++tries) {
      const double a = 6.283185307179586 * u(rng), d = 45 * u(rng), r = 2 + 8 * u(rng);
      const Vector2 c(d * std::cos(a), d * std::sin(a));
      if (d + r > 55) continue;
      bool clear = true;
      for (size_t k = 0; k < centres.size(); ++k) clear = clear && distance(c, centres[k]) > r + radii[k] + 1;
      if (!clear) continue;
      centres.push_back(c);
      radii.push_back(r);
      Loop hole;
      const int m = 3 + static_cast<int>(rng() % 10);
      for (int k = 0; k < m; ++k) {
        const double b = 6.283185307179586 * k / m;
        const double rr = r * (0.5 + 0.5 * u(rng));
        hole.push_back(Vector2(c.x + rr * std::cos(b), c.y + rr * std::sin(b)));
      }
      face.push_back(hole);
    }
    const int maxSides = 3 + static_cast<int>(rng() % 6);
    Loops united;
    const Loops pieces = capPieces(face, maxSides, &united);
    expectTiling(united, pieces, maxSides, "round " + std::to_string(round));
  }
}

// Glyphs of a few installed faces (a sans, a serif italic and a symbol set),
// as the extrusion takes them: oriented, offset outwards, inwards or not at
// all, united, then taken apart. Serif italics inset by 15 units have holes
// whose corners come within rounding of an outer edge; such a point is where
// pieces once reached across the hole. A sample of each face keeps the test
// short under the sanitizers; the benchmark checks whole faces.
TEST(PolyShape2Extract, GlyphFacesAtOffsets) {
  const char* fonts[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/type1/urw-base35/NimbusRoman-Italic.t1",
      "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1",
  };
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* path : fonts) {
    FT_Face face;
    if (FT_New_Face(library, path, 0, &face) != 0) {
      ADD_FAILURE() << "cannot open " << path;
      continue;
    }
    int checked = 0;
    const FT_Long step = std::max<FT_Long>(1, face->num_glyphs / kSampledGlyphs);
    for (FT_Long g = 0; g < face->num_glyphs; g += step) {
      glyph_outlines::Loops raw;
      if (!glyph_outlines::glyphLoops(face, static_cast<unsigned>(g), raw)) continue;
      for (double offset : {0.0, 20.0, -15.0}) {
        Loops united;
        const Loops pieces = capPieces(glyph_outlines::faceLoops(raw, offset), 256, &united, false);
        expectTiling(united, pieces, 256,
                     std::string(path) + " glyph " + std::to_string(g) + " offset " + std::to_string(offset), 200);
      }
      ++checked;
    }
    EXPECT_GT(checked, 10) << path;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}
