// The scene viewer controller's material set-up view and keys, on a
// controller without windows: the view needs a profile and the selection's
// extrusion style and always starts with the split tool; the scene view's
// keys nudge, choose modes and tools, the material set-up view's keys
// choose the profile camera's tools.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "tests/support/ChamferStyle.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/setup/manipulators/ProfileManip.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// A scene with a profile camera and a selected extruded object that has a style, which is what the
// material set-up view asks for. Tests of refusals select something else first.
class SceneViewerKeysTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    // The camera must be in the scene before SceneInit, which makes the profile camera's
    // manipulator from it.
    new CameraX(timed.get(), "profile_cam");
    style = chamfer::makeStyle(*timed);
    extruded = new ObjectX(timed.get(), "Extruded");
    // The style is given by name; the first test checks that the view ends up with the very object
    // makeStyle returned.
    extruded->setStyle("style");
    select(extruded);
    viewer.SceneInit();
  }
  // The scene's selection is changed first and the object manager told afterwards, so that it
  // finds the new selection when it looks. A null member clears the selection.
  void select(SceneMember* member) {
    timed->select(member);
    app.objectManager.ObjectSelectionChanged();
  }
  // A key as the window hands it on.
  int key(long code, bool shift = false, bool option = false, bool command = false) {
    // The event has no windows behind it. The code goes in twice, through the constructor and as
    // m_Key, so both places agree.
    qrEvent event(nullptr, nullptr, Point{0, 0}, code, eEventPlatform);
    event.m_Key = code;
    event.m_ShiftDown = shift;
    event.m_OptionDown = option;
    event.m_CommandDown = command;
    // The result is 1 for a key the viewer used and 0 for one it did not.
    return viewer.DoKbdShortcut(event);
  }

  ObjectXStyle* style = nullptr;
  ObjectX* extruded = nullptr;
  TorvaSceneViewer viewer{MViewport::ofSize(300, 200)};
};

TEST_F(SceneViewerKeysTest, TheMaterialSetUpViewNeedsTheSelectionsExtrusionStyle) {
  ObjectP* box = object("Box");
  // This object never gets a style, so it is refused although it is of the right kind.
  auto* plain = new ObjectX(timed.get(), "Plain");
  const struct {
    SceneMember* selected;
    const char* what;
  } refused[] = {{nullptr, "nothing selected"}, {box, "a primitive"}, {plain, "an extruded object without a style"}};
  for (const auto& r : refused) {
    // A refused request must leave both the view and the active manipulator as they were, or
    // presses would go to a manipulator without a style to edit.
    select(r.selected);
    viewer.SetViewerState(TorvaSceneViewer::kProfileView, false);
    EXPECT_EQ(viewer.GetViewerState(), TorvaSceneViewer::kSceneView) << r.what;
    EXPECT_EQ(viewer.GetActiveManipulator(), TorvaSceneViewer::kSceneManipulator) << r.what;
  }
  select(extruded);
  viewer.SetViewerState(TorvaSceneViewer::kProfileView, false);
  EXPECT_EQ(viewer.GetViewerState(), TorvaSceneViewer::kProfileView);
  // Compares pointers: the manipulator must edit the selection's own style, not another with the
  // same contents.
  EXPECT_EQ(viewer.GetProfileManipulator()->getStyle(), style);
  EXPECT_TRUE(viewer.NeedsRedraw());
}

TEST_F(SceneViewerKeysTest, TheMaterialSetUpViewStartsWithTheSplitToolAndASecondRequestLeavesIt) {
  viewer.SetViewerState(TorvaSceneViewer::kProfileView, false);
  // Moves away from the split tool first, so that finding it again below shows that entering the
  // view resets the tool.
  viewer.SetProfileManipMode(TorvaSceneViewer::kProfileTrack);
  // Asking for the view that is already showing works as a switch back to the scene view.
  viewer.SetViewerState(TorvaSceneViewer::kProfileView, false);
  EXPECT_EQ(viewer.GetViewerState(), TorvaSceneViewer::kSceneView) << "asked again, the view is left";
  EXPECT_EQ(viewer.GetActiveManipulator(), TorvaSceneViewer::kSceneManipulator);
  viewer.SetViewerState(TorvaSceneViewer::kProfileView, false);
  EXPECT_EQ(viewer.GetViewerState(), TorvaSceneViewer::kProfileView);
  // The viewer's mode, its active manipulator and the manipulator's own mode are three separate
  // values, and entering the view must bring all of them into step.
  EXPECT_EQ(viewer.GetProfileManipMode(), TorvaSceneViewer::kProfileSplits);
  EXPECT_EQ(viewer.GetActiveManipulator(), TorvaSceneViewer::kProfileManipulator);
  EXPECT_EQ(viewer.GetProfileManipulator()->getMode(), ProfileManip::kSplitMode);
}

TEST_F(SceneViewerKeysTest, LeavingAProfileModeWithoutAManipulatorGivesTheSceneToolItsDrags) {
  // The scene tool is chosen before the view changes; it has to survive the visit to the profile
  // view and count again afterwards.
  viewer.SetManipulatorTool(TorvaSceneViewer::kTrackTool);
  viewer.SetViewerState(TorvaSceneViewer::kProfileView, false);
  // Mode 6 has no manipulator, so while it is set there is nothing to drag with, whatever the
  // scene tool is.
  viewer.SetProfileManipMode(6);
  EXPECT_FALSE(viewer.ToolTakesDrags());
  viewer.SetViewerState(TorvaSceneViewer::kSceneView, false);
  EXPECT_TRUE(viewer.ToolTakesDrags());
}

TEST_F(SceneViewerKeysTest, SceneViewLettersChooseModesAndTools) {
  const struct {
    long key;
    // A key changes either the mode or the tool, and the other must stay as it was.
    int mode, tool;  // -1: unchanged
  } cases[] = {
      {'c', TorvaSceneViewer::kCameraMode, -1}, {'L', TorvaSceneViewer::kLightMode, -1},
      {'o', TorvaSceneViewer::kObjectMode, -1}, {'T', -1, TorvaSceneViewer::kTumbleTool},
      {'r', -1, TorvaSceneViewer::kRollTool},   {'M', -1, TorvaSceneViewer::kTrackTool},
      {'d', -1, TorvaSceneViewer::kDollyTool},  {'V', -1, TorvaSceneViewer::kSelectionTool},
      {'z', -1, TorvaSceneViewer::kZoomTool},   {'S', -1, TorvaSceneViewer::kScaleTool},
  };
  for (const auto& c : cases) {
    // Starts from a mode other than the one expected, so a key that does nothing can't pass: 'o'
    // starts from camera mode, the others from object mode. The tool below is treated the same
    // way, with 't' starting from roll.
    viewer.SetManipulatorMode(c.mode == TorvaSceneViewer::kObjectMode ? TorvaSceneViewer::kCameraMode
                                                                      : TorvaSceneViewer::kObjectMode);
    viewer.SetManipulatorTool(c.tool == TorvaSceneViewer::kTumbleTool ? TorvaSceneViewer::kRollTool
                                                                      : TorvaSceneViewer::kTumbleTool);
    const int modeBefore = viewer.GetManipulatorMode(), toolBefore = viewer.GetManipulatorTool();
    // The cases mix capitals and small letters, since both must work without Shift being reported.
    EXPECT_EQ(key(c.key), 1) << char(c.key);
    EXPECT_EQ(viewer.GetManipulatorMode(), c.mode < 0 ? modeBefore : c.mode) << char(c.key);
    EXPECT_EQ(viewer.GetManipulatorTool(), c.tool < 0 ? toolBefore : c.tool) << char(c.key);
  }
  // Keys outside 28 to 122 and letters of no tool are not used.
  for (long unused : {27L, 123L, 1L, 8L, 127L, long('x'), long('A'), long('5'), long(' ')}) {
    // Mode and tool are set afresh for each key, so one that wrongly changes something is reported
    // under its own code. 'x', 'A', '5' and the space lie inside the range of codes but have no
    // meaning.
    viewer.SetManipulatorMode(TorvaSceneViewer::kObjectMode);
    viewer.SetManipulatorTool(TorvaSceneViewer::kRollTool);
    EXPECT_EQ(key(unused), 0) << unused;
    EXPECT_EQ(viewer.GetManipulatorMode(), TorvaSceneViewer::kObjectMode) << unused;
    EXPECT_EQ(viewer.GetManipulatorTool(), TorvaSceneViewer::kRollTool) << unused;
  }
}

TEST_F(SceneViewerKeysTest, ArrowsAndKeypadDigitsNudgeTheSameWay) {
  // A box scaled by one step: each key's change, from the same start.
  ObjectP* box = object("Box");
  // Object mode, the scale tool and a selected box together make a nudge show up as a change of
  // the box's scale, which is easy to measure.
  select(box);
  viewer.SetManipulatorMode(TorvaSceneViewer::kObjectMode);
  viewer.SetManipulatorTool(TorvaSceneViewer::kScaleTool);
  // Puts the scale back to 1 and clears the redraw flag before the key, so each result is that
  // key's change alone and the flag can only come from it.
  auto stepOf = [&](long code, bool shift) {
    box->localTransform().setScale(Vector3(1, 1, 1));
    viewer.ClearNeedsRedraw();
    EXPECT_EQ(key(code, shift), 1) << code;
    EXPECT_TRUE(viewer.NeedsRedraw()) << code;
    return box->localTransform().scale() - Vector3(1, 1, 1);
  };
  // The two lists are matched by position: 28 must do what '4' does, 29 what '6' does, 30 what '8'
  // does and 31 what '2' does.
  const long arrows[] = {28, 29, 30, 31}, digits[] = {'4', '6', '8', '2'};
  for (bool shift : {false, true}) {
    Vector3 steps[4];
    for (int i = 0; i < 4; ++i) {
      steps[i] = stepOf(arrows[i], shift);
      // A step of zero would make the comparison with the digit below pass for nothing, so each
      // arrow must first be seen to move something.
      EXPECT_GT(steps[i].length(), 1e-6) << "arrow " << arrows[i];
      EXPECT_NEAR((steps[i] - stepOf(digits[i], shift)).length(), 0, 1e-12) << "digit " << char(digits[i]);
    }
    // Compares all six pairs, so no two arrows may give the same change, with or without Shift.
    for (int i = 0; i < 4; ++i)
      for (int k = i + 1; k < 4; ++k)
        EXPECT_GT((steps[i] - steps[k]).length(), 1e-6) << "directions " << i << " and " << k << " differ";
  }
  // The small margin keeps a mere rounding difference from counting as a larger step.
  EXPECT_GT(stepOf('8', true).length(), stepOf('8', false).length() + 1e-9) << "Shift takes the larger step";
}

TEST_F(SceneViewerKeysTest, MaterialSetUpViewKeysChooseTheProfileTools) {
  viewer.SetViewerState(TorvaSceneViewer::kProfileView, false);
  // The same letters mean other things in the scene view, so the test ends here if the view was
  // not entered.
  ASSERT_EQ(viewer.GetViewerState(), TorvaSceneViewer::kProfileView);
  const struct {
    long key;
    int profileMode, active;
  } cases[] = {
      {'d', TorvaSceneViewer::kProfileDolly, TorvaSceneViewer::kProfileCameraManipulator},
      {'G', TorvaSceneViewer::kProfileTrack, TorvaSceneViewer::kProfileCameraManipulator},
      {'s', TorvaSceneViewer::kProfileSplits, TorvaSceneViewer::kProfileManipulator},
      {'Z', TorvaSceneViewer::kProfileZoom, TorvaSceneViewer::kProfileCameraManipulator},
  };
  // The view starts in split mode, so 's' proves something only because 'd' and 'G' come before
  // it. The last case leaves the zoom mode that the checks further down rely on.
  for (const auto& c : cases) {
    EXPECT_EQ(key(c.key), 1) << char(c.key);
    EXPECT_EQ(viewer.GetProfileManipMode(), c.profileMode) << char(c.key);
    EXPECT_EQ(viewer.GetActiveManipulator(), c.active) << char(c.key);
  }
  // The scene view's keys are not used here: nothing is nudged or chosen.
  viewer.SetManipulatorMode(TorvaSceneViewer::kObjectMode);
  // With object mode and the scale tool set, a nudge that slipped through would change the
  // extruded object's scale, and 'C' or 'T' would change the mode or the tool.
  viewer.SetManipulatorTool(TorvaSceneViewer::kScaleTool);
  const Vector3 scale = extruded->localTransform().scale();
  for (long unused : {30L, long('8'), long('C'), long('T'), long('x'), 123L}) {
    // Shift asks for the larger step, which makes an unwanted nudge easier to see.
    EXPECT_EQ(key(unused, true), 0) << unused;
    EXPECT_EQ(viewer.GetProfileManipMode(), TorvaSceneViewer::kProfileZoom) << unused;
  }
  EXPECT_NEAR((extruded->localTransform().scale() - scale).length(), 0, 1e-12);
  EXPECT_EQ(viewer.GetManipulatorMode(), TorvaSceneViewer::kObjectMode);
  EXPECT_EQ(viewer.GetManipulatorTool(), TorvaSceneViewer::kScaleTool);
}

}  // namespace
