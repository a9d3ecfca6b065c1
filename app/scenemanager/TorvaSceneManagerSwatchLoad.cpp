// Reading the swatch folders into the bins, and bringing the bins and the
// current scene into agreement after a project was loaded.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/scenemanager/TorvaSwatchFiles.h"
#include "app/api/VeskApi.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "core/AFile.h"
#include "core/AFileIO.h"
#include "core/CString.h"
#include "core/CommandIO.h"
#include "core/WaitCursor.h"
#include "core/qrArrayClass.h"
#include "materials/MaterialX.h"
#include "scene/LightX.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrEvent.h"

namespace {

using swatchfiles::Folder;

TorvaApp* app() { return GetApp(); }
TorvaOptionsWindow* window() { return app() ? app()->optionsWindow : nullptr; }

// The member of exactly that name (a renamed member's old name, which
// forwards to it, does not count).
SceneMember* memberNamed(SceneX* scene, const char* name) {
  SceneMember* member = scene ? scene->memberData(name) : nullptr;
  return member && std::strcmp(member->name(), name) == 0 ? member : nullptr;
}

// Gives a member the scene's next unique variant of its name.
void renameAside(SceneX* scene, SceneMember* member) {
  char name[SceneMember::kNameSize];
  std::strncpy(name, member->name(), SceneMember::kMaxName);
  name[SceneMember::kMaxName] = 0;
  scene->getNextUniqueName(name);
  member->rename(name);
}

// The first member of a list, passing over the scene's default member when
// another is there.
SceneMember* firstOf(SceneX& scene, int count, SceneMember* (SceneX::*at)(int) const, const char* defaultName) {
  SceneMember* first = count > 0 ? (scene.*at)(0) : nullptr;
  if (first && std::strcmp(first->name(), defaultName) == 0 && count > 1) return (scene.*at)(1);
  return first;
}

// While a swatch file is read, the kind's bin is a scratch one: a record
// written with a "Name" line adds its swatch to the application's bin,
// which must not keep a swatch (or a name) of the temporary scene.
template <class T>
class ScratchBin {
 public:
  explicit ScratchBin(TorvaStyleList<T>*& binField) : field(binField), kept(binField), scratch(binField->GetColumns()) {
    field = &scratch;
  }
  ~ScratchBin() {
    field = kept;
    scratch.count = 0;  // the swatches read stay their reader's
  }
  ScratchBin(const ScratchBin&) = delete;
  ScratchBin& operator=(const ScratchBin&) = delete;

 private:
  TorvaStyleList<T>*& field;
  TorvaStyleList<T>* kept;
  TorvaStyleList<T> scratch;
};

// Reads a swatch record: lines go to the swatch while it is on the stream's
// stack (or, `toTheEnd`, until the input ends); each message is shown; a
// line that answers non-zero ends the read with its status.
int readRecord(const TorvaSceneManager& manager, CommandEnabler& swatch, AFile& file, bool toTheEnd) {
  AFileIO io(&swatch, false);
  io.setInput(&file);
  const int depth = io.stackDepth();
  io.stackPush(&swatch);
  int status = 0;
  while ((toTheEnd || io.stackDepth() > depth) && io.hasInput()) {
    status = io.processCommand();
    if (io.errorMsg[0]) manager.Alert(io.errorMsg, "OK", nullptr, nullptr, 1, "");
    if (status != 0) break;
  }
  return status;
}

// Puts a new swatch first in the bin; when the bin holds one of its name
// already, that one goes first and the new one is dropped.
template <class T>
void putFirst(TorvaStyleList<T>& bin, T* made) {
  T* existing = bin.GetNamedStyle(made->GetNameTag());
  if (existing && existing != made) {
    delete made;
    made = existing;
  }
  bin.MoveToStart(made);
}

// How one kind takes a swatch read from its file into its bin.
template <class T, class M>
struct Reconciler {
  SceneX* scene;  // where same-named members are looked for and copies go
  TorvaStyleList<T>& bin;
  bool reconcile;
  int newMode;                        // the copy mode of a swatch for a new member
  bool moveUnplacedSimilar;           // a similar swatch out of the grid serves a differing twin
  std::function<M*(M&)> similar;      // the scene's member like the incoming one (may be empty)
  std::function<bool(M&, M&)> equal;  // loosely equal settings

  void place(T& read, M& incoming, const char* name) {
    SceneMember* same = reconcile ? memberNamed(scene, name) : nullptr;
    M* sameKind = dynamic_cast<M*>(same);
    T* sameSwatch = sameKind ? bin.GetNamedStyle(sameKind->name()) : nullptr;
    M* like = reconcile && similar ? similar(incoming) : nullptr;
    T* similarSwatch = like ? bin.GetNamedStyle(like->name()) : nullptr;

    if (similarSwatch && similarSwatch->GetRow() >= 0) {
      bin.MoveToStart(similarSwatch);
      return;
    }
    if (sameKind && equal(*sameKind, incoming)) {
      if (sameSwatch)
        bin.MoveToStart(sameSwatch);
      else
        putFirst(bin, new T(scene, &read, name, 1));
      return;
    }
    if (same) {
      if (sameKind && similarSwatch && moveUnplacedSimilar) {
        bin.MoveToStart(similarSwatch);
        return;
      }
      renameAside(scene, same);
    }
    incoming.rename(name);
    putFirst(bin, new T(scene, &read, name, newMode));
  }
};

// Reads every swatch file of a kind, last name of the index first, each
// into a new swatch on a new temporary scene, and hands what it holds to
// `place`. The bin ends in the index's order; `reported` receives how many
// swatches gained a cell.
template <class T, class M>
int loadSwatches(TorvaSceneManager& manager, const Folder& kind, TorvaStyleList<T>*& binField, int* reported,
                 bool toTheEnd, const std::function<T*(SceneX&)>& makeEmpty,
                 const std::function<M*(T&, SceneX&)>& incomingOf,
                 const std::function<void(T&, M&, const char*)>& place) {
  // Swatch files are this platform's; a read leaves the switch so.
  CommandIO::filePlatform = 1;
  WaitCursor busy(true);
  if (reported) *reported = 0;
  if (!binField) return -1;
  TorvaStyleList<T>& bin = *binField;
  const int placedBefore = swatchfiles::PlacedCount(bin);

  qrArrayClass<CString> names;
  manager.GetSwatchIndexList(kind.folder, kind.index, kind.extension, names);
  for (int i = names.count - 1; i >= 0; --i) {
    if (i % 5 == 0) busy.SpinCursor(0);
    char indexed[SceneMember::kNameSize];
    names.data[i].dump(indexed, sizeof indexed);
    const std::string name = swatchfiles::FileStem(indexed);
    const std::string fileName = name + kind.extension;
    AFileSpec where;
    if (manager.GetSwatchFile(kind.folder, fileName.c_str(), where) != 0) continue;
    AFile file(&where);
    if (file.openFileRead(swatchfiles::kBufferSize) != 0) continue;

    auto temporary = std::make_unique<SceneX>();
    std::unique_ptr<T> read(makeEmpty(*temporary));  // goes before its scene
    int status = 0;
    {
      ScratchBin<T> scratch(binField);
      status = readRecord(manager, *read, file, toTheEnd);
    }
    file.closeFile();
    M* incoming = incomingOf(*read, *temporary);
    if (!incoming) {
      char message[SceneMember::kNameSize + 64];
      std::snprintf(message, sizeof message, "Unable to load %s swatch: %s", kind.kind, fileName.c_str());
      manager.Alert(message, "OK", nullptr, nullptr, 1, "");
    } else if (status == 0) {
      place(*read, *incoming, name.c_str());
    }
  }
  CommandIO::filePlatform = 1;
  bin.CompressBin();
  const int gained = swatchfiles::PlacedCount(bin) - placedBefore;
  if (reported) *reported = gained > 0 ? gained : 0;
  return 0;
}

// The member a swatch read from its file stands for, bound to the swatch.
template <class T, class M>
M* bindFirst(T& read, SceneX& temporary, int count, SceneMember* (SceneX::*at)(int) const, const char* defaultName) {
  auto* member = dynamic_cast<M*>(firstOf(temporary, count, at, defaultName));
  if (member) read.SetNameTag(member->getNameTag(), nullptr);
  return member;
}

}  // namespace

int TorvaSceneManager::LoadMaterialSwatches(int* reported, bool clearBin, bool reconcile) {
  TorvaMaterialManager* materials = app() ? app()->materialManager.get() : nullptr;
  if (reported) *reported = 0;
  if (!materials || !scene) return -1;
  if (clearBin) materials->DeleteMaterialBin(false, false);
  Reconciler<TorvaMaterialStyle, MaterialX> reconciler{scene,
                                                       *materials->bin,
                                                       reconcile,
                                                       reconcile ? 2 : 1,
                                                       true,
                                                       [this](MaterialX& m) { return FindMaterialSimilarTo(&m); },
                                                       [](MaterialX& a, MaterialX& b) { return a.looseCompare(b); }};
  const int status = loadSwatches<TorvaMaterialStyle, MaterialX>(
      *this, swatchfiles::kMaterials, materials->bin, reported, false,
      [](SceneX& s) { return new TorvaMaterialStyle(&s); },
      [](TorvaMaterialStyle& read, SceneX& s) {
        return bindFirst<TorvaMaterialStyle, MaterialX>(read, s, s.materialCount(), &SceneX::material, "defaultMtl");
      },
      [&](TorvaMaterialStyle& read, MaterialX& incoming, const char* name) { reconciler.place(read, incoming, name); });
  if (TorvaOptionsWindow* w = window()) w->SetupMaterialControls(true, true);
  scene->deleteUnusedMembers(1);
  return status;
}

int TorvaSceneManager::LoadObjectStyleSwatches(int* reported, bool clearBin, bool reconcile) {
  TorvaObjectStyleManager* styles = app() ? app()->objectStyleManager.get() : nullptr;
  if (reported) *reported = 0;
  if (!styles || !scene) return -1;
  if (clearBin) {
    styles->DeleteStyleBin(false, false);
    if (styles->bin) styles->bin->ClearList();
  }
  Reconciler<TorvaObjectStyle, ObjectXStyle> reconciler{
      scene,
      *styles->bin,
      reconcile,
      reconcile ? 2 : 1,
      false,
      [this](ObjectXStyle& s) { return FindObjectXStyleSimilarTo(&s); },
      [](ObjectXStyle& a, ObjectXStyle& b) { return a.looseCompare(&b); }};
  const int status = loadSwatches<TorvaObjectStyle, ObjectXStyle>(
      *this, swatchfiles::kObjectStyles, styles->bin, reported, true,
      [](SceneX& s) { return new TorvaObjectStyle(&s); },
      [](TorvaObjectStyle& read, SceneX& s) {
        return bindFirst<TorvaObjectStyle, ObjectXStyle>(read, s, s.objectStyleCount(), &SceneX::objectStyle,
                                                         "defaultObjXStyle");
      },
      [&](TorvaObjectStyle& read, ObjectXStyle& incoming, const char* name) {
        reconciler.place(read, incoming, name);
      });
  if (TorvaOptionsWindow* w = window()) w->SetupObjStyleControls(true);
  return status;
}

int TorvaSceneManager::LoadLightingSwatches(int* reported, bool clearBin, bool reconcile) {
  TorvaLightManager* lights = app() ? app()->lightManager.get() : nullptr;
  if (reported) *reported = 0;
  if (!lights || !scene) return -1;
  if (clearBin) lights->DeleteLightBin(false, false);
  if (!lightBinScene) lightBinScene = new SceneX(kLightBinSceneName);
  // A light that matches one of the bin scene is the same light: it is
  // found, not added again.
  Reconciler<TorvaLightStyle, LightX> reconciler{lightBinScene,
                                                 *lights->bin,
                                                 reconcile,
                                                 2,
                                                 false,
                                                 nullptr,
                                                 [](LightX& a, LightX& b) { return a.looseCompare(&b); }};
  const int status = loadSwatches<TorvaLightStyle, LightX>(
      *this, swatchfiles::kLights, lights->bin, reported, false, [](SceneX& s) { return new TorvaLightStyle(&s); },
      [](TorvaLightStyle& read, SceneX& s) {
        return bindFirst<TorvaLightStyle, LightX>(read, s, s.lightCount(), &SceneX::light, "");
      },
      [&](TorvaLightStyle& read, LightX& incoming, const char* name) { reconciler.place(read, incoming, name); });
  if (TorvaOptionsWindow* w = window()) w->SetupLightStyleControls(true);
  return status;
}

int TorvaSceneManager::LoadLightingStyleSwatches(int* reported, bool clearBin, bool reconcile) {
  TorvaLightingStyleManager* styles = app() ? app()->lightingStyleManager.get() : nullptr;
  if (reported) *reported = 0;
  if (!styles || !styles->bin || !scene) return -1;
  if (clearBin) styles->bin->ClearList();
  const int status = loadSwatches<TorvaLightingStyle, SceneX>(
      *this, swatchfiles::kLightingStyles, styles->bin, reported, false,
      [](SceneX& s) { return new TorvaLightingStyle(&s, nullptr); },
      [](TorvaLightingStyle& read, SceneX&) { return read.GetLightSceneX(); },
      [&](TorvaLightingStyle& read, SceneX& lights, const char* name) {
        TorvaStyleList<TorvaLightingStyle>& bin = *styles->bin;
        // A style's name is registered in the scene: a member that bears it
        // steps aside.
        if (SceneMember* same = reconcile ? memberNamed(scene, name) : nullptr) renameAside(scene, same);
        if (TorvaLightingStyle* existing = bin.GetNamedStyle(name)) {
          bin.MoveToStart(existing);
          return;
        }
        lights.setName(name);
        putFirst(bin, new TorvaLightingStyle(scene, &read, name, 1));
      });
  if (TorvaOptionsWindow* w = window()) w->SetupLightingStyleControls(true);
  return status;
}

int TorvaSceneManager::LoadAllSwatches(bool clearBins) {
  LoadObjectStyleSwatches(nullptr, clearBins, false);
  LoadMaterialSwatches(nullptr, clearBins, false);
  LoadLightingSwatches(nullptr, clearBins, false);
  LoadLightingStyleSwatches(nullptr, clearBins, false);
  bool anyLocated = false;
  if (scene) VeskCheckImageMaps(scene, QueryImageLocation, &anyLocated, !haveICheckedImages, nullptr);
  if (anyLocated) SaveAllSwatchesWithTextures();
  return 0;
}

int TorvaSceneManager::UpdateSwatchesIfNecessary() {
  // Shift held while a project loads leaves the bins as they are.
  if (qrEvent::IsShiftDown()) return 0;
  TorvaApp* a = app();
  if (!a) return 0;
  using Load = int (TorvaSceneManager::*)(int*, bool, bool);
  const struct {
    bool placed;
    Load load;
    std::function<int()> save;
    const char* line;
  } kinds[] = {
      {a->materialManager && a->materialManager->bin && swatchfiles::PlacedCount(*a->materialManager->bin) > 0,
       &TorvaSceneManager::LoadMaterialSwatches, [this] { return SaveMaterialSwatches(nullptr, false, true); },
       "%s- Materials (%d)\r"},
      {a->objectStyleManager && a->objectStyleManager->bin && swatchfiles::PlacedCount(*a->objectStyleManager->bin) > 0,
       &TorvaSceneManager::LoadObjectStyleSwatches, [this] { return SaveObjectStyleSwatches(nullptr, false, true); },
       "%s- Object Styles (%d)\r"},
      {a->lightManager && a->lightManager->bin && swatchfiles::PlacedCount(*a->lightManager->bin) > 0,
       &TorvaSceneManager::LoadLightingSwatches, [this] { return SaveLightingSwatches(nullptr, false); },
       "%s- Lighting (%d)\r"},
      {a->lightingStyleManager && a->lightingStyleManager->bin &&
           swatchfiles::PlacedCount(*a->lightingStyleManager->bin) > 0,
       &TorvaSceneManager::LoadLightingStyleSwatches, [this] { return SaveLightingStyleSwatches(nullptr, false); },
       "%s- Lighting Styles (%d)\r"},
  };
  std::string message = "New swatches have been found and added:\r";
  bool added = false;
  for (const auto& kind : kinds) {
    if (!kind.placed) continue;
    int count = 0;
    (this->*kind.load)(&count, false, true);
    kind.save();
    if (count <= 0) continue;
    char line[64];
    std::snprintf(line, sizeof line, kind.line, "", count);
    message += line;
    added = true;
  }
  if (added) Alert(message.c_str(), "OK", nullptr, nullptr, 1, "");
  return 0;
}

int TorvaSceneManager::SaveAllSwatchesWithTextures() {
  WaitCursor busy(true);
  int status = SaveMaterialSwatches(nullptr, false, true);
  busy.SpinCursor(0);
  if (status == 0) status = SaveObjectStyleSwatches(nullptr, false, true);
  return status;
}

int TorvaSceneManager::ClearAllSwatches() {
  TorvaApp* a = app();
  if (!a) return 0;
  if (a->materialManager) a->materialManager->DeleteMaterialBin(false, false);
  if (a->objectStyleManager) {
    a->objectStyleManager->DeleteStyleBin(false, false);
    if (a->objectStyleManager->bin) a->objectStyleManager->bin->ClearList();
  }
  if (a->lightManager) a->lightManager->DeleteLightBin(false, false);
  if (a->lightingStyleManager && a->lightingStyleManager->bin) a->lightingStyleManager->bin->ClearList();
  return 0;
}
