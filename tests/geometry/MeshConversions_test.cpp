/*
 * Checks the conversions that turn one mesh into another: cutting polygons into small pieces,
 * taking out one property, giving each corner a single index for all its data, and welding close
 * vertices. Each test builds a source mesh, converts it into an empty one and compares counts,
 * indices and attributes. Surface area serves as the common measure that no face was lost, doubled
 * or bent out of shape. Later tests feed in indices outside the arrays, coordinates that are not
 * finite and elements with thousands of corners.
 */
#include "geometry/MeshConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "MeshTestShapes.h"
#include "geometry/ObjDB.h"
#include "tests/support/ConcaveShapes.h"

namespace {

std::vector<int> cornersOf(const ObjDB& mesh, int element) {
  const ObjElement& e = mesh.elements.data[element];
  return std::vector<int>(e.vertices, e.vertices + e.count);
}

// One element of m corners c0 .. c(m-1) (vertices 0 .. m-1 on a circle), with
// texture and normal runs equal to the vertex run.
void addFan(ObjDB& mesh, int type, int m) {
  qrArrayClass<int> v;
  const int base = mesh.vertexCount();
  for (int k = 0; k < m; ++k) {
    const double a = 2 * 3.14159265358979323846 * k / m;
    mesh.addVertex(Vector3(std::cos(a), std::sin(a), 0));
    mesh.addTextureVertex(Vector3(k, 0, 0));
    mesh.addNormal(Vector3(0, 0, 1));
    v.add(base + k);
  }
  mesh.addElement(type, 4, m, v.data, m, v.data, m, v.data, 9);
}

// A geometry that answers element lists pointing outside its arrays.
struct BrokenGeometry : ObjDB {
  BrokenGeometry() {
    meshtest::makeCube(*this, false, false);
    // The cube has vertices 0 to 7, so each list mixes valid indices with one that is too high or
    // negative; a conversion that checks only the first corner would let both through.
    const int wild[3] = {0, 1, 1 << 30};
    const int negative[3] = {0, -5, 2};
    addElement(0, 0, 3, wild, 0, nullptr, 0, nullptr, -1);
    addElement(0, 0, 3, negative, 3, negative, 0, nullptr, -1);
  }
};

}  // namespace

TEST(MeshConversions, QuadrangulateSplitsIntoFans) {
  struct Case {
    int type, corners, n;
    std::vector<std::vector<int>> pieces;
  };
  // Each piece starts at corner 0 and goes on from the last corner of the piece before, adding up
  // to n - 2 new corners. Six corners with n = 4 give 0 1 2 3, then 0 3 4 5; with five, the last
  // piece is a triangle. An n below 3 or an element of fewer than three corners gives no piece,
  // and an n above the corner count leaves the polygon whole.
  const Case cases[] = {
      {0, 6, 4, {{0, 1, 2, 3}, {0, 3, 4, 5}}},
      {0, 5, 4, {{0, 1, 2, 3}, {0, 3, 4}}},
      {0, 3, 4, {{0, 1, 2}}},
      {0, 5, 3, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
      {1, 5, 4, {{0, 1, 2, 3}, {0, 3, 4}}},  // lines split like polygons
      {2, 1, 4, {}},                         // points give nothing
      {1, 2, 4, {}},
      {0, 6, 2, {}},
      {0, 6, 1000, {{0, 1, 2, 3, 4, 5}}},
  };
  for (const Case& c : cases) {
    ObjDB source, destination;
    addFan(source, c.type, c.corners);
    EXPECT_EQ(quadrangulate(&source, &destination, c.n), 0);
    EXPECT_EQ(destination.vertexCount(), c.corners);  // always copied
    EXPECT_EQ(destination.textureVertexCount(), c.corners);
    EXPECT_EQ(destination.normalCount(), c.corners);
    ASSERT_EQ(destination.elementCount(), static_cast<int>(c.pieces.size())) << c.corners << "/" << c.n;
    for (int i = 0; i < destination.elementCount(); ++i) {
      EXPECT_EQ(cornersOf(destination, i), c.pieces[i]);
      const ObjElement& e = destination.elements.data[i];
      EXPECT_EQ(e.type, c.type);
      EXPECT_EQ(e.property, 4);
      // The source has smoothing group 9; unlike type and property, it is not carried over.
      EXPECT_EQ(e.smoothingGroup, -1);
      ASSERT_NE(e.textures, nullptr);
      EXPECT_EQ(e.textures[e.count - 1], e.vertices[e.count - 1]);
    }
  }
}

TEST(MeshConversions, QuadrangulateKeepsTheSurface) {
  ObjDB sphere;
  meshtest::makeSphere(sphere, 2.0, 9, 11);
  addFan(sphere, 0, 5000);  // far beyond any fixed element buffer
  for (int n : {3, 4}) {
    ObjDB out;
    quadrangulate(&sphere, &out, n);
    // Cutting must not change the surface, so the areas agree whatever the number of pieces.
    EXPECT_NEAR(meshtest::polygonArea(out), meshtest::polygonArea(sphere), 1e-9);
    for (int i = 0; i < out.elementCount(); ++i) ASSERT_LE(out.elements.data[i].count, n);
  }
}

// A concave polygon too big for the pieces is cut to its shape, its texture
// and normal indices following its corners; one that fits stays whole.
TEST(MeshConversions, QuadrangulateCutsConcavePolygonsToTheirShape) {
  ObjDB u;
  qrArrayClass<int> v;
  for (const Vector3& c : concave::letterU()) {
    v.add(u.addVertex(c));
    u.addTextureVertex(c * 0.5);
    u.addNormal(Vector3(0, 0, 1));
  }
  // One run serves vertices, textures and normals, so after the cut the three indices of a corner
  // must still be equal; a run cut in another order would show below.
  u.addElement(0, 3, v.count, v.data, v.count, v.data, v.count, v.data, -1);
  for (int n : {3, 4, 8}) {
    ObjDB out;
    quadrangulate(&u, &out, n);
    EXPECT_NEAR(meshtest::polygonArea(out), 7.0, 1e-12) << n;
    // The count is six for n = 4 as well as for n = 3: the larger limit does not give fewer pieces
    // here. Only at 8 does the whole outline fit.
    ASSERT_EQ(out.elementCount(), n == 8 ? 1 : 6) << n;
    for (int i = 0; i < out.elementCount(); ++i) {
      const ObjElement& e = out.elements.data[i];
      EXPECT_EQ(e.property, 3);
      ASSERT_NE(e.textures, nullptr);
      ASSERT_NE(e.normals, nullptr);
      for (int k = 0; k < e.count; ++k) {
        EXPECT_EQ(e.textures[k], e.vertices[k]);
        EXPECT_EQ(e.normals[k], e.vertices[k]);
      }
    }
  }
}

TEST(MeshConversions, ExtractByPropertyKeepsOnlyWhatItUses) {
  ObjDB source;
  for (int k = 0; k < 6; ++k) source.addVertex(Vector3(k, k * k, 0));
  source.addNormal(Vector3(0, 0, 1));
  const int a[3] = {0, 1, 2}, b[3] = {5, 3, 1}, n[3] = {0, 0, 0};
  source.addElement(0, 1, 3, a, 0, nullptr, 0, nullptr, 3);
  source.addElement(1, 2, 3, b, 0, nullptr, 3, n, 4);
  source.addElement(0, 2, 3, a, 0, nullptr, 0, nullptr, 5);

  // No element has property 7, so nothing at all is copied, not even the vertices.
  ObjDB untouched;
  extractByProperty(&source, &untouched, 7);
  EXPECT_EQ(untouched.vertexCount() + untouched.normalCount() + untouched.elementCount(), 0);

  ObjDB two;
  extractByProperty(&source, &two, 2);
  ASSERT_EQ(two.elementCount(), 2);
  EXPECT_EQ(two.vertexCount(), 5);  // vertices 5, 3, 1, 0, 2 in order of first use
  EXPECT_EQ(two.vertices.data[0], source.vertices.data[5]);
  EXPECT_EQ(two.vertices.data[4], source.vertices.data[2]);
  EXPECT_EQ(cornersOf(two, 0), (std::vector<int>{0, 1, 2}));
  // Vertices are numbered by first use. The element 5, 3, 1 comes first and becomes 0, 1, 2; then
  // 0, 1, 2 becomes 3, 2, 4, because source vertex 1 already has number 2.
  EXPECT_EQ(cornersOf(two, 1), (std::vector<int>{3, 2, 4}));
  EXPECT_EQ(two.normalCount(), 1);
  EXPECT_EQ(two.elements.data[0].type, 1);
  // The property is reset to 0 in the result, while type and smoothing group are kept.
  EXPECT_EQ(two.elements.data[0].property, 0);
  EXPECT_EQ(two.elements.data[1].smoothingGroup, 5);
  // The first element's normals do not give the second one any.
  EXPECT_EQ(two.elements.data[1].normals, nullptr);

  // Split a cube by its face properties and put it back: the same surface.
  ObjDB cube;
  meshtest::makeCube(cube, true, true);
  double total = 0;
  // makeCube gives face f the property f, so each pass takes one unit square with just its own
  // four corners, and the six areas add up to 6.
  for (int p = 0; p < 6; ++p) {
    ObjDB part;
    extractByProperty(&cube, &part, p);
    EXPECT_EQ(part.elementCount(), 1);
    EXPECT_EQ(part.vertexCount(), 4);
    total += meshtest::polygonArea(part);
  }
  EXPECT_DOUBLE_EQ(total, 6.0);
}

TEST(MeshConversions, UnifiedGeometryGivesEachCombinationOneIndex) {
  ObjDB cube;
  meshtest::makeCube(cube, true, false);
  // Neither the line, the point nor the polygon of two corners reaches the result, which leaves
  // the six faces.
  const int line[2] = {0, 1}, point[1] = {3}, sliver[2] = {4, 5};
  cube.addElement(1, 0, 2, line, 0, nullptr, 0, nullptr, -1);
  cube.addElement(2, 0, 1, point, 0, nullptr, 0, nullptr, -1);
  cube.addElement(0, 0, 2, sliver, 0, nullptr, 0, nullptr, -1);
  ObjDB out;
  createUnifiedGeometry(&cube, &out);
  // Each cube corner belongs to three faces with three different normals, so its position is
  // needed three times: 8 * 3 = 24. The other arrays grow to the same length so that one index
  // fits all.
  EXPECT_EQ(out.vertexCount(), 24);
  EXPECT_EQ(out.normalCount(), 24);
  EXPECT_EQ(out.textureVertexCount(), 24);
  ASSERT_EQ(out.elementCount(), 6);
  for (int i = 0; i < 6; ++i) {
    const ObjElement& e = out.elements.data[i];
    EXPECT_EQ(e.property, i);
    for (int k = 0; k < e.count; ++k) {
      EXPECT_EQ(e.normals[k], e.vertices[k]);
      EXPECT_EQ(e.textures[k], e.vertices[k]);
      // The cube has no texture vertices; the result fills the gap with zero vectors.
      EXPECT_EQ(out.textureVertices.data[e.textures[k]], Vector3::zero());
      EXPECT_EQ(out.normals.data[e.normals[k]], cube.normals.data[cube.elements.data[i].normals[0]]);
    }
  }
  EXPECT_DOUBLE_EQ(meshtest::polygonArea(out), 6.0);

  // Without per-face data the shared positions stay shared, and so does closedness.
  ObjDB sphere, unified;
  meshtest::makeSphere(sphere, 1.0, 7, 9);
  createUnifiedGeometry(&sphere, &unified);
  EXPECT_EQ(unified.vertexCount(), sphere.vertexCount());
  EXPECT_TRUE(meshtest::isClosed(unified));
  EXPECT_NEAR(meshtest::polygonArea(unified), meshtest::polygonArea(sphere), 1e-12);
}

TEST(MeshConversions, WeldMergesWithinTheTolerance) {
  struct Case {
    double gap;
    int corners;  // of the triangle whose first two corners lie gap apart
    int vertices;
  };
  // A gap equal to the tolerance still merges. When the first two corners merge, the triangle
  // drops the repeated corner and stays in the result with two, instead of vanishing.
  const Case cases[] = {{0.0005, 2, 2}, {0.0015, 3, 3}, {0.001, 2, 2}};
  for (const Case& c : cases) {
    ObjDB source, out;
    source.addVertex(Vector3(0, 0, 0));
    source.addVertex(Vector3(0, c.gap, 0));
    source.addVertex(Vector3(1, 0, 0));
    const int tri[3] = {0, 1, 2};
    source.addElement(1, 3, 3, tri, 0, nullptr, 0, nullptr, 5);
    weldVertices(&source, &out, 0.001, 0.0, 0.0);
    EXPECT_EQ(out.vertexCount(), c.vertices) << c.gap;
    ASSERT_EQ(out.elementCount(), 1);
    EXPECT_EQ(out.elements.data[0].count, c.corners);
    EXPECT_EQ(out.elements.data[0].type, 0);  // everything becomes a polygon
    EXPECT_EQ(out.elements.data[0].property, 3);
    EXPECT_EQ(out.elements.data[0].smoothingGroup, -1);
  }
}

TEST(MeshConversions, WeldClosesASplitCube) {
  ObjDB split;
  meshtest::makeSplitCube(split);
  EXPECT_FALSE(meshtest::isClosed(split));
  ObjDB welded;
  weldVertices(&split, &welded, 0.001, 0.0, 0.0);
  EXPECT_EQ(welded.vertexCount(), 8);
  EXPECT_TRUE(meshtest::isClosed(welded));
  EXPECT_DOUBLE_EQ(meshtest::polygonArea(welded), 6.0);

  // A sphere lying flat across x (all x equal) welds in the same way.
  ObjDB flat;
  for (int k = 0; k < 2000; ++k) {
    const int v[3] = {flat.addVertex(Vector3(0, k, 0)), flat.addVertex(Vector3(0, k + 1, 0)),
                      flat.addVertex(Vector3(0, k, 1))};
    flat.addElement(0, 0, 3, v, 0, nullptr, 0, nullptr, -1);
  }
  ObjDB flatWelded;
  weldVertices(&flat, &flatWelded, 0.001, 0, 0);
  // Of the 6000 vertices, the lower ones lie at y = 0 to 2000, which makes 2001 places, and the
  // 2000 with z = 1 are all distinct: 4001 together. Each triangle has area 0.5, so the surface is
  // 1000.
  EXPECT_EQ(flatWelded.vertexCount(), 2000 * 2 + 1);
  EXPECT_NEAR(meshtest::polygonArea(flatWelded), 1000.0, 1e-9);
}

TEST(MeshConversions, WeldIgnoresVerticesWithoutAPlace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ObjDB source, out;
  source.addVertex(Vector3(nan, 0, 0));
  source.addVertex(Vector3(nan, 0, 0));
  source.addVertex(Vector3(0, nan, 0));
  source.addVertex(Vector3(0, 0, 0));
  // The difference between these two corners, 2e308, overflows to infinity, so neither the extent
  // of the mesh nor their distance is a finite number.
  source.addVertex(Vector3(1e308, 1e308, 1e308));
  source.addVertex(Vector3(-1e308, -1e308, -1e308));
  const int e[6] = {0, 1, 2, 3, 4, 5};
  source.addElement(0, 0, 6, e, 0, nullptr, 0, nullptr, -1);
  weldVertices(&source, &out, 0.001, 0, 0);
  // Even the first two vertices stay apart, though written alike: NaN has no distance to anything.
  EXPECT_EQ(out.vertexCount(), 6);
  // A tolerance that is NaN, negative or infinite merges nothing; the infinite one does not pull
  // the finite vertices together.
  for (double tolerance : {nan, -1.0, std::numeric_limits<double>::infinity()}) {
    ObjDB other;
    weldVertices(&source, &other, tolerance, 0, 0);
    EXPECT_EQ(other.vertexCount(), 6);
  }
}

TEST(MeshConversions, ElementsThatReferOutsideAreLeftOut) {
  BrokenGeometry broken;
  ObjDB a, b, c, d;
  quadrangulate(&broken, &a, 4);
  // Both bad elements have property 0 too, so they match the filter and must be dropped for their
  // indices.
  extractByProperty(&broken, &b, 0);
  createUnifiedGeometry(&broken, &c);
  weldVertices(&broken, &d, 0.001, 0, 0);
  for (const ObjDB* out : {&a, &c, &d}) {
    EXPECT_EQ(out->elementCount(), 6);
    EXPECT_DOUBLE_EQ(meshtest::polygonArea(*out), 6.0);
  }
  EXPECT_EQ(b.elementCount(), 1);  // only face 0 of the cube has property 0
}

TEST(MeshConversions, LargeElementsPassThroughEveryConversion) {
  ObjDB big;
  addFan(big, 0, 6000);
  const double surface = meshtest::polygonArea(big);
  ObjDB a, b, c;
  extractByProperty(&big, &a, 4);
  createUnifiedGeometry(&big, &b);
  // Neighbouring corners on this circle are only about 0.00105 apart (2 * pi / 6000), so the
  // tolerance has to stay far below that for all 6000 corners to survive.
  weldVertices(&big, &c, 1e-9, 0, 0);
  for (const ObjDB* out : {&a, &b, &c}) {
    ASSERT_EQ(out->elementCount(), 1);
    EXPECT_EQ(out->elements.data[0].count, 6000);
    EXPECT_NEAR(meshtest::polygonArea(*out), surface, 1e-9);
  }
}
