// Times the mesh operations that the preview and the model readers run on
// every object: vertex normals, wire groups, whole and tiled packing, and the
// conversions, on a sphere of a few hundred thousand corners.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/ProgramEntry.h"
#include "geometry/MeshConversions.h"
#include "geometry/ObjDB.h"
#include "geometry/PackedObjDB.h"

namespace {

// Lays the vertices out ring by ring, so vertex s of ring r has index r * segments + s; the faces
// rely on this and on the mesh being empty at the start. With 300 rings and 600 segments that
// makes 301 * 600 = 180,600 vertices and 180,000 quads.
void sphere(ObjDB& mesh, int rings, int segments) {
  const double pi = 3.14159265358979323846;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // The first and last rings shrink to the poles, so their quads have two corners at
      // practically the same place under different indices.
      const double phi = pi * r / rings, theta = 2 * pi * s / segments;
      mesh.addVertex(
          Vector3(50 * std::sin(phi) * std::cos(theta), 50 * std::sin(phi) * std::sin(theta), 50 * std::cos(phi)));
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // The modulo joins the last segment to the first: with 600 segments, s = 599 gives b = r *
      // 600, so no seam column is stored twice.
      const int a = r * segments + s, b = r * segments + (s + 1) % segments;
      const int quad[4] = {a, a + segments, b + segments, b};
      mesh.addElement(0, 0, 4, quad, 0, nullptr, 0, nullptr, -1);
    }
}

// Runs fn exactly once, since later steps work on what earlier ones left in the meshes.
template <class Fn>
void timed(const char* what, Fn fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%-28s %10.2f ms\n", what, took.count());
}

}  // namespace

static int programMain(int argc, char** argv) {
  // Text that is not a number gives 0 rings and so 0 segments, which leaves the mesh empty.
  const int rings = argc > 1 ? std::atoi(argv[1]) : 300;
  ObjDB mesh;
  timed("build", [&] { sphere(mesh, rings, 2 * rings); });
  std::printf("%d vertices, %d elements\n", mesh.vertexCount(), mesh.elementCount());
  timed("makeVertexNormals", [&] { mesh.makeVertexNormals(-1, false); });
  timed("makeWireGroups", [&] { mesh.makeWireGroups(-1); });
  PackedObjDB packed;
  timed("pack", [&] { packed.pack(mesh, nullptr, nullptr, nullptr); });
  timed("tileAndPack 15x15x25",
        [&] { packed.tileAndPack(mesh, Vector3(15, 15, 25), Vector3::zero(), nullptr, nullptr, nullptr); });
  std::printf("%d packed vertices, %d primitives\n", packed.vertices.count, packed.primitives.count);
  Vector3 eye(0, 0, 500);
  timed("sortFarToNear", [&] { mesh.sortFarToNear(eye, Matrix4::identity()); });
  // Each conversion has its own output mesh, so none takes another's result as input.
  ObjDB quads, unified, welded;
  timed("quadrangulate 3", [&] { quadrangulate(&mesh, &quads, 3); });
  timed("createUnifiedGeometry", [&] { createUnifiedGeometry(&mesh, &unified); });
  timed("weldVertices", [&] { weldVertices(&mesh, &welded, 0.001, 0, 0); });
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("geometry_mesh_bench", [&] { return programMain(argc, argv); });
}
