// Object drags in the viewer over a 100-character text track: every
// character selected, pressed with each moving tool, dragged back and forth
// and released, the release turning the moves into pose tweaks and
// evaluating the frame again. Prints mouse moves per second for each tool
// and the time of a whole drag. Times are the fastest of three runs.
//   viewer_drag_bench [drags] (default 10)
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "animation/AnimGlobalsSetup.h"
#include "app/TorvaApp.h"
#include "app/undo/VeskUndo.h"
#include "bench/FastestRun.h"
#include "bench/TextTrackScene.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "scene/CameraX.h"
#include "ui/setup/manipulators/Manipulator.h"

namespace {

constexpr int kMoves = 60;
constexpr int kWidth = 640, kHeight = 480;

void holdBack(const char*, void*) {}

// kMoves moves around the press point.
void moveAround(Manipulator& m) {
  for (int i = 1; i <= kMoves; ++i) {
    const double x = 320 + (i % 7) * 9 - 27, y = 240 - (i % 5) * 11 + 22;
    m.mouseMove(x, y, 0, 0, 0, 0, 0, 0, 0);
  }
}

// A press, the moves and the release with its pose tweaks.
void dragOnce(Manipulator& m) {
  m.mouseDown(320, 240, 0, 0, 0, 0, 0);
  moveAround(m);
  m.mouseUp(0, nullptr, false, false, false);
}

}  // namespace

static int programMain(int argc, char** argv) {
  const int drags = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  Diagnostics::setSink(holdBack, nullptr);
  setUpAnimGlobals();
  SceneX scene("bench");
  auto* camera = new CameraX(&scene, "dflt_cam");
  camera->setCameraMode(Camera::LOOKAT);
  camera->setEye(Vector3(150, -40, 600));
  camera->setTarget(Vector3(150, -40, 0));
  camera->setAspectRatio(static_cast<double>(kWidth) / kHeight);
  if (!benchtext::buildTimedTextTrack(scene)) {
    std::fprintf(stderr, "viewer_drag_bench: the track could not be built\n");
    return 1;
  }
  TorvaApp app;
  app.SetScene(&scene);
  SetApp(&app);
  VeskUndoStacksize(&scene, 20);
  app.trackManager.RecalcAllSegments(nullptr);
  app.trackManager.SetFrame(50);  // inside the first pose: releases make tweaks
  for (int i = 0; i < scene.objectCount(); ++i) scene.selectAdd(scene.object(i));

  Manipulator manipulator(camera, MViewport::ofSize(kWidth, kHeight));
  manipulator.setMode(Manipulator::kObjects);
  std::printf("viewer_drag_bench: %d characters selected, %d moves a drag, %d drags\n", scene.selectedCount(), kMoves,
              drags);
  const struct {
    int tool;
    const char* name;
  } tools[] = {{Manipulator::kTumble, "tumble"},
               {Manipulator::kRoll, "roll"},
               {Manipulator::kTrack, "track"},
               {Manipulator::kDolly, "dolly"},
               {Manipulator::kScale, "scale"}};
  for (const auto& t : tools) {
    manipulator.setTool(t.tool);
    // Every move is recomputed from the press, so one long drag stands for many.
    manipulator.mouseDown(320, 240, 0, 0, 0, 0, 0);
    const double moving = benchtiming::fastestOfThree([&] {
      for (int d = 0; d < drags; ++d) moveAround(manipulator);
    });
    manipulator.mouseMove(320, 240, 0, 0, 0, 0, 0, 0, 0);
    manipulator.mouseUp(0, nullptr, false, false, false);
    std::printf("  %-7s %10.0f moves a second\n", t.name, static_cast<double>(drags) * kMoves / moving);
  }
  manipulator.setTool(Manipulator::kTrack);
  const double whole = benchtiming::fastestOfThree([&] {
    for (int d = 0; d < drags; ++d) dragOnce(manipulator);
  });
  std::printf("  a whole track drag with its release  %10.1f ms\n", 1e3 * whole / drags);
  SetApp(nullptr);
  app.SetScene(nullptr);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("viewer_drag_bench", [&] { return programMain(argc, argv); });
}
