#include "app/api/VeskApi.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/presets/PresetTexts.h"
#include "app/presets/SwatchBackgrounds.h"
#include "core/AFileIO.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/StringsIO.h"
#include "geometry/InputProfile2.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/PixelTypes.h"
#include "materials/pixelStorageClass.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/Profile.h"
#include "scene/ProfileL.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"

namespace {

SceneX* presetsScene = nullptr;
Image* presetsMtlSwatch = nullptr;
Image* presetsLgtSwatch = nullptr;
Image* presetsDirSwatch = nullptr;

// The built-in texts in the order their members join the presets scene:
// the library's profile list depends on it.
const char* const* const kPresetTexts[] = {presetProfiles, presetSphere, presetLightIcon, presetDirectionIcon,
                                           presetObjectStyleObject};
constexpr int kObjectStyleText = 4;
const char* const* gProfilesTextOverride = nullptr;

// The object-style sample's bevel is a library profile of the default
// bevel's name that holds a copy of the library's outline. A scene stream
// cannot give a member a name another member holds (a damaged file would
// turn references read so far to the later member), so the copy is made
// here, where taking the name over is meant: it follows the library's
// profiles and comes before the sample's own face profile. False when the
// library lacks the default bevel.
bool addDefaultBevelCopy(SceneX* presets) {
  const int index = VeskLibProfileIdx("Bevel, Medium");
  Profile* preset = presetProfile(index);
  InputProfile2* outline = preset ? preset->profileGeom() : nullptr;
  if (!outline) return false;
  auto* copy = new ProfileL(presets, preset->name());
  copy->setLibidx(index);
  *copy->profileGeom() = *outline;
  return true;
}

// Reads one built-in text into the scene rooted at the stream; 0, or -1
// when the text is empty, a line fails or the text ends inside a block.
int readPresetText(StringsIO& io, const char* const* text) {
  int status = io.openInput(text);
  while (status == 0 && io.hasInput()) status = io.processCommand();
  if (status == 0 && io.stackDepth() != 1) status = -1;
  return status;
}

Image* makeBackground(eSwatchBackground kind) {
  const SwatchBackgroundTable table = swatchBackgroundTable(kind);
  auto image = std::make_unique<Image>(table.size, table.size, 3, 8, nullptr, 0, false);
  pixelStorageClass<RGB8Bit>* pixels = image->storageAs<RGB8Bit>();
  if (!pixels) throw Failure::allocation("swatch background pixels");
  std::unique_ptr<RGB8Bit[]> row(new RGB8Bit[table.size]);
  for (int y = 0; y < table.size; ++y) {
    for (int x = 0; x < table.size; ++x) {
      const unsigned char grey = table.bytes[static_cast<size_t>(y) * table.size + x];
      row[x] = RGB8Bit{grey, grey, grey};
    }
    pixels->setScan(y, row.get());
  }
  return image.release();
}

}  // namespace

void VeskReadAlert(const char* message) {
  const TorvaApp* app = GetApp();
  const TorvaSceneManager* manager = app ? app->GetSceneManager() : nullptr;
  if ((app && app->IsQuiet()) || (manager && manager->IsQuiet()))
    Diagnostics::report("%s", message);
  else
    qrShowAlert(message);
}

int VeskApiStart() {
  if (presetsInit() != 0) return -1;
  if (!presetsMtlSwatch) presetsMtlSwatch = makeBackground(eSwatchBackground::kMaterial);
  if (!presetsLgtSwatch) presetsLgtSwatch = makeBackground(eSwatchBackground::kLight);
  if (!presetsDirSwatch) presetsDirSwatch = makeBackground(eSwatchBackground::kDirection);
  return 0;
}

void VeskApiEnd() { icacheExternalClear(); }

void VeskApiFree() {
  presetsDone();
  for (Image** image : {&presetsMtlSwatch, &presetsLgtSwatch, &presetsDirSwatch}) {
    delete *image;
    *image = nullptr;
  }
}

void initAPIGlobals(SceneX**, Image** mtlSwatch, Image** lgtSwatch) {
  presetsMtlSwatch = presetsLgtSwatch = presetsDirSwatch = nullptr;
  if (mtlSwatch) *mtlSwatch = nullptr;
  if (lgtSwatch) *lgtSwatch = nullptr;
}

void getAPIGlobals(SceneX**, Image** mtlSwatch, Image** lgtSwatch) {
  if (mtlSwatch) *mtlSwatch = presetsMtlSwatch;
  if (lgtSwatch) *lgtSwatch = presetsLgtSwatch;
}

void setAPIGlobals(SceneX*, Image* mtlSwatch, Image* lgtSwatch) {
  presetsMtlSwatch = mtlSwatch;
  presetsLgtSwatch = lgtSwatch;
}

Image* VeskMaterialSwatchBackground() { return presetsMtlSwatch; }
Image* VeskLightSwatchBackground() { return presetsLgtSwatch; }
Image* VeskDirectionSwatchBackground() { return presetsDirSwatch; }

SceneX* getPresetsScene() { return presetsScene; }

void setPresetsScene(SceneX* scene) {
  if (scene != presetsScene) presetsDone();
  presetsScene = scene;
  PresetProfiles::install(scene);
}

int presetsInit() {
  if (presetsScene) return -1;
  setPresetsScene(new SceneX("presets"));
  StringsIO io(presetsScene);
  for (int i = 0; i < static_cast<int>(std::size(kPresetTexts)); ++i) {
    if (i == kObjectStyleText && !addDefaultBevelCopy(presetsScene)) {
      Diagnostics::report("The built-in bevel profiles lack the default bevel.");
      presetsDone();
      return -1;
    }
    const char* const* text = i == 0 && gProfilesTextOverride ? gProfilesTextOverride : kPresetTexts[i];
    if (readPresetText(io, text) != 0) {
      Diagnostics::report("The built-in presets text %d cannot be read (near byte %d): %s", i, io.curPos(),
                          io.errorMsg);
      presetsDone();
      return -1;
    }
  }
  return 0;
}

void setPresetProfilesText(const char* const* text) { gProfilesTextOverride = text; }

void presetsDone() {
  // Profiles installed by someone else stay theirs.
  if (PresetProfiles::presetsScene() == presetsScene) PresetProfiles::install(nullptr);
  delete presetsScene;
  presetsScene = nullptr;
}

int presetNbProfiles() { return presetsScene ? presetsScene->profileCount() : 0; }

const char* presetProfileName(int i) {
  const SceneMember* profile = presetsScene ? presetsScene->profile(i) : nullptr;
  return profile && profile->name()[0] ? profile->name() : nullptr;
}

ObjectP* presetObjectP(const char* name) {
  return presetsScene && name ? dynamic_cast<ObjectP*>(presetsScene->object(name)) : nullptr;
}

ObjectX* presetObjectX(const char* name) {
  return presetsScene && name ? dynamic_cast<ObjectX*>(presetsScene->object(name)) : nullptr;
}

int VeskLibNbProfiles() { return presetNbProfiles(); }

const char* VeskLibProfileName(int i) { return presetProfileName(i); }

int VeskLibProfileIdx(const char* name) {
  auto find = [](const char* wanted) {
    for (int i = 0; wanted && i < VeskLibNbProfiles(); ++i) {
      const char* entry = VeskLibProfileName(i);
      if (entry && std::strcmp(entry, wanted) == 0) return i;
    }
    return -1;
  };
  const int index = find(name);
  return index >= 0 ? index : find("Bevel, Medium");
}

ObjectP* VeskLibObject(SceneX* scene, const char* name) {
  ObjectP* preset = presetObjectP(name);
  return scene && preset ? new ObjectP(scene, name, preset) : nullptr;
}

SceneX* VeskSceneRead(AFileIO& io, SceneX* given) { return VeskSceneRead(io, given, io.inputLocation().name); }

SceneX* VeskSceneRead(CommandIO& io, SceneX* given, const char* fileName) {
  SceneX* scene = given ? given : new SceneX();
  const int depth = io.stackDepth();
  io.stackPush(scene);
  int status = 0;
  while (status == 0 && io.stackDepth() > depth && io.hasInput()) status = io.processCommand();
  // A block cut short leaves the scene and its open members on the stack;
  // the stream must not keep them once it is handed back.
  const bool cutShort = io.stackDepth() > depth;
  while (io.stackDepth() > depth) io.stackPop();

  if (status != 0 && io.errorMsg[0]) VeskReadAlert(io.errorMsg);
  if (status != 0 && status != -3) {
    if (!given) delete scene;
    char message[64 + AFileSpec::kNameSize];
    std::snprintf(message, sizeof message, "Error loading scene data in file:\r  %s", fileName ? fileName : "");
    VeskReadAlert(message);
    return nullptr;
  }
  // The block's closing line attaches the nodes whose parents came later;
  // without it that is done here.
  if (cutShort) scene->resolvePendingParents(nullptr);
  VeskLockSpecialMembers(scene);
  return scene;
}

SceneX* VeskSceneRead(AFileSpec* file) {
  auto scene = std::make_unique<SceneX>();
  AFileIO io(scene.get(), false);
  if (!file || io.openInput(file) != 0) return nullptr;
  while (io.hasInput()) {
    const int status = io.processCommand();
    if (status == -3) break;  // an end marker ends the scene as the end of the file does
    if (status != 0) return nullptr;
  }
  if (io.stackDepth() > 1) scene->resolvePendingParents(nullptr);
  VeskLockSpecialMembers(scene.get());
  return scene.release();
}

int VeskSceneWrite(AFileSpec* file, SceneX* scene) {
  if (!file || !scene) return -1;
  AFileIO io(scene, false);
  if (const int opened = io.openOutput(file); opened != 0) return opened;
  const int status = scene->saveState(io);
  // A save that could not be kept whole reports failure.
  const int closed = io.closeOutput();
  return status != 0 ? status : closed;
}

int VeskSceneWrite(AFileIO& io, SceneX* scene) { return scene ? scene->saveState(io) : -1; }

void VeskSceneDispose(SceneX* scene) { delete scene; }

void VeskLockSpecialMembers(SceneX* scene) {
  if (!scene) return;
  if (SceneMember* material = scene->material("defaultMtl")) material->locked = true;
  if (SceneMember* style = scene->objectStyle("defaultObjXStyle")) style->locked = true;
}

int VeskCheckImageMaps(SceneX* scene, MaterialServices::LocateFn locate, bool* anyLocated, bool ask,
                       qrArrayClass<SceneMember*>*) {
  const TorvaApp* app = GetApp();
  const TorvaSceneManager* manager = app ? app->GetSceneManager() : nullptr;
  if ((manager && manager->IsQuiet()) || !scene) return 0;
  return scene->checkImageFiles(locate, anyLocated, ask, nullptr);
}
