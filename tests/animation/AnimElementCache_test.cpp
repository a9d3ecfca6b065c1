// The element record: its block written, read back and written again byte
// for byte; numbered references; the version-3 origin correction; lines a
// bad file may hold; tweaks, baked lists, renames and the animated flag
// across segments.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimTestSupport.h"

using namespace animtest;

namespace {

// The lines of a text without their indentation.
std::string unindented(const std::string& text) {
  // Blank lines are dropped and each kept line ends in a newline, even when the text's last line
  // had none. Only leading spaces go; the double spaces inside the camera lines stay and are
  // compared.
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const size_t first = text.find_first_not_of(' ', at);
    if (first < end) out += text.substr(first, end - first) + "\n";
    at = end + 1;
  }
  return out;
}

// The block of an untouched record between its begin and end lines. The end line is left out so
// that each test can add it, and no element line appears because a fresh record refers to nothing.
const char kFreshBody[] =
    "isInherited \"true\"\n"
    "isAnimated \"true\"\n"
    "startTranslate 0.000000 0.000000 0.000000\n"
    "startRotate 0.000000 0.000000 0.000000\n"
    "startScale 1.000000 1.000000 1.000000\n"
    "startOrigin 0.000000 0.000000 0.000000\n"
    "tweakTranslate 0.000000 0.000000 0.000000\n"
    "tweakRotate 0.000000 0.000000 0.000000\n"
    "tweakScale 1.000000 1.000000 1.000000\n"
    "tweakOrigin 0.000000 0.000000 0.000000\n"
    "cameraCache  0.000000 0.000000 100.000000  0.000000 0.000000 0.000000  100.000000 0.000000 0.000000 0.000000\n"
    "tweakCameraCacheUsed 0\n"
    "tweakCameraCache  0.000000 0.000000 100.000000  0.000000 0.000000 0.000000  100.000000 0.000000 0.000000 "
    "0.000000\n"
    "reverseArch 0\n";

TEST(AnimElementCacheStream, AFreshRecordWritesItsDefaults) {
  SceneX scene;
  AnimElementCache record(&scene, 4, 0);
  EXPECT_EQ(unindented(write(record)), std::string("begin AnimElementCache\n") + kFreshBody + "end AnimElementCache\n");
}

// Every field away from its default, for a record of each element kind.
void fill(AnimElementCache& r) {
  // Both flags start out true, so false is the value that shows they were written and read.
  r.isInherited = false;
  r.isAnimated = false;
  // The numbers here need no more than the six decimals the block writes, so the text loses
  // nothing and a second writing can match the first exactly.
  r.startTransform.setTranslation(Vector3(1.5, -2.25, 3));
  // The 370 lies past a full turn, which takes the round trip outside the range of 0 to 360.
  r.startTransform.setRotation(Vector3(10, 20, 370));
  r.startTransform.setScale(Vector3(2, 0.5, 1));
  r.startTransform.setOrigin(Vector3(0.125, 0, -4));
  r.tweakTransform.setTranslation(Vector3(-1, 0, 1));
  r.tweakTransform.setRotation(Vector3(0, -45, 0));
  r.tweakTransform.setScale(Vector3(1, 3, 0.25));
  r.cameraCache.eye = Vector3(5, 6, 7);
  r.cameraCache.distance = 42.5;
  r.cameraCache.roll = -3;
  r.tweakCameraCacheUsed = true;
  r.tweakCameraCache.target = Vector3(-1, -2, -3);
  r.tweakCameraCache.tumbleUpDown = 15;
  r.reverseArch = true;
}

struct ElementCase {
  const char* what;
  const char* line;  // the element line the block must hold
  // Makes the record refer to the element of this kind. It is a plain function pointer, which the
  // lambdas below convert to because they capture nothing.
  void (*point)(AnimElementCache&, SceneX&);
};

// GoogleTest finds this overload through the namespace of the type and shows the case's name where
// it would otherwise print raw bytes.
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.what; }

class ElementRoundTrip : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementRoundTrip, WritesReadsAndWritesTheSameBytes) {
  SceneX scene;
  // The quotes in the name make the writer escape them and the reader undo that; the expected line
  // holds a backslash before each inner quote. The members are made before the reading, since the
  // block names its element and the name is looked up in the scene.
  new ObjectP(&scene, "box \"1\"");
  new CameraX(&scene, "cam");
  new Group(&scene, "grp");
  AnimElementCache original(&scene, 4, 0);
  fill(original);
  GetParam().point(original, scene);
  const std::string first = write(original);
  EXPECT_NE(unindented(first).find(GetParam().line), std::string::npos) << first;
  AnimElementCache copy(&scene, 4, 0);
  EXPECT_EQ(read(copy, body(first)), 0);
  // Comparing the second text with the first covers every field the block holds, with no need to
  // list them here.
  EXPECT_EQ(write(copy), first);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ElementRoundTrip,
                         ::testing::Values(ElementCase{"object", "object \"box \\\"1\\\"\"\n",
                                                       [](AnimElementCache& r, SceneX& s) {
                                                         r.setObject(static_cast<Object*>(s.object(0)));
                                                       }},
                                           ElementCase{"camera", "camera \"cam\"\n",
                                                       [](AnimElementCache& r, SceneX& s) {
                                                         r.setCamera(static_cast<Camera*>(s.camera(0)));
                                                       }},
                                           ElementCase{"group", "group \"grp\"\n", [](AnimElementCache& r, SceneX& s) {
                                                         r.setGroup(static_cast<Group*>(s.group("grp")));
                                                       }}));

TEST(AnimElementCacheStream, NumberedReferencesAreIndicesAndReadBackAsPlaceholders) {
  SceneX scene;
  for (const char* n : {"a", "b", "c", "d"}) new ObjectP(&scene, n);
  AnimElementCache record(&scene, 4, 0);
  // Object 3 is "d", counted from zero, and its index is written where the name would stand.
  record.setObject(static_cast<Object*>(scene.object(3)));
  const std::string preset = write(record, true);
  EXPECT_NE(preset.find("object \"3\"\n"), std::string::npos);

  SceneX target;
  AnimElementCache placed(&target, 4, 0);
  EXPECT_EQ(read(placed, body(preset), true), 0);
  ASSERT_NE(placed.getObject(), nullptr);
  // The target scene was empty, so the reader made one object and named it after the number, not
  // after "d".
  EXPECT_STREQ(placed.getObject()->name(), "3");
  EXPECT_EQ(target.objectCount(), 1);

  // Without the flag an unknown name is ignored and makes nothing.
  SceneX plain;
  AnimElementCache ignored(&plain, 4, 0);
  EXPECT_EQ(read(ignored, body(preset)), 0);
  EXPECT_EQ(ignored.getObject(), nullptr);
  EXPECT_EQ(plain.objectCount(), 0);
}

TEST(AnimElementCacheStream, OnlyTheWordFalseClearsAFlag) {
  // The word counts with or without quotes but only in lower case; "FALSE" and even 0 read as
  // true.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"\"false\"", false}, {"false", false}, {"\"FALSE\"", true}, {"0", true}, {"\"true\"", true}};
  for (const auto& [token, expected] : cases) {
    SceneX scene;
    AnimElementCache record(&scene, 4, 0);
    // Both flags start at the opposite of the expected value, so a line that was skipped would
    // fail the test.
    record.isAnimated = !expected;
    record.isInherited = !expected;
    read(record, std::string("isAnimated ") + token + "\nisInherited " + token + "\nend AnimElementCache\n");
    EXPECT_EQ(record.isAnimated, expected) << token;
    EXPECT_EQ(record.isInherited, expected) << token;
  }
}

TEST(AnimElementCacheStream, LinesThatWouldSpoilATransformAreRefused) {
  // The list covers values that are not finite, 1e999 being too large for a double, lines with too
  // few numbers, a word in place of a number, a zero in the tweak's scale and an end line with the
  // wrong name.
  const char* bad[] = {
      "startTranslate nan 0 0",
      "startRotate 1e999 0 0",
      "startScale 1 1",
      "startOrigin 0 inf 0",
      "tweakScale 1 0 1",
      "tweakScale 1 -nan 1",
      "tweakRotate 0 0 x",
      "cameraCache  0 0 nan  0 0 0  100 0 0 0",
      "tweakCameraCache  0 0 100  0 0 0  100 0 0",
      "tweakCameraCacheUsed maybe",
      "end SomethingElse",
  };
  for (const char* line : bad) {
    SceneX scene;
    AnimElementCache record(&scene, 4, 0);
    EXPECT_EQ(read(record, std::string(line) + "\nend AnimElementCache\n"), 1) << line;
    // A status of 1 is not enough: the record must still write its defaults, so nothing from the
    // refused line may stay behind, not even the numbers that came before the bad one.
    EXPECT_EQ(unindented(body(write(record))), std::string(kFreshBody) + "end AnimElementCache\n") << line;
  }
}

struct OriginCase {
  int major;
  const char* cls;  // "ObjectX" or "ObjectP"
  // The values expected in the record after reading, where the text gives translation z 20 and
  // origin z 3.
  Vector3 translation, origin;
};

TEST(AnimElementCacheStream, VersionThreeRecordsOfExtrudedObjectsMoveTheirPivotByHalfTheDepth) {
  const OriginCase cases[] = {
      {3, "ObjectX", Vector3(0, 0, 15), Vector3(1, 2, 8)},
      {2, "ObjectX", Vector3(0, 0, 15), Vector3(1, 2, 8)},
      {4, "ObjectX", Vector3(0, 0, 20), Vector3(1, 2, 3)},
      {3, "ObjectP", Vector3(0, 0, 20), Vector3(1, 2, 3)},
  };
  for (const OriginCase& c : cases) {
    SceneX scene;
    auto* style = new ObjectXStyle(&scene, "deep", 15);
    // Half of 10.7 is 5.35, but the expected shift is the whole number 5: translation z goes from
    // 20 to 15 and origin z from 3 to 8, so their sum stays 23.
    style->setDepth(10.7);
    Object* object;
    if (std::string(c.cls) == "ObjectX") {
      auto* x = new ObjectX(&scene, "obj");
      x->setStyle("deep");
      object = x;
    } else {
      object = new ObjectP(&scene, "obj");
    }
    // A translation away from zero, so that the check at the end can see whether reading reset the
    // object's own transform.
    object->localTransform().setTranslation(Vector3(7, 7, 7));
    AnimElementCache record(&scene, c.major, 0);
    EXPECT_EQ(read(record, "object \"obj\"\nstartTranslate 0 0 20\nstartOrigin 1 2 3\nend AnimElementCache\n"), 0);
    EXPECT_EQ(record.startTransform.translation(), c.translation) << c.major << " " << c.cls;
    EXPECT_EQ(record.startTransform.origin(), c.origin) << c.major << " " << c.cls;
    // Derived from the expected origin: z stays 3 where no correction applies. With the correction
    // the object itself must end at zero translation; without it, it must keep its sevens.
    const bool corrected = c.origin.z != 3;
    EXPECT_EQ(object->localTransform().translation() == Vector3::zero(), corrected);
  }
}

TEST(AnimElementCache, BakedListsClampAndFallBackToTheStart) {
  SceneX scene;
  AnimElementCache record(&scene, 4, 0);
  // Differs from all the baked translations below, so the fallback to the start cannot be mistaken
  // for the first baked entry.
  record.startTransform.setTranslation(Vector3(9, 9, 9));
  EXPECT_EQ(record.evaluate(0), nullptr);
  EXPECT_EQ(record.getEndTransform(), nullptr);
  EXPECT_EQ(record.getFirstOrStartTransform(), &record.startTransform);
  for (int i = 0; i < 3; ++i) {
    Transform t("trs", "xyz");
    t.setTranslation(Vector3(i, 0, 0));
    record.addTransform(t);
  }
  // Three entries are baked, so frame 10 gives the last one, index 2. A negative frame is not
  // clamped and gives null, and getTransform clamps at neither this end nor past the list: index 3
  // is null.
  EXPECT_EQ(record.evaluate(10)->translation(), Vector3(2, 0, 0));
  EXPECT_EQ(record.evaluate(-1), nullptr);
  EXPECT_EQ(record.getTransform(3), nullptr);
  EXPECT_EQ(record.getFirstOrStartTransform()->translation(), Vector3(0, 0, 0));
  record.clearTransforms();
  // Clearing gives the storage back as well as setting the list empty.
  EXPECT_EQ(record.transforms.capacity, 0);
}

TEST(AnimElementCache, UndoingATweakRestoresTheTransform) {
  SceneX scene;
  AnimElementCache record(&scene, 4, 0);
  record.tweakTransform.setTranslation(Vector3(1, -2, 3));
  record.tweakTransform.setRotation(Vector3(30, 0, -90));
  record.tweakTransform.setScale(Vector3(3, 0.5, 7));
  Transform t("trs", "xyz");
  t.setTranslation(Vector3(4, 5, 6));
  t.setRotation(Vector3(1, 2, 3));
  t.setScale(Vector3(0.1, 2, 1));
  t.setOrigin(Vector3(8, 8, 8));
  record.applyTweak(t);
  // Translation and rotation are added component by component, 4 + 1, 5 - 2 and 6 + 3 here, while
  // the origin stays put because the tweak's own origin is zero.
  EXPECT_EQ(t.translation(), Vector3(5, 3, 9));
  EXPECT_EQ(t.rotation(), Vector3(31, 2, -87));
  EXPECT_EQ(t.origin(), Vector3(8, 8, 8));
  record.undoTweak(t);
  EXPECT_EQ(t.translation(), Vector3(4, 5, 6));
  EXPECT_EQ(t.rotation(), Vector3(1, 2, 3));
  // The scale is compared within a tolerance, since 0.1 has no exact binary form and scaling there
  // and back may round.
  EXPECT_NEAR(t.scale().x, 0.1, 1e-12);
  EXPECT_NEAR(t.scale().y, 2, 1e-12);
  EXPECT_NEAR(t.scale().z, 1, 1e-12);
}

TEST(AnimElementCache, ReferencesFollowRenamesAndLetGoOfDeletedMembers) {
  SceneX scene;
  auto* box = new ObjectP(&scene, "box");
  AnimElementCache record(&scene, 4, 0);
  record.setObject(box);
  box->rename("crate");
  EXPECT_EQ(record.getObject(), box);
  EXPECT_NE(write(record).find("object \"crate\""), std::string::npos);
  scene.deleteMember(box);
  EXPECT_EQ(record.getObject(), nullptr);
  // With the member gone the element line is left out altogether, not written with an empty name.
  EXPECT_EQ(write(record).find("object"), std::string::npos);
  Transform& shared = record.getLocalTransform();
  AnimElementCache other(&scene, 4, 0);
  // Records without an element hand out one and the same transform, so a change made through one
  // of them would show in the others.
  EXPECT_EQ(&other.getLocalTransform(), &shared);
}

TEST(AnimElementCache, ACopyIntoAnotherSceneResolvesByNameThere) {
  SceneX source, target;
  AnimElementCache from(&source, 3, 1);
  from.setObject(new ObjectP(&source, "box"));
  fill(from);
  Transform baked("trs", "xyz");
  from.addTransform(baked);
  AnimElementCache to(&target, 4, 0);
  to = from;
  // The copy takes the version of its source, replacing the 4 it was made with.
  EXPECT_EQ(to.versionMajor, 3);
  EXPECT_EQ(to.getObject(), nullptr);  // waits for a member of that name
  auto* arrived = new ObjectP(&target, "box");
  // Nothing is set on the record between the two checks: the arrival of a member with the awaited
  // name is enough to resolve the reference.
  EXPECT_EQ(to.getObject(), arrived);
  EXPECT_EQ(to.transforms.count, 1);
  EXPECT_EQ(to.startTransform.translation(), from.startTransform.translation());
  EXPECT_TRUE(to.reverseArch);
}

// Three segments with a record each for one object; the flags per segment.
struct AnimatedCase {
  const char* what;
  std::vector<int> present;  // 1 when segment k has a record for the object
  std::vector<int> inherits;
  std::vector<int> animates;
  bool expected;  // asked of the last segment's record
};

void PrintTo(const AnimatedCase& c, std::ostream* os) { *os << c.what; }

class AnimatedFlag : public ::testing::TestWithParam<AnimatedCase> {};

TEST_P(AnimatedFlag, FollowsInheritanceBackThroughTheTrack) {
  const AnimatedCase& c = GetParam();
  SceneX scene;
  auto* box = new ObjectP(&scene, "box");
  // Owns the segments, while the list below holds bare pointers to them. Declared after the scene,
  // it is destroyed before it.
  std::vector<std::unique_ptr<TestSegment>> owned;
  qrArrayClass<AnimTrackSegment*> segments;
  AnimElementCache* last = nullptr;
  for (size_t k = 0; k < c.present.size(); ++k) {
    owned.push_back(std::make_unique<TestSegment>(&scene));
    segments.add(owned.back().get());
    // A segment without a record still takes its place in the track, so the indices keep matching;
    // its entries in the other two lists are ignored.
    if (!c.present[k]) continue;
    last = owned.back()->addElem();
    last->setObject(box);
    last->isInherited = c.inherits[k];
    last->isAnimated = c.animates[k];
  }
  ASSERT_NE(last, nullptr);
  // The question starts at the track's last segment, which has a record in each of the cases.
  EXPECT_EQ(last->getIsAnimated(segments, segments.count - 1), c.expected);
}

// The flags are chosen so that a wrong source gives the wrong answer. In the first case all flags
// are false and only the gap yields true; in the third only the asked record's flag is true; in
// the last only the first segment's is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatedFlag,
    ::testing::Values(
        AnimatedCase{"a missing record upstream answers true", {1, 0, 1}, {1, 1, 1}, {0, 0, 0}, true},
        AnimatedCase{"a record that does not inherit answers its own flag", {1, 1, 1}, {1, 1, 0}, {1, 1, 0}, false},
        AnimatedCase{"an upstream break answers this record's flag", {1, 1, 1}, {1, 0, 1}, {0, 0, 1}, true},
        AnimatedCase{
            "inheriting all the way answers the first segment's flag", {1, 1, 1}, {1, 1, 1}, {0, 1, 1}, false}));

}  // namespace
