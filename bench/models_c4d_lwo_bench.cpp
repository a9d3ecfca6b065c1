// A textured grid of a million triangles (by default) as one imported mesh:
// times writing it as a Cinema 4D and as a LightWave file and reading each
// file back, with the file sizes and the peak memory of the process. Times
// are the thread's processor time: one core, whatever else the machine runs.
//
// usage: models_c4d_lwo_bench [triangles] [folder]
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "exchange/VeskC4D.h"
#include "exchange/VeskLWO.h"
#include "materials/MaterialX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"

namespace {

// Only the calling thread is counted, so work that a writer or reader handed to another thread
// would not show. The starting point of this clock has no meaning; use the difference of two
// readings.
double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so the figure
// printed for the second format also covers the grid and the first format's run.
long peakKilobytes() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A wavy grid of side n with texture coordinates: 2 (n - 1)^2 triangles.
ObjectP* grid(SceneX& scene, int n) {
  auto* material = new MaterialX(&scene, "paint");
  material->setDiffuse(Color(0.7f, 0.3f, 0.2f, 1.0f));
  auto* object = new ObjectP(&scene, "grid");
  ObjDB& mesh = object->getMesh();
  // The rows run in the outer loop, so point (i, j) gets index j * n + i, which the triangle loop
  // below relies on. One texture vertex is added with each vertex, so the two lists share their
  // indices.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      mesh.addVertex(Vector3(i, j, std::sin(i * 0.05) * std::cos(j * 0.07)));
      mesh.addTextureVertex(Vector3(double(i) / n, double(j) / n, 0));
    }
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      // With n = 4, i = 1 and j = 2 the corners are a = 9, b = 10, c = 13, d = 14, giving
      // triangles 9, 10, 14 and 9, 14, 13. Both run counterclockwise seen from +z and share the
      // diagonal from a to d.
      const int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
      const int t1[] = {a, b, d}, t2[] = {a, d, c};
      mesh.addElement(0, 0, 3, t1, 3, t1, 0, nullptr, -1);
      mesh.addElement(0, 0, 3, t2, 3, t2, 0, nullptr, -1);
    }
  object->setMtlListName(0, "paint", true);
  object->setHardShadingAngle(40, true);
  return object;
}

// Write and read must go in this order, as the reader opens the file just written. The return
// values of both are printed in parentheses, not checked. The receiving scene is made between the
// two timings, so its construction counts in neither.
template <class Write, class Read>
void run(const char* format, const std::string& path, ObjectP* object, Write write, Read read) {
  qrArrayClass<Object*> objects;
  objects.add(object);
  AFileSpec spec(path.c_str(), 0, 0);
  double t0 = cpuNow();
  const int written = write(spec, objects, 40.0f, 1);
  const double writeSeconds = cpuNow() - t0;
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  t0 = cpuNow();
  const int readBack = read(spec, scene.DAGRoot(), created);
  const double readSeconds = cpuNow() - t0;
  long triangles = 0;
  for (int i = 0; i < created.count; ++i) triangles += static_cast<ObjectP*>(created.data[i])->getMesh().elementCount();
  std::printf("%-4s write %6.2f s (%d)  read %6.2f s (%d)  %8.1f MB  %ld triangles back  peak %ld MB\n", format,
              writeSeconds, written, readSeconds, readBack, std::filesystem::file_size(path) / 1e6, triangles,
              peakKilobytes() / 1024);
}

}  // namespace

static int programMain(int argc, char** argv) {
  const long triangles = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  // Rounds up, so the grid has at least the triangles asked for: 1,000,000 gives sqrt(500,000) =
  // 707.1, then 708 cells and 709 points a side, which makes 2 * 708 * 708 = 1,002,528 triangles.
  const int side = static_cast<int>(std::ceil(std::sqrt(triangles / 2.0))) + 1;
  Diagnostics::setSink([](const char*, void*) {}, nullptr);
  SceneX scene;
  const double t0 = cpuNow();
  ObjectP* object = grid(scene, side);
  std::printf("grid of %d triangles, %d points, built in %.2f s\n", object->getMesh().elementCount(),
              object->getMesh().vertexCount(), cpuNow() - t0);
  run("c4d", folder + "/bench_model.c4d", object, VeskWriteC4D,
      [](AFileSpec& f, DAGNode* p, qrArrayClass<SceneMember*>& c) { return VeskReadC4D(f, p, c); });
  // The lambdas fit the LightWave functions, which take one argument more, to the calls that run
  // makes.
  run(
      "lwo", folder + "/bench_model.lwo", object,
      [](AFileSpec& f, qrArrayClass<Object*> o, float a, int d) { return VeskWriteLWO(f, o, a, false, d); },
      [](AFileSpec& f, DAGNode* p, qrArrayClass<SceneMember*>& c) { return VeskImportLWO(f, p, c, nullptr); });
  std::filesystem::remove(folder + "/bench_model.c4d");
  std::filesystem::remove(folder + "/bench_model.lwo");
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("models_c4d_lwo_bench", [&] { return programMain(argc, argv); });
}
