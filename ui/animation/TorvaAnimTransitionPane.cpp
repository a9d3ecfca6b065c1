// The transition pane loaded from a transition, the layout that shows it
// and the path action controls fitted to the chosen action.
#include <initializer_list>

#include "animation/AnimElementCache.h"
#include "animation/AnimTransition.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrFill.h"

namespace {

// A null window is skipped, so a caller can pass a control that was not built.
void SetShown(qrWindow* w, bool shown) {
  if (!w) return;
  if (shown)
    w->ShowWindow();
  else
    w->HideWindow();
}

// Takes the controls as their common base class, so sliders, menus, knobs and frames can be
// switched in one call.
void SetShown(std::initializer_list<qrWindow*> windows, bool shown) {
  for (qrWindow* w : windows) SetShown(w, shown);
}

void SetEnabled(qrControl* c, bool enabled) {
  if (!c) return;
  if (enabled)
    c->EnableControl();
  else
    c->DisableControl();
}

// The box must exist: there is no null test here as there is in SetShown and SetEnabled.
void SetChecked(qrCheckbox* box, bool on) {
  if (on)
    box->SetCheckOn();
  else
    box->SetCheckOff();
}

// A slider's two knobs, or one; the second value is loaded either way so
// that turning the second knob on later shows the stored value.
void LoadRange(TorvaSliderControl* slider, double first, double second, bool twoKnobs) {
  slider->SetDoubleSlider(twoKnobs);
  slider->SetValue(first);
  slider->SetValue2(second);
}

// The stored ease end is the distance from the end, the knob a position.
void LoadEase(TorvaSliderControl* slider, const AnimSequenceParams& sequence) {
  // An endEase of 30 puts the second knob at 70, so writing that knob back has to subtract it from
  // 100 again.
  slider->SetValue(sequence.startEase);
  slider->SetValue2(100.0 - sequence.endEase);
}

// The path's directions turn the other way round from the knob's angles.
void LoadDirection(TorvaDirectionKnobControl* knob, double first, double second, bool twoPointers) {
  // A stored direction of 45 is shown as -45, and reading the knob back needs the same change of
  // sign.
  knob->SetDoubleKnob(twoPointers);
  knob->SetStartValue(-first);
  knob->SetEndValue(-second);
}

// The range is more than display: SetUpTransitionSliders reads the slider's minimum back to tell
// which kind of action was set up before.
void Relabel(TorvaSliderControl* slider, const char* label, double minimum, double maximum) {
  slider->SetWindowName(label);
  slider->SetMinMaxDecimals(minimum, maximum, 0);
}

}  // namespace

// The first element decides for the whole transition. An empty list, a null first element or a
// null transition gives false, so such a transition is laid out as an object one.
bool TorvaAnimWindow::IsCameraTransition(AnimTransition* transition) {
  if (!transition) return false;
  qrArrayClass<AnimElementCache*>& elements = transition->getElemList();
  return elements.count > 0 && elements.data[0] && elements.data[0]->getCameraNode();
}

// Loads the advanced, easy and camera controls together, whichever pane is showing, so that all
// three panes hold the same transition.
void TorvaAnimWindow::UpdateTransitionPane(AnimTransition* transition) {
  log.push_back("UpdateTransitionPane");
  if (!transition || !m_TransPane) return;
  const bool camera = IsCameraTransition(transition);
  const bool keyframed = transition->doAutoSmooth;

  // Smoothing and path shape exclude each other: this group shows for a keyframed transition, the
  // next group for the others. Hidden controls are still loaded further down.
  SetShown({m_EasyTransStartSmoothingSlider.get(), m_EasyTransEndSmoothingSlider.get(),
            m_TransStartSmoothingSlider.get(), m_TransEndSmoothingSlider.get()},
           keyframed);
  SetShown({m_EasyTransArchSlider.get(), m_EasyTransArchDirectionKnob.get(), m_TransArchSlider.get(),
            m_TransArchStylesMenu.get(), m_TransArchCenterSlider.get(), m_TransArchDirectionKnob.get(),
            m_TransDirectionStylesMenu.get(), m_TransOvershootStartSlider.get(), m_TransOvershootEndSlider.get(),
            m_TransFlattenStartSlider.get(), m_TransFlattenEndSlider.get(), m_TransTwistSlider.get(),
            m_TransArchFrame.get(), m_TransDirectionFrame.get()},
           !keyframed);
  // Keyframed camera paths have no cascade: the camera is one element.
  SetShown({m_EasyTransCascadeSlider.get(), m_EasyTransCascadeOrderMenu.get()}, !(keyframed && camera));

  const AnimSequenceParams& sequence = transition->getSequenceParams();
  const AnimSmoothingParams& smoothing = transition->getSmoothingParams();
  SetChecked(m_TransMinimizeRotationsCheckbox.get(), sequence.minimizeRotations);
  m_TransCascadeOrderMenu->SelectItemByID(sequence.launchType);
  m_EasyTransCascadeOrderMenu->SelectItemByID(sequence.launchType);
  LoadEase(m_TransEaseSlider.get(), sequence);
  LoadEase(m_EasyTransEaseSlider.get(), sequence);
  m_TransEaseAmountSlider->SetValue(sequence.easeAmount);
  m_EasyTransStartSmoothingSlider->SetValue(smoothing.startSmooth);
  m_EasyTransEndSmoothingSlider->SetValue(smoothing.endSmooth);
  m_TransCascadeSlider->SetValue(sequence.overlap);
  m_EasyTransCascadeSlider->SetValue(sequence.overlap);
  m_TransStartGapsSlider->SetValue(sequence.startGaps);
  m_TransEndGapsSlider->SetValue(sequence.endGaps);
  m_TransClumpSizeSlider->SetValue(sequence.clumps);

  float bow = 0, bow2 = 0, centre = 0, direction = 0, direction2 = 0;
  float overshootStart = 0, overshootEnd = 0, pinchStart = 0, pinchEnd = 0, twist = 0;
  int bowStyle = AnimPath::eSame, directionStyle = AnimPath::eSame;
  transition->getPath().getPathParams(bow, bow2, bowStyle, centre, direction, direction2, directionStyle,
                                      overshootStart, overshootEnd, pinchStart, pinchEnd, twist);
  SetChecked(m_TransKeyframeBasedCheckbox.get(), keyframed);
  m_TransStartSmoothingSlider->SetValue(smoothing.startSmooth);
  m_TransEndSmoothingSlider->SetValue(smoothing.endSmooth);
  // A bow style other than eSame turns on the second knob in the advanced and the easy slider
  // alike; the direction knobs below follow directionStyle in the same way.
  LoadRange(m_TransArchSlider.get(), bow, bow2, bowStyle != AnimPath::eSame);
  LoadRange(m_EasyTransArchSlider.get(), bow, bow2, bowStyle != AnimPath::eSame);
  m_TransArchStylesMenu->SelectItemByID(bowStyle);
  m_TransArchCenterSlider->SetValue(centre);
  LoadDirection(m_TransArchDirectionKnob.get(), direction, direction2, directionStyle != AnimPath::eSame);
  LoadDirection(m_EasyTransArchDirectionKnob.get(), direction, direction2, directionStyle != AnimPath::eSame);
  m_TransDirectionStylesMenu->SelectItemByID(directionStyle);
  m_TransOvershootStartSlider->SetValue(overshootStart);
  m_TransOvershootEndSlider->SetValue(overshootEnd);
  m_TransFlattenStartSlider->SetValue(pinchStart);
  m_TransFlattenEndSlider->SetValue(pinchEnd);
  m_TransTwistSlider->SetValue(twist);

  const AnimPathAction& action = transition->getPathAction();
  // The menu has to hold the stored action before SetUpTransitionSliders runs, because that method
  // takes the action from the menu and not from the transition.
  m_PathActionMenu->SelectItemByID(action.actionType);
  m_PathActionFaceMenu->SelectItemByID(action.faceValue);
  // Comes before the amounts are loaded, since it changes the value slider's range and, for some
  // actions, writes zeros. Loaded earlier, an amount2 of -200 for ePathWander could meet a range
  // of 0 to 100 left by the previous action.
  SetUpTransitionSliders(false);
  m_PathActionTimingSlider->SetValue(action.startTime);
  m_PathActionTimingSlider->SetValue2(action.endTime);
  // amount1 is the rotation. amount2 changes its meaning with the action: banking, Offset Z or
  // maximum distance. amount3 and amount4 are the Y and X offsets, shown for ePathWander.
  m_PathActionRotationKnob->SetStartValue(action.amount1);
  m_PathActionValueSlider->SetValue(action.amount2);
  m_PathActionOffsetYSlider->SetValue(action.amount3);
  m_PathActionOffsetXSlider->SetValue(action.amount4);
  SetChecked(m_PathActionCommonCenterCheckbox.get(), action.useCommonCenter);

  const AnimVis& visibility = transition->getTransVis();
  // visType doubles as the menu position here. A value outside eOn to eFadeOff leaves the menu's
  // choice as it was.
  if (visibility.visType >= AnimVis::eOn && visibility.visType <= AnimVis::eFadeOff)
    m_TransVisMenu->SetItemSelected(visibility.visType);
  m_TransVisTimingSlider->SetValue(visibility.startTime);
  m_TransVisTimingSlider->SetValue2(visibility.endTime);
  // SetUpTransitionSliders above judged this slider by the menu's earlier choice, before the
  // stored one was selected, so it is decided again from the transition itself.
  SetEnabled(m_TransVisTimingSlider.get(), visibility.visType != AnimVis::eOn && visibility.visType != AnimVis::eOff);

  m_CamTransStartSmoothingSlider->SetValue(smoothing.startSmooth);
  m_CamTransEndSmoothingSlider->SetValue(smoothing.endSmooth);
  LoadEase(m_CamTransEaseSlider.get(), sequence);
  m_CamTransEaseAmountSlider->SetValue(sequence.easeAmount);

  for (qrWindow* pane : {static_cast<qrWindow*>(m_TransPane.get()), static_cast<qrWindow*>(m_CamTransPane.get()),
                         static_cast<qrWindow*>(m_EasyTransPane.get())})
    pane->InvalidateWindowRect();
}

// Chooses the visible panes and buttons but loads no values; UpdateTransitionPane does that.
void TorvaAnimWindow::ShowTransitionPane(AnimTransition* transition) {
  log.push_back("ShowTransitionPane");
  ReloadStructureList();
  const bool camera = IsCameraTransition(transition);
  const bool easy = m_EasyRadio && m_EasyRadio->IsCheckOn();
  // Easy mode has one pane for object and camera transitions alike and hides the segment pane, so
  // the caption and reset buttons inside that pane need no change.
  if (easy) {
    SetShown({m_EasyConvertPane.get(), m_ConvertPane.get(), m_SegmentPane.get(), m_TransPane.get(),
              m_CamTransPane.get(), m_PosePane.get(), m_CamPosePane.get(), m_EasyPosePane.get()},
             false);
    SetShown(m_EasyTransPane.get(), true);
    return;
  }
  // Reset Transition sits at the same place in the segment pane as Reset Pose, so the pose buttons
  // have to go when it appears.
  SetShown({m_ConvertButton, m_ResetAllButton.get(), m_ResetPoseButton.get(), m_ResetTweaksButton.get()}, false);
  SetShown(m_ResetTransButton.get(), true);
  qrColor colour =
      camera ? TorvaTrackSegmentControl::Color_Camera_Transition : TorvaTrackSegmentControl::Color_Transition;
  m_SegmentCaption->SetBackColor(&colour);
  m_SegmentCaption->SetCaption(camera ? "Camera\rTransition" : "Object\rTransition");
  m_SegmentCaption->InvalidateWindowRect();
  SetShown({m_EasyConvertPane.get(), m_ConvertPane.get()}, false);
  SetShown(m_SegmentPane.get(), true);
  SetShown({m_PosePane.get(), m_EasyPosePane.get(), m_CamPosePane.get()}, false);
  SetShown(m_TransPane.get(), !camera);
  SetShown(m_CamTransPane.get(), camera);
  SetShown(m_EasyTransPane.get(), false);
}

// Fits the controls to the action selected in the menu: a common layout is set first and the
// switch then amends it. With resetAction, amounts that take on a new meaning start over; without
// it, the caller loads the stored amounts afterwards.
void TorvaAnimWindow::SetUpTransitionSliders(bool resetAction) {
  if (!m_PathActionMenu) return;
  TorvaSliderControl* amount = m_PathActionValueSlider.get();
  TorvaDirectionKnobControl* rotation = m_PathActionRotationKnob.get();
  TorvaMenuControl* face = m_PathActionFaceMenu.get();
  const long action = m_PathActionMenu->GetItemSelected(nullptr);

  // The pitch, spin, twirl and tumble case below reverses these two, so both are put back on each
  // call.
  SetShown(m_PathActionCommonCenterCheckbox.get(), false);
  SetShown(amount, true);
  SetEnabled(m_TransMinimizeRotationsCheckbox.get(), action == AnimPathAction::eNone);
  const bool offset = action == AnimPathAction::ePathWander;
  SetShown({rotation, m_PathActionRotationFrame.get()}, !offset);
  SetShown({m_PathActionOffsetYSlider.get(), m_PathActionOffsetXSlider.get()}, offset);
  SetEnabled(m_PathActionTimingSlider.get(), true);

  // Amounts start over only when the action's kind changes: the slider's
  // range tells the offset kinds from the rest, its being disabled that
  // the amount meant nothing before.
  const bool reset = resetAction && amount->GetMin() != -500.0;
  // Both states are read before the switch, because the helpers below enable and disable these
  // same controls and would hide what the previous action left.
  const bool amountWasOff = amount->IsDisabled();
  const bool knobWasOff = rotation->IsDisabled();
  // Going back to 0 to 100 also matters for the next change: a later offset action then finds a
  // minimum other than -500 and starts from 0.
  auto noAmount = [&] {
    Relabel(amount, "", 0, 100);
    amount->SetValue(0);
    amount->DisableControl();
  };
  auto follow = [&] {
    Relabel(amount, "Banking", 0, 100);
    amount->EnableControl();
    // From eNone to eFollow2D the slider was disabled, so banking starts at 100 and the face menu
    // at item 0. From eFollow2D to eFollow3D it was enabled, and the banking stays.
    if (resetAction && amountWasOff) {
      amount->SetValue(100);
      face->SetItemSelected(0);
    }
    face->EnableControl();
  };
  auto turnKnob = [&](bool enabled) {
    // A knob that was disabled starts at 0 when the action changes; one already in use keeps its
    // angle, as from eSpin to eTwirl.
    if (resetAction && knobWasOff) rotation->SetStartValue(0);
    SetEnabled(rotation, enabled);
  };
  // Offset Z and Maximum Distance share one range, so a change between them keeps the amount,
  // while a change from Banking sets it to 0.
  auto distance = [&](const char* label) {
    Relabel(amount, label, -500, 500);
    amount->EnableControl();
    if (reset) amount->SetValue(0);
    face->DisableControl();
  };
  switch (action) {
    case AnimPathAction::eNone:
      noAmount();
      rotation->SetStartValue(0);
      rotation->DisableControl();
      face->DisableControl();
      m_PathActionTimingSlider->DisableControl();
      break;
    case AnimPathAction::ePitch:
    case AnimPathAction::eSpin:
    case AnimPathAction::eTwirl:
    case AnimPathAction::eFreeTumble:
      noAmount();
      amount->HideWindow();
      SetShown(m_PathActionCommonCenterCheckbox.get(), true);
      turnKnob(true);
      face->DisableControl();
      break;
    case AnimPathAction::eFollow2D:
    case AnimPathAction::eFollow3D:
      follow();
      rotation->SetStartValue(0);
      rotation->DisableControl();
      break;
    case AnimPathAction::eFollow3DTwirl:
      follow();
      turnKnob(true);
      break;
    case AnimPathAction::eFaceCamera:
      noAmount();
      // The knob keeps its angle while disabled, unlike in eFollow2D and eFollow3D, which set it
      // to 0.
      rotation->DisableControl();
      face->DisableControl();
      break;
    case AnimPathAction::ePathWander:
      distance("Offset Z");
      if (reset) {
        m_PathActionOffsetYSlider->SetValue(0);
        m_PathActionOffsetXSlider->SetValue(0);
      }
      rotation->DisableControl();
      break;
    case AnimPathAction::ePathFreeWander:
      distance("Maximum Distance");
      turnKnob(false);
      break;
    case AnimPathAction::ePathFreeWanderTumble:
    case AnimPathAction::ePathFreeWanderTumble2:
      distance("Maximum Distance");
      turnKnob(true);
      break;
    default: break;
  }
  const long visibility = m_TransVisMenu->GetItemSelected(nullptr);
  SetEnabled(m_TransVisTimingSlider.get(), visibility != 10174 && visibility != 10175);
}
