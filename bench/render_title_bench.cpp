// The title scene rendered through the render driver: a bevelled three-line
// title in DejaVu Sans with a face and a side material, lit by two spot
// lights casting shadows, at 640x480 with 3x3 samples and at 1920x1080 with
// 4x4 samples. Reports the scene build, then per case the thread's
// processor time per frame on one thread, the wall time per frame with the
// tiles on every core (or on --threads N) and the speed-up, and the
// process's peak memory. Where EGL and OpenGL were found at build time it
// also draws the same triangles, flat-shaded, with Mesa's llvmpipe into a
// framebuffer as many times larger on each side as the case has samples
// across a pixel (as many samples a pixel), box-filters it down, and
// reports the ratios (processor time on one thread, wall time on many):
// llvmpipe runs on one thread, or on --llvmpipe-threads N.
//
// usage: render_title_bench [frames per case] [--threads N] [--only]
//                           [--llvmpipe-threads N] [--without-llvmpipe]
//                           [--size WxH] [--timeline] [--plain]
// (default 3 frames; --only renders only on the --threads count, so that
// the peak memory is that count's own; --size renders only the case of that
// size, so that a profile holds one case; --timeline renders the frames on
// the --threads count again, timing the render's steps and stages;
// --without-llvmpipe leaves llvmpipe out, so that a profile holds only the
// software renderer; --plain renders the title without its shadows and
// its face texture, nearer the flat triangles llvmpipe draws)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench/render_title_llvmpipe.h"
#include "bench/render_title_scene.h"
#include "bench/render_title_timeline.h"
#include "core/ProgramEntry.h"
#include "demo/scenerender/TitleScene.h"
#include "geometry/ObjDB.h"
#include "materials/Image.h"
#include "render/driver/TorvaRenderer.h"
#include "render/software/TileWorkers.h"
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

// Milliseconds per frame, of the calling thread's processor time and of the
// wall clock.
struct Timing {
  double threadMs = 0, wallMs = 0;
};

Timing timeFrames(TorvaRenderer& renderer, int threads, int frames) {
  renderer.SetRenderThreads(threads);
  VeskSetInterrupted(false, 0);
  renderer.RenderScene(false, false, false, false, false);  // one frame outside the timing
  const double start = threadSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) renderer.RenderScene(false, false, false, false, false);
  Timing t;
  t.threadMs = (threadSeconds() - start) * 1000 / frames;
  t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count() / frames;
  return t;
}

// The value after option `name`, or `otherwise`.
int optionValue(int argc, char** argv, const char* name, int otherwise) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
  return otherwise;
}

bool hasOption(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

// The text after option `name`, or none.
const char* optionText(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  return nullptr;
}

}  // namespace

static int programMain(int argc, char** argv) {
  const int frames = setUpTitleBench(argc, argv);
  const bool plain = hasOption(argc, argv, "--plain");

  SceneX scene;
  const double buildStart = threadSeconds();
  std::string error;
  if (!buildBenchTitleScene(scene, &error, !plain)) {
    std::fprintf(stderr, "render_title_bench: %s\n", error.c_str());
    return 1;
  }
  const double buildMs = (threadSeconds() - buildStart) * 1000;
  const TitleTriangles triangles = collectTitleTriangles(scene);
  std::printf("title scene: %d characters, %zu triangles, built in %.1f ms; peak memory %.1f MB\n", scene.objectCount(),
              triangles.count(), buildMs, peakMegabytes());

  const int threads = renderThreadCount(optionValue(argc, argv, "--threads", 0));
  const bool only = hasOption(argc, argv, "--only");
  const bool timeline = hasOption(argc, argv, "--timeline");
  const int llvmpipeThreads = optionValue(argc, argv, "--llvmpipe-threads", 1);
  const bool withLlvmpipe = !hasOption(argc, argv, "--without-llvmpipe");
  const char* onlySize = optionText(argc, argv, "--size");
  TorvaRenderer renderer;
  renderer.SetScene(&scene, TorvaRenderer::kScene);
  renderer.SetRenderShadows(!plain);
  for (const Case c : {Case{640, 480, 6, 3}, Case{1920, 1080, 10, 4}}) {
    if (onlySize && std::to_string(c.width) + "x" + std::to_string(c.height) != onlySize) continue;
    renderer.SetRenderSize(c.width, c.height);
    renderer.SetAntialiasLevel(static_cast<unsigned char>(c.level));
    Timing one;
    if (!only) {
      one = timeFrames(renderer, 1, frames);
      std::printf(
          "%dx%d, %dx%d samples, one thread: %.1f ms per frame of processor time (%.1f ms wall, %d frames), title "
          "covers %.1f%%; peak memory %.1f MB\n",
          c.width, c.height, c.samples, c.samples, one.threadMs, one.wallMs, frames, 100 * coverage(renderer),
          peakMegabytes());
    }
    const Timing many = timeFrames(renderer, threads, frames);
    std::printf("%dx%d, %dx%d samples, %d threads: %.1f ms per frame of wall time", c.width, c.height, c.samples,
                c.samples, threads, many.wallMs);
    if (!only) std::printf(", %.2fx one thread", many.wallMs > 0 ? one.wallMs / many.wallMs : 0.0);
    std::printf("; peak memory %.1f MB\n", peakMegabytes());
    if (timeline) printTitleTimeline(renderer, threads, frames, stdout);
    if (!withLlvmpipe) continue;
    LlvmpipeResult gl = llvmpipeRender(triangles, c.width, c.height, c.samples, frames, llvmpipeThreads);
    if (!gl.ran) {
      std::printf("    llvmpipe: %s\n", gl.why.c_str());
      continue;
    }
    std::printf(
        "    llvmpipe, %d thread%s, %dx%d then box-filtered: %.1f ms per frame (%.1f ms of processor time, %.1f ms "
        "of it the filter's), title covers %.1f%%;",
        llvmpipeThreads, llvmpipeThreads == 1 ? "" : "s", c.width * c.samples, c.height * c.samples, gl.msPerFrame,
        gl.cpuMsPerFrame, gl.filterMsPerFrame, 100 * gl.coverage);
    if (!only && gl.cpuMsPerFrame > 0)
      std::printf(" one thread / llvmpipe %.2f of processor time,", one.threadMs / gl.cpuMsPerFrame);
    if (gl.msPerFrame > 0)
      std::printf(" %d threads / llvmpipe %.2f of wall time", threads, many.wallMs / gl.msPerFrame);
    std::printf("\n");
  }
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("render_title_bench", [&] { return programMain(argc, argv); });
}
