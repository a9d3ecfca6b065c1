// A whole-bar drag with a selected bar on each of 50 rows, the track
// manager agreeing each move across the rows in two passes: prints
// microseconds per mouse move and per complete drag. Times are the thread's
// processor time.
//   segdrag_bench [drags] (default 20)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "animation/AnimGlobals.h"
#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimTrack.h"
#include "app/TorvaApp.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/CameraX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/toolkit/qrEvent.h"

namespace {

constexpr int kRows = 50;
constexpr int kMoves = 40;

// Gives seconds of processor time used by this thread, so time spent waiting or in other threads
// is left out. Only the difference between two calls is used.
double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void holdBack(const char*, void*) {}

// The same event serves for press, move and release: its type stays eEventMouseDown, and the
// handler it is passed to decides what it does. The fields set here leave no modifier key held.
qrEvent mouseAt(qrWindow* target, long x) {
  qrEvent event(target, nullptr, Point{0, 0}, 0, eEventMouseDown);
  event.m_Point.SetPoint(x, 0);
  event.m_ShiftDown = event.m_OptionDown = false;
  event.m_SenderID = event.m_Message = 0;
  return event;
}

}  // namespace

static int programMain(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, so "abc", "0" and "-3" all run one drag, and the
  // averages at the end never divide by zero.
  const int drags = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  Diagnostics::setSink(holdBack, nullptr);
  setUpAnimGlobals();
  AnimTrack::registerKind();
  platform::HeadlessScreen screen(1200, 1400);
  SceneX scene("bench");
  new CameraX(&scene, "dflt_cam");
  auto* timing = dynamic_cast<AnimGlobals*>(scene.getAnimGlobals());
  if (timing) timing->setFrameEnd(400);
  TorvaApp app;
  app.SetScene(&scene);
  app.SetQuiet(true);
  SetApp(&app);
  TorvaTrackManager& tracks = app.trackManager;
  qrRect frame(0, 0, 1000, 1200);
  auto* window = new TorvaAnimWindow(frame, "Animation", tracks);
  // Lanes 400 pixels wide, every row showing.
  window->GetTrackArea()->ResizeTo(
      TorvaMultiTrackControl::TextWidth + TorvaMultiTrackControl::TrackScrollbarHeight + 400, kRows);
  tracks.SetVisibleFrameStart(0);
  tracks.SetVisibleFrameEnd(399);
  tracks.SetCurrFrame(390);
  window->SetTimeMarker(390);
  for (int r = 0; r < kRows; ++r) {
    const std::string name = "Obj" + std::to_string(r);
    qrArrayClass<SceneMember*> members;
    members.add(new ObjectP(&scene, name.c_str()));
    tracks.AddTrack(name.c_str(), members, AnimTrack::kObjectTrack, true, false, false, false);
    TorvaTrackControl* lane = window->GetTrackArea()->GetTrack(r);
    AnimTrack* track = lane->GetTrack();
    qrArrayClass<Object*> objects = track->getObjectList();
    qrArrayClass<Camera*> cameras;
    // Six bars of 30 frames with 10 free frames between them: 0 to 29, 40 to 69, and so on up to
    // 200 to 229. Frame 390, set as the current one above, lies past them all.
    for (int s = 0; s < 6; ++s) track->addSegment(objects, cameras, AnimTrack::kPose, s * 40, s * 40 + 29);
  }
  tracks.RedrawTracks(nullptr);
  tracks.RecalcSegmentSizes(nullptr);
  for (int r = 0; r < kRows; ++r) {
    TorvaTrackControl* lane = window->GetTrackArea()->GetTrack(r);
    lane->GetSegmentControl(1)->SetSelected(true);
    lane->GetSegmentControl(2)->SetSelected(true);
    lane->SetSelected(true);
  }

  double moving = 0, whole = 0;
  for (int d = 0; d < drags; ++d) {
    // The bar is looked up anew for each drag, so nothing here relies on a control outliving the
    // previous release.
    TorvaTrackSegmentControl* bar = window->GetTrackArea()->GetTrack(0)->GetSegmentControl(1);
    qrRect rect;
    bar->GetWindowRect(rect);
    // The press lands in the middle of the bar, away from its ends, so that the whole bar is
    // dragged.
    const long x = (rect.Left() + rect.Right()) / 2;
    const double start = cpuNow();
    qrEvent down = mouseAt(bar, x);
    bar->OnMouseDown(down);
    // The moves have their own start time inside the drag's, so the press and release count only
    // towards the whole.
    const double movesStart = cpuNow();
    // Back and forth, so that every drag starts from the same bars.
    for (int m = 1; m <= kMoves; ++m) {
      // Odd moves go 8 pixels right and even ones return to x. kMoves must stay even: with 40 the
      // last move is back at x, with 41 it would end 8 pixels away.
      qrEvent move = mouseAt(bar, x + (m % 2 ? 8 : 0));
      bar->OnMouseMove(move);
    }
    moving += cpuNow() - movesStart;
    qrEvent up = mouseAt(bar, x);
    bar->OnMouseUp(up);
    whole += cpuNow() - start;
  }
  std::printf("segdrag_bench: %d rows, %d moves a drag, %d drags\n", kRows, kMoves, drags);
  std::printf("  mouse move across the rows  %10.1f us\n", 1e6 * moving / (static_cast<double>(drags) * kMoves));
  std::printf("  whole drag with release     %10.1f us\n", 1e6 * whole / drags);
  // The window was built on the app's track manager, so it goes first, while the app and scene are
  // still alive.
  delete window;
  SetApp(nullptr);
  app.SetScene(nullptr);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("segdrag_bench", [&] { return programMain(argc, argv); });
}
