// Pose settings: the block written and read back, words and defaults as
// files give them, assignment, and every arrangement's placements; bad
// numbers from files never give a NaN transform or an endless loop.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimGroup.h"
#include "animation/AnimPoseSettings.h"
#include "platform/toolbox/EventManager.h"
#include "scene/CameraX.h"
#include "tests/animation/AnimPoseTestSupport.h"
#include "tests/animation/AnimRecordText.h"

using namespace animtest;

namespace {

// Tests AnimPoseSettings first as a record, written, read and assigned, and then through the
// placements it produces. For the placements a PoseSample supplies a scene of boxes and a pose; a
// test changes the pose's settings, arrange applies them to the boxes, and the boxes' local
// transforms are compared with worked-out positions. The settings must be in place before arrange
// runs, since it moves the boxes directly. Start positions matter only to some arrangements: lines
// replace them, while moves, turns and scales build on them.
constexpr double kTol = 1e-6;
using S = AnimPoseSettings;

TEST(AnimPoseSettingsStream, RoundTripsAndReadsWordsAsFilesGiveThem) {
  S s;
  s.moveToCenter = true;
  s.spread = 25;
  s.shuffleSeed = -4;
  s.shuffleType = 3;
  s.distributeType = S::eCylinder;
  s.distributeParam2b = 90;
  s.distributeMenu1 = S::eYAxis;
  s.localScale = Vector3(50, 60, 70);
  S back;
  EXPECT_EQ(anim_test::readLines(back, anim_test::body(s) + "end \"AnimPoseSettings\"\n"), 0);
  // Comparing the written text covers the fields that reach a file, without needing an equality
  // test on the settings.
  EXPECT_EQ(anim_test::body(back), anim_test::body(s));

  struct Case {
    const char* lines;
    int type;
    bool centred;
    int axis;
  };
  const Case cases[] = {
      {"distributeType \"Circle\"\nmoveToCenter \"yes\"\n", S::eCircleZ, true, S::eXAxis},
      {"distributeType \"circlez\"\nmoveToCenter \"false\"\n", S::eDistributeNone, false, S::eXAxis},
      {"distributeType \"Sphere\"\ndistributeMenu1 \"YAxis\"\n", S::eSphere, false, S::eYAxis},
      {"distributeMenu1 \"ZAxis\"\n", 0, false, S::eXAxis},
  };
  // Unknown words do not fail the read: "circlez" gives eDistributeNone and "ZAxis" leaves the X
  // axis.
  for (const Case& c : cases) {
    S r;
    EXPECT_EQ(anim_test::readLines(r, std::string(c.lines) + "end \"AnimPoseSettings\"\n"), 0) << c.lines;
    EXPECT_EQ(r.distributeType, c.type) << c.lines;
    EXPECT_EQ(r.moveToCenter, c.centred) << c.lines;
    EXPECT_EQ(r.distributeMenu1, c.axis) << c.lines;
  }
  // Codes without a word of their own are written as None.
  S unnamed;
  unnamed.distributeType = 10198;
  EXPECT_NE(anim_test::body(unnamed).find("distributeType \"None\""), std::string::npos);
}

TEST(AnimPoseSettingsStream, DerivesAMissingEndAngleAndRefusesBadNumbers) {
  // A missing end lies one full turn from the start: a positive start goes down, 30 - 360 = -330,
  // while zero or a negative start goes up, -45 + 360 = 315.
  for (const auto& [start, end] : {std::pair{30.0, -330.0}, std::pair{0.0, 360.0}, std::pair{-45.0, 315.0}}) {
    S r;
    const std::string lines = "distributeParam2 " + std::to_string(start) + "\nend \"AnimPoseSettings\"\n";
    EXPECT_EQ(anim_test::readLines(r, lines), 0);
    EXPECT_DOUBLE_EQ(r.distributeParam2b, end) << start;
  }
  // The list covers a NaN, an infinity inside a vector, a number too large for a float and a
  // version that is not whole.
  for (const char* bad : {"spread nan\n", "globalScale 1 inf 1\n", "distributeSize 1e300\n", "animVersion 4.5\n"}) {
    S r;
    EXPECT_NE(anim_test::readLines(r, std::string(bad) + "end \"AnimPoseSettings\"\n"), 0) << bad;
    EXPECT_EQ(r.spread, 0.0);
    // The vector is taken whole or not at all: the valid leading 1 must not replace the first 100.
    EXPECT_PRED3(vnear, r.globalScale, Vector3(100, 100, 100), 0.0);
    EXPECT_EQ(r.distributeSize, 50.0);
  }
  // Angles of a huge size are brought into one turn.
  S r;
  // At 3.6e20 neighbouring doubles lie 65536 apart, so taking off 360 again and again would change
  // nothing and loop forever. The negative angle must also come out in the range from 0 up to, but
  // not including, 360.
  EXPECT_EQ(anim_test::readLines(r, "globalCenterRotation 3.6e20 -7.2e25 10\nend \"AnimPoseSettings\"\n"), 0);
  for (int a = 0; a < 3; ++a) {
    EXPECT_GE(r.globalCenterRotation[a], 0.0);
    EXPECT_LT(r.globalCenterRotation[a], 360.0);
  }
}

TEST(AnimPoseSettingsAssign, FreshSeedsAndKeptTypes) {
  S target;
  target.distributeType = S::eSquare;
  S source;
  source.spread = 12;
  source.shuffleSeed = 0;
  source.randomizeSeed = 9;
  // A type of 0 in the source means no choice, so the assignment leaves the target's eSquare; a
  // nonzero type, as below, replaces it.
  source.distributeType = 0;
  target = source;
  EXPECT_EQ(target.spread, 12);
  EXPECT_EQ(target.distributeType, S::eSquare);
  EXPECT_EQ(target.randomizeSeed, 9);
  source.distributeType = S::eCircleX;
  const uint32_t before = TickCount();
  target = source;
  const uint32_t after = TickCount();
  EXPECT_EQ(target.distributeType, S::eCircleX);
  // No seed in the source: the tick count of the assignment.
  EXPECT_GE(static_cast<uint32_t>(target.shuffleSeed), before);
  // The seed is compared as unsigned because a large tick count turns negative when held in an
  // int.
  EXPECT_LE(static_cast<uint32_t>(target.shuffleSeed), after);
}

// The arrangement of boxes (2 wide, high and deep; measured standing on
// y = 0 about their origins), placed by the settings the case changes.
struct ArrangeCase {
  const char* name;
  // Runs on the sample's own settings, so a case names only what it changes. A plain function
  // pointer suffices because the lambdas capture nothing.
  void (*set)(S&);
  // One box is made for each start position, and want lists the results in the same order.
  std::vector<Vector3> start;
  std::vector<Vector3> want;
};

// Hands the boxes over in their own order and calls applyPoseSettings directly, without a bake or
// an evaluation. The caches and the order go in empty and are dropped; the result is read from the
// boxes.
void arrange(PoseSample& s) {
  qrArrayClass<SceneMember*> members;
  for (Box* b : s.boxes) members.add(b);
  qrArrayClass<AnimElementCache*> caches;
  qrArrayClass<int> order;
  s.pose.applyPoseSettings(members, caches, order);
}

TEST(AnimPoseArrange, EveryArrangementGivesItsPositions) {
  const ArrangeCase cases[] = {
      {"defaults", [](S&) {}, {{-10, 2, 0}, {10, -2, 3}}, {{-10, 2, 0}, {10, -2, 3}}},
      {"spread doubles horizontal distances",
       [](S& s) { s.spread = 100; },
       {{-10, 2, 0}, {10, -2, 5}},
       {{-20, 2, 0}, {20, -2, 5}}},
      {"move along the direction",
       [](S& s) {
         s.moveDistance = 5;
         // The direction is not brought to unit length: 5 * (0, 0, -2) moves the boxes by 10.
         s.moveDirectionVector = Vector3(0, 0, -2);
       },
       {{0, 0, 0}, {4, 0, 0}},
       {{0, 0, -10}, {4, 0, -10}}},
      {"a negative move moves nothing", [](S& s) { s.moveDistance = -5; }, {{1, 2, 3}}, {{1, 2, 3}}},
      {"move to centre without a camera",
       [](S& s) { s.moveToCenter = true; },
       {{6, 0, 0}, {8, 0, 0}},
       {{6, 0, 0}, {8, 0, 0}}},
      {"horizontal line of three rows",
       [](S& s) {
         s.distributeType = S::eHorizontalLine;
         s.distributeParam1 = 3;
         // The 30 is the height over all rows, so three rows lie at 15, 0 and -15. The two boxes
         // take the first two rows, one each, and are raised by half their height of 2, giving 16
         // and 1.
         s.distributeParam2 = 30;
       },
       {{5, 5, 5}, {-7, 0, 1}},
       {{0, 16, 0}, {0, 1, 0}}},
      {"horizontal line of one row",
       [](S& s) {
         s.distributeType = S::eHorizontalLine;
         // With a single row the height has no effect and the boxes share the default width of 50.
         // Their outer sides touch -25 and 25, which puts the centres of boxes 2 wide at -24 and
         // 24.
         s.distributeParam1 = 1;
         s.distributeParam2 = 30;
       },
       {{5, 5, 5}, {-7, 0, 1}},
       {{-24, 1, 0}, {24, 1, 0}}},
      {"vertical line of two columns",
       [](S& s) {
         s.distributeType = S::eVerticalLine;
         s.distributeParam1 = 2;
         // Here the 20 is the width over both columns, hence x of -10 and 10. Each box is alone in
         // its column, so the size of 40 does not show.
         s.distributeParam2 = 20;
         s.distributeSize = 40;
       },
       {{0, 0, 0}, {3, 3, 3}},
       {{-10, 0, 0}, {10, 0, 0}}},
      {"fewer than one row is one row",
       [](S& s) {
         s.distributeType = S::eHorizontalLine;
         s.distributeParam1 = -3;
       },
       {{5, 5, 5}, {-7, 0, 1}},
       {{-24, 1, 0}, {24, 1, 0}}},
      {"a flat cylinder changes nothing",
       [](S& s) {
         s.distributeType = S::eCylinder;
         s.distributeSize = 0;
       },
       {{1, 2, 3}, {4, 5, 6}},
       {{1, 2, 3}, {4, 5, 6}}},
      {"a sphere places nothing", [](S& s) { s.distributeType = S::eSphere; }, {{1, 2, 3}}, {{1, 2, 3}}},
      {"a turn about the centre",
       [](S& s) { s.globalCenterRotation = Vector3(0, 0, 90); },
       {{-10, 0, 0}, {10, 0, 0}},
       {{0, -10, 0}, {0, 10, 0}}},
      {"a global scale about the centre",
       [](S& s) { s.globalScale = Vector3(50, 100, 100); },
       {{-10, 4, 0}, {10, 4, 0}},
       {{-5, 4, 0}, {5, 4, 0}}},
  };
  for (const ArrangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    PoseSample s(static_cast<int>(c.start.size()), c.start);
    c.set(s.pose.getSettings());
    arrange(s);
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_PRED3(vnear, s.at(static_cast<int>(i)), c.want[i], 1e-4);
  }
}

TEST(AnimPoseArrange, ScalesAndTurnsLeaveZeroScalesAndGroupsAlone) {
  PoseSample s(3);
  qrArrayClass<SceneMember*> pair;
  pair.add(s.boxes[0]);
  pair.add(s.boxes[1]);
  // Without the group the boxes would take the global scale too, so the test stops here if none
  // was made.
  ASSERT_NE(s.pose.makeGroup(&s.scene, "pair", pair, AnimGroup::kHard), nullptr);
  // Plain transforms, set after the grouping, let the expected scales start from 1.
  for (Box* b : s.boxes) b->localTransform() = Transform();
  s.boxes[2]->localTransform().setTranslation(Vector3(10, 0, 0));
  S& set = s.pose.getSettings();
  set.globalScale = Vector3(0, 100, 100);
  set.localScale = Vector3(200, 100, 0);
  set.localCenterRotation = Vector3(0, 0, 30);
  arrange(s);
  // The grouped boxes only take the local changes.
  EXPECT_PRED3(vnear, s.boxes[0]->localTransform().scale(), Vector3(2, 1, 0.001), kTol);
  // A scale of 0 becomes 0.001, so the transform never collapses. In x the global 0.001 meets the
  // local 200 percent, giving 0.002; the grouped box above skips the global part and keeps 2.
  EXPECT_PRED3(vnear, s.boxes[2]->localTransform().scale(), Vector3(0.002, 1, 0.001), kTol);
  EXPECT_PRED3(vnear, s.boxes[0]->localTransform().rotation(), Vector3(0, 0, 30), kTol);
}

TEST(AnimPoseArrange, MoveToCentreWithACameraAndTheCentreOfRings) {
  PoseSample s(2, {{6, 0, 0}, {8, 0, 0}});
  new CameraX(&s.scene, "cam");
  s.pose.getSettings().moveToCenter = true;
  arrange(s);
  // A zero sum puts the midpoint at the origin: 6 and 8 have their middle at 7 and end at -1 and
  // 1, still 2 apart.
  EXPECT_PRED3(vnear, s.at(0) + s.at(1), Vector3(0, 0, 0), kTol);
  EXPECT_NEAR(s.at(1).x - s.at(0).x, 2, kTol);

  // A ring about Y of size 100: every pivot 50 from the axis, centred on the move.
  PoseSample r(3);
  S& set = r.pose.getSettings();
  set.distributeType = S::eCircleY;
  set.distributeSize = 100;
  set.distributeParam1 = 0;
  set.distributeParam2 = 0;
  set.distributeParam2b = 360;
  set.moveDistance = 1;
  arrange(r);
  for (int i = 0; i < 3; ++i) {
    // The move of 1 goes along -Z by default, so it is taken off before the distance from the axis
    // is measured.
    const Vector3 p = r.at(i) - Vector3(0, 0, -1);
    EXPECT_NEAR(std::hypot(p.x, p.z), 50, 1e-3) << i;
  }
  EXPECT_NEAR(r.pose.globalCenter.z, -1, kTol);
  EXPECT_PRED3(vnear, r.pose.getPoseAction().commonCenter, r.pose.globalCenter, 0.0);
}

// A ring whose end angle was never given spans a full turn, in the scene
// and in what is written, so that it arranges alike after a save and a read.
TEST(AnimPoseArrange, ARingWithoutAnEndAngleSpansAFullTurnBeforeAndAfterASave) {
  auto ring = [](PoseSample& r, double end) {
    S& set = r.pose.getSettings();
    set.distributeType = S::eCircleY;
    set.distributeSize = 100;
    set.distributeParam1 = 0;
    set.distributeParam2 = 30;
    set.distributeParam2b = end;
  };
  PoseSample fresh(4), given(4);
  ring(fresh, S::kNoEndAngle);
  ring(given, -330);
  arrange(fresh);
  arrange(given);
  for (int i = 0; i < 4; ++i) EXPECT_PRED3(vnear, fresh.at(i), given.at(i), 1e-9) << i;
  // The angle worked out from the start, 30 - 360, is written in place of the marker for no end
  // angle.
  EXPECT_NE(anim_test::body(fresh.pose.getSettings()).find("distributeParam2b -330.000000"), std::string::npos);
}

TEST(AnimPoseArrange, TheSameSeedGivesTheSameOffsetsPerSlot) {
  auto offsets = [](int seed, std::vector<Vector3> start) {
    PoseSample s(3, start);
    s.pose.getSettings().randomizeDistance = 4;
    s.pose.getSettings().randomizeSeed = seed;
    arrange(s);
    std::vector<Vector3> d;
    // Only the offset from the start is kept, so runs from different starting places can be
    // compared slot by slot.
    for (int i = 0; i < 3; ++i) d.push_back(s.at(i) - start[i]);
    return d;
  };
  const std::vector<Vector3> start = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  const std::vector<Vector3> a = offsets(11, start);
  const std::vector<Vector3> moved = offsets(11, {{5, 5, 5}, {-3, 0, 0}, {1, 1, 1}});
  const std::vector<Vector3> other = offsets(12, start);
  bool differs = false;
  for (int i = 0; i < 3; ++i) {
    EXPECT_PRED3(vnear, a[i], moved[i], 1e-9);
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(std::fabs(a[i][k]), 4.0);
      // One differing component is enough, as two seeds may agree on some of them.
      differs = differs || a[i][k] != other[i][k];
    }
  }
  EXPECT_TRUE(differs);
}

// Numbers a file may hold that the read lets through: none of them may give
// a NaN transform, a division by zero or a run without end.
TEST(AnimPoseArrange, ExtremeSettingsGiveFinitePlacements) {
  const std::vector<void (*)(S&)> settings = {
      [](S& s) {
        s.distributeType = S::eHorizontalLine;
        // 2e9 still fits a 32-bit int, but work done row by row would take very long for three
        // boxes.
        s.distributeParam1 = 2e9;
      },
      [](S& s) {
        s.distributeType = S::eVerticalLine;
        s.distributeParam1 = 1e9;
        s.distributeSize = 0;
      },
      [](S& s) {
        s.distributeType = S::eCylinder;
        s.distributeSize = 3e38;
      },
      [](S& s) {
        s.distributeType = S::eCylinder;
        s.distributeSize = 95.9;  // near the bend where the arc length is 0
        s.distributeMenu1 = S::eYAxis;
      },
      [](S& s) {
        s.distributeType = S::eCircleZ;
        s.distributeSize = 0;
        s.distributeParam2 = 3e38;
        // Start and end are finite floats, yet their difference of 6e38 is beyond a float's range.
        s.distributeParam2b = -3e38;
      },
      [](S& s) {
        s.distributeType = S::eSquare;
        s.distributeSize = 0;
        s.distributeParam1 = -3e38;
      },
      [](S& s) {
        s.globalScale = Vector3(0, 0, 0);
        s.globalCenterRotation = Vector3(3e38, -3e38, 1e20);
      },
  };
  for (size_t k = 0; k < settings.size(); ++k) {
    PoseSample s(3);
    settings[k](s.pose.getSettings());
    arrange(s);
    for (Box* b : s.boxes) EXPECT_TRUE(finite(b->localTransform())) << "settings " << k;
    // A NaN or an infinity in one component makes the sum non-finite too, so a single check covers
    // all three.
    EXPECT_TRUE(std::isfinite(s.pose.globalCenter.x + s.pose.globalCenter.y + s.pose.globalCenter.z)) << k;
  }
}

}  // namespace
