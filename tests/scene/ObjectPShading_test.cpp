// The surface data objects give the software renderer: triangle gradients,
// default texture coordinates, world arrays and the interpolation record.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"
#include "materials/MaterialX.h"

namespace {

// The bound is strict and applies to the distance between the points, so one tolerance covers all
// three components. A failure prints both vectors, because the distance alone would not show which
// component is off.
void expectNear(const Vector3& a, const Vector3& b, double tolerance = 1e-9) {
  EXPECT_LT(distance(a, b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// A unit square in z = 0 as one quad, texture coordinates = positions,
// normals (0, 0, 1).
ObjectP* square(SceneX& scene) {
  auto* p = new ObjectP(&scene, "square");
  ObjDB& m = p->getMesh();
  for (const Vector3& v : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)}) {
    m.addVertex(v);
    m.addTextureVertex(v);
  }
  m.addNormal(Vector3(0, 0, 1));
  const int q[4] = {0, 1, 2, 3}, n[4] = {0, 0, 0, 0};
  // One index list serves positions and texture coordinates, while the four corners share normal
  // 0.
  m.addElement(0, 0, 4, q, 4, q, 4, n, -1);
  // The mesh was filled directly, so the flags are raised by hand. Without them the object would
  // have no notice that bounds and world arrays must follow the new vertices.
  p->makeDirty(Object::kBoundsStale | Object::kWorldStale);
  p->computeBounds(0);
  return p;
}

}  // namespace

TEST(ObjectPShading, TriangleGradients) {
  const Vector3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
  Vector3 u, v;
  ASSERT_EQ(Object::triangleGradient(p0, p1, p2, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), &u, &v), 0);
  expectNear(u, Vector3(1, 0, 0));
  expectNear(v, Vector3(0, 1, 0));
  // Only the texture value at p1 changes, from 1 to 2 over the same unit step in x, so the u
  // gradient doubles to (2, 0, 0).
  ASSERT_EQ(Object::triangleGradient(p0, p1, p2, Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 1, 0), &u, &v), 0);
  expectNear(u, Vector3(2, 0, 0));

  // Two ways to have no usable area: three points on one line, and a right triangle with legs of
  // 0.001, whose edge cross product has a length of only 1e-6.
  const struct {
    Vector3 a, b, c;
  } degenerate[] = {{Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)},
                    {Vector3(0, 0, 0), Vector3(0.001, 0, 0), Vector3(0, 0.001, 0)}};
  for (const auto& d : degenerate) {
    // Recognisable values put in beforehand show that a refused triangle leaves both outputs
    // untouched, so a caller may keep its defaults there.
    Vector3 keepU(7, 7, 7), keepV(8, 8, 8);
    EXPECT_EQ(Object::triangleGradient(d.a, d.b, d.c, p0, p1, p2, &keepU, &keepV), -1);
    EXPECT_EQ(keepU, Vector3(7, 7, 7));
    EXPECT_EQ(keepV, Vector3(8, 8, 8));
  }
}

TEST(ObjectPShading, WorldArraysTurnWithTheObjectAndGradientsDoNot) {
  SceneX scene;
  ObjectP* p = square(scene);
  expectNear(p->getWorldUGradient().data[0], Vector3(1, 0, 0));
  expectNear(p->getWorldVGradient().data[2], Vector3(0, 1, 0));
  p->localTransform().setRotation(Vector3(0, 90, 0));
  p->makeDirty(Object::kWorldStale);
  const qrArrayClass<Vector3>& world = p->getWorldVertex(nullptr, false, true);
  expectNear(world.data[1], Vector3(0, 0, -1), 1e-6);  // x turns into -z about y
  // The same quarter turn about y carries the normal from z to x. The gradient below still reads
  // (1, 0, 0), since it stays in object space.
  expectNear(p->getWorldNormal().data[0], Vector3(1, 0, 0), 1e-6);
  expectNear(p->getWorldUGradient().data[0], Vector3(1, 0, 0));
  EXPECT_EQ(p->getDirtyFlags() & Object::kWorldStale, 0u);
}

TEST(ObjectPShading, DefaultTextureCoordinatesProjectFromTheYAxis) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "imported");
  ObjDB& m = p->getMesh();
  // The divisor is slightly larger than pi, so this comes to about 0.2499999963 and not 0.25. The
  // 1e-12 tolerance below is tight enough to tell the two apart.
  const double quarter = 0.5 * std::acos(0.0) / 3.1415927;
  const struct {
    Vector3 position;
    double u, v;
  } cases[] = {{Vector3(0, 0, 5), 0.5, 0.5},
               {Vector3(5, 0, 0), 0.5 + quarter, 0.5},
               {Vector3(-5, 0, 0), 0.5 - quarter, 0.5},
               {Vector3(0, 5, 0), 0.5 - quarter, 1.0},
               {Vector3(0, -5, 0), 0.5 - quarter, 0.0}};
  for (const auto& c : cases) m.addVertex(c.position);
  // Between them the two triangles use all five vertices, and neither brings texture corners of
  // its own.
  const int tri[3] = {0, 1, 3}, other[3] = {2, 4, 0};
  m.addElement(0, 0, 3, tri, 0, nullptr, 0, nullptr, -1);
  m.addElement(0, 0, 3, other, 0, nullptr, 0, nullptr, -1);
  p->addDefaultTexCoordsIfNecessary();
  ASSERT_EQ(m.textureVertexCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(m.textureVertices.data[i].x, cases[i].u, 1e-12) << i;
    EXPECT_NEAR(m.textureVertices.data[i].y, cases[i].v, 1e-12) << i;
  }
  // These two bounds pin the rounded pi itself: 0.5 + quarter is about 0.7499999963, just short of
  // three quarters.
  EXPECT_GT(cases[1].u, 0.7499999);
  EXPECT_LT(cases[1].u, 0.75);
  // One texture vertex is made per position, in the same order, so a corner's texture index equals
  // its vertex index.
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.elements.data[e].textures[k], m.elements.data[e].vertices[k]);
  // New coordinates make the world data stale again, and the gradient array asked for next has
  // five entries, one for each texture vertex.
  EXPECT_NE(p->getDirtyFlags() & Object::kWorldStale, 0u);
  EXPECT_EQ(p->getWorldUGradient().count, 5);
  // A mesh that has texture coordinates keeps them.
  m.textureVertices.data[0] = Vector3(9, 9, 0);
  // The second call must do nothing, or the hand-set (9, 9, 0) would be projected over.
  p->addDefaultTexCoordsIfNecessary();
  EXPECT_EQ(m.textureVertices.data[0], Vector3(9, 9, 0));
}

TEST(ObjectPShading, InterpolationRecordOfAFanTriangle) {
  SceneX scene;
  auto* front = new MaterialX(&scene, "front");
  // A bump map wants the footprint and the gradients.
  front->setFlags(front->getFlags() | MaterialX::kBumpMapFlag);
  new MaterialX(&scene, "back");
  ObjectP* p = square(scene);
  p->setMtlListName(0, "front", true);
  p->setMtlListName(0, "back", false);
  p->localTransform().setTranslation(Vector3(10, 0, 0));
  p->makeDirty(Object::kWorldStale);

  ShadingInfo sample;
  sample.element = 0;
  sample.subTriangle = 1;  // corners 0, 2, 3
  ShadingInterpTriangle r;
  p->getShadingInterpTriangle(&sample, &r);
  EXPECT_EQ(r.object, p);
  EXPECT_EQ(r.material, front);
  EXPECT_EQ(r.wanted, ShadingInfo::kWantFootprint | ShadingInfo::kWantGradients);
  EXPECT_FALSE(r.backFacing);
  // The record starts at the triangle's last corner and holds the other two as differences from
  // it. Corner 3 is (0, 1, 0), and the move by 10 along x makes it (10, 1, 0).
  expectNear(r.posBase, Vector3(10, 1, 0));
  expectNear(r.posEdge0, Vector3(0, -1, 0));  // corner 0 less corner 3
  expectNear(r.posEdge1, Vector3(1, 0, 0));   // corner 2 less corner 3
  expectNear(r.normBase, Vector3(0, 0, 1));
  expectNear(r.normEdge0, Vector3::zero());
  expectNear(r.uvBase, Vector3(0, 1, 0));
  expectNear(r.uvEdge1, Vector3(1, 1, 0) - Vector3(0, 1, 0));
  expectNear(r.uGradBase, Vector3(1, 0, 0));

  // Evaluated at the weights of corner 2 the record gives corner 2.
  const double ca[4] = {0, 0, 0.1, 0.1}, cb[4] = {1, 0.9, 0.9, 1};
  ShadingInfo at;
  // Weights 0 and 1 give base + edge1 = (10, 1, 0) + (1, 0, 0) = (11, 1, 0). The four ca/cb pairs
  // are the footprint corners and give texture points (1, 1), (0.9, 1), (0.9, 0.9) and (1, 0.9),
  // hence the minimum and maximum below.
  r.getInfo(at, 0, 1, ca, cb);
  expectNear(at.position, Vector3(11, 1, 0));
  expectNear(at.normal, Vector3(0, 0, 1));
  expectNear(at.uvMin, Vector3(0.9, 0.9, 0));
  expectNear(at.uvMax, Vector3(1, 1, 0));
  // Corner 2 has (1, 1) in the mesh, yet texCoord reads (1, 0): v is turned over here, while uvMin
  // and uvMax keep the mesh's direction.
  expectNear(at.texCoord, Vector3(1, 0, 0));

  // Facing away: normals turn, the material stays the front one.
  sample.backFacing = 1;
  p->getShadingInterpTriangle(&sample, &r);
  EXPECT_TRUE(r.backFacing);
  EXPECT_EQ(r.material, front);
  expectNear(r.normBase, Vector3(0, 0, -1));

  // A material that wants nothing: texture fields stay zero.
  front->setFlags(MaterialX::kDiffuseFlag);
  sample.backFacing = 0;
  p->getShadingInterpTriangle(&sample, &r);
  expectNear(r.uvBase, Vector3::zero());
  expectNear(r.uvEdge0, Vector3::zero());
  expectNear(r.uGradBase, Vector3::zero());

  // An element past the last is the last.
  sample.element = 1;
  p->getShadingInterpTriangle(&sample, &r);
  // The correction is written back into the sample, not just used for the record. With a single
  // element, index 1 becomes 0.
  EXPECT_EQ(sample.element, 0);
}

TEST(ObjectPShading, DirectSampleAgreesWithTheRecord) {
  SceneX scene;
  ObjectP* p = square(scene);
  // A turn about all three axes mixes the components, so a swapped axis or a missed transform
  // would show in the comparison.
  p->localTransform().setRotation(Vector3(30, 20, 10));
  p->makeDirty(Object::kWorldStale);
  ShadingInfo direct;
  direct.element = 0;
  direct.subTriangle = 0;
  direct.wanted = ShadingInfo::kWantFootprint | ShadingInfo::kWantGradients | ShadingInfo::kWantCorners;
  // The direct call takes float weights and the record takes doubles. 0.2f is off from 0.2 by
  // about 3e-9, which is why the results are compared to 1e-6 and not more closely.
  const float ca[4] = {0.2f, 0.2f, 0.3f, 0.3f}, cb[4] = {0.3f, 0.4f, 0.4f, 0.3f};
  p->getShadingInfo(&direct, 0.25, 0.35, ca, cb);

  ShadingInfo viaRecord = direct;
  ShadingInterpTriangle r;
  p->getShadingInterpTriangle(&viaRecord, &r);  // no material: want stays
  const double da[4] = {0.2, 0.2, 0.3, 0.3}, db[4] = {0.3, 0.4, 0.4, 0.3};
  r.getInfo(viaRecord, 0.25, 0.35, da, db);
  expectNear(direct.position, viaRecord.position, 1e-6);
  expectNear(direct.normal, viaRecord.normal, 1e-6);
  expectNear(direct.uvMin, viaRecord.uvMin, 1e-6);
  expectNear(direct.uvMax, viaRecord.uvMax, 1e-6);
  expectNear(direct.texCoord, viaRecord.texCoord, 1e-6);
  for (int c = 0; c < 4; ++c) expectNear(direct.cornerPositions[c], viaRecord.cornerPositions[c], 1e-6);
  // The length is held to 1e-12, far tighter than the comparisons above, so float weights must not
  // leave the normal off unit length.
  EXPECT_NEAR(direct.normal.length(), 1, 1e-12);
}
