// The animation window over rows of text (LaneTestSupport.h) with the
// segment pane's panes and the pose controls found by identifier, the
// primary bar chosen, the Easy or Advanced layout switched and the undo
// steps counted.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/AnimPose.h"
#include "app/undo/VeskUndo.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrControl.h"

namespace posepanetest {

class PosePaneTest : public lanetest::LaneTest {
 protected:
  void SetUp() override {
    LaneTest::SetUp();
    VeskUndoStacksize(timed.get(), 50);
    tracks().SetDisplayAsFrames(true);
  }

  static std::vector<TorvaAnimPane*> panesOf(qrWindow* parent) {
    std::vector<TorvaAnimPane*> out;
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (auto* pane = dynamic_cast<TorvaAnimPane*>(parent->ChildAt(i))) out.push_back(pane);
    return out;
  }
  // The window's panes: the segment pane, then the easy convert, easy pose
  // and easy transition panes; in the segment pane the convert, pose,
  // camera pose, transition and camera transition panes.
  TorvaAnimPane* segmentPane() { return panesOf(window.get()).at(0); }
  TorvaAnimPane* easyConvertPane() { return panesOf(window.get()).at(1); }
  TorvaAnimPane* easyPosePane() { return panesOf(window.get()).at(2); }
  TorvaAnimPane* easyTransPane() { return panesOf(window.get()).at(3); }
  TorvaAnimPane* convertPane() { return panesOf(segmentPane()).at(0); }
  TorvaAnimPane* posePane() { return panesOf(segmentPane()).at(1); }
  TorvaAnimPane* cameraPosePane() { return panesOf(segmentPane()).at(2); }
  TorvaAnimPane* transPane() { return panesOf(segmentPane()).at(3); }
  TorvaAnimPane* actionPane() { return panesOf(posePane()).at(0); }
  TorvaAnimPane* visibilityPane() { return panesOf(posePane()).at(1); }

  // The first control of that kind and identifier under the window.
  template <class T>
  static T* findIn(qrWindow* root, long id) {
    for (int i = 0; i < root->ChildCount(); ++i) {
      qrWindow* child = root->ChildAt(i);
      auto* c = dynamic_cast<T*>(child);
      if (c && c->GetCommandID() == id) return c;
      if (T* deeper = findIn<T>(child, id)) return deeper;
    }
    return nullptr;
  }
  template <class T>
  T* find(long id) {
    T* found = findIn<T>(window.get(), id);
    EXPECT_NE(found, nullptr) << "no control " << id;
    return found;
  }

  // Which of the window's panes show, by name, the segment pane first.
  std::string shownPanes() {
    const std::pair<const char*, TorvaAnimPane*> panes[] = {
        {"segment", segmentPane()},           {"easy convert", easyConvertPane()}, {"easy pose", easyPosePane()},
        {"easy transition", easyTransPane()}, {"convert", convertPane()},          {"pose", posePane()},
        {"camera pose", cameraPosePane()},    {"transition", transPane()}};
    std::string out;
    for (const auto& [name, pane] : panes)
      if (!pane->IsHidden()) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
  }

  void useEasy(bool easy) {
    if (easy) {
      window->EasyRadio()->SetCheckOn();
      window->AdvancedRadio()->SetCheckOff();
    } else {
      window->EasyRadio()->SetCheckOff();
      window->AdvancedRadio()->SetCheckOn();
    }
  }

  // Makes bar i of the row the only primary one (and selected).
  void makePrimary(int row, int i) {
    for (int r = 0; r < area()->GetNumTracks(); ++r)
      for (int s = 0; s < lane(r)->GetTrack()->getSegmentCount(); ++s) segment(r, s)->primarySelected = false;
    bar(row, i)->SetSelected(true);
    bar(row, i)->SetPrimarySelection(true);
  }
  // A new row after every earlier row's selection is cleared, so that it
  // is the first selected track.
  int freshRow(const std::string& spec) {
    for (int r = 0; r < area()->GetNumTracks(); ++r) {
      AnimTrack* track = lane(r)->GetTrack();
      for (int s = 0; s < track->getSegmentCount(); ++s) {
        track->getSegment(s)->selected = false;
        track->getSegment(s)->primarySelected = false;
      }
      track->selected = false;
      lane(r)->GetNameCell()->SetSelected(false);
    }
    return addRow(spec);
  }
  AnimTrackSegment* segment(int row, int i) { return lane(row)->GetTrack()->getSegment(i); }
  AnimPose* pose(int row, int i) { return dynamic_cast<AnimPose*>(segment(row, i)); }

  // A control's report as the control sends it, whatever its state.
  void report(long id, long message) { window->SendMessage(id, message, eEventPlatform); }

  int undoCount() {
    int undo = 0;
    VeskUndoState(timed.get(), &undo, nullptr);
    return undo;
  }
  bool logged(const std::string& line) {
    for (const std::string& l : window->log)
      if (l == line) return true;
    return false;
  }
};

}  // namespace posepanetest
