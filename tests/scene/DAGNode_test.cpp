// Graph nodes: re-parenting that keeps the world placement, deletion that
// hands children on, pivots, picking and the status bits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scene/Group.h"
#include "scene/Ray.h"
#include "scene/Root.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"
#include "tests/support/FailureExpect.h"

using namespace scenetest;

namespace {

// Compares the first three columns of all four rows and leaves the last column out. The checks are
// EXPECTs, so one call reports every cell that differs.
void expectSamePlace(const Matrix4& a, const Matrix4& b, const char* what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-9) << what << " [" << r << "][" << c << "]";
}

// The new group hangs from the root until the caller re-parents it, so the channels set here are
// its world placement at first.
Group* group(SceneX& scene, const char* name, Vector3 t, Vector3 r, Vector3 s) {
  auto* g = new Group(&scene, name);
  g->localTransform().setTranslation(t);
  g->localTransform().setRotation(r);
  g->localTransform().setScale(s);
  return g;
}

}  // namespace

TEST(DAGNode, NewNodesHangFromTheRoot) {
  SceneX scene;
  auto* g = new Group(&scene, "g");
  EXPECT_EQ(g->parent(), scene.DAGRoot());
  EXPECT_EQ(scene.DAGRoot()->children(), 1);
  EXPECT_EQ(scene.DAGRoot()->child(0), g);
  EXPECT_EQ(scene.DAGRoot()->parent(), nullptr);
  EXPECT_TRUE(scene.DAGRoot()->isRoot());
  EXPECT_FALSE(scene.DAGRoot()->isDAGNode());
  EXPECT_TRUE(g->isDAGNode());
}

// Moving a node keeps it where it is in the world, whatever its new parent's
// placement; a parent whose placement changes nothing leaves the channels
// exactly as they were.
TEST(DAGNode, SetParentKeepsTheWorldPlacement) {
  struct Case {
    const char* what;
    Vector3 t, r, s;
    // True only where the parent's own matrix is the identity, so that the node's channels need no
    // recomputing.
    bool channelsKept;
  } cases[] = {
      {"identity group", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
      {"moved group", {5, -2, 1}, {0, 0, 0}, {1, 1, 1}, false},
      {"turned group", {0, 0, 0}, {30, 45, 60}, {1, 1, 1}, false},
      {"scaled group", {1, 1, 1}, {0, 90, 0}, {2, 2, 2}, false},
  };
  for (const Case& c : cases) {
    SceneX scene;
    Group* target = group(scene, "target", c.t, c.r, c.s);
    auto* node = new Marker(&scene, "node");
    node->localTransform().setTranslation(Vector3(1.25, 2.5, -3));
    node->localTransform().setRotation(Vector3(10, 20, 30));
    // Taken while the node still hangs from the root; both the move in and the move back out are
    // measured against this one matrix.
    const Matrix4 before = node->worldMatrix();
    node->setParent("target");
    EXPECT_EQ(node->parent(), target) << c.what;
    // The node has left the root's list, so the target is the one child remaining there.
    EXPECT_EQ(scene.DAGRoot()->children(), 1) << c.what;
    expectSamePlace(node->worldMatrix(), before, c.what);
    // The comparisons below are exact on purpose: rebuilding the channels from a matrix could
    // return 10, 20, 30 with rounding, and a stale flag would mean that such a rebuild is still
    // due.
    if (c.channelsKept) {
      EXPECT_FALSE(node->localTransform().isChannelsStale()) << c.what;
      EXPECT_EQ(Vector3(node->localTransform().translation()), Vector3(1.25, 2.5, -3)) << c.what;
      EXPECT_EQ(Vector3(node->localTransform().rotation()), Vector3(10, 20, 30)) << c.what;
    }
    // And back out again.
    node->setParent("root");
    expectSamePlace(node->worldMatrix(), before, c.what);
  }
}

TEST(DAGNode, AFailedReparentLeavesTheNodeWhereItWas) {
  SceneX scene;
  Group* home = group(scene, "home", {1, 0, 0}, {0, 0, 0}, {1, 1, 1});
  auto* node = new Marker(&scene, "node");
  node->setParent("home");
  auto* child = new Marker(&scene, "child");
  child->setParent("node");
  plain<SceneMember::kMaterial>(scene, "paint");
  const Matrix4 before = node->worldMatrix();
  // Four ways to be refused: a name no member has, a member that is not a graph node, the node
  // itself, and its own child, which would close a loop.
  for (const char* bad : {"nowhere", "paint", "node", "child"}) {
    EXPECT_FAILURE(node->setParent(bad), eFailureKind::kTorvaError) << bad;
    // The refusal must hold for a parent given by tag as well as by name, and neither may take the
    // node out of its old parent's list before failing.
    EXPECT_FAILURE(node->attachTo(NameTag(&scene.memberRegistry(), bad)), eFailureKind::kTorvaError) << bad;
    EXPECT_EQ(node->parent(), home) << bad;
    ASSERT_EQ(home->children(), 1) << bad;
    EXPECT_EQ(home->child(0), node) << bad;
    expectSamePlace(node->worldMatrix(), before, bad);
  }
}

TEST(DAGNode, DeletingAGroupHandsItsChildrenToItsParentInPlace) {
  SceneX scene;
  group(scene, "outer", {0, 3, 0}, {0, 0, 45}, {1, 1, 1});
  // The turn and the scale of 2 make the handover visible: if the children kept their channels
  // unchanged when this group goes, their world matrices would change.
  Group* inner = group(scene, "inner", {2, 0, 0}, {90, 0, 0}, {2, 2, 2});
  inner->setParent("outer");
  auto* a = new Marker(&scene, "a");
  auto* b = new Marker(&scene, "b");
  a->localTransform().setTranslation(Vector3(1, 0, 0));
  b->localTransform().setTranslation(Vector3(0, 0, 7));
  a->setParent("inner");
  b->setParent("inner");
  const Matrix4 wa = a->worldMatrix(), wb = b->worldMatrix();
  // The group is gone after this call, so only its children and its parent are looked at from here
  // on.
  scene.deleteMember(inner);
  EXPECT_EQ(scene.groupCount(), 1);
  EXPECT_EQ(a->parent(), scene.group("outer"));
  EXPECT_EQ(b->parent(), scene.group("outer"));
  EXPECT_EQ(DAGNode::asNode(scene.group("outer"))->children(), 2);
  expectSamePlace(a->worldMatrix(), wa, "a");
  expectSamePlace(b->worldMatrix(), wb, "b");
  // The same handover one level up, where the parent that takes the children is the root itself.
  scene.deleteMember(scene.group("outer"));
  EXPECT_EQ(a->parent(), scene.DAGRoot());
  expectSamePlace(a->worldMatrix(), wa, "a at the root");
}

TEST(DAGNode, PivotFromChildren) {
  SceneX scene;
  Group* g = group(scene, "g", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
  // With no children there is nothing to take a pivot from: the result is -1 and the origin stays
  // as it was.
  EXPECT_EQ(g->computePivotFromChildren(false), -1);
  EXPECT_EQ(Vector3(g->localTransform().origin()), Vector3(0, 0, 0));
  for (double z : {5.0, 9.0}) {
    auto* n = new Group(&scene, z < 6 ? "near" : "far");
    n->localTransform().setTranslation(Vector3(2, 4, z));
    n->setParent("g");
  }
  // The full pivot is computed second, over the origin the flat pass left behind, so a result that
  // built on the earlier pivot would show.
  for (bool flat : {true, false}) {
    EXPECT_EQ(g->computePivotFromChildren(flat), 0);
    // Both children share x = 2 and y = 4, and their z of 5 and 9 meet at (5 + 9) / 2 = 7; the
    // flat form puts z at 0 instead.
    EXPECT_EQ(Vector3(g->localTransform().origin()), Vector3(2, 4, flat ? 0 : 7));
    // The group itself has not moved.
    expectSamePlace(g->worldMatrix(), Matrix4::identity(), "group");
  }
  // Children without extent of their own (empty boxes) leave the pivot alone.
  Group* hollow = group(scene, "hollow", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
  auto* empty = new Marker(&scene, "empty");
  empty->box = Bounds3();
  empty->setParent("hollow");
  // The result is 0 here, not -1: the group does have a child, only no extent to place the pivot
  // by.
  EXPECT_EQ(hollow->computePivotFromChildren(false), 0);
  EXPECT_EQ(Vector3(hollow->localTransform().origin()), Vector3(0, 0, 0));
}

TEST(DAGNode, SegmentAgainstBox) {
  // The segment counts only between its two ends, and touching a face is a hit. The diagonal miss
  // falls from y = 2 to 1.5 over three units of x, so above the box it runs from about 1.83 to
  // 1.67 and never comes down to 1. The last case has no direction at all, which a test dividing
  // by the direction must allow for.
  const Bounds3 box(Vector3(0, 0, 0), Vector3(1, 1, 1));
  struct Case {
    const char* what;
    Vector3 p0, p1;
    bool hit;
  } cases[] = {
      {"through", {-1, 0.5, 0.5}, {2, 0.5, 0.5}, true},
      {"in the plane of a face", {-1, 1, 0.5}, {2, 1, 0.5}, true},
      {"parallel outside", {-1, 1.01, 0.5}, {2, 1.01, 0.5}, false},
      {"ends before the box", {-3, 0.5, 0.5}, {-0.5, 0.5, 0.5}, false},
      {"starts inside", {0.5, 0.5, 0.5}, {5, 5, 5}, true},
      {"diagonal miss", {-1, 2, 0.5}, {2, 1.5, 0.5}, false},
      {"a point inside", {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(intersect(box, Ray(c.p0, c.p1)), c.hit) << c.what;

  // A plain node is a point at its own origin.
  SceneX scene;
  auto* g = new Group(&scene, "g");
  g->localTransform().setTranslation(Vector3(10, 0, 0));
  // This ray passes exactly through the node's origin at (10, 0, 0); the second one runs parallel
  // to it, ten units away.
  Ray ray(Vector3(10, -5, 0), Vector3(10, 5, 0));
  EXPECT_TRUE(g->intersects(ray));
  Ray miss(Vector3(0, -5, 0), Vector3(0, 5, 0));
  EXPECT_FALSE(g->intersects(miss));
}

TEST(DAGNode, StatusBits) {
  SceneX scene;
  auto* n = new Marker(&scene, "n");
  EXPECT_TRUE(n->isEnabledForRendering());
  // The first argument switches the given bit on or off. This bit stops rendering alone, whereas
  // kDisabled further down also makes isEnabled false.
  n->setStatus(1, DAGNode::kNotRendered);
  EXPECT_TRUE(n->isEnabled());
  EXPECT_FALSE(n->isEnabledForRendering());
  n->setStatus(0, DAGNode::kNotRendered);
  EXPECT_TRUE(n->isEnabledForRendering());
  n->setStatus(1, DAGNode::kDisabled);
  EXPECT_FALSE(n->isEnabled());
  EXPECT_FALSE(n->isEnabledForRendering());
}

TEST(DAGNode, WorldMatrixTellsObjectsTheirPlaceMayHaveChanged) {
  SceneX scene;
  group(scene, "g", {0, 0, 5}, {0, 0, 0}, {1, 1, 1});
  auto* m = new Marker(&scene, "m");
  // Unlike setParent, attachTo keeps the local channels, so the node takes on the group's offset
  // and its world z becomes 5.
  m->attachTo(NameTag(&scene.memberRegistry(), "g"));
  // Cleared after attaching, so that the bit found below can only come from the worldMatrix call.
  m->dirty = 0;
  EXPECT_DOUBLE_EQ(m->worldMatrix().origin().z, 5.0);
  EXPECT_EQ(m->dirty & Object::kWorldStale, Object::kWorldStale);
  const Transform world = m->calcWorldTransform();
  Transform copy = world;
  EXPECT_DOUBLE_EQ(copy.translation().z, 5.0);
}

TEST(DAGNode, AssignCopiesStatusAndPlacementOnly) {
  SceneX scene;
  auto* a = new Marker(&scene, "a");
  auto* b = new Marker(&scene, "b");
  group(scene, "g", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
  // The two nodes get different parents, so a parent copied along by assign would show in the last
  // check.
  b->setParent("g");
  a->localTransform().setScale(Vector3(3, 3, 3));
  a->setStatus(1, DAGNode::kDisabled);
  b->assign(*a);
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(Vector3(b->localTransform().scale()), Vector3(3, 3, 3));
  EXPECT_EQ(b->parent(), scene.group("g"));
}

TEST(DAGNode, SceneCopyPlacesEveryNodeLikeItsSource) {
  SceneX source;
  group(source, "outer", {4, 0, 0}, {0, 30, 0}, {1, 1, 1});
  Group* inner = group(source, "inner", {0, 2, 0}, {0, 0, 0}, {2, 2, 2});
  inner->setParent("outer");
  auto* m = new Marker(&source, "m");
  m->localTransform().setTranslation(Vector3(1, 1, 1));
  m->setParent("inner");
  SceneX copy("copy", &source);
  EXPECT_EQ(copy.groupCount(), 2);
  ASSERT_EQ(copy.objectCount(), 1);
  auto* copied = DAGNode::asNode(copy.object("m"));
  // Parents are compared with the copy's own groups: a node still pointing into the source scene
  // would have the right placement but fail here.
  EXPECT_EQ(copied->parent(), copy.group("inner"));
  EXPECT_EQ(DAGNode::asNode(copy.group("inner"))->parent(), copy.group("outer"));
  expectSamePlace(copied->worldMatrix(), m->worldMatrix(), "copied object");
}

// Members deleted in any order leave their siblings in their order, and a
// whole scene of them closes.
TEST(DAGNode, DeletingChildrenKeepsTheOrderOfTheRest) {
  SceneX scene;
  auto* g = new Group(&scene, "g");
  std::vector<DAGNode*> model;
  for (int i = 0; i < 300; ++i) {
    auto* m = new Marker(&scene, ("m" + std::to_string(i)).c_str());
    m->attachTo(g->getNameTag());
    model.push_back(m);
  }
  // The fixed seed makes a failing order of deletions repeat on the next run.
  std::mt19937 random(11);
  // Three children are left over because the reordering at the end needs a first, a middle and a
  // last one.
  while (model.size() > 3) {
    const size_t i = random() % model.size();
    scene.deleteMember(model[i]);
    model.erase(model.begin() + static_cast<long>(i));
    ASSERT_EQ(g->children(), static_cast<int>(model.size()));
    // The whole list is compared after each deletion, about 45,000 comparisons in all, so a wrong
    // order is caught at the step that caused it.
    for (size_t k = 0; k < model.size(); ++k) ASSERT_EQ(g->child(static_cast<int>(k)), model[k]) << k;
  }
  // Children that move away and back go to the end.
  model[0]->attachTo(scene.DAGRoot()->getNameTag());
  // The list of model[0], model[1], model[2] becomes model[1], model[2], model[0]; the pointers in
  // the model itself are not reordered.
  model[0]->attachTo(g->getNameTag());
  EXPECT_EQ(g->child(0), model[1]);
  EXPECT_EQ(g->child(2), model[0]);
}

// Groups nested deeper than any fixed limit still place their nodes through
// the whole chain.
TEST(DAGNode, WorldMatrixFollowsAChainOfAnyDepth) {
  SceneX scene;
  constexpr int kDepth = 5000;
  // The chain grows upwards: each new group takes the current top as its child and becomes the
  // top, while bottom stays on the marker.
  DAGNode* top = new Marker(&scene, "bottom");
  DAGNode* bottom = top;
  top->localTransform().setTranslation(Vector3(1, 0, 0));
  for (int i = 0; i < kDepth - 1; ++i) {
    auto* g = new Group(&scene, ("g" + std::to_string(i)).c_str());
    g->localTransform().setTranslation(Vector3(1, 0, 0));
    top->attachTo(g->getNameTag());
    top = g;
  }
  // The marker and 4999 groups each add 1 along x, which gives 5000. Sums of small whole numbers
  // are exact in a double, so one skipped level would show.
  EXPECT_DOUBLE_EQ(bottom->worldMatrix().origin().x, kDepth);
  // The chain cannot be closed into a loop at either end.
  EXPECT_FAILURE(top->attachTo(bottom->getNameTag()), eFailureKind::kTorvaError);
}
