// The title scene of the software renderer's benchmark drawn through the
// render driver's OpenGL paths at 1920x1080: the preview frame (the
// offscreen draw of a draft frame) and the high-quality render with 3x3
// jittered passes into a picture. Reports milliseconds of wall time and of
// the process's processor time per frame (Mesa's llvmpipe draws on threads
// of its own), after one frame of each outside the timing.
//
// usage: render_gl_bench [frames per case] (default 3)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "bench/render_title_scene.h"
#include "core/ProgramEntry.h"
#include "platform/quickdraw/QDTypes.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"
#include "ui/toolkit/qrPicture.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

double processSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double peakMegabytes() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// One frame outside the timing, then the mean of the timed ones; false when
// a frame failed.
bool timeFrames(const char* what, int frames, const std::function<bool()>& frame) {
  if (!frame()) {
    std::printf("%s: the frame failed\n", what);
    return false;
  }
  const double wall = wallSeconds(), cpu = processSeconds();
  for (int i = 0; i < frames; ++i)
    if (!frame()) {
      std::printf("%s: a frame failed\n", what);
      return false;
    }
  std::printf("%s: %.1f ms per frame (wall), %.1f ms of processor time, %d frames; peak memory %.1f MB\n", what,
              (wallSeconds() - wall) * 1000 / frames, (processSeconds() - cpu) * 1000 / frames, frames,
              peakMegabytes());
  return true;
}

}  // namespace

static int programMain(int argc, char** argv) {
  const int frames = setUpTitleBench(argc, argv);

  SceneX scene;
  std::string error;
  if (!buildBenchTitleScene(scene, &error)) {
    std::fprintf(stderr, "render_gl_bench: %s\n", error.c_str());
    return 1;
  }
  // The offscreen draws take their aspect from the default camera.
  if (!scene.camera("dflt_cam")) new CameraX(&scene, "dflt_cam");
  std::printf("title scene: %d characters, %dx%d\n", scene.objectCount(), kWidth, kHeight);

  TorvaRenderer renderer;
  renderer.SetScene(&scene, TorvaRenderer::kScene);
  renderer.SetRenderSize(kWidth, kHeight);
  renderer.SetRenderMethod(2);
  renderer.SetAntialiasLevel(6);  // 3x3 samples, no filter
  VeskSetInterrupted(false, 0);

  Rect rect{0, 0, kHeight, kWidth};
  bool ok = timeFrames("preview frame (offscreen draft draw)", frames, [&] {
    bool alpha = true;
    try {
      renderer.RenderGLScene(rect, 32, &alpha, 0, false);
    } catch (...) {
      return false;
    }
    return true;
  });
  qrPicture picture(kWidth, kHeight, 32);
  ok = timeFrames("high-quality render, 3x3 passes", frames,
                  [&] {
                    try {
                      return renderer.DoHiQGLRender(&picture, false, false, 1.0) == 0;
                    } catch (...) {
                      return false;
                    }
                  }) &&
       ok;
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  return runProgram("render_gl_bench", [&] { return programMain(argc, argv); });
}
