// The used-member walks, the purge, the dependency test and the export
// services.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scene/Group.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/MaterialServices.h"
#include "scene/SceneX.h"
#include "scene/TimingMember.h"
#include "tests/scene/SceneTestKinds.h"

using namespace scenetest;

namespace {

// box -> style -> gold -> map -> file; a spare of each kind that nothing uses.
struct Chain {
  // The members are made with the scene's address and kept here as plain pointers. Chain has no
  // destructor of its own and deletes none of them.
  SceneX scene;
  Marker* box;
  // A purge or a deleteMember call can leave some of these pointers dangling. After one, the tests
  // look members up in the scene by name and go on using only a pointer whose member is expected
  // to survive.
  Plain *style, *gold, *map, *file, *spareStyle, *spareMaterial, *spareMap, *spareFile, *profile;
  Chain() {
    registerTestKinds();
    box = new Marker(&scene, "box");
    // No member called "style" exists yet at this point, so the reference is made by name and can
    // find its member only later. The uses() calls below name their targets ahead of time in the
    // same way.
    box->ref = NameTag(&scene.memberRegistry(), "style");
    style = plain<SceneMember::kObjectStyle>(scene, "style");
    style->uses("gold");
    gold = plain<SceneMember::kMaterial>(scene, "gold");
    gold->uses("map");
    map = plain<SceneMember::kImageMap>(scene, "map");
    map->uses("file");
    file = plain<SceneMember::kImageFile>(scene, "file");
    spareStyle = plain<SceneMember::kObjectStyle>(scene, "spare style");
    spareStyle->uses("spare material");
    spareMaterial = plain<SceneMember::kMaterial>(scene, "spare material");
    spareMap = plain<SceneMember::kImageMap>(scene, "spare map");
    spareFile = plain<SceneMember::kImageFile>(scene, "spare file");
    // No member of the chain refers to the outline, and the tests differ on it on purpose: the
    // walk before a write marks it, while the purge removes it and the dependency test answers
    // false.
    profile = plain<SceneMember::kProfile>(scene, "outline");
  }
};

}  // namespace

TEST(SceneUsed, TheWalkBeforeAWriteMarksWhatObjectsNeed) {
  Chain c;
  new Group(&c.scene, "g");
  // The argument 1 lets objects count as a starting point, so box leads to style, gold, map and
  // file in turn. With 0, as further down, the same chain stays unmarked.
  c.scene.determineUsedMembers(1);
  for (SceneMember* m : {static_cast<SceneMember*>(c.box), static_cast<SceneMember*>(c.style),
                         static_cast<SceneMember*>(c.gold), static_cast<SceneMember*>(c.map),
                         static_cast<SceneMember*>(c.file), static_cast<SceneMember*>(c.profile), c.scene.group("g")})
    EXPECT_TRUE(m->used) << m->name();
  // The spare style does name the spare material, but a reference from a member that is itself
  // unused does not make its target used.
  for (Plain* m : {c.spareStyle, c.spareMaterial, c.spareMap, c.spareFile}) EXPECT_FALSE(m->used) << m->name();
  // Without objects only the graph nodes and the defaults count.
  c.scene.determineUsedMembers(0);
  // The first walk set both of these flags, so finding them false shows that a new walk clears
  // earlier marks instead of adding to them.
  EXPECT_FALSE(c.box->used);
  EXPECT_FALSE(c.gold->used);
  EXPECT_TRUE(c.scene.group("g")->used);
  // Still nothing refers to this material. Only its name changes between the two walks, and the
  // name alone is enough to have it marked as a default.
  c.spareMaterial->rename("defaultMtl");
  c.scene.determineUsedMembers(0);
  EXPECT_TRUE(c.spareMaterial->used);
}

TEST(SceneUsed, ThePurgeKeepsWhatObjectsAndLocksNeed) {
  Chain c;
  // The lock is the only thing that holds the spare map, as no material names it. Its file is then
  // kept through the map, so a lock also protects what the locked member needs.
  c.spareMap->locked = true;
  c.spareMap->uses("spare file");
  c.scene.deleteUnusedMembers(1);
  EXPECT_EQ(c.scene.objectStyleCount(), 1);
  EXPECT_EQ(c.scene.material("spare material"), nullptr);
  EXPECT_NE(c.scene.material("gold"), nullptr);
  EXPECT_NE(c.scene.imageMap("spare map"), nullptr);
  EXPECT_NE(c.scene.imageFile("spare file"), nullptr);
  EXPECT_EQ(c.scene.profileCount(), 0);
  // Nothing refers to box either, but an object is a starting point of the purge and is not
  // removed by it.
  EXPECT_EQ(c.scene.objectCount(), 1);

  // With the object gone, what only it needed goes too.
  c.scene.deleteMember(c.box);
  // The reference from box was the only hold on style and all that hangs below it. One call is
  // enough for both gold and the file at the far end, so the purge need not be repeated for each
  // link.
  c.scene.deleteUnusedMembers(1);
  EXPECT_EQ(c.scene.material("gold"), nullptr);
  EXPECT_EQ(c.scene.imageFile("file"), nullptr);
  EXPECT_NE(c.scene.imageMap("spare map"), nullptr);
}

TEST(SceneUsed, Dependencies) {
  Chain c;
  new Group(&c.scene, "g");
  // The objects and the group come out dependent although no member names them, while the outline
  // and the spare map do not. The spare map differs from "map" only in that no material leads to
  // it.
  struct Case {
    const char* name;
    bool dependent;
  } cases[] = {{"style", true}, {"spare style", false}, {"gold", true}, {"spare material", true},
               {"map", true},   {"spare map", false},   {"file", true}, {"g", true},
               {"box", true},   {"outline", false}};
  // A style's material counts as needed by the style, used or not; maps and
  // files are asked of the materials, which mark what they reach.
  for (const Case& k : cases) EXPECT_EQ(c.scene.isDependent(c.scene.memberData(k.name)), k.dependent) << k.name;
  EXPECT_FALSE(c.scene.isDependent(c.scene.getAnimGlobals()));
}

TEST(SceneUsed, SavedFlags) {
  Chain c;
  plain<SceneMember::kAnimTrack>(c.scene, "track");
  plain<SceneMember::kTextBlock>(c.scene, "text");
  // Each call covers one kind, and clearing saved is expected to leave used false as well, which
  // the loop checks for one member of each kind.
  c.scene.setObjectSavedFlags(false);
  c.scene.setTrackSavedFlags(false);
  c.scene.setTextSavedFlags(false);
  for (const char* n : {"box", "track", "text"}) {
    EXPECT_FALSE(c.scene.memberData(n)->saved) << n;
    EXPECT_FALSE(c.scene.memberData(n)->used) << n;
  }
  // Turning the flags on for the scene must leave gold marked as used, yet it must not undo the
  // choice made for objects above: box stays unsaved.
  c.scene.setSavedFlags(true);
  EXPECT_TRUE(c.gold->used);
  EXPECT_FALSE(c.box->saved);
}

TEST(SceneUsed, ExportKeepsTheChosenObjectsAndWhatTheyNeed) {
  Chain c;
  auto* other = new Marker(&c.scene, "other");
  // This makes the spare style needed in the source scene. It can be missing from the export only
  // because "other" is not among the chosen objects.
  other->ref = NameTag(&c.scene.memberRegistry(), "spare style");
  new Group(&c.scene, "g");
  SceneX copy("export", &c.scene);
  qrArrayClass<Object*> keep;
  // The list holds an object of the source scene, while it is the copy that gets trimmed. The
  // checks therefore look up the copy's own box by name.
  keep.add(c.box);
  copy.prepareForExport(keep);
  EXPECT_EQ(copy.objectCount(), 1);
  EXPECT_NE(copy.object("box"), nullptr);
  EXPECT_EQ(copy.objectStyle("spare style"), nullptr);
  EXPECT_NE(copy.material("gold"), nullptr);

  // The file stays a member of the copy but must be left out of the written text, so the saved
  // flag is honoured apart from what the export needs.
  copy.imageFile("file")->saved = false;
  Handle h = NewHandle(1024);
  std::string text;
  {
    // The inner block ends the life of io before the handle it writes to is disposed of, and the
    // text is copied out while both still exist.
    MemCmdIO io(&copy);
    io.openOutput(h, 0);
    copy.saveStateForObjectExport(io);
    // The length is taken from the output offset, because the size of the handle does not say how
    // much of it was written.
    text.assign(*h, static_cast<size_t>(io.outputOffset()));
  }
  DisposeHandle(h);
  EXPECT_EQ(text.find("Group"), std::string::npos);
  EXPECT_EQ(text.find("name \"file\""), std::string::npos);
  // A member is expected after those it depends on: the map comes before the style that reaches it
  // through gold, and the style before the object.
  const size_t map = text.find("begin TestImageMap"), style = text.find("begin TestStyle"),
               object = text.find("begin Marker");
  ASSERT_NE(map, std::string::npos);
  EXPECT_LT(map, style);
  EXPECT_LT(style, object);
}

TEST(SceneUsed, CentreOfObjects) {
  SceneX scene;
  auto* a = new Marker(&scene, "a");
  auto* b = new Marker(&scene, "b");
  auto* empty = new Marker(&scene, "empty");
  empty->box = Bounds3();
  b->localTransform().setTranslation(Vector3(10, 4, 0));
  qrArrayClass<Object*> objects;
  Bounds3 box;
  // An empty list answers the origin, which is also a possible real centre. The null box is what
  // tells the two apart.
  EXPECT_EQ(SceneX::objectCenter(objects, &box), Vector3(0, 0, 0));
  EXPECT_TRUE(box.isNull());
  objects.add(a);
  objects.add(b);
  objects.add(empty);
  // Box a spans -1 to 1 on each axis and b spans 9 to 11, 3 to 5 and -1 to 1. Together they reach
  // from (-1, -1, -1) to (11, 5, 1), whose middle is (5, 2, 0). The empty box adds nothing to
  // either result.
  EXPECT_EQ(SceneX::objectCenter(objects, &box), Vector3(5, 2, 0));
  EXPECT_EQ(box, Bounds3(Vector3(-1, -1, -1), Vector3(11, 5, 1)));
}

namespace {

// Image maps and files of the test kinds: a map's file is its reference, a
// file's location is the name its reference holds.
class FakeMaterials : public MaterialServices {
 public:
  int checks = 0;
  bool usesExternalMapIndex(SceneMember* material, int i) override {
    // For i = 3 the material's reference must be named "|ExtMap3". Only the name is compared, so
    // no such map has to exist.
    return std::string(static_cast<Plain*>(material)->ref.name()) == "|ExtMap" + std::to_string(i);
  }
  SceneMember* getImageFile(SceneMember* imageMap) override {
    return static_cast<SceneMember*>(static_cast<Plain*>(imageMap)->ref.data());
  }
  void setImageFile(SceneMember* imageMap, const char* name) override { static_cast<Plain*>(imageMap)->uses(name); }
  bool sameFile(SceneMember* a, SceneMember* b) override {
    // The locations are compared, not the member names, so "one" and "two" are the same file when
    // both hold "/pics/a.jpg".
    return std::strcmp(static_cast<Plain*>(a)->ref.name(), static_cast<Plain*>(b)->ref.name()) == 0;
  }
  int checkValid(SceneMember*, LocateFn, bool* changed, bool ask) override {
    ++checks;
    // The change is reported only when a search is allowed and the caller passed somewhere to put
    // it.
    if (ask && changed) *changed = true;
    return ask ? -3 : 0;  // the user cancels the first search
  }
  SceneMember* makeExternalMap(Scene* scene, const char* name) override {
    return PlainKind<SceneMember::kImageMap>::make(scene, name);
  }
};

}  // namespace

TEST(SceneUsed, DuplicateImageFilesMerge) {
  FakeMaterials fake;
  MaterialServices::install(&fake);
  SceneX scene;
  for (const char* f : {"one", "two", "three"}) plain<SceneMember::kImageFile>(scene, f)->uses("/pics/a.jpg");
  plain<SceneMember::kImageFile>(scene, "other")->uses("/pics/b.jpg");
  // These maps name the second and third copies, the ones that go. The merge has to point them at
  // "one" before their names lead nowhere.
  plain<SceneMember::kImageMap>(scene, "m2")->uses("two");
  plain<SceneMember::kImageMap>(scene, "m3")->uses("three");
  bool changed = true;
  // The fake answers -3 for a cancelled search, and the scene turns that into its own answer of
  // -1.
  EXPECT_EQ(scene.checkImageFiles(nullptr, &changed, true, nullptr), -1);
  EXPECT_EQ(scene.imageFileCount(), 2);
  EXPECT_NE(scene.imageFile("one"), nullptr);
  EXPECT_NE(scene.imageFile("other"), nullptr);
  EXPECT_STREQ(static_cast<Plain*>(scene.imageMap("m2"))->ref.name(), "one");
  EXPECT_STREQ(static_cast<Plain*>(scene.imageMap("m3"))->ref.name(), "one");
  // Two calls match the two files left after the merge, so a cancelled search does not keep the
  // other file from being checked.
  EXPECT_EQ(fake.checks, 2);
  EXPECT_TRUE(changed);

  auto* mat = plain<SceneMember::kMaterial>(scene, "mat");
  mat->uses("|ExtMap3");
  EXPECT_TRUE(scene.usesExternalMapIndex(3));
  EXPECT_FALSE(scene.usesExternalMapIndex(4));
  scene.createExternalMapImageMap(3);
  SceneMember* ext = scene.imageMap("|ExtMap3");
  ASSERT_NE(ext, nullptr);
  // A second request must find the map made by the first and leave it in place, hence the
  // comparison of pointers.
  scene.createExternalMapImageMap(3);
  EXPECT_EQ(scene.imageMap("|ExtMap3"), ext);
  MaterialServices::install(nullptr);
  // Without the materials library there is nothing to check or make.
  EXPECT_EQ(scene.checkImageFiles(nullptr, nullptr, true, nullptr), 0);
  EXPECT_FALSE(scene.usesExternalMapIndex(3));
}

// Names that lead back (a damaged file whose style names the extruded
// object as its outline, in one registry for every kind) end the walk.
TEST(SceneUsed, NamesThatLeadBackEndTheWalk) {
  SceneX scene;
  auto* object = new ObjectX(&scene, "loop");
  auto* style = new ObjectXStyle(&scene, "loopStyle", ObjectXStyle::kAllParts);
  style->setPerimProfile("loop");
  // This closes the ring: the walk goes from "loop" to "loopStyle" and, by the profile name, back
  // to "loop". The test can pass only if the call returns.
  object->setStyle("loopStyle");
  scene.determineUsedMembers(1);
  EXPECT_TRUE(object->used);
  EXPECT_TRUE(style->used);
}
