// The visibility and tile stages of the software renderer: a rippled grid of
// many triangles seen in perspective, set up, scan-converted tile by tile,
// and every pixel's coverage records built, as a frame render does before
// shading. Times are the thread's processor time; the peak memory is the
// process's.
//
// usage: render_tiles_bench [grid side] (default 300: 179,400 triangles)
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/ProgramEntry.h"
#include "geometry/ObjDB.h"
#include "render/software/RenderParams.h"
#include "render/software/Visibility.h"
#include "scene/CameraX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"

namespace {

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void grid(SceneX& scene, int side) {
  auto* p = new ObjectP(&scene, "grid");
  ObjDB& m = p->getMesh();
  for (int j = 0; j <= side; ++j)
    for (int i = 0; i <= side; ++i) {
      const double x = 100.0 * i / side - 50, y = 100.0 * j / side - 50;
      m.addVertex(Vector3(x, y, 4 * std::sin(x * 0.3) * std::cos(y * 0.2)));
    }
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const int a = j * (side + 1) + i;
      const int q[4] = {a, a + 1, a + side + 2, a + side + 1};
      m.addElement(0, 0, 4, q, 0, nullptr, 0, nullptr, -1);
    }
  p->makeDirty(Object::kBoundsStale | Object::kWorldStale);
}

// Sets up, converts every tile and resolves every pixel; answers the records made.
long long frame(SceneX& scene, int width, int height, int samples, double* seconds) {
  RenderParams params;
  params.width = width;
  params.height = height;
  params.samplesPerSide = static_cast<uint8_t>(samples);
  const double start = threadSeconds();
  Visibility v(&scene, params, nullptr, false);
  long long records = 0;
  for (int t = 0; t < v.tileCount(); ++t) {
    Tile* tile = v.getTile(t);
    const VWindow& w = tile->getPixelWindow();
    for (int y = w.y0; y <= w.y1; ++y)
      for (int x = w.x0; x <= w.x1; ++x)
        for (const PixelCoverage* r = tile->getPixelCoverage(x, y); r; r = r->next) ++records;
    v.removeTile(t);
  }
  *seconds = threadSeconds() - start;
  return records;
}

}  // namespace

static int programMain(int argc, char** argv) {
  const int side = argc > 1 ? std::atoi(argv[1]) : 300;
  if (side < 1 || side > 3000) {
    std::fprintf(stderr, "grid side from 1 to 3000\n");
    return 1;
  }
  SceneX scene;
  grid(scene, side);
  auto* camera = new CameraX(&scene, "dflt_cam");
  camera->setCameraMode(Camera::LOOKAT);
  camera->setEye(Vector3(0, -90, 70));
  camera->setTarget(Vector3(0, 0, 0));
  camera->setAspectRatio(4.0 / 3);
  const struct { int w, h, samples; } sizes[] = {{640, 480, 3}, {1920, 1080, 4}};
  std::printf("grid %d x %d: %d triangles\n", side, side, 2 * side * side);
  for (const auto& s : sizes) {
    double seconds = 0;
    const long long records = frame(scene, s.w, s.h, s.samples, &seconds);
    std::printf("%dx%d at %dx%d samples: %.1f ms, %lld surface records\n", s.w, s.h, s.samples, s.samples,
                seconds * 1000, records);
  }
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("render_tiles_bench", [&] { return programMain(argc, argv); });
}
