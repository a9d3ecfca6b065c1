// Duplication through the object manager: the selection offset into a new
// track as one undo step, and a track's objects copied in place.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "animation/AnimTrack.h"
#include "core/Diagnostics.h"
#include "scene/ObjectP.h"
#include "scene/ProfileT.h"
#include "tests/app/ObjectLooksTestSupport.h"
#include "tests/app/ObjectManagerTestSupport.h"
#include "tests/app/TextObjectTestSupport.h"

using namespace apptest;

namespace {

// Checks what duplication leaves behind in the scene, the track manager and the undo stack, first
// for plain objects and then for text blocks. DuplicateSelection works from the scene's selection,
// moves the copies by an offset and leaves them selected, while DuplicateObjectsExactly takes its
// sources from an array and hands the copies back in another. The tests dump the scene as text
// before and after a call, so that one comparison covers whatever the dump contains. The text
// tests use a second fixture, which first turns typed letters into character objects.
class DuplicateTest : public ObjectLooksTest {
 protected:
  // An object in no track reads as "-", so two objects without a track compare equal here; tests
  // that need a real track also check the name's beginning.
  std::string trackOf(Object* object) const {
    int index = -1;
    AnimTrack* track = app.trackManager.GetTrackOf(object, &index);
    return track ? track->name() : "-";
  }
  // Relies on a new object being added at the end of the scene's list, and gives null if the last
  // member is not an Object.
  Object* last() const { return dynamic_cast<Object*>(scene->object(scene->objectCount() - 1)); }
  static Vector3 at(Object* object) { return object->localTransform().translation(); }
  // Notes the selected members, clears the selection for the dump and selects them again in the
  // same order. The scene is changed for a moment, although the method is const.
  std::string textWithoutSelection() const {
    qrArrayClass<SceneMember*> selected;
    for (int i = 0; i < scene->selectedCount(); ++i) selected.add(scene->selected(i));
    scene->deselectAll();
    const std::string out = text();
    for (int i = 0; i < selected.count; ++i) scene->selectAdd(selected.data[i]);
    return out;
  }
  // The names are joined in scene order, so two equal results mean the same objects in the same
  // order, not just the same number.
  std::string names() const {
    std::string out;
    for (int i = 0; i < scene->objectCount(); ++i) out += std::string(scene->object(i)->name()) + " ";
    return out;
  }
};

// With the preferences left alone the offset is (50, -50, 0): a source at (10, 20, 30) gives a
// copy at (60, -30, 30), and the source stays where it was.
TEST_F(DuplicateTest, ACopySitsAtTheDuplicationOffsetInANewTrackAndOneUndoTakesItBack) {
  ObjectX* a = extruded("a", "one");
  a->localTransform().setTranslation(Vector3(10, 20, 30));
  select({a});
  const int tracks = app.trackManager.GetNumTracks();
  const std::string before = names();
  // Undo leaves the selection as it finds it (the copy gone): compare the
  // scene without a selection.
  const std::string whole = textWithoutSelection();
  const int styles = scene->objectStyleCount();
  const int count = scene->objectCount();
  om.DuplicateSelection();
  const std::string after = textWithoutSelection();

  ASSERT_EQ(scene->objectCount(), count + 1);
  Object* copy = last();
  ASSERT_NE(copy, a);
  EXPECT_EQ(at(copy), Vector3(60, -30, 30));
  EXPECT_EQ(at(a), Vector3(10, 20, 30));
  ASSERT_EQ(scene->selectedCount(), 1);
  EXPECT_EQ(scene->selected(0), copy);
  EXPECT_EQ(om.primaryObject(), copy);
  EXPECT_EQ(app.trackManager.GetNumTracks(), tracks + 1);
  // The new track is the scene's last, named from "Object Track".
  EXPECT_EQ(trackOf(copy), app.trackManager.GetTrack(tracks)->name());
  // Searching backwards from position 0 can match only at the very start, so this is a "begins
  // with" test that lets the manager add a suffix to the name.
  EXPECT_EQ(trackOf(copy).rfind("Object Track", 0), 0u);
  EXPECT_EQ(undoCount(), 1);

  // The name is kept by value because the undo takes the copy out of the scene. After the redo the
  // object is looked up by this name, not through the old pointer.
  const std::string copyName = copy->name();
  VeskUndo(scene);
  EXPECT_EQ(names(), before);
  EXPECT_EQ(textWithoutSelection(), whole);
  // The new track and the copy's style go too (the text leaves unused ones out).
  EXPECT_EQ(app.trackManager.GetNumTracks(), tracks);
  EXPECT_EQ(scene->objectStyleCount(), styles);
  VeskRedo(scene);
  EXPECT_EQ(textWithoutSelection(), after);
  auto* back = dynamic_cast<Object*>(scene->memberData(copyName.c_str()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(at(back), Vector3(60, -30, 30));
}

// Neither source is moved, so each copy's translation is the offset itself. The class names show
// that the copies are selected in the order of their sources.
TEST_F(DuplicateTest, TheOffsetComesFromThePreferencesAndEveryKindOfObjectIsCopied) {
  app.prefs.SetDuplicationOffset(Vector3(0, 0, 5));
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  select({a, p});
  const int before = scene->objectCount();
  om.DuplicateSelection();
  ASSERT_EQ(scene->objectCount(), before + 2);
  ASSERT_EQ(scene->selectedCount(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* copy = dynamic_cast<Object*>(scene->selected(i));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->className(), i == 0 ? "ObjectX" : "ObjectP");
    EXPECT_EQ(at(copy), Vector3(0, 0, 5));
    // Both copies are compared with the first one's track: one call puts all its copies into a
    // single track.
    EXPECT_EQ(trackOf(copy), trackOf(dynamic_cast<Object*>(scene->selected(0))));
  }
}

// The scene does hold an object, so the unchanged text comes from the empty selection and not from
// an empty scene. Not even an empty undo step may appear.
TEST_F(DuplicateTest, NothingSelectedDuplicatesNothing) {
  extruded("a", "one");
  select({});
  const std::string before = text();
  om.DuplicateSelection();
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);
}

// Unlike DuplicateSelection, this call adds no offset, records no undo step and selects no copies;
// the source selected beforehand ends up deselected too.
TEST_F(DuplicateTest, ATracksObjectsAreCopiedInPlaceIntoATrackOfTheGivenName) {
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  a->localTransform().setTranslation(Vector3(1, 2, 3));
  select({a});
  qrArrayClass<Object*> objects, copies;
  objects.add(a);
  objects.add(p);
  copies.add(a);  // emptied first
  DiagnosticsCapture messages;
  om.DuplicateObjectsExactly("Spin", objects, copies);
  ASSERT_EQ(copies.count, 2);
  EXPECT_NE(copies.data[0], a);
  EXPECT_STREQ(copies.data[1]->className(), "ObjectP");
  EXPECT_EQ(at(copies.data[0]), Vector3(1, 2, 3));
  EXPECT_EQ(trackOf(copies.data[0]).rfind("Spin", 0), 0u);
  EXPECT_EQ(trackOf(copies.data[1]), trackOf(copies.data[0]));
  EXPECT_EQ(scene->selectedCount(), 0);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_TRUE(messages.messages().empty());
}

// Text blocks: a selected character brings its whole block.
class TextDuplicateTest : public texttest::TextObjectTest {
 protected:
  void SetUp() override {
    TextObjectTest::SetUp();
    VeskUndoStacksize(&scene, 10);
  }
  // A block of the letters with its character objects (white space with
  // objects or without); its objects in order.
  qrArrayClass<Object*> typed(const char* letters, bool whiteSpace, const char* name = "T1") {
    auto* block = new TextBlock(&scene, name);
    type(*block, letters, 0, texttest::TextObjectTest::sans());
    TorvaTextDialog::SetTextAttrFontIndices(block);
    TorvaTextDialog::PrepareTextBlockForTorva(block);
    om.CreateTextBlockObjects(block, defaultStyle, true, whiteSpace, -1, false);
    return om.GetObjectListForTextBlock(block);
  }
  // The cast to ObjectX is unchecked, so pass only extruded objects. An object whose face profile
  // is missing or is not a ProfileT gives null.
  TextBlock* blockOf(Object* object) const {
    auto* glyph = dynamic_cast<ProfileT*>(static_cast<ObjectX*>(object)->getFaceProfile());
    return glyph ? glyph->getTextBlock() : nullptr;
  }
  // A snapshot in selection order; a selected member that is not an Object would go in as null.
  qrArrayClass<Object*> selected() const {
    qrArrayClass<Object*> out;
    for (int i = 0; i < scene.selectedCount(); ++i) out.add(dynamic_cast<Object*>(scene.selected(i)));
    return out;
  }
  static ObjectXStyle* styleOf(Object* object) { return static_cast<ObjectX*>(object)->getExtrusionStyle(); }

  // The app belongs to the base class and so exists before this reference is bound to its manager.
  TorvaObjectManager& om = app.objectManager;
};

TEST_F(TextDuplicateTest, OneCharacterDuplicatesItsWholeBlockWithPrivateStyles) {
  const qrArrayClass<Object*> source = typed("ab", false);
  ASSERT_EQ(source.count, 2);
  // Only the second letter's style is edited, so the comparison below shows that each copy takes
  // its depth from its own counterpart.
  styleOf(source.data[1])->setDepth(7);
  scene.select(source.data[0]);
  // The selection was made directly on the scene, so the manager has to be told before it acts on
  // it.
  om.ObjectSelectionChanged();
  VeskUndoClear(&scene);
  om.DuplicateSelection();

  const qrArrayClass<Object*> copies = selected();
  ASSERT_EQ(copies.count, 2);
  TextBlock* copyBlock = blockOf(copies.data[0]);
  ASSERT_NE(copyBlock, nullptr);
  EXPECT_NE(copyBlock, blockOf(source.data[0]));
  EXPECT_EQ(blockOf(copies.data[1]), copyBlock);
  EXPECT_EQ(scene.textBlockCount(), 2);
  for (int i = 0; i < 2; ++i) {
    ObjectXStyle* own = styleOf(copies.data[i]);
    EXPECT_NE(own, styleOf(source.data[i])) << i;
    EXPECT_EQ(own->getDepth(), styleOf(source.data[i])->getDepth()) << i;
    // The pairs with i equal to j pass at once; the others show that the two copies do not share a
    // style with each other.
    for (int j = 0; j < 2; ++j) EXPECT_TRUE(i == j || own != styleOf(copies.data[j]));
    // The letters stand at different places, so the shift is measured for each pair instead of
    // comparing absolute positions.
    const Vector3 moved =
        copies.data[i]->localTransform().translation() - source.data[i]->localTransform().translation();
    EXPECT_EQ(moved, Vector3(50, -50, 0)) << i;
  }
  EXPECT_EQ(undoState(), "u1 r0");
  VeskUndo(&scene);
  EXPECT_EQ(scene.textBlockCount(), 1);
  EXPECT_EQ(om.GetObjectListForTextBlock(blockOf(source.data[0])).count, 2);
}

// Three characters give two objects, as the space gets none. A copy that kept an object for the
// space would raise the count by three instead of two.
TEST_F(TextDuplicateTest, ABlockWithoutWhiteSpaceObjectsIsCopiedWithoutThem) {
  const qrArrayClass<Object*> source = typed("a b", false);
  ASSERT_EQ(source.count, 2);
  scene.select(source.data[1]);
  om.ObjectSelectionChanged();
  const int objects = scene.objectCount();
  om.DuplicateSelection();
  EXPECT_EQ(selected().count, 2);
  EXPECT_EQ(scene.objectCount(), objects + 2);  // the first attempt's objects are gone
  EXPECT_EQ(scene.textBlockCount(), 2);
}

TEST_F(TextDuplicateTest, ACopyWithMoreObjectsThanItsSourceIsPairedOnlyAsFarAsBothGo) {
  // An object taken out of the block's objects (its character stays):
  // the copy gets three objects, the source has two.
  const qrArrayClass<Object*> source = typed("abc", false);
  ASSERT_EQ(source.count, 3);
  // The local array still holds three pointers after this, and the third must not be used again.
  // The loop below stops at two for that reason as well.
  scene.deleteMember(source.data[2]);
  scene.select(source.data[0]);
  om.ObjectSelectionChanged();
  DiagnosticsCapture messages;
  om.DuplicateSelection();
  const qrArrayClass<Object*> copies = selected();
  ASSERT_EQ(copies.count, 3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(styleOf(copies.data[i]), styleOf(source.data[i])) << i;
    EXPECT_EQ(copies.data[i]->localTransform().translation() - source.data[i]->localTransform().translation(),
              Vector3(50, -50, 0))
        << i;
  }
  EXPECT_TRUE(messages.contains("does not have as many objects as its source"));
  EXPECT_EQ(undoState(), "u1 r0");

  // The same block duplicated as a track's objects warns about the track.
  qrArrayClass<Object*> objects, trackCopies;
  objects.add(source.data[0]);
  objects.add(source.data[1]);
  DiagnosticsCapture warning;
  app.SetQuiet(true);
  // Two objects go in and three come out, because the whole block is copied, including the letter
  // whose object was deleted.
  om.DuplicateObjectsExactly("Letters", objects, trackCopies);
  EXPECT_EQ(trackCopies.count, 3);
  EXPECT_TRUE(warning.contains("Warning: This track seems to have had objects moved into it or out of it."));
}

}  // namespace

TEST_F(TextDuplicateTest, TheStepCarriesTheCopiedBlockItsStylesAndTheNewTrack) {
  const qrArrayClass<Object*> source = typed("ab", false);
  scene.select(source.data[0]);
  om.ObjectSelectionChanged();
  VeskUndoClear(&scene);
  const std::set<std::string> before = otherMemberNames(scene);
  om.DuplicateSelection();
  ASSERT_EQ(undoState(), "u1 r0");
  int gained = 0;
  // The result lists members that are new in the scene but absent from the undo step, so an empty
  // string means the step covers them all. The call also fills in the count checked next.
  EXPECT_EQ(gainedButNotInStep(scene, before, &gained), "");
  EXPECT_GE(gained, 4);  // a block, a track and two private styles at least
  const std::set<std::string> named = newestStepNames(scene);
  for (int i = 0; i < scene.selectedCount(); ++i) EXPECT_TRUE(named.count(scene.selected(i)->name()));
}
