// The animation window's track area with rows written as text: a lane is
// "P0-9 T10-19* P20-29", a pose or transition with its first and last
// frame, "*" for a selected bar. Lanes are 48 pixels wide over the visible
// frames 0..47 (a pixel a frame, no snapping), the frames run 0..100 and
// the time marker stands at 95, away from the drags.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animation/AnimTrackSegment.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/toolkit/qrEvent.h"

namespace lanetest {

// What the track manager told the user, one entry per alert or question.
inline std::vector<std::string>& told() {
  static std::vector<std::string> messages;
  return messages;
}

class LaneTest : public tracktest::TrackTest {
 protected:
  static constexpr int kLaneLeft = TorvaMultiTrackControl::TextWidth;
  // Room for every row the tests make.
  static constexpr int kRowsShown = 18;

  void SetUp() override {
    qrEvent::ResetDispatcherState();
    TrackTest::SetUp();
    app.SetQuiet(true);
    told().clear();
    tracks().SetAskHook([](qrWindow*, const char* message, const char*, const char*) -> long {
      told().push_back(message);
      return 1;
    });
    qrRect frame(20, 40, 620, 340);
    window = std::make_unique<TorvaAnimWindow>(frame, "Animation", app.trackManager);
    // Made hidden, as the Set-Up window makes it; shown here so that the
    // controls' own visibility is what the tests read.
    window->ShowWindow();
    // The tests read what the window is asked after it is built.
    window->log.clear();
    timing()->setFrameStart(0);
    timing()->setFrameEnd(100);
    viewFrames(47);
    park(95);
  }
  void TearDown() override {
    tracks().SetAskHook(nullptr);
    window.reset();
    TrackTest::TearDown();
    qrEvent::ResetDispatcherState();
  }

  // Lanes `width` + 1 pixels wide showing frames 0..width.
  void viewFrames(int last) {
    area()->ResizeTo(kLaneLeft + last + 1 + TorvaMultiTrackControl::TrackScrollbarHeight, kRowsShown);
    tracks().SetVisibleFrameStart(0);
    tracks().SetVisibleFrameEnd(last);
    tracks().RecalcSegmentSizes(nullptr);
  }
  // The current frame and the window's time marker.
  void park(int frame) {
    tracks().SetCurrFrame(frame);
    window->SetTimeMarker(frame);
  }

  TorvaMultiTrackControl* area() { return window->GetTrackArea(); }
  TorvaTrackControl* lane(int row) { return area()->GetTrack(row); }
  TorvaTrackSegmentControl* bar(int row, int i) { return lane(row)->GetSegmentControl(i); }

  // A new row for a new object, its segments as the text says.
  int addRow(const std::string& spec) {
    const std::string name = "Obj" + std::to_string(area()->GetNumTracks());
    const std::string row = "Row" + std::to_string(area()->GetNumTracks());
    ObjectP* made = object(name.c_str());
    EXPECT_EQ(tracks().AddTrack(row.c_str(), list({made}), AnimTrack::kObjectTrack, true, false, false, false), 0);
    const int at = area()->GetNumTracks() - 1;
    AnimTrack* track = lane(at)->GetTrack();
    std::istringstream in(spec);
    std::string word;
    std::vector<bool> selected;
    while (in >> word) {
      const int type = word[0] == 'P' ? AnimTrack::kPose : AnimTrack::kTransition;
      const int first = std::stoi(word.substr(1));
      const int last = std::stoi(word.substr(word.find('-', 2) + 1));
      qrArrayClass<Object*> objects = track->getObjectList();
      qrArrayClass<Camera*> cameras;
      EXPECT_GE(track->addSegment(objects, cameras, type, first, last), 0) << word;
      selected.push_back(word.back() == '*');
    }
    tracks().RedrawTracks(nullptr);
    tracks().RecalcSegmentSizes(nullptr);
    bool any = false;
    for (int i = 0; i < static_cast<int>(selected.size()); ++i) {
      bar(at, i)->SetSelected(selected[i]);
      any = any || selected[i];
    }
    if (any) lane(at)->GetNameCell()->SetSelected(true);
    if (any) track->selected = true;
    return at;
  }
  // A row's segments as text, "!" after the primary bar.
  std::string laneText(int row) {
    std::string out;
    AnimTrack* track = lane(row)->GetTrack();
    for (int i = 0; i < track->getSegmentCount(); ++i) {
      AnimTrackSegment* s = track->getSegment(i);
      out += (out.empty() ? "" : " ") + std::string(s->getType() == AnimTrack::kPose ? "P" : "T") +
             std::to_string(s->getFrameStart()) + "-" + std::to_string(s->getFrameEnd());
      if (s->selected) out += "*";
      if (s->primarySelected) out += "!";
    }
    return out;
  }

  // A mouse event at the lane column x, its point from the bar's left edge
  // where the bar is now, as the screen delivers it.
  qrEvent mouse(TorvaTrackSegmentControl* target, long x, bool shift, bool option) {
    qrEvent event(target, nullptr, Point{0, 0}, 0, eEventMouseDown);
    qrRect rect;
    if (target) target->GetWindowRect(rect);
    event.m_Point.SetPoint(x - rect.Left(), 0);
    event.m_ShiftDown = shift;
    event.m_OptionDown = option;
    event.m_SenderID = 0;
    event.m_Message = 0;
    return event;
  }
  // Presses bar i of the row on its left edge (grab 1), right edge (2) or
  // middle (3), moves the mouse by `pixels` and lets go.
  void drag(int row, int i, int grab, int pixels, bool shift = false, bool option = false) {
    TorvaTrackSegmentControl* clicked = bar(row, i);
    ASSERT_NE(clicked, nullptr);
    qrRect rect;
    clicked->GetWindowRect(rect);
    const long x = grab == 1 ? rect.Left() : grab == 2 ? rect.Right() - 1 : (rect.Left() + rect.Right()) / 2;
    ASSERT_EQ(clicked->GrabAt(x), grab);
    qrEvent down = mouse(clicked, x, shift, option);
    clicked->OnMouseDown(down);
    qrEvent move = mouse(clicked, x + pixels, shift, option);
    clicked->OnMouseMove(move);
    qrEvent up = mouse(clicked, x + pixels, shift, option);
    clicked->OnMouseUp(up);
  }

  platform::HeadlessScreen screen{800, 600};
  std::unique_ptr<TorvaAnimWindow> window;
};

}  // namespace lanetest
