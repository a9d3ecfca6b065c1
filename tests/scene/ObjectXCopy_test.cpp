// The extruded object as a member: its copies under every mode, operator=
// and replaceRef, its stored lines read back, and the queries layouts and
// the software renderer make of it.
#include <gtest/gtest.h>

#include <string>

#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileT.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "tests/scene/ProfileTestSupport.h"

namespace {

using profiletest::add;
using profiletest::square;

// A face, a wall bevel, a style and an object with settings of their own.
struct Source {
  SceneX scene{"source"};
  ProfileI* face;
  ObjectXStyle* style;
  ObjectX* object;

  // The wall is a single straight line from (0, 0) to (0, 100), the face one square outline. One
  // outline and depth 30 are the marks by which the tests later recognise the source's face and
  // style. The tiling, edge and flatness numbers differ from one another, so two settings swapped
  // in a copy would show.
  Source() {
    auto* wall = new ProfileI(&scene, "wall");
    Curve2 c;
    for (Vector2 p : {Vector2(0, 0), Vector2(0, 100)}) c.appendPoint(p);
    c.computeLength();
    CompositeCurve2 path;
    path.curves.add(c);
    add(*wall->profileGeom(), path);
    style = new ObjectXStyle(&scene, "style", 15);
    style->setDepth(30);
    style->setPerimProfile("wall");
    face = new ProfileI(&scene, "face");
    add(*face->profileGeom(), square(0, 0, 40));
    object = new ObjectX(&scene, "object");
    object->setFaceProfile("face");
    object->setStyle("style");
    object->setMeshingOn(true);
    object->setTileResolution({7, 8}, {3, 4});
    object->setEdgeMeshing(6, 2);
    object->setFlatnessPreview(1.5);
    object->setFlatnessRender(0.25);
    object->setMitreFan(1);
  }
};

// Leaves the names of face and style out of the comparison, since a copy may refer to face.1 where
// the source has face.
void expectSameSettings(const ObjectX& copy, const ObjectX& source) {
  EXPECT_EQ(copy.getMeshingOn(), source.getMeshingOn());
  EXPECT_EQ(copy.getFlatnessPreview(), source.getFlatnessPreview());
  EXPECT_EQ(copy.getFlatnessRender(), source.getFlatnessRender());
  EXPECT_EQ(copy.getMitreFan(), source.getMitreFan());
  // The stored settings: the object's own lines after the face and style.
  const std::string a = stateText(copy, false), b = stateText(source, false);
  // Cuts both texts at flatPreview, behind the face and style lines. If the word were absent from
  // either, find would give npos and substr would throw, so the test cannot pass on two empty
  // tails.
  EXPECT_EQ(a.substr(a.find("flatPreview")), b.substr(b.find("flatPreview")));
}

// Where a copy's references lead in the target scene.
struct ModeCase {
  int mode;
  bool targetHolds;       // the target already has a face and a style of the source's names
  const char* faceName;   // the name the copy's face has
  bool faceIsTargets;     // it is the member the target had
  bool faceOverwritten;   // which then took the source's outline
  const char* styleName;  // likewise for the style
  bool styleIsTargets;
  bool styleOverwritten;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode << (c.targetHolds ? " into a scene holding the names" : " into an empty scene");
}

class ObjectXModes : public ::testing::TestWithParam<ModeCase> {};

// Tells members apart by content: the target's own face has two outlines and its style depth 7,
// the source's one outline and depth 30. What the copy refers to afterwards shows whether a member
// was shared, overwritten or made new.
TEST_P(ObjectXModes, SettleTheFaceAndTheStyle) {
  const ModeCase& c = GetParam();
  Source s;
  SceneX target("target");
  ProfileI* oldFace = nullptr;
  ObjectXStyle* oldStyle = nullptr;
  if (c.targetHolds) {
    oldFace = new ProfileI(&target, "face");
    add(*oldFace->profileGeom(), square(0, 0, 5));
    add(*oldFace->profileGeom(), square(10, 0, 5));
    oldStyle = new ObjectXStyle(&target, "style", 15);
    oldStyle->setDepth(7);
  }
  auto* copy = new ObjectX(&target, s.object, c.mode);
  expectSameSettings(*copy, *s.object);
  EXPECT_TRUE(copy->getDirtyFlags() & Object::kMeshStale);
  EXPECT_EQ(copy->getTimeStamp(), 1u);

  Profile* face = copy->getFaceProfile();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->scene(), &target);
  EXPECT_STREQ(face->name(), c.faceName);
  EXPECT_EQ(face == oldFace, c.faceIsTargets);
  // One outline means the source's content, either written over the target's face (mode 0) or in a
  // new one (mode 2, face.1). Two remain where the target's face is taken as it is, as in mode 1.
  // The || binds tighter than the ?:.
  EXPECT_EQ(face->profileGeom()->outlines.count, c.faceOverwritten || !c.faceIsTargets ? 1 : 2);
  ObjectXStyle* style = copy->getExtrusionStyle();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->scene(), &target);
  EXPECT_STREQ(style->name(), c.styleName);
  EXPECT_EQ(style == oldStyle, c.styleIsTargets);
  EXPECT_EQ(style->getDepth(), c.styleOverwritten || !c.styleIsTargets ? 30 : 7);
  // Whatever the mode, the copy builds in its own scene.
  EXPECT_NE(copy->geometry(0, nullptr), nullptr);
}

// Mode 0 overwrites members of the same name, mode 1 refers to them, mode 2 makes both new under a
// suffixed name and mode 3 does so for the face alone. Modes 4 and 5 settle these two references
// as mode 1 does. In an empty target modes 0 and 1 both make copies under the old names.
INSTANTIATE_TEST_SUITE_P(Table, ObjectXModes,
                         ::testing::Values(ModeCase{0, false, "face", false, false, "style", false, false},
                                           ModeCase{0, true, "face", true, true, "style", true, true},
                                           ModeCase{1, false, "face", false, false, "style", false, false},
                                           ModeCase{1, true, "face", true, false, "style", true, false},
                                           ModeCase{2, true, "face.1", false, false, "style.1", false, false},
                                           ModeCase{3, true, "face.1", false, false, "style", true, false},
                                           ModeCase{4, true, "face", true, false, "style", true, false},
                                           ModeCase{5, true, "face", true, false, "style", true, false}));

TEST(ObjectXCopy, ANamedCopyKeepsReferencesAndMeshes) {
  Source s;
  // Builds the source first, so the vertex counts compared below are those of finished meshes.
  ASSERT_NE(s.object->geometry(0, nullptr), nullptr);
  const ObjectX& copy = *new ObjectX(&s.scene, "copy", s.object);
  EXPECT_EQ(copy.getFaceProfile(), s.face);
  EXPECT_EQ(copy.getExtrusionStyle(), s.style);
  expectSameSettings(copy, *s.object);
  EXPECT_EQ(copy.getMesh().vertexCount(), s.object->getMesh().vertexCount());
  EXPECT_EQ(copy.getCapMesh().vertexCount(), s.object->getCapMesh().vertexCount());
  EXPECT_EQ(copy.getTimeStamp(), 1u);
  EXPECT_TRUE(copy.getDirtyFlags() & Object::kBoundsStale);
  // The build stamps start again: the first request builds.
  EXPECT_TRUE(copy.needToRebuild(0));
}

// The source scene is still alive here, so a reference left pointing into it would work unnoticed;
// comparing scene() is what catches it.
TEST(ObjectXCopy, ACopiedSceneHoldsTheObjectWithItsReferencesInIt) {
  Source s;
  SceneX copy("copy", &s.scene);
  auto* object = dynamic_cast<ObjectX*>(copy.memberData("object"));
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->getFaceProfile(), nullptr);
  EXPECT_EQ(object->getFaceProfile()->scene(), &copy);
  ASSERT_NE(object->getExtrusionStyle(), nullptr);
  EXPECT_EQ(object->getExtrusionStyle()->scene(), &copy);
  EXPECT_NE(object->geometry(0, nullptr), nullptr);
}

TEST(ObjectXCopy, WithinOneSceneMode3GivesANewFaceAndTheSameStyle) {
  Source s;
  auto* copy = new ObjectX(&s.scene, s.object, 3);
  EXPECT_NE(copy->getFaceProfile(), s.face);
  EXPECT_EQ(copy->getExtrusionStyle(), s.style);
  EXPECT_EQ(s.object->getFaceProfile(), s.face);
}

// Mode 1, which in the table refers to a face the target already holds, makes a new one here as
// well: a ProfileT is tied to a character of its block by index, and each copy gets an index of
// its own.
TEST(ObjectXCopy, ATextCharacterCopiedWithinItsSceneGetsACharacterOfItsOwn) {
  Source s;
  auto* block = new TextBlock(&s.scene, "block");
  block->AddChar()->code = 'A';
  auto* glyph = new ProfileT(&s.scene, "glyph", block, 0);
  add(*glyph->profileGeom(), square(0, 0, 10));
  s.object->setFaceProfile("glyph");
  // (A mode-4 copy within its own scene would take over the source's name.)
  for (int mode : {1, 3}) {
    auto* copy = new ObjectX(&s.scene, s.object, mode);
    auto* face = dynamic_cast<ProfileT*>(copy->getFaceProfile());
    ASSERT_NE(face, nullptr) << mode;
    EXPECT_NE(face, glyph) << mode;
    // Each copy appends a character to the block, so the new face stands at the last index: 1 in
    // the first pass, 2 in the second.
    EXPECT_EQ(face->getCharIndex(), block->charCount() - 1) << mode;
    ASSERT_NE(copy->textCharacter(), nullptr) << mode;
    EXPECT_EQ(copy->textCharacter()->code, 'A') << mode;
    // The source keeps its outline and its character, under a new name.
    EXPECT_EQ(s.object->getFaceProfile(), glyph) << mode;
    EXPECT_EQ(glyph->getCharIndex(), 0) << mode;
  }
  EXPECT_EQ(block->charCount(), 3);
}

// Both ways leave the object with the target's own face and style, found by name, and take over
// the source's settings and mesh. They differ in what happens to those two members: operator=
// writes the source's content into them, replaceRef leaves them alone.
TEST(ObjectXCopy, OperatorAssignOverwritesAndReplaceRefRefers) {
  for (bool replace : {false, true}) {
    Source s;
    ASSERT_NE(s.object->geometry(0, nullptr), nullptr);
    SceneX target("target");
    auto* oldFace = new ProfileI(&target, "face");
    auto* oldStyle = new ObjectXStyle(&target, "style", 15);
    oldStyle->setDepth(7);
    ObjectX& object = *new ObjectX(&target, "object");
    // Read before the change, because the expected stamp is the object's own plus one, whatever
    // the source's may be.
    const unsigned before = object.getTimeStamp();
    if (replace)
      object.replaceRef(*s.object);
    else
      object = *s.object;
    const char* what = replace ? "replaceRef" : "operator=";
    expectSameSettings(object, *s.object);
    EXPECT_EQ(object.getTimeStamp(), before + 1) << what;
    EXPECT_EQ(object.getMesh().vertexCount(), s.object->getMesh().vertexCount()) << what;
    EXPECT_EQ(object.getFaceProfile(), oldFace) << what;
    EXPECT_EQ(object.getExtrusionStyle(), oldStyle) << what;
    EXPECT_EQ(oldFace->profileGeom()->outlines.count, replace ? 0 : 1) << what;
    EXPECT_EQ(oldStyle->getDepth(), replace ? 7 : 30) << what;
  }
}

// replaceRef refers to members the target has, but this target has neither, so a face and a style
// must be made in it instead of pointing into the source's scene.
TEST(ObjectXCopy, MissingReferencesOfAnAssignmentAreCopied) {
  Source s;
  SceneX target("target");
  ObjectX& object = *new ObjectX(&target, "object");
  object.replaceRef(*s.object);
  ASSERT_NE(object.getFaceProfile(), nullptr);
  EXPECT_EQ(object.getFaceProfile()->scene(), &target);
  ASSERT_NE(object.getExtrusionStyle(), nullptr);
  EXPECT_EQ(object.getExtrusionStyle()->scene(), &target);
}

TEST(ObjectXStored, AnObjectReadsBackAsItWasWritten) {
  Source s;
  s.scene.selectAdd(s.object);
  SceneX again("again");
  profiletest::reread(s.scene, again);
  auto* read = dynamic_cast<ObjectX*>(again.memberData("object"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(stateText(*read, true), stateText(*s.object, true));
  // Equal texts would also result if both sides dropped a line; these two searches make sure the
  // meshing and selection lines are really there.
  EXPECT_NE(stateText(*read, false).find("meshingOn 1\n"), std::string::npos);
  EXPECT_NE(stateText(*read, false).find("selected 1\n"), std::string::npos);
  EXPECT_NE(read->geometry(0, nullptr), nullptr);
}

// The outline spans 10 to 50 in y and gains 0.03 on each side in the measured box, which makes it
// 40 + 2 * 0.03 = 40.06 high. Half of that, 20.03, recurs in the figures below.
TEST(ObjectXMember, MeasuredBoundsOfATextCharacter) {
  Source s;
  auto* block = new TextBlock(&s.scene, "block");
  TextChar* c = block->AddChar();
  c->code = 'A';
  auto* glyph = new ProfileT(&s.scene, "glyph", block, 0);
  add(*glyph->profileGeom(), square(0, 10, 40));
  s.object->setFaceProfile("glyph");
  s.object->setMeshingOn(false);
  const Matrix4 placed = s.object->localTransform().matrix();
  Vector3 centre;
  const Bounds3 raw = s.object->getMeasuredBounds(&centre, true);
  EXPECT_NEAR(raw.maxY - raw.minY, 40.06, 1e-9);
  // No advance: the unit box.
  Bounds3 b = s.object->getMeasuredBounds(&centre, false);
  EXPECT_EQ(b.minX, -0.5);
  EXPECT_EQ(b.maxY, 0.5);
  c->width = 50;
  c->baseY = 5;
  c->baseShift = 2;
  b = s.object->getMeasuredBounds(&centre, false);
  // With an advance of 50 the box is as wide as the character, not the outline: it starts at
  // -20.03 and ends at 29.97 rather than at 20.03.
  EXPECT_NEAR(b.minX, -20.03, 1e-9);
  EXPECT_NEAR(b.maxX, -20.03 + 50, 1e-9);
  // baseY lowers both ends, baseShift raises the top alone: 9.97 - 5 = 4.97 below and 50.03 - 5 +
  // 2 = 47.03 above.
  EXPECT_NEAR(b.minY, 10 - 0.03 - 5, 1e-9);
  EXPECT_NEAR(b.maxY, 50 + 0.03 - 5 + 2, 1e-9);
  EXPECT_NEAR(b.maxZ, 15, 1e-9);
  EXPECT_NEAR(centre.y, 2 + 20.03, 1e-9);
  const Bounds3 v3 = s.object->getMeasuredBounds_V3();
  EXPECT_EQ(v3.minX, 0);
  EXPECT_EQ(v3.maxX, 50);
  EXPECT_NEAR(v3.minY, 9.97, 1e-9);
  EXPECT_TRUE(s.object->localTransform().matrix() == placed);
}

TEST(ObjectXMember, ShadingRecordsComeFromTheWorldArrays) {
  Source s;
  s.object->setMeshingOn(false);
  // The world arrays rebuild a stale mesh first.
  const qrArrayClass<Vector3>& world = s.object->getWorldVertex(nullptr, true, true);
  ASSERT_GT(world.count, 0);
  EXPECT_EQ(world.count, s.object->getMesh().vertexCount());
  EXPECT_EQ(s.object->getWorldUGradient().count, s.object->getMesh().textureVertexCount());
  EXPECT_FALSE(s.object->getDirtyFlags() & Object::kWorldStale);
  ShadingInfo sample;
  // Lies past the end of the mesh: the call must pull the index back to the last element and write
  // it into the sample, which is why the sample is checked as well as the record.
  sample.element = s.object->getMesh().elementCount() + 5;
  sample.subTriangle = 0;
  ShadingInterpTriangle record;
  s.object->getShadingInterpTriangle(&sample, &record);
  EXPECT_EQ(sample.element, s.object->getMesh().elementCount() - 1);
  EXPECT_EQ(record.object, s.object);
  // A move of the object turns the world arrays stale; the next request
  // carries the vertices along.
  s.object->localTransform().setTranslation(Vector3(100, 0, 0));
  s.object->makeDirty(Object::kWorldStale);
  // Copied by value and still in the object's own space. The object sits unturned at the top of
  // the scene, so its world position is just x + 100.
  const Vector3 first = s.object->getMesh().vertices.data[0];
  EXPECT_NEAR(s.object->getWorldVertex(nullptr, true, true).data[0].x, first.x + 100, 1e-9);
}

}  // namespace
