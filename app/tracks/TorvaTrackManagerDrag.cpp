// Segment drags coordinated across rows, snapping, and the segment
// selection with its primary bar.
#include <algorithm>
#include <cstdlib>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/tracks/TorvaAnimEditorLink.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// The value a bar is asked to report in, and the sentinel point x of a
// forwarded event.
constexpr int kReport = -10000;
// Turns a scale factor into a whole number so that it fits the int a bar reports through: a factor
// of 0.5 travels as 50000, and ScaleGroup divides by the same unit when it applies the value.
constexpr int kScaleUnit = 100000;

// Accepts null, so callers can test a neighbour without checking it first.
bool isPose(AnimTrackSegment* segment) { return segment && segment->getType() == AnimTrack::kPose; }

// Takes an inclusive range: 10 to 19 gives 10 frames. A last of first - 1 gives a count of 0,
// which the edge drags use to shrink a segment to nothing.
void setFrames(AnimTrackSegment* segment, int first, int last) {
  segment->setFrameStart(first);
  segment->setFrameCount(last - first + 1);
}

// Overwrites the event's point, so the real mouse x must be read before this call. During a move
// the drag distance travels in m_Message instead.
void forwardPoint(qrEvent& event) { event.m_Point.SetPoint(kReport, 0); }

}  // namespace

// Builds a new array in index order on each call. It is empty when there is no editor or no lane,
// so callers can loop over the result unchecked. Later sorting of the lane does not reorder an
// array already taken.
qrArrayClass<TorvaTrackSegmentControl*> TorvaTrackManager::BarsOf(TorvaTrackControl* lane) const {
  qrArrayClass<TorvaTrackSegmentControl*> out;
  for (int i = 0; editor && lane && i < editor->GetNumSegments(lane); ++i) out.add(editor->GetSegmentControl(lane, i));
  return out;
}

// ---- snapping ----

int TorvaTrackManager::CollectSnapPoints(int frame, bool includeFrame, bool skipSelected,
                                         TorvaTrackSegmentControl* exclude) {
  snapPoints.count = 0;
  // A fiftieth of the visible range in whole frames, the same reach SnapTime uses: 250 visible
  // frames give 5. Below 50 frames it is 0, and the list stays empty because no point could be
  // within reach.
  const int threshold = (GetVisibleFrameEnd() - GetVisibleFrameStart()) / 50;
  if (threshold == 0) return 0;
  auto add = [this](int point) {
    // Compares with the last added point only, so the same frame can still appear twice, for
    // instance from two rows. SnapTime gives the same answer either way.
    if (snapPoints.count == 0 || snapPoints.data[snapPoints.count - 1] != point) snapPoints.add(point);
  };
  if (includeFrame) add(frame);
  add(GetFrameStart());
  add(GetFrameEnd());
  for (int r = 0; r < RowCount(); ++r) {
    qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(editor->Lane(r));
    for (int i = 0; i < bars.count; ++i) {
      TorvaTrackSegmentControl* bar = bars.data[i];
      AnimTrackSegment* segment = editor->BarSegment(bar);
      if (!segment) continue;
      // The start of a bar that follows a selected one counts as near the selection too, since
      // that edge may be pushed along by the drag and would make a moving snap target.
      const bool nearSelected = editor->GetSelected(bar) || (i > 0 && editor->GetSelected(bars.data[i - 1]));
      if (bar != exclude && !(skipSelected && nearSelected)) add(segment->getFrameStart());
      // Only the last bar of a row adds its end, as the frame after its last one, so that it is
      // comparable with a start. The exclude argument affects starts alone.
      if (i == bars.count - 1 && !(skipSelected && editor->GetSelected(bar))) add(segment->getFrameEnd() + 1);
    }
  }
  return RowCount();
}

// Picks the nearest collected point strictly closer than a fiftieth of the visible range, else
// returns the frame unchanged. With 200 visible frames the limit is 4: for frame 100, point 97 is
// taken first and lowers the limit to 3, then 102 replaces it at distance 2, while 104 is out of
// reach. On a tie the earlier point stays.
int TorvaTrackManager::SnapTime(int frame) const {
  int best = frame;
  int limit = (GetVisibleFrameEnd() - GetVisibleFrameStart()) / 50;
  for (int i = 0; i < snapPoints.count; ++i) {
    const int d = std::abs(frame - snapPoints.data[i]);
    if (d >= limit) continue;
    if (d == 0) return snapPoints.data[i];
    best = snapPoints.data[i];
    limit = d;
  }
  return best;
}

// ---- edge drags ----

int TorvaTrackManager::AdjustSegmentLeft(TorvaTrackSegmentControl* bar, int first, int last, int beforeFirst,
                                         int beforeLast, bool pushAdjacent, bool pushOverlapped, int pixels, int frame,
                                         int snap, int scale, int* value) {
  // Moves the left edge while the last frame stands still. The new edge comes from first plus the
  // pixel distance, or directly from frame when that is not negative. Returns -1 when the bar has
  // no lane, segment or track.
  TorvaTrackControl* lane = GetTrackOf(bar, nullptr);
  AnimTrackSegment* segment = lane ? editor->BarSegment(bar) : nullptr;
  AnimTrack* track = LaneTrack(lane);
  if (!segment || !track) return -1;
  if (scale) return ScaleGroup(lane, true, beforeFirst, beforeLast, pixels, value);
  // Must be read before the next line resets the segment: the adjacency test below needs the edge
  // as the previous move left it.
  const int currentFirst = segment->getFrameStart();
  // Goes back to the range passed in, so that repeated moves are each worked out from the same
  // frames and do not add up.
  setFrames(segment, first, last);
  int target = frame >= 0 ? frame : editor->CalcFrameVal(lane, editor->CalcFrameX(lane, first) + pixels);
  if (snap) target = SnapTime(target);
  if (frame < 0) {
    // The time marker pulls an edge that comes within 5 pixels of it.
    const int x = editor->CalcFrameX(lane, first) + pixels;
    const int now = GetCurrFrame();
    if (now >= editor->CalcFrameVal(lane, x - 5) && now <= editor->CalcFrameVal(lane, x + 5)) target = now;
    // The edge may reach last + 1, which leaves 0 frames: for 10 to 19, a target of 20 gives an
    // empty segment. A pose stops at last and so keeps one frame.
    target = std::max(std::min(target, last + 1), GetFrameStart());
    if (isPose(segment)) target = std::min(target, last);
  } else {
    // An explicit frame leaves at least one frame for every type, and it is neither pulled by the
    // time marker nor held to the start of the frame range here.
    target = std::min(target, last);
  }
  int at = -1;
  // The extra end test accepts the found segment only if it lies wholly before the range passed
  // in; otherwise the edge moves without regard to it.
  if (AnimTrackSegment* before = track->findClosestSegment(first - 1, true, &at, segment);
      before && before->getFrameEnd() < first) {
    // A neighbour follows if it touches the edge as it stood before this call, or if the new edge
    // reaches into it. Comparing with first instead would lose a neighbour whose end already moved
    // with an earlier step.
    const bool pushed = (pushAdjacent && before->getFrameEnd() == currentFirst - 1) ||
                        (pushOverlapped && before->getFrameEnd() >= target);
    if (pushed) {
      // The neighbour keeps its start and gives up frames at its end. For a neighbour at 0 to 9
      // and a target of 6, its count becomes 6, so it ends at 5. A pose must keep one frame, other
      // types may shrink to 0.
      target = std::max(target, before->getFrameStart() + (isPose(before) ? 1 : 0));
      before->setFrameCount(target - before->getFrameStart());
    } else {
      // A neighbour that is not pushed is a wall: the edge stops on the frame just after it.
      target = std::max(target, before->getFrameEnd() + 1);
    }
  }
  setFrames(segment, target, last);
  RecalcSegmentSizes(lane);
  editor->RedrawTracks();
  return 0;
}

int TorvaTrackManager::AdjustSegmentRight(TorvaTrackSegmentControl* bar, int first, int last, int afterFirst,
                                          int afterLast, bool pushAdjacent, bool pushOverlapped, int pixels, int frame,
                                          int snap, int scale, int* value) {
  TorvaTrackControl* lane = GetTrackOf(bar, nullptr);
  AnimTrackSegment* segment = lane ? editor->BarSegment(bar) : nullptr;
  AnimTrack* track = LaneTrack(lane);
  if (!segment || !track) return -1;
  if (scale) return ScaleGroup(lane, false, afterFirst, afterLast, pixels, value);
  // As on the left side, the previous position of the edge is saved before the reset, for the
  // adjacency test further down.
  const int currentLast = segment->getFrameEnd();
  setFrames(segment, first, last);
  // Works with the frame after the last one, because snap points are stored as such boundaries.
  // The inclusive last frame is derived from it after snapping.
  int target = frame >= 0 ? frame : editor->CalcFrameVal(lane, editor->CalcFrameX(lane, last + 1) + pixels);
  if (snap) target = SnapTime(target);
  int newLast = target - 1;
  if (frame < 0) {
    const int x = editor->CalcFrameX(lane, last + 1) + pixels;
    const int now = GetCurrFrame();
    // Ends the segment one frame before the marker, so that its right boundary falls on the marker
    // itself.
    if (now >= editor->CalcFrameVal(lane, x - 5) && now <= editor->CalcFrameVal(lane, x + 5)) newLast = now - 1;
  }
  // The lower bound first - 1 allows an empty segment; the next line raises it to one frame for a
  // pose. The upper bound shows that GetFrameEnd is treated as one past the last usable frame.
  newLast = std::min(std::max(newLast, first - 1), GetFrameEnd() - 1);
  if (isPose(segment)) newLast = std::max(newLast, first);
  int at = -1;
  if (AnimTrackSegment* after = track->findClosestSegment(last + 1, false, &at, segment);
      after && after->getFrameStart() > last) {
    const bool pushed = (pushAdjacent && after->getFrameStart() == currentLast + 1) ||
                        (pushOverlapped && after->getFrameStart() <= newLast);
    if (pushed) {
      // The neighbour's end is saved because it must stand still while its start moves. With the
      // neighbour at 20 to 29 and newLast at 24, it becomes 25 to 29.
      const int keepLast = after->getFrameEnd();
      newLast = std::min(newLast, keepLast - (isPose(after) ? 1 : 0));
      setFrames(after, newLast + 1, keepLast);
    } else {
      newLast = std::min(newLast, after->getFrameStart() - 1);
    }
  }
  setFrames(segment, first, newLast);
  RecalcSegmentSizes(lane);
  editor->RedrawTracks();
  return 0;
}

// The lane's selected bars scale as a group about its far end: the last
// frame for a left edge, the first for a right edge.
int TorvaTrackManager::ScaleGroup(TorvaTrackControl* lane, bool left, int neighbourFirst, int neighbourLast, int pixels,
                                  int* value) {
  // Runs in one of three ways. A value equal to kReport is replaced by the factor the pixels ask
  // for, and nothing moves; another value is taken as the agreed factor and applied; with no value
  // the factor is worked out and applied at once.
  AnimTrack* track = LaneTrack(lane);
  qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(lane);
  qrArrayClass<AnimTrackSegment*> group;
  qrArrayClass<int> starts, ends;
  for (int i = 0; i < bars.count; ++i) {
    AnimTrackSegment* segment = editor->BarSegment(bars.data[i]);
    if (!segment || !editor->GetSelected(bars.data[i])) continue;
    // Filled with the current frames first, so a bar for which IsDragging writes nothing is scaled
    // from where it stands now.
    int s = segment->getFrameStart(), e = segment->getFrameEnd();
    editor->IsDragging(bars.data[i], &s, &e);
    group.add(segment);
    starts.add(s);
    ends.add(e);
  }
  if (group.count == 0 || !track) return 0;
  // Relies on the bars being in frame order, so that the first and last entries bound the whole
  // group.
  const int groupFirst = starts.data[0], groupLast = ends.data[group.count - 1];
  const int n = group.count;
  // The neighbours of the group: their frames stand still during the drag
  // apart from the edge that follows the group.
  AnimTrackSegment *before = nullptr, *after = nullptr;
  // Also relies on frame order: the last segment starting before the group and the first one
  // starting after it win. An unselected segment that starts between the group's bars is neither,
  // and keeps its frames.
  for (int s = 0; s < track->getSegmentCount(); ++s) {
    AnimTrackSegment* other = track->getSegment(s);
    bool inGroup = false;
    for (int g = 0; g < n; ++g) inGroup = inGroup || group.data[g] == other;
    if (inGroup) continue;
    if (other->getFrameStart() < groupFirst) before = other;
    if (!after && other->getFrameStart() > groupLast) after = other;
  }
  double factor = 1.0;
  int newEdge = 0;
  if (!value || *value == kReport) {
    if (left) {
      newEdge = editor->CalcFrameVal(lane, editor->CalcFrameX(lane, groupFirst) + pixels);
      // The neighbour's start + 1 leaves it at least one frame. The next line stops the edge n
      // frames before groupLast, so that there is room for each of the n bars.
      newEdge = std::max(newEdge, before ? before->getFrameStart() + 1 : GetFrameStart());
      newEdge = std::min(newEdge, groupLast - 1 - (n - 1));
      factor = double(groupLast - newEdge + 1) / double(groupLast - groupFirst + 1);
    } else {
      newEdge = editor->CalcFrameVal(lane, editor->CalcFrameX(lane, groupLast + 1) + pixels) - 1;
      newEdge = std::min(newEdge, after ? after->getFrameEnd() - 1 : GetFrameEnd() - 1);
      newEdge = std::max(newEdge, groupFirst + (n - 1));
      // New length over old length, both counted inclusively: a group at 10 to 29 whose edge moves
      // to 19 gives 10 / 20 = 0.5, reported as 50000.
      factor = double(newEdge - groupFirst + 1) / double(groupLast - groupFirst + 1);
    }
    if (value) {
      *value = static_cast<int>(factor * kScaleUnit);
      return 0;
    }
  } else {
    factor = double(*value) / kScaleUnit;
  }
  int previousEnd = 0;
  for (int g = 0; g < n; ++g) {
    int f, l;
    if (left) {
      f = static_cast<int>(groupLast - (groupLast - starts.data[g]) * factor);
      l = static_cast<int>(groupLast - (groupLast - ends.data[g]) * factor);
    } else {
      // Distances from the fixed end are scaled and the fraction is cut off. With factor 0.5, bars
      // at 10 to 19 and 20 to 29 become 10 to 14 and 15 to 19.
      f = static_cast<int>((starts.data[g] - groupFirst) * factor + groupFirst);
      l = static_cast<int>(groupFirst + (ends.data[g] - groupFirst) * factor);
    }
    // Bars that touched must still touch. With a first frame of 10 and factor 1.5, an end of 19
    // becomes 23 but a start of 20 becomes 25; taking previousEnd + 1 closes the hole at 24.
    if (g > 0 && starts.data[g] == ends.data[g - 1] + 1) f = previousEnd + 1;
    // Keeps at least one frame in a bar, however small the factor.
    l = std::max(l, f);
    setFrames(group.data[g], f, l);
    previousEnd = l;
  }
  const int newFirst = group.data[0]->getFrameStart(), newLast = group.data[n - 1]->getFrameEnd();
  // The neighbour ends (starts) just beside the group when it touched it at
  // mouse-down, else it keeps its frames as far as the group leaves room.
  if (left && before) {
    // A neighbour at 0 to 9 touching a group that starts at 10 ends at 13 when the group now
    // starts at 14. One at 0 to 5 stays put until the group's start comes down to 5.
    const int end = neighbourLast == groupFirst - 1 ? newFirst - 1 : std::min(newFirst - 1, neighbourLast);
    setFrames(before, before->getFrameStart(), end);
  }
  if (!left && after) {
    const int start = neighbourFirst == groupLast + 1 ? newLast + 1 : std::max(newLast + 1, neighbourFirst);
    setFrames(after, start, after->getFrameEnd());
  }
  RecalcSegmentSizes(lane);
  editor->RedrawTracks();
  return 0;
}

// ---- block drags ----

int TorvaTrackManager::AdjustSegmentAll(TorvaTrackSegmentControl* bar, int first, int last,
                                        TorvaTrackSegmentControl* blockFirst, int blockFirstIndex,
                                        TorvaTrackSegmentControl* blockLast, int, int pixels, bool& pushBefore,
                                        int beforeFirst, int beforeLast, bool& pushAfter, int afterFirst, int afterLast,
                                        int snap, int, int* value) {
  // Moves a run of neighbouring bars as one block. It works out the wished and the permitted move,
  // decides whether the block may jump over a neighbour, and then either reports the move through
  // value or applies it.
  TorvaTrackControl* lane = GetTrackOf(bar, nullptr);
  AnimTrackSegment* segment = lane ? editor->BarSegment(bar) : nullptr;
  if (!segment) return -1;
  if (!blockFirst) blockFirst = bar;
  if (!blockLast) blockLast = bar;
  qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(lane);
  const int firstAt = GetSegmentIndex(lane, blockFirst), lastAt = GetSegmentIndex(lane, blockLast);
  if (firstAt < 0 || lastAt < firstAt) return -1;
  qrArrayClass<AnimTrackSegment*> block;
  for (int i = firstAt; i <= lastAt; ++i) block.add(editor->BarSegment(bars.data[i]));
  auto inBlock = [&block](AnimTrackSegment* s) {
    for (int i = 0; i < block.count; ++i)
      if (block.data[i] == s) return true;
    return false;
  };
  const int blockStart = block.data[0]->getFrameStart(), blockEnd = block.data[block.count - 1]->getFrameEnd();
  AnimTrackSegment *before = nullptr, *after = nullptr;
  for (int i = 0; i < bars.count; ++i) {
    AnimTrackSegment* other = editor->BarSegment(bars.data[i]);
    if (!other || inBlock(other)) continue;
    // Takes the nearest segment on each side by current frames, so after a jump these can be other
    // segments than the neighbours at the start of the drag.
    if (other->getFrameEnd() < blockStart && (!before || other->getFrameEnd() > before->getFrameEnd())) before = other;
    if (other->getFrameStart() > blockEnd && (!after || other->getFrameStart() < after->getFrameStart())) after = other;
  }
  // True while the block still sits at its original index. Only then may neighbours be pushed;
  // after a jump, different bars are beside it and act as walls.
  const bool sameOrder = firstAt == blockFirstIndex;
  const bool freeMove = editor->MovesFreely(bar);
  // The limits apply to the block, but the arithmetic is done on the dragged bar. For a block at
  // 10 to 39 and a bar at 20 to 29, both offsets are 10, so the bar may not start before the range
  // start + 10.
  const int offL = segment->getFrameStart() - blockStart;
  const int offR = blockEnd - segment->getFrameEnd();
  const int count = last - first + 1;
  const bool report = value && *value == kReport;

  int free = 0, clamped = 0;
  const bool left = pixels < 0;
  // With no mouse distance there is nothing to work out, but an agreed value must still be
  // applied, so that case goes on.
  if (pixels == 0 && !(value && !report)) {
    if (report) *value = 0;
    return 0;
  }
  {
    if (left) {
      int x = editor->CalcFrameVal(lane, editor->CalcFrameX(lane, first) + pixels);
      if (snap) x = SnapTime(x);
      // From here x is the wished start, held only by the frame range, and y is the same start
      // held by the neighbours as well. Their distances from the current start become free and
      // clamped.
      x = std::max(x, GetFrameStart() + offL);
      int y = x;
      if (before) {
        if (pushBefore && sameOrder)
          y = std::max(y, before->getFrameStart() + (isPose(before) ? 1 : 0) + offL);
        else
          y = std::max(y, before->getFrameEnd() + (isPose(before) ? 1 : 0) + offL);
      }
      // The neighbour after matters even for a negative distance, because x is measured from first
      // and not from the current start: with first at 50, the bar now at 30 and x at 40, this step
      // goes 10 frames right.
      if (after) {
        if (pushAfter && sameOrder)
          y = std::min(y, after->getFrameStart() - offR);
        else
          y = std::min(y, after->getFrameStart() - count - offR - 1);
      }
      free = x - segment->getFrameStart();
      clamped = y - segment->getFrameStart();
    } else {
      int z = editor->CalcFrameVal(lane, editor->CalcFrameX(lane, last + 1) + pixels) - 1;
      // Snaps the bar's start here as well, then converts back to its last frame.
      if (snap) z = SnapTime(z - count + 1) + count - 1;
      z = std::min(z, GetFrameEnd() - offR - 1);
      int w = z;
      // A pushed neighbour can be eaten up to its end, less one frame for a pose; one that is not
      // pushed stops the block at its start.
      if (after) {
        if (pushAfter && sameOrder)
          w = std::min(w, after->getFrameEnd() - (isPose(after) ? 1 : 0) - offR);
        else
          w = std::min(w, after->getFrameStart() - (isPose(after) ? 1 : 0) - offR);
      }
      if (before) {
        if (pushBefore && sameOrder)
          w = std::max(w, before->getFrameEnd() + offL);
        else
          w = std::max(w, before->getFrameEnd() + 1 + count + offL);
      }
      free = z - segment->getFrameEnd();
      clamped = w - segment->getFrameEnd();
    }
  }
  int move = clamped;
  bool jump = false;
  bool conflict = false;
  if (freeMove) {
    // A bar that moves freely ignores its neighbours and only notes whether it would overlap one.
    move = free;
    for (int i = 0; i < bars.count; ++i) {
      AnimTrackSegment* other = editor->BarSegment(bars.data[i]);
      // Two inclusive ranges overlap when each starts no later than the other ends. The block has
      // not been moved yet, hence the added move.
      if (other && !inBlock(other) && other->getFrameStart() <= blockEnd + move &&
          other->getFrameEnd() >= blockStart + move)
        conflict = true;
    }
  } else if (!((left && firstAt == 0) || (!left && lastAt == bars.count - 1)) && pixels != 0) {
    // A block held back by a neighbour jumps over it when the frames
    // beyond are free.
    const int gapStart = sameOrder ? -1 : (pushBefore ? beforeFirst : beforeLast) + 1;
    // Once the block has left its place, the frames it left there are passed on as a gap.
    // Neighbours at 0 to 9 and 30 to 39 give 10 to 29 without pushing, and 1 to 38 when both are
    // pushed. While the order is unchanged both bounds are -1.
    const int gapEnd = sameOrder ? -1 : (pushAfter ? afterLast : afterFirst) - 1;
    // Differing values mean that a neighbour held the block back. The jump needs the whole target
    // range of the block, not just the dragged bar's.
    if (free != clamped && IsTrackAvailable(lane, blockStart + free, blockEnd + free, gapStart, gapEnd, true)) {
      move = free;
      jump = true;
    }
  }
  if (report) {
    *value = move;
    return 0;
  }
  if (value) {
    // The agreed move: a jump only when it goes past this block's clamp.
    move = *value;
    // The agreed value can come from another row, so the jump is judged again: with a clamp of 5,
    // an agreed 8 is a jump and an agreed 4 is an ordinary move.
    jump = !freeMove && (move > 0 ? move > clamped : move < clamped);
  }
  if (move == 0 && !freeMove) return 0;
  if (freeMove)
    for (int i = firstAt; i <= lastAt; ++i) editor->SetConflict(bars.data[i], conflict);
  for (int i = 0; i < block.count; ++i) block.data[i]->setFrameStart(block.data[i]->getFrameStart() + move);
  if (jump) {
    // The neighbours that followed the block go back to their frames.
    for (int i = 0; i < bars.count; ++i) {
      // Pushing alters only the end of the neighbour before and only the start of the one after,
      // so the untouched edge identifies each of them here.
      AnimTrackSegment* other = editor->BarSegment(bars.data[i]);
      if (!other || inBlock(other)) continue;
      if (pushBefore && beforeFirst >= 0 && other->getFrameStart() == beforeFirst)
        setFrames(other, beforeFirst, beforeLast);
      else if (pushAfter && afterLast >= 0 && other->getFrameEnd() == afterLast)
        setFrames(other, afterFirst, afterLast);
    }
    // The index test below depends on this: after a jump the block has to be found at its new
    // place in the lane.
    editor->SortSegments(lane);
  }
  // Holds when the block never left its place or has just come back to it. Neighbours are fetched
  // by index again, since bars was taken before the sort.
  if (GetSegmentIndex(lane, blockFirst) == blockFirstIndex && !freeMove) {
    const int newStart = block.data[0]->getFrameStart(), newEnd = block.data[block.count - 1]->getFrameEnd();
    const int beforeAt = blockFirstIndex - 1;
    const int afterAt = blockFirstIndex + block.count;
    if (AnimTrackSegment* b = pushBefore ? editor->BarSegment(GetSegmentControl(lane, beforeAt)) : nullptr)
      b->setFrameCount(std::max(0, newStart - b->getFrameStart()));
    if (AnimTrackSegment* a = pushAfter ? editor->BarSegment(GetSegmentControl(lane, afterAt)) : nullptr) {
      // Saved before the start changes. For a neighbour at 30 to 39 and a block now ending at 34,
      // the start becomes 35 and the count 39 - 34 = 5. If the block reaches past the end, the
      // count stops at 0.
      const int keep = a->getFrameEnd();
      a->setFrameStart(newEnd + 1);
      a->setFrameCount(std::max(0, keep - newEnd));
    }
  }
  RecalcSegmentSizes(lane);
  editor->RedrawTracks();
  return 0;
}

// ---- coordinated drags ----

bool TorvaTrackManager::DragConcerns(int row, int clickedRow) const {
  // Other rows take part by the selection of the lane itself, not of its bars.
  return row == clickedRow || editor->GetSelected(editor->Lane(row));
}

int TorvaTrackManager::SegmentMouseDown(qrEvent& event, TorvaTrackSegmentControl* bar, int grab, bool, bool option) {
  if (!editor || !bar) return 0;
  dragGrab = grab;
  // Has to come before forwardPoint, which replaces x. SegmentMouseMove measures its distance from
  // this value.
  dragOrigin = static_cast<int>(event.m_Point.X());
  forwardPoint(event);
  HideAllDescriptions();
  // Decided once at mouse-down and read again by the move and up handlers, so a change of the
  // option flag during the drag does not switch between the single and the coordinated path.
  dragSingle = grab != 3 && !option;
  if (dragSingle) {
    // The second argument tells the phase: 0 for down, 1 for move and 2 for up.
    editor->ForwardMouse(bar, 0, event);
    return 0;
  }
  int clickedRow = -1;
  GetTrackOf(bar, &clickedRow);
  // Prepares the other selected bars before any bar receives the mouse-down. The clicked bar is
  // left out and gets the event itself at the end.
  for (int r = 0; r < RowCount(); ++r) {
    qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(editor->Lane(r));
    for (int i = 0; i < bars.count; ++i)
      if (bars.data[i] != bar && editor->GetSelected(bars.data[i])) editor->SetUpForDragging(bars.data[i]);
  }
  for (int r = 0; r < RowCount(); ++r) {
    if (r == clickedRow || !DragConcerns(r, clickedRow)) continue;
    TorvaTrackControl* lane = editor->Lane(r);
    TorvaTrackSegmentControl* first = GetSegmentControl(lane, GetFirstSelectedSegmentIndex(lane));
    if (!first) continue;
    // The mouse did not land on this bar, so it is told which grab to use before it receives the
    // event.
    editor->SetGrab(first, grab);
    editor->ForwardMouse(first, 0, event);
  }
  editor->ForwardMouse(bar, 0, event);
  return 0;
}

int TorvaTrackManager::SegmentMouseMove(qrEvent& event, TorvaTrackSegmentControl* bar, int, bool, bool option) {
  if (!editor || !bar) return 0;
  // Uses the real x and so must precede forwardPoint. The distance is counted from mouse-down, not
  // from the previous move.
  event.m_Message = event.m_Point.X() - dragOrigin;
  forwardPoint(event);
  if (dragSingle) {
    editor->ForwardMouse(bar, 1, event);
    return 0;
  }
  int clickedRow = -1;
  GetTrackOf(bar, &clickedRow);
  const bool clickedSelected = editor->GetSelected(bar);
  // The bar each concerned row moves: the clicked one on its row, the first
  // selected one elsewhere.
  qrArrayClass<TorvaTrackSegmentControl*> movers;
  // If the clicked bar is not selected, it moves alone even when other lanes are selected.
  for (int r = 0; r < RowCount(); ++r) {
    if (!DragConcerns(r, clickedRow)) continue;
    TorvaTrackControl* lane = editor->Lane(r);
    if (r == clickedRow)
      movers.add(bar);
    else if (clickedSelected)
      if (TorvaTrackSegmentControl* first = GetSegmentControl(lane, GetFirstSelectedSegmentIndex(lane)))
        movers.add(first);
  }
  // First pass: each bar reports what it allows; the reports merge into
  // the one value every bar then applies.
  long agreed = 0;
  bool any = false;
  for (int i = 0; i < movers.count; ++i) {
    // m_SenderID carries the question in and the answer out, so it is set afresh for each bar.
    event.m_SenderID = kReport;
    editor->ForwardMouse(movers.data[i], 1, event);
    const long report = event.m_SenderID;
    // An unchanged value means that the bar gave no answer and has no say. Otherwise the most
    // restrictive report wins: 8 and 5 give 5, -8 and -3 give -3, and once the agreed value is 0
    // it stays 0.
    if (report == kReport) continue;
    if (!any)
      agreed = report;
    else if ((agreed > 0 && report < agreed) || (agreed < 0 && report >= agreed))
      agreed = report;
    any = true;
  }
  event.m_SenderID = agreed;
  for (int i = 0; i < movers.count; ++i) {
    // Set again for each bar, as the previous one may have written to the field.
    event.m_SenderID = agreed;
    editor->ForwardMouse(movers.data[i], 1, event);
  }
  if (option) {
    bool conflict = false;
    for (int r = 0; r < RowCount(); ++r) {
      qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(editor->Lane(r));
      for (int i = 0; i < bars.count; ++i) conflict = conflict || editor->InConflict(bars.data[i]);
    }
    // Needs the complete result of the loop above: one conflict on any row marks the freely moving
    // dragged bars on all rows.
    for (int r = 0; conflict && r < RowCount(); ++r) {
      qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(editor->Lane(r));
      for (int i = 0; i < bars.count; ++i)
        if (editor->MovesFreely(bars.data[i]) && editor->IsDragging(bars.data[i], nullptr, nullptr))
          editor->SetConflict(bars.data[i], true);
    }
    editor->RedrawTracks();
  }
  return 0;
}

int TorvaTrackManager::SegmentMouseUp(qrEvent& event, TorvaTrackSegmentControl* bar, int, bool, bool) {
  if (!editor || !bar) return 0;
  forwardPoint(event);
  int clickedRow = -1;
  TorvaTrackControl* clickedLane = GetTrackOf(bar, &clickedRow);
  bool changed = false;
  if (dragSingle) {
    changed = editor->ForwardMouse(bar, 2, event);
  } else {
    // Sends the release to every bar of the lane, selected or not, and sorts the lane once they
    // are all done. The code is 1 for the clicked lane, which comes last, and 0 for the others.
    auto release = [&](TorvaTrackControl* lane, long code) {
      qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(lane);
      for (int i = 0; i < bars.count; ++i) {
        event.m_Message = code;
        // The call stands first in the expression on purpose: the other way round, a change
        // already found would keep later bars from receiving their release.
        changed = editor->ForwardMouse(bars.data[i], 2, event) || changed;
      }
      editor->SortSegments(lane);
    };
    for (int r = 0; r < RowCount(); ++r) {
      TorvaTrackControl* lane = editor->Lane(r);
      if (r != clickedRow && GetNumSelectedSegments(lane) > 0) release(lane, 0);
    }
    if (clickedLane) release(clickedLane, 1);
  }
  if (changed) {
    // Recalculates the whole span from the first to the last selected row, including unselected
    // rows between them, or just the clicked lane when no row is selected.
    const int firstRow = GetFirstSelectedTrackIndex(false);
    if (firstRow < 0) {
      RecalcAllSegments(clickedLane);
    } else {
      for (int r = firstRow; r <= GetLastSelectedTrackIndex(false); ++r) RecalcAllSegments(editor->Lane(r));
    }
    editor->SetFrame(-1, false);
  }
  RefreshViewer();
  return 0;
}

// ---- segment selection ----

int TorvaTrackManager::SelectSegment(TorvaTrackSegmentControl* bar, bool select, bool extend, bool updatePanes) {
  if (!editor) return 0;
  TorvaTrackControl* lane = bar ? GetTrackOf(bar, nullptr) : nullptr;
  // The old selection survives only when a bar on a known lane is deselected or added. A null bar
  // therefore clears everything, even with extend set.
  if (!(lane && (!select || extend))) ClearSegmentSelections(nullptr);
  if (lane) {
    // Looked up before the selection changes, so that the code below can tell whether the old
    // primary bar survived and either keep it or hand the role on.
    TorvaTrackSegmentControl* primary = nullptr;
    for (int r = 0; !primary && r < RowCount(); ++r) {
      qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(editor->Lane(r));
      for (int i = 0; !primary && i < bars.count; ++i)
        if (editor->GetPrimarySelection(bars.data[i])) primary = bars.data[i];
    }
    editor->SelectSegment(lane, bar, select, extend);
    SelectTrack(lane, false, extend);
    for (int r = 0; r < RowCount(); ++r) {
      qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(editor->Lane(r));
      for (int i = 0; i < bars.count; ++i)
        if (bars.data[i] != primary) editor->SetPrimarySelection(bars.data[i], false);
    }
    // A primary bar that lost its selection passes the role to the first selected bar of the lane
    // just used. If that lane has none, no bar is primary.
    if (primary && !editor->GetSelected(primary)) {
      editor->SetPrimarySelection(primary, false);
      if (TorvaTrackSegmentControl* first = GetSegmentControl(lane, GetFirstSelectedSegmentIndex(lane)))
        editor->SetPrimarySelection(first, true);
    } else if (!primary && editor->GetSelected(bar)) {
      editor->SetPrimarySelection(bar, true);
    }
  }
  editor->RedrawTracks();
  if (updatePanes) editor->UpdatePanes(-1);
  return 0;
}

namespace {

// The next bar along the lane that has frames, from `from` in the step's
// direction; whether a bar without frames was passed.
TorvaTrackSegmentControl* stepAlong(TorvaAnimEditorLink* editor, TorvaTrackControl* lane, int from, int step,
                                    bool& skipped) {
  skipped = false;
  // A start index outside the lane ends the loop at once, giving null with skipped still false.
  for (int i = from; i >= 0 && i < editor->GetNumSegments(lane); i += step) {
    TorvaTrackSegmentControl* bar = editor->GetSegmentControl(lane, i);
    AnimTrackSegment* segment = editor->BarSegment(bar);
    if (segment && segment->getFrameCount() > 0) return bar;
    skipped = true;
  }
  return nullptr;
}

}  // namespace

int TorvaTrackManager::SelectNextSegment(TorvaTrackControl* lane, bool extend) {
  if (!editor || !lane) return 0;
  // With no selection this is expected to be negative, as the test below shows; a value of -1
  // makes the search begin at the first bar.
  const int last = GetLastSelectedSegmentIndex(lane);
  bool skipped = false;
  TorvaTrackSegmentControl* found = stepAlong(editor, lane, last + 1, 1, skipped);
  if (last < 0 && !skipped) return 0;
  // Past the last bar with frames, found is null, and SelectSegment then clears the selection,
  // also when extending.
  SelectSegment(found, true, extend, true);
  editor->SetFrame(GetCurrFrame(), true);
  editor->UpdatePanes(-1);
  return 0;
}

int TorvaTrackManager::SelectPrevSegment(TorvaTrackControl* lane, bool extend) {
  if (!editor || !lane) return 0;
  const int first = GetFirstSelectedSegmentIndex(lane);
  bool skipped = false;
  // Without a selection the search starts at the last bar. If the first bar is selected, it starts
  // at -1 and finds nothing, which clears the selection as in SelectNextSegment.
  const int from = first < 0 ? editor->GetNumSegments(lane) - 1 : first - 1;
  TorvaTrackSegmentControl* found = stepAlong(editor, lane, from, -1, skipped);
  if (first < 0 && !skipped) return 0;
  SelectSegment(found, true, extend, true);
  editor->SetFrame(GetCurrFrame(), true);
  editor->UpdatePanes(-1);
  return 0;
}

int TorvaTrackManager::SelectAllSegments(int row) {
  if (!editor) return 0;
  // Clears every row, even when only one is asked for, so the other rows end up without a
  // selection. A negative row selects all of them.
  for (int r = 0; r < RowCount(); ++r) {
    ClearSegmentSelections(editor->Lane(r));
    editor->SetSelected(editor->Lane(r), false);
  }
  for (int r = 0; r < RowCount(); ++r) {
    if (row >= 0 && r != row) continue;
    TorvaTrackControl* lane = editor->Lane(r);
    editor->SetSelected(lane, true);
    qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(lane);
    for (int i = 0; i < bars.count; ++i) editor->SetSelected(bars.data[i], true);
  }
  editor->RedrawTracks();
  return 0;
}

int TorvaTrackManager::SelectSegmentsBasedOnCurrentSelection() {
  if (!editor) return 0;
  SceneX* scene = Scene();
  // Fetched before the clearing below, so that the role can be given back at the end.
  TorvaTrackSegmentControl* primary = GetPrimarySelection();
  ClearSegmentSelections(nullptr);
  TorvaTrackSegmentControl* firstSelected = nullptr;
  bool keepPrimary = false;
  for (int i = 0; scene && i < scene->selectedCount(); ++i) {
    SceneMember* member = scene->selected(i);
    // A group in the scene selection is represented by its first child when looking for its lane.
    auto* object = dynamic_cast<Object*>(member);
    if (auto* group = dynamic_cast<Group*>(member); group && group->children() > 0)
      object = dynamic_cast<Object*>(group->child(0));
    int row = -1;
    TorvaTrackControl* lane = GetTrackControlOf(object, &row);
    if (!lane) continue;
    qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(lane);
    for (int b = 0; b < bars.count; ++b) {
      AnimTrackSegment* segment = editor->BarSegment(bars.data[b]);
      // Only bars under the current frame are selected, with both end frames counting as inside.
      if (!segment || GetCurrFrame() < segment->getFrameStart() || GetCurrFrame() > segment->getFrameEnd()) continue;
      editor->SetSelected(bars.data[b], true);
      if (!firstSelected) firstSelected = bars.data[b];
      keepPrimary = keepPrimary || bars.data[b] == primary;
    }
  }
  // The old primary bar keeps its role if it was selected again, else the first bar found takes
  // it. When no bar was found, the role goes back to the old one.
  if (keepPrimary)
    editor->SetPrimarySelection(primary, true);
  else if (firstSelected)
    editor->SetPrimarySelection(firstSelected, true);
  else if (primary)
    editor->SetPrimarySelection(primary, true);
  editor->UpdatePanes(-1);
  editor->RedrawTracks();
  return 0;
}

int TorvaTrackManager::SelectAllForSelectedSegment() {
  TorvaTrackSegmentControl* bar = GetFirstSelectedSegment(nullptr, nullptr);
  AnimTrackSegment* segment = bar ? editor->BarSegment(bar) : nullptr;
  SceneX* scene = Scene();
  if (!segment || !scene) return 0;
  // Replaces the scene selection with the contents of the first selected segment.
  scene->deselectAll();
  // A group stands for its records and each of its objects: it is selected once.
  auto selectGroup = [scene](Group* group) {
    // Several elements can lead to the same group, so it is looked up in the selection before
    // being added.
    for (int i = 0; i < scene->selectedCount(); ++i)
      if (scene->selected(i) == group) return;
    scene->selectAdd(group);
  };
  qrArrayClass<AnimElementCache*>& elems = segment->getElemList();
  for (int i = 0; i < elems.count; ++i) {
    // An element without an object selects its own group. One whose object belongs to a group in
    // the segment's list selects that group instead, and any other object is selected by itself.
    AnimElementCache* elem = elems.data[i];
    Object* object = elem->getObject();
    int at = -1;
    if (!object) {
      if (Group* group = elem->getGroup()) selectGroup(group);
    } else if (AnimGroup* owner = AnimTrackSegment::findGroup(segment->getGroupList(), object, &at)) {
      if (Group* group = owner->getGroup()) selectGroup(group);
    } else {
      scene->selectAdd(object);
    }
  }
  SelectionChanged();
  RefreshViewer();
  return 0;
}
