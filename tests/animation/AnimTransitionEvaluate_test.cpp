// Transition evaluation: elements on their flights at the first, a middle,
// the last and fractional frames, continuously; the start placements on
// request; the bow's side and its reversal; the pivot moving to the end's;
// follow actions without a jump; turning about a common centre; an element
// that stays put, and a transition that never baked.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation/AnimElementCache.h"
#include "scene/CameraX.h"
#include "tests/animation/AnimBakeTestSupport.h"

using namespace animtest;

namespace {

constexpr double kTol = 1e-5;

TEST(AnimTransitionEvaluate, ElementsStandOnTheirFlightsAtAnyFrame) {
  // Box 1 stays where it is.
  FlightSample s({{0, 0, 0}, {5, 0, 0}}, {{11, 0, -22}, {5, 0, 0}});
  s.flight.getTransVis().visType = AnimVis::eFadeOn;
  s.bake();
  for (double frame : {10.0, 14.5, 15.25, 19.0}) {
    SCOPED_TRACE(frame);
    s.flight.evaluate(frame, false);
    const double p = fraction(frame);
    const double x = along(p);
    EXPECT_PRED3(vnear, s.at(0), Vector3(11 * x, 0, -22 * x), kTol);
    EXPECT_PRED3(vnear, s.at(1), Vector3(5, 0, 0), 0.0);
    EXPECT_TRUE(finite(s.boxes[1]->localTransform()));
    EXPECT_NEAR(s.boxes[0]->getVisibility(), p, 1e-12);
  }
  // At the last frame the element is still short of its end.
  EXPECT_GT(s.at(0).z, -22 + 0.1);
}

TEST(AnimTransitionEvaluate, FractionalFramesMoveContinuously) {
  struct Case {
    double bowAmount, bowDirection, twist, overlap;
  };
  const Case cases[] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {60, 90, 180, 0}, {100, 45, 0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bow " << c.bowAmount << " at " << c.bowDirection << ", overlap " << c.overlap);
    FlightSample s({{0, 0, 0}, {4, 0, 0}}, {{10, 0, -10}, {4, 8, -10}});
    s.flight.getPath().bowAmount = c.bowAmount;
    s.flight.getPath().bowDirection = c.bowDirection;
    s.flight.getPath().twist = c.twist;
    s.flight.getSequenceParams().overlap = c.overlap;
    s.bake();
    std::vector<Vector3> last;
    double widest = 0;
    for (int step = 0; step <= 900; ++step) {
      const double frame = 10 + step * 0.01;
      s.flight.evaluate(frame, false);
      for (int i = 0; i < 2; ++i) {
        const Vector3 now = s.at(i);
        ASSERT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z)) << frame;
        if (!last.empty()) widest = std::max(widest, (now - last[i]).length());
      }
      last = {s.at(0), s.at(1)};
    }
    // A flight of about 15 units over 900 steps never jumps.
    EXPECT_LT(widest, 0.2);
  }
}

TEST(AnimTransitionEvaluate, UseStartShowsEveryStartAndStillFades) {
  FlightSample s({{0, 0, 0}, {5, 0, 0}}, {{0, 0, -10}, {5, 3, 0}});
  s.flight.getTransVis().visType = AnimVis::eFadeOff;
  s.bake();
  s.flight.evaluate(15, true);
  EXPECT_PRED3(vnear, s.at(0), Vector3(0, 0, 0), kTol);
  EXPECT_PRED3(vnear, s.at(1), Vector3(5, 0, 0), kTol);
  EXPECT_NEAR(s.boxes[0]->getVisibility(), 1 - fraction(15), 1e-12);
}

TEST(AnimTransitionEvaluate, ATransitionThatNeverBakedChangesNothing) {
  FlightSample s({{0, 0, 0}}, {{0, 0, -10}});
  s.boxes[0]->localTransform().setTranslation(Vector3(1, 2, 3));
  s.flight.evaluate(15, false);
  EXPECT_PRED3(vnear, s.at(0), Vector3(1, 2, 3), 0.0);
  Transform none = s.flight.calcFinalTransform(15, s.elem(0), 0, false, true);
  EXPECT_PRED3(vnear, none.translation(), Vector3(0, 0, 0), 0.0);
}

TEST(AnimTransitionEvaluate, TheBowTurnsTheOtherWayForAReversedArch) {
  // From (0, 0, 0) to (0, 0, 5) and back: the order of start and end, and
  // the element's reversal, decide the side of the bow.
  struct Case {
    Vector3 from, to;
  };
  const Case cases[] = {{{0, 0, 0}, {0, 0, 5}}, {{0, 0, 5}, {0, 0, 0}}, {{0, 0, 0}, {3, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from) + " to " + testing::PrintToString(c.to));
    Vector3 offset[2];
    for (int reversed = 0; reversed < 2; ++reversed) {
      FlightSample s({c.from}, {c.to});
      s.flight.getPath().bowAmount = 100;
      s.flight.getPath().bowDirection = 90;
      s.elem(0)->reverseArch = reversed == 1;
      s.bake();
      s.flight.evaluate(14, false);  // T = 5/11
      // The part of the way off the line of flight.
      const Vector3 line = unit(c.to - c.from);
      const Vector3 off = s.at(0) - c.from;
      offset[reversed] = off - line * dot(off, line);
    }
    EXPECT_GT(offset[0].length(), 0.5);
    EXPECT_PRED3(vnear, offset[0] + offset[1], Vector3(0, 0, 0), 1e-4);
  }
}

TEST(AnimTransitionEvaluate, ThePivotMovesFromTheStartsToTheEnds) {
  // Box 0 ends with another pivot; with overlap 100 it flies over the
  // first half of the transition, box 1 over the second.
  FlightSample s({{0, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {3, 0, -5}});
  Transform& live = s.boxes[0]->localTransform();
  live.setOrigin(Vector3(1, 0, 0));
  live.setTranslation(Vector3(4, 0, -10));
  s.last.setKey();
  s.flight.getSequenceParams().overlap = 100;
  s.bake();
  // The end is measured with the start's pivot.
  EXPECT_PRED3(vnear, s.flight.endTransforms.data[0].translation(), Vector3(5, 0, -10), kTol);
  EXPECT_DOUBLE_EQ(s.flight.launchEnd.data[0], 0.5);
  s.flight.evaluate(12, false);
  const double p = fraction(12) / 0.5;
  EXPECT_PRED3(vnear, live.origin(), Vector3(p, 0, 0), kTol);
  EXPECT_PRED3(vnear, live.translation() + live.origin(), Vector3(5, 0, -10) * along(p), kTol);
  // Past its window it stands at the next pose's placement.
  s.flight.evaluate(15, false);
  EXPECT_PRED3(vnear, live.origin(), Vector3(1, 0, 0), kTol);
  EXPECT_PRED3(vnear, live.translation(), Vector3(4, 0, -10), kTol);
  EXPECT_PRED3(vnear, s.at(1), Vector3(3, 0, -5 * along(fraction(15) * 2 - 1)), kTol);
}

TEST(AnimTransitionEvaluate, CalculateGivesTheStraightFlightInPathSpace) {
  FlightSample s({{0, 0, 0}}, {{0, 0, -10}});
  AnimPath path;
  path.calcPath(0, 1, false);
  SmoothCurve curve;
  for (double p : {0.0, 0.3, 1.0}) {
    SCOPED_TRACE(p);
    Vector3 axis, up;
    Transform still = s.flight.calculate(path, curve, p, &axis, &up, false, 1.0, false, 0, 1, false, nullptr);
    EXPECT_PRED3(vnear, still.translation(), Vector3(0, 0, -p), 0.0);
    EXPECT_PRED3(vnear, axis, Vector3(0, 1, 0), 0.0);
    EXPECT_PRED3(vnear, up, Vector3(1, 0, 0), 0.0);
    Transform shaped = s.flight.calculate(path, curve, p, &axis, &up, false, 1.0, true, 0, 1, false, nullptr);
    EXPECT_PRED3(vnear, shaped.translation(), Vector3(0, 0, -along(p)), 1e-6);
  }
}

// The rotation that the angles give, for comparing orientations whatever
// whole turns the angles carry.
Matrix4 turn(const Vector3& r) { return Matrix4::rotation(r.x, r.y, r.z, "xyz"); }
double apart(const Matrix4& a, const Matrix4& b) {
  double most = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) most = std::max(most, std::fabs(a[i][j] - b[i][j]));
  return most;
}

TEST(AnimTransitionEvaluate, FollowActionsTurnWithoutAJumpAtTheQuarterPoint) {
  struct Case {
    int type;
    double startTime, endTime;
    Vector3 to;
  };
  const Case cases[] = {
      {AnimPathAction::eFollow3D, 0, 100, {0, 0, -20}},
      {AnimPathAction::eFollow3D, 0, 100, {0, 0, 20}},  // start before end: the bow is reversed
      {AnimPathAction::eFollow2D, 20, 60, {10, 0, -20}},
      {AnimPathAction::eFollow3DTwirl, 0, 100, {0, 5, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " over " << c.startTime << " to " << c.endTime << " towards "
                                    << testing::PrintToString(c.to));
    FlightSample s({{0, 0, 0}}, {c.to});
    s.flight.getPath().bowAmount = 80;
    s.flight.getPath().bowDirection = 60;
    AnimPathAction& action = s.flight.getPathAction();
    action.actionType = c.type;
    action.startTime = c.startTime;
    action.endTime = c.endTime;
    action.amount1 = 90;
    action.amount2 = 100;
    s.bake();
    EXPECT_DOUBLE_EQ(s.flight.followAmount, 1.0);
    // The action reaches its quarter point at progress q1, frame 9 + 11 q1.
    const double q1 = c.startTime / 100 + 0.25 * (c.endTime - c.startTime) / 100;
    const double at = 9 + 11 * q1;
    s.flight.evaluate(at - 0.002, false);
    const Matrix4 before = turn(s.boxes[0]->localTransform().rotation());
    s.flight.evaluate(at + 0.002, false);
    const Matrix4 after = turn(s.boxes[0]->localTransform().rotation());
    EXPECT_LT(apart(before, after), 0.01);
    EXPECT_LT(apart(turn(s.flight.quarterRotations.data[0]), before), 0.01);
  }
}

TEST(AnimTransitionEvaluate, ASpinAboutTheCommonCentreTurnsEveryElementAboutIt) {
  FlightSample s({{-5, 0, 0}, {5, 0, 0}}, {{-5, 0, -10}, {5, 0, -10}});
  AnimPathAction& action = s.flight.getPathAction();
  action.actionType = AnimPathAction::eSpin;
  action.amount1 = 90;
  action.useCommonCenter = true;
  s.bake();
  s.flight.evaluate(13, false);
  const double z = -10 * along(fraction(13));
  EXPECT_PRED3(vnear, s.flight.getPathAction().commonCenter, Vector3(0, 0, z), 1e-4);
  // Both turned about the centre between them: opposite each other, off
  // their lines of flight.
  EXPECT_PRED3(vnear, s.at(0) + s.at(1), Vector3(0, 0, 2 * z), 1e-4);
  EXPECT_GT(std::fabs(s.at(0).x + 5), 0.5);
  EXPECT_TRUE(finite(s.boxes[0]->localTransform()));
  // Without the common centre each turns in place.
  action.useCommonCenter = false;
  s.bake();
  s.flight.evaluate(13, false);
  EXPECT_PRED3(vnear, s.at(0), Vector3(-5, 0, z), 1e-4);
}

TEST(AnimTransitionEvaluate, ANodeNeitherSelectedNorEnabledIsLeftWhereItIs) {
  FlightSample s({{0, 0, 0}, {5, 0, 0}}, {{0, 0, -10}, {5, 0, -10}});
  s.bake();
  s.boxes[1]->setStatus(1, DAGNode::kDisabled);
  s.boxes[1]->localTransform().setTranslation(Vector3(7, 7, 7));
  s.flight.evaluate(15, false);
  EXPECT_PRED3(vnear, s.at(1), Vector3(7, 7, 7), 0.0);
  EXPECT_PRED3(vnear, s.at(0), Vector3(0, 0, -10 * along(fraction(15))), kTol);
}

TEST(AnimTransitionEvaluate, ARecordAddedSinceTheBakeStaysAtItsStart) {
  FlightSample s({{0, 0, 0}}, {{0, 0, -10}});
  s.bake();
  auto* late = new Box(&s.scene, "late");
  late->localTransform().setTranslation(Vector3(2, 0, 0));
  s.flight.addIfNotFound(late, nullptr, false);
  ASSERT_EQ(s.flight.getElemList().count, 2);
  AnimElementCache* record = s.flight.getElemList().data[1];
  record->startTransform.setTranslation(Vector3(2, 3, 0));
  EXPECT_PRED3(vnear, s.flight.calcFinalTransform(15, record, 1, false, true).translation(), Vector3(2, 3, 0), 0.0);
  s.flight.evaluate(15, false);
  EXPECT_PRED3(vnear, s.at(0), Vector3(0, 0, -10 * along(fraction(15))), kTol);
}

TEST(AnimTransitionEvaluate, TheCameraOfACameraTrackFliesBetweenItsPoses) {
  FlightSample s({}, {});
  auto* cam = new CameraX(&s.scene, "cam");
  qrArrayClass<Camera*> cameras;
  cameras.add(cam);
  CameraCache view;
  view.eye = Vector3(0, 0, 100);
  cam->setFromCacheValues(&view, false);
  s.first.setCameras(cameras);
  s.first.setKey();
  const Vector3 from = cam->localTransform().translation();
  view.eye = Vector3(0, 40, 100);
  view.target = Vector3(0, 40, 0);
  cam->setFromCacheValues(&view, false);
  s.last.setCameras(cameras);
  s.last.setKey();
  const Vector3 to = cam->localTransform().translation();
  s.flight.setCameras(cameras);
  s.bake();
  ASSERT_EQ(s.flight.moves.count, 1);
  EXPECT_TRUE(s.flight.moves.data[0]);
  EXPECT_PRED3(vnear, s.flight.startTransforms.data[0].translation(), from, kTol);
  EXPECT_PRED3(vnear, s.flight.endTransforms.data[0].translation(), to, kTol);
  // The transform the camera takes at a frame (a camera placed by its eye
  // and target rebuilds its live transform from them).
  Transform mid = s.flight.calcFinalTransform(14.5, s.elem(0), 0, false, false);
  EXPECT_PRED3(vnear, mid.translation(), from + (to - from) * along(0.5), kTol);
}

TEST(AnimTransitionEvaluate, TheBlendOutDoesNotDependOnWhichFrameCameFirst) {
  // The priming pass freezes the action's blend-out as progress 0.75 has it
  // (a version-3 segment primes with the action time 0.75 alone), so a frame
  // in the blend-out shows the same whether or not earlier frames were shown.
  struct Case {
    int version;
    int type;
  };
  const Case cases[] = {{4, AnimPathAction::eSpin},
                        {3, AnimPathAction::eSpin},
                        {4, AnimPathAction::eFreeTumble},
                        {4, AnimPathAction::eFollow3D},
                        {3, AnimPathAction::eFollow3DTwirl}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << ", action " << c.type);
    Transform shown[2];
    for (int walk = 0; walk < 2; ++walk) {
      FlightSample s({{0, 0, 0}}, {{6, 0, -12}});
      s.placeRotations({{0, 30, 0}});
      s.rekey(s.last, {{6, 0, -12}});
      s.flight.versionMajor = c.version;
      s.flight.getPath().bowAmount = 50;
      AnimPathAction& action = s.flight.getPathAction();
      action.actionType = c.type;
      action.amount1 = 200;
      action.amount2 = 100;
      s.bake();
      if (walk == 1)
        for (double f = 10; f < 18; f += 0.5) s.flight.evaluate(f, false);
      s.flight.evaluate(18.5, false);
      shown[walk] = s.boxes[0]->localTransform();
      EXPECT_TRUE(finite(shown[walk]));
    }
    EXPECT_TRUE(shown[0].isClose(shown[1], 1e-6));
  }
}

}  // namespace
