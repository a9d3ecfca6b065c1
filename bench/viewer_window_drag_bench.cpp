// Object drags through the viewer window over the title scene (three lines
// of bevelled text on a track), as the user makes them: presses, moves and
// releases go through the event dispatcher on a headless screen to the
// viewer window, which hands them to the scene viewer controller's
// manipulator and repaints its OpenGL preview after every move; every
// character is selected and tracked, and each release turns the move into
// pose tweaks. Prints moves (each one repaint) a second over whole drags,
// with the preview painting and without it. Times are the fastest of three
// runs.
//   viewer_window_drag_bench [moves a drag] (default 30)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "animation/AnimGlobalsSetup.h"
#include "app/TorvaApp.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/undo/VeskUndo.h"
#include "bench/FastestRun.h"
#include "bench/render_title_scene.h"
#include "core/ProgramEntry.h"
#include "demo/scenerender/TitleAnimation.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaSceneViewerLink.h"
#include "ui/toolkit/qrEvent.h"

namespace {

constexpr int kLeft = 20, kTop = 40, kWidth = 640, kHeight = 480;

// The window that holds the preview.
class Holder : public qrWindow {
 public:
  explicit Holder(qrRect& rect) : qrWindow(rect, nullptr, "viewer", true) { DoWindowCreate(); }
  bool OnPaint(qrEvent&) override { return PaintPlainBackground(); }
};

// The preview, counting its paints.
class CountingView : public TorvaViewerWindow {
 public:
  using TorvaViewerWindow::TorvaViewerWindow;
  bool OnPaint(qrEvent& event) override {
    ++paints;
    return TorvaViewerWindow::OnPaint(event);
  }
  long paints = 0;
};

// Screen point of a point of the preview.
int sx(int x) { return kLeft + x; }
int sy(int y) { return kTop + y; }

void dispatch(platform::HeadlessScreen& screen) {
  screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
}

// One drag as the user makes it: a press (long enough after the last one
// not to be its double click, which on a character opens the text for
// editing), `moves` moves around the middle of the preview and the release.
// The toolkit tracks a press until its release, so the whole drag is queued
// before it is dispatched.
void dragOnce(platform::HeadlessScreen& screen, int moves) {
  screen.wait(120);
  screen.mouseDown(sx(320), sy(240));
  for (int i = 1; i <= moves; ++i) screen.mouseMove(sx(320 + (i % 7) * 9 - 27), sy(240 - (i % 5) * 11 + 22));
  screen.mouseUp(sx(320), sy(240));
  dispatch(screen);
}

}  // namespace

static int programMain(int argc, char** argv) {
  setUpTitleBench(argc, argv);
  const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  setUpAnimGlobals();
  SceneX scene("bench");
  std::string error;
  if (!buildBenchTitleScene(scene, &error) || !addTitleAnimation(scene)) {
    std::fprintf(stderr, "viewer_window_drag_bench: the title could not be built: %s\n", error.c_str());
    return 1;
  }
  TorvaApp app;
  app.SetScene(&scene);
  SetApp(&app);
  TorvaRenderer renderer;
  app.renderer = &renderer;
  renderer.SetScene(&scene, TorvaRenderer::kScene);
  VeskUndoStacksize(&scene, 20);
  app.trackManager.RecalcAllSegments(nullptr);
  app.trackManager.SetFrame(30);  // the title held: releases make tweaks
  for (int i = 0; i < scene.objectCount(); ++i) scene.selectAdd(scene.object(i));
  TorvaTrackManager::m_HaveINotifiedAboutTweaks = true;

  platform::HeadlessScreen screen(kLeft + kWidth + 40, kTop + kHeight + 40);
  // The benchmark's clock runs as long as it needs.
  platform::WindowServer::get().setIdleLimit(1e9);
  qrEvent::ResetDispatcherState();
  int result = 0;
  {
    qrRect frame(kLeft, kTop, kLeft + kWidth, kTop + kHeight);
    Holder holder(frame);
    TorvaSceneViewer controller(MViewport::ofSize(kWidth, kHeight));
    TorvaSceneViewerLink link(controller);
    qrRect area(0, 0, kWidth, kHeight);
    CountingView view(area, &holder, &link);
    controller.SetRedrawHook([&view] { view.ForceWindowUpdate(); });
    holder.ShowWindow();
    controller.SceneInit();
    controller.SetManipulatorMode(TorvaSceneViewer::kObjectMode);
    controller.SetManipulatorTool(TorvaSceneViewer::kTrackTool);
    view.SceneInit();
    dispatch(screen);
    if (!controller.GetManipulator()) {
      std::fprintf(stderr, "viewer_window_drag_bench: the scene has no viewing camera\n");
      result = 1;
    } else {
      std::printf("viewer_window_drag_bench: %d characters selected, a %dx%d preview, %d moves a drag\n",
                  scene.selectedCount(), kWidth, kHeight, moves);
      for (bool painting : {true, false}) {
        view.SetShowsScene(painting);
        const long paintsBefore = view.paints;
        const double whole = benchtiming::fastestOfThree([&] { dragOnce(screen, moves); });
        const long paints = view.paints - paintsBefore;
        std::printf("  %-21s %8.1f moves a second over a whole drag (%.1f ms; %ld paints in 3 drags)\n",
                    painting ? "preview painting:" : "preview not painting:", moves / whole, 1e3 * whole, paints);
      }
    }
  }
  app.renderer = nullptr;
  SetApp(nullptr);
  app.SetScene(nullptr);
  return result;
}

int main(int argc, char** argv) {
  return runProgram("viewer_window_drag_bench", [&] { return programMain(argc, argv); });
}
