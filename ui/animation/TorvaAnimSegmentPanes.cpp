// Which pane the animation window shows for the selected segment, and the
// pose pane loaded from a pose.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTransition.h"
#include "app/tracks/TorvaTrackManager.h"
#include "ui/animation/TorvaAnimColors.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollButton.h"

namespace {

constexpr const char* kNoSegmentText = "Segment\rTime";
// The segments written before the current animation format.
constexpr int kFirstEditableVersion = 4;
// The latest frame a proposed segment may end on.
constexpr int kLastProposedFrame = 500;

// A null window is ignored, so the callers can pass whole lists of panes and buttons without
// testing each one.
void Show(qrWindow* w, bool shown) {
  if (!w) return;
  if (shown)
    w->ShowWindow();
  else
    w->HideWindow();
}
void Enable(qrControl* c, bool enabled) {
  if (!c) return;
  if (enabled)
    c->EnableControl();
  else
    c->DisableControl();
}
// Unlike Show and Enable, this makes no null test, so the box must already exist.
void Check(qrCheckbox* box, bool on) {
  if (on)
    box->SetCheckOn();
  else
    box->SetCheckOff();
}

// A camera pose's first element names an existing camera (the reference
// follows renames).
bool IsCameraPose(AnimPose* pose) {
  // Only the first element decides. An empty list or a null first element makes it an object pose.
  qrArrayClass<AnimElementCache*>& elems = pose->getElemList();
  return elems.count > 0 && elems.data[0] && elems.data[0]->getCamera() != nullptr;
}

// Returning early on an unchanged label avoids a needless repaint. The label is also state:
// SetUpPoseSliders reads it back through HasLabel to learn which group of shapes the sliders were
// last set up for, so rewording a label means changing the matching test too.
void SetLabel(qrSlider* slider, const char* label) {
  const char* now = slider->GetWindowName();
  if (now && std::strcmp(now, label) == 0) return;
  slider->SetWindowName(label);
  slider->ForceWindowUpdate();
}
bool HasLabel(qrSlider* slider, const char* label) {
  // A slider with no name counts as having the empty label, so strcmp never gets a null pointer.
  const char* now = slider->GetWindowName();
  return std::strcmp(now ? now : "", label) == 0;
}
// Label, range with no decimals and scale; the value stays as the slider
// keeps it within the new range.
void Shape(qrSlider* slider, const char* label, double low, double high, bool logScale) {
  SetLabel(slider, label);
  slider->SetMinMaxDecimals(low, high, 0);
  slider->SetLogScale(logScale);
}

}  // namespace

// False when the radio button does not exist, so code that tests this falls back to the advanced
// layout.
bool TorvaAnimWindow::EasyLayout() const { return m_EasyRadio && m_EasyRadio->IsCheckOn(); }

// Not the exact opposite of EasyLayout: with neither radio button created, both return false.
bool TorvaAnimWindow::AmIShowingAdvancedPane() const { return m_AdvancedRadio && m_AdvancedRadio->IsCheckOn(); }

void TorvaAnimWindow::SetSegmentCaption(const qrColor& colour, const char* text) {
  qrColor copy(colour);
  m_SegmentCaption->SetBackColor(&copy);
  m_SegmentCaption->SetCaption(text);
  m_SegmentCaption->ForceWindowUpdate();
}

// Collects direct children only, in child order, and gives an empty list for a null pane.
// ShowPosePane relies on that order when it picks lines by index.
std::vector<qrWindow*> TorvaAnimWindow::FillsOf(qrWindow* pane) {
  std::vector<qrWindow*> out;
  for (int i = 0; pane && i < pane->ChildCount(); ++i)
    if (dynamic_cast<qrFill*>(pane->ChildAt(i))) out.push_back(pane->ChildAt(i));
  return out;
}

// The caption, field and spin button of each axis, listed together because they are shown or
// hidden as one group.
std::vector<qrWindow*> TorvaAnimWindow::MoveFieldParts() const {
  return {m_MoveXCaption, m_MoveXField,   m_MoveXSpin,  m_MoveYCaption, m_MoveYField,
          m_MoveYSpin,    m_MoveZCaption, m_MoveZField, m_MoveZSpin};
}

// A negative argument means the primary selected segment itself. Zero or more is a frame, looked
// up in the track that holds the selection, and the outcome is either the segment there or a gap.
// A segment with frames gets its span and pane, one without frames gets blank fields and no pane,
// and a gap gets a proposed span.
void TorvaAnimWindow::UpdatePanes(int which) {
  log.push_back("UpdatePanes " + std::to_string(which));
  TorvaTrackSegmentControl* bar = m_Tracks.GetPrimarySelection();
  if (!bar) {
    ShowNoPane();
    m_SegStartField->SetText("");
    m_SegEndField->SetText("");
    return;
  }
  AnimTrackSegment* segment = bar->GetSegment();
  int row = -1;
  TorvaTrackControl* lane = m_Tracks.GetTrackOf(bar, &row);
  // The selected bar only supplies the track here. If no track is found the segment becomes null,
  // and the call goes on to the gap code below.
  if (which >= 0) {
    AnimTrack* track = lane ? lane->GetTrack() : nullptr;
    int index = -1;
    segment = track ? track->findSegment(which, &index) : nullptr;
  }
  const bool frames = m_Tracks.GetDisplayAsFrames();
  // A segment with a frame count below 1 has no span to show, so it skips this block and has its
  // fields blanked further down.
  if (segment && segment->getFrameCount() >= 1) {
    ShowSegmentSpan(segment->getFrameStart(), segment->getFrameEnd());
    const bool old = segment->versionMajor < kFirstEditableVersion;
    // The type test is what makes the static_casts below valid: a transition is cast to
    // AnimTransition and any other segment to AnimPose.
    if (segment->getType() == AnimTrack::kTransition) {
      auto* transition = static_cast<AnimTransition*>(segment);
      UpdateTransitionPane(transition);
      if (old)
        ShowConvertTransitionPane(transition);
      else
        ShowTransitionPane(transition);
    } else {
      auto* pose = static_cast<AnimPose*>(segment);
      // The controls are loaded before the pane is chosen, and this happens for old segments too,
      // although those then show the convert pane.
      UpdatePosePane(pose);
      if (old)
        ShowConvertPosePane(pose);
      else
        ShowPosePane(pose);
    }
    return;
  }
  if (segment) {
    m_SegStartField->SetText("");
    m_SegEndField->SetText("");
    ShowNoPane();
    return;
  }
  if (which < 0) {
    ShowNoPane();
    return;
  }

  // A gap: propose the span a new segment there would take.
  char text[64];
  // The length for the proposal comes from whatever the two fields hold now, so they have to be
  // read before a new span is shown. With frames 10 and 30 in the fields the length is 20. In
  // frame mode a blank field reads as 0, since atoi returns 0 for text without digits.
  m_SegStartField->GetText(text);
  const int start = frames ? std::atoi(text) : m_Tracks.TimecodeToFrames(text);
  m_SegEndField->GetText(text);
  const int end = frames ? std::atoi(text) : m_Tracks.TimecodeToFrames(text);
  const int length = end - start;
  ShowNoPane();
  TorvaTrackControl* selected = m_Tracks.GetFirstSelectedTrack(nullptr);
  AnimTrack* track = selected ? selected->GetTrack() : nullptr;
  int index = -1;
  AnimTrackSegment* before = track ? track->findClosestSegment(which, true, &index) : nullptr;
  AnimTrackSegment* after = track ? track->findClosestSegment(which, false, &index) : nullptr;
  // With a segment after the gap, the proposal fills the gap exactly and the old length is not
  // used. If the earlier segment starts at 10 with 20 frames and the later one starts at 50, the
  // span is 30 to 49. With no earlier segment it starts at frame 0.
  if (after) {
    const int first = before ? before->getFrameStart() + before->getFrameCount() : 0;
    ShowSegmentSpan(first, after->getFrameStart() - 1);
    return;
  }
  // Nothing follows, so the span starts at the ruler and keeps the old length, cut off at the last
  // proposed frame. Ruler 100 and length 20 give 100 to 120; ruler 490 and length 20 would reach
  // 510, so the end becomes 500.
  const int first = RulerValue();
  ShowSegmentSpan(first, first + length >= kLastProposedFrame ? kLastProposedFrame : first + length);
}

// Hides every pane except the segment pane, which stays in the advanced layout. The start and end
// fields are left alone, so UpdatePanes blanks them itself where needed and can still read them
// before proposing a span.
void TorvaAnimWindow::ShowNoPane() {
  for (qrButton* button : {m_ConvertButton, m_ResetAllButton.get(), m_ResetPoseButton.get(), m_ResetTweaksButton.get(),
                           m_ResetTransButton.get()})
    Show(button, false);
  SetSegmentCaption(bkColor, kNoSegmentText);
  Show(m_SegmentPane.get(), !EasyLayout());
  for (qrWindow* pane : {m_EasyConvertPane.get(), m_ConvertPane.get(), m_PosePane.get(), m_CamPosePane.get(),
                         m_EasyPosePane.get(), m_TransPane.get(), m_CamTransPane.get(), m_EasyTransPane.get()})
    Show(pane, false);
}

// The pose is not used, which is why ShowConvertTransitionPane can pass null. The neutral caption
// set first is replaced only in the advanced layout, the one where the segment pane holding it is
// visible.
void TorvaAnimWindow::ShowConvertPosePane(AnimPose*) {
  Show(m_ConvertButton, true);
  for (qrWindow* button :
       {m_ResetAllButton.get(), m_ResetPoseButton.get(), m_ResetTweaksButton.get(), m_ResetTransButton.get()})
    Show(button, false);
  SetSegmentCaption(bkColor, kNoSegmentText);
  const bool easy = EasyLayout();
  Show(m_SegmentPane.get(), !easy);
  Show(m_EasyConvertPane.get(), easy);
  Show(m_ConvertPane.get(), !easy);
  if (!easy) SetSegmentCaption(TorvaTrackSegmentControl::Color_Pose, "Object\rPose");
  for (qrWindow* pane : {m_PosePane.get(), m_CamPosePane.get(), m_EasyPosePane.get(), m_TransPane.get(),
                         m_CamTransPane.get(), m_EasyTransPane.get()})
    Show(pane, false);
}

void TorvaAnimWindow::ShowConvertTransitionPane(AnimTransition*) {
  // This call captions the segment as a pose, so the transition caption has to be set after it.
  ShowConvertPosePane(nullptr);
  if (!EasyLayout()) SetSegmentCaption(TorvaTrackSegmentControl::Color_Transition, "Object\rTransition");
}

// The advanced layout has separate panes for object and camera poses. The easy layout uses one
// pane for both and hides the controls that do not apply to a camera. A null pose is shown as an
// object pose.
void TorvaAnimWindow::ShowPosePane(AnimPose* pose) {
  ReloadStructureList();
  const bool camera = pose && IsCameraPose(pose);
  for (qrWindow* pane :
       {m_EasyConvertPane.get(), m_ConvertPane.get(), m_TransPane.get(), m_CamTransPane.get(), m_EasyTransPane.get()})
    Show(pane, false);
  if (!EasyLayout()) {
    if (camera)
      SetSegmentCaption(TorvaTrackSegmentControl::Color_Camera_Pose, "Camera\rPose");
    else
      SetSegmentCaption(TorvaTrackSegmentControl::Color_Pose, "Object\rPose");
    Show(m_ConvertButton, false);
    // The transition's reset button shares the segment pane: a pose shown
    // after a transition must not offer it.
    Show(m_ResetTransButton.get(), false);
    // These resets are offered for object poses only.
    for (qrWindow* button : {m_ResetAllButton.get(), m_ResetPoseButton.get(), m_ResetTweaksButton.get()})
      Show(button, !camera);
    Show(m_SegmentPane.get(), true);
    Show(m_PosePane.get(), !camera);
    Show(m_CamPosePane.get(), camera);
    Show(m_EasyPosePane.get(), false);
    return;
  }
  Show(m_EasyPosePane.get(), true);
  Show(m_EasyCameraPoseCaption, camera);
  // The casts give the list a single element type, which a braced list in a range-based for needs
  // when the pointers are of different classes.
  for (qrWindow* control : {static_cast<qrWindow*>(m_EasyResetPoseButton), static_cast<qrWindow*>(m_EasySpreadSlider),
                            static_cast<qrWindow*>(m_EasyRandomizeSlider), static_cast<qrWindow*>(m_EasyShuffleMenu),
                            static_cast<qrWindow*>(m_EasyLocalRotation), static_cast<qrWindow*>(m_EasyMoveSlider),
                            static_cast<qrWindow*>(m_EasyMoveUpButton), static_cast<qrWindow*>(m_EasyMoveLeftButton),
                            static_cast<qrWindow*>(m_EasyMoveDownButton), static_cast<qrWindow*>(m_EasyMoveRightButton),
                            static_cast<qrWindow*>(m_EasyMoveCentreButton)})
    Show(control, !camera);
  // The first pair of divider lines stays: it parts the camera caption
  // from the pane's left edge.
  const std::vector<qrWindow*> lines = FillsOf(m_EasyPosePane.get());
  // With six lines, indexes 2 to 5 are toggled and 0 and 1 are left as they are. This depends on
  // the first pair being the first fills added to the pane.
  for (size_t i = 2; i < lines.size(); ++i) Show(lines[i], !camera);
  Show(m_SegmentPane.get(), false);
  Show(m_PosePane.get(), false);
  Show(m_CamPosePane.get(), false);
}

// Copies the pose into the controls of both layouts, so switching layout finds them in step. The
// order matters: the shape and action menus are selected first, SetUpPoseSliders then sets labels
// and ranges from those menus, and the values go in last. Loading can also write to the pose,
// because an unset distribute or action type is replaced by its explicit "none" value. A null pose
// leaves the controls untouched.
void TorvaAnimWindow::UpdatePosePane(AnimPose* pose) {
  log.push_back("UpdatePosePane");
  if (!pose) return;
  AnimPoseSettings& s = pose->getSettings();
  AnimPathAction& action = pose->getPoseAction();
  AnimVis& vis = pose->getPoseVis();

  Check(m_StartAtCenterCheckbox, s.moveToCenter);
  m_PoseSpreadSlider->SetValue(s.spread);
  m_EasySpreadSlider->SetValue(s.spread);

  // Maps the shuffle type to a menu item ID. Negative types share 10189, while 0 and 1 both give
  // 10184; above that the ID follows the type, so 3 gives 10186.
  const long shuffle = s.shuffleType < 0 ? 10189 : s.shuffleType == 0 ? 10184 : 10183 + s.shuffleType;
  m_PoseShuffleMenu->SelectItemByID(shuffle);
  m_EasyShuffleMenu->SelectItemByID(shuffle);

  // Stored back into the pose, not just used for the menu, so later readers see the explicit
  // value.
  if (s.distributeType == 0) s.distributeType = AnimPoseSettings::eDistributeNone;
  m_DistributeMenu->SelectItemByID(s.distributeType);
  if (action.actionType == AnimPathAction::eNone) action.actionType = AnimPathAction::ePoseNone;
  m_PoseActionMenu->SelectItemByID(action.actionType);

  // Has to come before the slider values below. When the shape group changes it fills in defaults,
  // such as 100, 1 and 500 for lines, and the pose's own values must then overwrite them.
  SetUpPoseSliders(false, false);

  m_ShapeSlider1->SetValue(s.distributeSize);
  m_ShapeSlider2->SetValue(s.distributeParam1);
  m_ShapeSlider3->SetValue(s.distributeParam2);
  m_ShapeSlider3->SetValue2(s.distributeParam2b);
  m_BendMenu->SelectItemByID(s.distributeMenu1);
  Check(m_BendCheckbox, s.distributeCheck1);
  m_PoseRandomizeSlider->SetValue(s.randomizeDistance);
  m_EasyRandomizeSlider->SetValue(s.randomizeDistance);

  // The same move can be edited in two ways: as a distance with a direction, or as three axis
  // fields. Only one set is visible at a time.
  Check(m_MoveXYZCheckbox, s.moveXYZ);
  Show(m_PoseMoveSlider, !s.moveXYZ);
  Show(m_PoseMoveDirection, !s.moveXYZ);
  for (qrWindow* w : MoveFieldParts()) Show(w, s.moveXYZ);
  m_PoseMoveSlider->SetValue(s.moveDistance);
  m_EasyMoveSlider->SetValue(s.moveDistance);
  m_PoseMoveDirection->SetValue(s.moveDirection.x, s.moveDirection.y);
  if (s.moveXYZ) {
    double x = 0, y = 0, z = 0;
    // Reads back the direction control set just above, so that call must come first. Each field is
    // the vector's component times the distance: a component of 0.5 with a distance of 200 shows
    // 100.
    m_PoseMoveDirection->GetValueAsVector(&x, &y, &z);
    m_MoveXField->SetFloat(x * s.moveDistance);
    m_MoveYField->SetFloat(y * s.moveDistance);
    m_MoveZField->SetFloat(z * s.moveDistance);
  }

  m_LocalScale->SetValue(s.localScale);
  m_GlobalScale->SetValue(s.globalScale);
  m_CommonCenterRotation->SetValue(s.globalCenterRotation);
  m_LocalCentersRotation->SetValue(s.localCenterRotation);
  m_EasyLocalRotation->SetValue(s.localCenterRotation);

  m_PoseActionTimingSlider->SetValue(action.startTime);
  m_PoseActionTimingSlider->SetValue2(action.endTime);
  // The meaning of the stored amounts depends on the action. amount1 is the slider's rate for the
  // title actions but the knob's rotation for spins and tumbles, and the wander actions keep their
  // distance in amount2. Actions not listed load 0 into both controls.
  double amount = 0, rotation = 0;
  switch (action.actionType) {
    case AnimPathAction::ePoseTitleRollUp:
    case AnimPathAction::ePoseTitleRollDown:
    case AnimPathAction::ePoseTitleCrawlRight:
    case AnimPathAction::ePoseTitleCrawlLeft: amount = action.amount1; break;
    case AnimPathAction::ePosePitch:
    case AnimPathAction::ePoseSpin:
    case AnimPathAction::ePoseTwirl:
    case AnimPathAction::ePoseFreeTumble: rotation = action.amount1; break;
    case AnimPathAction::ePoseWander:
      amount = action.amount2;
      // Wander alone uses the third and fourth amounts, for the Y and X offset sliders.
      m_PoseOffsetYSlider->SetValue(action.amount3);
      m_PoseOffsetXSlider->SetValue(action.amount4);
      break;
    case AnimPathAction::ePoseFreeWander: amount = action.amount2; break;
    case AnimPathAction::ePoseFreeWanderTumble:
    case AnimPathAction::ePoseFreeWanderTumble2:
      amount = action.amount2;
      rotation = action.amount1;
      break;
    default: break;
  }
  m_PoseActionValueSlider->SetValue(amount);
  m_PoseActionRotationKnob->SetStartValue(rotation);
  Check(m_UseCommonCenterCheckbox, action.useCommonCenter);

  // The easy move pad lights the arm of the direction, or the centre for
  // straight towards or away from the viewer (with its face for which).
  const double a = s.moveDirection.x, b = s.moveDirection.y;
  // Stays null when the direction matches no arm or centre exactly, for example 45 and 0, and then
  // the loop below turns all five buttons off.
  qrPictureButton* lit = nullptr;
  long centreOn = 20439;
  if (a == 90 && b == 0) {
    lit = m_EasyMoveUpButton;
  } else if (a == 0 && b == 90) {
    lit = m_EasyMoveLeftButton;
  } else if (a == -90 && b == 0) {
    lit = m_EasyMoveDownButton;
  } else if (a == 0 && b == -90) {
    lit = m_EasyMoveRightButton;
  } else if (a == 0 && b == 0) {
    lit = m_EasyMoveCentreButton;
  } else if (a == 0 && b == 180) {
    lit = m_EasyMoveCentreButton;
    centreOn = 20433;
  }
  // Set on every load, because the centre button may still carry the other face from the pose
  // shown before.
  m_EasyMoveCentreButton->SetOffPictureID(20438);
  m_EasyMoveCentreButton->SetOverPictureID(20438);
  m_EasyMoveCentreButton->SetOnPictureID(centreOn);
  m_EasyMoveCentreButton->SetDownPictureID(centreOn);
  for (qrPictureButton* button : {m_EasyMoveUpButton, m_EasyMoveLeftButton, m_EasyMoveDownButton, m_EasyMoveRightButton,
                                  m_EasyMoveCentreButton}) {
    if (button == lit)
      button->SetButtonOn();
    else
      button->SetButtonOff();
  }

  // Keeps an out-of-range type on a real menu item: with six items, 9 becomes 5 and -1 becomes 0.
  // The menu must already have at least one item, since std::clamp needs its lower bound not to
  // exceed the upper.
  const long position = std::clamp(vis.visType, 0, static_cast<int>(m_PoseVisibilityMenu->ItemCount()) - 1);
  m_PoseVisibilityMenu->SetItemSelected(position);
  m_PoseVisTimingSlider->SetValue(vis.startTime);
  m_PoseVisTimingSlider->SetValue2(vis.endTime);
  // Repeats a choice SetUpPoseSliders has already made, because that ran while the visibility menu
  // still held its earlier selection. This test uses the item's position, the other one uses item
  // IDs.
  Enable(m_PoseVisTimingSlider, position >= AnimVis::eFadeOn);

  m_PosePane->ForceWindowUpdate();
  m_EasyPosePane->ForceWindowUpdate();
}

// Fits the sliders to the current choices in the shape, action and visibility menus, so those must
// be selected before the call. Values are kept while the shape stays in a group that uses the same
// labels, and defaults are set when the group changes. The second argument allows the action
// amounts to be reset; the first is unused.
void TorvaAnimWindow::SetUpPoseSliders(bool, bool resetAction) {
  // Only the cylinder case sets hard limits, so they are lifted here first. Otherwise its -100 to
  // 100 would still bind the next shape.
  m_ShapeSlider1->SetHasHardLimits(false);
  // These two lines set the usual state; the rotation actions further down reverse both.
  Show(m_UseCommonCenterCheckbox, false);
  Show(m_PoseActionValueSlider, true);

  qrWindow* cylinderOnly[] = {m_BendMenu, m_BendCheckbox, m_RotateAroundCaption, m_CylinderCenterCaption};
  const long shape = m_DistributeMenu->GetItemSelected(nullptr);
  switch (shape) {
    case AnimPoseSettings::eDistributeNone:
      // With no shape the sliders stay visible but blank, zeroed and disabled. The second and
      // third are shown again explicitly because the cylinder hides them.
      for (TorvaSliderControl* slider : {m_ShapeSlider1, m_ShapeSlider2, m_ShapeSlider3}) {
        Shape(slider, "", 0, 100, false);
        slider->SetValue(0);
        slider->DisableControl();
      }
      m_ShapeSlider3->SetDoubleSlider(false);
      Show(m_ShapeSlider2, true);
      Show(m_ShapeSlider3, true);
      for (qrWindow* w : cylinderOnly) Show(w, false);
      break;
    case AnimPoseSettings::eHorizontalLine:
    case AnimPoseSettings::eVerticalLine: {
      // Must be tested before Shape replaces the label. Going from a horizontal to a vertical line
      // finds "Num Lines" already there and keeps the values, while coming from a circle loads the
      // defaults.
      const bool changed = !HasLabel(m_ShapeSlider2, "Num Lines");
      Shape(m_ShapeSlider1, "Size", 100, 1000, true);
      Shape(m_ShapeSlider2, "Num Lines", 1, 10, false);
      Shape(m_ShapeSlider3, "Line Spacing", 0, 1000, false);
      m_ShapeSlider3->SetDoubleSlider(false);
      for (TorvaSliderControl* slider : {m_ShapeSlider1, m_ShapeSlider2, m_ShapeSlider3}) {
        slider->EnableControl();
        Show(slider, true);
      }
      for (qrWindow* w : cylinderOnly) Show(w, false);
      if (changed) {
        m_ShapeSlider1->SetValue(100);
        m_ShapeSlider2->SetValue(1);
        m_ShapeSlider3->SetValue(500);
      }
      break;
    }
    case AnimPoseSettings::eCircleX:
    case AnimPoseSettings::eCircleY:
    case AnimPoseSettings::eCircleZ:
    case AnimPoseSettings::eSquare: {
      // The three circles and the square share this label, so switching among them keeps the size,
      // shape and range.
      const bool changed = !HasLabel(m_ShapeSlider2, "Shape");
      Shape(m_ShapeSlider1, "Size", 100, 1000, true);
      Shape(m_ShapeSlider2, "Shape", -500, 500, false);
      Shape(m_ShapeSlider3, "Range", -360, 360, false);
      m_ShapeSlider3->SetDoubleSlider(true);
      m_ShapeSlider3->SetAllowCrossover(true);
      m_ShapeSlider3->SetDoubleClamp(360);
      for (TorvaSliderControl* slider : {m_ShapeSlider1, m_ShapeSlider2, m_ShapeSlider3}) {
        slider->EnableControl();
        Show(slider, true);
      }
      for (qrWindow* w : cylinderOnly) Show(w, false);
      if (changed) {
        m_ShapeSlider1->SetValue(100);
        m_ShapeSlider2->SetValue(0);
        // The two ends of the double slider start at 0 and 360, a full turn.
        m_ShapeSlider3->SetValue(0);
        m_ShapeSlider3->SetValue2(360);
      }
      break;
    }
    case AnimPoseSettings::eCylinder: {
      // The first slider is tested here, unlike in the other groups, because the cylinder leaves
      // the second one blank, just as no shape does.
      const bool changed = !HasLabel(m_ShapeSlider1, "Bend");
      Shape(m_ShapeSlider1, "Bend", -100, 100, false);
      m_ShapeSlider1->SetHardLimits(-100, 100);
      m_ShapeSlider1->EnableControl();
      Shape(m_ShapeSlider2, "", 0, 100, false);
      Shape(m_ShapeSlider3, "", 0, 100, false);
      m_ShapeSlider3->SetDoubleSlider(false);
      m_ShapeSlider3->SetValue(0);
      for (TorvaSliderControl* slider : {m_ShapeSlider2, m_ShapeSlider3}) {
        slider->DisableControl();
        Show(slider, false);
      }
      for (qrWindow* w : cylinderOnly) Show(w, true);
      if (changed) {
        m_ShapeSlider1->SetValue(25);
        m_ShapeSlider2->SetValue(0);
        m_ShapeSlider3->SetValue(0);
        m_BendMenu->SelectItemByID(AnimPoseSettings::eYAxis);
        m_BendCheckbox->SetCheckOn();
      }
      break;
    }
    // An unknown shape leaves the shape sliders as they were, apart from the hard limits lifted
    // above.
    default: break;
  }

  // The action's controls. The rotation knob's frame is the action
  // sub-pane's only line.
  const long action = m_PoseActionMenu->GetItemSelected(nullptr);
  // Wander needs two more offsets, so its sliders are shown and the rotation knob and its frame
  // are hidden.
  const bool offset = action == AnimPathAction::ePoseWander;
  Show(m_PoseActionRotationKnob, !offset);
  for (qrWindow* line : FillsOf(m_PoseActionPane.get())) Show(line, !offset);
  Show(m_PoseOffsetYSlider, offset);
  Show(m_PoseOffsetXSlider, offset);
  m_PoseActionTimingSlider->EnableControl();
  TorvaSliderControl* amount = m_PoseActionValueSlider;
  TorvaDirectionKnobControl* knob = m_PoseActionRotationKnob;
  // Read before Shape changes the range. Wander and the free wanders all use a minimum of -500, so
  // moving between them keeps the amounts, while coming from a title action, whose minimum is 0,
  // allows a reset.
  const bool reset = resetAction && amount->GetMin() != -500;
  switch (action) {
    case AnimPathAction::ePoseNone:
      Shape(amount, "", 0, 100, false);
      amount->SetValue(0);
      amount->DisableControl();
      knob->DisableControl();
      m_PoseActionTimingSlider->DisableControl();
      break;
    case AnimPathAction::ePoseTitleRollUp:
    case AnimPathAction::ePoseTitleRollDown:
    case AnimPathAction::ePoseTitleCrawlRight:
    case AnimPathAction::ePoseTitleCrawlLeft: {
      // Has to be read before the slider is enabled. A disabled slider means the last action had
      // no amount, so the rate starts at 0; switching from one title action to another keeps it.
      const bool wasDisabled = amount->IsDisabled();
      Shape(amount, "Rate", 0, 1000, false);
      amount->EnableControl();
      if (wasDisabled) amount->SetValue(0);
      knob->DisableControl();
      break;
    }
    case AnimPathAction::ePosePitch:
    case AnimPathAction::ePoseSpin:
    case AnimPathAction::ePoseTwirl:
    case AnimPathAction::ePoseFreeTumble: {
      // These actions use only the knob. Disabling the hidden slider also matters later, since the
      // title branch takes that as its sign to start from 0.
      Show(amount, false);
      Shape(amount, "", 0, 100, false);
      amount->SetValue(0);
      amount->DisableControl();
      Show(m_UseCommonCenterCheckbox, true);
      // Read before enabling, so the rotation is zeroed only when the previous action did not use
      // the knob.
      const bool wasDisabled = knob->IsDisabled();
      knob->EnableControl();
      if (wasDisabled) knob->SetStartValue(0);
      break;
    }
    case AnimPathAction::ePoseWander:
      Shape(amount, "Offset Z", -500, 500, false);
      amount->EnableControl();
      if (reset) {
        amount->SetValue(0);
        m_PoseOffsetYSlider->SetValue(0);
        m_PoseOffsetXSlider->SetValue(0);
      }
      knob->DisableControl();
      break;
    case AnimPathAction::ePoseFreeWander:
    case AnimPathAction::ePoseFreeWanderTumble:
    case AnimPathAction::ePoseFreeWanderTumble2: {
      Shape(amount, "Maximum Distance", -500, 500, false);
      amount->EnableControl();
      if (reset) amount->SetValue(0);
      // The knob's state is checked before the next line changes it, so a rotation already in use
      // carries over.
      if (resetAction && knob->IsDisabled()) knob->SetStartValue(0);
      // Plain free wander has no rotation; the two tumbling kinds do.
      Enable(knob, action != AnimPathAction::ePoseFreeWander);
      break;
    }
    default: break;
  }

  // The timing slider is off for these two menu items and on for the others.
  const long vis = m_PoseVisibilityMenu->GetItemSelected(nullptr);
  Enable(m_PoseVisTimingSlider, vis != 10253 && vis != 10254);
}

// Puts the controls back to starting values without touching any pose. It does not call
// SetUpPoseSliders itself, so fitting the labels and ranges to the cleared menus is a separate
// step.
void TorvaAnimWindow::ClearPosePane() {
  m_StartAtCenterCheckbox->SetCheckOff();
  m_PoseSpreadSlider->SetValue(0);
  m_EasySpreadSlider->SetValue(0);
  // Selects by position, so each menu goes to its first item whatever that item's ID is.
  for (TorvaMenuControl* menu : {m_PoseShuffleMenu, m_EasyShuffleMenu, m_DistributeMenu, m_BendMenu})
    menu->SetItemSelected(0);
  m_ShapeSlider1->SetValue(100);
  m_ShapeSlider2->SetValue(1);
  m_ShapeSlider3->SetValue(50);
  m_BendCheckbox->SetCheckOn();
  m_PoseRandomizeSlider->SetValue(0);
  m_EasyRandomizeSlider->SetValue(0);
  m_PoseMoveSlider->SetValue(0);
  m_EasyMoveSlider->SetValue(0);
  m_MoveXYZCheckbox->SetCheckOff();
  for (qrWindow* w : MoveFieldParts()) Show(w, false);
  m_PoseMoveDirection->SetValue(0, 0);
  for (TorvaRotationControl* rotation : {m_CommonCenterRotation, m_LocalCentersRotation, m_EasyLocalRotation})
    rotation->SetValue(0, 0, 0);
}
