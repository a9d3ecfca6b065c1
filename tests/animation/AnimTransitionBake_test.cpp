// Transition baking: the start and end placements come from the poses on
// either side; order, slots, windows, paths, path frames and follow
// rotations are prepared per element; groups ride or fly as their type
// says; a transition that is not between two poses does not bake.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation/AnimElementCache.h"
#include "core/zRand.h"
#include "scene/Group.h"
#include "tests/animation/AnimBakeTestSupport.h"

using namespace animtest;

namespace {

// Builds small scenes whose boxes are keyed in two poses, bakes the transition between them and
// compares the baked lists with worked values. Most tests follow one path: set the sequence, path
// or rotation parameters, call bake, then read the lists. Those lists are indexed by element,
// while evalOrder goes from launch position to element and launchSlots goes back. Parameters must
// be set before the bake, since the lists are computed there. Several tests also evaluate frames
// afterwards to see that the lists carry the boxes as expected.
constexpr double kTol = 1e-6;

// Walks by the length of startTransforms and reads the other lists at the same index, so they must
// be at least as long. With no elements it returns true, so a caller that needs entries has to
// check the count itself.
bool allFinite(AnimTransition& t) {
  for (int k = 0; k < t.startTransforms.count; ++k)
    if (!finite(t.startTransforms.data[k]) || !finite(t.endTransforms.data[k]) || !finite(t.pathFrames.data[k]) ||
        !finite(t.frameTransforms.data[k]) || !std::isfinite(t.launchStart.data[k]) ||
        !std::isfinite(t.launchEnd.data[k]))
      return false;
  return true;
}

TEST(AnimTransitionBake, TakesEachElementFromThePoseBeforeToThePoseAfter) {
  // Box 2 stays where it is.
  FlightSample s({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{0, 6, 0}, {10, 0, -20}, {20, 0, 0}});
  s.bake();
  AnimTransition& t = s.flight;
  EXPECT_FALSE(t.cacheDirty);
  ASSERT_EQ(t.evalOrder.count, 3);
  const Vector3 starts[] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  const Vector3 ends[] = {{0, 6, 0}, {10, 0, -20}, {20, 0, 0}};
  // Straight distances between the two poses: box 1 goes from z 0 to z -20, hence 20. The zero for
  // box 2 exercises a path frame that has no direction of flight.
  const double distances[] = {6, 20, 0};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(t.evalOrder.data[k], k);
    EXPECT_PRED3(vnear, t.startTransforms.data[k].translation(), starts[k], kTol);
    EXPECT_PRED3(vnear, t.endTransforms.data[k].translation(), ends[k], kTol);
    EXPECT_PRED3(vnear, s.elem(k)->startTransform.translation(), starts[k], kTol);
    // True for box 2 as well, so the flag says that an element has a flight of its own, not that
    // its position changes. Box 2 therefore also takes a slot, which makes slotCount 3.
    EXPECT_TRUE(t.moves.data[k]);
    EXPECT_EQ(t.launchSlots.data[k], k);
    // Default sequencing: every element flies over the whole transition.
    EXPECT_DOUBLE_EQ(t.launchStart.data[k], 0.0);
    EXPECT_DOUBLE_EQ(t.launchEnd.data[k], 1.0);
    // The path frame carries (0, 0, -1) onto the end, scaled by the distance.
    EXPECT_PRED3(vnear, t.pathFrames.data[k].scale(), Vector3(1, 1, 1) * distances[k], kTol);
    EXPECT_PRED3(vnear, t.frameTransforms.data[k].scale(), Vector3(1, 1, 1), kTol);
    // For box 1 the sum is (10, 0, 0) plus the image of (0, 0, -1), giving (10, 0, -20). A frame
    // of scale zero has no direction to test, so box 2 is left out.
    if (distances[k] > 0) {
      EXPECT_PRED3(vnear, starts[k] + t.pathFrames.data[k].matrix() * Vector3(0, 0, -1), ends[k], 1e-5);
    }
    EXPECT_EQ(s.elem(k)->getTransforms().count, 0);
    EXPECT_FALSE(t.heldFlags.data[k]);
    EXPECT_PRED3(vnear, t.heldRotations.data[k], Vector3(0, 0, 0), 0.0);
  }
  EXPECT_EQ(t.slotCount, 3);
  EXPECT_DOUBLE_EQ(t.followAmount, 1.0);
  EXPECT_EQ(t.smoothCurves.count, 3);
  // The element that stays put still has a defined path frame.
  EXPECT_TRUE(allFinite(t));
}

TEST(AnimTransitionBake, ATransitionThatIsNotBetweenTwoPosesDoesNotBake) {
  enum Layout { kFirstSegment, kLastSegment, kTransitionAfter, kTransitionBefore };
  for (Layout layout : {kFirstSegment, kLastSegment, kTransitionAfter, kTransitionBefore}) {
    SCOPED_TRACE(layout);
    FlightSample s({{0, 0, 0}}, {{0, 0, -10}});
    // Stands in the list only as a neighbour of the wrong kind and is never baked itself.
    AnimTransition other(&s.scene, nullptr);
    qrArrayClass<AnimTrackSegment*> list;
    // Must be the position of the flight in the list, because the neighbours are looked up from
    // it: 0 leaves nothing before it, and 1 in a list of two leaves nothing after it.
    int index = 0;
    switch (layout) {
      case kFirstSegment:
        list.add(&s.flight);
        list.add(&s.last);
        break;
      case kLastSegment:
        list.add(&s.first);
        list.add(&s.flight);
        index = 1;
        break;
      case kTransitionAfter:
        list.add(&s.first);
        list.add(&s.flight);
        list.add(&other);
        list.add(&s.last);
        index = 1;
        break;
      case kTransitionBefore:
        list.add(&s.first);
        list.add(&other);
        list.add(&s.flight);
        list.add(&s.last);
        index = 2;
        break;
    }
    // Set by hand so that the check after the call proves that a refused bake leaves the flag up,
    // whatever its value was before.
    s.flight.cacheDirty = true;
    s.flight.calculateCache(list, index, false);
    EXPECT_TRUE(s.flight.cacheDirty);
    EXPECT_EQ(s.flight.evalOrder.count, 0);
    EXPECT_EQ(s.flight.launchStart.count, 0);
    // With no earlier bake, evaluating it changes nothing.
    s.boxes[0]->localTransform().setTranslation(Vector3(3, 4, 5));
    s.flight.evaluate(15, false);
    EXPECT_PRED3(vnear, s.at(0), Vector3(3, 4, 5), 0.0);
  }
}

// The good bake fills the lists, then a list holding the flight alone makes the next one fail. The
// flag stays dirty, yet evaluate still flies the box from the old lists, here at frame 19, which
// is 10/11 of the way.
TEST(AnimTransitionBake, AFailedBakeKeepsTheListsOfTheLastOne) {
  FlightSample s({{0, 0, 0}}, {{0, 0, -10}});
  s.bake();
  qrArrayClass<AnimTrackSegment*> alone;
  alone.add(&s.flight);
  s.flight.cacheDirty = true;
  s.flight.calculateCache(alone, 0, false);
  EXPECT_TRUE(s.flight.cacheDirty);
  ASSERT_EQ(s.flight.endTransforms.count, 1);
  EXPECT_PRED3(vnear, s.flight.endTransforms.data[0].translation(), Vector3(0, 0, -10), kTol);
  s.flight.evaluate(19, false);
  EXPECT_PRED3(vnear, s.at(0), Vector3(0, 0, -10 * along(fraction(19))), 1e-5);
}

// The window of the element at position j, as the sequencing record places
// it (overlap, gaps, clumps), with every element moving.
struct Window {
  // Fractions of the whole transition, 0 at its beginning and 1 at its end.
  double start, end;
};
// Computes the windows apart from the bake, one per launch position. Without gaps or clumps the
// first starts at 0 and the last ends at 1. For 3 elements at overlap 50 and 10 frames, N is 11, o
// 0.5, d 5.5 and g 2.75, so position 1 runs from 2.75 / 11 = 0.25 to 8.25 / 11 = 0.75.
std::vector<Window> expectedWindows(const AnimSequenceParams& q, int moving, int frameCount) {
  std::vector<Window> out;
  const double N = frameCount + 1.0;
  // Runs against the parameter: overlap 100 gives 0, windows end to end, and overlap 0 gives 1,
  // windows that all coincide.
  const double o = (100 - q.overlap) * 0.01;
  const double d = N / (moving * (1 - o) + o);
  const double g = o * d;
  // Below 1, so position 0 opens the first clump and sets clumpStart before it is used.
  int counter = -1;
  double clumpStart = 0;
  auto clamp01 = [](double x) { return x >= 1 ? 1.0 : x < 0 ? 0.0 : x; };
  for (int j = 0; j < moving; ++j) {
    double S = (d - g) * j / N;
    double E = (d * (j + 1) - j * g) / N;
    if (q.startGaps > 0) {
      // The result is dropped; the call matters for the state it leaves to zRand(0), so it must
      // come directly before that draw. The offsets 1000, 2000 and 100000 keep the three uses
      // apart.
      zRand(j + 1000);
      // The shift scales with g. At overlap 0 and startGaps 100, g / N is 1: a draw of 0.2 moves
      // the start to 0.3, and one of 0.7 gives -0.2, cut to 0. At overlap 100, g is 0 and gaps
      // change nothing.
      S = clamp01(S + (0.5 - zRand(0) * q.startGaps * 0.01) * g / N);
    }
    if (q.endGaps > 0) {
      zRand(j + 2000);
      E = clamp01(E + (0.5 - zRand(0) * q.endGaps * 0.01) * g / N);
    }
    if (q.clumps > 1) {
      if (counter < 1) {
        zRand(j + 100000);
        // Counts the opener too: with clumps 4 and a draw of 0.5 the counter is 4, falls to 3
        // below, and three more positions join before a new clump opens.
        counter = static_cast<int>((0.75 + 0.5 * zRand(0)) * q.clumps);
        clumpStart = S;
      } else {
        // Pulls the start towards the opener's and leaves the end alone, so the window grows
        // longer. With 5 elements at overlap 100, position 2 in a clump opened at 0 starts at 0.1
        // instead of 0.4 and still ends at 0.6.
        S = clumpStart + (S - clumpStart) * 0.25;
      }
      --counter;
    }
    out.push_back({S, E});
  }
  return out;
}

TEST(AnimTransitionBake, LaunchWindowsFollowTheSequencing) {
  struct Case {
    int elements;
    double overlap, startGaps, endGaps, clumps;
    std::vector<Window> worked;  // the worked windows, where there are some
  };
  const Case cases[] = {
      {3, 0, 0, 0, 0, {{0, 1}, {0, 1}, {0, 1}}},
      {4, 100, 0, 0, 0, {{0, 0.25}, {0.25, 0.5}, {0.5, 0.75}, {0.75, 1}}},
      {3, 50, 0, 0, 0, {{0, 0.5}, {0.25, 0.75}, {0.5, 1}}},
      {4, 100, 60, 0, 0, {}},
      {4, 0, 100, 100, 0, {}},
      {5, 100, 0, 0, 4, {}},
      {5, 30, 20, 40, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elements << " elements, overlap " << c.overlap << ", gaps " << c.startGaps
                                    << "/" << c.endGaps << ", clumps " << c.clumps);
    std::vector<Vector3> from, to;
    for (int i = 0; i < c.elements; ++i) {
      from.push_back(Vector3(3.0 * i, 0, 0));
      to.push_back(Vector3(3.0 * i, 0, -10));
    }
    FlightSample s(from, to);
    AnimSequenceParams& q = s.flight.getSequenceParams();
    q.overlap = c.overlap;
    q.startGaps = c.startGaps;
    q.endGaps = c.endGaps;
    q.clumps = c.clumps;
    s.bake();
    // The frame count does not affect the result beyond rounding: d and g both grow with N, which
    // is then divided out.
    const std::vector<Window> want = c.worked.empty() ? expectedWindows(q, c.elements, 10) : c.worked;
    ASSERT_EQ(s.flight.launchStart.count, c.elements);
    for (int j = 0; j < c.elements; ++j) {
      // Windows belong to launch positions but are stored by element, so the position has to be
      // translated before the lists are read.
      const int k = s.flight.evalOrder.data[j];
      EXPECT_EQ(s.flight.launchSlots.data[k], j);
      EXPECT_NEAR(s.flight.launchStart.data[k], want[j].start, 1e-12) << "position " << j;
      EXPECT_NEAR(s.flight.launchEnd.data[k], want[j].end, 1e-12) << "position " << j;
    }
  }
}

TEST(AnimTransitionBake, MinimisedRotationsTurnTheShortWay) {
  struct Case {
    double start, end;
    bool minimize;
    double wantStart, wantEnd;
  };
  // From 350 to 10 is -340, so the end becomes 370, a turn of 20. From -30 the start is brought to
  // 330, which leaves 400 only 70 away. With the option off, both angles stay as keyed.
  const Case cases[] = {
      {350, 10, true, 350, 370}, {10, 190, true, 10, -170},  // exactly half a turn is moved
      {10, 100, true, 10, 100},  {-30, 400, true, 330, 400}, {350, 10, false, 350, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << (c.minimize ? " minimised" : ""));
    FlightSample s({{0, 0, 0}}, {{0, 0, -10}});
    // The rotation is placed before the pose is keyed again, and the first pose is done before the
    // second angle replaces it, so that the poses hold different angles.
    s.placeRotations({{0, c.start, 0}});
    s.rekey(s.first, {{0, 0, 0}});
    s.placeRotations({{0, c.end, 0}});
    s.rekey(s.last, {{0, 0, -10}});
    s.flight.getSequenceParams().minimizeRotations = c.minimize;
    s.bake();
    EXPECT_NEAR(s.flight.startTransforms.data[0].rotation().y, c.wantStart, 1e-9);
    EXPECT_NEAR(s.flight.endTransforms.data[0].rotation().y, c.wantEnd, 1e-9);
  }
}

TEST(AnimTransitionBake, AHardGroupFliesAsOneAndItsObjectsRideOnIt) {
  FlightSample s({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}, {{0, 0, -10}, {2, 0, -10}, {10, 5, 0}});
  s.group("pair", {0, 1}, AnimGroup::kHard);
  s.bake();
  AnimTransition& t = s.flight;
  const int g = s.groupIndex("pair");
  ASSERT_GE(g, 0);
  // Three boxes and the record of the group itself.
  ASSERT_EQ(t.moves.count, 4);
  EXPECT_TRUE(t.moves.data[g]);
  // The group's pivot flies from the pair's centre to where it stands next.
  Transform& S = t.startTransforms.data[g];
  Transform& E = t.endTransforms.data[g];
  // Translation plus origin is where the pivot stands; the translation alone would not show the
  // centre between x 0 and x 2.
  EXPECT_PRED3(vnear, S.translation() + S.origin(), Vector3(1, 0, 0), kTol);
  EXPECT_PRED3(vnear, E.translation() + E.origin(), Vector3(1, 0, -10), kTol);
  EXPECT_PRED3(vnear, E.origin(), S.origin(), kTol);
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    int k = -1;
    AnimTrackSegment::findElem(t.getElemList(), s.boxes[i], &k);
    ASSERT_GE(k, 0);
    EXPECT_FALSE(t.moves.data[k]);
    // The objects have no flight of their own, so they take over the group's slot and window. Only
    // the group and box 2 use up slots, hence slotCount 2.
    EXPECT_EQ(t.launchSlots.data[k], t.launchSlots.data[g]);
    EXPECT_EQ(t.launchStart.data[k], t.launchStart.data[g]);
    EXPECT_EQ(t.launchEnd.data[k], t.launchEnd.data[g]);
  }
  EXPECT_EQ(t.slotCount, 2);
  for (double frame : {10.0, 14.5, 19.0}) {
    SCOPED_TRACE(frame);
    t.evaluate(frame, false);
    const double z = -10 * along(fraction(frame));
    EXPECT_PRED3(vnear, s.at(0), Vector3(0, 0, z), 1e-5);
    EXPECT_PRED3(vnear, s.at(1), Vector3(2, 0, z), 1e-5);
    // The objects keep their start placement on the group's node.
    EXPECT_PRED3(vnear, s.boxes[0]->localTransform().translation(), s.elem(0)->startTransform.translation(), 0.0);
  }
}

TEST(AnimTransitionBake, ObjectsOfASoftGroupFlyStraightWithTheirGroup) {
  // The pair comes apart on its way: each object flies its own straight
  // line relative to the group's node, which flies the centre's path.
  FlightSample s({{0, 0, 0}, {2, 0, 0}}, {{-2, 0, -10}, {4, 0, -10}});
  s.group("pair", {0, 1}, AnimGroup::kSoft);
  s.flight.getPath().bowAmount = 100;  // the group's path bows, the objects' do not
  s.bake();
  const int g = s.groupIndex("pair");
  ASSERT_GE(g, 0);
  EXPECT_TRUE(s.flight.moves.data[g]);
  for (double frame : {10.0, 13.3, 19.0}) {
    SCOPED_TRACE(frame);
    s.flight.evaluate(frame, false);
    const Vector3 centre = (s.at(0) + s.at(1)) * 0.5;
    // The boxes start 2 apart and end 6 apart, from -2 to 4. The gap grows with the plain
    // fraction, not with along(): frame 13.3 is 4.3 / 11, giving about 3.56. The group's bow drops
    // out of the difference because both ride on the same node.
    const double spread = 2 + 4 * fraction(frame);
    EXPECT_PRED3(vnear, s.at(1) - s.at(0), Vector3(spread, 0, 0), 1e-5);
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z));
  }
}

TEST(AnimTransitionBake, AStoredOrderThatIsShortOrDamagedStillOrdersEveryElement) {
  // Nothing stored, too few entries, indices outside 0 to 3 with a repeat, and more entries than
  // elements. Only a complete permutation is required, not a particular order.
  const std::vector<std::vector<int>> orders = {{}, {2}, {7, 1, 1, -3}, {3, 2, 1, 0, 3, 2}};
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::Message() << order.size() << " stored entries");
    FlightSample s({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}, {{0, 0, -5}, {3, 0, -5}, {6, 0, -5}, {9, 0, -5}});
    s.flight.getSequenceParams().launchType = AnimSequenceParams::eSelection;
    for (int i : order) s.flight.launchOrder.add(i);
    s.bake();
    ASSERT_EQ(s.flight.evalOrder.count, 4);
    std::vector<int> seen(4, 0), slots(4, 0);
    for (int j = 0; j < 4; ++j) {
      const int k = s.flight.evalOrder.data[j];
      // Has to stop the test here, since k indexes seen on the next line.
      ASSERT_TRUE(k >= 0 && k < 4);
      ++seen[k];
      ASSERT_TRUE(s.flight.launchSlots.data[k] >= 0 && s.flight.launchSlots.data[k] < 4);
      ++slots[s.flight.launchSlots.data[k]];
    }
    EXPECT_EQ(seen, std::vector<int>(4, 1));
    EXPECT_EQ(slots, std::vector<int>(4, 1));
  }
}

TEST(AnimTransitionBake, ARecordWhoseMemberWasDeletedGetsDefinedEntries) {
  FlightSample s({{0, 0, 0}, {3, 0, 0}}, {{0, 0, -5}, {3, 0, -5}});
  // Makes a miscount visible: if the deleted record still held a slot, the remaining element would
  // get half the transition instead of all of it.
  s.flight.getSequenceParams().overlap = 100;
  s.flight.getPathAction().actionType = AnimPathAction::eFollow3D;
  ASSERT_EQ(s.scene.deleteMember(s.boxes[0]), 0);
  // Box indices now shift while record indices do not: s.at(0) is the box at x 3, whose entries
  // are still at index 1 of the baked lists.
  s.boxes.erase(s.boxes.begin());
  s.bake();
  AnimTransition& t = s.flight;
  ASSERT_EQ(t.moves.count, 2);
  EXPECT_FALSE(t.moves.data[0]);
  EXPECT_EQ(t.launchSlots.data[0], -1);
  EXPECT_EQ(t.slotCount, 1);
  EXPECT_DOUBLE_EQ(t.launchStart.data[0], 0.0);
  EXPECT_DOUBLE_EQ(t.launchEnd.data[0], 1.0);
  // The one element left flies alone over the whole transition.
  EXPECT_DOUBLE_EQ(t.launchStart.data[1], 0.0);
  EXPECT_DOUBLE_EQ(t.launchEnd.data[1], 1.0);
  EXPECT_TRUE(allFinite(t));
  for (double frame : {10.0, 15.0, 19.0}) t.evaluate(frame, false);
  EXPECT_PRED3(vnear, s.at(0), Vector3(3, 0, -5 * along(fraction(19))), 1e-5);
}

}  // namespace
