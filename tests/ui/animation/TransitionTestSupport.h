// The animation window over lanes written as text (LaneTestSupport.h), with
// what the transition pane's tests reach: its controls by identifier, its
// panes, a camera lane, the primary bar, commands as the controls send them
// and the undo steps they record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/AnimTransition.h"
#include "app/undo/VeskUndo.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrControl.h"

namespace transtest {

class TransitionTest : public lanetest::LaneTest {
 protected:
  void SetUp() override {
    LaneTest::SetUp();
    VeskUndoStacksize(timed.get(), 50);
  }

  // The first window under root (root excluded), depth first, that reports
  // the identifier.
  static qrWindow* findControl(qrWindow* root, long id) {
    for (int i = 0; i < root->ChildCount(); ++i) {
      qrWindow* child = root->ChildAt(i);
      if (child->GetCommandID() == id) return child;
      if (qrWindow* inner = findControl(child, id)) return inner;
    }
    return nullptr;
  }
  template <class T>
  T* find(long id) {
    auto* found = dynamic_cast<T*>(findControl(window.get(), id));
    EXPECT_NE(found, nullptr) << id;
    return found;
  }
  TorvaSliderControl* slider(long id) { return find<TorvaSliderControl>(id); }
  TorvaDirectionKnobControl* knob(long id) { return find<TorvaDirectionKnobControl>(id); }
  TorvaMenuControl* menu(long id) { return find<TorvaMenuControl>(id); }
  qrCheckbox* box(long id) { return find<qrCheckbox>(id); }

  // The panes among a window's children, in creation order.
  static std::vector<TorvaAnimPane*> panesOf(qrWindow* parent) {
    std::vector<TorvaAnimPane*> out;
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (auto* pane = dynamic_cast<TorvaAnimPane*>(parent->ChildAt(i))) out.push_back(pane);
    return out;
  }
  // Each found through a control only it holds.
  qrWindow* holderOf(long id) {
    qrWindow* control = findControl(window.get(), id);
    EXPECT_NE(control, nullptr) << id;
    return control ? control->GetParentWindow() : nullptr;
  }
  qrWindow* segmentPane() { return window->SegmentPane(); }
  qrWindow* easyConvertPane() { return panesOf(window.get()).at(1); }
  qrWindow* easyPosePane() { return panesOf(window.get()).at(2); }
  qrWindow* convertPane() { return panesOf(segmentPane()).at(0); }
  qrWindow* posePane() { return panesOf(segmentPane()).at(1); }
  qrWindow* cameraPosePane() { return panesOf(segmentPane()).at(2); }
  qrWindow* easyTransPane() { return holderOf(10138); }
  qrWindow* transPane() { return holderOf(10268); }
  qrWindow* cameraTransPane() { return holderOf(10139); }
  qrWindow* actionPane() { return holderOf(10142); }
  qrWindow* visibilityPane() { return holderOf(10171); }

  // The panes that hold the transition controls, shown, so that a control
  // reads as hidden only by its own state.
  void showPanes() {
    for (qrWindow* pane : {segmentPane(), easyTransPane(), transPane(), cameraTransPane(), actionPane()})
      pane->ShowWindow();
  }

  // The camera's lane with a pose, a transition and a pose over frames
  // 0..29, none selected; made before any object lane, as the camera's row
  // comes first.
  void addCameraRow() {
    EXPECT_EQ(area()->GetNumTracks(), 0) << "the camera's row comes first";
    EXPECT_EQ(tracks().AddTrack("Cam", list({camera}), AnimTrack::kCameraTrack, true, false, false, false), 0);
    AnimTrack* track = lane(0)->GetTrack();
    qrArrayClass<Object*> objects;
    qrArrayClass<Camera*> cameras;
    cameras.add(camera);
    for (int type : {AnimTrack::kPose, AnimTrack::kTransition, AnimTrack::kPose}) {
      const int first = track->getSegmentCount() * 10;
      EXPECT_GE(track->addSegment(objects, cameras, type, first, first + 9), 0);
    }
    tracks().RedrawTracks(nullptr);
    tracks().RecalcSegmentSizes(nullptr);
  }

  AnimTransition* transition(int row, int i) {
    auto* found = dynamic_cast<AnimTransition*>(lane(row)->GetTrack()->getSegment(i));
    EXPECT_NE(found, nullptr) << row << " " << i;
    return found;
  }
  // Bar i of the row becomes the only selected bar and the primary one;
  // the scene's selection is emptied after.
  void choose(int row, int i) {
    tracks().SelectSegment(bar(row, i), true, false, false);
    timed->deselectAll();
  }
  // Adds bar i of the row to the selection, keeping the primary bar.
  void alsoSelect(int row, int i) {
    bar(row, i)->SetSelected(true);
    lane(row)->GetTrack()->getSegment(i)->selected = true;
  }

  // A command as the control sends it; a drag's first message is -12345.
  void send(long id, long message = 0) { window->SendMessage(id, message, eEventCommand); }

  int undoCount() {
    int undo = 0;
    VeskUndoState(timed.get(), &undo, nullptr);
    return undo;
  }
};

}  // namespace transtest
