// Segment editing: adding and deleting poses and transitions, flipping and
// rescaling them in time, keeping every track well-formed, labels,
// animation groups and the conversion of old tracks.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "animation/AnimTransition.h"
#include "app/TorvaApp.h"
#include "app/tracks/TorvaAnimEditorLink.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/SceneX.h"

namespace {

// Commands sent to the editor rather than direct calls to AddPose or AddTransition:
// DeleteSelection refills an emptied track with the first, FillInPoseGaps closes a gap with the
// second. Both select the lane beforehand, and the transition also needs the current frame set,
// because the command itself carries neither a lane nor a frame.
constexpr long kAddPoseCommand = 10047;
constexpr long kAddTransitionCommand = 10048;

constexpr char kLoneTransition[] = "Before deleting, you must select more than just a transition in track: %s";
constexpr char kNotFlippable[] =
    "The selected segments cannot be flipped.\r\rMake sure that the selection starts and ends with segments of the "
    "same type.";
constexpr char kNoLabelSegment[] =
    "Please select a Pose or a Transition and try again.\r\rAlternatively, you may double-click a Pose or Transition "
    "to edit the segment label.";
constexpr char kConvertQuestion[] =
    "This operation requires track '%s' to be converted to the new animation format.\rConversion may cause slight "
    "changes in position.";

// Accepts null and answers false, so callers can pass the result of getSegment for an index past
// either end without checking it first.
bool isTransition(AnimTrackSegment* segment) { return segment && segment->getType() == AnimTrack::kTransition; }

}  // namespace

// Creates the segment in the track first and then its bar in the editor, so both sides share the
// same index. Returns -1 when the lane has no track, when a pose would start inside a segment or
// when the track refuses, and 0 on success. The optional source bar lends its contents to the new
// segment; quiet keeps the copied description and takes no tweaks from the scene.
int TorvaTrackManager::AddSegment(TorvaTrackControl* lane, int type, int first, int last,
                                  TorvaTrackSegmentControl* copyFrom, bool selectNew, bool quiet) {
  AnimTrack* track = LaneTrack(lane);
  if (!track) return -1;
  // A pose never starts inside another segment; a transition may.
  if (type == AnimTrack::kPose && track->findSegment(first, nullptr)) return -1;
  qrArrayClass<Object*> objects = track->getObjectList();
  qrArrayClass<Camera*> cameras = track->getCameraList();
  // The index returned is where the track placed the new segment, not necessarily the end, so the
  // steps below use it instead of the segment count.
  const int index = track->addSegment(objects, cameras, type, first, last);
  if (index < 0) return -1;
  AnimTrackSegment* segment = track->getSegment(index);
  if (auto* transition = dynamic_cast<AnimTransition*>(segment);
      transition && track->trackType == AnimTrack::kCameraTrack)
    transition->doAutoSmooth = true;
  TorvaTrackSegmentControl* bar = editor->InsertSegment(lane, segment, index);
  // Index minus one is the segment before the new one; it is -1 when the new segment comes first
  // in the track.
  track->updateBasedOnInheritance(index - 1);
  // Copying never applies to camera tracks. The cache must be dirty before calculateCache, and the
  // track is evaluated at the new segment so that the scene shows the copied pose before tweaks
  // are taken from it.
  if (copyFrom && track->trackType != AnimTrack::kCameraTrack) {
    editor->CopyFrom(bar, track->trackType, copyFrom);
    segment->cacheDirty = true;
    if (!quiet) segment->setDescription("");
    track->calculateCache(-1);
    track->evaluate(first);
    if (type == AnimTrack::kPose && !quiet) CalculateTweakTransforms(true, true, true, nullptr, nullptr, false);
  }
  // Runs for copied and empty segments alike, since a new neighbour also affects the transitions
  // that smooth on their own. The evaluation afterwards makes the scene follow the recalculated
  // cache.
  RecalcSegment(track, index);
  track->evaluate(first);
  if (selectNew) SelectSegment(bar, true, false, true);
  editor->RedrawTracks();
  return 0;
}

int TorvaTrackManager::AddPose(TorvaTrackControl* lane, int first, int last, int copyIndex, bool selectNew) {
  if (!lane) return -1;
  // A negative copyIndex means a pose without a source, while zero is a valid index and copies the
  // first segment.
  TorvaTrackSegmentControl* source = copyIndex < 0 ? nullptr : GetSegmentControl(lane, copyIndex);
  return AddSegment(lane, AnimTrack::kPose, first, last, source, selectNew, false);
}

int TorvaTrackManager::AddTransition(TorvaTrackControl* lane, int first, int last, bool) {
  return AddSegment(lane, AnimTrack::kTransition, first, last, nullptr, false, false);
}

// Completes a drag that should leave a copy. The dragged segment already stands at the drop
// position, so it is sent back to the range reported by IsDragging and a new segment is added
// where it was dropped. For a drag from 10 to 19 onto 40 to 49, the original returns to 10 to 19
// and the copy takes 40 to 49.
int TorvaTrackManager::CopySegment(TorvaTrackControl* lane, TorvaTrackSegmentControl* bar, bool quiet) {
  AnimTrackSegment* segment = editor && bar ? editor->BarSegment(bar) : nullptr;
  if (!segment) return 0;
  const int droppedFirst = segment->getFrameStart(), droppedLast = segment->getFrameEnd();
  int first = droppedFirst, last = droppedLast;
  editor->IsDragging(bar, &first, &last);
  // The original must leave the drop position before AddSegment runs, because a pose is refused
  // when its first frame lies inside an existing segment. Frame ranges include both ends, hence
  // the plus one in the count.
  segment->setFrameStart(first);
  segment->setFrameCount(last - first + 1);
  editor->SortSegments(lane);
  AddSegment(lane, segment->getType(), droppedFirst, droppedLast, bar, false, quiet);
  return 0;
}

// Works in passes over all lanes: check, delete, close gaps, refill. The check finishes before
// anything is deleted, so a refusal on the last lane leaves the earlier lanes untouched too.
int TorvaTrackManager::DeleteSelection() {
  if (!editor) return 0;
  // A lone selected transition cannot go: its poses would touch.
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    if (GetNumSelectedSegments(lane) != 1) continue;
    if (!isTransition(editor->BarSegment(GetSegmentControl(lane, GetFirstSelectedSegmentIndex(lane))))) continue;
    AnimTrack* track = LaneTrack(lane);
    char message[512];
    std::snprintf(message, sizeof message, kLoneTransition, track ? track->name() : "");
    Alert(message);
    return 0;
  }
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    if (GetNumSelectedSegments(lane) == 0) continue;
    AnimTrackSegment* first = editor->BarSegment(GetSegmentControl(lane, GetFirstSelectedSegmentIndex(lane)));
    AnimTrackSegment* last = editor->BarSegment(GetSegmentControl(lane, GetLastSelectedSegmentIndex(lane)));
    // Has to come before the deletion, because ResetIfNecessary looks for a pose among the
    // segments that are still in the track.
    ResetIfNecessary(lane, first ? first->getFrameStart() : 0, last ? last->getFrameEnd() : 0);
    editor->DeleteSelection(lane);
  }
  FillInPoseGaps();
  // An emptied track gets a pose at once.
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    if (editor->GetNumSegments(lane) > 0) continue;
    // The lane is selected alone so that the command that follows adds its pose to this lane.
    SelectTrack(lane, false, false);
    editor->SendCommand(kAddPoseCommand, 5);
  }
  // Evaluates the scene again from the segments that remain; until then it still shows the state
  // from before the deletion.
  editor->SetFrame(GetCurrFrame(), true);
  editor->UpdatePanes(-1);
  RedrawTracks(nullptr);
  return 0;
}

// Removes only segments that lie wholly within the range, ends included. For 10 to 30, a segment
// from 10 to 30 goes, while one from 5 to 12 stays whole and is not trimmed.
int TorvaTrackManager::DeleteSegmentsInRange(TorvaTrackControl* lane, int first, int last) {
  AnimTrack* track = LaneTrack(lane);
  if (!track) return -1;
  ResetIfNecessary(lane, first, last);
  // Runs from the back, so deleting a segment does not shift the indexes still to be visited.
  for (int s = track->getSegmentCount() - 1; s >= 0; --s) {
    AnimTrackSegment* segment = track->getSegment(s);
    if (segment->getFrameStart() >= first && segment->getFrameEnd() <= last) track->deleteSegment(s);
  }
  editor->ValidateSegments(lane);
  return 0;
}

int TorvaTrackManager::DeleteAllSegments(TorvaTrackControl* lane) {
  if (!editor || !lane) return 0;
  ResetIfNecessary(lane, 0, 1000000);
  editor->DeleteAllSegments(lane);
  return 0;
}

// Empties one lane, or every selected lane when lane is null. The work goes through
// DeleteSelection, so an emptied track is sent the command for a new pose instead of being left
// bare.
int TorvaTrackManager::ResetTrack(TorvaTrackControl* lane) {
  if (!editor) return 0;
  editor->LoseFocus();
  if (RowCount() == 0) return 0;
  // The rows are gathered before the loop because DeleteSelection may select another lane while it
  // refills a track, which would change the answer of GetSelected halfway through.
  qrArrayClass<int> rows;
  if (lane) {
    rows.add(GetTrackIndex(lane));
  } else {
    for (int r = 0; r < RowCount(); ++r)
      if (editor->GetSelected(editor->Lane(r))) rows.add(r);
  }
  for (int i = 0; i < rows.count; ++i) {
    SelectAllSegments(rows.data[i]);
    DeleteSelection();
  }
  editor->UpdatePanes(-1);
  RedrawTracks(nullptr);
  return 0;
}

// All lanes are tested before the first flip, so one unsuitable selection stops the whole
// operation and leaves every lane as it was. Lanes with fewer than two selected segments are then
// skipped, as there is no order to reverse.
int TorvaTrackManager::FlipSelectedSegments() {
  if (!editor) return 0;
  for (int r = 0; r < RowCount(); ++r)
    if (!editor->AreSelectedSegmentsFlippable(editor->Lane(r))) {
      Alert(kNotFlippable);
      return -1;
    }
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    if (GetNumSelectedSegments(lane) < 2) continue;
    editor->FlipSelectedSegments(lane);
    RecalcAllSegments(lane);
    RedrawTracks(lane);
  }
  return 0;
}

// Multiplies both ends of each segment and takes the new length from the results instead of
// scaling the length. It only writes frame numbers: no cache is recalculated and no gap is closed
// here.
int TorvaTrackManager::ScaleAllSegments(double factor) {
  for (int r = 0; r < RowCount(); ++r) {
    qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(editor->Lane(r));
    for (int i = 0; i < bars.count; ++i) {
      AnimTrackSegment* segment = editor->BarSegment(bars.data[i]);
      if (!segment) continue;
      // Adding 0.5 before the cast rounds frames from zero upwards to the nearest whole one. With
      // factor 1.5, a segment from 10 to 19 gives 15.5 and 29.0, so it runs from 15 to 29 and
      // counts 15 frames.
      const int first = static_cast<int>(segment->getFrameStart() * factor + 0.5);
      const int last = static_cast<int>(segment->getFrameEnd() * factor + 0.5);
      segment->setFrameStart(first);
      segment->setFrameCount(last - first + 1);
    }
  }
  return 0;
}

// Brings each track towards the form pose, transition, pose without holes, and returns whether
// anything changed. The first pass bridges neighbouring poses that stand apart, the second trims,
// stretches, merges or drops transitions, and a last step removes those left at the end. Current
// frame and selection are put back afterwards.
bool TorvaTrackManager::FillInPoseGaps() {
  if (!editor) return false;
  const int remembered = GetCurrFrame();
  // Bridging selects one lane alone, which empties the other lanes' segment
  // selections; the user's selection is put back afterwards (a drag ends here).
  struct Chosen {
    AnimTrackSegment* segment;
    bool primary;
  };
  std::vector<AnimTrack*> chosenTracks;
  std::vector<Chosen> chosenSegments;
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    if (editor->GetSelected(lane)) chosenTracks.push_back(LaneTrack(lane));
    for (int i = 0; i < editor->GetNumSegments(lane); ++i) {
      TorvaTrackSegmentControl* bar = editor->GetSegmentControl(lane, i);
      if (editor->GetSelected(bar))
        chosenSegments.push_back({editor->BarSegment(bar), editor->GetPrimarySelection(bar)});
    }
  }
  bool bridged = false;
  bool changed = false;
  for (int r = 0; r < RowCount(); ++r) {
    TorvaTrackControl* lane = editor->Lane(r);
    AnimTrack* track = LaneTrack(lane);
    if (!track) continue;
    // A transition between two poses that leave a gap, through the window's
    // Add Transition command at the frame after the first pose.
    auto bridge = [&](AnimTrackSegment* pose) {
      // The command may add nothing, so a changed segment count, not the call itself, decides
      // whether the track counts as changed.
      const int before = track->getSegmentCount();
      bridged = true;
      SelectTrack(lane, false, false);
      SetCurrFrame(pose->getFrameEnd() + 1);
      editor->SendCommand(kAddTransitionCommand, 1);
      editor->ValidateSegments(lane);
      changed = changed || track->getSegmentCount() != before;
    };
    auto remove = [&](int i) {
      track->deleteSegment(i);
      editor->ValidateSegments(lane);
      changed = true;
    };
    // The index moves on even when a bridge added nothing, so a refused command cannot keep this
    // loop running forever.
    for (int i = 0; i + 1 < track->getSegmentCount(); ++i) {
      AnimTrackSegment *a = track->getSegment(i), *b = track->getSegment(i + 1);
      if (!isTransition(a) && !isTransition(b) && b->getFrameStart() != a->getFrameEnd() + 1) bridge(a);
    }
    for (int i = 0; i < track->getSegmentCount();) {
      AnimTrackSegment* segment = track->getSegment(i);
      AnimTrackSegment* next = track->getSegment(i + 1);
      if (isTransition(segment)) {
        // A transition needs a segment on both sides and at least one frame. After a removal the
        // index stays, because the following segment has moved into this place.
        if (i == 0 || !next || segment->getFrameCount() <= 0) {
          remove(i);
          continue;
        }
        // Stretches or shortens the transition to end just before its successor: one from 10 to 14
        // before a segment at 20 gets a count of 10 and so runs from 10 to 19.
        if (segment->getFrameEnd() != next->getFrameStart() - 1) {
          segment->setFrameCount(next->getFrameStart() - segment->getFrameStart());
          changed = true;
        }
        ++i;
        continue;
      }
      if (next && !isTransition(next) && next->getFrameStart() != segment->getFrameEnd() + 1) {
        bridge(segment);
        ++i;
        continue;
      }
      if (isTransition(next)) {
        // Two transitions in a row become one: the first is extended to the end of the second,
        // which is then removed. That removal also records the change.
        if (AnimTrackSegment* second = track->getSegment(i + 2); isTransition(second)) {
          next->setFrameCount(second->getFrameEnd() - next->getFrameStart() + 1);
          remove(i + 2);
        }
        // Moves the start of the transition to the frame after the pose and keeps its end. With a
        // pose ending at 20 and a transition from 25 to 30, it becomes 21 to 30 with count 10. If
        // the pose reaches past that end, the count becomes 0 and the next turn of the loop
        // removes the transition.
        if (next->getFrameStart() != segment->getFrameEnd() + 1) {
          const int end = next->getFrameEnd();
          next->setFrameStart(segment->getFrameEnd() + 1);
          next->setFrameCount(std::max(0, end - segment->getFrameEnd()));
          changed = true;
        }
      }
      ++i;
    }
    // The loop above drops a final transition only when it reaches it, so an earlier one in a
    // longer run, already passed, can become the last. Repeating from the end leaves either a pose
    // in last place or an empty track.
    while (track->getSegmentCount() > 0 && isTransition(track->getSegment(track->getSegmentCount() - 1)))
      remove(track->getSegmentCount() - 1);
  }
  // Only bridging touches the selection, so it is rebuilt only then. Tracks and segments are
  // matched by pointer because the inserted transitions have shifted the indexes; removed segments
  // simply find no match.
  if (bridged) {
    auto had = [](const auto& list, auto pred) { return std::any_of(list.begin(), list.end(), pred); };
    for (int r = 0; r < RowCount(); ++r) {
      TorvaTrackControl* lane = editor->Lane(r);
      AnimTrack* track = LaneTrack(lane);
      editor->SetSelected(lane, had(chosenTracks, [&](AnimTrack* t) { return t == track; }));
      for (int i = 0; i < editor->GetNumSegments(lane); ++i) {
        TorvaTrackSegmentControl* bar = editor->GetSegmentControl(lane, i);
        AnimTrackSegment* segment = editor->BarSegment(bar);
        editor->SetSelected(bar, had(chosenSegments, [&](const Chosen& c) { return c.segment == segment; }));
        editor->SetPrimarySelection(
            bar, had(chosenSegments, [&](const Chosen& c) { return c.segment == segment && c.primary; }));
      }
    }
    editor->RedrawTracks();
  }
  SetCurrFrame(remembered);
  return changed;
}

int TorvaTrackManager::EditLabel() {
  TorvaTrackSegmentControl* bar = GetPrimarySelection();
  if (!bar) {
    Alert(kNoLabelSegment);
    return 0;
  }
  editor->OpenLabelEdit(bar);
  return 0;
}

int TorvaTrackManager::AddToGroup(TorvaTrackControl* lane, Group* group, qrArrayClass<Object*>& objects) {
  if (!editor || !lane) return -1;
  // Only the first selected segment of the lane receives the objects. With nothing selected the
  // call changes nothing and still returns 0.
  if (AnimTrackSegment* segment = editor->BarSegment(GetSegmentControl(lane, GetFirstSelectedSegmentIndex(lane))))
    segment->addToGroup(group, objects);
  return 0;
}

// Converts one track, or all of them when only is null. Tweaks are taken before the recalculation,
// since RecalcAllSegments ends by posing the scene from the converted segments, which would
// overwrite the positions to be kept.
int TorvaTrackManager::ConvertToCurrentAnimationVersion(AnimTrack* only) {
  SceneX* scene = Scene();
  for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = TrackAt(t);
    if (!track || (only && track != only)) continue;
    for (int s = 0; s < track->getSegmentCount(); ++s) track->getSegment(s)->convertToCurrentAnimationVersion();
  }
  // The selected objects keep where they stand now as tweaks of the poses.
  CalculateTweakTransforms(false, true, false, nullptr, nullptr, true);
  RecalcAllSegments(nullptr);
  return 0;
}

// Returns true when the caller may go on, whether because nothing needed converting or because the
// conversion was done, and false only when the question is declined. A negative row stands for the
// first selected track, and having none also counts as true.
bool TorvaTrackManager::CheckConvertToCurrentAnimationVersion(int row) {
  if (row < 0) row = GetFirstSelectedTrackIndex(true);
  if (row < 0) return true;
  AnimTrack* track = RowTrack(row);
  // A track without segments has nothing old to convert.
  if (!track || track->trackType != AnimTrack::kObjectTrack || track->getSegmentCount() == 0 ||
      track->getVersionMajor() > 3)
    return true;
  char message[512];
  std::snprintf(message, sizeof message, kConvertQuestion, track->name());
  // A result of 1 is the first button. Without an ask hook, quiet use gives 1 as well, so the
  // track is then converted without a question.
  if (Ask(nullptr, message, "Convert", "Cancel") != 1) return false;
  ConvertToCurrentAnimationVersion(track);
  return true;
}
