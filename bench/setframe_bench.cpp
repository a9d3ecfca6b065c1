// The track manager's SetFrame over the 300 frames of a 100-character text
// track (a pose, a transition and a ring pose), whole and half frames, as
// the front ends and playback call it: prints microseconds per call and
// the allocations made while moving the scene, which should be none.
// Times are the thread's processor time.
//   setframe_bench [rounds] (default 20)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "animation/AnimGlobals.h"
#include "animation/AnimGlobalsSetup.h"
#include "app/TorvaApp.h"
#include "bench/TextTrackScene.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "scene/CameraX.h"

namespace {

std::atomic<long> allocations{0};

double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void holdBack(const char*, void*) {}

// Called through a pointer the compiler cannot see through, so that it does
// not pair the replaced operators' malloc and free with new expressions.
void (*volatile release)(void*) = std::free;

}  // namespace

// Every allocation of the program is counted.
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }

static int programMain(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  Diagnostics::setSink(holdBack, nullptr);
  setUpAnimGlobals();
  SceneX scene("bench");
  new CameraX(&scene, "dflt_cam");
  if (!benchtext::buildTimedTextTrack(scene)) {
    std::fprintf(stderr, "setframe_bench: the track could not be built\n");
    return 1;
  }
  TorvaApp app;
  app.SetScene(&scene);
  SetApp(&app);
  TorvaTrackManager& tracks = app.trackManager;
  tracks.RecalcAllSegments(nullptr);

  double seconds = 0;
  long calls = 0;
  const long before = allocations.load();
  for (int r = 0; r < rounds; ++r) {
    const double start = cpuNow();
    for (int f = 0; f < benchtext::kFrames; ++f) {
      tracks.SetFrame(f);
      tracks.SetFrame(f + 0.5);
    }
    seconds += cpuNow() - start;
    calls += 2L * benchtext::kFrames;
  }
  const long made = allocations.load() - before;
  SetApp(nullptr);
  app.SetScene(nullptr);
  std::printf("setframe_bench: %d characters, %d frames, %d rounds\n", benchtext::kCharacters, benchtext::kFrames,
              rounds);
  std::printf("  SetFrame, whole and half frames  %10.1f us a call\n", calls ? 1e6 * seconds / calls : 0.0);
  std::printf("  allocations while moving         %10ld\n", made);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("setframe_bench", [&] { return programMain(argc, argv); });
}
