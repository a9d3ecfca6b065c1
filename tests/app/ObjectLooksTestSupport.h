// A fresh scene of the scene manager (default members and the library
// profiles in place) for the object manager's tests: extruded objects and
// primitives made in it, a selection the manager has heard of, and a check
// that an edit is one undo step, undone and redone exactly.
#pragma once

#include <initializer_list>
#include <string>

#include "app/undo/VeskUndo.h"
#include "core/ScopeGuard.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneText.h"
#include "tests/app/SceneLifeTestSupport.h"

namespace apptest {

class ObjectLooksTest : public SceneLifeTest {
 protected:
  void SetUp() override {
    SceneLifeTest::SetUp();
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    scene = manager->GetScene();
    VeskUndoStacksize(scene, 10);
  }

  // An extruded object with a style of its own name (made when missing).
  ObjectX* extruded(const char* name, const char* style) {
    if (!scene->memberData(style)) new ObjectXStyle(scene, style, ObjectXStyle::kAllParts);
    auto* object = new ObjectX(scene, name);
    object->setStyle(style);
    return object;
  }
  ObjectP* primitive(const char* name) { return new ObjectP(scene, name); }
  ObjectXStyle* styleOf(const char* object) const {
    auto* x = dynamic_cast<ObjectX*>(scene->memberData(object));
    return x ? x->getExtrusionStyle() : nullptr;
  }

  // Selects the members in order and tells the manager.
  void select(std::initializer_list<SceneMember*> members) {
    scene->deselectAll();
    for (SceneMember* m : members) scene->selectAdd(m);
    om.ObjectSelectionChanged();
  }

  // Every member, used or not (a save writes the used ones only, and the
  // used flags are worked out anew by each save).
  std::string text() const {
    ValueSaver<bool> everyMember(scene->saveAll, true);
    return sceneText(*scene);
  }
  int undoCount() const {
    int undo = 0, redo = 0;
    VeskUndoState(scene, &undo, &redo);
    return undo;
  }
  // The edit since `before` is one undo step that undo takes back and redo
  // replays exactly.
  void expectOneExactStep(const std::string& before, const char* what) {
    const std::string after = text();
    EXPECT_EQ(undoCount(), 1) << what;
    VeskUndo(scene);
    EXPECT_EQ(firstDifference(before, text()), "") << what << " undone";
    VeskRedo(scene);
    EXPECT_EQ(firstDifference(after, text()), "") << what << " redone";
  }

  SceneX* scene = nullptr;
  TorvaObjectManager& om = app.objectManager;
};

}  // namespace apptest
