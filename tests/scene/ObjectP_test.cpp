// The primitive and imported-mesh member: its block written and read, the
// size coupling, part switches, materials, copies between scenes, and the
// lazy-geometry protocol.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "geometry/GI_Element.h"
#include "scene/Group.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"
#include "materials/MaterialX.h"
#include "tests/support/TestPaths.h"

namespace {

// Both kinds are registered before a test body runs, because the scene reader has to know them to
// turn text blocks into members. Tests sharing a process repeat the registration.
class ObjectPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectP::registerKind();
    MaterialX::registerKind();
  }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The exponent serves as a marker for whose settings a material carries. In the copy tests a
// target material left alone reads 80, while one that took the source's settings reads 7 or 3.
double exponentOf(const MaterialX* m) {
  double exponent = 0, strength = 0;
  m->getSpecular(&exponent, &strength);
  return exponent;
}

// Reads a single block and returns the object it added, relying on new objects being appended at
// the end. A message from the reader fails the test. If the count did not grow the result is null,
// so an object from an earlier call is not mistaken for the new one.
ObjectP* object(SceneX& scene, const std::string& blockLines) {
  const int before = scene.objectCount();
  std::vector<std::string> messages;
  scenetest::readScene(scene, "begin ObjectP\n" + blockLines + "end ObjectP\n", &messages);
  for (const std::string& m : messages) ADD_FAILURE() << m;
  return scene.objectCount() > before ? static_cast<ObjectP*>(scene.object(scene.objectCount() - 1)) : nullptr;
}

// A quad and a triangle meeting at a right angle along the edge 1-2.
void fold(ObjDB& mesh) {
  // The fifth point puts the triangle into the plane x = 1, while the quad lies in z = 0. Their
  // normals are (1, 0, 0) and (0, 0, 1), exactly 90 degrees apart, which is what the shading-angle
  // tests count on.
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Vector3(1, 1, -1)})
    mesh.addVertex(p);
  // The quad runs along the shared edge from 1 to 2 and the triangle from 2 to 1, so both faces
  // are wound the same way round.
  const int quad[4] = {0, 1, 2, 3}, tri[3] = {1, 4, 2};
  mesh.addElement(0, 0, 4, quad, 0, nullptr, 0, nullptr, -1);
  mesh.addElement(0, 3, 3, tri, 0, nullptr, 0, nullptr, -1);
}

}  // namespace

TEST_F(ObjectPTest, NewObjectIsSavedWithItsDefaultsAndReadsBack) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "thing");
  EXPECT_EQ(p->getHardShadingAngle(), -1);
  EXPECT_EQ(p->getFileType(), ObjectP::kNotImported);
  EXPECT_STREQ(p->getOrigName(), "thing");
  // The counter starts at 1, and other tests measure builds from there: the first one brings it to
  // 2.
  EXPECT_EQ(p->getTimeStamp(), 1u);
  scene.determineUsedMembers(1);
  const std::string text = scenetest::writeScene(scene);
  for (const char* line :
       {"hardShadingAngle -1.0", "mapType \"MAP_TYPE_UV\"", "fileType \"Unknown\"", "origName \"thing\"",
        "primitiveType CUSTOM", "primVal1 200.000000", "faceOn6 1", "flatPreview 3.000000", "flatRender 0.500000",
        "material 0 \"defaultMtl\"", "material 5 \"defaultMtl\"", "begin GeometryCmd", "end GeometryCmd", "selected 0"})
    EXPECT_TRUE(contains(text, line)) << line << "\n" << text;
  // There are six slots, 0 to 5, so a seventh line would be one too many.
  EXPECT_FALSE(contains(text, "material 6"));

  SceneX second;
  EXPECT_EQ(scenetest::readScene(second, text), 0);
  auto* q = static_cast<ObjectP*>(second.object("thing"));
  ASSERT_NE(q, nullptr);
  // "Unknown" reads back as a mesh that was never imported.
  EXPECT_EQ(q->getFileType(), ObjectP::kNotImported);
  EXPECT_EQ(q->getPrimitiveType(), ObjectP::kCustom);
  // The two low dirty bits are up after reading, so mesh and bounds are worked out on demand and
  // not while the block is read.
  EXPECT_EQ(q->getDirtyFlags() & 3u, 3u);
  second.determineUsedMembers(1);
  const std::string again = scenetest::writeScene(second);
  SceneX third;
  EXPECT_EQ(scenetest::readScene(third, again), 0);
  third.determineUsedMembers(1);
  // The second text is compared with the third, not with the first. One pass through the reader
  // may still settle a value, but from then on writing and reading must be stable.
  EXPECT_EQ(scenetest::writeScene(third), again);
}

TEST_F(ObjectPTest, BlockLinesSetTheFieldsAsTheirKeywordsSay) {
  SceneX scene;
  // The helper fails on a message, so the odd lines here must be passed over silently: CUSTOM
  // after SPHERE, the misspelt kind, and slots 6 and -1. None of them may undo what an earlier
  // line set.
  ObjectP* s = object(scene,
                      "primitiveType SPHERE\nprimitiveType CUSTOM\nprimitiveType SPHEER\n"
                      "primVal1 50\nprimVal2 10\nprimVal3 20\n"
                      "material 2 \"gold\"\nmaterial 6 \"lost\"\nmaterial -1 \"lost\"\n"
                      "faceOn2 0\nfileType \"3DS\"\norigName \"from file\"\nhardShadingAngle 30\n"
                      "mapType \"MAP_TYPE_CUBIC\"\nmapScale 2 2 2\nselected 1\n");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getPrimitiveType(), ObjectP::kSphere);
  EXPECT_EQ(s->getPrimVal1(), 50);
  // A sphere has one size, so primVal1 wins over the 10 and 20 given after it and all three values
  // read 50.
  EXPECT_EQ(s->getPrimVal2(), 50);
  EXPECT_EQ(s->getPrimVal3(), 50);
  // No block defines a material of this name. The slot keeps the name regardless, so a reference
  // may come before the material it points to.
  EXPECT_STREQ(s->getMtlListName(2, true)->name(), "gold");
  for (int i : {0, 1, 3, 4, 5}) EXPECT_STREQ(s->getMtlListName(i, true)->name(), "defaultMtl");
  // Keywords count the parts from 1 and the getter counts from 0, so faceOn2 is part 1.
  EXPECT_FALSE(s->getFaceOn(1));
  EXPECT_EQ(s->getFileType(), ObjectP::k3DS);
  EXPECT_STREQ(s->getOrigName(), "from file");
  EXPECT_EQ(s->getHardShadingAngle(), 30);
  EXPECT_TRUE(s->isSelected());
  // The mapping values are written but never read back.
  scene.determineUsedMembers(1);
  EXPECT_TRUE(contains(scenetest::writeScene(scene), "mapType \"MAP_TYPE_UV\""));
  EXPECT_TRUE(contains(scenetest::writeScene(scene), "mapScale 1.000000 1.000000 1.000000"));

  ObjectP* cone = object(scene, "primitiveType CONE\nprimVal1 30\nprimVal3 40\n");
  // A cone ties its third size to the first: 40 is given later in the block and still gives way to
  // 30.
  EXPECT_EQ(cone->getPrimVal3(), 30);
}

// A material slot may name an object, the object itself or one that names
// it back: every walk over the references ends, and reached through the
// scene interface as the scene manager reaches it.
TEST_F(ObjectPTest, MaterialSlotsThatLeadBackEndTheWalks) {
  // The first scene is a loop of one, an object naming itself. The second is a loop of two, a to b
  // through slot 0 and back through slot 3. A walk that did not notice where it had been would run
  // forever on either.
  const char* const scenes[] = {
      "begin ObjectP\nname a\nmaterial 0 a\nend ObjectP\n",
      "begin ObjectP\nname a\nmaterial 0 b\nend ObjectP\nbegin ObjectP\nname b\nmaterial 3 a\nend ObjectP\n",
  };
  for (const char* text : scenes) {
    SceneX concrete;
    // The calls below go through the base pointer on purpose. A method declared differently in the
    // two classes would be hidden rather than overridden, and only a call through the base shows
    // that.
    Scene* scene = &concrete;
    EXPECT_EQ(scenetest::readScene(concrete, text), 0) << text;
    scene->determineUsedMembers(1);
    EXPECT_TRUE(concrete.object("a")->used) << text;
    EXPECT_TRUE(concrete.isDependent(concrete.object("a"))) << text;
    scene->deleteUnusedMembers(1);
    EXPECT_NE(concrete.object("a"), nullptr) << text;

    // The loop has to survive copying as well: the copied a is looked up afresh in the new scene,
    // and the export walk starts from it.
    SceneX copy("export", &concrete);
    qrArrayClass<Object*> keep;
    keep.add(static_cast<Object*>(copy.object("a")));
    copy.prepareForExport(keep);
    EXPECT_TRUE(copy.object("a")->used) << text;
  }
}

// Without the mask argument reaching the scene, a walk through the interface
// left the flags as they were and a purge kept everything.
TEST_F(ObjectPTest, UsedWalksThroughTheSceneInterface) {
  SceneX concrete;
  Scene* scene = &concrete;
  auto* p = new ObjectP(&concrete, "thing");
  auto* spare = new MaterialX(&concrete, "spare");
  scene->determineUsedMembers(1);
  EXPECT_TRUE(p->used);
  // None of the object's slots names this material, so the walk must not reach it.
  EXPECT_FALSE(spare->used);
  scene->determineUsedMembers(0);
  // The argument decides what the walk starts from. With 0 the object loses the flag it had after
  // the walk with 1.
  EXPECT_FALSE(p->used);
  scene->deleteUnusedMembers(1);
  EXPECT_EQ(concrete.material("spare"), nullptr);
  // The object survives although the walk before left its flag down, while the material that
  // nothing names is gone.
  EXPECT_EQ(concrete.object("thing"), p);
}

TEST_F(ObjectPTest, ToleranceOutsideItsRangeIsClampedAndReported) {
  // Each row gives one line and the tolerances expected afterwards. The one not mentioned keeps
  // its default, 3.0 for preview and 0.5 for render. Zero, negative and tiny values land on the
  // lower limit, huge ones on the upper, and the last row shows that values in range pass without
  // a message.
  const struct {
    const char* line;
    double preview, render;
    bool reported;
  } cases[] = {
      {"flatPreview 0\n", ObjectP::kMinFlatness, 0.5, true},
      {"flatRender 1e-300\n", 3.0, ObjectP::kMinFlatness, true},
      {"flatRender 1e300\n", 3.0, ObjectP::kMaxFlatness, true},
      {"flatPreview -2\n", ObjectP::kMinFlatness, 0.5, true},
      {"flatPreview 2\nflatRender 0.25\n", 2.0, 0.25, false},
  };
  for (const auto& c : cases) {
    SceneX scene;
    std::vector<std::string> messages;
    scenetest::readScene(scene, std::string("begin ObjectP\nprimitiveType PLANE\n") + c.line + "end ObjectP\n",
                         &messages);
    auto* p = static_cast<ObjectP*>(scene.object(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getFlatnessPreview(), c.preview) << c.line;
    EXPECT_EQ(p->getFlatnessRender(), c.render) << c.line;
    EXPECT_EQ(!messages.empty(), c.reported) << c.line;
    // The expectation above does not stop the test, so the list is checked again before its first
    // message is read.
    if (c.reported && !messages.empty()) {
      EXPECT_TRUE(contains(messages[0], "0.02 to 11")) << messages[0];
    }
    // Both details build, with bounded work.
    EXPECT_NE(p->geometry(0, nullptr), nullptr);
    // 111 * 111 is a square grid of 110 cells a side. Without the clamp, a tolerance of 1e-300
    // would ask for a grid no memory could hold.
    EXPECT_LE(p->geometry(1, nullptr)->vertexCount(), 111 * 111);
  }
}

// A size that is not a finite number ends the read at its line, as every
// other number of a node does: it would build an object of nothing.
TEST_F(ObjectPTest, SizesThatAreNotFiniteNumbersAreRefused) {
  const struct {
    const char* line;
    const char* keyword;
  } cases[] = {
      {"primVal1 nan\n", "<<primVal1>>"},
      {"primVal2 inf\n", "<<primVal2>>"},
      {"primVal3 -inf\n", "<<primVal3>>"},
      {"primVal1 1e999\n", "<<primVal1>>"},  // beyond a double: infinite
  };
  for (const auto& c : cases) {
    SceneX scene;
    std::vector<std::string> messages;
    EXPECT_NE(scenetest::readScene(scene, std::string("begin ObjectP\nprimitiveType CUBE\n") + c.line + "end ObjectP\n",
                                   &messages),
              0)
        << c.line;
    ASSERT_FALSE(messages.empty()) << c.line;
    EXPECT_TRUE(contains(messages[0], c.keyword)) << messages[0];
    // A refused read may or may not leave an object behind. If there is one, the bad number must
    // not have reached any of its sizes.
    if (auto* p = static_cast<ObjectP*>(scene.object(0))) {
      EXPECT_TRUE(std::isfinite(p->getPrimVal1()) && std::isfinite(p->getPrimVal2()) && std::isfinite(p->getPrimVal3()))
          << c.line;
    }
  }
}

// Tolerances from 10 to the top of the range all build the coarsest mesh;
// none leaves the object without a face.
TEST_F(ObjectPTest, TheCoarsestTolerancesStillBuildEveryKind) {
  for (const int kind : {ObjectP::kCube, ObjectP::kPlane, ObjectP::kPyramid3, ObjectP::kPyramid4, ObjectP::kSphere,
                         ObjectP::kCylinder, ObjectP::kCone, ObjectP::kTorus}) {
    // -1 stands for nothing measured yet. The first tolerance sets the count for this kind, and
    // the remaining three have to match it.
    int coarsest = -1;
    for (const double f : {10.0, 10.5, 10.99, ObjectP::kMaxFlatness}) {
      SceneX scene;
      auto* p = new ObjectP(&scene, "p");
      p->setPrimitiveType(kind);
      p->setPrimVal1(40);
      p->setPrimVal2(30);
      p->setPrimVal3(20);
      // Only the render tolerance is set, so the mesh is requested at detail 1. It is set before
      // the first request because on its own it does not make an existing mesh stale.
      p->setFlatnessRender(f);
      const GeometryInterface* mesh = p->geometry(1, nullptr);
      ASSERT_NE(mesh, nullptr);
      // Checked apart from the equality below, which four empty meshes would pass as well.
      EXPECT_GT(mesh->elementCount(), 0) << "kind " << kind << " tolerance " << f;
      if (coarsest < 0) coarsest = mesh->elementCount();
      EXPECT_EQ(mesh->elementCount(), coarsest) << "kind " << kind << " tolerance " << f;
    }
  }
}

TEST_F(ObjectPTest, PartSwitchesAndTheClosedTest) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "p");
  // There are six switches. An index past them reads as on, and trying to switch it off changes
  // nothing.
  EXPECT_TRUE(p->getFaceOn(7));
  p->setFaceOn(7, false);
  EXPECT_TRUE(p->getFaceOn(7));
  // Each row switches one part off and says whether the shape still counts as closed. Only parts
  // the kind has matter: losing part 2 opens a cylinder, but part 3 is beyond it and makes no
  // difference. The sphere, the custom mesh and the unknown kind 42 stay closed with part 0 off.
  const struct {
    int kind;
    int switchOff;
    bool closed;
  } cases[] = {{ObjectP::kCube, 3, false},
               {ObjectP::kCylinder, 3, true},
               {ObjectP::kCylinder, 2, false},
               {ObjectP::kCone, 1, false},
               {ObjectP::kCone, 2, true},
               {ObjectP::kPyramid3, 3, false},
               {ObjectP::kPyramid3, 4, true},
               {ObjectP::kPyramid4, 4, false},
               {ObjectP::kSphere, 0, true},
               {ObjectP::kCustom, 0, true},
               {42, 0, true}};
  for (const auto& c : cases) {
    // One object serves all rows, so all six switches are written each time. Otherwise the part
    // switched off by the row before would stay off.
    for (int i = 0; i < 6; ++i) p->setFaceOn(i, i != c.switchOff);
    p->setPrimitiveType(c.kind);
    EXPECT_EQ(p->areAllPartsBuilt(), c.closed) << c.kind << " " << c.switchOff;
  }
  EXPECT_STREQ(ObjectP::kindName(42), "CUSTOM");
}

TEST_F(ObjectPTest, GeometryIsBuiltOncePerChangeAndPerDetail) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "ball");
  p->setPrimitiveType(ObjectP::kSphere);
  p->setPrimVal1(10);
  p->makeDirty(Object::kMeshStale);
  unsigned stamp = 0;
  // The object holds one mesh at a time, so changing the detail rebuilds it even if that detail
  // was built before. The counter starts at 1 and goes 2, 2, 3, 3, 4, 4, while the vertex count
  // moves between 561 and 231.
  const struct {
    const char* step;
    int level;
    unsigned stamp;  // the counter after the request
    int vertices;
  } steps[] = {{"first render request builds", 1, 2, 17 * 33},    {"asking again does not", 1, 2, 17 * 33},
               {"preview detail rebuilds", 0, 3, 11 * 21},        {"and preview again does not", 0, 3, 11 * 21},
               {"back to render detail rebuilds", 1, 4, 17 * 33}, {"render again does not", 1, 4, 17 * 33}};
  for (const auto& s : steps) {
    ASSERT_NE(p->geometry(s.level, &stamp), nullptr) << s.step;
    EXPECT_EQ(stamp, s.stamp) << s.step;
    EXPECT_EQ(p->getMesh().vertexCount(), s.vertices) << s.step;
  }
  // A change rebuilds once.
  p->makeDirty(Object::kMeshStale);
  // Asked twice after one change, the mesh is built once: the counter goes from 4 to 5 and not to
  // 6.
  p->geometry(1, &stamp);
  p->geometry(1, &stamp);
  EXPECT_EQ(stamp, 5u);
  // The render tolerance alone leaves the mesh in hand; the preview
  // tolerance marks it stale.
  p->setFlatnessRender(0.25);
  p->geometry(1, &stamp);
  EXPECT_EQ(stamp, 5u);
  // The request is for render detail, yet the preview tolerance is what triggers this build. The
  // build then picks up the render tolerance set earlier, so the count rises from 17 * 33 to 21 *
  // 41.
  p->setFlatnessPreview(2.0);
  p->geometry(1, &stamp);
  EXPECT_EQ(stamp, 6u);
  EXPECT_EQ(p->getMesh().vertexCount(), 21 * 41);  // n = 18 from the new render tolerance

  // Bounds follow only when bit 2 asks for them.
  const Bounds3 before = p->localBounds(1);
  EXPECT_NEAR(before.maxX, 10, 1e-9);
  p->setPrimVal1(20);
  // Only the mesh bit is raised. localBounds therefore still answers 10, the radius from before,
  // until computeBounds is called outright and brings it to 20.
  p->makeDirty(Object::kMeshStale);
  EXPECT_DOUBLE_EQ(p->localBounds(1).maxX, before.maxX);
  EXPECT_EQ(p->computeBounds(1), 0);
  EXPECT_NEAR(p->localBounds(1).maxX, 20, 1e-6);
}

TEST_F(ObjectPTest, BuildMovesThePivotToTheMiddleKeepingThePlace) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "slab");
  p->setPrimitiveType(ObjectP::kCube);
  p->setPrimVal1(10);
  p->setPrimVal2(10);
  p->setPrimVal3(10);
  // A cube of size 10 reaches from -5 to 5, so with the other five faces off what is built is a
  // flat square whose middle is (0, 0, 5).
  for (int i = 0; i < 6; ++i) p->setFaceOn(i, i == 0);  // the front alone, at z = 5
  p->localTransform().setTranslation(Vector3(1, 2, 3));
  p->localTransform().setRotation(Vector3(0, 30, 0));
  // The complete placement is kept before the build. Under a 30 degree turn, moving the pivot
  // alone would shift the object, so the build has to make up for it in the translation.
  const Matrix4 placed = p->localTransform().matrix();
  p->makeDirty(Object::kMeshStale);
  p->geometry(0, nullptr);
  EXPECT_LT(distance(p->localTransform().origin(), Vector3(0, 0, 5)), 1e-9);
  EXPECT_LT(error(p->localTransform().matrix(), placed), 1e-12);
  EXPECT_LT(distance(p->localTransform().matrix().origin(), placed.origin()), 1e-9);

  // These kinds build nothing, but it still counts as a build: the result is an empty mesh rather
  // than null, the counter goes up by one, and the pivot returns to the origin instead of keeping
  // the cube's (0, 0, 5).
  for (int kind : {ObjectP::kDisk, ObjectP::kNull}) {
    p->setPrimitiveType(kind);
    p->makeDirty(Object::kMeshStale);
    const unsigned stamp = p->getTimeStamp();
    ASSERT_NE(p->geometry(0, nullptr), nullptr);
    EXPECT_EQ(p->getMesh().vertexCount(), 0);
    EXPECT_EQ(p->getTimeStamp(), stamp + 1);
    EXPECT_LT(distance(p->localTransform().origin(), Vector3::zero()), 1e-12);
  }
}

TEST_F(ObjectPTest, AnImportedMeshIsNeverRegenerated) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "imported");
  fold(p->getMesh());
  // Both bits are raised to tempt a rebuild. The object's kind was left at custom, so there are no
  // sizes to build from, and regenerating would throw away the mesh that was put in.
  p->makeDirty(Object::kMeshStale | Object::kBoundsStale);
  EXPECT_FALSE(p->needToRebuild(0));
  EXPECT_FALSE(p->needToRebuild(1));
  EXPECT_EQ(p->rebuildContents(1), 0);
  EXPECT_EQ(p->geometry(1, nullptr)->elementCount(), 2);
  // The bounds still follow the mesh: -1 is the depth of the triangle's outer corner.
  EXPECT_DOUBLE_EQ(p->localBounds(0).minZ, -1);
}

TEST_F(ObjectPTest, ElementMaterialsFallBackToTheDefault) {
  SceneX scene;
  // New slots name this material, so it must exist in the scene for the fallback to give something
  // other than null.
  auto* fallback = new MaterialX(&scene, "defaultMtl");
  auto* glass = new MaterialX(&scene, "glass");
  auto* p = new ObjectP(&scene, "p");
  fold(p->getMesh());
  // An element's property picks its material slot. 9 lies outside the six slots and tests the
  // fallback.
  p->getMesh().elements.data[1].property = 9;
  p->setMtlListName(0, "glass", true);
  EXPECT_EQ(p->getElementMtl(0, true), glass);
  EXPECT_EQ(p->getElementMtl(1, true), fallback);   // slot 9 does not exist
  EXPECT_EQ(p->getElementMtl(0, false), fallback);  // the back slot names defaultMtl
  // The call that fills a whole array has to agree with the one that looks up a single element, on
  // the front and on the back.
  for (bool front : {true, false}) {
    SurfaceMaterial* all[2] = {};
    p->getElementMtls(front, all, 2);
    EXPECT_EQ(all[0], p->getElementMtl(0, front));
    EXPECT_EQ(all[1], p->getElementMtl(1, front));
  }
  EXPECT_EQ(p->getMtlListMtl(0, true), glass);
  EXPECT_EQ(p->getMtlListMtl(6, true), nullptr);
  EXPECT_EQ(p->getMtlListName(-1, true), nullptr);
  p->setMtlListName(1, "not yet", true);
  // The slot holds the name, but the scene has no such material, so the lookup gives null. Unlike
  // the element lookup, this one does not fall back to the default.
  EXPECT_EQ(p->getMtlListMtl(1, true), nullptr);

  // Back faces show only if a material on the asked side lets light through. The front slot names
  // glass, so transparency there turns the answer for the front, while the back still uses the
  // opaque default.
  EXPECT_FALSE(p->showsBackFacingGeom(true));
  glass->setTransparency(0.3);
  EXPECT_TRUE(p->showsBackFacingGeom(true));
  EXPECT_FALSE(p->showsBackFacingGeom(false));

  auto* twin = new ObjectP(&scene, "twin");
  EXPECT_FALSE(p->equivTest(1, twin));
  twin->setMtlListName(0, "glass", true);
  twin->setMtlListName(1, "not yet", true);
  // With 1 the comparison goes by the materials: the twin has no mesh at all and still matches
  // once slots 0 and 1 agree. With 0 the two remain different.
  EXPECT_TRUE(p->equivTest(1, twin));
  EXPECT_FALSE(p->equivTest(0, twin));
  glass->rename("crystal");  // references follow the rename on both sides
  EXPECT_TRUE(p->equivTest(1, twin));

  // Flags from before are cleared first, so the ones found up afterwards come from this one call.
  scene.clearUsedFlags();
  p->determineUsed();
  EXPECT_TRUE(glass->used && fallback->used);
  p->resetAllMtls();
  EXPECT_EQ(p->getElementMtl(0, true), fallback);
}

TEST_F(ObjectPTest, CopiesIntoAnotherSceneSettleMaterialsByMode) {
  // What a mode does when the target already has a material called gold. 0 overwrites its
  // settings, 1 and 4 leave it alone and use it, and 2 adds a copy under another name and points
  // the slot there.
  const struct {
    int mode;
    bool settingsTaken;  // the target's "gold" took the source's settings
    bool newMaterial;    // the slot names a new copy
  } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}, {4, false, false}};
  for (const auto& c : cases) {
    SceneX source, target;
    auto* gold = new MaterialX(&source, "gold");
    gold->setSpecular(7, 0.2);
    auto* p = new ObjectP(&source, "p");
    p->setPrimitiveType(ObjectP::kCube);
    p->setMtlListName(0, "gold", true);
    p->setMtlListName(1, "gold", true);
    p->setMtlListName(2, "nothing", true);
    auto* theirs = new MaterialX(&target, "gold");
    // Counted after the target's own gold is in place, so the difference later on is what the copy
    // alone added.
    const int materialsBefore = target.materialCount();

    auto* copy = new ObjectP(&target, p, c.mode);
    EXPECT_EQ(exponentOf(theirs), c.settingsTaken ? 7 : 80) << c.mode;
    EXPECT_EQ(target.materialCount(), materialsBefore + (c.newMaterial ? 1 : 0)) << c.mode;
    const char* slot0 = copy->getMtlListName(0, true)->name();
    EXPECT_EQ(std::strcmp(slot0, "gold") != 0, c.newMaterial) << c.mode << " " << slot0;
    // Slots naming one material share its copy.
    EXPECT_STREQ(copy->getMtlListName(1, true)->name(), slot0);
    // A name that is no material becomes the default.
    EXPECT_STREQ(copy->getMtlListName(2, true)->name(), "defaultMtl");
    // The reference must resolve in the target. One still tied to the source's registry would find
    // the wrong material, or dangle once that scene is gone.
    EXPECT_EQ(copy->getMtlListName(0, true)->registry(), &target.memberRegistry());
    EXPECT_EQ(copy->getDirtyFlags() & 3u, 3u);
    EXPECT_EQ(copy->getTimeStamp(), 1u);
    int kind;
    unsigned stamp;
    // The copy keeps its primitive type, but its packed geometry reports kind 0, so that state is
    // not carried over from the source.
    copy->packedGeometry(kind, stamp);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(copy->getPrimitiveType(), ObjectP::kCube);
  }
}

TEST_F(ObjectPTest, CopyingCreatesMissingMaterialsAndNeverLeaksForeignReferences) {
  SceneX source;
  new MaterialX(&source, "gold");
  auto* p = new ObjectP(&source, "p");
  p->setMtlListName(0, "gold", true);
  // The target has no gold this time. Mode 0 creates it and mode 5 does not, leaving a name
  // without a material. In both cases the slot keeps the name and belongs to the target's
  // registry.
  for (int mode : {0, 5}) {
    SceneX target;
    auto* copy = new ObjectP(&target, p, mode);
    EXPECT_STREQ(copy->getMtlListName(0, true)->name(), "gold");
    EXPECT_EQ(copy->getMtlListName(0, true)->registry(), &target.memberRegistry());
    EXPECT_EQ(target.material("gold") != nullptr, mode == 0) << mode;
    // The named copy into a third scene names its own registry as well.
    SceneX third;
    // The copy is copied on, so its references have already changed registry once and must do so
    // again.
    auto* named = new ObjectP(&third, "again", copy);
    EXPECT_EQ(named->getMtlListName(0, true)->registry(), &third.memberRegistry());
  }
}

TEST_F(ObjectPTest, AssignmentAndReplaceRefOntoAMemberOfTheSameName) {
  SceneX source, target;
  auto* gold = new MaterialX(&source, "gold");
  gold->setSpecular(3, 0.2);
  auto* p = new ObjectP(&source, "p");
  p->setPrimitiveType(ObjectP::kTorus);
  p->setMtlListName(0, "gold", true);
  p->setPrimVal1(77);
  auto* theirs = new MaterialX(&target, "gold");
  auto* existing = new ObjectP(&target, "p");
  const unsigned stamp = existing->getTimeStamp();

  // replaceRef comes before the assignment because it must leave the target's gold at 80.
  // Assignment takes over the settings of the source's material, after which 80 could no longer be
  // seen.
  existing->replaceRef(*p);
  EXPECT_EQ(existing->getPrimVal1(), 77);
  EXPECT_EQ(exponentOf(theirs), 80);
  EXPECT_EQ(existing->getTimeStamp(), stamp + 1);
  // The slot leads to the target's own gold, found by name, and not to the source's.
  EXPECT_EQ(existing->getMtlListMtl(0, true), theirs);

  *existing = *p;
  EXPECT_EQ(exponentOf(theirs), 3);
  // Both ways of replacing the contents count as one change each, so whoever compares counters
  // sees that the geometry may be different.
  EXPECT_EQ(existing->getTimeStamp(), stamp + 2);
  int kind;
  unsigned packed;
  existing->packedGeometry(kind, packed);
  EXPECT_EQ(packed, existing->getTimeStamp());
}

TEST_F(ObjectPTest, GroupNumberComesFromTheParentGroupsName) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "p");
  EXPECT_EQ(p->getGroupNum(), 0);
  new Group(&scene, "|TORVA_GROUP12");
  p->setParent("|TORVA_GROUP12");
  EXPECT_EQ(p->getGroupNum(), 12);
  new Group(&scene, "|TORVA_GROUPx");
  p->setParent("|TORVA_GROUPx");
  // No digits follow the prefix, so the answer is 0, the same as for an object without a parent.
  EXPECT_EQ(p->getGroupNum(), 0);
}

TEST_F(ObjectPTest, ScaleVerticesWorksAboutAWorldPoint) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "p");
  p->getMesh().addVertex(Vector3(1, 0, 0));
  p->localTransform().setTranslation(Vector3(10, 0, 0));
  // The point is given in world space. The object sits at x = 10, so the point is its local
  // origin: the vertex, at 11 in the world, moves to 13, which is 3 locally.
  EXPECT_EQ(p->scaleVertices(Vector3(10, 0, 0), 3), 0);
  EXPECT_LT(distance(p->getMesh().vertices.data[0], Vector3(3, 0, 0)), 1e-12);
  // A zero scale flattens x, so a world point can no longer be taken back into the object. The
  // call reports -1 and must not have moved a vertex by then.
  p->localTransform().setScale(Vector3(0, 1, 1));
  EXPECT_EQ(p->scaleVertices(Vector3::zero(), 2), -1);
  EXPECT_LT(distance(p->getMesh().vertices.data[0], Vector3(3, 0, 0)), 1e-12);
}

TEST_F(ObjectPTest, HardShadingAngleAppliedRemakesTheNormals) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "p");
  fold(p->getMesh());
  p->setHardShadingAngle(100, true);  // the fold is smoothed
  // The fold bends by 90 degrees, less than 100, so its two faces share normals and each of the
  // five vertices has one.
  EXPECT_EQ(p->getMesh().normalCount(), 5);
  p->setHardShadingAngle(45, true);  // the fold is a crease
  // Now 90 is over the limit. The two vertices on the edge need one normal per face, which makes 4
  // for the quad and 3 for the triangle.
  EXPECT_EQ(p->getMesh().normalCount(), 7);
  // Without the second argument set, the angle is only stored and the seven normals stay as they
  // are.
  p->setHardShadingAngle(100, false);
  EXPECT_EQ(p->getMesh().normalCount(), 7);
}

// A file that gives no vertex and no element is no model: loading it fails
// and leaves the object as it was, also when it gave normals or texture
// vertices on their own.
TEST_F(ObjectPTest, AModelFileWithoutGeometryFailsToLoad) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"one line of 100,000 characters", std::string(100000, 'v')},
      {"comments and groups", "# nothing\ng part\nusemtl red\n"},
      {"normals and texture vertices only", "vn 0 0 1\nvt 0.5 0.5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = std::string(HALVOREN_TEST_TMP) + "/objectp_empty.obj";
    // Binary mode writes the bytes exactly as given. All cases reuse the same path, and opening
    // for writing empties it first.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.text.data(), 1, c.text.size(), f);
    std::fclose(f);
    SceneX scene;
    auto* p = new ObjectP(&scene, "p");
    fold(p->getMesh());
    // Counts are taken before the load because the last case brings normals and texture vertices,
    // which must not slip into the mesh when the file is refused.
    const int normals = p->getMesh().normalCount(), textures = p->getMesh().textureVertexCount();
    const unsigned stamp = p->getTimeStamp();
    AFileSpec file(path.c_str(), 0, 0);
    // The capture has to exist before the load, or the message would be gone by the time it is
    // looked for.
    DiagnosticsCapture capture;
    EXPECT_NE(p->loadGeometry(file), 0);
    EXPECT_TRUE(capture.contains("holds no geometry"));
    EXPECT_EQ(p->getTimeStamp(), stamp);
    EXPECT_TRUE(p->getFilename().isEmpty());
    EXPECT_EQ(p->getMesh().vertexCount(), 5);
    EXPECT_EQ(p->getMesh().elementCount(), 2);
    EXPECT_EQ(p->getMesh().normalCount(), normals);
    EXPECT_EQ(p->getMesh().textureVertexCount(), textures);
  }
}

TEST_F(ObjectPTest, GeometryFilesRoundTripAndFailuresChangeNothing) {
  SceneX scene;
  auto* p = new ObjectP(&scene, "p");
  fold(p->getMesh());
  p->getMesh().addVertex(Vector3(9, 9, 9));  // unused: not written
  AFileSpec file((std::string(HALVOREN_TEST_TMP) + "/objectp_fold.obj").c_str(), 0, 0);
  ASSERT_EQ(p->saveGeometry(file), 0);

  auto* q = new ObjectP(&scene, "q");
  const unsigned stamp = q->getTimeStamp();
  AFileSpec missing((std::string(HALVOREN_TEST_TMP) + "/no/such/file.obj").c_str(), 0, 0);
  // The failing load comes first, while the object is still fresh, so a counter or file name that
  // changed could only come from the failure.
  EXPECT_NE(q->loadGeometry(missing), 0);
  EXPECT_EQ(q->getTimeStamp(), stamp);
  EXPECT_TRUE(q->getFilename().isEmpty());
  EXPECT_EQ(q->loadGeometry(file), 0);
  EXPECT_EQ(q->getTimeStamp(), stamp + 1);
  EXPECT_TRUE(q->getFilename() == file);
  // Five and not six: the point at (9, 9, 9) belongs to no element and was left out of the file.
  ASSERT_EQ(q->getMesh().vertexCount(), 5);
  ASSERT_EQ(q->getMesh().elementCount(), 2);
  // Corners are compared by position through their indices, because the writer may number vertices
  // differently. Exact equality is fair, as the coordinates are whole numbers that text holds
  // without loss.
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < p->getMesh().elements.data[e].count; ++k)
      EXPECT_EQ(q->getMesh().vertices.data[q->getMesh().elements.data[e].vertices[k]],
                p->getMesh().vertices.data[p->getMesh().elements.data[e].vertices[k]]);

  // copyGeometry takes the mesh and makes normals with this object's angle.
  auto* r = new ObjectP(&scene, "r");
  r->setHardShadingAngle(45, false);
  r->copyGeometry(p);  // p's angle is -1: the source's "as loaded" angle wins
  EXPECT_EQ(r->getMesh().elementCount(), 2);
  EXPECT_EQ(r->getTimeStamp(), 2u);
  EXPECT_EQ(r->getMesh().normalCount(), 7);  // -1 means 89.9 degrees: a crease at 90
}
