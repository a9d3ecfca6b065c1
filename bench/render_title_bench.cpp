// The title scene rendered through the render driver: a bevelled three-line
// title in DejaVu Sans with a face and a side material, lit by two spot
// lights casting shadows, at 640x480 with 3x3 samples and at 1920x1080 with
// 4x4 samples. Reports the scene build, then per case the thread's
// processor time per frame on one thread (held to the core that is fastest
// at that moment, as llvmpipe's one thread is), the wall time per frame with the
// tiles on every core (or on --threads N) and the speed-up, how far this
// machine's cores would let those threads outrun one at that moment (their
// speeds differ on a shared machine), and the process's peak memory.
// Where EGL and OpenGL were found at build time it also draws the same
// triangles, flat-shaded, with Mesa's llvmpipe into a
// framebuffer as many times larger on each side as the case has samples
// across a pixel (as many samples a pixel), box-filters it down, and
// reports the ratios (processor time on one thread, wall time on many):
// llvmpipe runs on one thread, or on --llvmpipe-threads N. Beside that
// floor, llvmpipe draws the title as an OpenGL renderer would draw what ours
// draws, for like work: each shadow-casting light's depth map, then the
// frame lit per fragment by both spot lights with the shadow lookups and the
// mipmapped face texture, multisampled at the sample count nearest ours and
// resolved, and reports "one thread / llvmpipe lit".
//
// usage: render_title_bench [frames per case] [--threads N] [--only]
//                           [--llvmpipe-threads N] [--without-llvmpipe]
//                           [--size WxH] [--timeline] [--plain]
//                           [--llvmpipe-images DIR]
// (default 3 frames; --only renders only on the --threads count, so that
// the peak memory is that count's own; --size renders only the case of that
// size, so that a profile holds one case; --timeline renders the frames on
// the --threads count again, timing the render's steps and stages;
// --without-llvmpipe leaves llvmpipe out, so that a profile holds only the
// software renderer; --plain renders the title without its shadows and
// its face texture, nearer the flat triangles llvmpipe draws, and so does
// the lit llvmpipe frame; --llvmpipe-images writes each case's frame of ours
// and of lit llvmpipe into DIR as PPM images and reports their mean
// difference, as a check that both drew the same title)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/render_title_cores.h"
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

// Writes width x height RGBA pixels (top row first) as a binary PPM.
bool writePpm(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fprintf(file, "P6\n%d %d\n255\n", width, height) > 0;
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  for (int y = 0; ok && y < height; ++y) {
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) row[3 * x + c] = rgba[(static_cast<size_t>(y) * width + x) * 4 + c];
    ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  return std::fclose(file) == 0 && ok;
}

// The last frame of ours as RGBA, top row first (the renderer's first row
// is the bottom one).
std::vector<unsigned char> renderedPixels(TorvaRenderer& renderer, int width, int height) {
  std::vector<unsigned char> out(static_cast<size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &out[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
      if (!renderer.GetPixel(x, y, p[0], p[1], p[2], p[3])) p[0] = p[1] = p[2] = p[3] = 0;
    }
  return out;
}

// The mean absolute difference of two frames' red, green and blue, in
// steps of 255.
void meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, double out[3]) {
  double sums[3] = {0, 0, 0};
  const size_t pixels = std::min(a.size(), b.size()) / 4;
  for (size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c) sums[c] += std::abs(static_cast<int>(a[4 * i + c]) - static_cast<int>(b[4 * i + c]));
  for (int c = 0; c < 3; ++c) out[c] = pixels ? sums[c] / pixels : 0.0;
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
  TitleTriangles triangles = collectTitleTriangles(scene);
  std::printf("title scene: %d characters, %zu triangles, built in %.1f ms; peak memory %.1f MB\n", scene.objectCount(),
              triangles.count(), buildMs, peakMegabytes());

  const int threads = renderThreadCount(optionValue(argc, argv, "--threads", 0));
  const bool only = hasOption(argc, argv, "--only");
  const bool timeline = hasOption(argc, argv, "--timeline");
  const int llvmpipeThreads = optionValue(argc, argv, "--llvmpipe-threads", 1);
  const bool withLlvmpipe = !hasOption(argc, argv, "--without-llvmpipe");
  const char* onlySize = optionText(argc, argv, "--size");
  const char* imageFolder = optionText(argc, argv, "--llvmpipe-images");
  TorvaRenderer renderer;
  triangles.shadowMapSize = renderer.GetRenderParams().shadowMapSize;
  renderer.SetScene(&scene, TorvaRenderer::kScene);
  renderer.SetRenderShadows(!plain);
  for (const Case c : {Case{640, 480, 6, 3}, Case{1920, 1080, 10, 4}}) {
    if (onlySize && std::to_string(c.width) + "x" + std::to_string(c.height) != onlySize) continue;
    renderer.SetRenderSize(c.width, c.height);
    renderer.SetAntialiasLevel(static_cast<unsigned char>(c.level));
    Timing one;
    if (!only) {
      // On the core that is fastest now: the cores' speeds differ and change
      // (see render_title_cores.h), and a slowed core would make every
      // ratio against this thread read better than it is.
      const int core = fastestCoreNow();
      {
        OnCore on(core);
        one = timeFrames(renderer, 1, frames);
      }
      std::printf(
          "%dx%d, %dx%d samples, one thread (core %d, the fastest now): %.1f ms per frame of processor time (%.1f ms "
          "wall, %d frames), title covers %.1f%%; peak memory %.1f MB\n",
          c.width, c.height, c.samples, c.samples, core, one.threadMs, one.wallMs, frames, 100 * coverage(renderer),
          peakMegabytes());
    }
    // llvmpipe on one thread is held to the fastest core too, to compare
    // like with like.
    const auto llvmpipeCore = [&] { return !only && llvmpipeThreads == 1 ? fastestCoreNow() : -1; };
    const Timing many = timeFrames(renderer, threads, frames);
    std::printf("%dx%d, %dx%d samples, %d threads: %.1f ms per frame of wall time", c.width, c.height, c.samples,
                c.samples, threads, many.wallMs);
    if (!only) std::printf(", %.2fx one thread", many.wallMs > 0 ? one.wallMs / many.wallMs : 0.0);
    std::printf("; peak memory %.1f MB\n", peakMegabytes());
    if (!only && threads > 1) {
      const CoresCeiling cores = measureCoresCeiling(threads);
      std::printf(
          "    cores now: a loop of arithmetic takes %.1f ms on one thread and %.1f to %.1f ms on each of %d at once: "
          "%d threads can be at most %.2fx one thread on the fastest core; the lone thread ran at %.2f of its "
          "speed\n",
          cores.aloneMs, cores.fastestMs, cores.slowestMs, threads, threads, cores.ceiling, cores.aloneSpeed);
    }
    if (timeline) printTitleTimeline(renderer, threads, frames, stdout);
    if (!withLlvmpipe) continue;
    LlvmpipeResult gl;
    {
      OnCore on(llvmpipeCore());
      gl = llvmpipeRender(triangles, c.width, c.height, c.samples, frames, llvmpipeThreads);
    }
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
    LlvmpipeLitResult lit;
    {
      OnCore on(llvmpipeCore());
      lit = llvmpipeRenderLit(triangles, c.width, c.height, c.samples, frames, llvmpipeThreads, !plain);
    }
    if (!lit.ran) {
      std::printf("    llvmpipe lit: %s\n", lit.why.c_str());
      continue;
    }
    std::printf("    llvmpipe lit, %d thread%s, %s%s, ", llvmpipeThreads, llvmpipeThreads == 1 ? "" : "s",
                lit.shadows ? "two shadow maps" : "no shadows", lit.textured ? ", textured" : "");
    if (lit.samples == c.samples * c.samples)
      std::printf("%d samples a pixel", lit.samples);
    else if (lit.samples > 0)
      std::printf("%d samples a pixel (llvmpipe's nearest to %d)", lit.samples, c.samples * c.samples);
    else
      std::printf("one sample a pixel (llvmpipe offers no multisampling)");
    std::printf(": %.1f ms per frame (%.1f ms of processor time);", lit.msPerFrame, lit.cpuMsPerFrame);
    if (!only && lit.cpuMsPerFrame > 0)
      std::printf(" one thread / llvmpipe lit %.2f of processor time,", one.threadMs / lit.cpuMsPerFrame);
    if (lit.msPerFrame > 0)
      std::printf(" %d threads / llvmpipe lit %.2f of wall time", threads, many.wallMs / lit.msPerFrame);
    std::printf("\n");
    if (imageFolder) {
      // Ours again on the --threads count: the last frame may have been
      // llvmpipe's size's or another case's.
      renderer.RenderScene(false, false, false, false, false);
      const std::vector<unsigned char> ours = renderedPixels(renderer, c.width, c.height);
      const std::string stem = std::string(imageFolder) + "/title_" + std::to_string(c.width) + "x" +
                               std::to_string(c.height) + (plain ? "_plain" : "");
      const bool written = writePpm(stem + "_ours.ppm", ours, c.width, c.height) &&
                           writePpm(stem + "_llvmpipe_lit.ppm", lit.image, c.width, c.height);
      double difference[3];
      meanDifference(ours, lit.image, difference);
      std::printf("    images %s in %s: mean difference per channel %.1f %.1f %.1f of 255\n",
                  written ? "written" : "NOT written", imageFolder, difference[0], difference[1], difference[2]);
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("render_title_bench", [&] { return programMain(argc, argv); });
}
