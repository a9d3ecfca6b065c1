// Auto-smoothed flights: the control points through the poses next to a
// transition and the poses beyond them, cameras, groups, and records that
// resolve to nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "tests/animation/AnimTransitionTestSupport.h"

using namespace animtest;

namespace {

constexpr double kTol = 1e-9;

std::vector<Vector3> pointsOf(const SmoothCurve& curve) {
  std::vector<Vector3> out;
  for (int i = 0; i < SmoothCurve::kPointCount; ++i) out.push_back(curve.getPoint(i));
  return out;
}

void expectPoints(const SmoothCurve& curve, const std::vector<Vector3>& want, double tolerance) {
  const std::vector<Vector3> got = pointsOf(curve);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_PRED3(vnear, got[i], want[i], tolerance) << "point " << i;
}

// One box flying between poses at these x positions; which poses stand
// beyond the two next to the transition is the case.
TEST(AnimTransitionSmooth, HandlesFollowTheNeighbouringPoses) {
  const Vector3 a(0, 0, 0), b(10, 0, 0), c(20, 10, 0), d(20, 30, 0);
  const double reach = 0.3875 * std::sqrt(200.0);  // of the chord from b to c
  const Vector3 alongAC = unit(c - a) * reach;
  const Vector3 mirroredToA = Vector3(-1, -2, 0) * (reach / std::sqrt(5.0));  // c's view of a, mirrored
  const Vector3 alongDB = unit(b - d) * reach;
  const Vector3 mirroredToD = Vector3(3, 1, 0) * (reach / std::sqrt(10.0));  // b's view of d, mirrored
  enum Layout { kTwoPoses, kBefore, kBeforeAcrossATransition, kAfter, kAfterAcrossATransition, kBoth };
  struct Case {
    Layout layout;
    Vector3 handle1, handle2;
  };
  const Case cases[] = {
      {kTwoPoses, b + unit(c - b) * reach, c + unit(b - c) * reach}, {kBefore, b + alongAC, c + mirroredToA},
      {kBeforeAcrossATransition, b + alongAC, c + mirroredToA},      {kAfter, b + mirroredToD, c + alongDB},
      {kAfterAcrossATransition, b + mirroredToD, c + alongDB},       {kBoth, b + alongAC, c + alongDB},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << cs.layout);
    TransitionSample s(1);
    AnimTransition other(&s.scene, nullptr);
    AnimPose* pa = s.pose({a});
    AnimPose* pb = s.pose({b});
    AnimPose* pc = s.pose({c});
    AnimPose* pd = s.pose({d});
    int index = 0;
    switch (cs.layout) {
      case kTwoPoses: index = s.track({pb, &s.transition, pc}); break;
      case kBefore: index = s.track({pa, pb, &s.transition, pc}); break;
      case kBeforeAcrossATransition: index = s.track({pa, &other, pb, &s.transition, pc}); break;
      case kAfter: index = s.track({pb, &s.transition, pc, pd}); break;
      case kAfterAcrossATransition: index = s.track({pb, &s.transition, pc, &other, pd}); break;
      case kBoth: index = s.track({pa, pb, &s.transition, pc, pd}); break;
    }
    s.transition.calcAutoSmoothPath(s.segments, index);
    ASSERT_EQ(s.transition.smoothCurves.count, 1);
    const SmoothCurve& curve = s.transition.smoothCurves.data[0];
    expectPoints(curve, {b, cs.handle1, cs.handle2, c}, 1e-6);
    EXPECT_EQ(curve.sampleCount(), 11);  // a table for the transition's frames
  }
}

TEST(AnimTransitionSmooth, SmoothingSetsTheHandleLengths) {
  struct Case {
    double startSmooth, endSmooth;
    std::vector<Vector3> points;
  };
  const Case cases[] = {
      {100, 100, {{0, 0, 0}, {3.875, 0, 0}, {6.125, 0, 0}, {10, 0, 0}}},
      {0, 100, {{0, 0, 0}, {0, 0, 0}, {6.125, 0, 0}, {10, 0, 0}}},
      {50, 200, {{0, 0, 0}, {1.9375, 0, 0}, {2.25, 0, 0}, {10, 0, 0}}},
  };
  for (const Case& c : cases) {
    TransitionSample s(1);
    s.transition.getSmoothingParams().startSmooth = c.startSmooth;
    s.transition.getSmoothingParams().endSmooth = c.endSmooth;
    const int index = s.track({s.pose({{0, 0, 0}}), &s.transition, s.pose({{10, 0, 0}})});
    s.transition.calcAutoSmoothPath(s.segments, index);
    expectPoints(s.transition.smoothCurves.data[0], c.points, kTol);
    EXPECT_PRED3(vnear, s.transition.smoothCurves.data[0].secondTransform.translation(), Vector3(10, 0, 0), kTol);
  }
}

// Through three poses on one line the end handle stays on the line, also
// where the computed angle's cosine comes out just above 1.
TEST(AnimTransitionSmooth, CollinearPosesKeepTheHandleOnTheChord) {
  for (double step : {10.0, 0.1, 3.3}) {
    TransitionSample s(1);
    const Vector3 dir = unit(Vector3(1, 0.3, -0.7));
    AnimPose* pa = s.pose({dir * 0.0});
    AnimPose* pb = s.pose({dir * step});
    AnimPose* pc = s.pose({dir * (2 * step)});
    const int index = s.track({pa, pb, &s.transition, pc});
    s.transition.calcAutoSmoothPath(s.segments, index);
    const Vector3 handle = s.transition.smoothCurves.data[0].getPoint(2);
    EXPECT_PRED3(vnear, handle, dir * (2 * step - 0.3875 * step), 1e-9) << step;
  }
}

// A velocity without a kink: the curve into a pose leaves the next
// transition's curve in the same direction.
TEST(AnimTransitionSmooth, ChainedTransitionsJoinWithoutAKink) {
  TransitionSample s(1);
  AnimTransition second(&s.scene, nullptr);
  qrArrayClass<Object*> objects;
  objects.add(s.boxes[0]);
  second.setObjects(objects);
  second.frameCount = 10;
  AnimPose* p0 = s.pose({{0, 0, 0}});
  AnimPose* p1 = s.pose({{10, 4, 0}});
  AnimPose* p2 = s.pose({{13, 20, 5}});
  s.track({p0, &s.transition, p1, &second, p2});
  s.transition.calcAutoSmoothPath(s.segments, 1);
  second.calcAutoSmoothPath(s.segments, 3);
  Vector3 in, out;
  s.transition.smoothCurves.data[0].evaluateCurve(1.0, &in, nullptr);
  second.smoothCurves.data[0].evaluateCurve(0.0, &out, nullptr);
  EXPECT_PRED3(vnear, in, out, 1e-9);
  EXPECT_PRED3(vnear, in, unit(Vector3(13, 20, 5)), 1e-9);
}

TEST(AnimTransitionSmooth, ACameraFliesSixValues) {
  TransitionSample s(0);
  s.useCamera();
  auto cameraPose = [&](double roll, Vector3 eye) {
    CameraCache values;
    values.eye = eye;
    values.roll = roll;
    return s.cameraPose(values);
  };
  AnimPose* from = cameraPose(10, Vector3(0, 0, 100));
  AnimPose* to = cameraPose(50, Vector3(0, 40, 100));
  const int index = s.track({from, &s.transition, to});
  s.transition.calcAutoSmoothPath(s.segments, index);
  ASSERT_EQ(s.transition.smoothCurves.count, 6);
  const SmoothCurve& roll = s.transition.smoothCurves.data[5];
  expectPoints(roll, {{10, 0, 0}, {10 + 0.3875 * 40, 0, 0}, {50 - 0.3875 * 40, 0, 0}, {50, 0, 0}}, 1e-9);
  EXPECT_PRED3(vnear, s.transition.smoothCurves.data[0].getPoint(3), Vector3(0, 40, 100), 1e-9);
  EXPECT_EQ(s.transition.smoothCurves.data[0].firstCamera.roll, 10);
  EXPECT_EQ(s.transition.smoothCurves.data[0].secondCamera.roll, 50);
}

// A group flies the offset of its objects' centre from the centre in the
// first pose; its objects fly their motion relative to the group.
TEST(AnimTransitionSmooth, GroupsFlyTheirCentreAndTheirObjectsRelativeToIt) {
  TransitionSample s(2);
  AnimPose* from = s.pose({{0, 0, 0}, {10, 0, 0}});
  AnimPose* to = s.pose({{5, 0, 0}, {25, 0, 0}});
  qrArrayClass<SceneMember*> pair;
  pair.add(s.boxes[0]);
  pair.add(s.boxes[1]);
  s.place({{0, 0, 0}, {10, 0, 0}});
  AnimGroup* group = s.transition.makeGroup(&s.scene, "pair", pair, AnimGroup::kSoft);
  ASSERT_NE(group, nullptr);
  int g = -1;
  ASSERT_NE(AnimTrackSegment::findElem(s.transition.getElemList(), group->getGroup(), &g), nullptr);
  const int index = s.track({from, &s.transition, to});
  s.transition.calcAutoSmoothPath(s.segments, index);
  ASSERT_EQ(s.transition.smoothCurves.count, 3);
  // Centres at 5 and 15.
  SmoothCurve& node = s.transition.smoothCurves.data[g];
  EXPECT_PRED3(vnear, node.getPoint(0), Vector3(0, 0, 0), kTol);
  EXPECT_PRED3(vnear, node.getPoint(3), Vector3(10, 0, 0), kTol);
  EXPECT_PRED3(vnear, node.firstTransform.origin(), Vector3(5, 0, 0), kTol);
  // Box 0 moves 5 while its group moves 10; box 1 moves 15.
  for (int i : {0, 1}) {
    int k = -1;
    AnimTrackSegment::findElem(s.transition.getElemList(), s.boxes[i], &k);
    const SmoothCurve& box = s.transition.smoothCurves.data[k];
    const double relative = i == 0 ? -5 : 5;
    EXPECT_PRED3(vnear, box.getPoint(3) - box.getPoint(0), Vector3(relative, 0, 0), kTol) << i;
  }
}

// A record whose object was deleted has its own curve, standing still, and
// the curves of the elements after it stay theirs.
TEST(AnimTransitionSmooth, CurvesStayWithTheirElementsWhenARecordResolvesToNothing) {
  TransitionSample s(3);
  AnimPose* from = s.pose({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  AnimPose* to = s.pose({{0, 5, 0}, {10, 5, 0}, {20, 5, 0}});
  s.scene.deleteMember(s.boxes[1]);
  const int index = s.track({from, &s.transition, to});
  s.transition.calcAutoSmoothPath(s.segments, index);
  ASSERT_EQ(s.transition.smoothCurves.count, 3);
  const SmoothCurve& gone = s.transition.smoothCurves.data[1];
  EXPECT_EQ(gone.getPoint(0), gone.getPoint(3));
  EXPECT_TRUE(finite(gone.firstTransform));
  for (int k : {0, 2}) {
    const SmoothCurve& box = s.transition.smoothCurves.data[k];
    EXPECT_PRED3(vnear, box.getPoint(0), Vector3(10.0 * k, 0, 0), kTol) << k;
    EXPECT_PRED3(vnear, box.getPoint(3), Vector3(10.0 * k, 5, 0), kTol) << k;
  }
}

// Without a pose on each side there is nothing to smooth through: each
// element keeps one still curve.
TEST(AnimTransitionSmooth, NotBetweenTwoPosesGivesDefaultCurves) {
  TransitionSample s(2);
  const int index = s.track({s.pose({}), &s.transition});
  s.transition.calcAutoSmoothPath(s.segments, index);
  ASSERT_EQ(s.transition.smoothCurves.count, 2);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(s.transition.smoothCurves.data[k].getPoint(3), Vector3(0, 0, 0));
}

}  // namespace
