// Transition baking: the start and end placements come from the poses on
// either side; order, slots, windows, paths, path frames and follow
// rotations are prepared per element; groups ride or fly as their type
// says; a transition that is not between two poses does not bake.
#include <gtest/gtest.h>

#include <cmath>

#include "animation/AnimElementCache.h"
#include "core/zRand.h"
#include "scene/Group.h"
#include "tests/animation/AnimBakeTestSupport.h"

using namespace animtest;

namespace {

constexpr double kTol = 1e-6;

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
  const double distances[] = {6, 20, 0};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(t.evalOrder.data[k], k);
    EXPECT_PRED3(vnear, t.startTransforms.data[k].translation(), starts[k], kTol);
    EXPECT_PRED3(vnear, t.endTransforms.data[k].translation(), ends[k], kTol);
    EXPECT_PRED3(vnear, s.elem(k)->startTransform.translation(), starts[k], kTol);
    EXPECT_TRUE(t.moves.data[k]);
    EXPECT_EQ(t.launchSlots.data[k], k);
    // Default sequencing: every element flies over the whole transition.
    EXPECT_DOUBLE_EQ(t.launchStart.data[k], 0.0);
    EXPECT_DOUBLE_EQ(t.launchEnd.data[k], 1.0);
    // The path frame carries (0, 0, -1) onto the end, scaled by the distance.
    EXPECT_PRED3(vnear, t.pathFrames.data[k].scale(), Vector3(1, 1, 1) * distances[k], kTol);
    EXPECT_PRED3(vnear, t.frameTransforms.data[k].scale(), Vector3(1, 1, 1), kTol);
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

}  // namespace
