// Duplication: the selection (a selected character brings its whole text
// block) offset into a new track with one undo step, and a track's objects
// copied in place into a new track of a given name.
#include <algorithm>

#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "app/objects/TorvaTextDialog.h"
#include "app/api/VeskNames.h"
#include "app/undo/VeskUndo.h"
#include "core/Diagnostics.h"
#include "core/Vector2.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/Transform.h"
#include "ui/toolkit/qrAlert.h"

namespace {

// Both public duplications rest on CopyObjectsIntoNewTrack, which adds an empty track, copies
// objects singly and text blocks whole, and fills two lists in step: entry i of the copies belongs
// to entry i of the sources, and a null source marks a copy without a partner. The callers then
// insert the copies into the track. DuplicateSelection also shifts them, recalculates the tracks,
// selects the copies and records the undo step, while DuplicateObjectsExactly moves nothing and
// records no step.
constexpr const char* kDuplicateTrackName = "Object Track";
constexpr const char* kDefaultStyleName = "defaultObjXStyle";
constexpr const char* kTrackMismatchWarning =
    "Warning: This track seems to have had objects moved into it or out of it.\r\r"
    "The duplicated track may not exactly match the original.";

// Gives null for classes other than these two; the caller then leaves the object out of both
// lists.
Object* copyInto(SceneX* scene, Object* source) {
  if (objmgr::IsClass(source, "ObjectX")) return new ObjectX(scene, static_cast<ObjectX*>(source), 3);
  if (objmgr::IsClass(source, "ObjectP")) return new ObjectP(scene, static_cast<ObjectP*>(source), 3);
  return nullptr;
}

// The copy takes a style of its own, copied from its source's.
void givePrivateStyle(SceneX* scene, Object* source, Object* copy) {
  // A copied block is built with the one default style, so this is what gives its characters the
  // look of their sources. A pair that is not ObjectX on both sides, or a source without a style,
  // leaves the copy as built.
  auto* from = objmgr::IsClass(source, "ObjectX") ? static_cast<ObjectX*>(source)->getExtrusionStyle() : nullptr;
  if (!from || !objmgr::IsClass(copy, "ObjectX")) return;
  char name[SceneMember::kNameSize];
  VeskGetUniqueName(scene, from->name(), name, nullptr);
  auto* style = new ObjectXStyle(scene, name, from);
  static_cast<ObjectX*>(copy)->setStyle(style->name());
}

qrArrayClass<SceneMember*> asMembers(const qrArrayClass<Object*>& objects) {
  qrArrayClass<SceneMember*> members;
  for (int i = 0; i < objects.count; ++i) members.add(objects.data[i]);
  return members;
}

void selectAll(SceneX* scene, const qrArrayClass<Object*>& objects) {
  scene->deselectAll();
  // After deselectAll a toggle adds. An object listed twice would be switched off again, so the
  // list must be free of repeats.
  for (int i = 0; i < objects.count; ++i)
    i == 0 ? scene->select(objects.data[i]) : scene->selectToggle(objects.data[i]);
}

}  // namespace

// Null means that no copy remains, so the caller has nothing to clean up.
TextBlock* TorvaObjectManager::CopyTextBlock(TextBlock* source, ObjectXStyle* style, int track, bool whiteSpace) {
  SceneX* scene = app.GetScene();
  char name[SceneMember::kNameSize];
  VeskGetUniqueName(scene, "TextBlock", name, nullptr);
  auto* copy = new TextBlock(scene, name, source);
  copy->ClearMemoryOfSelf();
  TorvaTextDialog::PrepareTextBlockForTorva(copy);
  // A block left without characters is deleted by the build.
  return CreateTextBlockObjects(copy, style, true, whiteSpace, track, false) < 0 ? nullptr : copy;
}

int TorvaObjectManager::CopyObjectsIntoNewTrack(const char* trackName, const qrArrayClass<Object*>& objects,
                                                qrArrayClass<Object*>& sources, qrArrayClass<Object*>& copies,
                                                bool& blockMismatch) {
  SceneX* scene = app.GetScene();
  sources.count = copies.count = 0;
  blockMismatch = false;
  TorvaTrackManager& tracks = app.trackManager;
  tracks.AddTrack(trackName, qrArrayClass<SceneMember*>(), 0, true, true, true, false);
  // The new track is taken to be the last one, so its number must be read before another is added.
  const int track = tracks.GetNumTracks() - 1;

  qrArrayClass<TextBlock*> blocks;
  for (int i = 0; i < objects.count; ++i) {
    Object* source = objects.data[i];
    if (TextBlock* block = TextBlock::BlockOf(source)) {
      // Three selected characters of one block enter the block once, so it is copied once.
      if (std::find(blocks.data, blocks.data + blocks.count, block) == blocks.data + blocks.count) blocks.add(block);
    } else if (Object* copy = copyInto(scene, source)) {
      sources.add(source);
      copies.add(copy);
    }
  }
  if (blocks.count == 0) return track;

  // If the default style is missing, the single objects copied above are still returned, along
  // with their track.
  auto* style = dynamic_cast<ObjectXStyle*>(scene->memberData(kDefaultStyleName));
  if (!style) {
    Diagnostics::report("The text blocks are not duplicated: the scene has no \"%s\".", kDefaultStyleName);
    return track;
  }
  for (int b = 0; b < blocks.count; ++b) {
    TextBlock* source = blocks.data[b];
    const qrArrayClass<Object*> from = GetObjectListForTextBlock(source);
    TextBlock* copy = CopyTextBlock(source, style, track, true);
    qrArrayClass<Object*> to = copy ? GetObjectListForTextBlock(copy) : qrArrayClass<Object*>();
    // The first build includes white space. If the source has four objects for "ab cd" and the
    // copy has five, the copy is removed and built again without, which gives four.
    if (copy && to.count != from.count) {
      // The source had no white-space objects: build the copy again without.
      ClearSelection();
      // The objects leave the selection and the tracks before the scene deletes them, and the
      // block itself goes last.
      tracks.DeleteObjects(asMembers(to), false);
      for (int i = 0; i < to.count; ++i) scene->deleteMember(to.data[i]);
      scene->deleteMember(copy);
      copy = CopyTextBlock(source, style, track, false);
      to = copy ? GetObjectListForTextBlock(copy) : qrArrayClass<Object*>();
    }
    // Objects moved into or out of the source block leave the two lists of
    // different lengths: only as many as both have are paired.
    if (to.count != from.count) blockMismatch = true;
    for (int i = 0; i < to.count; ++i) {
      if (i < from.count) givePrivateStyle(scene, from.data[i], to.data[i]);
      // Both lists grow together to keep the indices matched: with four sources and five copies,
      // the fifth copy is entered with a null source.
      sources.add(i < from.count ? from.data[i] : nullptr);
      copies.add(to.data[i]);
    }
  }
  return track;
}

void TorvaObjectManager::DuplicateSelection() {
  SceneX* scene = app.GetScene();
  if (!scene || !m_PrimaryObject) return;
  const Vector3 offset = app.prefs.GetDuplicationOffset();
  qrArrayClass<Object*> selected, sources, copies;
  int index = 0;
  while (Object* object = GetNextSelectedObject(&index)) selected.add(object);
  bool mismatch = false;
  const objmgr::MadeMembers made(scene);
  const int track = CopyObjectsIntoNewTrack(kDuplicateTrackName, selected, sources, copies, mismatch);
  if (mismatch) Diagnostics::report("A duplicated text block does not have as many objects as its source.");

  TorvaTrackManager& tracks = app.trackManager;
  selectAll(scene, copies);
  tracks.SetFrame(tracks.GetCurrFrame());
  for (int i = 0; i < copies.count; ++i) {
    Object* copy = copies.data[i];
    tracks.InsertObjectIntoSystem(copy, -1, track, -1);
    // A copy without a partner is inserted into the track but has no position to take over.
    if (!sources.data[i]) continue;
    Transform& transform = copy->localTransform();
    transform = sources.data[i]->localTransform();
    // The whole transform is taken from the source and then shifted: a source at (10, 0, 0) with
    // an offset of (5, 5, 0) puts the copy at (15, 5, 0), with its rotation kept.
    transform.setTranslation(transform.translation() + offset);
  }
  tracks.CalculateTweakTransforms(false, true, false, nullptr, nullptr, true);
  tracks.RecalcAllSegments(nullptr);
  // Must wait until the copies are inserted, since the new track starts out empty.
  tracks.DeleteTracksWithNoObjects(false);
  tracks.SetFrame(tracks.GetCurrFrame());
  selectAll(scene, copies);
  ObjectSelectionChanged();
  // The new track, the copies' styles and a copied block go with the copies.
  VeskUndoAddCreate(made.with(asMembers(copies)));
}

void TorvaObjectManager::DuplicateObjectsExactly(const char* trackName, qrArrayClass<Object*>& objects,
                                                 qrArrayClass<Object*>& copies) {
  copies.count = 0;
  SceneX* scene = app.GetScene();
  if (!scene || !trackName) return;
  qrArrayClass<Object*> sources;
  bool mismatch = false;
  const int track = CopyObjectsIntoNewTrack(trackName, objects, sources, copies, mismatch);
  // The count also catches lists that cover part of a block: two characters of a block of five
  // come back as five copies. An object of a class that cannot be copied makes the counts differ
  // too.
  if (mismatch || copies.count != objects.count) {
    if (app.IsQuiet())
      Diagnostics::report("%s", kTrackMismatchWarning);
    else
      qrAlert::ShowAlert(nullptr, kTrackMismatchWarning, "OK", nullptr, nullptr, qrAlert::eAlertCaution);
  }
  TorvaTrackManager& tracks = app.trackManager;
  ClearSelection();
  tracks.SelectSegment(nullptr, false, false, false);
  tracks.SetFrame(tracks.GetCurrFrame());
  for (int i = 0; i < copies.count; ++i) tracks.InsertObjectIntoSystem(copies.data[i], -1, track, -1);
}
