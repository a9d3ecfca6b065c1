/*
 * Checks the mesh class by building small meshes from index runs, running one of its passes and
 * reading the element and normal arrays back directly. An element holds indices into the mesh's
 * vertex, texture and normal arrays, so tests that need geometry add vertices first and keep their
 * indices. The passes rewrite elements in place: they set normals or groups, or reorder the
 * elements by distance. Each test has meshes of its own, so no state passes between tests.
 */
#include "geometry/ObjDB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "MeshTestShapes.h"

namespace {

const double kPi = 3.14159265358979323846;

// Two triangles sharing vertex 0 (and only it), the second turned about the
// x axis by the given angle in degrees away from the first's plane.
void hinge(ObjDB& mesh, double degrees) {
  // The first triangle's normal is (0, 0, 1) and the second's (0, sin a, cos a), so the normals
  // are exactly a apart: at 0 the faces are coplanar, at 90 the second normal is (0, 1, 0).
  const double a = degrees * kPi / 180.0;
  mesh.addVertex(Vector3(0, 0, 0));
  mesh.addVertex(Vector3(1, 0, 0));
  mesh.addVertex(Vector3(0, 1, 0));
  mesh.addVertex(Vector3(-1, 0, 0));
  mesh.addVertex(Vector3(0, -std::cos(a), std::sin(a)));
  const int first[3] = {0, 1, 2};
  const int second[3] = {0, 3, 4};
  mesh.addElement(0, 0, 3, first, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(0, 0, 3, second, 0, nullptr, 0, nullptr, -1);
}

// Answers an index into the normal array, so equal results mean a shared entry, not merely equal
// directions. The element must already have a normal run, as the pointer is read unchecked.
int normalOf(const ObjDB& mesh, int element, int corner) { return mesh.elements.data[element].normals[corner]; }

}  // namespace

TEST(ObjDB, KeepsTextureAndNormalRunsOnlyWithTheFullCount) {
  ObjDB mesh;
  const int v[4] = {0, 1, 2, 3}, t[3] = {0, 1, 2}, n[4] = {3, 2, 1, 0};
  // Three texture indices for four vertices are not a full run, so the whole run is dropped: its
  // count reads 0 and its pointer null. The normal run has all four and keeps its order.
  EXPECT_EQ(mesh.addElement(0, 5, 4, v, 3, t, 4, n, 7), 0);
  int type, property, nv, nt, nn, group;
  int bv[4], bt[4], bn[4];
  mesh.getElement(0, &type, &property, &nv, bv, &nt, bt, &nn, bn, &group);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(property, 5);
  EXPECT_EQ(group, 7);
  EXPECT_EQ(nv, 4);
  EXPECT_EQ(nt, 0);
  ASSERT_EQ(nn, 4);
  EXPECT_EQ(bn[0], 3);
  EXPECT_EQ(bn[3], 0);
  int *pv, *pt, *pn;
  mesh.getElement2(0, &type, &property, &nv, &pv, &nt, &pt, &nn, &pn, nullptr);
  EXPECT_EQ(pt, nullptr);
  EXPECT_EQ(pn[1], 2);
  // A new element has distance -1 until sortFarToNear measures it.
  EXPECT_EQ(mesh.elements.data[0].distance, -1.0);
}

TEST(ObjDB, PoolChunksAndRunsLongerThanAChunk) {
  ObjDB mesh;
  EXPECT_EQ(mesh.pool.chunkSize, 2048);
  // After a reset the pool uses smaller chunks than a new mesh, so the lengths below fall just
  // under, at and past the 1024 limit.
  mesh.reset();
  EXPECT_EQ(mesh.pool.chunkSize, 1024);

  // Polygons longer than a chunk are kept whole and intact.
  for (int n : {1023, 1024, 1025, 5000}) {
    qrArrayClass<int> v;
    // Descending values differ at every position, so a shifted, cut or overwritten run is noticed.
    for (int i = 0; i < n; ++i) v.add(n - 1 - i);
    const int e = mesh.addElement(0, 0, n, v.data, n, v.data, 0, nullptr, -1);
    ASSERT_EQ(mesh.elements.data[e].count, n);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(mesh.elements.data[e].vertices[i], n - 1 - i);
      ASSERT_EQ(mesh.elements.data[e].textures[i], n - 1 - i);
    }
  }
  // Earlier runs are not disturbed by later chunks.
  EXPECT_EQ(mesh.elements.data[0].vertices[0], 1022);
}

TEST(ObjDB, CopyRebuildsEveryElement) {
  ObjDB a;
  meshtest::makeCube(a, true, true);
  a.elements.data[2].smoothingGroup = 11;
  ObjDB b;
  meshtest::makeSphere(b, 1.0, 4, 5);  // replaced whole
  b = a;
  ASSERT_EQ(b.elementCount(), 6);
  EXPECT_EQ(b.vertexCount(), 8);
  EXPECT_EQ(b.normalCount(), 6);
  EXPECT_EQ(b.elements.data[2].smoothingGroup, 11);
  for (int i = 0; i < 6; ++i) {
    // The contents must match while the pointers differ: a shared run would tie the copy to the
    // pool of the source.
    EXPECT_NE(b.elements.data[i].vertices, a.elements.data[i].vertices);  // own runs
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(b.elements.data[i].vertices[k], a.elements.data[i].vertices[k]);
      EXPECT_EQ(b.elements.data[i].textures[k], a.elements.data[i].textures[k]);
    }
  }
  const ObjDB& same = b;
  // Clearing the target before reading the source would lose all six elements here.
  b = same;  // assigning a mesh to itself keeps it
  EXPECT_EQ(b.elementCount(), 6);
  const ObjDB c(a);
  EXPECT_DOUBLE_EQ(meshtest::polygonArea(c), 6.0);
}

TEST(ObjDB, CreaseAngleDecidesSharedNormals) {
  struct Case {
    double crease;   // degrees; negative means 89.9
    double between;  // angle between the two faces' normals
    bool shared;
  };
  // The default limit of 89.9 joins faces at 89 degrees and parts them at 90, as a cube needs. A
  // limit of 0 still joins coplanar faces.
  const Case cases[] = {{-1, 89, true}, {-1, 90, false}, {30, 29, true}, {30, 31, false}, {0, 0, true}};
  for (const Case& c : cases) {
    ObjDB mesh;
    hinge(mesh, c.between);
    ASSERT_EQ(mesh.makeVertexNormals(c.crease, false), 0);
    EXPECT_EQ(normalOf(mesh, 0, 0) == normalOf(mesh, 1, 0), c.shared)
        << "crease " << c.crease << " between " << c.between;
    for (int i = 0; i < mesh.normalCount(); ++i) EXPECT_NEAR(mesh.normals.data[i].length(), 1.0, 1e-12);
  }
}

TEST(ObjDB, SmoothAllGivesOneNormalPerVertex) {
  ObjDB mesh;
  meshtest::makeCube(mesh, false, false);
  // Smooth-all overrides the crease: the cube's faces meet at 90 degrees, far past 10, yet share
  // normals.
  mesh.makeVertexNormals(10, true);
  EXPECT_EQ(mesh.normalCount(), 8);
  // Each cube corner's normal is the normalised sum of its three faces.
  for (int i = 0; i < mesh.elementCount(); ++i) {
    const ObjElement& e = mesh.elements.data[i];
    ASSERT_NE(e.normals, nullptr);
    for (int k = 0; k < e.count; ++k) {
      const Vector3 p = mesh.vertices.data[e.vertices[k]];
      // Turns a coordinate of 0 or 1 into -1 or 1. At (1, 1, 0) the faces +x, +y and -z meet, and
      // their normals sum to (1, 1, -1).
      const Vector3 expected = unit(Vector3(p.x * 2 - 1, p.y * 2 - 1, p.z * 2 - 1));
      const Vector3 got = mesh.normals.data[e.normals[k]];
      EXPECT_NEAR(distance(got, expected), 0.0, 1e-12);
    }
  }
  // Without smooth-all the cube's faces stay apart: one normal per corner.
  mesh.makeVertexNormals(-1, false);
  // Six faces of four corners give 24. The 8 normals of the first call are replaced, not added to.
  EXPECT_EQ(mesh.normalCount(), 24);
}

TEST(ObjDB, WireGroupsJoinThroughAnySharedVertex) {
  ObjDB flat;
  hinge(flat, 0);  // coplanar, sharing one corner
  meshtest::makeCube(flat, false, false, 1.0, Vector3(5, 5, 5));
  flat.makeWireGroups(-1);
  // A group takes the index of its first element, so both triangles are in group 0.
  EXPECT_EQ(flat.elements.data[0].smoothingGroup, 0);
  EXPECT_EQ(flat.elements.data[1].smoothingGroup, 0);
  // Cube faces meet at 90 degrees: each face is its own group.
  for (int i = 2; i < 8; ++i) EXPECT_EQ(flat.elements.data[i].smoothingGroup, i);
  // The limit now exceeds 90 degrees, so all six faces join under element 2, the first of the
  // cube.
  flat.makeWireGroups(91);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(flat.elements.data[i].smoothingGroup, 2);
}

TEST(ObjDB, SliverPolygons) {
  ObjDB mesh;
  mesh.addVertex(Vector3(0, 0, 0));
  mesh.addVertex(Vector3(1, 0, 0));
  mesh.addVertex(Vector3(2, 0, 0));
  mesh.addVertex(Vector3(0, 1, 0));
  const int line[3] = {0, 1, 2}, right[3] = {0, 1, 3};
  mesh.addElement(0, 0, 3, line, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(0, 0, 3, right, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(0, 0, 0, nullptr, 0, nullptr, 0, nullptr, -1);
  EXPECT_TRUE(mesh.isSliverPolygon(0, 1e-5));
  EXPECT_FALSE(mesh.isSliverPolygon(1, 1e-5));
  // An element without corners counts as a sliver, but an index outside the mesh answers false.
  EXPECT_TRUE(mesh.isSliverPolygon(2, 1e-5));
  EXPECT_FALSE(mesh.isSliverPolygon(3, 1e-5));
  EXPECT_FALSE(mesh.isSliverPolygon(-1, 1e-5));
  EXPECT_EQ(mesh.elementNormal(0), Vector3::zero());
  EXPECT_NEAR(mesh.elementNormal(1).z, 1.0, 1e-12);
  const Bounds3 box = mesh.elementBounds(1);
  EXPECT_EQ(box, Bounds3(Vector3(0, 0, 0), Vector3(1, 1, 0)));
}

TEST(ObjDB, SortFarToNearMeasuresFromTheEyeItIsGiven) {
  ObjDB mesh;
  // Three unit squares along x at 0, 10 and 20, each tagged by its property.
  for (int s = 0; s < 3; ++s) {
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = mesh.addVertex(Vector3(10.0 * s + (k == 1 || k == 2), (k >= 2), 0));
    mesh.addElement(0, s, 4, v, 0, nullptr, 0, nullptr, -1);
  }
  // Sorting moves the elements themselves, so the property tells which square stands where.
  auto order = [&] {
    std::vector<int> o;
    for (int i = 0; i < mesh.elementCount(); ++i) o.push_back(mesh.elements.data[i].property);
    return o;
  };
  Vector3 left(-100, 0, 0), right(100, 0, 0);
  mesh.sortFarToNear(right, Matrix4::identity());
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
  // A second sort from the other side must turn the order round.
  mesh.sortFarToNear(left, Matrix4::identity());
  EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));
  // The farthest square has its centre at (20.5, 0.5, 0), about 120.501 from the eye.
  EXPECT_NEAR(mesh.elements.data[0].distance, 120.5, 1e-2);
  // The matrix moves the mesh before it is measured.
  mesh.sortFarToNear(left, Matrix4::scale(-1, 1, 1));
  // Mirrored, the centres lie at x = -0.5, -10.5 and -20.5, so they are about 99.5, 89.5 and 79.5
  // from the eye.
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
}

TEST(ObjDB, DegenerateAndNonFiniteElementsNeverBreakThePasses) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ObjDB mesh;
  meshtest::makeCube(mesh, false, false);
  const int a = mesh.addVertex(Vector3(nan, 0, 0));
  const int b = mesh.addVertex(Vector3(1e308, -1e308, 1e308));
  const int c = mesh.addVertex(Vector3(inf, 0, -inf));
  const int bad[3] = {a, b, c};
  const int same[3] = {0, 0, 0};
  const int outside[3] = {0, 1, 999};  // refers past the vertices
  mesh.addElement(0, 0, 3, bad, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(0, 0, 3, same, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(0, 0, 3, outside, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(1, 0, 0, nullptr, 0, nullptr, 0, nullptr, -1);
  // The cube takes elements 0 to 5, so 8 is the one naming vertex 999. Element 6 is valid because
  // only its indices are judged, not its non-finite positions.
  EXPECT_FALSE(mesh.elementIndicesValid(8));
  EXPECT_TRUE(mesh.elementIndicesValid(6));
  mesh.makeVertexNormals(-1, false);
  mesh.makeWireGroups(-1);
  Vector3 eye(0, 0, 10);
  mesh.sortFarToNear(eye, Matrix4::identity());
  // Everything stays, in a proper far-to-near order.
  EXPECT_EQ(mesh.elementCount(), 10);
  for (int i = 1; i < mesh.elementCount(); ++i)
    EXPECT_FALSE(mesh.elements.data[i].distance > mesh.elements.data[i - 1].distance);
}
