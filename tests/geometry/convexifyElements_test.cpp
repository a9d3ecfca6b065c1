/*
 * Gives convexifyElements flat polygons and judges the pieces by their convexity and summed area,
 * so that no particular choice of cuts is demanded. The property number given to addPolygon ties a
 * piece to its source polygon, since the pieces carry it over. area and convex drop one coordinate
 * by taking two axis indices, whose order must make a counter-clockwise polygon come out positive:
 * 0, 1 seen from +z and 1, 2 seen from +x.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ObjDB.h"
#include "geometry/PolyShape2.h"

namespace {

// Texture vertices are added even when the element gets none, one for each corner. In a mesh
// filled only through here a corner's texture index therefore equals its vertex index, which the
// check of the L's pieces relies on.
int addPolygon(ObjDB& mesh, const std::vector<Vector3>& corners, bool withTextures, int property) {
  std::vector<int> v, t;
  for (const Vector3& c : corners) {
    v.push_back(mesh.addVertex(c));
    t.push_back(mesh.addTextureVertex(Vector3(c.x, c.y, 0)));
  }
  return mesh.addElement(0, property, static_cast<int>(v.size()), v.data(),
                         withTextures ? static_cast<int>(t.size()) : 0, t.data(), 0, nullptr, 3);
}

// Area of a polygon of the mesh projected on the plane z = const (or any
// plane through a rotation: the tests use flat polygons only).
double area(const ObjDB& mesh, int e, int axisA, int axisB) {
  const ObjElement& el = mesh.elements[e];
  // Twice the signed area as a sum of cross products: a clockwise polygon gives a negative result,
  // so a piece turned over would lower the total.
  double sum = 0;
  for (int k = 0; k < el.count; ++k) {
    const Vector3& a = mesh.vertices[el.vertices[k]];
    const Vector3& b = mesh.vertices[el.vertices[(k + 1) % el.count]];
    sum += a[axisA] * b[axisB] - b[axisA] * a[axisB];
  }
  return 0.5 * sum;
}

bool convex(const ObjDB& mesh, int e, int axisA, int axisB) {
  const ObjElement& el = mesh.elements[e];
  for (int k = 0; k < el.count; ++k) {
    const Vector3& a = mesh.vertices[el.vertices[k]];
    const Vector3& b = mesh.vertices[el.vertices[(k + 1) % el.count]];
    const Vector3& c = mesh.vertices[el.vertices[(k + 2) % el.count]];
    // The cross product of the two edges meeting at b. A negative one is a right turn; the small
    // allowance lets corners in a straight line pass despite rounding.
    if ((b[axisA] - a[axisA]) * (c[axisB] - b[axisB]) - (b[axisB] - a[axisB]) * (c[axisA] - b[axisA]) < -1e-12)
      return false;
  }
  return true;
}

}  // namespace

TEST(convexifyElements, SplitsConcavePolygonsAndKeepsConvexOnes) {
  ObjDB source;
  addPolygon(source, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, true, 4);                        // convex
  addPolygon(source, {{0, 0, 2}, {2, 0, 2}, {2, 1, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}, true, 5);  // L
  addPolygon(source, {{0, 0, 3}, {1, 1, 3}, {2, 2, 3}}, false, 6);                                  // collinear
  // A concave polygon standing in the plane x = 5, run counter-clockwise seen from +x.
  addPolygon(source, {{5, 0, 0}, {5, 2, 0}, {5, 2, 2}, {5, 1, 1}, {5, 0, 2}}, false, 7);
  ObjDB target;
  EXPECT_EQ(convexifyElements(&source, &target), 0);
  // The vertex list is carried over whole, including the three corners of the collinear polygon
  // that gets no element.
  EXPECT_EQ(target.vertexCount(), source.vertexCount());
  EXPECT_EQ(target.textureVertexCount(), source.textureVertexCount());

  double lArea = 0, wallArea = 0;
  int lPieces = 0, wallPieces = 0;
  for (int e = 0; e < target.elementCount(); ++e) {
    const ObjElement& el = target.elements[e];
    EXPECT_EQ(el.type, 0);
    EXPECT_EQ(el.smoothingGroup, -1);
    EXPECT_NE(el.property, 6) << "the collinear polygon is dropped";
    if (el.property == 4) {
      EXPECT_EQ(el.count, 4);
      EXPECT_NE(el.textures, nullptr);
    } else if (el.property == 5) {
      ++lPieces;
      lArea += area(target, e, 0, 1);
      EXPECT_TRUE(convex(target, e, 0, 1));
      ASSERT_NE(el.textures, nullptr);  // the pieces reuse the corners' texture indices
      for (int k = 0; k < el.count; ++k) EXPECT_EQ(el.textures[k], el.vertices[k]);
    } else if (el.property == 7) {
      ++wallPieces;
      wallArea += area(target, e, 1, 2);
      EXPECT_TRUE(convex(target, e, 1, 2));
      EXPECT_EQ(el.textures, nullptr);
    }
  }
  // The L has one concave corner, (1, 1), so a single cut is enough. Its area is the 2 by 2 square
  // less the missing unit square: 4 - 1 = 3.
  EXPECT_EQ(lPieces, 2);
  EXPECT_DOUBLE_EQ(lArea, 3);
  EXPECT_GE(wallPieces, 2);
  // In y and z the wall is a 2 by 2 square less a notch of base 2 and height 1: 4 - 1 = 3.
  EXPECT_DOUBLE_EQ(wallArea, 3);
}

TEST(convexifyElements, LargePolygonsHaveNoCornerLimit) {
  // A comb of 2100 teeth: more corners than any fixed buffer held (4096).
  ObjDB source;
  std::vector<Vector3> corners;
  const int teeth = 2100;
  for (int k = 0; k < teeth; ++k) {
    corners.push_back(Vector3(k, 0, 0));
    corners.push_back(Vector3(k + 0.5, 1, 0));
  }
  // Two corners for each tooth and these three make 4203. The 2099 valleys between teeth are all
  // concave, so the polygon needs cutting along its whole length.
  corners.push_back(Vector3(teeth, 0, 0));
  corners.push_back(Vector3(teeth, -1, 0));
  corners.push_back(Vector3(0, -1, 0));
  std::reverse(corners.begin(), corners.end());  // counter-clockwise seen from +z
  addPolygon(source, corners, false, 1);
  ObjDB target;
  convexifyElements(&source, &target);
  double sum = 0;
  for (int e = 0; e < target.elementCount(); ++e) {
    EXPECT_TRUE(convex(target, e, 0, 1));
    sum += area(target, e, 0, 1);
  }
  // Each tooth is a triangle of area 0.5 standing on a strip 2100 long and 1 high: 1050 + 2100 =
  // 3150.
  EXPECT_NEAR(sum, teeth * 0.5 + teeth, 1e-6);
}
