// One paint of the direction control of the animation window's panes, as
// every paint and every mouse move of a drag makes one: the preferences'
// direction scene rendered with its arrow turned, copied pixel by pixel
// into the control's picture and drawn. Prints milliseconds a paint (the
// fastest of three runs of the paints) for a flat and a 3D control.
//   direction_control_bench [paints] (default 20)
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/TorvaApp.h"
#include "app/api/VeskApi.h"
#include "bench/FastestRun.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/SceneX.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/toolkit/qrEvent.h"

namespace {

void holdBack(const char*, void*) {}

}  // namespace

static int programMain(int argc, char** argv) {
  const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  Diagnostics::setSink(holdBack, nullptr);
  HalvorenStartUp();
  PanelsStartUp();
  SceneX scene("bench");
  TorvaApp app;
  app.SetScene(&scene);
  SetApp(&app);
  app.prefs.LoadPrefData();
  {
    platform::HeadlessScreen screen(400, 300);
    qrEvent::ResetDispatcherState();
    qrRect frame(20, 40, 220, 160);
    qrWindow pane(frame, nullptr, "pane");
    pane.ShowWindow();
    for (bool is3D : {false, true}) {
      qrRect r(10, 10, 74, 74);
      TorvaDirectionControl control("Direction", r, &pane, 1, 30, 45, is3D);
      int turn = 0;
      const double s = benchtiming::fastestOfThree([&] {
        for (int i = 0; i < paints; ++i) {
          control.SetValue(30 + turn++ % 90, 45);
          control.ForceWindowUpdate();
        }
      });
      std::printf("%s direction control, 64 x 64: %8.2f ms a paint\n", is3D ? "3D  " : "flat", s * 1000 / paints);
    }
  }
  app.prefs.ReleasePrefData();
  SetApp(nullptr);
  app.SetScene(nullptr);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("direction_control_bench", [&] { return programMain(argc, argv); });
}
