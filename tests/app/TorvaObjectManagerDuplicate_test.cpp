// Duplication through the object manager: the selection offset into a new
// track as one undo step, and a track's objects copied in place.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimTrack.h"
#include "core/Diagnostics.h"
#include "scene/ObjectP.h"
#include "tests/app/ObjectManagerTestSupport.h"

using namespace apptest;

namespace {

class DuplicateTest : public ObjectManagerTest {
 protected:
  // Gives "-" for an object in no track, so a test can compare track names without a null check.
  std::string trackOf(Object* object) const {
    int index = -1;
    AnimTrack* track = app.trackManager.GetTrackOf(object, &index);
    return track ? track->name() : "-";
  }
  // New objects are appended, so right after a duplication this is the newest copy.
  Object* last() const { return dynamic_cast<Object*>(scene->object(scene->objectCount() - 1)); }
  static Vector3 at(Object* object) { return object->localTransform().translation(); }
  // Names in scene order, so comparing two of these strings also notices a changed order.
  std::string names() const {
    std::string out;
    for (int i = 0; i < scene->objectCount(); ++i) out += std::string(scene->object(i)->name()) + " ";
    return out;
  }
};

TEST_F(DuplicateTest, ACopySitsAtTheDuplicationOffsetInANewTrackAndOneUndoTakesItBack) {
  ObjectX* a = extruded("a", "one");
  a->localTransform().setTranslation(Vector3(10, 20, 30));
  select({a});
  // Track indexes start at 0, so the count before the call is also the index of the track the call
  // adds.
  const int tracks = app.trackManager.GetNumTracks();
  const std::string before = names();
  const int count = scene->objectCount();
  om.DuplicateSelection();

  ASSERT_EQ(scene->objectCount(), count + 1);
  Object* copy = last();
  ASSERT_NE(copy, a);
  // The default offset of (50, -50, 0) is added: 10 + 50, 20 - 50, 30 + 0.
  EXPECT_EQ(at(copy), Vector3(60, -30, 30));
  EXPECT_EQ(at(a), Vector3(10, 20, 30));
  ASSERT_EQ(scene->selectedCount(), 1);
  EXPECT_EQ(scene->selected(0), copy);
  EXPECT_EQ(app.trackManager.GetNumTracks(), tracks + 1);
  // The new track is the scene's last, named from "Object Track".
  EXPECT_EQ(trackOf(copy), app.trackManager.GetTrack(tracks)->name());
  // Searching back from position 0 can match at the start alone, so this is a prefix test and
  // allows a suffix.
  EXPECT_EQ(trackOf(copy).rfind("Object Track", 0), 0u);
  EXPECT_EQ(undoCount(), 1);

  // Kept as a string, since the undo takes the copy out of the scene and the object brought back
  // by the redo is looked up by name.
  const std::string copyName = copy->name();
  VeskUndo(scene);
  EXPECT_EQ(names(), before);
  VeskRedo(scene);
  auto* back = dynamic_cast<Object*>(scene->memberData(copyName.c_str()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(at(back), Vector3(60, -30, 30));
}

TEST_F(DuplicateTest, TheOffsetComesFromThePreferencesAndEveryKindOfObjectIsCopied) {
  app.prefs.SetDuplicationOffset(Vector3(0, 0, 5));
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  select({a, p});
  const int before = scene->objectCount();
  om.DuplicateSelection();
  ASSERT_EQ(scene->objectCount(), before + 2);
  ASSERT_EQ(scene->selectedCount(), 2);
  // Copies are selected in the order of their sources: the extruded object's first, then the
  // primitive's. Both sources sit at the origin, so each copy lies at the bare offset.
  for (int i = 0; i < 2; ++i) {
    auto* copy = dynamic_cast<Object*>(scene->selected(i));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->className(), i == 0 ? "ObjectX" : "ObjectP");
    EXPECT_EQ(at(copy), Vector3(0, 0, 5));
    EXPECT_EQ(trackOf(copy), trackOf(dynamic_cast<Object*>(scene->selected(0))));
  }
}

TEST_F(DuplicateTest, NothingSelectedDuplicatesNothing) {
  extruded("a", "one");
  select({});
  const std::string before = text();
  om.DuplicateSelection();
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);
}

TEST_F(DuplicateTest, ATracksObjectsAreCopiedInPlaceIntoATrackOfTheGivenName) {
  ObjectX* a = extruded("a", "one");
  ObjectP* p = primitive("ball");
  a->localTransform().setTranslation(Vector3(1, 2, 3));
  // Something is selected beforehand, so the empty selection checked at the end comes from the
  // call.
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
  // Unlike DuplicateSelection, this call adds no offset and no undo step of its own.
  EXPECT_EQ(at(copies.data[0]), Vector3(1, 2, 3));
  EXPECT_EQ(trackOf(copies.data[0]).rfind("Spin", 0), 0u);
  EXPECT_EQ(trackOf(copies.data[1]), trackOf(copies.data[0]));
  EXPECT_EQ(scene->selectedCount(), 0);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_TRUE(messages.messages().empty());
}

}  // namespace
