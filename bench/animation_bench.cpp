// A text track at every frame: a text block of 100 characters, one
// extruded object per character, animated by a track of a pose (frames 0 to
// 99), a transition (100 to 199) and a pose whose settings lay the
// characters on a ring (200 to 299). Times the bake and the evaluation of
// every frame, whole and half frames, in each kind of segment, and prints
// microseconds per frame. Times are the thread's processor time.
//   animation_bench [rounds] (default 20)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "animation/AnimGlobalsSetup.h"
#include "bench/TextTrackScene.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"

namespace {

using benchtext::kCharacters;
using benchtext::kFrames;

double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Characters without an installed font build no outline; their messages
// are counted, not shown.
long quietMessages = 0;
void countMessage(const char*, void*) { ++quietMessages; }

struct Figures {
  double seconds = 0;
  long frames = 0;
  void add(double s, long n) {
    seconds += s;
    frames += n;
  }
  double microsPerFrame() const { return frames ? 1e6 * seconds / static_cast<double>(frames) : 0.0; }
};

}  // namespace

static int programMain(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  Diagnostics::setSink(countMessage, nullptr);
  setUpAnimGlobals();
  SceneX scene("bench");
  AnimTrack* track = benchtext::buildTextTrack(scene);
  if (!track) {
    std::fprintf(stderr, "animation_bench: the track could not be built\n");
    return 1;
  }

  Figures bake, poses, transition, halves;
  for (int r = 0; r < rounds; ++r) {
    for (int i = 0; i < track->getSegmentCount(); ++i) track->getSegment(i)->cacheDirty = true;
    double start = cpuNow();
    track->calculateCache(-1);
    bake.add(cpuNow() - start, 1);
    for (int f = 0; f < kFrames; ++f) {
      start = cpuNow();
      track->evaluate(f);
      const double s = cpuNow() - start;
      if (f >= 100 && f < 200)
        transition.add(s, 1);
      else
        poses.add(s, 1);
    }
    start = cpuNow();
    for (int f = 0; f < kFrames; ++f) track->evaluate(f + 0.5);
    halves.add(cpuNow() - start, kFrames);
  }
  std::printf("animation_bench: %d characters, %d frames, %d rounds (%ld font messages held back)\n", kCharacters,
              kFrames, rounds, quietMessages);
  std::printf("  bake of pose, transition, pose   %10.1f us\n", bake.microsPerFrame());
  std::printf("  evaluate, pose frames            %10.1f us a frame\n", poses.microsPerFrame());
  std::printf("  evaluate, transition frames      %10.1f us a frame\n", transition.microsPerFrame());
  std::printf("  evaluate, half frames (all)      %10.1f us a frame\n", halves.microsPerFrame());
  std::printf("  all %d frames once               %10.1f ms\n", kFrames,
              1e-3 * (poses.microsPerFrame() * 200 + transition.microsPerFrame() * 100));
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("animation_bench", [&] { return programMain(argc, argv); });
}
