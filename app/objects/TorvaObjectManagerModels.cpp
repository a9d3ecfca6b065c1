// The object manager's half that moves objects between the scene and model
// files: import and export through the format dispatch, replacing the mesh
// of an imported object, and reloading objects from the files they came
// from.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskObjectFiles.h"
#include "app/api/VeskPivots.h"
#include "app/undo/VeskUndo.h"
#include "core/ScopeGuard.h"
#include "core/WaitCursor.h"
#include "exchange/Vesk3DS.h"
#include "exchange/VeskC4D.h"
#include "exchange/VeskDXF.h"
#include "exchange/VeskExportObj.h"
#include "exchange/VeskFACT.h"
#include "exchange/VeskImportObj.h"
#include "exchange/VeskLWO.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ProfileI.h"
#include "scene/ProfileM.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFileKinds.h"
#include "ui/toolkit/qrFileSpec.h"

namespace {

// Shown when a reader reports success yet adds nothing to the created list, a case its result code
// alone would not reveal.
constexpr const char* kNoValidObjects =
    "No valid objects were found in this file.\rPerhaps the wrong format was selected,\ror the file is of an "
    "unsupported version.";
// This text is itself a format string: its one %s takes the name that LoadImportedObjectFile fills
// in, so an edit must keep exactly that one placeholder.
constexpr const char* kUnableToImport =
    "This %s file was unable to be imported.\rPerhaps the wrong format was selected,\ror the file is of an "
    "unsupported version.";
constexpr const char* kLineEnd = "\r\n";
// How much of a file name the prompts and the source-file query show.
constexpr int kShownNameLength = 64;
// The locate dialog's file kind for model files.
constexpr auto kModelFileKind = qrFileSpec::eFileTypes(25);

// The table's order has to match the ObjectP format constants, since LoadImportedObjectFile uses
// one number both here and in its switch. Names must also fit the callers' 8-byte buffers:
// "Unknown", the longest, takes 7 characters and the terminator.
const char* formatName(int format) {
  static const char* const kNames[] = {"QRO", "FACT", "C4D", "OBJ", "DXF", "LWO", "3DS"};
  return format >= 0 && format < 7 ? kNames[format] : "Unknown";
}

// Whether the file can be opened for reading.
bool readable(const AFileSpec& file) {
  FSSpec spec = file.spec;
  FILE* f = FSSpecOpen(spec, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The file behind an object: its face outline's for an extruded object,
// its own for an imported one; null when there is none.
const AFileSpec* sourceFile(Object* object) {
  // The result points at a spec the object or its profile holds, so copy it before changing
  // either. A null object is fine: every cast of it gives null and the function falls through to
  // null.
  if (auto* imported = dynamic_cast<ObjectP*>(object)) return &imported->getFilename();
  auto* extruded = dynamic_cast<ObjectX*>(object);
  Profile* face = extruded ? extruded->getFaceProfile() : nullptr;
  if (auto* outline = dynamic_cast<ProfileI*>(face)) return outline->getFileSpec();
  if (auto* cycle = dynamic_cast<ProfileM*>(face)) return cycle->getFileSpec();
  return nullptr;
}

// Asks the user where a file that cannot be read went; false when the
// user cancels (or cannot be asked).
bool locate(const TorvaApp& app, AFileSpec& file, bool model) {
  // The file argument changes only when a new file is chosen; on false it still names the
  // unreadable one.
  if (!objmgr::Interactive(app)) return false;
  char shown[kShownNameLength + 1];
  file.getFileName(shown, kShownNameLength);
  char prompt[kShownNameLength + 64];
  // The longer prompt has 39 fixed characters, so with a 64-character name and the terminator it
  // needs 104 of the 128 bytes.
  std::snprintf(prompt, sizeof prompt,
                model ? "Please locate the file: %s" : "Please locate Adobe Illustrator\xA8 file: %s", shown);
  qrFileSpec::eFileTypes kind = model ? kModelFileKind : qrFileSpec::eIllustrator;
  qrFileSpec chooser;
  if (!chooser.ChooseFileOpen(1, &kind, prompt, nullptr, nullptr)) return false;
  file = AFileSpec(chooser.GetSystemFSpec());
  return true;
}

}  // namespace

// Both output arguments are written only on kObjectOK.
int TorvaObjectManager::GetImportObjectFileSpec(AFileSpec& file, int& format) {
  if (!objmgr::Interactive(app)) return kObjectCancelled;
  qrFileSpec chooser;
  char prompt[] = "Select File to Import";
  auto type = qrFileSpec::eExportTypes(outType);
  const bool chosen = chooser.ChooseImportFileOpen(prompt, type, outScale, outMoveToCenter);
  // Copied back before the cancel test, so a format picked in a cancelled dialog is still the one
  // offered next time.
  outType = type;
  if (!chosen) return kObjectCancelled;
  file = AFileSpec(chooser.GetSystemFSpec());
  format = outType;
  return kObjectOK;
}

// Every import passes through here. A load into another scene adds no undo step and skips
// selecting, centring and track setup, but it still clears the current selection and applies the
// import scale. The chosen file is handed back before the load and the format after it, so both
// are set even when the reader fails.
int TorvaObjectManager::ImportObjectFile(SceneX* scene, AFileSpec* chosen, int* format) {
  SceneX* current = app.GetScene();
  // Naming the current scene is the same interactive import as naming none
  // (the standalone's menu does); only another scene gets a quiet load.
  const bool intoCurrent = !scene || scene == current;
  if (!scene) scene = current;
  if (!scene) return kObjectFailed;
  // Taken before anything is loaded: the track setup at the end needs the old count, and wasEmpty
  // is derived from it.
  const int count = current ? current->objectCount() : 0;
  AFileSpec file;
  int type = 0;
  if (GetImportObjectFileSpec(file, type) != kObjectOK) return kObjectCancelled;
  if (chosen) *chosen = file;

  WaitCursor busy(true);
  const bool wasEmpty = count == 0;
  ClearSelection();
  char name[8];
  // Must be built before the reader runs and asked only after the track setup, so that what the
  // import makes in between can join the undo step.
  const objmgr::MadeMembers made(scene);
  qrArrayClass<SceneMember*> created;
  const int result = LoadImportedObjectFile(type, name, file, scene->DAGRoot(), created);
  if (format) *format = type;
  if (result != 0) {
    char message[256];
    std::snprintf(message, sizeof message, kUnableToImport, name);
    objmgr::Alert(app, message);
    return result;
  }
  if (created.count == 0) {
    objmgr::Alert(app, kNoValidObjects);
    return kObjectFailed;
  }

  qrArrayClass<SceneMember*> undoList;
  if (intoCurrent) {
    // Filled back to front and without text objects: created members A, B, C are listed as C, B,
    // A.
    for (int i = created.count - 1; i >= 0; --i)
      if (!TextBlock::IsTextObject(created[i])) undoList.add(created[i]);
    scene->deselectAll();
    for (int i = 0; i < created.count; ++i) {
      // Members imported as type 0 keep the file type they already carry; other types are stamped
      // on because ReloadImportedObject later picks its reader by it.
      if (auto* imported = dynamic_cast<ObjectP*>(created[i]); imported && type != 0) imported->setFileType(type);
      scene->selectAdd(created[i]);
    }
    SetupForNewObjects(wasEmpty);
    if (outMoveToCenter) objmgr::CentreNewObjects(app, created, false, wasEmpty);
  }
  // Scaled directly, like the centring, so that the import stays one undo step.
  if (outScale != 1.0f) {
    // Each node's scale and world pivot are multiplied alike, so the model grows about the world
    // origin and keeps its layout. With outScale 2, a node of scale 1 with its pivot at (10, 0, 0)
    // ends at scale 2 and (20, 0, 0). The pivot is read before the scale changes and written after
    // it, so the new scale cannot disturb the result.
    for (int i = 0; i < created.count; ++i) {
      auto* node = dynamic_cast<DAGNode*>(created[i]);
      if (!node) continue;
      const Vector3 pivot = VeskGetWorldPivot(node);
      Transform& transform = node->localTransform();
      const Vector3 scale = transform.scale();
      transform.setScale(Vector3(scale.x * outScale, scale.y * outScale, scale.z * outScale));
      VeskSetWorldPivot(node, pivot * double(outScale));
    }
  }
  if (intoCurrent) {
    app.trackManager.SetupForNewObjects(count, false, qrEvent::IsShiftDown());
    // The model's materials and its new track go with the objects.
    VeskUndoAddCreate(made.with(undoList));
    if (app.optionsWindow) app.optionsWindow->RefreshViewer();
  }
  return kObjectOK;
}

// New members are appended to created, which may already hold some. The name buffer needs at least
// 8 bytes and is filled before reading, so a failed load can still be reported by format. An
// unknown format returns kObjectFailed.
int TorvaObjectManager::LoadImportedObjectFile(int format, char* name, AFileSpec& file, DAGNode* parent,
                                               qrArrayClass<SceneMember*>& created) {
  std::snprintf(name, 8, "%s", formatName(format));
  float angle = float(Object::getDefaultHardShadingAngle());
  const int first = created.count;
  int result = kObjectFailed;
  switch (format) {
    case ObjectP::kQRO: result = VeskImportTorvaObjects(file, parent, created); break;
    case ObjectP::kFACT: result = VeskReadFACT(file, parent, created); break;
    case ObjectP::kC4D: result = VeskReadC4D(file, parent, created); break;
    case ObjectP::kOBJ: result = VeskImportObj(file, parent, created); break;
    case ObjectP::kDXF: result = VeskReadDXF(file, parent, created); break;
    case ObjectP::kLWO: result = VeskImportLWO(file, parent, created, &angle); break;
    case ObjectP::k3DS: result = VeskImport3DS(file, parent, created, &angle); break;
    default: break;
  }
  // Starts at the old count, so members the caller already had are left alone. It runs whatever
  // the reader returned.
  for (int i = first; i < created.count; ++i)
    if (auto* imported = dynamic_cast<ObjectP*>(created[i])) imported->addDefaultTexCoordsIfNecessary();
  return result;
}

int TorvaObjectManager::ExportObjectFile() {
  SceneX* scene = app.GetScene();
  if (!scene || !objmgr::Interactive(app)) return kObjectOK;
  qrFileSpec chooser;
  char prompt[] = "Export object(s)";
  auto type = qrFileSpec::eExportTypes(gExportType);
  auto which = qrFileSpec::eExportObjects(gExportObjects);
  auto quality = qrFileSpec::eExportQuality(gExportQuality);
  const bool chosen = chooser.ChooseExportFileSave(prompt, type, which, quality, gBakeTransforms, gScale, true);
  // The settings are kept even when the dialog is cancelled, which itself counts as kObjectOK.
  gExportType = type;
  gExportObjects = which;
  gExportQuality = quality;
  if (!chosen) return kObjectOK;

  WaitCursor busy(true);
  // The export scale acts through the root for the writers; the root's own
  // scale comes back on every path out.
  Transform& root = scene->DAGRoot()->localTransform();
  const Vector3 oldScale = root.scale();
  // The writers are called inside the return statements below, so they finish before this runs.
  // With a root scale of 1 and gScale 2 they see 2, and the root is back at 1 when the caller
  // resumes.
  ScopeExit restore([&] { root.setScale(oldScale); });
  root.setScale(Vector3(oldScale.x * gScale, oldScale.y * gScale, oldScale.z * gScale));

  qrArrayClass<Object*> objects;
  // A value of 1 takes the selected objects, 2 the enabled ones, and anything else every object in
  // the scene.
  if (gExportObjects == 1) {
    for (int i = 0; i < scene->selectedCount(); ++i)
      if (auto* object = dynamic_cast<Object*>(scene->selected(i))) objects.add(object);
  } else {
    for (int i = 0; i < scene->objectCount(); ++i) {
      auto* object = dynamic_cast<Object*>(scene->object(i));
      if (object && (gExportObjects != 2 || object->isEnabled())) objects.add(object);
    }
  }
  if (objects.count == 0) return kObjectNoneSelected;

  AFileSpec file(chooser.GetSystemFSpec());
  // A model file named without an extension gets its format's own.
  file.addExtensionToBareName(qrFileKinds::formatExtension(gExportType));
  // Quality 1 becomes detail 0; every other quality becomes detail 1.
  const int detail = gExportQuality == 1 ? 0 : 1;
  const float angle = float(app.prefs.GetHardShadingAngle());
  switch (gExportType) {
    case ObjectP::kQRO: return VeskExportTorvaObjects(file, objects, detail);
    case ObjectP::kFACT: return VeskWriteFACT(file, objects, detail);
    case ObjectP::kC4D: return VeskWriteC4D(file, objects, angle, detail);
    case ObjectP::kOBJ: return VeskExportObj(file, objects, detail, gBakeTransforms, kLineEnd);
    case ObjectP::kDXF: return VeskWriteDXF(file, objects, gBakeTransforms, detail, kLineEnd);
    case ObjectP::kLWO: return VeskWriteLWO(file, objects, angle, gBakeTransforms, detail);
    case ObjectP::k3DS: return VeskWrite3DS(file, objects, angle, gBakeTransforms, detail);
    default: return kObjectOK;
  }
}

// Loads the file into a temporary scene and copies its first object's geometry into the selected
// one, which so stays the same object. The temporary scene dies on return, so nothing copied may
// point into it.
int TorvaObjectManager::ReplaceImportedObject() {
  Object* primary = nullptr;
  if (const int only = objmgr::OnlySelectedObject(*this, primary); only != kObjectOK) return only;
  auto* object = dynamic_cast<ObjectP*>(primary);
  if (!object) return kObjectWrongKind;

  SceneX holding("Replace");
  AFileSpec file;
  int format = 0;
  int result = ImportObjectFile(&holding, &file, &format);
  if (result == kObjectOK) {
    // Recorded while the object still has its old geometry, file and name.
    VeskUndoAddModify(object, false);
    if (SceneX* scene = app.GetScene()) scene->deselectAll();
    result = DoReplaceImportedObject(&holding, object);
    if (result == kObjectOK) {
      // A later reload depends on all three: the type picks the reader, the spec gives the file,
      // and the original name finds the object inside it.
      object->setFileType(format);
      object->setFileSpec(&file);
      object->setOrigName(holding.object(0)->name());
      app.GetScene()->selectAdd(object);
    }
  }
  // Also needed after a failure, because the import may already have cleared the selection.
  ObjectSelectionChanged();
  return result;
}

// Only object 0 counts, and it must be an ObjectP; otherwise the target is left untouched.
int TorvaObjectManager::DoReplaceImportedObject(SceneX* scene, ObjectP* object) {
  auto* source = scene ? dynamic_cast<ObjectP*>(scene->object(0)) : nullptr;
  if (!source || !object) return kObjectNothingUsable;
  object->copyGeometry(source);
  return kObjectOK;
}

// The cache holds one file at a time, with the scene's name as its key. Objects from files a, a, b
// cause two reads, but a, b, a causes three. The caller's pointer is replaced on a miss, so it
// must not keep an older copy.
int TorvaObjectManager::ReloadImportedObject(SceneX** cache, AFileSpec& file, ObjectP* object) {
  if (!cache || !object) return kObjectFailed;
  // The cache is keyed by the whole path: files of one name in different
  // folders are different files.
  const std::string path = file.path();
  if (!*cache || path != (*cache)->getName()) {
    delete *cache;
    *cache = new SceneX(path.c_str());
    char name[8];
    qrArrayClass<SceneMember*> created;
    // The result is not tested: if the read brings in no object of the wanted name, the lookup
    // below fails and reports it.
    LoadImportedObjectFile(object->getFileType(), name, file, (*cache)->DAGRoot(), created);
  }
  auto* source = dynamic_cast<ObjectP*>((*cache)->object(object->getOrigName()));
  if (!source) return kObjectFailed;
  // Comes after the lookup, so an object missing from the file leaves no undo record.
  VeskUndoAddModify(object, false);
  object->copyGeometry(source);
  return kObjectOK;
}

// The primary selection alone decides whether the command applies; after that every selected
// object is tried, and unsuitable ones are passed over.
int TorvaObjectManager::ReloadObjects() {
  Object* primary = GetPrimarySelection();
  if (!primary) return kObjectNoneSelected;
  auto* primaryExtruded = dynamic_cast<ObjectX*>(primary);
  if (!dynamic_cast<ObjectP*>(primary) && !(primaryExtruded && primaryExtruded->getFaceProfile()))
    return kObjectWrongKind;

  SceneX* cache = new SceneX("");
  // Captures the pointer by reference, since ReloadImportedObject may swap the scene; the one held
  // at the end is the one deleted.
  ScopeExit dropCache([&] { delete cache; });
  int failure = kObjectOK;
  int reloaded = 0;
  int index = 0;
  while (Object* object = GetNextSelectedObject(&index)) {
    auto* extruded = dynamic_cast<ObjectX*>(object);
    auto* imported = dynamic_cast<ObjectP*>(object);
    Profile* face = extruded ? extruded->getFaceProfile() : nullptr;
    auto* cycle = dynamic_cast<ProfileM*>(face);
    auto* outline = dynamic_cast<ProfileI*>(face);
    // An outline read without layers names no layer to read again.
    if (outline && !outline->getLayer()[0]) outline = nullptr;
    if (!cycle && !outline && !imported) continue;

    const AFileSpec* source = sourceFile(object);
    if (!source) continue;
    // A copy, because locate may overwrite it and the original may belong to the profile that is
    // given the new spec below.
    AFileSpec file = *source;
    // The user is asked only when the file cannot be opened. Cancelling skips this object without
    // counting as a failure.
    if (!readable(file) && !locate(app, file, imported != nullptr)) continue;
    int result = kObjectOK;
    if (cycle) {
      cycle->setFileSpec(&file);
      result = ReloadLayerCycle(file, cycle);
    } else if (outline) {
      outline->setFileSpec(&file);
      result = ReplaceWithLayer(file, extruded, outline->getLayer());
    } else {
      result = ReloadImportedObject(&cache, file, imported);
    }
    // A reload that fails is reported, whatever the others did.
    if (result != kObjectOK) {
      failure = result;
      continue;
    }
    ++reloaded;
  }
  // If one object reloads, one fails and one is skipped, the list is refreshed and the failure is
  // still returned. With several failures the last one wins, and if none was even tried the result
  // is kObjectWrongKind.
  if (reloaded == 0) return failure != kObjectOK ? failure : kObjectWrongKind;
  objmgr::ReloadObjectList(app);
  ObjectSelectionChanged();
  return failure;
}

// The buffer needs room for kShownNameLength characters and a terminator. It is emptied first, so
// it is a valid string even when the result is false, as it is with nothing selected.
bool TorvaObjectManager::GetSelectionSourceFile(char* name) {
  name[0] = 0;
  const AFileSpec* file = sourceFile(GetPrimarySelection());
  if (!file) return false;
  file->getFileName(name, kShownNameLength);
  return true;
}
