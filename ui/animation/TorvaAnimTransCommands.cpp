// The transition pane's commands and the collecting of its controls into a
// transition.
#include <cmath>

#include "animation/AnimTrack.h"
#include "animation/AnimTransition.h"
#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/SceneX.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// The transition stores what the controls show as single-precision values.
double Single(double value) { return static_cast<double>(static_cast<float>(value)); }

// Launch timings are whole percentages.
double Whole(double value) { return std::trunc(value); }

// These numbers repeat the item identifiers in kCascadeOrders, the list behind the Cascade Order
// menu. GetItemSelected returns such an identifier and the code compares it with these constants,
// so the two lists have to change together.
constexpr long kRandomOrder = 10108;
constexpr long kSelectionOrder = 10109;
constexpr long kReverseSelection = 10110;
// The identifier of the "Visible" entry in the visibility menu; CollectTransVis subtracts it to
// turn a menu identifier into a number counted from 0.
constexpr long kFirstVisibility = 10174;
constexpr long kNoObjectsSelected = 444;

bool IsTransition(AnimTrackSegment* segment) { return segment && segment->getType() == AnimTrack::kTransition; }

// Without an app or a scene the answer is false, so callers treat that case as an empty selection.
bool AnyObjectSelected() {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  return scene && scene->selectedCount() > 0;
}

const char* NoObjectsSelectedText() {
  return GetAppText(kNoObjectsSelected,
                    "Warning, there are no objects selected.\rFirst select the objects in the order you want them to "
                    "launch, then pick this option.");
}

}  // namespace

// Chooses the work by the sender's identifier and returns false on every path, handled or not. A
// click or a menu choice records its undo step and makes its change in the same message, while a
// dragged control splits the two across messages.
bool TorvaAnimWindow::OnCommandTransEvents(qrEvent& event) {
  const long id = event.m_SenderID;
  // Dragged controls record one undo step as the drag begins and change
  // the transition on the messages that follow.
  const bool dragBegins = event.m_Message == qrControl::eMsgBeginInteraction;
  switch (id) {
    case kResetTransID:
      RecordTrackStep();
      ResetSelectedTransitions();
      break;
    case 10103:
    case 10104:
    case 10258:
    case 10259:
      RecordTrackStep();
      ApplyTransitionTimingAndPath(id);
      break;
    case 10122:
    case 10124:
    case 10125:
    case 10127:
    case 10128:
    case 10129:
    case 10130:
    case 10131:
    case 10132:
    case 10134:
    case 10135:
    case 10136:
    case 10137:
    case 10140:
      // The first message of a drag only records the step. If it also applied values, or if later
      // messages recorded steps, one drag would no longer be one undo step.
      if (dragBegins)
        RecordTrackStep();
      else
        ApplyTransitionTimingAndPath(id);
      break;
    case 10115:
      RecordTrackStep();
      ApplyKeyframeBased();
      break;
    case 10116:
    case 10119:
      if (dragBegins) {
        RecordTrackStep();
      } else {
        TorvaTrackControl* lane = nullptr;
        int index = -1;
        if (AnimTransition* transition = PrimaryTransition(&lane, &index)) {
          transition->smoothingParams.startSmooth = m_TransStartSmoothingSlider->GetValue();
          transition->smoothingParams.endSmooth = m_TransEndSmoothingSlider->GetValue();
          FinishTransitionEdit(lane, index);
        }
      }
      break;
    case 10143:
    case 10171:
      // 10143 is the visibility tab on the path action pane and 10171 is the action tab on the
      // visibility pane. Each is the tab that is off in its own pane. Both panes are hidden first
      // because they occupy the same rectangle, and then the one asked for is shown.
      m_PathActionPane->HideWindow();
      m_TransVisPane->HideWindow();
      (id == 10143 ? m_TransVisPane : m_PathActionPane)->ShowWindow();
      break;
    case 10144:
    case 10160:
    case 10159:
    case 10173:
    case 10154:
    case 10155:
    case 10156:
    case 10157:
    case 10158:
    case 10178: {
      // Menus and the check box change at once; the rest are dragged.
      const bool clicked = id == 10144 || id == 10160 || id == 10159 || id == 10173;
      if (clicked) {
        RecordTrackStep();
        // This runs before the collecting below, so whatever it leaves on the controls is what
        // gets stored in the transition.
        if (id == 10144 || id == 10173) SetUpTransitionSliders(id == 10144);
      } else if (dragBegins) {
        RecordTrackStep();
        break;
      }
      TorvaTrackControl* lane = nullptr;
      int index = -1;
      AnimTransition* transition = PrimaryTransition(&lane, &index);
      if (!transition) break;
      // Either way a whole settings object is filled from its sub-pane, not just the value that
      // changed. 10173 and 10178 are the visibility menu and its timing slider; the remaining
      // identifiers of this case belong to the path action pane.
      if (id == 10173 || id == 10178) {
        AnimVis visibility;
        CollectTransVis(visibility, id);
        transition->setTransVis(&visibility);
      } else {
        AnimPathAction action;
        CollectPathAction(action, id);
        transition->setPathAction(&action);
      }
      FinishTransitionEdit(lane, index);
      break;
    }
    case 10268:
      RecordTrackStep();
      OnTransPresetsMenu(event);
      break;
    case 10269:
      RecordTrackStep();
      OnPathActionPresetsMenu(event);
      break;
    default: break;
  }
  return false;
}

// Finds the transition that the pane edits. It returns null when there is no primary selected
// segment, when the index is out of range or when the segment is of another type. In those cases
// lane and index are left untouched, so callers set them beforehand and test the returned pointer
// before using them.
AnimTransition* TorvaAnimWindow::PrimaryTransition(TorvaTrackControl** lane, int* index) {
  int segment = -1;
  TorvaTrackControl* found = m_Tracks.GetFirstTrackWithPrimarySelectedSegment(nullptr, &segment);
  AnimTrack* track = found ? found->GetTrack() : nullptr;
  if (!track || segment < 0 || segment >= track->getSegmentCount()) return nullptr;
  AnimTrackSegment* chosen = track->getSegment(segment);
  if (!IsTransition(chosen)) return nullptr;
  if (lane) *lane = found;
  if (index) *index = segment;
  return dynamic_cast<AnimTransition*>(chosen);
}

// The last step of an edit to one transition: its segment is recalculated first, then the frame at
// the ruler is set again and the viewer refreshed, so that both follow the new values.
void TorvaAnimWindow::FinishTransitionEdit(TorvaTrackControl* lane, int index) {
  m_Tracks.RecalcSegment(lane, index);
  SetFrame(RulerValue(), false);
  RefreshViewer();
}

// Stores every timing and path control of the pane in the primary transition, whichever control
// sent the command. The pane must therefore already show that transition, or values left from
// another one would be written into it. The command identifier matters only for the extra effects
// of choosing from the order and style menus.
void TorvaAnimWindow::ApplyTransitionTimingAndPath(long commandId) {
  TorvaTrackControl* lane = nullptr;
  int index = -1;
  AnimTransition* transition = PrimaryTransition(&lane, &index);
  if (!transition) return;
  AnimSequenceParams& sequence = transition->sequenceParams;
  const long order = m_TransCascadeOrderMenu->GetItemSelected(nullptr);

  if (commandId == 10104) {
    // Tied to the menu command, so that dragging a slider while the order is random leaves
    // launchSeed as it is.
    if (order == kRandomOrder) sequence.launchSeed = 1;
    if (order == kSelectionOrder || order == kReverseSelection) {
      // With objects selected, both selection orders clear the stored launch order. With none
      // selected, the reverse choice turns the existing order round, while the plain choice warns
      // and returns before any control is stored.
      if (AnyObjectSelected()) {
        transition->clearLaunchOrder();
      } else if (order == kReverseSelection) {
        transition->reverseLaunchOrder();
      } else {
        Alert(NoObjectsSelectedText());
        return;
      }
    }
  }
  sequence.minimizeRotations = m_TransMinimizeRotationsCheckbox->IsCheckOn();
  sequence.launchType = static_cast<int>(order);
  sequence.overlap = Whole(m_TransCascadeSlider->GetValue());
  sequence.startGaps = Whole(m_TransStartGapsSlider->GetValue());
  sequence.endGaps = Whole(m_TransEndGapsSlider->GetValue());
  sequence.clumps = Whole(m_TransClumpSizeSlider->GetValue());
  sequence.startEase = Whole(m_TransEaseSlider->GetValue());
  // The right knob is measured back from the end of the bar, and the subtraction comes before the
  // truncation. With knobs at 20 and 75.5, startEase is 20 and endEase is 24, from 24.5;
  // truncating the knob first would give 25.
  sequence.endEase = Whole(100.0 - m_TransEaseSlider->GetValue2());
  sequence.easeAmount = Whole(m_TransEaseAmountSlider->GetValue());

  const long archStyle = m_TransArchStylesMenu->GetItemSelected(nullptr);
  const long directionStyle = m_TransDirectionStylesMenu->GetItemSelected(nullptr);
  if (commandId == 10258 || commandId == 10259) {
    TorvaSliderControl* arch = m_TransArchSlider.get();
    // The second knob gets a new value only when the style crosses between one knob and two, so
    // switching among the spread styles keeps the user's range. It starts 20 above the first, held
    // to the maximum: 50 gives 70, and 90 gives 100 on a bar that ends at 100.
    if (arch->GetDoubleSlider() != (archStyle > AnimPath::eSame)) {
      arch->SetDoubleSlider(archStyle > AnimPath::eSame);
      // Kept on the bar, where the user can reach it again.
      arch->SetValue2(std::fmin(arch->GetValue() + 20.0, arch->GetMax()));
    }
    TorvaDirectionKnobControl* knob = m_TransArchDirectionKnob.get();
    if (knob->GetDoubleKnob() != (directionStyle > AnimPath::eSame)) {
      knob->SetDoubleKnob(directionStyle > AnimPath::eSame);
      knob->SetEndValue(knob->GetStartValue() + 90.0);
    }
  }
  AnimPath& path = transition->path;
  // Both knob angles change sign on their way into the path, so a knob at 90 is stored as -90.
  // Code that sets the knob from these values has to turn the sign back.
  path.setPathParams(
      static_cast<float>(m_TransArchSlider->GetValue()), static_cast<float>(m_TransArchSlider->GetValue2()),
      static_cast<int>(archStyle), static_cast<float>(m_TransArchCenterSlider->GetValue()),
      static_cast<float>(-m_TransArchDirectionKnob->GetStartValue()),
      static_cast<float>(-m_TransArchDirectionKnob->GetEndValue()), static_cast<int>(directionStyle),
      static_cast<float>(m_TransOvershootStartSlider->GetValue()),
      static_cast<float>(m_TransOvershootEndSlider->GetValue()),
      static_cast<float>(m_TransFlattenStartSlider->GetValue()),
      static_cast<float>(m_TransFlattenEndSlider->GetValue()), static_cast<float>(m_TransTwistSlider->GetValue()));
  // Only a choice from a style menu reseeds, and the flags name the menu used: the first for the
  // arch, the second for the direction. It follows setPathParams, so the new style is already in
  // place.
  if (commandId == 10258) path.reseed(true, false, -1);
  if (commandId == 10259) path.reseed(false, true, -1);
  FinishTransitionEdit(lane, index);
}

// Gives the check box's state to each selected transition on all tracks, then to the primary one.
// Handling the primary last leaves the pane showing it, and FinishTransitionEdit then updates the
// frame and viewer once for the whole batch.
void TorvaAnimWindow::ApplyKeyframeBased() {
  // Read once before the loops, because UpdateTransitionPane works on the pane while they run and
  // each transition must get the same value.
  const bool on = m_TransKeyframeBasedCheckbox->IsCheckOn();
  for (int row = 0; row < m_Tracks.GetNumTracks(); ++row) {
    TorvaTrackControl* lane = m_Tracks.GetTrackControl(row);
    AnimTrack* track = lane ? lane->GetTrack() : nullptr;
    for (int i = 0; track && i < track->getSegmentCount(); ++i) {
      AnimTrackSegment* segment = track->getSegment(i);
      if (!segment->selected || !IsTransition(segment)) continue;
      auto* transition = dynamic_cast<AnimTransition*>(segment);
      transition->doAutoSmooth = on;
      UpdateTransitionPane(transition);
      m_Tracks.RecalcSegment(lane, i);
    }
  }
  TorvaTrackControl* lane = nullptr;
  int index = -1;
  if (AnimTransition* transition = PrimaryTransition(&lane, &index)) {
    transition->doAutoSmooth = on;
    UpdateTransitionPane(transition);
    FinishTransitionEdit(lane, index);
  }
}

// Does nothing unless some segment is the primary selected one, though that segment itself need
// not be a transition. Then each selected transition outside the camera track is cleared, and the
// frame and viewer are updated once at the end.
void TorvaAnimWindow::ResetSelectedTransitions() {
  if (!m_Tracks.GetFirstTrackWithPrimarySelectedSegment(nullptr, nullptr)) return;
  for (int row = 0; row < m_Tracks.GetNumTracks(); ++row) {
    TorvaTrackControl* lane = m_Tracks.GetTrackControl(row);
    AnimTrack* track = lane ? lane->GetTrack() : nullptr;
    // The camera's path has settings of its own that this button leaves.
    if (!track || track->trackType == AnimTrack::kCameraTrack) continue;
    for (int i = 0; i < track->getSegmentCount(); ++i) {
      AnimTrackSegment* segment = track->getSegment(i);
      if (!segment->selected || !IsTransition(segment)) continue;
      auto* transition = dynamic_cast<AnimTransition*>(segment);
      transition->clearSettings();
      UpdateTransitionPane(transition);
      SetUpTransitionSliders(false);
      m_Tracks.RecalcSegment(lane, i);
    }
  }
  SetFrame(RulerValue(), !m_Playing);
  RefreshViewer();
}

// Reads all the action controls, including those that are hidden or disabled for the chosen
// action, so their values are stored too. Note that amount3 is the Y offset and amount4 the X
// offset.
void TorvaAnimWindow::CollectPathAction(AnimPathAction& action, long commandId) {
  action.startTime = Single(m_PathActionTimingSlider->GetValue());
  action.endTime = Single(m_PathActionTimingSlider->GetValue2());
  action.amount1 = Single(m_PathActionRotationKnob->GetStartValue());
  action.amount2 = Single(m_PathActionValueSlider->GetValue());
  action.amount3 = Single(m_PathActionOffsetYSlider->GetValue());
  action.amount4 = Single(m_PathActionOffsetXSlider->GetValue());
  action.useCommonCenter = m_PathActionCommonCenterCheckbox->IsCheckOn();
  // A newly chosen action takes a fresh random seed when it is applied.
  if (commandId == 10144) action.randomSeed = 1;
  // The menu identifier is stored as it is, so "Pitch X" becomes 10146. Renumbering the items of
  // the action or face menu would change what these stored numbers mean.
  action.actionType = static_cast<int>(m_PathActionMenu->GetItemSelected(nullptr));
  action.faceValue = static_cast<int>(m_PathActionFaceMenu->GetItemSelected(nullptr));
}

void TorvaAnimWindow::CollectTransVis(AnimVis& visibility, long) {
  // Unlike the action type, this is counted from 0: "Fade On" is 10176, less 10174 gives 2. The
  // four menu identifiers must stay consecutive and in this order.
  visibility.visType = static_cast<int>(m_TransVisMenu->GetItemSelected(nullptr) - kFirstVisibility);
  visibility.startTime = Single(m_TransVisTimingSlider->GetValue());
  visibility.endTime = Single(m_TransVisTimingSlider->GetValue2());
}
