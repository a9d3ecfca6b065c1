/*
 * Holds the application's settings, passes some of them on to the live scene and its render
 * driver, and owns the scenes and renderers behind the swatch thumbnails and the custom edges. The
 * setters that reach into the running application store their value first and skip the rest when
 * there is no application, scene or renderer to update. LoadPrefData builds the thumbnail pairs
 * and ReleasePrefData takes them down; the destructor and the move assignment both go through the
 * latter. The folder helpers find or make sub-folders of the support folder, which the edge and
 * preset loaders then walk file by file.
 */
#include "app/TorvaPrefs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/api/VeskSwatchScenes.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/undo/VeskUndo.h"
#include "core/AFile.h"
#include "core/Failure.h"
#include "exchange/AIParser.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrEvent.h"

namespace {

constexpr const char* kCustomEdgesFolder = "Custom Edges";

TorvaSceneManager* sceneManager() {
  TorvaApp* app = GetApp();
  return app ? app->GetSceneManager() : nullptr;
}

// The support folder's sub-folder of that name; made when missing and
// asked to. Empty when there is none.
AFileSpec supportSubFolder(const char* name, bool create) {
  // A null or empty name counts as not found, so the support folder itself is not handed back in
  // place of a sub-folder.
  if (!name || !name[0]) return AFileSpec();
  AFileSpec support = AFile::CreateLocalFolderSpec(kProductName, nullptr, create);
  if (support.isEmpty()) return AFileSpec();
  AFileSpec sub;
  if (support.GetSubFolder(&sub, name)) return sub;
  if (!create) return AFileSpec();
  // With an error_code the call reports a file-system error instead of throwing it. The code is
  // not read: the second lookup decides, so a folder that something else made in the meantime
  // still counts.
  std::error_code error;
  std::filesystem::create_directory(std::filesystem::path(support.spec.folder) / name, error);
  return support.GetSubFolder(&sub, name) ? sub : AFileSpec();
}

// The same find, make and find again as in supportSubFolder, but below a folder the caller has
// already checked is not empty.
AFileSpec subFolderOf(AFileSpec& folder, const char* name, bool create) {
  AFileSpec sub;
  if (folder.GetSubFolder(&sub, name)) return sub;
  if (!create) return AFileSpec();
  std::error_code error;
  std::filesystem::create_directory(std::filesystem::path(folder.spec.folder) / name, error);
  return folder.GetSubFolder(&sub, name) ? sub : AFileSpec();
}

// The presets folder's name is an interface text of the deliverable.
const char* presetsFolderName() { return GetAppText(kTextPresetsFolder); }

// Takes ownership of what make returns at once and turns a null result into an allocation failure,
// so LoadPrefData never stores a null scene.
template <class Make>
std::unique_ptr<SceneX> thumbnailScene(Make make, const char* name) {
  std::unique_ptr<SceneX> scene(make(name, nullptr));
  if (!scene) throw Failure::allocation(name);
  return scene;
}

// The renderer gets a bare pointer: the scene stays with the caller and has to outlive the
// renderer.
std::unique_ptr<TorvaRenderer> thumbnailRenderer(SceneX* scene, TorvaRenderer::eRenderSceneTypes kind) {
  auto renderer = std::make_unique<TorvaRenderer>();
  renderer->SetScene(scene, kind);
  return renderer;
}

}  // namespace

TorvaPrefs::TorvaPrefs() {
  // The toolkit's switch and the preference start equal.
  qrEvent::m_RealtimeSliders = true;
}

TorvaPrefs::~TorvaPrefs() { ReleasePrefData(); }

TorvaPrefs& TorvaPrefs::operator=(TorvaPrefs&& other) noexcept {
  if (this == &other) return *this;
  // Must come before the moves below. Assigning ballScene first would delete the old scene while
  // the old ballRenderer was still set to it.
  ReleasePrefData();
  numUndos = other.numUndos;
  defaultGroup = other.defaultGroup;
  shadowQuality = other.shadowQuality;
  duplicationOffset = other.duplicationOffset;
  groundPlaneOn = other.groundPlaneOn;
  groundPlaneValue = other.groundPlaneValue;
  hardShadingAngle = other.hardShadingAngle;
  advancedGLLighting = other.advancedGLLighting;
  HighQualityGLTextures = other.HighQualityGLTextures;
  HideGLRenderWindows = other.HideGLRenderWindows;
  ShowTexturesECW = other.ShowTexturesECW;
  ShowTexturesComp = other.ShowTexturesComp;
  ShowTexturesSetup = other.ShowTexturesSetup;
  SaveMode = other.SaveMode;
  RetainTexturesBetweenRenders = other.RetainTexturesBetweenRenders;
  RealtimeSliders = other.RealtimeSliders;
  AlertUsersOfOffscreenWindows = other.AlertUsersOfOffscreenWindows;
  recent = std::move(other.recent);
  environments = std::move(other.environments);
  customEdgeScene = other.customEdgeScene;
  ownedEdgeScene = std::move(other.ownedEdgeScene);
  // The scene itself does not move when its unique_ptr does, so the pointer copied above stays
  // good. The other object must drop its copy, or it would go on pointing at a scene now owned
  // here.
  other.customEdgeScene = nullptr;
  ballScene = std::move(other.ballScene);
  ballRenderer = std::move(other.ballRenderer);
  directionScene = std::move(other.directionScene);
  directionRenderer = std::move(other.directionRenderer);
  objectStyleScene = std::move(other.objectStyleScene);
  objectStyleRenderer = std::move(other.objectStyleRenderer);
  return *this;
}

bool TorvaPrefs::LoadPrefData() {
  ballScene = thumbnailScene(VeskRenderballSceneInit, "renderBalls");
  ballRenderer = thumbnailRenderer(ballScene.get(), TorvaRenderer::kMaterialSwatchScene);
  directionScene = thumbnailScene(VeskDirectionSceneInit, "direction");
  directionRenderer = thumbnailRenderer(directionScene.get(), TorvaRenderer::kDirectionSwatchScene);
  objectStyleScene = thumbnailScene(VeskObjectStyleObjectSceneInit, "oStyleScene");
  objectStyleRenderer = thumbnailRenderer(objectStyleScene.get(), TorvaRenderer::kObjectStyleSwatchScene);
  LoadUserEdgeStyles();
  return true;
}

// May be called more than once, as the destructor does after an explicit release: resetting an
// empty pointer does nothing. The plain settings and the recent projects are kept.
void TorvaPrefs::ReleasePrefData() {
  // Each renderer goes before the scene it draws.
  ballRenderer.reset();
  ballScene.reset();
  directionRenderer.reset();
  directionScene.reset();
  objectStyleRenderer.reset();
  objectStyleScene.reset();
  // Only a pointer to the owned scene is cleared, before that scene is deleted. A scene set from
  // outside stays set.
  if (customEdgeScene == ownedEdgeScene.get()) customEdgeScene = nullptr;
  ownedEdgeScene.reset();
  environments.clear();
}

void TorvaPrefs::SetNumUndos(int n) {
  numUndos = n;
  const TorvaApp* app = GetApp();
  if (SceneX* scene = app ? app->GetScene() : nullptr) VeskUndoStacksize(scene, n);
}

void TorvaPrefs::SetShadowQuality(int q) {
  shadowQuality = q;
  if (TorvaSceneManager* manager = sceneManager(); manager && manager->GetRenderer())
    manager->GetRenderer()->GetRenderParams().shadowMapSize = q;
}

void TorvaPrefs::SetGroundPlane(bool on, int value) {
  groundPlaneOn = on;
  groundPlaneValue = value;
  if (TorvaSceneManager* manager = sceneManager(); manager && manager->GetRenderer()) {
    ViewerParams& viewer = manager->GetRenderer()->GetViewerParams();
    // Only the grid's bit changes, so the other overlays keep their state. The cast narrows the
    // complement back to unsigned char.
    if (on)
      viewer.overlayFlags |= ViewerParams::kGroundGrid;
    else
      viewer.overlayFlags &= static_cast<unsigned char>(~ViewerParams::kGroundGrid);
    // Set even when the grid is off, so the height is already right when it is next shown.
    viewer.groundHeight = static_cast<float>(value);
  }
}

void TorvaPrefs::AddRecentProject(AFileSpec* project) {
  // A full list refuses the entry: with ten projects an eleventh is dropped here, while
  // NewRecentProject would push out the last one. Duplicates are not looked for.
  if (!project || GetRecentProjectCount() >= kMaxRecentProjects) return;
  recent.push_back(std::make_unique<AFileSpec>(*project));
}

void TorvaPrefs::NewRecentProject(AFileSpec* project) {
  if (!project) return;
  auto same = std::find_if(recent.begin(), recent.end(), [&](const auto& entry) { return *entry == *project; });
  if (same != recent.end()) recent.erase(same);
  recent.insert(recent.begin(), std::make_unique<AFileSpec>(*project));
  // With ten entries, a project not yet listed makes eleven and the resize drops the last, which
  // is the oldest. One that was already listed was taken out first, so the count is still ten.
  if (GetRecentProjectCount() > kMaxRecentProjects) recent.resize(kMaxRecentProjects);
}

void TorvaPrefs::DelRecentProject(int i) {
  if (i < 0 || i >= GetRecentProjectCount()) return;
  recent.erase(recent.begin() + i);
}

void TorvaPrefs::SetCustomEdgeScene(SceneX* scene) {
  // Setting the owned scene again must not delete it. Any other scene, or null, takes its place
  // and the owned one is freed.
  if (scene != ownedEdgeScene.get()) ownedEdgeScene.reset();
  customEdgeScene = scene;
}

bool TorvaPrefs::LoadUserEdgeStyles() {
  if (customEdgeScene == ownedEdgeScene.get()) customEdgeScene = nullptr;
  // A new scene for each load, so edges from an earlier one do not pile up. It is there, though
  // empty, even when the folder is missing.
  ownedEdgeScene = std::make_unique<SceneX>("UserEdgeStyles");
  customEdgeScene = ownedEdgeScene.get();
  AFileSpec folder = supportSubFolder(kCustomEdgesFolder, false);
  if (folder.isEmpty()) return true;
  // Files are counted from 1 and the first null ends the walk. Each item is owned by the loop and
  // freed before the next is asked for.
  for (int n = 1;; ++n) {
    std::unique_ptr<AFileSpec> item(GetNthFolderFile(folder, n));
    if (!item) break;
    LoadUserEdgeFile(item.get());
  }
  return true;
}

void TorvaPrefs::LoadUserEdgeFile(AFileSpec* file) {
  if (!file || !customEdgeScene) return;
  // Each file has its own parser, but they all write to the one scene, so the paths of all files
  // gather there.
  AIParser parser(customEdgeScene);
  parser.setFile(file);
  // A file that cannot be read adds nothing.
  parser.processAIFile(true, nullptr, false, false);
}

bool TorvaPrefs::GetEnvironmentFileName(long i, char* name) const {
  // The sign is tested before the cast, since -1 as a size_t would be a huge number.
  if (i < 0 || static_cast<size_t>(i) >= environments.size() || !name) return false;
  // The caller's buffer must hold 256 bytes. A longer name is cut to 255 characters and still ends
  // in a zero.
  std::snprintf(name, 256, "%s", environments[static_cast<size_t>(i)].c_str());
  return true;
}

bool TorvaPrefs::LoadPresetsList(const char* folderName, std::vector<std::string>& names) const {
  // Cleared before anything can go wrong: an empty list, not the return value, is how a caller
  // learns that nothing was found.
  names.clear();
  AFileSpec presets = supportSubFolder(presetsFolderName(), true);
  if (presets.isEmpty() || !folderName) return true;
  AFileSpec folder = subFolderOf(presets, folderName, true);
  if (folder.isEmpty()) return true;
  for (int n = 1;; ++n) {
    std::unique_ptr<AFileSpec> item(GetNthFolderFile(folder, n));
    if (!item) break;
    char name[256];
    item->getFileName(name, 255);
    if (name[0] != '.') names.emplace_back(name);
  }
  return true;
}

void TorvaPrefs::GetPresetFile(const char* folderName, const char* fileName, AFileSpec& out) const {
  AFileSpec presets = supportSubFolder(presetsFolderName(), false);
  if (presets.isEmpty() || !folderName || !fileName) return;
  AFileSpec folder = subFolderOf(presets, folderName, false);
  if (folder.isEmpty()) return;
  AFileSpec file;
  // Built in a local spec and copied only when MakeFileSpec answers 0, so a failure here leaves
  // out untouched too.
  if (file.MakeFileSpec(&folder.spec, fileName) == 0) out = file;
}
