// Object drags and arrow keys of the viewer's manipulator on a real camera
// and a small scene: turns that come back to the start matrix, exact arrow
// key turns with one undo step each, Shift's directions, Control's z-only
// scale, the dolly's slowest speed and a group tracked as one.
#include <cmath>

#include "tests/ui/setup/manipulators/ManipulatorTestSupport.h"

using namespace maniptest;

namespace {

// Applies drags and arrow keys to cubes and compares their transforms with matrices or numbers
// worked out from the frame, 200 by 100 pixels with its centre at (100, 50). A test places its
// cubes, selects them, picks a tool through useObjects and then sends the gesture, mostly starting
// from the centre. Some tests replace the manipulator to vary its constructor arguments, and they
// call useObjects afterwards so that the new one has its mode and tool. Loops that reuse a cube
// reset its transform between cases; others delete it and build a new one.
class ObjectManipulationTest : public ManipulatorTest {
 protected:
  void useObjects(int tool) {
    manipulator().setMode(Manipulator::kObjects);
    manipulator().setTool(tool);
  }
  // A turned and stretched cube, off the view axis.
  ObjectP* placed(const char* name, const Vector3& at) {
    ObjectP* c = cube(name, at);
    // With a turn and an uneven scale in the start matrix, a wrong order of multiplication shows
    // up; a plain cube could hide it.
    c->localTransform().setRotation(Vector3(10, 20, 30));
    c->localTransform().setScale(Vector3(1, 2, 1));
    return c;
  }
  Matrix4 world(ObjectP* o) { return o->worldMatrix(); }
  // Writes a world matrix into the local transform, which is right only for an object without a
  // parent, such as the cubes used here.
  static void writeStart(ObjectP* o, const Matrix4& m) { o->localTransform().setMatrix(m); }
};

TEST_F(ObjectManipulationTest, TurnsBackAtThePressPointGiveTheStartMatrices) {
  for (int tool : {Manipulator::kTumble, Manipulator::kRoll})
    for (int members : {1, 2})
      for (int axisMode : {0, 1})
        for (bool groupCentre : {true, false}) {
          // Sixteen combinations in all. The prefix in the trace relies on kTumble being zero.
          SCOPED_TRACE(testing::Message() << (tool ? "roll " : "tumble ") << members << " members, axis mode "
                                          << axisMode << (groupCentre ? ", group centre" : ", own pivots"));
          ObjectP* a = placed("a", Vector3(10, 5, 0));
          ObjectP* b = placed("b", Vector3(-15, 0, 5));
          timed->select(a);
          if (members == 2) timed->selectAdd(b);
          const Matrix4 startA = world(a), startB = world(b);
          // The arguments after the view are the members to move (null means the selection), the
          // group centre flag, a fixed centre of rotation (null for none) and the flag that
          // applies the result to the objects.
          manip = std::make_unique<Manipulator>(camera, kView, nullptr, groupCentre, nullptr, true);
          useObjects(tool);
          manipulator().setObjectAxisMode(axisMode);
          manipulator().mouseDown(100, 50, 0, 0, 0, 0, 0);
          manipulator().mouseMove(160, 20, 0, 0, 0, 0, 0, 0, 0);
          // Without this check a drag that did nothing would pass the comparisons below.
          EXPECT_GT(error(world(a), startA), 1e-4) << "the drag turns";
          // The path swings from 60 right and 30 up of the press point to 60 left and 30 down
          // before it comes back, so a turn that drifts on the way would miss the start matrix.
          manipulator().mouseMove(40, 80, 0, 0, 0, 0, 0, 0, 0);
          manipulator().mouseMove(100, 50, 0, 0, 0, 0, 0, 0, 0);
          expectNear(world(a), startA, 1e-9);
          // With one member b is not selected, and the same check then shows that the drag leaves
          // it alone.
          expectNear(world(b), startB, 1e-9);
          manipulator().mouseUp(0, nullptr, false, false, false);
          timed->deselectAll();
          timed->deleteMember(a);
          timed->deleteMember(b);
        }
}

// Directions 0 and 1 turn about y, 2 and 3 about x, and Shift makes the step 15 degrees instead of
// 5. The cube stands at x = 10, so a turn about the origin would move it and fail the translation
// check. It is rebuilt for each case, which lets the channel be compared with a single step.
TEST_F(ObjectManipulationTest, ArrowKeysTurnByFiveOrFifteenDegreesWithOneUndoStepEach) {
  const struct {
    int direction, shift;
    Vector3 degrees;  // the cube's rotation channel afterwards
  } cases[] = {
      {1, 0, Vector3(0, 5, 0)},  {1, 1, Vector3(0, 15, 0)}, {0, 0, Vector3(0, -5, 0)},
      {2, 0, Vector3(-5, 0, 0)}, {3, 1, Vector3(15, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << (c.shift ? " with shift" : ""));
    ObjectP* box = cube("box", Vector3(10, 0, 0));
    timed->select(box);
    useObjects(Manipulator::kTumble);
    const int before = undoSteps();
    manipulator().nudge(c.direction, c.shift, 0, 0, 0, 0);
    const Vector3 r = box->localTransform().rotation();
    EXPECT_NEAR(r.x, c.degrees.x, 1e-6);
    EXPECT_NEAR(r.y, c.degrees.y, 1e-6);
    EXPECT_NEAR(r.z, c.degrees.z, 1e-6);
    const Vector3 at = box->localTransform().translation();
    EXPECT_NEAR((at - Vector3(10, 0, 0)).length(), 0.0, 1e-9) << "turned about its own pivot";
    EXPECT_EQ(undoSteps(), before + 1);
    timed->deselectAll();
    timed->deleteMember(box);
  }
}

// The step is added to 1 or taken from it, not inverted: direction 3 with Shift gives 0.9, where a
// reciprocal would be 1 / 1.1, about 0.909. The scale goes back to 1 before each key so that the
// steps do not multiply.
TEST_F(ObjectManipulationTest, ArrowKeysScaleByAHundredthOrATenth) {
  const struct {
    int direction, shift;
    double sx, sy;
  } cases[] = {{1, 0, 1.01, 1}, {1, 1, 1.1, 1}, {0, 0, 0.99, 1}, {2, 0, 1, 1.01}, {3, 1, 1, 0.9}};
  ObjectP* box = cube("box", Vector3(0, 0, 0));
  timed->select(box);
  useObjects(Manipulator::kScale);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << (c.shift ? " with shift" : ""));
    box->localTransform().setScale(Vector3(1, 1, 1));
    manipulator().nudge(c.direction, c.shift, 0, 0, 0, 0);
    const Vector3 s = box->localTransform().scale();
    EXPECT_NEAR(s.x, c.sx, 1e-9);
    EXPECT_NEAR(s.y, c.sy, 1e-9);
    EXPECT_NEAR(s.z, 1.0, 1e-9);
  }
}

TEST_F(ObjectManipulationTest, WithoutTheApplyFlagATurnOnlyGivesItsMatrixAboutTheGivenCentre) {
  ObjectP* box = placed("box", Vector3(5, 0, 0));
  timed->select(box);
  const Matrix4 start = world(box);
  Vector3 centre(1, 2, 3);
  manip = std::make_unique<Manipulator>(camera, kView, nullptr, true, &centre, false);
  useObjects(Manipulator::kTumble);
  drag({{100, 50}, {150, 50}});  // a quarter of the width: 0.75 radians about the up axis
  // A tolerance of zero: with the apply flag off the object must not change at all, not even by
  // rounding.
  expectNear(world(box), start, 0);
  // The leftmost factor acts first: the centre (1, 2, 3) goes to the origin, the turn follows, and
  // the last factor brings it back. The angle is in radians here, while the rotation channel of an
  // object is read in degrees.
  const Matrix4 expected =
      Matrix4::translation(-1, -2, -3) * Matrix4::rotation(Vector3(0, 0.75, 0)) * Matrix4::translation(1, 2, 3);
  expectNear(manipulator().getResultMatrix(), expected, 1e-12);
  expectSame(manipulator().getRotationCenterValue(), centre, "centre");
}

// The selected cube is a decoy. The list passed to the constructor takes the place of the
// selection, so box moves and other must stay at x = 10.
TEST_F(ObjectManipulationTest, AnOwnMemberListIsMovedInsteadOfTheSelection) {
  ObjectP* box = cube("box", Vector3(0, 0, 0));
  ObjectP* other = cube("other", Vector3(10, 0, 0));
  timed->select(other);
  qrArrayClass<SceneMember*> members;
  members.add(box);
  manip = std::make_unique<Manipulator>(camera, kView, &members, true, nullptr, true);
  useObjects(Manipulator::kTrack);
  drag({{100, 50}, {150, 50}});
  EXPECT_GT(box->localTransform().translation().x, 0.0);
  expectSame(other->localTransform().translation(), Vector3(10, 0, 0), "the selection stays");
}

// The longer of the two pixel distances wins, and the shorter one is dropped: (130, 40) is 30
// across and 10 up, so it acts like (130, 50). The tie at (120, 30), 20 each way, goes across. As
// fractions of the frame those 20 pixels would count for more vertically, so the comparison is
// made in pixels.
TEST_F(ObjectManipulationTest, ShiftKeepsATrackToFourDirections) {
  const struct {
    double x, y;          // where the Shift drag ends
    double sameX, sameY;  // the plain drag that moves the same
  } cases[] = {{130, 40, 130, 50}, {105, 20, 100, 20}, {70, 55, 70, 50}, {120, 30, 120, 50}, {98, 90, 100, 90}};
  ObjectP* box = cube("box", Vector3(0, 0, 0));
  timed->select(box);
  useObjects(Manipulator::kTrack);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.x << ", " << c.y);
    drag({{100, 50}, {c.x, c.y}}, {.shift = 1});
    const Vector3 constrained = box->localTransform().translation();
    // The plain drag has to start from the same place as the Shift drag for the two translations
    // to be comparable.
    box->localTransform().setTranslation(Vector3(0, 0, 0));
    drag({{100, 50}, {c.sameX, c.sameY}});
    expectSame(constrained, box->localTransform().translation(), "translation");
    box->localTransform().setTranslation(Vector3(0, 0, 0));
  }
}

TEST_F(ObjectManipulationTest, ShiftKeepsAScaleToEightDirectionsStretchedToTheFrame) {
  // The diagonals (0.707 each way) are stretched by the frame's width over
  // its height, so both fractions of the frame come out alike; a straight
  // direction is stretched the same way.
  const struct {
    // The exponent is the pixel distance over half the frame, 100 across and 50 down. For (130,
    // 20) the 30 pixels across are doubled to 60, giving 60 / 100 = 0.6, and the 30 up give 30 /
    // 50 = 0.6. For (140, 55) the 5 pixels down are dropped and 40 becomes 80, giving 0.8.
    double x, y;
    double sx, sy;  // e to the power of, near
  } cases[] = {
      {130, 20, 0.6, 0.6},   // up and right: the same factor
      {130, 80, 0.6, -0.6},  // down and right: reciprocal factors
      {70, 80, -0.6, -0.6},  // down and left
      {70, 20, -0.6, 0.6},   // up and left
      {140, 55, 0.8, 0.0},   // nearly across: straight across, stretched
      {102, 20, 0.0, 0.6},   // nearly up
  };
  ObjectP* box = cube("box", Vector3(0, 0, 0));
  timed->select(box);
  useObjects(Manipulator::kScale);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.x << ", " << c.y);
    drag({{100, 50}, {c.x, c.y}}, {.shift = 1});
    const Vector3 s = box->localTransform().scale();
    // With 0.707 for the diagonal the exponent comes to about 0.5998 and not 0.6, hence the loose
    // 1e-3. The two factors still have to match each other to 1e-12, as checked below.
    EXPECT_NEAR(std::log(s.x), c.sx, 1e-3);
    EXPECT_NEAR(std::log(s.y), c.sy, 1e-3);
    if (c.sx != 0 && c.sy != 0) {
      EXPECT_NEAR(std::fabs(std::log(s.x)), std::fabs(std::log(s.y)), 1e-12);
    }
    EXPECT_NEAR(s.z, 1.0, 1e-9);
    box->localTransform().setScale(Vector3(1, 1, 1));
  }
}

TEST_F(ObjectManipulationTest, ControlAloneScalesOnlyZAndIgnoresHorizontalMotion) {
  ObjectP* box = placed("box", Vector3(5, 5, 5));
  timed->select(box);
  useObjects(Manipulator::kScale);
  const Vector3 before = box->localTransform().scale();
  drag({{100, 50}, {190, 50}}, {.control = 1});
  const Vector3 across = box->localTransform().scale();
  EXPECT_NEAR((across - before).length(), 0.0, 1e-7);
  drag({{100, 50}, {160, 20}}, {.control = 1});
  const Vector3 s = box->localTransform().scale();
  EXPECT_NEAR(s.x, before.x, 1e-7);
  EXPECT_NEAR(s.y, before.y, 1e-7);
  // The 30 pixels up are 0.6 of the half height, and the 60 across count for nothing. The first
  // drag left the scale alone, so the values in before still hold as the start.
  EXPECT_NEAR(s.z, before.z * std::exp(0.6), 1e-7);
  // Shift with Control scales all three alike.
  box->localTransform().setScale(Vector3(1, 1, 1));
  // The 25 pixels across are doubled to 50, half of the half width, so x, y and z each grow by e
  // to the 0.5.
  drag({{100, 50}, {125, 50}}, {.shift = 1, .control = 1});  // stretched to 150
  const Vector3 u = box->localTransform().scale();
  EXPECT_NEAR(u.x, std::exp(0.5), 1e-7);
  EXPECT_NEAR(u.y, std::exp(0.5), 1e-7);
  EXPECT_NEAR(u.z, std::exp(0.5), 1e-7);
}

TEST_F(ObjectManipulationTest, ADollyNeverSlowsBelowThatOfASelectionFiftyUnitsAway) {
  const struct {
    double depth;  // in front of the camera
    double speed;  // the depth the dolly's speed is taken from
  } cases[] = {{10, 50}, {30, 50}, {50, 50}, {80, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth);
    ObjectP* box = cube("box", Vector3(0, 0, 100 - c.depth), 2);
    timed->select(box);
    useObjects(Manipulator::kDolly);
    drag({{100, 50}, {100, 40}});  // up a tenth of the height: away from the camera
    const double pushed = box->localTransform().translation().z - (100 - c.depth);
    EXPECT_NEAR(pushed, -2 * 0.1 * c.speed * 0.5 * 35 / 50, 1e-9);
    timed->deselectAll();
    timed->deleteMember(box);
  }
}

// The drag takes its scale from the children at z = -50, 150 units from the camera: half the width
// is 52.5, and a quarter of the frame moves the group by 26.25. The group's own origin, at depth
// 100, would give 17.5. Only the group's transform changes; the children keep their local
// positions and are carried along, a to x = 6.25 in the world.
TEST_F(ObjectManipulationTest, AGroupIsTrackedAsOneAtTheDepthOfItsChildren) {
  auto* group = new Group(timed.get(), "|TORVA_GROUP1");
  ObjectP* a = cube("a", Vector3(-20, 0, -50));
  ObjectP* b = cube("b", Vector3(20, 0, -50));
  a->attachTo(group->getNameTag());
  b->attachTo(group->getNameTag());
  timed->select(group);
  useObjects(Manipulator::kTrack);
  const int before = undoSteps();
  drag({{100, 50}, {125, 50}, {150, 50}});
  // Half the visible width at the children's depth (150 units away).
  const double halfWidth = 150 * 0.5 * 35 / 50;
  expectSame(group->localTransform().translation(), Vector3(2 * 0.25 * halfWidth, 0, 0), "the group");
  expectSame(a->localTransform().translation(), Vector3(-20, 0, -50), "a child");
  EXPECT_NEAR(a->worldMatrix().origin().x, -20 + 2 * 0.25 * halfWidth, 1e-9);
  EXPECT_EQ(undoSteps(), before + 1) << "one step for the drag";
}

// The plain drag serves as the reference. The second drag presses without Control and gets it with
// the move, and must still end in the same matrix. Scale is not among the tools, since there
// Control has a meaning of its own.
TEST_F(ObjectManipulationTest, ControlDuringADragKeepsTheMoveThePressChose) {
  ObjectP* box = placed("box", Vector3(5, 0, 0));
  timed->select(box);
  for (int tool : {Manipulator::kTumble, Manipulator::kRoll, Manipulator::kTrack, Manipulator::kDolly}) {
    SCOPED_TRACE(testing::Message() << "tool " << tool);
    const Matrix4 start = world(box);
    useObjects(tool);
    drag({{100, 50}, {140, 30}});
    const Matrix4 plain = world(box);
    writeStart(box, start);
    manipulator().mouseDown(100, 50, 0, 0, 0, 0, 0);
    manipulator().mouseMove(140, 30, 0, 1, 0, 0, 0, 0, 0);  // Control comes down
    manipulator().mouseUp(0, nullptr, false, false, false);
    expectNear(world(box), plain, 1e-9);
    writeStart(box, start);
  }
}

// The cube sits under the press point but is not selected, so a drag that picked up whatever it
// started on would move it and record a step.
TEST_F(ObjectManipulationTest, WithoutASelectionNothingMovesAndNothingIsRecorded) {
  ObjectP* box = cube("box", Vector3(0, 0, 0));
  for (int tool :
       {Manipulator::kTumble, Manipulator::kRoll, Manipulator::kTrack, Manipulator::kDolly, Manipulator::kScale}) {
    useObjects(tool);
    drag({{100, 50}, {150, 20}});
  }
  expectNear(box->worldMatrix(), Matrix4::translation(0, 0, 0), 0);
  EXPECT_EQ(undoSteps(), 0);
}

}  // namespace
