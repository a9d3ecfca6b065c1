// Flat concave faces written by every model writer keep their area: a writer
// that splits a face cuts it to its shape (a fan from the first corner would
// cover what lies outside it). Checked through our readers, and through
// assimp's where it reads the format.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Diagnostics.h"
#include "exchange/Vesk3DS.h"
#include "exchange/VeskExportObj.h"
#include "exchange/VeskImportObj.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/exchange/ModelFormats.h"
#include "tests/support/ConcaveShapes.h"

using namespace exchangetest;

namespace {

struct Writer {
  const char* extension;
  int (*write)(AFileSpec&, qrArrayClass<Object*>);
  int (*read)(AFileSpec&, SceneX&, qrArrayClass<SceneMember*>&);
  bool assimpReads;
};

std::vector<Writer> writers() {
  std::vector<Writer> out = {
      {"3ds", [](AFileSpec& f, qrArrayClass<Object*> o) { return VeskWrite3DS(f, o, 0, false, 1); },
       [](AFileSpec& f, SceneX& s, qrArrayClass<SceneMember*>& c) {
         float angle = 30;
         return VeskImport3DS(f, s.DAGRoot(), c, &angle);
       },
       true},
      {"obj", [](AFileSpec& f, qrArrayClass<Object*> o) { return VeskExportObj(f, o, 1, false, "\n"); },
       [](AFileSpec& f, SceneX& s, qrArrayClass<SceneMember*>& c) { return VeskImportObj(f, s.DAGRoot(), c); }, true},
  };
  for (const modeltest::ModelFormat& f : modeltest::kModelFormats)
    out.push_back({f.name, f.write, f.read, std::string(f.name) == "dxf" || std::string(f.name) == "lwo"});
  return out;
}

// The area of every polygon of the objects (Newell's normal of each).
double area(const qrArrayClass<SceneMember*>& created) {
  double sum = 0;
  for (ObjectP* o : objects(created)) {
    const ObjDB& mesh = o->getMesh();
    for (int e = 0; e < mesh.elementCount(); ++e) {
      const ObjElement& el = mesh.elements.data[e];
      if (el.type != 0) continue;
      Vector3 n(0, 0, 0);
      for (int k = 0; k < el.count; ++k)
        n += mesh.vertices.data[el.vertices[k]] ^ mesh.vertices.data[el.vertices[(k + 1) % el.count]];
      sum += 0.5 * std::sqrt(dot(n, n));
    }
  }
  return sum;
}

double readArea(const std::string& path, int (*read)(AFileSpec&, SceneX&, qrArrayClass<SceneMember*>&)) {
  SceneX scene;
  AFileSpec spec(path.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  DiagnosticsCapture quiet;
  if (read(spec, scene, created) != 0) return -1;
  return area(created);
}

struct Shape {
  const char* what;
  std::vector<Vector3> corners;
  double area;
};

std::vector<Shape> shapes() {
  return {
      {"U", concave::letterU(), 7},
      {"star", concave::star(6, 2.0, 0.8), 12 * 0.5 * 2 * 0.8 * 0.5},  // 12 triangles of sides 2 and 0.8 at 30 degrees
      {"comb", concave::comb(12), 4 * 12 - 1},
      {"collinear run", concave::collinearRun(), 10},
  };
}

// The shape standing in a tilted plane, with a texture vertex and a normal per corner.
ObjectP* shapeObject(SceneX& scene, const Shape& shape) {
  ObjDB mesh;
  const double c = std::cos(0.4), s = std::sin(0.4);
  std::vector<int> v;
  for (const Vector3& p : shape.corners) {
    v.push_back(mesh.addVertex(Vector3(p.x + 0.25, p.y * c - 1, p.y * s + 0.5)));
    mesh.addTextureVertex(Vector3(p.x / 8, p.y / 8, 0));
    mesh.addNormal(Vector3(0, -s, c));
  }
  const int n = int(v.size());
  mesh.addElement(0, 0, n, v.data(), n, v.data(), n, v.data(), -1);
  return meshObject(scene, "shape", mesh);
}

}  // namespace

TEST(ConcaveFaces, EveryWriterKeepsTheArea) {
  const bool assimp = haveAssimp();
  for (const Writer& w : writers()) {
    for (const Shape& shape : shapes()) {
      SCOPED_TRACE(std::string(w.extension) + " " + shape.what);
      SceneX scene;
      qrArrayClass<Object*> list;
      list.add(shapeObject(scene, shape));
      const std::string path = scratch(std::string("concave.") + w.extension);
      AFileSpec spec(path.c_str(), 0, 0);
      ASSERT_EQ(w.write(spec, list), 0);
      EXPECT_NEAR(readArea(path, w.read), shape.area, 1e-4 * shape.area);
      if (!assimp || !w.assimpReads) continue;
      const std::string converted = scratch(std::string("concave_assimp_") + w.extension + ".obj");
      ASSERT_TRUE(assimpExport(path, converted));
      EXPECT_NEAR(readArea(converted, [](AFileSpec& f, SceneX& s,
                                         qrArrayClass<SceneMember*>& c) { return VeskImportObj(f, s.DAGRoot(), c); }),
                  shape.area, 1e-4 * shape.area)
          << "as assimp reads it";
    }
  }
}
