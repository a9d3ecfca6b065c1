// The object manager's half that brings objects into the scene: extruded
// objects from artwork (by path, by layer or one layer-cycling object), the
// 3D-text dialog, the sphere primitive, and new outlines for extruded
// objects from other artwork.
#include <cstdio>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/objects/TorvaTextDialog.h"
#include "app/api/VeskNames.h"
#include "app/undo/VeskUndo.h"
#include "core/BoundedText.h"
#include "core/Failure.h"
#include "core/WaitCursor.h"
#include "exchange/AIParser.h"
#include "geometry/GeometryInterface.h"
#include "materials/MaterialX.h"
#include "scene/MaterialInterval.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileGeometry.h"
#include "scene/ProfileI.h"
#include "scene/ProfileM.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFileSpec.h"

namespace {

// Artwork enters as parser records, each of which may carry an outline that already belongs to the
// scene; the code wraps such outlines in new objects with styles, or hands them to an object or
// layer cycle that is there already. CreateAIObject and ReplaceAIObject gather the choices through
// GetUserAIFile and leave the reading to the Load, Replace and Reload methods. A MadeMembers is
// set up ahead of the first new member and asked again once all are made, which lets one undo step
// cover the lot. SetupForNewObjects then refreshes the object list, the selection and, in a scene
// that was empty, the camera.
constexpr double kArtworkTolerance = 1.5;
constexpr const char* kLayerGone =
    "The original layer is no longer available.\rCheck to see if it is now invisible or has been renamed.";

// A longer name is cut to the member name's size.
void copyName(char* out, const char* name) { BoundedText(out, SceneMember::kNameSize).append("%s", name ? name : ""); }

// The material of an artwork colour: one per colour of the parser's table,
// made on first use under the entry's name (made unique when taken).
MaterialX* colorMaterial(AIParser& parser, SceneX* scene, const Color& color) {
  AIColorEntry* entry = parser.setColorEntry(color);
  if (!entry) return nullptr;
  if (!entry->material) {
    char name[SceneMember::kNameSize];
    copyName(name, entry->name);
    if (scene->memberData(name)) VeskGetUniqueName(scene, entry->name, name, nullptr);
    entry->material = new MaterialX(scene, name);
    entry->material->setDiffuse(color);
  }
  return entry->material;
}

// The colours of the records so far: a fill or stroke left unset takes the
// material of the last record that set one.
struct ArtworkPaint {
  AIParser& parser;
  SceneX* scene;
  char lastFill[SceneMember::kNameSize] = {};
  char lastStroke[SceneMember::kNameSize] = {};

  // Fill and stroke have separate memories: records with a red fill, an unset fill, a blue fill
  // and an unset fill get red, red, blue, blue. The result points into that memory, so the next
  // colour set for the same kind overwrites the text behind it.
  const char* material(bool unset, const Color& color, char* last) {
    if (!unset) copyName(last, colorMaterial(parser, scene, color)->name());
    return last;
  }

  // Makes a list of one interval in which nothing but the slot is set, and hands it over under
  // curve number -1 instead of the number of a particular curve.
  static void perimeterMaterial(ObjectXStyle* style, int slot) {
    qrArrayClass<MaterialInterval> intervals;
    MaterialInterval whole;
    whole.mtlIdx = slot;
    intervals.add(whole);
    style->setPerimeterProperty(-1, intervals);
  }

  // The path type decides what the slots mean. Type 1 puts the fill in slot 0 for both faces; type
  // 2 does the same and adds the stroke as slot 1 for the perimeter; type 0 has the stroke alone,
  // in slot 0, for the perimeter. The last fits LoadAIFile, which turns the faces of type 0 off.
  // Other types leave the style's materials as they are.
  void apply(const profileInfo& record, ObjectXStyle* style) {
    const int paint = record.profile->getPathType();
    if (paint == 1 || paint == 2) {
      style->setMtlListName(0, material(record.fillUnset, record.fill, lastFill), true);
      style->setFrontFaceMtlidx(0);
      style->setBackFaceMtlidx(0);
    }
    if (paint == 2) {
      style->setMtlListName(1, material(record.strokeUnset, record.stroke, lastStroke), true);
      perimeterMaterial(style, 1);
    } else if (paint == 0) {
      style->setMtlListName(0, material(record.strokeUnset, record.stroke, lastStroke), true);
      perimeterMaterial(style, 0);
    }
  }
};

bool outlineIsEmpty(ProfileGeometry* outline) { return !outline || outline->elementCount() == 0; }

// No mesh, no elements and no vertices count alike, so a caller needs no null test of its own.
bool meshIsEmpty(GeometryInterface* mesh) { return !mesh || mesh->elementCount() == 0 || mesh->vertexCount() == 0; }

// The first record's outline rebuilt at the object's hard-shading angle and
// made its face (one undo step); false, with the outline deleted, when the
// rebuild fails.
bool takeFirstOutline(std::list<profileInfo*>& records, ObjectX* object, SceneX* scene) {
  // The list must have a first record with an outline, which is what a true result of readArtwork
  // tells; neither is tested again here.
  auto* outline = records.front()->profile;
  // Zero means success. The rebuild comes before the undo step, so a failure leaves the object as
  // it was and adds no step.
  if (outline->rebuildContents(object->getHardShadingAngle()) != 0) {
    scene->deleteMember(outline);
    return false;
  }
  // The step has to be recorded while the object still has its old face.
  VeskUndoAddModify(object, false);
  object->setFaceProfile(outline->name());
  return true;
}

// Reads the file; whether its first record has an outline.
bool readArtwork(AIParser& parser, const AFileSpec& file, bool byLayer, const char* layer, bool singleOutline) {
  parser.setFile(&file);
  parser.processAIFile(byLayer, layer, singleOutline, false);
  auto& records = parser.getProfileList();
  // The empty list is ruled out first because front() may not be called on it. An outline in a
  // later record does not make up for one lacking in the first, which is the record
  // takeFirstOutline uses.
  return !records.empty() && records.front()->profile;
}

}  // namespace

int TorvaObjectManager::GetUserAIFile(AFileSpec& file, bool* byLayer, bool* layerCycle, bool* useColors,
                                      bool* ignoreGroups, bool* center, bool plain, char* prompt, bool lockOptions,
                                      OpaqueWindowPtr** parent) {
  // With nobody to ask, the answer is the same as for a dismissed dialog, and callers cannot tell
  // the two apart.
  if (!objmgr::Interactive(app)) return kObjectCancelled;
  qrFileSpec chooser;
  // The option pointers go in with the caller's starting values and may come back changed. The
  // file is written after a successful choice; on kObjectCancelled it keeps what the caller had in
  // it.
  if (!chooser.ChooseAIFileOpen(prompt, lockOptions, true, byLayer, layerCycle, useColors, ignoreGroups, center, plain,
                                parent))
    return kObjectCancelled;
  file = AFileSpec(chooser.GetSystemFSpec());
  return kObjectOK;
}

int TorvaObjectManager::CreateAIObject(bool undo, bool byLayer, OpaqueWindowPtr** parent) {
  SceneX* scene = app.GetScene();
  if (!scene) return kObjectFailed;
  // Counted before the read, because the later steps need the number from before: zero lets the
  // camera be set up, and the track manager is given the old count.
  const int count = scene->objectCount();
  const bool wasEmpty = count == 0;
  // byLayer seeds both layer options, so a call with true starts the chooser with layers and layer
  // cycling on.
  bool layers = byLayer, cycle = byLayer, colors = false, ignoreGroups = false, center = true;
  char prompt[] = "Select an Illustrator\xA8 format vector file to open.";
  AFileSpec file;
  if (GetUserAIFile(file, &layers, &cycle, &colors, &ignoreGroups, &center, false, prompt, false, parent) != kObjectOK)
    return kObjectCancelled;
  // Done after the choice, so that a cancelled dialog leaves the selection alone.
  ClearSelection();
  const objmgr::MadeMembers made(scene);
  qrArrayClass<SceneMember*> created;
  // The last false keeps LoadAIFile from recording a step of its own; the single step is added
  // below, when the track manager has done its part.
  if (LoadAIFile(file, layers, cycle, colors, ignoreGroups, center, false, &created) != kObjectOK) return kObjectFailed;
  SetupForNewObjects(wasEmpty);
  if (center) objmgr::CentreNewObjects(app, created, true, wasEmpty);
  app.trackManager.SetupForNewObjects(count, false, qrEvent::IsShiftDown());
  // The styles, materials and outlines the read made go with the objects.
  if (undo) VeskUndoAddCreate(made.with(created));
  return kObjectOK;
}

// Gives each usable record an object and a style of its own, or makes one object for all of them
// when layerCycle is set. The unnamed bool receives the centring choice but has no effect here, as
// CreateAIObject does the centring. The result is kObjectFailed without a scene or without a
// usable record; a scene lacking the default style raises an exception.
int TorvaObjectManager::LoadAIFile(AFileSpec& file, bool byLayer, bool layerCycle, bool useColors, bool ignoreGroups,
                                   bool, bool undo, qrArrayClass<SceneMember*>* created) {
  SceneX* scene = app.GetScene();
  if (!scene) return kObjectFailed;
  const objmgr::MadeMembers read(scene);
  AIParser parser(scene);
  parser.setFile(&file);
  parser.processAIFile(byLayer, nullptr, false, ignoreGroups);
  auto* defaultStyle = dynamic_cast<ObjectXStyle*>(scene->objectStyle("defaultObjXStyle"));
  if (!defaultStyle) throw Failure::memberMissing("scene has no defaultObjXStyle");

  ArtworkPaint paint{parser, scene};
  qrArrayClass<SceneMember*> made;
  ObjectX* first = nullptr;
  for (profileInfo* record : parser.getProfileList()) {
    if (!record->profile) continue;
    // The name is changed in the record itself, so the style name built from it further down
    // matches the object's.
    if (scene->memberData(record->name)) scene->getNextUniqueName(record->name);
    auto* object = new ObjectX(scene, record->name);
    // An outline that flattens to nothing is dropped before a style is made for it. In layer
    // cycling the test is skipped, since the object is given the whole cycle as its face later.
    if (!layerCycle &&
        outlineIsEmpty(record->profile->flattenGeom(kArtworkTolerance, object->getHardShadingAngle(), nullptr))) {
      scene->deleteMember(object);
      continue;
    }
    char styleName[SceneMember::kNameSize + 8];
    // The buffer has eight spare bytes, so the six characters of the suffix fit before the cut. A
    // record name of exactly kMaxName characters loses the whole suffix and equals the object's
    // own name, which is why the test for a taken name follows the cut.
    std::snprintf(styleName, sizeof styleName, "%s-style", record->name);
    styleName[SceneMember::kMaxName] = 0;
    if (scene->memberData(styleName)) {
      char base[SceneMember::kNameSize];
      copyName(base, styleName);
      VeskGetUniqueName(scene, base, styleName, nullptr);
    }
    auto* style = new ObjectXStyle(scene, styleName, defaultStyle);
    // These paths are painted with a stroke and no fill, so front and back are switched off and
    // the perimeter and holes on, whatever the default style says.
    if (record->profile->getPathType() == 0) {
      style->setParts(0, ObjectXStyle::kFront | ObjectXStyle::kBack);
      style->setParts(1, ObjectXStyle::kPerimeter | ObjectXStyle::kHole);
    }
    object->setStyle(style->name());
    object->setFaceProfile(record->profile->name());
    if (useColors) paint.apply(*record, style);
    // An outline can pass the flattening test and still give no mesh. By now the object refers to
    // its style, so the object goes first and the style after it.
    if (!layerCycle && meshIsEmpty(object->geometry(0, nullptr))) {
      scene->deleteMember(object);
      delete style;
      continue;
    }
    if (created) created->add(object);
    made.add(object);
    // The first object starts the selection and the others are toggled into it, which adds them
    // because a new object is not selected yet.
    if (!first) {
      first = object;
      scene->select(object);
    } else {
      scene->selectToggle(object);
    }
    if (layerCycle) break;
  }
  if (!first) {
    objmgr::Alert(app, objmgr::kNoUsablePaths);
    return kObjectFailed;
  }
  // With outlines A, B and C the loop above stopped after making one object with face A. Here a
  // ProfileM collects A, B and C in record order, starting from the front again, and replaces A as
  // the face.
  if (layerCycle) {
    char name[SceneMember::kNameSize];
    VeskGetUniqueName(scene, "Layer Cycle ", name, nullptr);
    auto* cycle = new ProfileM(scene, name);
    for (profileInfo* record : parser.getProfileList())
      if (record->profile) cycle->addProfileI(record->profile);
    first->setFaceProfile(cycle->name());
  }
  if (undo) VeskUndoAddCreate(read.with(made));
  return kObjectOK;
}

// Edits the given block in a modal dialog, or a new one when block is null. Each way out returns
// kObjectOK, so the result does not tell whether the user accepted.
int TorvaObjectManager::CreateTextObject(TextBlock* block, bool) {
  SceneX* scene = app.GetScene();
  if (!scene) return kObjectOK;
  long x = 0, y = 0, width = 0, height = 0;
  app.textManager.GetTextDialogPos(x, y);
  app.textManager.GetTextDialogSize(width, height);
  char fontName[TorvaTextManager::kFontNameSize];
  std::snprintf(fontName, sizeof fontName, "%s", app.textManager.GetLastFontUsed());
  const int count = scene->objectCount();
  app.objectManager.ClearSelection();

  TextBlock* made = nullptr;
  if (!block) {
    char name[SceneMember::kNameSize];
    VeskGetUniqueName(scene, "TextBlock", name, nullptr);
    block = made = new TextBlock(scene, name);
  } else {
    if (!app.trackManager.CheckConvertToCurrentAnimationVersion(-1)) return kObjectOK;
    fontName[0] = 0;
  }
  if (y < 45) y = 45;
  if (m_TextDialog && !TorvaTextDialog::CheckForMissingFonts(block, nullptr, true, false)) return kObjectOK;

  TorvaOptionsWindow* window = app.optionsWindow;
  bool wasPlaying = false, workArea = false;
  // Playback is stopped while the dialog is up. IsAnimPlaying also fills in workArea, which
  // selects the command that resumes playback at the end.
  if (window && window->HasAnimWindow()) {
    wasPlaying = window->IsAnimPlaying(workArea);
    window->StopAnim();
  }
  if (!made) {
    // Nothing in this method lowers the flag again: after one block with a locked top baseline,
    // later calls also switch centring on, even for a new block.
    lockTopBaselineParamDetected = lockTopBaselineParamDetected || block->lockTopBaseline;
    centerTextBlock = block->centerTextBlock;
  }
  if (lockTopBaselineParamDetected) centerTextBlock = block->centerTextBlock = true;

  // A dialog that is still held is given the new block; the remembered place and size are passed
  // to a newly made one.
  if (!m_TextDialog)
    m_TextDialog = new TorvaTextDialog(x, y, width, height, "3D Text", block, fontName);
  else
    m_TextDialog->Setup(block, fontName);
  TorvaTextDialog& dialog = *m_TextDialog;
  dialog.centre = centerTextBlock;
  dialog.createWhiteSpaces = setCreateWhiteSpaces;
  block->CalcTopBaseline();
  dialog.Show();
  if (dialog.CheckForMissingFonts() && block->charCount() > 0) dialog.SetupAgain();

  dialog.DoModal();

  app.textManager.SetTextDialogPos(dialog.x, dialog.y);
  app.textManager.SetTextDialogSize(dialog.width, dialog.height);
  // The dialog is asked for its block because it may hold none, or another than the one passed in;
  // the code below tests for both.
  TextBlock* held = dialog.GetTextBlock();
  if (held) {
    if (dialog.WasOK()) {
      held->centerTextBlock = dialog.centre;
      SetupForNewObjects(count < 1);
    }
    app.textManager.SetLastFontUsed(held->GetLastFontName());
  }
  if (window) window->TakeFocus();
  centerTextBlock = dialog.centre;
  setCreateWhiteSpaces = dialog.createWhiteSpaces;
  if (held) held->CalcTopBaseline();
  // Read now, because dialog refers to the object that is deleted two steps later.
  const bool ok = dialog.WasOK();
  dialog.Hide();
  delete m_TextDialog;
  m_TextDialog = nullptr;
  // A new block the user cancelled holds nothing: it does not stay behind.
  if (made && held == made && !ok && made->charCount() == 0) scene->deleteMember(made);

  if (wasPlaying && window) window->SendAnimCommand(workArea ? 10085 : 10080);
  return kObjectOK;
}

int TorvaObjectManager::CreatePrimitive(SceneX* scene, bool interactive) {
  WaitCursor busy(true);
  if (!scene) scene = app.GetScene();
  if (!scene) return kObjectOK;
  SceneX* current = app.GetScene();
  const int count = current ? current->objectCount() : 0;
  const bool wasEmpty = count == 0;
  ClearSelection();

  const objmgr::MadeMembers made(scene);
  char name[SceneMember::kNameSize] = "Primitive.1";
  if (scene->memberData(name)) scene->getNextUniqueName(name);
  auto* sphere = new ObjectP(scene, name);
  sphere->setPrimitiveType(ObjectP::kSphere);
  sphere->setPrimVal1(50.0);
  sphere->setOrigName("");
  AFileSpec none;
  sphere->setFileSpec(&none);
  // A non-interactive caller gets the bare sphere, without computed bounds, track, undo step or
  // selection.
  if (!interactive) return kObjectOK;

  sphere->setHardShadingAngle(-1, true);
  sphere->computeBounds(0);
  SetupForNewObjects(wasEmpty);
  // Has to run before the undo step is put together, or a track made here would be missing from
  // it.
  app.trackManager.SetupForNewObjects(count, false, false);
  // A track made for the sphere goes with it.
  qrArrayClass<SceneMember*> created;
  created.add(sphere);
  VeskUndoAddCreate(made.with(created));
  scene->deselectAll();
  scene->selectAdd(sphere);
  ObjectSelectionChanged();
  if (app.optionsWindow) app.optionsWindow->RefreshViewer();
  return kObjectOK;
}

void TorvaObjectManager::SetupForNewObjects(bool sceneWasEmpty) {
  objmgr::ReloadObjectList(app);
  ObjectSelectionChanged();
  // Where objects were present already, the user's view is not disturbed.
  if (!sceneWasEmpty) return;
  if (app.GetSceneManager() && app.GetSceneManager()->GetCameraOffline()) return;
  if (TorvaCameraManager* camera = app.GetCameraManager()) {
    camera->SetCameraLens(3, false);
    camera->SetCameraPos(4, false);
  }
}

int TorvaObjectManager::ReplaceAIObject() {
  Object* primary = nullptr;
  if (const int only = objmgr::OnlySelectedObject(*this, primary); only != kObjectOK) return only;
  auto* object = dynamic_cast<ObjectX*>(primary);
  Profile* face = object ? object->getFaceProfile() : nullptr;
  auto* cycle = dynamic_cast<ProfileM*>(face);
  auto* outline = dynamic_cast<ProfileI*>(face);
  if (!cycle && !outline) return kObjectWrongKind;

  // If there is no cycle, the test above has made sure that outline is set, so its layer may be
  // read. A layer name with at least one character marks the object as coming from a layer.
  const bool layered = cycle || outline->getLayer()[0];
  const char* format = cycle     ? "Select a new Illustrator\xA8 file to Replace the Layer Cycling 0bject: %s"
                       : layered ? "Select a new Illustrator\xA8 file to Replace the Layer 0bject: %s"
                                 : "Select a new Illustrator\xA8 file to Replace the 0bject: %s";
  char prompt[2 * SceneMember::kNameSize + 128];
  std::snprintf(prompt, sizeof prompt, format, object->name());
  bool byLayer = layered, layerCycle = cycle != nullptr, colors = false, ignoreGroups = false, center = true;
  AFileSpec file;
  const int chosen =
      GetUserAIFile(file, &byLayer, &layerCycle, &colors, &ignoreGroups, &center, false, prompt, true, nullptr);
  if (chosen != kObjectOK) return chosen;
  return cycle ? ReloadLayerCycle(file, cycle) : ReplaceSelection(file);
}

int TorvaObjectManager::ReplaceSelection(AFileSpec& file) {
  Object* primary = GetPrimarySelection();
  if (!primary) return kObjectNoneSelected;
  auto* object = dynamic_cast<ObjectX*>(primary);
  if (!object) return kObjectWrongKind;
  Profile* old = object->getFaceProfile();
  if (!old) return kObjectNoOutline;
  char oldName[SceneMember::kNameSize];
  // The name is copied out because the old outline may be deleted before the new one takes the
  // name over.
  copyName(oldName, old->name());
  const int result = ReplaceObject(file, object);
  if (result != kObjectOK) return result;
  SceneX* scene = app.GetScene();
  // Another object may still show the old outline: it is deleted only when
  // this object was its last user.
  bool shared = false;
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    auto* other = dynamic_cast<ObjectX*>(scene->object(i));
    if (other && other != object && other->getFaceProfile() == old) shared = true;
  }
  if (!shared) {
    int place = 0;
    while (place < scene->profileCount() && scene->profile(place) != old) ++place;
    // The old outline goes before the rename, so that its name is free. Its place had to be found
    // earlier, while it was still in the list.
    scene->deleteMember(old);
    if (Profile* face = object->getFaceProfile()) {
      face->rename(oldName);
      // The new outline takes the old one's place in the scene's list too.
      scene->remove(face, SceneMember::kProfile);
      // The number passed is that of the entry before the old place: an old outline at 2 gives 1,
      // and one at 0 gives -1.
      scene->insert(face, SceneMember::kProfile, place - 1);
    }
  }
  objmgr::ReloadObjectList(app);
  ObjectSelectionChanged();
  return kObjectOK;
}

// A failure leaves the object with its old outline. After a success the old outline is still in
// the scene, and ReplaceSelection decides whether it can go.
int TorvaObjectManager::ReplaceObject(const AFileSpec& file, ObjectX* object) {
  SceneX* scene = app.GetScene();
  if (!scene || !object) return kObjectNothingUsable;
  AIParser parser(scene);
  if (readArtwork(parser, file, false, nullptr, true) && takeFirstOutline(parser.getProfileList(), object, scene))
    return kObjectOK;
  objmgr::Alert(app, objmgr::kNoUsablePaths);
  return kObjectNothingUsable;
}

// Two failures are told apart: kObjectLayerGone when the read brings no first outline, and
// kObjectNothingUsable when that outline cannot be rebuilt. A null scene or object also gives
// kObjectLayerGone, but without an alert.
int TorvaObjectManager::ReplaceWithLayer(const AFileSpec& file, ObjectX* object, const char* layer) {
  SceneX* scene = app.GetScene();
  if (!scene || !object) return kObjectLayerGone;
  AIParser parser(scene);
  if (!readArtwork(parser, file, true, layer, false)) {
    objmgr::Alert(app, kLayerGone);
    return kObjectLayerGone;
  }
  if (takeFirstOutline(parser.getProfileList(), object, scene)) return kObjectOK;
  // The layer is there but yields nothing usable: a failure, not success.
  objmgr::Alert(app, objmgr::kNoUsablePaths);
  return kObjectNothingUsable;
}

int TorvaObjectManager::ReloadLayerCycle(const AFileSpec& file, ProfileM* profile) {
  SceneX* scene = app.GetScene();
  if (!scene || !profile) return kObjectLayerGone;
  AIParser parser(scene);
  if (!readArtwork(parser, file, true, nullptr, false)) {
    objmgr::Alert(app, objmgr::kNoUsablePaths);
    return kObjectLayerGone;
  }
  // The read has succeeded by now, so a bad file leaves the old outlines in the cycle. The step
  // must precede the reset to hold them.
  VeskUndoAddModify(profile, false);
  // The ProfileM is emptied and refilled instead of replaced, so objects that have it as their
  // face need no change.
  profile->resetAllProfiles();
  for (profileInfo* record : parser.getProfileList())
    if (record->profile) profile->addProfileI(record->profile);
  profile->forceRebuild();
  return kObjectOK;
}
