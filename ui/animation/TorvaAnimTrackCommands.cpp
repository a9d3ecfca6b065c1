// The top-level commands that edit tracks: the Track Commands menu, adding
// poses and transitions, the starting position, the arch direction, track
// conversion and the TRY buttons.
#include <algorithm>

#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "animation/AnimTransition.h"
#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// The Track Commands menu's items (the menu reports the item as message).
constexpr long kMoveToNewTrack = 10035;
constexpr long kDuplicateTracks = 10036;
constexpr long kResetTracks = 10037;
constexpr long kDeleteTracks = 10038;
constexpr long kSelectAllTracksSegments = 10039;
constexpr long kFlipSegments = 10040;
// Move and select items carry a track row as an offset from their base: 11003 means move to row 3,
// and 12003 means select the segments of row 3.
constexpr long kMoveToTrackBase = 11000;
constexpr long kSelectTrackSegmentsBase = 12000;
// Adding a pose from elsewhere in the window, without the redraw.
constexpr long kQuietPose = 5;

constexpr char kSelectTrackFirst[] = "First select a track, then use this command.";
constexpr char kNoPoseHere[] = "You cannot place a pose here.";
constexpr char kSelectObjectsFirst[] = "First select some objects, then use this command.";
constexpr char kOneCameraTrack[] = "Only one camera track is allowed.";
constexpr char kSelectPose[] = "Please select a Pose and try again.";
constexpr char kSelectTransition[] = "Please select a Transition and some objects associated with that Transition.";
constexpr char kSelectObjectTrackFirst[] = "Please select an object track first.";
constexpr char kConvertQuestion[] = "Are you sure you want to convert this track?\rThis cannot be undone.";
constexpr char kNoAnimationPresets[] = "There are no animation presets.";
constexpr char kNoCameraPresets[] = "There are no camera presets.";
constexpr char kSelectObjectTrack[] = "Please select an object track and try again.";

// Null counts as no transition, so the loops that walk over transitions also stop when there is no
// further segment.
bool isTransition(AnimTrackSegment* segment) { return segment && segment->getType() == AnimTrack::kTransition; }
// Both ends are inclusive: a segment from 10 to 19 holds frame 19 but not frame 20.
bool holds(const AnimTrackSegment* segment, int frame) {
  return segment && segment->getFrameStart() <= frame && frame <= segment->getFrameEnd();
}
// Gives -1 for a missing lane or track, so callers can compare the result with a track kind
// without testing for null first.
int trackTypeOf(TorvaTrackControl* lane) {
  AnimTrack* track = lane ? lane->GetTrack() : nullptr;
  return track ? track->trackType : -1;
}
// Builds a separate list, which stays valid while the scene's own selection is cleared or changed.
// Without a scene the list is empty.
qrArrayClass<SceneMember*> selectionOf(SceneX* scene) {
  qrArrayClass<SceneMember*> out;
  for (int i = 0; scene && i < scene->selectedCount(); ++i) out.add(scene->selected(i));
  return out;
}
SceneX* currentScene() {
  TorvaApp* app = GetApp();
  return app ? app->GetScene() : nullptr;
}

// The pose whose settings a new pose at the frame copies: back from the
// frame over transitions, else forward from `from` over transitions; its
// index or -1.
int sourcePoseIndex(AnimTrack* track, int frame, int from) {
  // Each search stores the index of the segment it found in this variable, so after a loop it
  // belongs to the segment the walk stopped on.
  int at = -1;
  AnimTrackSegment* walk = track->findClosestSegment(frame - 1, true, &at);
  while (isTransition(walk)) walk = track->findClosestSegment(walk->getFrameStart() - 1, true, &at);
  if (walk) return at;
  walk = track->findClosestSegment(from, false, &at);
  while (isTransition(walk)) walk = track->findClosestSegment(walk->getFrameEnd() + 1, false, &at);
  return walk ? at : -1;
}

}  // namespace

// The item ranges are tested from the highest base down, so the order of the first branches
// matters. Branches that return early, after an alert or for an unknown item, skip the
// recalculation, frame refresh and list reload at the end.
void TorvaAnimWindow::OnTrackCommandsMenu(qrEvent& event) {
  const long item = event.m_Message;
  SceneX* scene = currentScene();
  if (item >= kSelectTrackSegmentsBase) {
    RecordTrackStep();
    m_Tracks.SelectAllSegments(static_cast<int>(item - kSelectTrackSegmentsBase));
  } else if (item == kSelectAllTracksSegments) {
    RecordTrackStep();
    m_Tracks.SelectAllSegments(-1);
  } else if ((item >= kMoveToTrackBase && item < kSelectTrackSegmentsBase) || item == kMoveToNewTrack) {
    // Tested before the undo step is recorded, so a move without a selection leaves no step
    // behind.
    if (!scene || scene->selectedCount() == 0) {
      Alert(kSelectObjectsFirst);
      return;
    }
    RecordTrackStep();
    // Taken before deselectAll below. The expanded member list serves the check for emptied tracks
    // and the reselection, while the object list is what gets moved.
    const qrArrayClass<SceneMember*> selection = selectionOf(scene);
    const qrArrayClass<SceneMember*> expanded = TorvaObjectManager::GetExpandedObjectSceneMemberListFrom(selection);
    qrArrayClass<Object*> objects = TorvaObjectManager::GetExpandedObjectListFrom(selection);
    m_Tracks.GetSortedObjectTrackList(objects);
    scene->deselectAll();
    // Row -1 asks for a new track; item 11002 gives row 2.
    const int row = item == kMoveToNewTrack ? -1 : static_cast<int>(item - kMoveToTrackBase);
    // A new track has no older version to convert, so the check is skipped for row -1. If the
    // conversion is declined, the check for emptied tracks is not made either.
    const bool converted = row < 0 || m_Tracks.CheckConvertToCurrentAnimationVersion(row);
    if (converted && m_Tracks.CheckForTracksWithNoObjects(row, expanded)) {
      m_Tracks.MoveObjectsToTrack(row, objects, nullptr, true);
      // Runs after the move, because the move is what can leave tracks without objects.
      m_Tracks.DeleteTracksWithNoObjects(true);
    }
    // Declined or done, the objects stay selected.
    for (int i = 0; i < expanded.count; ++i) scene->selectAdd(expanded.data[i]);
  } else if (item == kAddCameraTrack) {
    RecordTrackStep();
    if (m_Tracks.GetCameraTrack()) {
      Alert(kOneCameraTrack);
      return;
    }
    qrArrayClass<SceneMember*> cameras;
    // Without a scene or a camera the list stays empty, and the track is added all the same.
    if (SceneMember* camera = scene ? scene->camera(0) : nullptr) cameras.add(camera);
    m_Tracks.AddTrack("Camera Track", cameras, AnimTrack::kCameraTrack, true, true, true, false);
  } else if (item == kDuplicateTracks || item == kResetTracks || item == kDeleteTracks || item == kFlipSegments) {
    RecordTrackStep();
    if (item == kDuplicateTracks) m_Tracks.DuplicateTrack();
    if (item == kResetTracks) m_Tracks.ResetTrack(nullptr);
    // The cast gives the null argument a definite pointer type, which a bare nullptr would leave
    // open between overloads.
    if (item == kDeleteTracks) m_Tracks.DeleteTrack(static_cast<TorvaTrackControl*>(nullptr), false, true);
    if (item == kFlipSegments) m_Tracks.FlipSelectedSegments();
  } else {
    return;
  }
  m_Tracks.RecalcAllSegments(nullptr);
  SetFrame(m_Tracks.GetCurrFrame(), false);
  ReloadStructureList();
}

// Adds a pose at the ruler's frame to the first selected track. If a transition lies there, it is
// first cut in two to make room. Messages other than 0 and the quiet one record no undo step here.
void TorvaAnimWindow::AddObjectPose(long message) {
  if (message == 0 || message == kQuietPose) RecordTrackStep();
  TorvaTrackControl* lane = m_Tracks.GetFirstSelectedTrack(nullptr);
  AnimTrack* track = lane ? lane->GetTrack() : nullptr;
  if (!track) {
    Alert(kSelectTrackFirst);
    return;
  }
  const bool camera = track->trackType == AnimTrack::kCameraTrack;
  // The end computed below is inclusive: at frame 10 and 30 frames per second it is 39.5, cut to
  // 39, so the pose covers the 30 frames from 10 to 39.
  const double fps = m_Tracks.GetFrameRate();
  const int f = RulerValue();
  // An object pose lasts one second, a camera pose one frame.
  const int e = camera ? f : static_cast<int>(f + fps + 0.5 - 1.0);
  // A transition split around a new pose keeps this much after it.
  auto splitEnd = [&](AnimTrackSegment* segment, int from) {
    // Never reaches past the transition's own end. For an object track at 30 frames per second, a
    // pose at 20 gives 51, or 45 if the transition ends at 45.
    return std::min(segment->getFrameEnd(), camera ? from + 1 : static_cast<int>(from + fps + 1.0));
  };
  int j = -1;
  AnimTrackSegment* seg = track->findClosestSegment(f - 1, true, &j);
  // A separate index for the test below, because j must keep pointing at the segment before the
  // frame for the split and its follow-up.
  int at = -1;
  // The frame must not lie in a pose, also not in the first frame of one
  // that a transition leads into.
  if (AnimTrackSegment* under = track->findSegment(f, &at); under && !isTransition(under)) {
    Alert(kNoPoseHere);
    return;
  }
  // Looked up before any split, while the track's indices are still unchanged; the split then
  // corrects it. With j = 1 and a source at 2, the copy inserted at 2 moves the source to 3.
  int s = sourcePoseIndex(track, f, seg ? seg->getFrameEnd() + 1 : e);
  // Cuts the transition to end before `cutAt` and puts a copy of it, from
  // `copyFrom` on, behind the pose to come; the segment after it stays.
  auto split = [&](int cutAt, int copyFrom) {
    TorvaTrackSegmentControl* bar = lane->GetSegmentControl(j);
    AnimTrackSegment* next = track->getSegment(j + 1);
    // Saved because changing the end of the cut transition may touch the segment behind it; both
    // values are put back afterwards.
    const int nextStart = next ? next->getFrameStart() : 0, nextCount = next ? next->getFrameCount() : 0;
    // The bar gets the cut range while the segment still has its old start, which setFrameStart
    // overwrites further down. EndDragging must wait until the copy is made.
    bar->SetDragFrames(seg->getFrameStart(), cutAt - 1);
    lane->ChangeSegmentEnd(j, cutAt);
    if (next) {
      next->setFrameStart(nextStart);
      next->setFrameCount(nextCount);
    }
    seg->setFrameStart(copyFrom);
    m_Tracks.CopySegment(lane, bar, false);
    bar->EndDragging();
    // The copy went in after the cut transition.
    if (s > j) ++s;
  };
  // The usual split. With a transition from 0 to 59, the marker at 20 and 30 frames per second,
  // the first part ends at 19, the copy starts at 51, and the shared code below adds the pose from
  // 20 to 49.
  if (isTransition(seg) && seg->getFrameCount() > 2 && seg->getFrameEnd() >= f) {
    const int a = f > seg->getFrameStart() ? f : f + 1;
    split(a, splitEnd(seg, a));
  } else if (isTransition(seg) && holds(seg, f)) {
    // Reached by transitions of at most two frames. The pose runs up to the copy's start, and once
    // it is in, the copy sits at j + 2, behind the cut transition and the pose. That index is
    // right only if AddPose succeeded, hence the test.
    const int c = splitEnd(seg, f);
    split(f, c);
    SetFrame(f, false);
    if (m_Tracks.AddPose(lane, f, c, s, true) == -1)
      Alert(kNoPoseHere);
    else
      m_Tracks.ChangeSegmentStart(lane, j + 2, c - 1);
    m_Tracks.FillInPoseGaps();
    m_Tracks.RedrawTracks(nullptr);
    m_Tracks.RecalcAllSegments(lane);
    if (message != kQuietPose) SetFrame(RulerValue(), false);
    // The pose has already been tried here, so falling through would add a second one.
    return;
  }
  if (m_Tracks.AddPose(lane, f, e, s, true) == -1) Alert(kNoPoseHere);
  m_Tracks.FillInPoseGaps();
  // The quiet caller gets the pose and the filled gaps, but has to redraw and refresh the frame
  // itself.
  if (message == kQuietPose) return;
  m_Tracks.RedrawTracks(nullptr);
  SetFrame(RulerValue(), false);
}

void TorvaAnimWindow::AddTransitionAtFrame() {
  TorvaTrackControl* lane = m_Tracks.GetFirstSelectedTrack(nullptr);
  AnimTrack* track = lane ? lane->GetTrack() : nullptr;
  if (!track) {
    SceneX* scene = currentScene();
    // With objects selected but no track, the command ends silently; the alert is for when nothing
    // at all is selected.
    if (!scene || scene->selectedCount() == 0) Alert(kSelectTrackFirst);
    return;
  }
  const int f = m_Tracks.GetCurrFrame();
  int at = -1;
  AnimTrackSegment* before = track->findClosestSegment(f - 1, true, &at);
  AnimTrackSegment* after = track->findClosestSegment(f, false, &at);
  // A transition needs a segment on both sides of the frame. If one ends at 29 and the next starts
  // at 60, it fills 30 to 59.
  if (!before || !after) return;
  m_Tracks.AddTransition(lane, before->getFrameEnd() + 1, after->getFrameStart() - 1, false);
}

void TorvaAnimWindow::SetAsStartingPosition() {
  RecordTrackStep();
  int row = -1, index = -1;
  TorvaTrackControl* lane = m_Tracks.GetFirstTrackWithPrimarySelectedSegment(&row, &index);
  // With nothing selected, a lone object segment is taken as the one meant: the first segment of
  // the first track.
  if (!lane && m_Tracks.GetOnlyObjectSegment()) {
    lane = m_Tracks.GetTrackControl(0);
    index = 0;
  }
  TorvaTrackSegmentControl* bar = lane ? lane->GetSegmentControl(index) : nullptr;
  // The cast also turns down a selected transition, which ends in the same alert as no selection.
  auto* pose = dynamic_cast<AnimPose*>(bar ? bar->GetSegment() : nullptr);
  if (!pose) {
    Alert(kSelectPose);
    return;
  }
  // Called while the pose still has its settings, action and tweak transforms, which the next
  // calls clear.
  pose->updateKey();
  pose->clearSettings(true);
  pose->getPoseAction().clearAction();
  pose->clearTweakTransforms();
  UpdatePosePane(pose);
  m_Tracks.RecalcSegment(lane, index);
  SetFrame(RulerValue(), true);
  RefreshViewer();
}

void TorvaAnimWindow::ReverseArchDirection() {
  RecordTrackStep();
  SceneX* scene = currentScene();
  int row = -1, index = -1;
  TorvaTrackControl* lane = m_Tracks.GetFirstTrackWithPrimarySelectedSegment(&row, &index);
  TorvaTrackSegmentControl* bar = lane ? lane->GetSegmentControl(index) : nullptr;
  auto* transition = dynamic_cast<AnimTransition*>(bar ? bar->GetSegment() : nullptr);
  qrArrayClass<SceneMember*> selection = selectionOf(scene);
  // The reversal itself happens in this condition, as its last term, so it runs only with a
  // transition and a selection. A false result leads to the same alert.
  if (!transition || selection.count == 0 || !transition->reverseArchDirections(selection)) {
    Alert(kSelectTransition);
    return;
  }
  m_Tracks.RecalcSegment(lane, index);
  SetFrame(RulerValue(), true);
  RefreshViewer();
}

void TorvaAnimWindow::ConvertTrack() {
  const int row = m_Tracks.GetFirstSelectedTrackIndex(true);
  TorvaTrackControl* lane = m_Tracks.GetTrackControl(row);
  if (!lane) {
    Alert(kSelectObjectTrackFirst);
    return;
  }
  // Only the first button, Yes, goes on. No undo step is recorded, as the question warns.
  if (Ask(kConvertQuestion, "Yes", "Cancel") != 1) return;
  m_Tracks.ConvertToCurrentAnimationVersion(lane->GetTrack());
  m_Tracks.RedrawTracks(lane);
  UpdatePanes(-1);
  SetFrame(m_Tracks.GetCurrFrame(), false);
}

void TorvaAnimWindow::TryPreset(qrEvent& event) {
  const bool camera = event.m_SenderID == kCameraTryID;
  qrArrayClass<int32_t>& order = camera ? m_CameraTryOrder : m_ObjectTryOrder;
  // A reference, so the changes below persist between presses. The position names the entry to try
  // next.
  int32_t& position = camera ? m_CameraTryPos : m_ObjectTryPos;
  if (camera) {
    if (order.count == 0) {
      Alert(kNoCameraPresets);
      return;
    }
    RecordTrackStep();
    TorvaTrackControl* lane = m_Tracks.GetTrackControl(0);
    if (trackTypeOf(lane) != AnimTrack::kCameraTrack) {
      lane = m_Tracks.GetFirstSelectedTrack(nullptr);
      if (!lane) SendMessage(kTrackMenuID, kAddCameraTrack, eEventPlatform);
      if (trackTypeOf(lane) != AnimTrack::kCameraTrack) {
        // Asked again because the message above may already have added the track, and a second
        // request would raise the alert about a single camera track. The lane is then read back
        // from the first row.
        if (!m_Tracks.GetCameraTrack()) SendMessage(kTrackMenuID, kAddCameraTrack, eEventPlatform);
        lane = m_Tracks.GetTrackControl(0);
      }
    }
    // A camera preset never goes into an object track.
    if (trackTypeOf(lane) != AnimTrack::kCameraTrack) return;
    m_Tracks.SelectTrack(lane, true, false);
  } else {
    StopPlaying();
    const int rows = m_Tracks.GetNumTracks();
    TorvaTrackControl* lane = nullptr;
    // With one object track, or the camera track and one object track, the
    // object track is the one meant.
    if (rows == 1 && trackTypeOf(m_Tracks.GetTrackControl(0)) == AnimTrack::kObjectTrack)
      lane = m_Tracks.GetTrackControl(0);
    else if (rows == 2 && trackTypeOf(m_Tracks.GetTrackControl(0)) == AnimTrack::kCameraTrack &&
             trackTypeOf(m_Tracks.GetTrackControl(1)) == AnimTrack::kObjectTrack)
      lane = m_Tracks.GetTrackControl(1);
    if (lane)
      m_Tracks.SelectTrack(lane, true, false);
    else
      lane = m_Tracks.GetFirstSelectedTrack(nullptr);
    if (!lane) {
      Alert(kSelectObjectTrackFirst);
      return;
    }
    if (order.count == 0) {
      Alert(kNoAnimationPresets);
      return;
    }
    if (trackTypeOf(lane) != AnimTrack::kObjectTrack) {
      Alert(kSelectObjectTrack);
      return;
    }
    // Recorded after the checks, so a refused try leaves no undo step.
    RecordTrackStep();
  }
  int32_t k = position;
  if (event.m_OptionDown) {
    // Back to the preset before the one last tried.
    k -= 2;
    // With five presets, position 3 goes back to 1, position 1 wraps to 4 and position 0 wraps to
    // 3. The lower bound of 0 covers a list with a single preset.
    if (k < -1)
      k = std::max(order.count - 2, 0);
    else if (k == -1)
      k = std::max(order.count - 1, 0);
    position = k;
  }
  // A position past the end starts over at the first preset. Both branches above have turned away
  // an empty list, so entry 0 exists.
  if (k < 0 || k >= order.count) k = position = 0;
  // Loading goes through the same menu handler as a choice by hand, with the preset's number added
  // to the first load item.
  SendMessage(camera ? kCameraAnimMenuID : kObjectAnimMenuID, kLoadPresetFirst + order.data[k], eEventPlatform);
}

// The position is not checked here; TryPreset resets one that is out of range.
void TorvaAnimWindow::SetTryOrder(bool camera, const qrArrayClass<int32_t>& order, int32_t position) {
  (camera ? m_CameraTryOrder : m_ObjectTryOrder) = order;
  (camera ? m_CameraTryPos : m_ObjectTryPos) = position;
}
