// The looks of the selection through the object manager: materials by
// slot, object styles, parts, numbers, meshing, edges and splits, and the
// lists of objects and edge profiles; each edit one exact undo step.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animation/AnimTrack.h"
#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskApi.h"
#include "core/Diagnostics.h"
#include "core/Vector2.h"
#include "materials/MaterialX.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/CompCurveProperty.h"
#include "scene/ObjectP.h"
#include "scene/Profile.h"
#include "scene/ProfileI.h"
#include "tests/app/ObjectLooksTestSupport.h"
#include "tests/support/TestPaths.h"

using namespace apptest;

namespace {

// Exercises the object manager's edits to materials, styles, parts, numbers, meshing, splits and
// edge profiles, mostly on a selection of two objects. A typical test builds objects, selects
// them, dumps the scene as text, makes one edit, reads the values back from the styles or objects
// and then has expectOneExactStep compare against the dump. Extruded objects carry most of their
// looks in a style that several may share, while primitives have none, so many tests mix the two.
// Style announcements go into the string below, which lives longer than a single test and is
// therefore emptied in SetUp.
std::string announced;
// Every call adds a name and a space, so the string shows the order of the announcements and also
// repeated ones.
void hearStyle(const char* name) { announced += std::string(name) + " "; }

// The Set-Up window's profile editor as far as the looks use it.
class EditorWindow : public TorvaOptionsWindow {
 public:
  ObjectXStyle* GetProfileEditorStyle() const override { return edited; }
  // Writes to the same log as RefreshViewer, so the order of rebinding and refreshing can be read
  // from one string; a null style is logged as "-".
  void SetProfileEditorStyle(ObjectXStyle* style) override {
    edited = style;
    bound += std::string(style ? style->name() : "-") + " ";
  }
  void RefreshViewer() override { bound += "viewer "; }
  // Tests assign this directly to choose the starting style, which leaves no entry in the log.
  ObjectXStyle* edited = nullptr;
  std::string bound;
};

class LooksTest : public ObjectLooksTest {
 protected:
  // The base set-up runs first because the material is created in its scene. Tests refer to the
  // material by the name "red", so no pointer to it is kept.
  void SetUp() override {
    ObjectLooksTest::SetUp();
    announced.clear();
    app.objStyleChanged = hearStyle;
    new MaterialX(scene, "red");
  }
  NameTag tag(const char* name) const { return NameTag(&scene->memberRegistry(), name); }
  // The slot must hold a material, since the result is used without a null check.
  std::string slot(Object* object, int i) const { return object->getMtlListName(i, true)->name(); }
};

// Both objects use one style, yet its name is announced twice, once for each object. Slot 1 is
// read as well, to show that the neighbouring slot keeps the default material.
TEST_F(LooksTest, AMaterialGoesIntoOneSlotOfEverySelectedObjectInOneStep) {
  ObjectX* a = extruded("a", "shared");
  ObjectX* b = extruded("b", "shared");
  select({a, b});
  const std::string before = text();
  EXPECT_TRUE(om.SetSelectionMaterialByIndex(2, tag("red")));
  EXPECT_EQ(slot(a, 2), "red");
  EXPECT_EQ(slot(a, 1), "defaultMtl");
  EXPECT_EQ(std::string(om.GetCurrentMaterialByIndex(2)->name()), "red");
  EXPECT_EQ(announced, "shared shared ");
  expectOneExactStep(before, "material");
}

// Slots run from 0 to 5, so 6 is the first index past the end and -1 lies just below the start.
// Both are refused without leaving an undo step.
TEST_F(LooksTest, ASlotBeyondTheSixthChangesNothing) {
  ObjectP* p = primitive("ball");
  select({p});
  const std::string before = text();
  for (int i : {6, -1}) EXPECT_FALSE(om.SetSelectionMaterialByIndex(i, tag("red"))) << i;
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);
}

// The slot index counts from zero and the question from one, so index 2 is asked about as dock
// number 3. Without a yes the call returns false and neither object is touched.
TEST_F(LooksTest, DifferentMaterialSetUpsAskAboutTheDockNumberedFromOne) {
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  select({a, p});
  const std::string before = text();
  DiagnosticsCapture messages;
  // Quiet use never confirms the question.
  EXPECT_FALSE(om.SetSelectionMaterialByIndex(2, tag("red")));
  EXPECT_TRUE(messages.contains("Replace the material in dock number 3 for all selected objects?"));
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);
}

TEST_F(LooksTest, TheUsersAnswerToTheDockQuestionDecides) {
  SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  platform::HeadlessScreen screen{800, 600};
  // Quiet use would turn the question down by itself, so it is switched off to let the typed keys
  // decide.
  app.SetQuiet(false);
  // The field "changed" is the expected return value and also picks the material: red when the
  // answer is yes, the default when it is no.
  struct Case {
    const char* what;
    bool command;
    platform::HostKey key;
    bool changed;
  } cases[] = {{"yes", false, platform::HostKey::Return, true}, {"no", true, platform::HostKey::Period, false}};
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  select({a, p});
  // The order of the cases matters. The yes case puts red into slot 1; the no case then offers the
  // default material and is declined, so slot 1 reads red after both.
  for (const Case& c : cases) {
    VeskUndoClear(scene);
    if (c.command) screen.keyDown(platform::HostKey::LeftCtrl);
    // The key is typed before the call because the question is asked and answered inside it.
    screen.typeKey(c.key);
    if (c.command) screen.keyUp(platform::HostKey::LeftCtrl);
    EXPECT_EQ(om.SetSelectionMaterialByIndex(1, tag(c.changed ? "red" : "defaultMtl")), c.changed) << c.what;
    EXPECT_EQ(slot(p, 1), "red") << c.what;
    EXPECT_EQ(undoCount(), c.changed ? 1 : 0) << c.what;
    screen.wait(2);
  }
  SetDeliverableResourceFolder("");
}

TEST_F(LooksTest, OneObjectsMaterialIsOneStepOfItsStyleOrOfItself) {
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  // The casts give both pointers one type, which the braced list needs. The first object takes the
  // material through its style, the second holds it itself, and either way the edit is a single
  // step.
  for (Object* o : {static_cast<Object*>(a), static_cast<Object*>(p)}) {
    VeskUndoClear(scene);
    const std::string before = text();
    EXPECT_TRUE(om.SetObjectMaterialByIndex(o, 4, tag("red"))) << o->name();
    EXPECT_EQ(slot(o, 4), "red");
    expectOneExactStep(before, o->name());
  }
  EXPECT_FALSE(om.SetObjectMaterialByIndex(p, 6, tag("red")));
}

TEST_F(LooksTest, ClearingMaterialsResetsEverySlot) {
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  // The first and the last valid slot are filled directly, not through the manager, so the dump
  // taken next contains red and the undo has to bring it back.
  a->setMtlListName(0, "red", true);
  p->setMtlListName(5, "red", true);
  select({a, p});
  const std::string before = text();
  om.ClearAllMaterials();
  EXPECT_EQ(slot(a, 0), "defaultMtl");
  EXPECT_EQ(slot(p, 5), "defaultMtl");
  expectOneExactStep(before, "clear");
}

// The second argument chooses between sharing and copying. With true both objects point at gold
// itself; with false each gets a style of its own, still with depth 42. The primitive in the
// selection is passed over, but on its own it makes the call return false.
TEST_F(LooksTest, AStyleIsSharedOrCopiedIntoEachObject) {
  auto* gold = new ObjectXStyle(scene, "gold", ObjectXStyle::kAllParts);
  gold->setDepth(42);
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  ObjectP* p = primitive("ball");
  select({a, b, p});
  const std::string before = text();
  EXPECT_TRUE(om.ApplyObjectStyle(gold, true));
  EXPECT_EQ(styleOf("a"), gold);
  EXPECT_EQ(styleOf("b"), gold);
  expectOneExactStep(before, "shared style");

  EXPECT_TRUE(om.ApplyObjectStyle(gold, false));
  EXPECT_NE(styleOf("a"), gold);
  EXPECT_NE(styleOf("a"), styleOf("b"));
  EXPECT_EQ(styleOf("b")->getDepth(), 42);
  select({p});
  EXPECT_FALSE(om.ApplyObjectStyle(gold, true));
}

TEST_F(LooksTest, RemovingAStyleGivesANumberedDefaultStyleWithTheMediumBevel) {
  ObjectX* box = extruded("Box", "custom");
  // Depth 50 tells the two edits apart: removing the style gives a default one with depth 20,
  // while unlinking copies the current one and keeps 50.
  styleOf("Box")->setDepth(50);
  select({box});
  om.RemoveStyleFromSelection();
  ObjectXStyle* fresh = styleOf("Box");
  ASSERT_NE(fresh, nullptr);
  EXPECT_STREQ(fresh->name(), "Box-style .1");
  EXPECT_EQ(fresh->getDepth(), 20);
  EXPECT_STREQ(fresh->perimeterProfileTag().name(), "Bevel, Medium");
  EXPECT_STREQ(fresh->holeProfileTag().name(), "Bevel, Medium");
  EXPECT_EQ(styleOf("Box") == scene->memberData("custom"), false);
  EXPECT_EQ(undoCount(), 1);
  VeskUndo(scene);
  EXPECT_STREQ(styleOf("Box")->name(), "custom");

  // Undo took the numbered style out, so its name is free again.
  om.ObjectSelectionChanged();
  om.UnlinkStyleFromSelection();
  EXPECT_STREQ(styleOf("Box")->name(), "Box-style .1");
  EXPECT_EQ(styleOf("Box")->getDepth(), 50);
}

// The styles an edit makes (a private copy for each object, a numbered
// default style, an unlinked copy) go with its step: undo leaves no unused
// style behind, redo brings the same ones back under the same names.
TEST_F(LooksTest, StylesAnEditMakesGoWithItsUndoAndComeBackWithItsRedo) {
  // Each edit runs with two objects selected and makes one style for each, hence two in every row.
  struct Case {
    const char* what;
    std::function<void(TorvaObjectManager&, ObjectXStyle*)> edit;
    int made;
  };
  const Case cases[] = {
      {"private copies", [](TorvaObjectManager& m, ObjectXStyle* gold) { m.ApplyObjectStyle(gold, false); }, 2},
      {"removed", [](TorvaObjectManager& m, ObjectXStyle*) { m.RemoveStyleFromSelection(); }, 2},
      {"unlinked", [](TorvaObjectManager& m, ObjectXStyle*) { m.UnlinkStyleFromSelection(); }, 2},
  };
  auto* gold = new ObjectXStyle(scene, "gold", ObjectXStyle::kAllParts);
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  for (const Case& c : cases) {
    select({a, b});
    VeskUndoClear(scene);
    // Counted anew for each case, because every case ends with a redo and leaves its two styles to
    // the next one.
    const int styles = scene->objectStyleCount();
    const std::string before = text();
    c.edit(om, gold);
    const std::string after = text();
    // The names are stored as text so that the redo can be checked for bringing back the same
    // names, not merely the same number of styles.
    const std::string names = std::string(styleOf("a")->name()) + " " + styleOf("b")->name();
    EXPECT_EQ(scene->objectStyleCount(), styles + c.made) << c.what;
    EXPECT_EQ(undoCount(), 1) << c.what;
    VeskUndo(scene);
    EXPECT_EQ(scene->objectStyleCount(), styles) << c.what << " undone";
    EXPECT_EQ(firstDifference(before, text()), "") << c.what << " undone";
    VeskRedo(scene);
    EXPECT_EQ(scene->objectStyleCount(), styles + c.made) << c.what << " redone";
    EXPECT_EQ(std::string(styleOf("a")->name()) + " " + styleOf("b")->name(), names) << c.what;
    EXPECT_EQ(firstDifference(after, text()), "") << c.what << " redone";
    // And once more both ways: the redone step still knows what it made.
    VeskUndo(scene);
    EXPECT_EQ(scene->objectStyleCount(), styles) << c.what << " undone again";
    VeskRedo(scene);
    // The next case starts from this one's styles.
  }
}

// A style of another scene comes in by name; undoing its application takes
// the copy out again.
TEST_F(LooksTest, UndoingAStyleOfAnotherSceneTakesItsCopyOut) {
  SceneX swatches("swatches");
  // This style belongs to the other scene, so applying it has to make a copy in the object's
  // scene. That copy is looked up by name after each undo and redo rather than through a kept
  // pointer.
  auto* chrome = new ObjectXStyle(&swatches, "chrome", ObjectXStyle::kAllParts);
  ObjectX* a = extruded("a", "one");
  select({a});
  VeskUndoClear(scene);
  EXPECT_TRUE(om.ApplyObjectStyle(chrome, true));
  ASSERT_NE(scene->objectStyle("chrome"), nullptr);
  VeskUndo(scene);
  EXPECT_EQ(scene->objectStyle("chrome"), nullptr);
  EXPECT_STREQ(styleOf("a")->name(), "one");
  VeskRedo(scene);
  ASSERT_NE(scene->objectStyle("chrome"), nullptr);
  EXPECT_STREQ(styleOf("a")->name(), "chrome");
}

// A null result ends the walk, so an object without a style must be skipped inside the call.
// Returning null for the primitive, which comes first, would stop the loop before "one" and "two"
// were reached.
TEST_F(LooksTest, TheStyleWalkPassesOverObjectsWithoutAStyle) {
  ObjectP* p = primitive("ball");
  auto* bare = new ObjectX(scene, "bare");
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  select({p, bare, a, b});
  std::string walked;
  // The call moves this index on by itself; the loop only keeps it between calls.
  int index = 0;
  while (ObjectXStyle* style = om.GetNextSelectedObjectStyle(&index)) walked += std::string(style->name()) + " ";
  EXPECT_EQ(walked, "one two ");
}

TEST_F(LooksTest, AStyleOfAnotherSceneIsBroughtInByName) {
  SceneX swatches("swatches");
  auto* chrome = new ObjectXStyle(&swatches, "chrome", ObjectXStyle::kAllParts);
  chrome->setDepth(3);
  select({extruded("a", "one")});
  EXPECT_TRUE(om.ApplyObjectStyle(chrome, true));
  // The style now belongs to the object's own scene, so it is a copy and not a link into the
  // swatches scene, though name and depth are the same.
  ASSERT_EQ(styleOf("a")->scene(), scene);
  EXPECT_STREQ(styleOf("a")->name(), "chrome");
  EXPECT_EQ(styleOf("a")->getDepth(), 3);
}

// The styles are two separate objects from the start, so the check compares their profiles and not
// whether the style is shared.
TEST_F(LooksTest, SelectedStylesShareProfilesUntilOneDiffers) {
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  select({a, b});
  EXPECT_TRUE(om.CheckSameSelectedProfiles());
  styleOf("b")->setPerimProfile("Bevel, Medium");
  EXPECT_FALSE(om.CheckSameSelectedProfiles());
}

TEST_F(LooksTest, PartsAreSwitchedInEverySelectedStyle) {
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  select({a, b});
  const std::string before = text();
  // Parts are bit flags, so one call can switch several. Taking the back and the holes away leaves
  // the front and the perimeter, and a part not named in the call keeps its state.
  om.SetPartOnOff(ObjectXStyle::kBack | ObjectXStyle::kHole, false);
  EXPECT_EQ(styleOf("a")->getParts(), ObjectXStyle::kFront | ObjectXStyle::kPerimeter);
  EXPECT_EQ(styleOf("b")->getParts(), ObjectXStyle::kFront | ObjectXStyle::kPerimeter);
  EXPECT_FALSE(om.GetPartOnOff(ObjectXStyle::kBack));
  EXPECT_TRUE(om.GetPartOnOff(ObjectXStyle::kFront));
  EXPECT_EQ(announced, "one two ");
  expectOneExactStep(before, "parts");
}

TEST_F(LooksTest, NumericAttributesGoToEveryStyleOrObject) {
  // The reader is a plain function pointer, so its lambdas capture nothing. The first five
  // attributes are read from the style, the two flatness values from the object itself.
  struct Case {
    eObjAttrib attribute;
    double value;
    double (*read)(ObjectX*);
  } cases[] = {
      {kAttribFrontFaceOffset, 2, [](ObjectX* o) { return o->getExtrusionStyle()->getFrontFaceOffset(); }},
      {kAttribPerimeterXScale, 1.5, [](ObjectX* o) { return o->getExtrusionStyle()->getPerimeterXScale(); }},
      {kAttribHoleXScale, 0.5, [](ObjectX* o) { return o->getExtrusionStyle()->getHoleXScale(); }},
      {kAttribDepth, 33, [](ObjectX* o) { return o->getExtrusionStyle()->getDepth(); }},
      {kAttribSpikeAngle, 12, [](ObjectX* o) { return o->getExtrusionStyle()->getSpikeAngle(); }},
      {kAttribFlatnessPreview, 7, [](ObjectX* o) { return o->getFlatnessPreview(); }},
      {kAttribFlatnessRender, 0.25, [](ObjectX* o) { return o->getFlatnessRender(); }},
  };
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  // The holes' x scale is their own only while it does not follow.
  for (ObjectX* o : {a, b}) o->getExtrusionStyle()->setTrackXScale(false);
  select({a, b});
  for (const Case& c : cases) {
    VeskUndoClear(scene);
    const std::string before = text();
    om.SetObjAttribFloat(c.attribute, c.value, true);
    // Exact comparison of doubles is sound here, as each value in the table, such as 0.25 or 1.5,
    // has an exact binary form.
    EXPECT_EQ(om.GetObjAttribFloat(c.attribute), c.value) << c.attribute;
    EXPECT_EQ(c.read(a), c.value) << c.attribute;
    EXPECT_EQ(c.read(b), c.value) << c.attribute;
    expectOneExactStep(before, "attribute");
  }
  VeskUndoClear(scene);
  // The value 2 stands for no attribute the manager handles: reading gives 0 and writing leaves no
  // undo step.
  EXPECT_EQ(om.GetObjAttribFloat(static_cast<eObjAttrib>(2)), 0);
  om.SetObjAttribFloat(static_cast<eObjAttrib>(2), 5, true);
  // With false as the last argument the value is still written, but no step is recorded.
  om.SetObjAttribFloat(kAttribDepth, 9, false);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_EQ(styleOf("b")->getDepth(), 9);
}

// New values are compared with the primary object's, not with each object's own. Writing back what
// was read from the first object therefore changes nothing, although the second has 3 where the
// first has 10. Once the tile value goes from 25 to 5, it reaches the second object too, whose own
// edge value of 3 survives.
TEST_F(LooksTest, MeshingWritesOnlyTheValuesThatDifferFromThePrimaryObject) {
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "one");
  b->setEdgeMeshing(3, 4);
  select({a, b});
  Vector2 tiles;
  double edges = 0;
  // Starts as true so that the false expected below can only come from the call.
  bool on = true;
  ASSERT_TRUE(om.GetSelectionMeshing(true, tiles, edges, on));
  EXPECT_EQ(tiles.x, 25);
  EXPECT_EQ(edges, 10);
  EXPECT_FALSE(on);
  const std::string before = text();
  om.SetSelectionMeshing(true, tiles, edges, on);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_EQ(text(), before);

  om.SetSelectionMeshing(true, Vector2(5, 25), edges, on);
  EXPECT_EQ(b->getTileResolution(true).x, 5);
  // The other resolution keeps its 15; the first argument selects which of the two sets is
  // written.
  EXPECT_EQ(b->getTileResolution(false).x, 15);
  EXPECT_EQ(b->getEdgeMeshing(true), 3);
  expectOneExactStep(before, "meshing");
}

// The primitive is read directly as well, because the manager's getter alone would not show that
// the value went beyond one object.
TEST_F(LooksTest, HardShadingAndEnablingReachEverySelectedObject) {
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  select({a, p});
  std::string before = text();
  om.SetSelectionHardShadingAngle(25);
  double angle = 0;
  EXPECT_TRUE(om.GetSelectionHardShadingAngle(angle));
  EXPECT_EQ(angle, 25);
  EXPECT_EQ(p->getHardShadingAngle(), 25);
  expectOneExactStep(before, "hard shading");

  VeskUndoClear(scene);
  before = text();
  om.SetSelectionEnable(false);
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(p->isEnabled());
  expectOneExactStep(before, "disable");
}

// Custom profiles come first in the numbering. With one of them, index 0 is the custom profile and
// a library profile sits at 1 plus its library index; a negative index gives null.
TEST_F(LooksTest, EdgeProfilesNumberTheCustomOnesFirstThenTheLibrary) {
  SceneX custom("edges");
  auto* round = new ProfileI(&custom, "round");
  AFileSpec file("/art/edges.ai", 0, 0);
  round->setFileSpec(&file);
  round->setLayer("Round");
  app.prefs.SetCustomEdgeScene(&custom);
  char name[SceneMember::kNameSize];
  // The name is the last part of the file path, a colon and the layer: "/art/edges.ai" with layer
  // "Round" becomes "edges.ai:Round". The caller supplies the buffer.
  EXPECT_STREQ(TorvaObjectManager::MakeUserProfileName(round, name), "edges.ai:Round");
  EXPECT_EQ(om.GetUserProfile(0), round);
  EXPECT_EQ(om.GetUserProfile(1), nullptr);

  SceneMember* copied = om.GetEdgeProfile(scene, 0);
  ASSERT_NE(copied, nullptr);
  EXPECT_STREQ(copied->name(), "edges.ai:Round");
  EXPECT_EQ(copied->scene(), scene);
  // Asking again returns the member already brought into the scene instead of adding a second
  // copy.
  EXPECT_EQ(om.GetEdgeProfile(scene, 0), copied);
  SceneMember* library = om.GetEdgeProfile(scene, 1 + VeskLibProfileIdx("Bevel, Medium"));
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library->name(), "Bevel, Medium");
  EXPECT_EQ(om.GetEdgeProfile(scene, -1), nullptr);

  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  // Every style the system makes has edge profiles.
  for (ObjectXStyle* style : {styleOf("a"), styleOf("b")}) {
    style->setPerimProfile("Bevel, Medium");
    style->setHoleProfile("Bevel, Medium");
  }
  select({a, b});
  const std::string before = text();
  om.ApplyProfileToSelection(kEdgePerimeter, 0);
  EXPECT_STREQ(styleOf("b")->perimeterProfileTag().name(), "edges.ai:Round");
  EXPECT_STREQ(styleOf("b")->holeProfileTag().name(), "edges.ai:Round");  // the holes follow
  expectOneExactStep(before, "perimeter profile");
  // The custom scene is local to this test, so the preferences must let go of it before it is
  // destroyed.
  app.prefs.SetCustomEdgeScene(nullptr);
}

TEST_F(LooksTest, HoleTrackingAndHoleProfilesGoToEverySelectedStyle) {
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  const int medium = VeskLibProfileIdx("Bevel, Medium");
  // Brings the library profile into the scene before the dump is taken, so its arrival does not
  // count as part of the edit. No custom profiles are set here, so the library index needs no
  // shift.
  om.GetEdgeProfile(scene, medium);
  select({a, b});
  const std::string before = text();
  om.ApplyHoleTracking(kTrackProfile, false);
  EXPECT_FALSE(styleOf("a")->getTrackProfile());
  EXPECT_FALSE(styleOf("b")->getTrackProperties());  // the splits stop following with the profile
  expectOneExactStep(before, "tracking");
  // Switching the tracking announces no style, unlike switching a part or setting a material.
  EXPECT_EQ(announced, "");
  // The holes no longer follow the perimeter, so they can take a profile of their own while the
  // perimeter keeps its old one.
  om.ApplyProfileToSelection(kEdgeHoles, medium);
  EXPECT_STREQ(styleOf("b")->holeProfileTag().name(), "Bevel, Medium");
  EXPECT_STRNE(styleOf("b")->perimeterProfileTag().name(), "Bevel, Medium");
  om.ApplyHoleTracking(kTrackXScale, true);
  EXPECT_TRUE(styleOf("a")->getTrackXScale());
}

TEST_F(LooksTest, SplitsAreClearedAndCopiedFromTheProfileEditor) {
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  // Two intervals that meet at 0.5 and cover 0 to 1, with materials 1 and 2. Clearing brings the
  // count down to one, so the count alone tells a split edge from a cleared one.
  qrArrayClass<MaterialInterval> split;
  split.add(MaterialInterval(0, 0.5, 1));
  split.add(MaterialInterval(0.5, 1, 2));
  for (const char* o : {"a", "b"}) styleOf(o)->setPerimeterProperty(0, split);
  select({a, b});
  const unsigned counter = styleOf("a")->getProfileCounter();
  const std::string before = text();
  om.ClearAllSplits();
  EXPECT_EQ(styleOf("a")->getPerimeterProperty(0)->intervals.count, 1);
  EXPECT_EQ(styleOf("b")->getPerimeterProperty(0)->intervals.count, 1);
  EXPECT_NE(styleOf("a")->getProfileCounter(), counter);
  expectOneExactStep(before, "clear splits");

  // Without the Set-Up window the primary style stands for the editor's.
  styleOf("a")->setPerimeterProperty(0, split);
  om.SetCurrentSplitsByElement(0, ObjectXStyle::kPerimeter, false);
  EXPECT_EQ(styleOf("b")->getPerimeterProperty(0)->intervals.count, 2);
  // Puts both styles back to one interval; otherwise the count of two expected below would already
  // hold before the editor's split is copied.
  om.ClearAllSplits();

  // The editor shows a third style with the split; it goes to both.
  EditorWindow window;
  auto* shown = new ObjectXStyle(scene, "shown", ObjectXStyle::kAllParts);
  shown->setPerimeterProperty(0, split);
  shown->setFrontFaceMtlidx(3);
  window.edited = shown;
  app.optionsWindow = &window;
  // With true the split comes from the style in the editor: the primary style was just cleared, so
  // two intervals can only come from there. With false, further down, the primary style is the
  // source, giving 4 and not the editor's 3.
  om.SetCurrentSplitsByElement(0, ObjectXStyle::kPerimeter, true);
  EXPECT_EQ(styleOf("b")->getPerimeterProperty(0)->intervals.count, 2);
  styleOf("a")->setFrontFaceMtlidx(4);
  om.SetCurrentSplitsByElement(0, ObjectXStyle::kFront, false);
  EXPECT_EQ(styleOf("b")->getFrontFaceMtlidx(), 4);  // the primary style's
  // The window is a local object, so the app's pointer to it is cleared before it goes out of
  // scope.
  app.optionsWindow = nullptr;
}

TEST_F(LooksTest, MaterialsReachTheStylesThroughTheWindowsProfileEditor) {
  EditorWindow window;
  app.optionsWindow = &window;
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "one");
  auto* before = new ObjectXStyle(scene, "edited", ObjectXStyle::kAllParts);
  window.edited = before;
  select({a, b});
  EXPECT_TRUE(om.SetSelectionMaterialByIndex(0, tag("red")));
  // The editor is bound to the shared style once for each of the two objects and then put back to
  // the style it showed before, so an edit does not change what the user sees there.
  EXPECT_EQ(window.bound, "one one edited ");
  EXPECT_EQ(window.edited, before);
  om.RemoveStyleFromSelection();
  EXPECT_NE(window.bound.find("viewer"), std::string::npos);
  app.optionsWindow = nullptr;
}

TEST_F(LooksTest, ObjectsOfUnsoloedPlainTracksAreListedAsNotEnabled) {
  ObjectP* soloed = primitive("soloed");
  ObjectP* plain = primitive("plain");
  ObjectP* off = primitive("off");
  // This object is disabled through its own status, so it is listed with a minus in both listings
  // whatever the tracks do.
  off->setStatus(1, DAGNode::kDisabled);
  for (SceneMember* m : {static_cast<SceneMember*>(soloed), static_cast<SceneMember*>(plain)}) {
    qrArrayClass<SceneMember*> members;
    members.add(m);
    app.trackManager.AddTrack(m->name(), members, 0, true, false, false, false);
  }
  scene->deselectAll();
  scene->selectAdd(plain);
  // A star marks a selected object and a plus an enabled one. The call moves the index on, so the
  // loop has no step of its own, and names other than these three are left out.
  auto listing = [&] {
    std::string out;
    char name[SceneMember::kNameSize];
    bool selected = false, enabled = false;
    for (int i = 0; om.GetNextObjectName(&i, name, &selected, &enabled);)
      if (std::string(name) == "soloed" || std::string(name) == "plain" || std::string(name) == "off")
        out += std::string(name) + (selected ? "*" : "") + (enabled ? "+ " : "- ");
    return out;
  };
  EXPECT_EQ(listing(), "soloed+ plain*+ off- ");
  // Only the track of the first object is changed, yet it is the second whose mark goes from plus
  // to minus: the listing of one object depends on the other tracks too.
  dynamic_cast<AnimTrack*>(app.trackManager.GetTrackOf(soloed, nullptr))->solo = 0;
  EXPECT_EQ(listing(), "soloed+ plain*- off- ");
}

// An object with a style exists but is not selected, so an edit that fell back to it would show in
// the text. The getters answer with neutral values: false, 0 and null.
TEST_F(LooksTest, WithoutAPrimaryObjectNothingHappens) {
  ObjectX* a = extruded("a", "one");
  (void)a;
  select({});
  const std::string before = text();
  om.SetPartOnOff(ObjectXStyle::kFront, false);
  om.SetObjAttribFloat(kAttribDepth, 3, true);
  om.ClearAllMaterials();
  om.ClearAllSplits();
  om.RemoveStyleFromSelection();
  om.SetSelectionEnable(false);
  om.ApplyHoleTracking(kTrackProfile, false);
  EXPECT_FALSE(om.GetPartOnOff(ObjectXStyle::kFront));
  EXPECT_EQ(om.GetObjAttribFloat(kAttribDepth), 0);
  EXPECT_EQ(om.GetCurrentMaterialByIndex(0), nullptr);
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);
}

}  // namespace
