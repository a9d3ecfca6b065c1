// What the model format tests share: a small textured object with two
// materials, its polygons in world space for comparing what a file brings
// back, big-endian byte strings for hand-made files, and scratch files.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/AFileSpec.h"
#include "geometry/MeshConversions.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/support/TestPaths.h"

namespace modeltest {

inline std::string scratchPath(const std::string& name) { return std::string(HALVOREN_TEST_TMP) + "/" + name; }

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// fuzz/run.sh gathers the files the tests write as seeds for the readers' fuzz targets.
inline void keepAsSeed(const std::string& path, const char* format) {
  const char* seeds = std::getenv("HALVOREN_MODEL_SEEDS");
  if (!seeds) return;
  const std::string bytes = fileBytes(path);
  writeBytes(std::string(seeds) + "/" + format + "/" + std::to_string(std::hash<std::string>()(bytes)), bytes);
}

// Big-endian values appended to a byte string.
struct Bytes {
  std::string s;
  Bytes& u8(unsigned v) {
    s.push_back(char(v));
    return *this;
  }
  Bytes& u16(unsigned v) { return u8(v >> 8).u8(v); }
  Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
  Bytes& f32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return u32(bits);
  }
  Bytes& id(const char* four) {
    s.append(four, 4);
    return *this;
  }
  Bytes& raw(const std::string& bytes) {
    s += bytes;
    return *this;
  }
};

// The object's polygons of one property (any property for -2) as world
// corners and texture coordinates, in mesh order.
struct WorldPolygon {
  std::vector<Vector3> corners;
  std::vector<Vector3> uvs;
};

inline std::vector<WorldPolygon> worldPolygons(const GeometryInterface& mesh, const Matrix4& world, int property) {
  std::vector<WorldPolygon> out;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    int type, p, nv, nt, nn;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &p, &nv, &v, &nt, &t, &nn, &n, nullptr);
    if (type != 0 || (property != -2 && p != property)) continue;
    WorldPolygon polygon;
    for (int k = 0; k < nv; ++k) {
      polygon.corners.push_back(world * mesh.getVertex(v[k]));
      polygon.uvs.push_back(nt == nv ? mesh.getTextureVertex(t[k]) : Vector3::zero());
    }
    out.push_back(polygon);
  }
  return out;
}

inline bool near(const Vector3& a, const Vector3& b, double relative) {
  for (double d : {a.x - b.x, a.y - b.y, a.z - b.z})
    if (std::fabs(d) > relative * std::max(1.0, std::max(a.length(), b.length()))) return false;
  return true;
}

inline std::string describe(const WorldPolygon& p) {
  std::ostringstream s;
  for (size_t k = 0; k < p.corners.size(); ++k)
    s << " (" << p.corners[k].x << " " << p.corners[k].y << " " << p.corners[k].z << " | " << p.uvs[k].x << " "
      << p.uvs[k].y << ")";
  return s.str();
}

// The same polygons, in any order, each with the same corners in the same
// turning order (from any first corner), positions and texture coordinates
// within the relative tolerance.
inline ::testing::AssertionResult samePolygons(const std::vector<WorldPolygon>& expected,
                                               const std::vector<WorldPolygon>& actual, double relative) {
  if (expected.size() != actual.size())
    return ::testing::AssertionFailure() << expected.size() << " polygons expected, " << actual.size() << " read";
  std::vector<bool> used(actual.size(), false);
  for (size_t at = 0; at < expected.size(); ++at) {
    const WorldPolygon& e = expected[at];
    bool found = false;
    // The polygon at the same place first: files mostly keep the order.
    for (size_t j = 0; j <= actual.size() && !found; ++j) {
      const size_t i = j == 0 ? at : j - 1;
      const WorldPolygon& a = actual[i];
      if (used[i] || a.corners.size() != e.corners.size()) continue;
      const size_t n = e.corners.size();
      for (size_t shift = 0; shift < n && !found; ++shift) {
        bool same = true;
        for (size_t k = 0; k < n && same; ++k)
          same = near(e.corners[k], a.corners[(k + shift) % n], relative) &&
                 near(e.uvs[k], a.uvs[(k + shift) % n], relative);
        if (same) found = used[i] = true;
      }
    }
    if (!found) return ::testing::AssertionFailure() << "no polygon read matches" << describe(e);
  }
  return ::testing::AssertionSuccess();
}

// A textured object of five faces: a quad and a triangle of property 0, a
// pentagon and a triangle of property 2, placed off the origin, turned, with
// its pivot away from its mesh's origin, and with materials in slots 0 and 2.
inline ObjectP* texturedObject(SceneX& scene, const char* name) {
  auto* red = new MaterialX(&scene, "red");
  red->setDiffuse(Color(0.9f, 0.1f, 0.2f, 1.0f));
  red->setSpecular(120, 0.6);
  red->setTransparency(0.25);
  red->setReflectivity(0.3);
  auto* blue = new MaterialX(&scene, "blue");
  blue->setDiffuse(Color(0.1f, 0.2f, 0.9f, 1.0f));
  blue->setSpecular(30, 0.1);

  auto* object = new ObjectP(&scene, name);
  ObjDB& mesh = object->getMesh();
  const Vector3 points[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 3}, {2, 0, 3}, {1, 0, 4}, {1, 2, 1.5}};
  for (const Vector3& p : points) {
    mesh.addVertex(p);
    mesh.addTextureVertex(Vector3(p.x / 2, p.z / 4 + p.y / 8, 0));
  }
  const int quad[] = {0, 1, 2, 3}, triangle[] = {0, 5, 1}, pentagon[] = {0, 4, 6, 5, 1}, roof[] = {3, 2, 7};
  mesh.addElement(0, 0, 4, quad, 4, quad, 0, nullptr, -1);
  mesh.addElement(0, 0, 3, triangle, 3, triangle, 0, nullptr, -1);
  mesh.addElement(0, 2, 5, pentagon, 5, pentagon, 0, nullptr, -1);
  mesh.addElement(0, 2, 3, roof, 3, roof, 0, nullptr, -1);
  object->setMtlListName(0, "red", true);
  object->setMtlListName(2, "blue", true);
  object->setHardShadingAngle(30, true);
  Transform& t = object->localTransform();
  t.setOrigin(Vector3(1, 0.5, 0.5));
  t.setTranslation(Vector3(5, -2, 1));
  t.setRotation(Vector3(10, 20, 30));
  t.setScale(Vector3(1.5, 1.5, 1.5));
  return object;
}

inline const MaterialX* materialOf(Object* object, int slot) {
  return dynamic_cast<const MaterialX*>(object->getMtlListMtl(slot, true));
}

// A material read back from a file: the original's name, diffuse colour and
// specular numbers (and, where the format keeps them, its transparency and
// reflectivity), to the precision of the file's floats.
inline void expectSameMaterial(const MaterialX* original, const MaterialX* read, bool withTransparency) {
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->name(), original->name());
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ((&read->getDiffuse().r)[c], (&original->getDiffuse().r)[c]);
  double e0, s0, e1, s1;
  original->getSpecular(&e0, &s0);
  read->getSpecular(&e1, &s1);
  EXPECT_NEAR(e1, e0, 1e-4);
  EXPECT_NEAR(s1, s0, 1e-6);
  if (!withTransparency) return;
  EXPECT_NEAR(read->getTransparency(), original->getTransparency(), 1e-6);
  EXPECT_NEAR(read->getReflectivity(), original->getReflectivity(), 1e-6);
}

}  // namespace modeltest
