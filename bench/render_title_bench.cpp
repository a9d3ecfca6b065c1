// The title scene rendered through the render driver: a bevelled three-line
// title in DejaVu Sans with a face and a side material, lit by two spot
// lights casting shadows, at 640x480 with 3x3 samples and at 1920x1080 with
// 4x4 samples. Reports the scene build, milliseconds of the thread's
// processor time per frame and the process's peak memory. Where EGL and
// OpenGL were found at build time it also draws the same triangles,
// flat-shaded, with Mesa's llvmpipe on one thread into a framebuffer four
// times larger on each side, box-filters it down, and reports the ratio.
//
// usage: render_title_bench [frames per case] (default 3)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench/render_title_llvmpipe.h"
#include "bench/render_title_scene.h"
#include "core/ProgramEntry.h"
#include "demo/scenerender/TitleScene.h"
#include "geometry/ObjDB.h"
#include "materials/Image.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"

namespace {

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double peakMegabytes() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// The share of the last frame's pixels with any coverage.
double coverage(TorvaRenderer& renderer) {
  Image* image = renderer.GetRenderedImage();
  if (!image || image->width < 1 || image->height < 1) return 0;
  long covered = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      unsigned char r, g, b, a;
      if (renderer.GetPixel(x, y, r, g, b, a) && a > 0) ++covered;
    }
  return static_cast<double>(covered) / (static_cast<long>(image->width) * image->height);
}

struct Case {
  int width, height, level, samples;
};

}  // namespace

static int programMain(int argc, char** argv) {
  const int frames = setUpTitleBench(argc, argv);

  SceneX scene;
  const double buildStart = threadSeconds();
  std::string error;
  if (!buildBenchTitleScene(scene, &error)) {
    std::fprintf(stderr, "render_title_bench: %s\n", error.c_str());
    return 1;
  }
  const double buildMs = (threadSeconds() - buildStart) * 1000;
  const TitleTriangles triangles = collectTitleTriangles(scene);
  std::printf("title scene: %d characters, %zu triangles, built in %.1f ms; peak memory %.1f MB\n", scene.objectCount(),
              triangles.count(), buildMs, peakMegabytes());

  TorvaRenderer renderer;
  renderer.SetScene(&scene, TorvaRenderer::kScene);
  renderer.SetRenderShadows(true);
  for (const Case c : {Case{640, 480, 6, 3}, Case{1920, 1080, 10, 4}}) {
    renderer.SetRenderSize(c.width, c.height);
    renderer.SetAntialiasLevel(static_cast<unsigned char>(c.level));
    VeskSetInterrupted(false, 0);
    renderer.RenderScene(false, false, false, false, false);  // one frame outside the timing
    const double start = threadSeconds();
    for (int i = 0; i < frames; ++i) renderer.RenderScene(false, false, false, false, false);
    const double ms = (threadSeconds() - start) * 1000 / frames;
    std::printf(
        "%dx%d, %dx%d samples: %.1f ms per frame (software renderer, %d frames), title covers %.1f%%; "
        "peak memory %.1f MB\n",
        c.width, c.height, c.samples, c.samples, ms, frames, 100 * coverage(renderer), peakMegabytes());
    LlvmpipeResult gl = llvmpipeRender(triangles, c.width, c.height, 4, frames);
    if (gl.ran)
      std::printf(
          "    llvmpipe, one thread, %dx%d then box-filtered: %.1f ms per frame, title covers %.1f%%; software / "
          "llvmpipe %.2f\n",
          c.width * 4, c.height * 4, gl.msPerFrame, 100 * gl.coverage, gl.msPerFrame > 0 ? ms / gl.msPerFrame : 0.0);
    else
      std::printf("    llvmpipe: %s\n", gl.why.c_str());
  }
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("render_title_bench", [&] { return programMain(argc, argv); });
}
