// Pivots in world space through nested groups, centring objects and groups
// inside a turned, scaled and moved group, and group pivots recomputed from
// their children.
#include <gtest/gtest.h>

#include "app/api/VeskNames.h"
#include "app/api/VeskPivots.h"
#include "tests/app/AppTestSupport.h"

using namespace apptest;

namespace {

// Places boxes in groups that are turned, unevenly scaled and moved, then checks world pivots and
// centring against bounds measured in world space. Moves are judged by comparing centres and sizes
// from before and after: a pure move shifts the centre by a known offset and leaves the size
// alone. A recomputed group pivot must shift neither. Where a test builds its own scene it makes
// that scene current first and puts the fixture's scene back at the end.
constexpr double kTol = 1e-9;

// Compares axis by axis with an absolute tolerance and names the axis that differs.
void expectNear(const Vector3& a, const Vector3& b, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], kTol) << what << " [" << i << "]";
}

Vector3 centreOf(const Bounds3& b) {
  return Vector3((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, (b.minZ + b.maxZ) / 2);
}
// World bounds follow the world axes, so turning or scaling a box would normally change this size,
// while moving it would not.
Vector3 sizeOf(const Bounds3& b) { return Vector3(b.maxX - b.minX, b.maxY - b.minY, b.maxZ - b.minZ); }

class VeskPivotsTest : public AppTest {
 protected:
  // A box of that size, placed by its translation.
  ObjectP* box(const char* name, const Vector3& at, const Vector3& size = Vector3(4, 6, 8), SceneX* in = nullptr) {
    ObjectP* c = object(name, in);
    c->setPrimitiveType(ObjectP::kCube);
    c->setPrimVal1(size.x);
    c->setPrimVal2(size.y);
    c->setPrimVal3(size.z);
    // The dimensions were just changed, so mesh and bounds are marked stale to have later
    // measurements use the new size.
    c->makeDirty(Object::kMeshStale | Object::kBoundsStale);
    c->localTransform().setTranslation(at);
    return c;
  }
  // A group turned about every axis, scaled unevenly and moved.
  Group* turnedGroup(const char* name, DAGNode* parent = nullptr) {
    auto* g = new Group(&scene, name);
    if (parent) g->attachTo(parent->getNameTag());
    Transform& t = g->localTransform();
    // With a turned and unevenly scaled parent, an offset in world space differs from the same
    // offset in the parent's space in both direction and length. Code that added one to the other
    // would miss its target.
    t.setRotation(Vector3(30, -50, 20));
    t.setScale(Vector3(2, 0.5, 1.5));
    t.setTranslation(Vector3(40, -15, 25));
    return g;
  }
  static void under(DAGNode* child, DAGNode* parent) { child->attachTo(parent->getNameTag()); }
};

TEST_F(VeskPivotsTest, PivotsRoundTripThroughNestedGroups) {
  Group* outer = turnedGroup("outer");
  Group* inner = turnedGroup("inner", outer);
  ObjectP* b = box("b", Vector3(3, 1, -2));
  under(b, inner);
  b->localTransform().setOrigin(Vector3(1, 2, 3));
  b->localTransform().setRotation(Vector3(10, 20, 30));

  // The nodes are of different classes, so the casts give the list one element type. Moving a
  // parent carries its children along, which does no harm here because each node is checked before
  // the next one is moved.
  for (DAGNode* node : {static_cast<DAGNode*>(b), static_cast<DAGNode*>(inner), static_cast<DAGNode*>(outer)}) {
    SCOPED_TRACE(node->name());
    // Origin and rotation are kept as copies, since reaching the target pivot must alter neither.
    const Vector3 origin = node->localTransform().origin();
    const Vector3 rotation = node->localTransform().rotation();
    const Vector3 target(7, -3, 11);
    EXPECT_EQ(VeskSetWorldPivot(node, target), 0);
    expectNear(VeskGetWorldPivot(node), target, "pivot");
    expectNear(node->localTransform().origin(), origin, "origin");
    expectNear(node->localTransform().rotation(), rotation, "rotation");

    // Setting the pivot where it is changes nothing.
    const Matrix4 before = node->localTransform().matrix();
    VeskSetWorldPivot(node, VeskGetWorldPivot(node));
    // The matrix from before is a copy while this is a reference read after the second call, so
    // the two are compared as separate values.
    const Matrix4& after = node->localTransform().matrix();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(after.m[r][c], before.m[r][c], kTol);
  }
  // The pivot is the origin carried through the world matrix.
  expectNear(VeskGetWorldPivot(b), b->worldMatrix() * Vector3(1, 2, 3), "world pivot");
}

TEST_F(VeskPivotsTest, CentringMovesTheObjectsTogetherToTheOrigin) {
  Group* outer = turnedGroup("outer");
  Group* inner = turnedGroup("inner", outer);
  ObjectP* nested = box("nested", Vector3(5, 5, 5));
  under(nested, inner);
  ObjectP* top = box("top", Vector3(-30, 12, 9), Vector3(2, 2, 2));
  qrArrayClass<Object*> both;
  both.add(nested);
  both.add(top);

  for (bool keepDepth : {false, true}) {
    SCOPED_TRACE(keepDepth ? "keeping depth" : "in depth too");
    // The first pass leaves both objects centred, so the second starts again from the original
    // places.
    nested->localTransform().setTranslation(Vector3(5, 5, 5));
    top->localTransform().setTranslation(Vector3(-30, 12, 9));
    const Bounds3 nestedBefore = nested->worldBounds(0), topBefore = top->worldBounds(0);
    Bounds3 all;
    // The centre is that of the box around both objects together, not of either one, and it is
    // measured before the move.
    const Vector3 c = VeskGetObjectCenter(both, &all);
    expectNear(c, centreOf(all), "centre");

    EXPECT_EQ(VeskMoveToCenter(both, keepDepth), 0);
    // The expected world offset: the whole centre negated, or with depth kept just its x and y. A
    // centre at (4, 6, 8) would give (-4, -6, -8) or (-4, -6, 0).
    const Vector3 moved(-c.x, -c.y, keepDepth ? 0 : -c.z);
    expectNear(VeskGetObjectCenter(both, nullptr), Vector3(0, 0, keepDepth ? c.z : 0), "new centre");
    // Each object moved by the same world offset and kept its shape.
    expectNear(centreOf(nested->worldBounds(0)), centreOf(nestedBefore) + moved, "nested");
    expectNear(centreOf(top->worldBounds(0)), centreOf(topBefore) + moved, "top");
    expectNear(sizeOf(nested->worldBounds(0)), sizeOf(nestedBefore), "nested size");
  }
}

TEST_F(VeskPivotsTest, AGroupMovesSoThatItsObjectsCentreOnTheOrigin) {
  Group* outer = turnedGroup("outer");
  Group* inner = turnedGroup("inner", outer);
  ObjectP* a = box("a", Vector3(5, 0, 0));
  ObjectP* b = box("b", Vector3(-1, 9, 4), Vector3(3, 3, 3));
  under(a, inner);
  under(b, inner);
  auto* lamp = new Group(&scene, "far away");  // not an object: not measured
  under(lamp, inner);
  // Far enough out that the centre would be visibly wrong if this childless group were measured
  // with the objects.
  lamp->localTransform().setTranslation(Vector3(1000, 1000, 1000));
  qrArrayClass<Object*> objects;
  objects.add(a);
  objects.add(b);

  for (bool keepDepth : {false, true}) {
    SCOPED_TRACE(keepDepth ? "keeping depth" : "in depth too");
    const Vector3 c = VeskGetObjectCenter(objects, nullptr);
    const Bounds3 aBefore = a->worldBounds(0);
    // The group itself sits inside a turned and scaled parent, so the world offset has to be
    // converted to that parent's space before it can be applied.
    EXPECT_EQ(VeskMoveGroupToCenter(inner, keepDepth), 0);
    expectNear(VeskGetObjectCenter(objects, nullptr), Vector3(0, 0, keepDepth ? c.z : 0), "new centre");
    expectNear(sizeOf(a->worldBounds(0)), sizeOf(aBefore), "size");
    // Moves the group off centre again, so that the second pass has a real distance to cover.
    inner->localTransform().setTranslation(Vector3(3, 4, 5));
  }
}

TEST_F(VeskPivotsTest, AGroupPivotGoesToTheCentreOfItsChildren) {
  for (bool bySelection : {false, true}) {
    for (bool flat : {false, true}) {
      SCOPED_TRACE(testing::Message() << (flat ? "flat" : "in depth") << (bySelection ? ", selected" : ""));
      SceneX s("pivots");
      // The current scene is replaced in every pass, because the scene of the previous pass has
      // already been destroyed.
      app.SetScene(&s);
      auto* outer = new Group(&s, "outer");
      auto* g = new Group(&s, "g");
      under(g, outer);
      outer->localTransform().setRotation(Vector3(0, 40, 10));
      outer->localTransform().setTranslation(Vector3(9, 8, 7));
      g->localTransform().setScale(Vector3(2, 2, 2));
      qrArrayClass<Object*> children;
      children.add(box("a", Vector3(10, 0, 5), Vector3(2, 2, 2), &s));
      children.add(box("b", Vector3(20, 4, -5), Vector3(2, 2, 2), &s));
      for (int i = 0; i < children.count; ++i) under(children.data[i], g);
      Vector3 expected = VeskGetObjectCenter(children, nullptr);
      // Flat puts the pivot at world depth 0; it does not keep the depth the group had.
      if (flat) expected.z = 0;
      const Bounds3 before = children.data[0]->worldBounds(0);

      if (bySelection) {
        // An ordinary object is selected ahead of the group, and the pivot that must change is
        // still the group's.
        s.selectAdd(children.data[1]);
        s.selectAdd(g);
        EXPECT_EQ(VeskRecomputeGroupPivotForSelection(&s, flat), 0);
      } else {
        EXPECT_EQ(VeskRecomputeGroupPivot(&s, g, flat), 0);
      }
      expectNear(VeskGetWorldPivot(g), expected, "pivot");
      // The pivot changes while the first child's world bounds stay put, so the group's transform
      // must make up for the new pivot.
      expectNear(centreOf(children.data[0]->worldBounds(0)), centreOf(before), "nothing moved");
      expectNear(sizeOf(children.data[0]->worldBounds(0)), sizeOf(before), "nothing resized");
    }
  }
  app.SetScene(&scene);
}

TEST_F(VeskPivotsTest, MissingAndEmptyGroupsAnswerMinusOne) {
  // The function can be called with a group pointer or with a group number; the cast selects the
  // pointer form.
  EXPECT_EQ(VeskRecomputeGroupPivot(&scene, static_cast<Group*>(nullptr), false), -1);
  auto* empty = new Group(&scene, "empty");
  EXPECT_EQ(VeskRecomputeGroupPivot(&scene, empty, false), -1);

  char setName[32];
  VeskCreateGroupName(0, setName);
  const struct {
    int number;
    bool withSet;
    int answer;
  } cases[] = {{-1, true, -1}, {2, true, -1}, {1, true, -1}, {0, false, -1}, {0, true, 0}};
  // The only set ever made is number 0, so 1, 2 and -1 find nothing even when it is there, and 0
  // finds nothing when it is not. Only number 0 with its set succeeds.
  for (const auto& c : cases) {
    SceneX s("sets");
    app.SetScene(&s);
    if (c.withSet) {
      auto* set = new Group(&s, setName);
      // The set needs a child, because an empty group also answers -1.
      object("member", &s)->attachTo(set->getNameTag());
    }
    EXPECT_EQ(VeskRecomputeGroupPivot(&s, c.number, true), c.answer) << c.number << (c.withSet ? " with" : " without");
  }
  app.SetScene(&scene);
}

}  // namespace
