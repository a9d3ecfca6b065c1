// The scene manager's smaller services: finding image files a scene names
// but that moved, the members every scene has, the background image map,
// the camera caches of the offline camera, the swatch bins' state handed
// to and from the Set-Up window, and clearing every object.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskSceneInit.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/Camera.h"
#include "scene/LightX.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrFileSpec.h"
#include "ui/toolkit/qrPicture.h"

namespace {

constexpr const char* kSupportFolders[] = {"Halvoren Environments", "Halvoren Maps"};
constexpr long kThumbWidth = 37, kThumbHeight = 32;
constexpr const char* kDefaultMaterial = "defaultMtl";
constexpr const char* kDefaultStyle = "defaultObjXStyle";

// The folders the user found images in, for the rest of the run.
std::vector<AFileSpec>& rememberedLocations() {
  static std::vector<AFileSpec> locations;
  return locations;
}

// The file whose folder is searched first (ImageSearchBeside); none when
// empty.
AFileSpec& besideFile() {
  static AFileSpec file;
  return file;
}

// A name that would lead out of the folder it is looked for in is not
// looked for in folders at all.
bool isPlainFileName(const char* name) {
  return std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool tryInSupportFolders(const std::string& name, AFileSpec& found, qrPicture** thumbnail) {
  for (const char* folder : kSupportFolders) {
    AFileSpec where = AFile::CreateLocalFolderSpec(kProductName, folder, false);
    if (where.isEmpty()) continue;
    AFileSpec candidate((where.path() + "/" + name).c_str(), 0, 0);
    if (TryThisImageLocation(candidate, found, thumbnail)) return true;
  }
  return false;
}

bool interactive() {
  TorvaApp* app = GetApp();
  return app && !app->IsQuiet() && !(app->GetSceneManager() && app->GetSceneManager()->IsQuiet());
}

TorvaOptionsWindow* optionsWindow() { return GetApp() ? GetApp()->optionsWindow : nullptr; }

void removeMap(SceneX* scene, ImageMap* map) {
  map->used = false;
  ImageFile* file = map->getImageFile();
  // Another map (a material's texture) may show the same file: it stays then.
  bool shared = false;
  for (int i = 0; i < scene->imageMapCount() && file; ++i) {
    auto* other = static_cast<ImageMap*>(scene->imageMap(i));
    if (other != map && other->getImageFile() == file) shared = true;
  }
  if (file && !shared) delete file;
  delete map;
}

// The four bins in the order their scroll positions are kept.
struct BinScroll {
  TorvaOptionsWindow::eTab tab;
  int TorvaSceneManager::*position;
};
constexpr BinScroll kBinScrolls[] = {
    {TorvaOptionsWindow::kObjectStyleTab, &TorvaSceneManager::objectStyleSwatchScroll},
    {TorvaOptionsWindow::kMaterialTab, &TorvaSceneManager::materialSwatchScroll},
    {TorvaOptionsWindow::kLightTab, &TorvaSceneManager::lightingSwatchScroll},
    {TorvaOptionsWindow::kLightingStyleTab, &TorvaSceneManager::lightingStyleSwatchScroll},
};

}  // namespace

bool TryThisImageLocation(AFileSpec& candidate, AFileSpec& found, qrPicture** thumbnail) {
  AFile file(&candidate);
  if (file.openFileRead(0) != 0) return false;
  file.closeFile();
  found = candidate;
  if (thumbnail) *thumbnail = new qrPicture(&candidate, kThumbWidth, kThumbHeight);
  return true;
}

int QueryImageLocation(char* name, AFileSpec& found, qrPicture** thumbnail) {
  if (!name || name[0] == 0) return -1;  // the folders themselves are no image
  if (isPlainFileName(name)) {
    if (!besideFile().isEmpty()) {
      AFileSpec candidate = besideFile();
      candidate.AddFilenameToPath(name);
      if (TryThisImageLocation(candidate, found, thumbnail)) return 0;
    }
    for (AFileSpec& entry : rememberedLocations()) {
      if (entry.name[0] == 0) continue;
      entry.AddFilenameToPath(name);
      if (TryThisImageLocation(entry, found, thumbnail)) return 0;
    }
    if (tryInSupportFolders(name, found, thumbnail)) return 0;
    // A name without an extension may be a Targa file saved without one.
    if (!std::strchr(name, '.') && tryInSupportFolders(std::string(name) + ".tga", found, thumbnail)) return 0;
  }
  if (!interactive()) return -1;

  qrFileSpec chosen;
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::ePicture, qrFileSpec::eTarga, qrFileSpec::eJPEG,
                                    qrFileSpec::ePhotoshop};
  char prompt[AFileSpec::kNameSize + 32];
  std::snprintf(prompt, sizeof prompt, "Please locate image: %s", name);
  bool stopAsking = false;
  if (!chosen.LocateFileOpen(4, kinds, prompt, stopAsking)) return stopAsking ? -3 : -1;
  found = AFileSpec(chosen.GetSystemFSpec());
  std::vector<AFileSpec>& remembered = rememberedLocations();
  bool listed = false;
  for (const AFileSpec& entry : remembered) listed = listed || entry == found;
  if (!listed) remembered.push_back(found);
  if (thumbnail) *thumbnail = new qrPicture(&found, kThumbWidth, kThumbHeight);
  return 0;
}

ImageSearchBeside::ImageSearchBeside(const AFileSpec* file) {
  if (!besideFile().isEmpty()) outer = std::make_unique<AFileSpec>(besideFile());
  besideFile() = file ? *file : AFileSpec();
}

ImageSearchBeside::~ImageSearchBeside() { besideFile() = outer ? *outer : AFileSpec(); }

int TorvaSceneManager::LoadMissingComponents(qrArrayClass<SceneMember*>& members, const char* kind) {
  char message[400];
  std::snprintf(message, sizeof message,
                "This %s is missing one or more texture maps.\r\rDo you want to Repair the problem, Delete the "
                "swatch, or deal with it later?",
                kind ? kind : "");
  const long answer = Alert(message, "Repair", "Delete", "Cancel", qrAlert::eAlertPlain, "");
  if (answer == qrAlert::eAlertButton1 && scene) {
    // Files already marked missing are asked for again.
    for (int i = 0; i < scene->imageFileCount(); ++i) static_cast<ImageFile*>(scene->imageFile(i))->setMissing(false);
    bool located = false;
    VeskCheckImageMaps(scene, QueryImageLocation, &located, true, &members);
  }
  return static_cast<int>(answer);
}

// The special members' names are theirs: a member of another kind that
// bears one (from a damaged file) takes a unique variant instead, or the
// scene would hold two members of one name and its next save would not read
// back.
static void freeSpecialName(SceneX* scene, const char* name, SceneMember* special) {
  SceneMember* holder = scene->memberData(name);
  if (!holder || holder == special) return;
  char unique[SceneMember::kNameSize];
  std::snprintf(unique, sizeof unique, "%s", name);
  scene->getNextUniqueName(unique);
  holder->rename(unique);
}

void TorvaSceneManager::CreateDefaultMembers() {
  if (!scene) scene = new SceneX();
  if (!lightBinScene) lightBinScene = new SceneX(kLightBinSceneName);
  if (!scene->material(kDefaultMaterial)) {
    freeSpecialName(scene, kDefaultMaterial, nullptr);
    new MaterialX(scene, kDefaultMaterial);
  }
  if (!scene->objectStyle(kDefaultStyle)) {
    freeSpecialName(scene, kDefaultStyle, nullptr);
    new ObjectXStyle(scene, kDefaultStyle, ObjectXStyle::kAllParts);
  }
  // Made here or read, the defaults outlive every purge of unused members
  // (the swatch bins purge after a load).
  VeskLockSpecialMembers(scene);
  if (ImageMap* map = GetBGMedia()) map->used = true;
}

void TorvaSceneManager::SetBGMedia(AFileSpec* file, qrPicture* thumbnail) {
  if (!scene) return;
  if (ImageMap* old = GetBGMedia()) removeMap(scene, old);
  if (!file) return;
  auto* map = new ImageMap(scene, kBGImageMapName);
  map->used = true;
  map->premultiplied = true;
  map->setFSpec(*file);
  map->setThumbnail(thumbnail, true);
  map->startTime = 0;
  map->holdFirstFrame = true;
  map->holdLastFrame = true;
  map->loop = false;
}

// The name is not used: the scene holds at most one background map.
void TorvaSceneManager::SetBGMedia(const char*) {
  if (ImageMap* map = GetBGMedia()) map->premultiplied = true;
}

ImageMap* TorvaSceneManager::GetBGMedia() const {
  return scene ? static_cast<ImageMap*>(scene->imageMap(kBGImageMapName)) : nullptr;
}

void TorvaSceneManager::SetSavedCameraCache(Camera* camera) {
  if (!camera) return;
  camera->collectCacheValues(&savedCamera, true);
  if (savedCameraValid)
    camera->setFromCacheValues(&offlineCamera, true);
  else
    savedCameraValid = true;
}

void TorvaSceneManager::GetSavedCameraCache(Camera* camera) {
  if (!camera || !savedCameraValid) return;
  camera->collectCacheValues(&offlineCamera, true);
  camera->setFromCacheValues(&savedCamera, true);
}

void TorvaSceneManager::RememberOfflineCamera(Camera* camera) {
  if (camera) camera->collectCacheValues(&offlineCamera, true);
}

void TorvaSceneManager::RestoreOfflineCamera(Camera* camera) {
  if (camera) camera->setFromCacheValues(&offlineCamera, true);
}

int TorvaSceneManager::SaveStateInfo() {
  TorvaOptionsWindow* window = optionsWindow();
  if (!window) return 0;
  showObjectStyleNamesAndNotes = window->GetShowObjectStyleNamesAndNotes();
  for (const BinScroll& bin : kBinScrolls) this->*bin.position = window->GetBinScroll(bin.tab);
  return 0;
}

void TorvaSceneManager::SetUpOptionsWindowControls() {
  TorvaOptionsWindow* window = optionsWindow();
  if (!window) return;
  if (showObjectStyleNamesAndNotes != window->GetShowObjectStyleNamesAndNotes())
    window->ToggleObjectStyleNamesAndNotes();
  for (const BinScroll& bin : kBinScrolls) window->SetBinScroll(bin.tab, this->*bin.position);
  for (auto tab : {TorvaOptionsWindow::kMaterialTab, TorvaOptionsWindow::kLightTab,
                   TorvaOptionsWindow::kLightingStyleTab, TorvaOptionsWindow::kObjectStyleTab})
    window->RefreshTab(tab, false);
}

void TorvaSceneManager::ClearObjects() {
  TorvaApp* app = GetApp();
  if (!app || !scene) return;
  // Every object selected and deleted as the Delete command does: one undo
  // step, the tracks left empty asked about and deleted, and the object
  // manager let go of its primary object before it is freed.
  TorvaObjectManager& objects = app->objectManager;
  objects.ClearSelection();
  objects.SelectAll(true);
  objects.ObjectSelectionChanged();
  objects.DeleteSelection(true, false);
  if (app->GetCameraManager()) app->GetCameraManager()->SceneInit();
  objects.SceneInit();
  TorvaOptionsWindow* window = optionsWindow();
  if (window) {
    window->RefreshTab(TorvaOptionsWindow::kObjectStyleTab, false);
    window->RefreshTab(TorvaOptionsWindow::kLightingStyleTab, false);
  }
  VeskResetLights(scene, 0);
  if (window) {
    window->LightTabSceneInit();
    SceneMember* first = scene->light("Light 1");
    window->SetActiveLight(static_cast<LightX*>(first ? first : scene->light(1)));
    window->RefreshViewer();
  }
}
