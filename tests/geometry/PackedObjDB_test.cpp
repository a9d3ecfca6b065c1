/*
 * Checks the conversion of a mesh into flat vertex, index and primitive arrays, either whole or
 * cut into the cells of a grid. Packing walks the elements, may ask an object for each one's
 * material, and looks every corner up by hash so that equal corners share a vertex. Tiled packing
 * first cuts each polygon, and the cutting steps are also called directly here, with pieces
 * delivered through a callback. Surface area is the main measure: cutting must neither lose nor
 * double any of it. The hash function and the generic hash table are tested last.
 */
#include "geometry/PackedObjDB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "MeshTestShapes.h"
#include "geometry/ElementMaterialSource.h"
#include "geometry/ObjDB.h"
#include "geometry/tile3d.h"

namespace {

struct TestMaterial : MaterialStyleSource {
  int style;
  explicit TestMaterial(int s) : style(s) {}
  int materialStyle() const override { return style; }
};

// An object whose elements take the material of their property: property 1
// is cartoon, property 0 plain, anything else has no material.
struct TestObject : ElementMaterialSource {
  // Held by reference, so the mesh must outlive this object, and elements are looked up by their
  // current index.
  const ObjDB& mesh;
  TestMaterial plain{0}, cartoon{MaterialStyleSource::kCartoonStyle};
  // Counts the material requests, so that a test can tell how often packing asks.
  int asked = 0;
  explicit TestObject(const ObjDB& m) : mesh(m) {}
  MaterialStyleSource* getElementMtl(int element, bool resolve) override {
    EXPECT_TRUE(resolve);
    ++asked;
    const int p = mesh.elements.data[element].property;
    return p == 0 ? &plain : p == 1 ? static_cast<MaterialStyleSource*>(&cartoon) : nullptr;
  }
};

// A square in the z = 0 plane from (x0, y0) to (x1, y1), counter-clockwise.
int addSquare(ObjDB& mesh, double x0, double y0, double x1, double y1, int property = 0) {
  // Every call adds four vertices of its own, so neighbouring squares never share indices in the
  // mesh.
  int v[4];
  v[0] = mesh.addVertex(Vector3(x0, y0, 0));
  v[1] = mesh.addVertex(Vector3(x1, y0, 0));
  v[2] = mesh.addVertex(Vector3(x1, y1, 0));
  v[3] = mesh.addVertex(Vector3(x0, y1, 0));
  return mesh.addElement(0, property, 4, v, 0, nullptr, 0, nullptr, -1);
}

// The context is the vector to fill. Each piece is copied into it, so it can be examined after the
// cutting has returned, and pieces from several cuts pile up unless the vector is cleared.
void collect(void* context, const MeshPolygon& piece) {
  static_cast<std::vector<MeshPolygon>*>(context)->push_back(piece);
}

}  // namespace

TEST(PackedObjDB, SharesCornersThatAgreeInEverything) {
  ObjDB mesh;
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)}) mesh.addVertex(p);
  mesh.addNormal(Vector3(0, 0, 1));
  // The two triangles have corners 0 and 2 in common, so six indices need only four packed
  // vertices.
  const int a[3] = {0, 1, 2}, b[3] = {0, 2, 3}, n[3] = {0, 0, 0};
  mesh.addElement(0, 3, 3, a, 0, nullptr, 3, n, -1);
  mesh.addElement(0, 3, 3, b, 0, nullptr, 3, n, -1);
  PackedObjDB packed;
  // The answer tells whether texture coordinates were generated. Without an object and a light
  // direction there are none.
  EXPECT_FALSE(packed.pack(mesh, nullptr, nullptr, nullptr));
  EXPECT_EQ(packed.vertices.count, 4);
  EXPECT_EQ(packed.indices.count, 6);
  ASSERT_EQ(packed.primitives.count, 2);
  EXPECT_EQ(packed.primitives.data[1].property, 3);
  EXPECT_EQ(packed.primitives.data[1].count, 3);
  EXPECT_EQ(packed.indices.data[3], packed.indices.data[0]);
  EXPECT_EQ(packed.bounds, Bounds3(Vector3(0, 0, 0), Vector3(1, 1, 0)));

  // A normal that differs only after the float conversion keeps its vertex apart.
  PackedObjDB other;
  EXPECT_EQ(other.findOrAddVertex(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3::zero()), 0);
  // Corners are compared as floats: 1 + 1e-12 rounds to 1 and finds vertex 0, while 1e-6 in y
  // survives the conversion and makes vertex 1.
  EXPECT_EQ(other.findOrAddVertex(Vector3(0, 0, 0), Vector3(0, 0, 1 + 1e-12), Vector3::zero()), 0);
  EXPECT_EQ(other.findOrAddVertex(Vector3(0, 0, 0), Vector3(0, 1e-6, 1), Vector3::zero()), 1);
  // Every packed mesh shares only with its own vertices.
  PackedObjDB third;
  EXPECT_EQ(third.findOrAddVertex(Vector3(5, 5, 5), Vector3(0, 0, 1), Vector3::zero()), 0);
  // The position is already in the third mesh, but here it is new and becomes vertex 2 after the
  // two above.
  EXPECT_EQ(other.findOrAddVertex(Vector3(5, 5, 5), Vector3(0, 0, 1), Vector3::zero()), 2);
  // A reset must empty the lookup together with the vertices, or an old entry could answer with an
  // index that no longer exists.
  other.reset();
  EXPECT_EQ(other.findOrAddVertex(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3::zero()), 0);
}

TEST(PackedObjDB, CartoonMaterialsGetCoordinatesFromTheirNormals) {
  ObjDB mesh;
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}) mesh.addVertex(p);
  mesh.addNormal(Vector3(0, 0, 1));
  mesh.addNormal(Vector3(0, 0, -1));
  mesh.addTextureVertex(Vector3(0.25, 0.75, 0));
  const int v[3] = {0, 1, 2}, t[3] = {0, 0, 0}, up[3] = {0, 0, 0}, down[3] = {1, 1, 1};
  mesh.addElement(0, 1, 3, v, 3, t, 3, up, -1);        // cartoon, facing the light
  mesh.addElement(0, 1, 3, v, 3, t, 3, down, -1);      // cartoon, facing away
  mesh.addElement(0, 0, 3, v, 3, t, 3, up, -1);        // plain: its own coordinates
  mesh.addElement(0, 1, 3, v, 0, nullptr, 3, up, -1);  // cartoon without a texture run

  TestObject object(mesh);
  Vector3 light(0, 0, 1);
  PackedObjDB packed;
  EXPECT_TRUE(packed.pack(mesh, &object, &light, nullptr));
  // One request for each element, not one for each corner.
  EXPECT_EQ(object.asked, 4);
  auto uvOf = [&](int primitive) {
    // The factor 3 holds because every primitive here is a triangle and their indices lie in
    // element order.
    const PackedVertex& p = packed.vertices.data[packed.indices.data[primitive * 3]];
    return std::pair<float, float>(p.u, p.v);
  };
  // A normal along the light gives 0.99 and one against it 0.01, so the generated values stop
  // short of 1 and 0. Both coordinates get the same value.
  EXPECT_EQ(uvOf(0), std::make_pair(0.99f, 0.99f));
  EXPECT_EQ(uvOf(1), std::make_pair(0.01f, 0.01f));
  EXPECT_EQ(uvOf(2), std::make_pair(0.25f, 0.75f));
  // Generation needs a texture run to replace: without one the coordinates stay 0 even for a
  // cartoon material.
  EXPECT_EQ(uvOf(3), std::make_pair(0.0f, 0.0f));

  // The matrix turns the normals before they meet the direction.
  Matrix4 flip = Matrix4::scale(1, 1, -1);
  // Packing again replaces the earlier contents. Mirroring z turns the first element's normal from
  // (0, 0, 1) to (0, 0, -1), away from the light.
  EXPECT_TRUE(packed.pack(mesh, &object, &light, &flip));
  EXPECT_EQ(uvOf(0), std::make_pair(0.01f, 0.01f));
  // Without a direction nothing is generated.
  EXPECT_FALSE(packed.pack(mesh, &object, nullptr, nullptr));
  EXPECT_EQ(uvOf(0), std::make_pair(0.25f, 0.75f));
  // Tiled packing generates the same coordinates.
  EXPECT_TRUE(packed.tileAndPack(mesh, Vector3(0.5, 0.5, 0.5), Vector3::zero(), &object, &light, nullptr));
}

TEST(PackedObjDB, TiledSquareFallsIntoFourCells) {
  ObjDB mesh;
  addSquare(mesh, 5, 5, 15, 15, 6);
  PackedObjDB packed;
  packed.tileAndPack(mesh, Vector3(10, 10, 10), Vector3::zero(), nullptr, nullptr, nullptr);
  // The planes x = 10 and y = 10 halve the square both ways, giving four 5 by 5 pieces of area 25.
  // It lies flat, so z adds no cut.
  ASSERT_EQ(packed.primitives.count, 4);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(packed.primitives.data[p].count, 4);
    EXPECT_EQ(packed.primitives.data[p].property, 6);
  }
  EXPECT_EQ(packed.vertices.count, 9);  // the 3 × 3 corners, shared
  EXPECT_DOUBLE_EQ(meshtest::packedArea(packed), 100.0);

  struct Case {
    Vector3 size;
    int pieces;
  };
  // A size of zero or less leaves that axis uncut, so (-10, 10, 1) cuts only at y = 10. With (2.5,
  // 5, 100) the planes x = 7.5, 10 and 12.5 make four columns and y = 10 two rows: 8 pieces. The
  // sides at 5 and 15 lie on planes and add none.
  const Case cases[] = {{Vector3(0, 10, 10), 2},
                        {Vector3(10, 0, 0), 2},
                        {Vector3(0, 0, 0), 1},
                        {Vector3(-10, 10, 1), 2},
                        {Vector3(2.5, 5, 100), 8}};
  for (const Case& c : cases) {
    packed.tileAndPack(mesh, c.size, Vector3::zero(), nullptr, nullptr, nullptr);
    EXPECT_EQ(packed.primitives.count, c.pieces) << c.size.x << " " << c.size.y;
    EXPECT_NEAR(meshtest::packedArea(packed), 100.0, 1e-9);
  }
}

TEST(PackedObjDB, CuttingDropsARepeatedLastCorner) {
  MeshPolygon polygon;
  polygon.property = 2;
  for (const Vector3& p :
       {Vector3(5, 5, 0), Vector3(15, 5, 0), Vector3(15, 15, 0), Vector3(5, 15, 0), Vector3(5.01, 5.01, 0)})
    polygon.positions.add(p);
  std::vector<MeshPolygon> pieces;
  // The last corner is about 0.014 from the first, near enough to count as the same point. It is
  // removed from the caller's polygon itself, which is why the count below drops from 5 to 4.
  cutElement(0, polygon, Vector3(10, 10, 10), Vector3::zero(), collect, &pieces);
  EXPECT_EQ(polygon.vertexCount(), 4);
  ASSERT_EQ(pieces.size(), 4u);
  for (const MeshPolygon& p : pieces) {
    EXPECT_EQ(p.vertexCount(), 4);
    EXPECT_EQ(p.property, 2);
  }
  // A corner on a cell's upper plane belongs to the next cell.
  MeshPolygon edge;
  for (const Vector3& p : {Vector3(10, 0, 0), Vector3(20, 0, 0), Vector3(20, 5, 0)}) edge.positions.add(p);
  pieces.clear();
  cutElement(0, edge, Vector3(10, 10, 10), Vector3::zero(), collect, &pieces);
  // The triangle touches the planes x = 10 and x = 20 without crossing either, so it stays whole
  // and leaves no empty piece in the next cell.
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].vertexCount(), 3);
}

TEST(PackedObjDB, SeamsLeaveNoCracks) {
  // Corners just inside a cut plane: every seam point is kept, so the
  // pieces on both sides of each plane meet and cover the polygon exactly.
  struct Case {
    Vector3 a, b, c;
  };
  const Case cases[] = {
      {Vector3(0, 0, 0), Vector3(9.999, 40, 0), Vector3(-20, 30, 0)},
      {Vector3(10.0001, -3, 0), Vector3(29.99, 19.98, 0), Vector3(-0.01, 9.995, 0)},
      {Vector3(10, 0, 0), Vector3(20, 10, 0), Vector3(0, 20, 0)},  // corners on the planes
  };
  for (const Case& c : cases) {
    MeshPolygon polygon;
    polygon.positions.add(c.a);
    polygon.positions.add(c.b);
    polygon.positions.add(c.c);
    // Measured before the cut, because cutElement may take a corner off the polygon it is given.
    const double whole = meshtest::area(polygon.positions);
    std::vector<MeshPolygon> pieces;
    cutElement(0, polygon, Vector3(10, 10, 10), Vector3::zero(), collect, &pieces);
    double sum = 0;
    for (const MeshPolygon& p : pieces) sum += meshtest::area(p.positions);
    // The bound is relative and very tight: dropping a seam point 0.001 from a corner would lose
    // far more area than this allows.
    EXPECT_NEAR(sum, whole, whole * 1e-12);
  }
}

TEST(PackedObjDB, InterpolatesTexturesAndNormalsAtCuts) {
  MeshPolygon polygon;
  polygon.property = 0;
  const Vector3 corners[3] = {Vector3(0, 0, 0), Vector3(20, 0, 0), Vector3(0, 20, 0)};
  for (int k = 0; k < 3; ++k) {
    polygon.positions.add(corners[k]);
    polygon.textures.add(Vector3(corners[k].x / 20, corners[k].y / 20, 0));
    // Only corner 1 has a different normal, so a cut along edge 0 has to blend two directions.
    polygon.normals.add(k == 1 ? Vector3(1, 0, 0) : Vector3(0, 0, 1));
  }
  MeshPolygon piece;
  // The arguments after the piece are the edge, the plane's coordinate and the axis. Edge 0 runs
  // from x = 0 to 20, so x = 10 is halfway and the texture coordinate is 0.5.
  interpPoint(polygon, piece, 0, 10, 0);
  ASSERT_EQ(piece.vertexCount(), 1);
  EXPECT_EQ(piece.positions.data[0], Vector3(10, 0, 0));
  EXPECT_EQ(piece.textures.data[0], Vector3(0.5, 0, 0));
  EXPECT_NEAR(piece.normals.data[0].length(), 1.0, 1e-12);
  // Halfway between (0, 0, 1) and (1, 0, 0) lies (0.5, 0, 0.5), only 0.707 long. It is scaled back
  // to unit length, which makes x the square root of 0.5.
  EXPECT_NEAR(piece.normals.data[0].x, std::sqrt(0.5), 1e-12);
  interpPoint(polygon, piece, 0, 10.01, 0);  // repeats the last corner: not added
  // The last edge wraps round to corner 0. It runs down from y = 20, so y = 5 lies three quarters
  // of the way along.
  interpPoint(polygon, piece, 2, 5, 1);      // edge 2 -> 0 runs along x = 0
  EXPECT_EQ(piece.vertexCount(), 2);
  EXPECT_EQ(piece.positions.data[1], Vector3(0, 5, 0));
}

TEST(PackedObjDB, CubeAndSphereDrawTheSameSurfaceWholeAndTiled) {
  ObjDB cube;
  meshtest::makeCube(cube, true, true, 30.0, Vector3(-7, 3, 1));
  ObjDB sphere;
  meshtest::makeSphere(sphere, 40.0, 12, 16);
  // Gives the sphere a normal run, so its cuts have normals to blend too.
  sphere.makeVertexNormals(-1, false);
  for (const ObjDB* mesh : {&cube, &sphere}) {
    const double surface = meshtest::polygonArea(*mesh);
    PackedObjDB whole, tiled;
    whole.pack(*mesh, nullptr, nullptr, nullptr);
    // Packing does not split polygons into triangles: each element becomes one primitive with all
    // its corners.
    EXPECT_EQ(whole.primitives.count, mesh->elementCount());
    // Packed positions are floats, so the area can match the double-precision surface only to a
    // relative tolerance.
    EXPECT_NEAR(meshtest::packedArea(whole), surface, surface * 1e-6);
    tiled.tileAndPack(*mesh, Vector3(15, 15, 25), Vector3::zero(), nullptr, nullptr, nullptr);
    EXPECT_GT(tiled.primitives.count, whole.primitives.count);
    EXPECT_NEAR(meshtest::packedArea(tiled), surface, surface * 1e-5);

    ObjDB cut;
    // Makes the same cuts but writes the pieces to another mesh instead of packed arrays; 0 means
    // success.
    EXPECT_EQ(tile3d(*mesh, cut, Vector3(15, 15, 25), Vector3::zero()), 0);
    EXPECT_NEAR(meshtest::polygonArea(cut), surface, surface * 1e-5);
  }
}

TEST(PackedObjDB, LargePolygonsAreCutWithoutBound) {
  // A disc of 3000 corners (far more than any fixed piece buffer) with
  // textures and normals, cut into many cells.
  ObjDB mesh;
  qrArrayClass<int> v, t, n;
  mesh.addNormal(Vector3(0, 0, 1));
  const int corners = 3000;
  for (int k = 0; k < corners; ++k) {
    const double a = 2 * 3.14159265358979323846 * k / corners;
    // Each corner gets its own vertex and texture vertex, while all of them share the single
    // normal.
    v.add(mesh.addVertex(Vector3(50 * std::cos(a), 50 * std::sin(a), 0)));
    t.add(mesh.addTextureVertex(Vector3(std::cos(a), std::sin(a), 0)));
    n.add(0);
  }
  mesh.addElement(0, 0, corners, v.data, corners, t.data, corners, n.data, -1);
  const int line[2] = {0, 1};
  mesh.addElement(1, 0, 2, line, 0, nullptr, 0, nullptr, -1);  // lines are not tiled
  const double surface = meshtest::polygonArea(mesh);
  PackedObjDB packed;
  // The origin shifts the grid: along x and y the planes lie at 1, 8, 15 and so on, and at -6, -13
  // the other way.
  packed.tileAndPack(mesh, Vector3(7, 7, 7), Vector3(1, 1, 1), nullptr, nullptr, nullptr);
  EXPECT_NEAR(meshtest::packedArea(packed), surface, surface * 1e-6);
  // Uncut it stays one polygon of all its corners.
  packed.tileAndPack(mesh, Vector3(0, 0, 0), Vector3::zero(), nullptr, nullptr, nullptr);
  // The count of 1 also shows that the line element is left out, even when nothing is cut.
  ASSERT_EQ(packed.primitives.count, 1);
  EXPECT_EQ(packed.primitives.data[0].count, corners);
  ObjDB cut;
  tile3d(mesh, cut, Vector3(3, 3, 3), Vector3::zero());
  EXPECT_NEAR(meshtest::polygonArea(cut), surface, surface * 1e-6);
  // Every cut point must carry a texture coordinate of its own, so both arrays grow in step.
  EXPECT_EQ(cut.textureVertexCount(), cut.vertexCount());
}

TEST(PackedObjDB, NonFiniteAndHugeCoordinatesNeitherCrashNorHang) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ObjDB mesh;
  addSquare(mesh, 0, 0, 1, 1);
  addSquare(mesh, -1e300, -1e300, 1e300, 1e300);
  addSquare(mesh, 0, 0, 1e7, 1e7);  // millions of cells: left whole
  addSquare(mesh, nan, 0, 1, nan);
  addSquare(mesh, -inf, 0, inf, 1);
  addSquare(mesh, 2, 2, 2, 2);  // all corners in one point
  const int outside[3] = {0, 1, 99};
  mesh.addElement(0, 0, 3, outside, 0, nullptr, 0, nullptr, -1);
  PackedObjDB packed;
  packed.tileAndPack(mesh, Vector3(15, 15, 25), Vector3::zero(), nullptr, nullptr, nullptr);
  EXPECT_GE(packed.primitives.count, 4);
  // Cutting the largest squares cell by cell would far exceed this bound, so it shows that they
  // were not divided.
  EXPECT_LT(packed.primitives.count, 100000);
  packed.pack(mesh, nullptr, nullptr, nullptr);
  EXPECT_EQ(packed.primitives.count, 6);  // the element outside the mesh is left out
  // Corners that are not finite must still get a usable index, since drawing reads the vertices
  // through these.
  for (int i = 0; i < packed.indices.count; ++i) ASSERT_LT(packed.indices.data[i], packed.vertices.count);
  ObjDB cut;
  // At this width even the unit square would span 1e300 cells, so the number of cells has to be
  // judged before any cutting starts.
  tile3d(mesh, cut, Vector3(1e-300, 15, 25), Vector3::zero());
  EXPECT_GE(cut.elementCount(), 4);
  // A size or origin that is not a number must not stop the polygons from being packed.
  Vector3 nanSize(nan, 1, 1);
  packed.tileAndPack(mesh, nanSize, Vector3(0, nan, 0), nullptr, nullptr, nullptr);
  EXPECT_GE(packed.primitives.count, 4);
}

TEST(PackedObjDB, VertexHashAndHashTable) {
  EXPECT_EQ(vertexHash(PackedVertex{0, 0, 0, 0, 0, 0, 0, 0}), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = 3e38f;
  for (const PackedVertex& p : {PackedVertex{1, 2, 3, 4, 5, 6, 7, 8}, PackedVertex{-1, -2, -3, -4, -5, -6, -7, -8},
                                PackedVertex{nan, nan, 0, 0, 1, big, -big, big}}) {
    // The result picks a bucket, so it has to lie in range even for negative, huge or NaN
    // coordinates.
    const int h = vertexHash(p);
    EXPECT_GE(h, 0);
    EXPECT_LT(h, kVertexHashBuckets);
  }
  // 383 + 421 = 804, and -804 wraps to 4093 - 804.
  EXPECT_EQ(vertexHash(PackedVertex{1, 1, 0, 0, 0, 0, 0, 0}), 804);
  EXPECT_EQ(vertexHash(PackedVertex{-1, -1, 0, 0, 0, 0, 0, 0}), 4093 - 804);

  hashEntry* table[4] = {nullptr, nullptr, nullptr, nullptr};
  // The answer is the number of entries freed, which is 0 for a table of empty buckets.
  EXPECT_EQ(hashDelete(table, 4, nullptr, nullptr), 0);
  int a = 1, b = 2;
  // The caller chooses the bucket. Both entries go into bucket 1, so they have to be told apart by
  // key.
  EXPECT_EQ(hashEnter(table, &a, &b, 1), 0);
  EXPECT_EQ(hashEnter(table, &b, &a, 1), 0);
  void* found = nullptr;
  EXPECT_EQ(hashRetrieve(table, &a, &found, 1, nullptr, nullptr), 1);
  EXPECT_EQ(found, &b);
  // Only the named bucket is searched: the same key is not found in bucket 2.
  EXPECT_EQ(hashRetrieve(table, &a, &found, 2, nullptr, nullptr), 0);
  // Static, so the lambda below can count without capturing anything and still convert to a plain
  // function pointer.
  static int released = 0;
  EXPECT_EQ(hashRemove(
                table, &b, 1, voidEqual, [](void*) { ++released; }, nullptr, nullptr),
            1);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(hashRemove(table, &b, 1, nullptr, nullptr, nullptr, nullptr), 0);
  // One entry was removed above, so only the one with key &a is left to free. Its bucket is set to
  // null, leaving the table ready for use again.
  EXPECT_EQ(hashDelete(table, 4, nullptr, nullptr), 1);
  EXPECT_EQ(table[1], nullptr);
}
