// Path actions: the action words and their block, the turns, tumbles,
// follows, face-camera, title rolls and crawls and wanders of a pose and of
// a transition, the blend-out into the end rotation, seeds, and angles from
// files that are not finite or far out of range.
#include "animation/AnimPathAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Matrix4.h"
#include "core/zRand.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimRecordText.h"

namespace {

using anim_test::body;
using anim_test::readLines;
using anim_test::written;

constexpr double kTolerance = 1e-6;

void expectNear(const Vector3& got, const Vector3& want, double tolerance = kTolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

Transform at(const Vector3& translation, const Vector3& rotation) {
  Transform t("trs", "xyz");
  t.setTranslation(translation);
  t.setRotation(rotation);
  return t;
}

// A pose's call: all times equal, the cached transform as own and start.
Transform poseCall(AnimPathAction& a, double t, Transform& cached, int* combine, int element = 0) {
  return a.applyAction(nullptr, t, t, t, element, true, true, cached, &cached, &cached, nullptr, nullptr, nullptr,
                       nullptr, AnimPathAction::Held{}, nullptr, combine);
}

// The per-element state of one transition element.
struct TransitionElement {
  Vector3 held = Vector3::zero(), quarter = Vector3::zero(), heldEnd = Vector3::zero();
  bool flag = false;
  AnimPathAction::Held state() { return {&held, &quarter, &heldEnd, &flag}; }
};

// A transition's per-element call.
Transform transitionCall(AnimPathAction& a, double t2, double t3, Transform& start, Transform& end,
                         TransitionElement& e, Scene* scene = nullptr) {
  return a.applyAction(scene, t2, t2, t3, 0, false, false, start, &start, &start, &end, nullptr, nullptr, nullptr,
                       e.state(), nullptr, nullptr);
}

TEST(AnimPathAction, TheWordsOfTheBlockReadAndWriteBack) {
  AnimPathAction a;
  EXPECT_EQ(readLines(a, "actionType \"Follow2D\"\nfaceValue \"Bottom\"\nend AnimPathAction\n"), 0);
  EXPECT_EQ(a.actionType, AnimPathAction::eFollow2D);
  EXPECT_EQ(a.faceValue, AnimPathAction::eBottom);
  EXPECT_NE(body(a).find(" actionType \"Follow2D\"\n"), std::string::npos);
  EXPECT_NE(body(a).find("faceValue \"Bottom\"\n"), std::string::npos);
  EXPECT_EQ(readLines(a, "actionType \"Hover\"\nfaceValue \"Inside\"\nend AnimPathAction\n"), 0);
  EXPECT_EQ(a.actionType, AnimPathAction::eNone);
  EXPECT_EQ(a.faceValue, AnimPathAction::eFront);
  a.actionType = 10160;  // inside the range, without a word
  a.faceValue = 42;
  EXPECT_NE(body(a).find("actionType \"None\"\n"), std::string::npos);
  EXPECT_NE(body(a).find("faceValue \"Front\"\n"), std::string::npos);
}

TEST(AnimPathAction, EveryFieldRoundTripsByteForByte) {
  AnimPathAction a;
  a.actionType = AnimPathAction::ePoseFreeWanderTumble2;
  a.randomSeed = -123456;
  a.startTime = 12.5;
  a.endTime = 87.25;
  a.amount1 = 720.0;
  a.amount2 = -3.5;
  a.amount3 = 0.125;
  a.amount4 = 1e6;
  a.useCommonCenter = true;
  a.faceValue = AnimPathAction::eRight;
  const std::string text = body(a);
  EXPECT_EQ(text, written({"actionType \"PoseFreeWanderTumble2\"", "randomSeed -123456", "startTime 12.500000",
                           "endTime 87.250000", "amount1 720.000000", "amount2 -3.500000", "amount3 0.125000",
                           "amount4 1000000.000000", "useCommonCenter 1", "faceValue \"Right\""}));
  AnimPathAction b;
  EXPECT_EQ(readLines(b, text + "end AnimPathAction\n"), 0);
  EXPECT_EQ(body(b), text);
  EXPECT_EQ(readLines(b, "end AnimVis\n"), -1);
}

TEST(AnimPathAction, CopiesTakeASeedOnlyFromASourceThatHasOne) {
  AnimPathAction source, target;
  source.actionType = AnimPathAction::ePoseFreeTumble;
  source.commonCenter = Vector3(1, 2, 3);
  target.randomSeed = 1;
  target = source;
  EXPECT_EQ(target.actionType, AnimPathAction::ePoseFreeTumble);
  EXPECT_NE(target.randomSeed, 1);  // a fresh seed from the tick count
  EXPECT_EQ(target.commonCenter, Vector3(0, 0, 0));
  source.randomSeed = 99;
  target = source;
  EXPECT_EQ(target.randomSeed, 99);
}

TEST(AnimPathAction, AWindowWithoutWidthLeavesTheElementAlone) {
  AnimPathAction a;
  a.actionType = AnimPathAction::ePoseSpin;
  a.amount1 = 90.0;
  a.startTime = a.endTime = 40.0;
  Transform cached = at(Vector3(1, 2, 3), Vector3(10, 20, 30));
  int combine = 0;
  Transform pose = poseCall(a, 0.5, cached, &combine);
  expectNear(pose.translation(), Vector3(0, 0, 0));
  expectNear(pose.rotation(), Vector3(0, 0, 0));
  a.actionType = AnimPathAction::eSpin;
  Transform end = at(Vector3(9, 9, 9), Vector3(0, 0, 0));
  TransitionElement e;
  Transform moved = transitionCall(a, 0.5, 0.5, cached, end, e);
  expectNear(moved.translation(), Vector3(1, 2, 3));
  expectNear(moved.rotation(), Vector3(10, 20, 30));
}

// The pose form of the steady turns, the titles and the wanders at one time.
struct PoseCase {
  int type;
  double amount1, amount2, amount3, amount4;
  double t;
  Vector3 rotation, translation;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << "type " << c.type << " at " << c.t; }

class PoseActions : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseActions, GiveTheActionAlone) {
  const PoseCase& c = GetParam();
  AnimPathAction a;
  a.actionType = c.type;
  a.amount1 = c.amount1;
  a.amount2 = c.amount2;
  a.amount3 = c.amount3;
  a.amount4 = c.amount4;
  Transform cached = at(Vector3(5, 6, 7), Vector3(1, 2, 3));
  int combine = 0;
  Transform r = poseCall(a, c.t, cached, &combine);
  expectNear(r.rotation(), c.rotation);
  expectNear(r.translation(), c.translation, 1e-4);
  EXPECT_EQ(combine, 0);
}

// A title roll of 20 units a second in a pose of 61 frames at 30 frames a
// second has run 61/30 seconds at the last frame: 40.67 units.
INSTANTIATE_TEST_SUITE_P(
    Worked, PoseActions,
    ::testing::Values(PoseCase{AnimPathAction::ePoseSpin, 360, 0, 0, 0, 0.5, {0, 180, 0}, {0, 0, 0}},
                      PoseCase{AnimPathAction::ePosePitch, 90, 0, 0, 0, 0.25, {22.5, 0, 0}, {0, 0, 0}},
                      PoseCase{AnimPathAction::ePoseTwirl, -45, 0, 0, 0, 1.0, {0, 0, -45}, {0, 0, 0}},
                      PoseCase{AnimPathAction::ePoseTitleRollUp, 20, 0, 0, 0, 61.0 / 30.0, {0, 0, 0}, {0, 40.6667, 0}},
                      PoseCase{AnimPathAction::ePoseTitleRollDown, 20, 0, 0, 0, 2.0, {0, 0, 0}, {0, -40, 0}},
                      PoseCase{AnimPathAction::ePoseTitleCrawlRight, 10, 0, 0, 0, 1.5, {0, 0, 0}, {15, 0, 0}},
                      PoseCase{AnimPathAction::ePoseTitleCrawlLeft, 10, 0, 0, 0, 1.5, {0, 0, 0}, {-15, 0, 0}},
                      PoseCase{AnimPathAction::ePoseWander, 0, 30, 20, 10, 0.5, {0, 0, 0}, {5, 10, 15}},
                      PoseCase{AnimPathAction::ePoseNone, 50, 0, 0, 0, 0.5, {0, 0, 0}, {0, 0, 0}}));

TEST(AnimPathAction, ATitleRunsInSecondsOfItsSegment) {
  EXPECT_DOUBLE_EQ(AnimPathAction::titleActionTime(1.0, 61, 30.0), 61.0 / 30.0);
  EXPECT_DOUBLE_EQ(AnimPathAction::titleActionTime(0.5, 60, 24.0), 1.25);
  EXPECT_EQ(AnimPathAction::titleActionTime(1.0, 61, 0.0), 0.0);
  EXPECT_EQ(AnimPathAction::titleActionTime(1.0, 61, -30.0), 0.0);
}

// A steady turn of all elements about one centre (set in place: copies of
// an action leave its centre behind).
void turnAbout(AnimPathAction& a, int type, double amount, const Vector3& center) {
  a.actionType = type;
  a.amount1 = amount;
  a.useCommonCenter = true;
  a.commonCenter = center;
}

TEST(AnimPathAction, ACommonCentreTurnComesBackAsAMatrix) {
  AnimPathAction a;
  turnAbout(a, AnimPathAction::ePoseSpin, 360.0, Vector3(10, 0, 5));
  Transform cached = at(Vector3(2, 0, 1), Vector3(0, 0, 0));
  int combine = 0;
  Transform r = poseCall(a, 0.5, cached, &combine);
  EXPECT_EQ(combine, 1);
  // The centre relative to the element: (8, 0, 4); a half turn about y
  // keeps it and carries a point one unit along x from it to one unit back.
  const Matrix4& m = r.matrix();
  expectNear(m * Vector3(8, 0, 4), Vector3(8, 0, 4));
  expectNear(m * Vector3(9, 0, 4), Vector3(7, 0, 4));
}

// A transition's turn is laid over the flight's own rotation.
TEST(AnimPathAction, ATransitionSpinAddsToTheInterpolatedRotation) {
  AnimPathAction a;
  a.actionType = AnimPathAction::eSpin;
  a.amount1 = 100.0;
  Transform start = at(Vector3(0, 0, 0), Vector3(0, 10, 0));
  Transform end = at(Vector3(0, 0, 0), Vector3(0, 30, 0));
  TransitionElement e;
  // 10 + 0.5 × 20 + 0.25 × 100.
  expectNear(transitionCall(a, 0.5, 0.25, start, end, e).rotation(), Vector3(0, 45, 0));
  EXPECT_FALSE(e.flag);
}

// Past three quarters the live spin is frozen and eased into the end
// rotation by the smoothstep, the short way round.
struct BlendCase {
  double startY, endY, amount;
  double t2;
  double wantY;
};

void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << c.startY << " to " << c.endY << " spin " << c.amount << " at " << c.t2;
}

class SpinBlendOut : public ::testing::TestWithParam<BlendCase> {};

TEST_P(SpinBlendOut, EasesFromTheFrozenRotation) {
  const BlendCase& c = GetParam();
  AnimPathAction a;
  a.actionType = AnimPathAction::eSpin;
  a.amount1 = c.amount;
  Transform start = at(Vector3(0, 0, 0), Vector3(0, c.startY, 0));
  Transform end = at(Vector3(0, 0, 0), Vector3(0, c.endY, 0));
  TransitionElement e;
  transitionCall(a, 0.75, 0.75, start, end, e);  // freezes here
  EXPECT_TRUE(e.flag);
  EXPECT_NEAR(transitionCall(a, c.t2, c.t2, start, end, e).rotation().y, c.wantY, 1e-6);
}

// 0 to 90 with a full spin: frozen at 337.5, the end 90 taken as 450.
// -40 to 10 with a spin of 470: frozen at 350, the end 10 taken as 370, so
// the element turns 20 degrees, not back through 340.
INSTANTIATE_TEST_SUITE_P(Worked, SpinBlendOut,
                         ::testing::Values(BlendCase{0, 90, 360, 0.75, 337.5}, BlendCase{0, 90, 360, 0.875, 393.75},
                                           BlendCase{0, 90, 360, 1.0, 450.0}, BlendCase{-40, 10, 470, 0.875, 360.0},
                                           BlendCase{-40, 10, 470, 1.0, 370.0}));

TEST(AnimPathAction, AFollowBlendsInFromTheQuarterRotation) {
  AnimPathAction a;
  a.actionType = AnimPathAction::eFollow3D;
  Transform start = at(Vector3(0, 0, 0), Vector3(0, -90, 0));
  Transform end = at(Vector3(0, 0, 0), Vector3(0, 0, 0));
  TransitionElement e;
  e.quarter = Vector3(0, 80, 0);
  // Half way through the blend-in: half the quarter rotation, half the
  // start rotation normalised (270).
  expectNear(transitionCall(a, 0.125, 0.125, start, end, e).rotation(), Vector3(0, 175, 0));
}

// Each face turns a different axis of the element onto the path frame.
struct FaceCase {
  int face;
  Vector3 row0, row1, row2;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << "face " << c.face; }

class FollowFaces : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FollowFaces, TurnTheElementOntoThePathFrame) {
  const FaceCase& c = GetParam();
  AnimPathAction a;
  a.faceValue = c.face;
  Transform element("trs", "xyz"), frame("trs", "xyz");
  Vector3 axis(0, 1, 0), up(0, 0, 1);  // cross product: (1, 0, 0)
  const Vector3 r = a.applyFollow3DTwirl(&element, &frame, &axis, &up, 0.0, 0.0, 0.0);
  const Matrix4 m = Matrix4::rotation(r.x, r.y, r.z, "xyz");
  expectNear(m.axis(0), c.row0, 1e-5);
  expectNear(m.axis(1), c.row1, 1e-5);
  expectNear(m.axis(2), c.row2, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Faces, FollowFaces,
                         ::testing::Values(FaceCase{AnimPathAction::eFront, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           FaceCase{AnimPathAction::eBack, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                                           FaceCase{AnimPathAction::eTop, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                           FaceCase{AnimPathAction::eBottom, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                           FaceCase{AnimPathAction::eLeft, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
                                           FaceCase{AnimPathAction::eRight, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}));

TEST(AnimPathAction, AFollowTwirlTwistsAboutZ) {
  AnimPathAction a;
  Transform element("trs", "xyz"), frame("trs", "xyz");
  Vector3 axis(0, 1, 0), up(0, 0, 1);
  expectNear(a.applyFollow3DTwirl(&element, &frame, &axis, &up, 0.5, 0.0, 90.0), Vector3(0, 0, 45), 1e-4);
}

TEST(AnimPathAction, FaceCameraTurnsTheElementToCameraZero) {
  SceneX scene;
  auto* camera = new CameraX(&scene, "cam");
  AnimPathAction a;
  a.actionType = AnimPathAction::eFaceCamera;
  Transform start = at(Vector3(100, 0, 0), Vector3(0, 0, 0));
  Transform end = start;
  TransitionElement e;
  const Vector3 r = transitionCall(a, 0.5, 0.5, start, end, e, &scene).rotation();
  // The element's -z axis now points from the camera towards it.
  const Vector3 toElement = unit(Vector3(100, 0, 0) - camera->localTransform().translation());
  EXPECT_GT(std::fabs(toElement.x), 0.1);
  expectNear(Matrix4::rotation(r.x, r.y, r.z, "xyz") * Vector3(0, 0, -1), toElement, 1e-5);
}

// A path wander peaks at the middle of its window and starts and ends near 0.
struct WanderCase {
  double t3;
  double weight;
};

void PrintTo(const WanderCase& c, std::ostream* os) { *os << "t3 " << c.t3; }

class PathWander : public ::testing::TestWithParam<WanderCase> {};

TEST_P(PathWander, MovesByItsWeightedDistances) {
  AnimPathAction a;
  a.actionType = AnimPathAction::ePathWander;
  a.amount2 = 30.0;  // z
  a.amount3 = 20.0;  // y
  a.amount4 = 10.0;  // x
  Transform start = at(Vector3(1, 2, 3), Vector3(0, 0, 0));
  Transform end = at(Vector3(1, 2, 3), Vector3(0, 0, 0));
  TransitionElement e;
  const double w = GetParam().weight;
  expectNear(transitionCall(a, 0.5, GetParam().t3, start, end, e).translation(),
             Vector3(1 + 10 * w, 2 + 20 * w, 3 + 30 * w), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Worked, PathWander,
                         ::testing::Values(WanderCase{0.5, 0.9973556936366998}, WanderCase{0.0, 0.0019254},
                                           WanderCase{1.0, 0.0019254}));

// A seeded random action and an element at rest for it to move.
struct Seeded {
  Seeded(int type, double amount1, double amount2, int seed) {
    a.actionType = type;
    a.amount1 = amount1;
    a.amount2 = amount2;
    a.randomSeed = seed;
  }
  AnimPathAction a;
  Transform cached = at(Vector3(0, 0, 0), Vector3(0, 0, 0));
  int combine = 0;
};

TEST(AnimPathAction, TheSameSeedGivesTheSameTumble) {
  Seeded s(AnimPathAction::ePoseFreeTumble, 90.0, 0.0, 4711);
  AnimPathAction& a = s.a;
  Transform& cached = s.cached;
  int& combine = s.combine;
  const Vector3 first = poseCall(a, 1.0, cached, &combine, 3).rotation();
  zRand(99);  // other draws in between change nothing
  const Vector3 again = poseCall(a, 1.0, cached, &combine, 3).rotation();
  EXPECT_EQ(first, again);
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(std::fabs(first[i]), 90.0);
  }
  AnimPathAction copy;
  copy = a;
  EXPECT_EQ(poseCall(copy, 1.0, cached, &combine, 3).rotation(), first);
  EXPECT_FALSE(poseCall(a, 1.0, cached, &combine, 4).rotation() == first);
  // Half way, half the tumble.
  expectNear(poseCall(a, 0.5, cached, &combine, 3).rotation(), first * 0.5);
}

// Every random action repeats exactly for one seed and element, whatever
// was drawn in between, and differs from element to element.
class RandomActions : public ::testing::TestWithParam<int> {};

TEST_P(RandomActions, RepeatForTheSameSeedAndElement) {
  AnimPathAction a;
  a.actionType = GetParam();
  a.amount1 = 45.0;
  a.amount2 = 8.0;
  a.randomSeed = 2024;
  Transform start = at(Vector3(1, 2, 3), Vector3(0, 0, 0));
  Transform end = at(Vector3(4, 5, 6), Vector3(0, 90, 0));
  auto run = [&](int element) {
    TransitionElement e;
    Transform r = a.applyAction(nullptr, 0.6, 0.6, 0.6, element, false, false, start, &start, &start, &end, nullptr,
                                nullptr, nullptr, e.state(), nullptr, nullptr);
    return std::make_pair(r.rotation(), r.translation());
  };
  const auto first = run(7);
  zRand(31337);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(first.first[i]) && std::isfinite(first.second[i]));
  }
}

INSTANTIATE_TEST_SUITE_P(Types, RandomActions,
                         ::testing::Values(AnimPathAction::eFreeTumble, AnimPathAction::ePathFreeWander,
                                           AnimPathAction::ePathFreeWanderTumble,
                                           AnimPathAction::ePathFreeWanderTumble2, AnimPathAction::ePoseFreeTumble,
                                           AnimPathAction::ePoseFreeWander, AnimPathAction::ePoseFreeWanderTumble,
                                           AnimPathAction::ePoseFreeWanderTumble2));

// About a common centre a transition ends exactly on its end transform.
TEST(AnimPathAction, ACommonCentreTransitionLandsOnItsEnd) {
  AnimPathAction a;
  turnAbout(a, AnimPathAction::eTwirl, 200.0, Vector3(0, 10, 0));
  Transform start = at(Vector3(5, 0, 0), Vector3(0, 0, 0));
  Transform end = at(Vector3(-5, 3, 1), Vector3(0, 0, 350));
  end.setOrigin(Vector3(1, 1, 1));
  TransitionElement e;
  auto call = [&](double t) {
    return a.applyAction(nullptr, t, t, t, 0, true, false, start, &start, &start, &end, nullptr, nullptr, nullptr,
                         e.state(), nullptr, nullptr);
  };
  Transform half = call(0.5);
  // Half a 200-degree twirl about (0, 10, 0) carries (5, 0, 0) round with it.
  const Vector3 turned = Matrix4::rotation(0, 0, 100, "xyz") * Vector3(5, -10, 0) + Vector3(0, 10, 0);
  expectNear(half.matrix().origin(), turned, 1e-4);
  EXPECT_FALSE(e.flag);
  Transform last = call(1.0);
  EXPECT_TRUE(e.flag);
  expectNear(last.translation(), Vector3(-5, 3, 1));
  expectNear(last.origin(), Vector3(1, 1, 1));
  EXPECT_NEAR(AnimPathAction::Mod360(last.rotation().z), 350.0, 1e-6);
}

TEST(AnimPathAction, AFreeWanderMovesAlongItsSeededDirection) {
  Seeded s(AnimPathAction::ePoseFreeWander, 0.0, 10.0, 12);
  const Vector3 full = poseCall(s.a, 1.0, s.cached, &s.combine, 0).translation();
  EXPECT_GT(full.length(), 0.0);
  EXPECT_LE(full.length(), 10.0 * std::sqrt(3.0));
  expectNear(poseCall(s.a, 0.25, s.cached, &s.combine, 0).translation(), full * 0.25);
}

TEST(AnimPathAction, VersionThreeAddsTheActionToTheDeltaBeforeScaling) {
  AnimPathAction a;
  a.actionType = AnimPathAction::ePitch;
  a.amount1 = 100.0;
  Transform start = at(Vector3(0, 0, 0), Vector3(10, 0, 0));
  Transform end = at(Vector3(0, 0, 0), Vector3(30, 0, 0));
  TransitionElement e;
  // 10 + 0.4 × (20 + 100).
  expectNear(a.applyAction_V3(nullptr, 0.4, 0, false, false, start, &start, &start, &end, nullptr, nullptr, nullptr,
                              e.state(), nullptr)
                 .rotation(),
             Vector3(58, 0, 0));
  // A version-3 wander sets no rotation in a transition.
  a.actionType = AnimPathAction::ePathWander;
  expectNear(a.applyAction_V3(nullptr, 0.4, 0, false, false, start, &start, &start, &end, nullptr, nullptr, nullptr,
                              e.state(), nullptr)
                 .rotation(),
             Vector3(0, 0, 0));
}

struct ModCase {
  double angle;
  double want;
};

void PrintTo(const ModCase& c, std::ostream* os) { *os << c.angle; }

class Mod360 : public ::testing::TestWithParam<ModCase> {};

TEST_P(Mod360, FinishesInRangeForAnyDouble) {
  const double got = AnimPathAction::Mod360(GetParam().angle);
  EXPECT_GE(got, 0.0);
  EXPECT_LT(got, 360.0);
  if (!std::isnan(GetParam().want)) {
    EXPECT_NEAR(got, GetParam().want, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, Mod360,
                         ::testing::Values(ModCase{0, 0}, ModCase{360, 0}, ModCase{725, 5}, ModCase{-30, 330},
                                           ModCase{-720, 0}, ModCase{359.5, 359.5}, ModCase{-1e-20, 0},
                                           ModCase{1e300, NAN}, ModCase{-1e300, NAN}, ModCase{HUGE_VAL, 0},
                                           ModCase{-HUGE_VAL, 0}, ModCase{NAN, 0}));

// Numbers from a file that cannot be angles or times are refused at the
// read and leave the field as it was.
struct BadNumber {
  const char* line;
};

void PrintTo(const BadNumber& c, std::ostream* os) { *os << c.line; }

class AnimPathActionBadInput : public ::testing::TestWithParam<BadNumber> {};

TEST_P(AnimPathActionBadInput, IsRefused) {
  AnimPathAction a;
  a.amount1 = 5.0;
  EXPECT_EQ(readLines(a, std::string(GetParam().line) + "\nend AnimPathAction\n"), -1);
  EXPECT_EQ(a.amount1, 5.0);
  EXPECT_EQ(a.startTime, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Lines, AnimPathActionBadInput,
                         ::testing::Values(BadNumber{"amount1 1e39"}, BadNumber{"amount1 -1e300"},
                                           BadNumber{"amount1 inf"}, BadNumber{"amount1 nan"}, BadNumber{"startTime x"},
                                           BadNumber{"animVersion 4.5"}, BadNumber{"animVersion 5"}));

TEST(AnimPathAction, HugeAnglesStillGiveFiniteTransforms) {
  AnimPathAction a;
  ASSERT_EQ(readLines(a, "actionType \"Spin\"\namount1 3e38\nend AnimPathAction\n"), 0);
  Transform start = at(Vector3(0, 0, 0), Vector3(0, 1e30, 0));
  Transform end = at(Vector3(0, 0, 0), Vector3(0, -1e30, 0));
  TransitionElement e;
  for (double t : {0.5, 0.8, 1.0}) {
    Transform r = transitionCall(a, t, t, start, end, e);
    const Matrix4& m = r.matrix();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m[i][j])) << t;
  }
}

}  // namespace
