// What the model format tests share: scratch files, small meshes made here,
// scenes with imported objects, and the independent reader (assimp's
// command-line tool) that the formats' files are checked against.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/support/TestPaths.h"

namespace exchangetest {

inline std::string scratch(const std::string& name) { return std::string(HALVOREN_TEST_TMP) + "/" + name; }

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool exists(const std::string& path) { return std::ifstream(path).good(); }

// A wavy grid of n x n vertices, each with its own texture vertex and normal
// (so that every reader counts the same vertices), in triangles; faces in
// the left half take property 0, the rest property 1.
inline void grid(ObjDB& mesh, int n, bool twoSlots) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      mesh.addVertex(Vector3(i * 0.37 - 1.1, j * 0.29 + 0.013, 0.1 * ((i * 7 + j * 3) % 5) + 1e-7 * i));
      mesh.addTextureVertex(Vector3(i / double(n - 1), j / double(n - 1), 0));
      mesh.addNormal(Vector3(0, 0, 1));
    }
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const int a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
      const int slot = twoSlots && i >= (n - 1) / 2 ? 1 : 0;
      const int t1[3] = {a, b, c}, t2[3] = {a, c, d};
      mesh.addElement(0, slot, 3, t1, 3, t1, 3, t1, -1);
      mesh.addElement(0, slot, 3, t2, 3, t2, 3, t2, -1);
    }
}

// A mesh object of the scene holding the mesh.
inline ObjectP* meshObject(SceneX& scene, const char* name, const ObjDB& mesh) {
  auto* object = new ObjectP(&scene, name);
  object->getMesh() = mesh;
  object->makeDirty(Object::kBoundsStale);
  return object;
}

inline MaterialX* material(SceneX& scene, const char* name, Color diffuse, double shininess, double transparency) {
  auto* m = new MaterialX(&scene, name);
  m->setDiffuse(diffuse);
  m->setSpecular(50, shininess);
  m->setTransparency(transparency);
  return m;
}

inline std::vector<ObjectP*> objects(const qrArrayClass<SceneMember*>& created) {
  std::vector<ObjectP*> out;
  for (int i = 0; i < created.count; ++i) out.push_back(static_cast<ObjectP*>(created.data[i]));
  return out;
}

// The corners of every polygon as positions (texture coordinates beside
// them when asked), turned so that each starts at its smallest corner, in
// a sorted list: two meshes of the same polygons compare equal however
// their vertices are numbered.
struct Corner {
  Vector3 p, t;
};
inline bool close(const Vector3& a, const Vector3& b, double tolerance) {
  const double scale = 1.0 + std::abs(a.x) + std::abs(a.y) + std::abs(a.z);
  return std::abs(a.x - b.x) <= tolerance * scale && std::abs(a.y - b.y) <= tolerance * scale &&
         std::abs(a.z - b.z) <= tolerance * scale;
}

inline std::vector<std::vector<Corner>> polygons(const GeometryInterface& mesh, const Matrix4* matrix = nullptr) {
  std::vector<std::vector<Corner>> out;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    if (type != 0) continue;
    std::vector<Corner> polygon;
    for (int k = 0; k < nv; ++k) {
      Vector3 p = mesh.getVertex(v[k]);
      if (matrix) p = *matrix * p;
      polygon.push_back(Corner{p, nt ? mesh.getTextureVertex(t[k]) : Vector3(-9, -9, -9)});
    }
    out.push_back(polygon);
  }
  return out;
}

// Whether every polygon of a has one of b with the same corners in the same
// turn (to the tolerance, relative), and the counts agree.
inline ::testing::AssertionResult samePolygons(std::vector<std::vector<Corner>> a, std::vector<std::vector<Corner>> b,
                                               double tolerance, bool textures) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " polygons against " << b.size();
  std::vector<bool> taken(b.size(), false);
  for (size_t i = 0; i < a.size(); ++i) {
    bool found = false;
    for (size_t j = 0; j < b.size() && !found; ++j) {
      if (taken[j] || a[i].size() != b[j].size()) continue;
      const size_t n = a[i].size();
      for (size_t shift = 0; shift < n && !found; ++shift) {
        bool all = true;
        for (size_t k = 0; k < n && all; ++k) {
          const Corner& x = a[i][k];
          const Corner& y = b[j][(k + shift) % n];
          all = close(x.p, y.p, tolerance) && (!textures || close(x.t, y.t, 1e-6));
        }
        found = all;
      }
      if (found) taken[j] = true;
    }
    if (!found)
      return ::testing::AssertionFailure() << "polygon " << i << " (first corner " << a[i][0].p.x << " " << a[i][0].p.y
                                           << " " << a[i][0].p.z << ") has no match";
  }
  return ::testing::AssertionSuccess();
}

// The independent reader: vertex and face counts from "assimp info" (after
// its own triangulation and joining of identical vertices), or -1 when it
// could not read the file.
struct AssimpCounts {
  long vertices = -1, faces = -1;
};

inline bool haveAssimp() { return std::system("command -v assimp > /dev/null 2>&1") == 0; }

inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

inline AssimpCounts assimpInfo(const std::string& path) {
  AssimpCounts counts;
  std::istringstream lines(run("assimp info '" + path + "' 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Vertices:", 0) == 0) counts.vertices = std::stol(line.substr(9));
    if (line.rfind("Faces:", 0) == 0) counts.faces = std::stol(line.substr(6));
  }
  return counts;
}

// Converts a file with assimp; false when it could not.
inline bool assimpExport(const std::string& from, const std::string& to) {
  std::remove(to.c_str());
  run("assimp export '" + from + "' '" + to + "' > /dev/null 2>&1");
  return exists(to);
}

}  // namespace exchangetest
