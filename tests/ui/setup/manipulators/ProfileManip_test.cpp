// The profile manipulator on a small style: one chamfer profile (0,0),
// (12,12), (12,88), (0,100) on both sides, seen by an orthographic camera
// one unit a pixel. Presses, moves and releases go in as viewport pixels;
// what they did is read from the style's material intervals, its counters
// and the scene's undo ring.
#include "ui/setup/manipulators/ProfileManip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/undo/VeskUndo.h"
#include "core/Vector3.h"
#include "geometry/CompositeCurve2.h"
#include "scene/CameraX.h"
#include "scene/CompCurveProperty.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileL.h"
#include "scene/SceneX.h"
#include "tests/support/ChamferStyle.h"

namespace {

// Arc lengths along the chamfer: two slopes of 12 * sqrt(2) and a wall of 76.
const double kSlope = 12 * std::sqrt(2.0);
const double kLength = 2 * kSlope + 76;

// The curve parameter of a point on the chamfer's wall at height y.
double wallU(double y) { return (kSlope + y - 12) / kLength; }
// Height on the wall of a parameter.
double wallY(double u) { return u * kLength - kSlope + 12; }

struct Fixture {
  SceneX scene;
  CameraX* camera = nullptr;
  ObjectXStyle* style = nullptr;
  ProfileManip manip{nullptr, MViewport(0, 96, 128, 0)};

  Fixture() {
    camera = new CameraX(&scene, "profile_cam");
    camera->setCameraMode(Camera::ORBIT);
    camera->setProjectionType(Camera::ORTHOGRAPHIC);
    camera->setOrthoWidth(96);
    camera->setAspectRatio(96.0 / 128.0);
    camera->setTarget(Vector3(-16.5, 50, 0));
    style = chamfer::makeStyle(scene);
    setIntervals(true, {{0, 0.5, 0}, {0.5, 1, 2}});
    setIntervals(false, {{0, 0.3, 1}, {0.3, 1, 3}});
    auto* object = new ObjectX(&scene, "object");
    object->setStyle("style");
    scene.select(object);
    VeskUndoStacksize(&scene, 10);
    manip.reset(camera, MViewport(0, 96, 128, 0));
    manip.setStyle(style);
    manip.setMode(ProfileManip::kSplitMode);
  }

  void setIntervals(bool perimeter, std::vector<MaterialInterval> list) {
    qrArrayClass<MaterialInterval> intervals;
    for (const MaterialInterval& m : list) intervals.add(m);
    if (perimeter)
      style->setPerimeterProperty(0, intervals);
    else
      style->setHoleProperty(0, intervals);
  }

  // Pixels of a view point (x to the right, y up; the perimeter is drawn
  // mirrored: its wall stands at x = -45, the hole's at x = 12).
  static double px(double x) { return x + 64.5; }
  static double py(double y) { return 114 - y; }
  void down(double x, double y) { manip.mouseDown(px(x), py(y), 0); }
  void move(double x, double y) { manip.mouseMove(px(x), py(y)); }
  void click(double x, double y) {
    down(x, y);
    manip.mouseUp();
  }

  std::vector<MaterialInterval> intervals(bool perimeter) {
    CompCurveProperty* p = perimeter ? style->getPerimeterProperty(0) : style->getHoleProperty(0);
    return std::vector<MaterialInterval>(p->intervals.data, p->intervals.data + p->intervals.count);
  }
  std::vector<double> splits(bool perimeter) {
    std::vector<double> out;
    for (const MaterialInterval& m : intervals(perimeter))
      if (m.start > 0) out.push_back(m.start);
    return out;
  }
  int undoSteps() {
    int undo = 0, redo = 0;
    VeskUndoState(&scene, &undo, &redo);
    return undo;
  }
  std::pair<int, int> posted() const {
    int element = 0, kind = 0;
    manip.postMouseElementID(&element, &kind);
    return {element, kind};
  }
};

constexpr double kPerimeterWall = -45, kHoleWall = 12;

TEST(ProfileManip, MapsPixelsThroughTheOrthographicWindow) {
  Fixture f;
  Vector2 out;
  double size = 0;
  ProfileManip::MapTheMouse(0, 0, 96, 128, f.camera, out, &size);
  EXPECT_DOUBLE_EQ(out.x, -64.5);
  EXPECT_DOUBLE_EQ(out.y, 114);
  EXPECT_DOUBLE_EQ(size, 1);
  ProfileManip::MapTheMouse(96, 128, 96, 128, f.camera, out, nullptr);
  EXPECT_DOUBLE_EQ(out.x, 31.5);
  EXPECT_DOUBLE_EQ(out.y, -14);
}

TEST(ProfileManip, APressWithinFivePixelsOfASplitPointGrabsItAndAClickChangesNothing) {
  struct Case {
    double dy;
    bool grabbed;
  };
  for (const Case& c : {Case{0, true}, Case{4.5, true}, Case{-4.5, true}, Case{6, false}}) {
    SCOPED_TRACE(c.dy);
    Fixture f;
    f.down(kPerimeterWall, 50 + c.dy);
    EXPECT_EQ(f.manip.getSplitState(), c.grabbed ? ProfileManip::kMoving : ProfileManip::kPlacing);
    if (!c.grabbed) continue;
    EXPECT_EQ(f.manip.trackSplit, 1);
    const unsigned counter = f.style->getProfileCounter();
    f.manip.mouseUp();
    EXPECT_EQ(f.splits(true), std::vector<double>({0.5}));
    EXPECT_EQ(f.style->getProfileCounter(), counter);
    EXPECT_EQ(f.undoSteps(), 0);
    // The click still reports the perimeter curve it was on.
    EXPECT_EQ(f.posted(), std::make_pair(0, int(ProfileManip::kPerimeterPart)));
  }
}

TEST(ProfileManip, APressBetweenFiveAndThirtyPixelsAddsASplitPointKeepingItsDistance) {
  struct Case {
    double x, y;  // view point of the press
    bool snap;
    std::vector<double> expected;
  };
  const Case cases[] = {
      // On the wall, 20 units above the split point.
      {kPerimeterWall, 70, true, {0.5, wallU(70)}},
      // Twenty pixels off the wall: the nearest point on it.
      {kPerimeterWall + 20, 30, true, {wallU(30), 0.5}},
      // More than 30 pixels off every curve: nothing.
      {kPerimeterWall - 31, 30, true, {0.5}},
      // Next to the curve's start, nearer than 0.003 to it.
      {-33.2, 0.2, false, {0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Fixture f;
    if (!c.snap) f.manip.feedbackFlags &= ~ProfileManip::kShowPoints;
    const unsigned counter = f.style->getProfileCounter();
    f.click(c.x, c.y);
    const std::vector<double> got = f.splits(true);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9);
    const bool added = c.expected.size() > 1;
    EXPECT_EQ(f.style->getProfileCounter(), added ? counter + 1 : counter);
    EXPECT_EQ(f.undoSteps(), added ? 1 : 0);
    EXPECT_EQ(f.posted(), added ? std::make_pair(0, int(ProfileManip::kPerimeterPart)) : std::make_pair(-1, 0));
  }
}

TEST(ProfileManip, WithSnappingANewSplitPointLandsOnTheAnchorWithinFivePixels) {
  for (bool snap : {true, false}) {
    SCOPED_TRACE(snap);
    Fixture f;
    if (!snap) f.manip.feedbackFlags &= ~ProfileManip::kShowPoints;
    f.click(kPerimeterWall, 15);  // three units above the corner (12, 12)
    const std::vector<double> got = f.splits(true);
    ASSERT_EQ(got.size(), 2u);
    if (snap)
      EXPECT_DOUBLE_EQ(got[0], f.manip.anchors(true, 0)[1]);
    else
      EXPECT_NEAR(got[0], wallU(15), 1e-9);
    EXPECT_NEAR(f.manip.anchors(true, 0)[1], kSlope / kLength, 1e-9);
  }
}

TEST(ProfileManip, DraggingASplitPointOffTheCurvesDeletesItWithTheMaterialItLastMovedTowards) {
  struct Case {
    std::vector<double> path;  // heights on the wall before leaving it
    int slot;
  };
  for (const Case& c : {Case{{}, 0}, Case{{60, 80}, 2}, Case{{40}, 0}}) {
    SCOPED_TRACE(c.slot);
    Fixture f;
    f.down(kPerimeterWall, 50);
    for (double y : c.path) f.move(kPerimeterWall, y);
    f.move(kPerimeterWall + 40, 50);
    f.manip.mouseUp();
    const std::vector<MaterialInterval> got = f.intervals(true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mtlIdx, c.slot);
    EXPECT_EQ(f.undoSteps(), 1);
    EXPECT_EQ(f.posted(), std::make_pair(0, int(ProfileManip::kPerimeterPart)));
  }
}

TEST(ProfileManip, ASplitPointMovesBetweenItsNeighboursAndAcrossOneOnRelease) {
  Fixture f;
  f.setIntervals(true, {{0, 0.4, 0}, {0.4, 0.6, 1}, {0.6, 1, 2}});
  f.manip.setStyle(f.style);
  f.down(kPerimeterWall, wallY(0.4));
  f.move(kPerimeterWall, wallY(0.5));
  // Between its neighbours the point follows at once.
  std::vector<double> got = f.splits(true);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0], 0.5, 1e-9);
  // Beyond the next one it waits for the release.
  f.move(kPerimeterWall, wallY(0.8));
  EXPECT_EQ(f.manip.currentChip, 1);
  EXPECT_NEAR(f.splits(true)[0], 0.5, 1e-9);
  f.manip.mouseUp();
  const std::vector<MaterialInterval> after = f.intervals(true);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_NEAR(after[0].end, 0.6, 1e-9);
  EXPECT_NEAR(after[1].end, 0.8, 1e-9);
  EXPECT_EQ(after[0].mtlIdx, 1);
  EXPECT_EQ(after[1].mtlIdx, 2);
  EXPECT_EQ(after[2].mtlIdx, 2);
  // One drag, one undo step, which takes it all back.
  EXPECT_EQ(f.undoSteps(), 1);
  VeskUndo(&f.scene);
  got = f.splits(true);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0], 0.4, 1e-9);
  EXPECT_NEAR(got[1], 0.6, 1e-9);
}

TEST(ProfileManip, ChipsLandOnIntervalsAndFaces) {
  // The chip of the perimeter's upper interval sits 9.5 pixels right of its
  // middle (the curve's normal points left of its way up the wall).
  const double chipY = wallY(0.75);
  struct Case {
    double x, y;
    int interval;  // -1 none
    int front, back;
    std::pair<int, int> posted;
  };
  const Case cases[] = {
      {-(12 + 9.5 + 33), chipY, 1, 1, 3, {0, ProfileManip::kPerimeterPart}},
      {-16.5, -9.5, -1, 4, 3, {0, ProfileManip::kFrontPart}},
      {-16.5, 109.5, -1, 1, 4, {0, ProfileManip::kBackPart}},
      {-16.5, 50, -1, 1, 3, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Fixture f;
    f.style->setFrontFaceMtlidx(1);
    f.style->setBackFaceMtlidx(3);
    f.manip.setMode(ProfileManip::kChipMode);
    f.manip.setCurrentChip(4);
    f.down(c.x, c.y);
    f.manip.mouseUp();
    const std::vector<MaterialInterval> got = f.intervals(true);
    EXPECT_EQ(got[1].mtlIdx, c.interval == 1 ? 4 : 2);
    EXPECT_EQ(got[0].mtlIdx, 0);
    EXPECT_EQ(f.style->getFrontFaceMtlidx(), c.front);
    EXPECT_EQ(f.style->getBackFaceMtlidx(), c.back);
    EXPECT_EQ(f.posted(), c.posted);
    EXPECT_EQ(f.undoSteps(), c.posted.first < 0 ? 0 : 1);
    EXPECT_EQ(f.manip.feedbackFlags & ProfileManip::kDraggingChip, 0);
  }
}

TEST(ProfileManip, HolesThatFollowThePerimeterAreNeitherSearchedNorEdited) {
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow);
    Fixture f;
    f.style->setTrackProperties(follow);
    f.manip.setStyle(f.style);
    f.click(kHoleWall, 70);
    if (follow) {
      EXPECT_EQ(f.splits(true), std::vector<double>({0.5}));
      EXPECT_EQ(f.posted(), std::make_pair(-1, 0));
    } else {
      const std::vector<double> got = f.splits(false);
      ASSERT_EQ(got.size(), 2u);
      EXPECT_NEAR(got[1], wallU(70), 1e-9);
      EXPECT_EQ(f.splits(true), std::vector<double>({0.5}));
      EXPECT_EQ(f.posted(), std::make_pair(0, int(ProfileManip::kHolePart)));
    }
  }
}

TEST(ProfileManip, CountersStepFromMinusOneToOne) {
  Fixture f;
  f.style->setCounters(0xffffffffu, 0xffffffffu);
  f.click(kPerimeterWall, 70);
  EXPECT_EQ(f.style->getProfileCounter(), 1u);
  // A face chip steps the geometry counter twice: the style's own step
  // and the manipulator's.
  f.style->setCounters(0xfffffffeu, 1);
  f.manip.setMode(ProfileManip::kChipMode);
  f.manip.setCurrentChip(5);
  f.click(-16.5, -9.5);
  EXPECT_EQ(f.style->getFrontFaceMtlidx(), 5);
  EXPECT_EQ(f.style->getGeometryCounter(), 1u);
}

TEST(ProfileManip, WithoutAStyleNothingHappensAndNothingIsReported) {
  SceneX scene;
  ProfileManip manip(nullptr, MViewport(0, 96, 128, 0));
  manip.mouseDown(10, 10, 0);
  manip.mouseMove(20, 20);
  manip.mouseUp();
  int element = 5, kind = 5;
  manip.postMouseElementID(&element, &kind);
  EXPECT_EQ(element, -1);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(manip.nbChips(), 0);
  EXPECT_EQ(manip.getChipName(0), nullptr);
}

}  // namespace
