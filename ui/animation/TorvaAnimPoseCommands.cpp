// The pose pane's commands and the collecting of its controls into a pose.
#include <cmath>
#include <initializer_list>

#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "app/tracks/TorvaTrackManager.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"

namespace {

// What a slider reports when a drag begins; the drag is one undo step.
constexpr long kDragBegins = -12345;

// Some of these IDs serve as the ends of ranges: kMoveX to kMoveZ takes in 10215, and kActionFirst
// to kActionLast the IDs between them. A new control must not be given an ID inside a range it
// does not belong to.
enum : long {
  kGroupingMenu = 10088,
  kStartAtCenter = 10179,
  kShuffleMenu = 10182,
  kDistributeMenu = 10190,
  kRandomize = 10209,
  kMoveXYZ = 10213,
  kMoveX = 10214,
  kMoveZ = 10216,
  kMoveDistance = 10217,
  kShowVisibilityTab = 10229,
  kActionMenu = 10230,
  kActionFirst = 10244,
  kActionLast = 10249,
  kShowActionTab = 10250,
  kVisibilityMenu = 10252,
  kVisibilityTiming = 10257,
  kPosePresets = 10266,
  kPoseActionPresets = 10267,
};

bool OneOf(long id, std::initializer_list<long> ids) {
  for (long each : ids)
    if (id == each) return true;
  return false;
}

// The action and visibility records keep single precision.
double Single(double value) { return static_cast<double>(static_cast<float>(value)); }

}  // namespace

// Sorts commands by how they treat undo: resets and the menus with their own handlers record a
// step and finish here, tab switches record none, and the rest go to ApplyPoseCommand. The step is
// recorded before the change, so that it holds the state to return to.
bool TorvaAnimWindow::OnCommandPoseEvents(qrEvent& event) {
  const long id = event.m_SenderID;
  if (OneOf(id, {kResetTweaksID, kResetPoseID, kResetAllID})) {
    RecordTrackStep();
    ResetSelectedSegments(id);
    return false;
  }
  if (OneOf(id, {kGroupingMenu, kPosePresets, kPoseActionPresets})) {
    RecordTrackStep();
    if (id == kGroupingMenu)
      OnGroupingMenu(event);
    else if (id == kPosePresets)
      OnPosePresetsMenu(event);
    else
      OnPoseActionPresetsMenu(event);
    return false;
  }
  // Swapping the two panes changes no pose, so no undo step is recorded.
  if (id == kShowVisibilityTab || id == kShowActionTab) {
    const bool action = id == kShowActionTab;
    action ? m_PoseActionPane->ShowWindow() : m_PoseActionPane->HideWindow();
    action ? m_PoseVisPane->HideWindow() : m_PoseVisPane->ShowWindow();
    return false;
  }
  // Menus and the check box record their step whatever follows; a drag
  // records its one step as it begins and changes nothing yet.
  const bool stepFirst = OneOf(id, {kStartAtCenter, kShuffleMenu, kDistributeMenu, kActionMenu, kVisibilityMenu});
  if (stepFirst) RecordTrackStep();
  // The sliders are set up before ApplyPoseCommand runs, because it collects its values from them.
  if (id == kDistributeMenu) SetUpPoseSliders(true, false);
  if (id == kActionMenu || id == kVisibilityMenu) SetUpPoseSliders(false, true);
  // Later messages of the same drag go straight to ApplyPoseCommand without another step, so a
  // whole drag is undone at once. The stepFirst test keeps a command from being recorded twice.
  if (event.m_Message == kDragBegins) {
    if (!stepFirst) RecordTrackStep();
    return false;
  }
  ApplyPoseCommand(id);
  return false;
}

// Changes only the primary selected segment, and does nothing unless that is a pose. Each branch
// copies one of the pose's records, overwrites it from the controls and hands it back, so fields
// the collector skips keep their values.
void TorvaAnimWindow::ApplyPoseCommand(long id) {
  int row = -1, index = -1;
  TorvaTrackControl* lane = m_Tracks.GetFirstTrackWithPrimarySelectedSegment(&row, &index);
  TorvaTrackSegmentControl* bar = lane ? lane->GetSegmentControl(index) : nullptr;
  AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr;
  if (!segment || segment->getType() != AnimTrack::kPose) return;
  auto* pose = static_cast<AnimPose*>(segment);

  if (id == kActionMenu || (id >= kActionFirst && id <= kActionLast)) {
    AnimPathAction action(pose->getPoseAction());
    CollectPoseAction(action, id);
    pose->setPoseAction(&action);
  } else if (id == kVisibilityMenu || id == kVisibilityTiming) {
    AnimVis vis(pose->getPoseVis());
    CollectPoseVis(vis, id);
    pose->setPoseVis(&vis);
  } else {
    AnimPoseSettings settings(pose->getSettings());
    CollectPoseSettings(settings, id);
    // A seed left non-zero is the pose's own; 0 asks for a fresh one.
    if (settings.shuffleSeed != 0) settings.shuffleSeed = pose->getSettings().shuffleSeed;
    if (settings.randomizeSeed != 0) settings.randomizeSeed = pose->getSettings().randomizeSeed;
    pose->setSettings(&settings);
  }
  // The segment is recalculated before the frame is set, so that the viewer shows the new values.
  m_Tracks.RecalcSegment(lane, index);
  SetFrame(RulerValue(), false);
  RefreshViewer();
  if (id == kMoveXYZ) UpdatePosePane(pose);
  if (id == kMoveDistance) m_MoveXYZCheckbox->ForceWindowUpdate();
}

// Unlike ApplyPoseCommand, this covers every selected segment on the object tracks, though it
// needs a primary selection to start. The resets build on each other: kResetTweaksID clears tweaks
// on any segment type, kResetPoseID also clears a pose's settings and action, and kResetAllID its
// transforms as well.
void TorvaAnimWindow::ResetSelectedSegments(long id) {
  if (!m_Tracks.GetPrimarySelection()) return;
  for (int row = 0; row < m_Tracks.GetNumTracks(); ++row) {
    TorvaTrackControl* lane = m_Tracks.GetTrackControl(row);
    AnimTrack* track = lane ? lane->GetTrack() : nullptr;
    if (!track || track->trackType != AnimTrack::kObjectTrack) continue;
    for (int i = 0; i < track->getSegmentCount(); ++i) {
      AnimTrackSegment* segment = track->getSegment(i);
      if (!segment || !segment->selected) continue;
      auto* pose = segment->getType() == AnimTrack::kPose ? static_cast<AnimPose*>(segment) : nullptr;
      // Past this line pose can be null only for kResetTweaksID, which is why the two blocks below
      // use it unchecked.
      if (id != kResetTweaksID && !pose) continue;
      if (id == kResetAllID) pose->resetTransforms();
      if (id != kResetTweaksID) {
        pose->clearSettings(m_Tracks.HasTextObjects(track));
        pose->getPoseAction().clearAction();
      }
      segment->clearTweakTransforms();
      if (pose) {
        UpdatePosePane(pose);
        SetUpPoseSliders(false, false);
      }
      m_Tracks.RecalcSegment(lane, i);
    }
  }
  // One refresh after the loops serves all the segments that were reset.
  SetFrame(RulerValue(), false);
  RefreshViewer();
}

// Reads the whole pane whichever control changed; the ID matters only for the seeds and the typed
// move fields. The seeds are mere flags at this point, 0 for a fresh one and 1 for keep, and
// ApplyPoseCommand turns them into real values.
void TorvaAnimWindow::CollectPoseSettings(AnimPoseSettings& s, long id) {
  s.moveToCenter = m_StartAtCenterCheckbox->IsCheckOn();
  s.spread = m_PoseSpreadSlider->GetValue();
  s.shuffleSeed = id == kShuffleMenu ? 0 : 1;
  const long shuffle = m_PoseShuffleMenu->GetItemSelected(nullptr);
  // Item 10184 gives type 0, 10185 to 10188 give 2 to 5, and 10189 gives -1. Any other selection
  // leaves the type the pose already had.
  if (shuffle == 10184)
    s.shuffleType = 0;
  else if (shuffle >= 10185 && shuffle <= 10188)
    s.shuffleType = static_cast<int>(shuffle - 10183);
  else if (shuffle == 10189)
    s.shuffleType = -1;

  s.distributeType = static_cast<int>(m_DistributeMenu->GetItemSelected(nullptr));
  s.distributeSize = m_ShapeSlider1->GetValue();
  s.distributeParam1 = m_ShapeSlider2->GetValue();
  s.distributeParam2 = m_ShapeSlider3->GetValue();
  s.distributeParam2b = m_ShapeSlider3->GetValue2();
  s.distributeMenu1 = static_cast<int>(m_BendMenu->GetItemSelected(nullptr));
  s.distributeCheck1 = m_BendCheckbox->IsCheckOn();
  s.randomizeSeed = id == kRandomize ? 0 : 1;
  s.randomizeDistance = m_PoseRandomizeSlider->GetValue();
  s.moveXYZ = m_MoveXYZCheckbox->IsCheckOn();

  // Typed offsets are first turned into slider and direction values, and the lines below read
  // those back, so this must come before them. Typing 3, 4, 0 sets the distance to 5 and the
  // direction vector to (-3, 4, 0).
  if (id >= kMoveX && id <= kMoveZ) {
    const double x = m_MoveXField->GetFloat(), y = m_MoveYField->GetFloat(), z = m_MoveZField->GetFloat();
    const double squares = x * x + y * y + z * z;
    m_PoseMoveSlider->SetValue(squares > 0 ? std::sqrt(squares) : 0);
    // The direction control reads a vector with x the other way round.
    m_PoseMoveDirection->SetValueAsVector(-x, y, z);
  }
  s.moveDistance = m_PoseMoveSlider->GetValue();
  // The direction is stored in two forms read from the same control, as a pair of angles with a
  // third of 0 and as a vector, so the two agree.
  double first = 0, second = 0;
  m_PoseMoveDirection->GetValue(&first, &second);
  s.moveDirection = Vector3(first, second, 0);
  double vx = 0, vy = 0, vz = 0;
  m_PoseMoveDirection->GetValueAsVector(&vx, &vy, &vz);
  s.moveDirectionVector = Vector3(vx, vy, vz);

  s.localScale = m_LocalScale->GetValue();
  s.globalScale = m_GlobalScale->GetValue();
  s.globalCenterRotation = m_CommonCenterRotation->GetValue();
  s.localCenterRotation = m_LocalCentersRotation->GetValue();
}

// The chosen action decides which amounts are written; the others keep what the pose held. One
// slider therefore feeds amount1 for the title moves but amount2 for the wandering ones, where
// amount1 is left for the rotation.
void TorvaAnimWindow::CollectPoseAction(AnimPathAction& a, long id) {
  a.startTime = Single(m_PoseActionTimingSlider->GetValue());
  a.endTime = Single(m_PoseActionTimingSlider->GetValue2());
  const long type = m_PoseActionMenu->GetItemSelected(nullptr);
  const double amount = Single(m_PoseActionValueSlider->GetValue());
  const double rotation = Single(m_PoseActionRotationKnob->GetStartValue());
  switch (type) {
    case AnimPathAction::ePoseNone: a.amount1 = 0; break;
    case AnimPathAction::ePoseTitleRollUp:
    case AnimPathAction::ePoseTitleRollDown:
    case AnimPathAction::ePoseTitleCrawlRight:
    case AnimPathAction::ePoseTitleCrawlLeft: a.amount1 = amount; break;
    case AnimPathAction::ePosePitch:
    case AnimPathAction::ePoseSpin:
    case AnimPathAction::ePoseTwirl:
    case AnimPathAction::ePoseFreeTumble:
      a.amount1 = rotation;
      a.useCommonCenter = m_UseCommonCenterCheckbox->IsCheckOn();
      break;
    case AnimPathAction::ePoseWander:
      a.amount2 = amount;
      a.amount3 = Single(m_PoseOffsetYSlider->GetValue());
      a.amount4 = Single(m_PoseOffsetXSlider->GetValue());
      break;
    case AnimPathAction::ePoseFreeWander: a.amount2 = amount; break;
    case AnimPathAction::ePoseFreeWanderTumble:
    case AnimPathAction::ePoseFreeWanderTumble2:
      a.amount1 = rotation;
      a.amount2 = amount;
      break;
    default: break;
  }
  // Only choosing from the menu sets the seed back to 1; adjusting a slider or knob keeps the seed
  // the action already has.
  if (id == kActionMenu) a.randomSeed = 1;
  a.actionType = static_cast<int>(type);
}

void TorvaAnimWindow::CollectPoseVis(AnimVis& v, long) {
  // The item's position in the menu is stored, not its ID as in CollectPoseAction, so reordering
  // the menu would change what stored poses mean.
  v.visType = static_cast<int>(m_PoseVisibilityMenu->GetItemIndexByID(m_PoseVisibilityMenu->GetItemSelected(nullptr)));
  v.startTime = Single(m_PoseVisTimingSlider->GetValue());
  v.endTime = Single(m_PoseVisTimingSlider->GetValue2());
}
