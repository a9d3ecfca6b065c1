// The marquee frustum: its planes from four rays, polygons clipped into it
// and meshes tested against it.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ObjDB.h"
#include "scene/CameraX.h"
#include "scene/Frustum.h"
#include "scene/SceneX.h"

namespace {

// A box-shaped frustum looking down -z: x and y within [-1, 1], z from -1
// (near) to -10 (far); rays through the top-left, top-right, bottom-left
// and bottom-right corners.
Frustum boxFrustum() {
  return Frustum(Ray(Vector3(-1, 1, -1), Vector3(-1, 1, -10)), Ray(Vector3(1, 1, -1), Vector3(1, 1, -10)),
                 Ray(Vector3(-1, -1, -1), Vector3(-1, -1, -10)), Ray(Vector3(1, -1, -1), Vector3(1, -1, -10)));
}

qrArrayClass<Vector3> polygon(std::initializer_list<Vector3> points) {
  qrArrayClass<Vector3> out;
  for (const Vector3& p : points) out.add(p);
  return out;
}

void addTriangle(ObjDB& mesh, const Vector3& a, const Vector3& b, const Vector3& c) {
  const int first = mesh.vertexCount();
  mesh.addVertex(a);
  mesh.addVertex(b);
  mesh.addVertex(c);
  const int v[3] = {first, first + 1, first + 2};
  mesh.addElement(0, 0, 3, v, 0, nullptr, 0, nullptr, -1);
}

bool signedInside(const Frustum& f, const Vector3& p) {
  for (const PlaneEq& plane : f.planes)
    if (!(dot(plane.normal(), p) + plane.d < 0)) return false;
  return true;
}

}  // namespace

TEST(Frustum, PlanesFaceOutwards) {
  const Frustum f = boxFrustum();
  EXPECT_TRUE(signedInside(f, Vector3(0, 0, -5)));
  for (const Vector3& outside : {Vector3(0, 0, 0), Vector3(0, 0, -11), Vector3(2, 0, -5), Vector3(-2, 0, -5),
                                 Vector3(0, 2, -5), Vector3(0, -2, -5)})
    EXPECT_FALSE(signedInside(f, outside));

  // So do the planes of a perspective camera's marquee.
  SceneX scene("frustum");
  CameraX camera(&scene, "cam");
  camera.setTumbleLeftRight(30);
  const Frustum seen(camera.ray(0.4, 0.6), camera.ray(0.6, 0.6), camera.ray(0.4, 0.4), camera.ray(0.6, 0.4));
  EXPECT_TRUE(signedInside(seen, camera.getTarget()));
  EXPECT_FALSE(signedInside(seen, camera.worldMatrix().origin()));
  EXPECT_FALSE(signedInside(seen, camera.getTarget() + camera.worldMatrix().axis(0) * 30));
}

TEST(Frustum, PolygonsAreClippedAgainstEveryPlane) {
  const Frustum f = boxFrustum();
  struct Case {
    const char* what;
    qrArrayClass<Vector3> points;
    bool hit;
  };
  const Case cases[] = {
      {"inside", polygon({Vector3(0, 0, -5), Vector3(0.5, 0, -5), Vector3(0, 0.5, -5)}), true},
      {"covering the marquee", polygon({Vector3(-50, -50, -5), Vector3(50, -50, -5), Vector3(0, 50, -5)}), true},
      {"beside", polygon({Vector3(2, 0, -5), Vector3(3, 0, -5), Vector3(2, 1, -5)}), false},
      {"behind the far plane", polygon({Vector3(0, 0, -11), Vector3(1, 0, -12), Vector3(0, 1, -11)}), false},
      {"touching a side", polygon({Vector3(1, -0.5, -5), Vector3(1, 0.5, -5), Vector3(3, 0, -5)}), false},
      {"two points", polygon({Vector3(0, 0, -5), Vector3(0.5, 0, -5)}), false},
      {"crossing a corner", polygon({Vector3(0.9, 0.9, -5), Vector3(3, 0.9, -5), Vector3(0.9, 3, -5)}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(f.intersects(c.points), c.hit) << c.what;
}

TEST(Frustum, MeshesAreDecidedByVertexCodesBeforeClipping) {
  const Frustum f = boxFrustum();
  {
    // One vertex inside hits, whatever its elements do.
    ObjDB mesh;
    addTriangle(mesh, Vector3(0, 0, -5), Vector3(20, 0, -5), Vector3(20, 1, -5));
    EXPECT_TRUE(f.intersects(&mesh));
  }
  {
    // All vertices outside, the triangle across the marquee: found by the clip.
    ObjDB mesh;
    addTriangle(mesh, Vector3(-50, -50, -5), Vector3(50, -50, -5), Vector3(0, 50, -5));
    EXPECT_TRUE(f.intersects(&mesh));
  }
  {
    // Wholly behind the far plane, or beside a side.
    ObjDB behind, beside;
    addTriangle(behind, Vector3(-50, -50, -20), Vector3(50, -50, -20), Vector3(0, 50, -20));
    addTriangle(beside, Vector3(5, -50, -5), Vector3(6, 50, -5), Vector3(7, 0, -3));
    EXPECT_FALSE(f.intersects(&behind));
    EXPECT_FALSE(f.intersects(&beside));
  }
  {
    // Vertices around the volume but no element reaching in.
    ObjDB mesh;
    addTriangle(mesh, Vector3(-5, -5, -5), Vector3(-4, -5, -5), Vector3(-5, -4, -5));
    addTriangle(mesh, Vector3(5, 5, -5), Vector3(4, 5, -5), Vector3(5, 4, -5));
    addTriangle(mesh, Vector3(0, 0, 5), Vector3(1, 0, 5), Vector3(0, 1, 5));
    addTriangle(mesh, Vector3(0, 0, -50), Vector3(1, 0, -50), Vector3(0, 1, -50));
    EXPECT_FALSE(f.intersects(&mesh));
  }
}

TEST(Frustum, DamagedAndLargeElementsAreHandled) {
  const Frustum f = boxFrustum();
  ObjDB mesh;
  // An element of 300 corners around the volume, its centre inside it.
  qrArrayClass<int> ring;
  for (int i = 0; i < 300; ++i) {
    const double a = i * 2 * 3.14159265358979 / 300;
    ring.add(mesh.addVertex(Vector3(30 * std::cos(a), 30 * std::sin(a), -5)));
  }
  // An element that names vertices past the end comes first and is skipped.
  const int bad[3] = {0, 1, 5000};
  mesh.addElement(0, 0, 3, bad, 0, nullptr, 0, nullptr, -1);
  EXPECT_FALSE(f.intersects(&mesh));
  mesh.addElement(0, 0, ring.count, ring.data, 0, nullptr, 0, nullptr, -1);
  EXPECT_TRUE(f.intersects(&mesh));

  ObjDB empty;
  EXPECT_FALSE(f.intersects(&empty));
  EXPECT_FALSE(f.intersects(static_cast<const GeometryInterface*>(nullptr)));
}

TEST(Frustum, DegenerateRaysGiveAVolumeNothingIsInside) {
  const Ray same(Vector3(0, 0, -1), Vector3(0, 0, -10));
  const Frustum f(same, same, same, same);
  EXPECT_FALSE(f.intersects(polygon({Vector3(0, 0, -5), Vector3(0.5, 0, -5), Vector3(0, 0.5, -5)})));
  // A click without a drag selects nothing, not every mesh.
  ObjDB mesh;
  addTriangle(mesh, Vector3(0, 0, -5), Vector3(0.5, 0, -5), Vector3(0, 0.5, -5));
  EXPECT_FALSE(f.intersects(&mesh));
  Frustum copy(f);
  EXPECT_EQ(copy.planes[0], f.planes[0]);
}
