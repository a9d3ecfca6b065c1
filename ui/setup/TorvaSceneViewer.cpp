#include "ui/setup/TorvaSceneViewer.h"

#include "app/TorvaApp.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/setup/manipulators/ProfileManip.h"

namespace {

Camera* namedCamera(const char* name) {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  return scene ? dynamic_cast<Camera*>(scene->camera(name)) : nullptr;
}

// The viewer's mode in the manipulator's numbering: camera and light swap.
int manipulatorMode(int viewerMode) {
  if (viewerMode == TorvaSceneViewer::kCameraMode) return Manipulator::kCamera;
  if (viewerMode == TorvaSceneViewer::kLightMode) return Manipulator::kLight;
  return Manipulator::kObjects;
}

// The viewer's tool in the manipulator's numbering: selection and zoom swap.
int manipulatorTool(int viewerTool) {
  if (viewerTool == TorvaSceneViewer::kSelectionTool) return Manipulator::kSelect;
  if (viewerTool == TorvaSceneViewer::kZoomTool) return Manipulator::kZoom;
  return viewerTool;
}

}  // namespace

TorvaSceneViewer::TorvaSceneViewer(const MViewport& v) : viewport(v) {}

TorvaSceneViewer::~TorvaSceneViewer() = default;

void TorvaSceneViewer::SceneInit() {
  sceneManip.reset();
  profileCameraManip.reset();
  profileManip.reset();
  if (Camera* camera = namedCamera("dflt_cam")) {
    sceneManip = std::make_unique<Manipulator>(camera, viewport, nullptr, true, nullptr, true);
    applyModeToManipulator();
    applyToolToManipulator();
    sceneManip->setObjectAxisMode(objectAxisMode);
  }
  if (Camera* camera = namedCamera("profile_cam")) {
    profileCameraManip = std::make_unique<Manipulator>(camera, viewport, nullptr, true, nullptr, true);
    profileManip = std::make_unique<ProfileManip>(camera, viewport);
    if (profileMode <= kProfileOther) profileManip->setMode(profileMode);
    if (profileMode >= kProfileDolly) SetProfileManipMode(profileMode);
  }
}

void TorvaSceneViewer::SetView(const MViewport& v) {
  viewport = v;
  for (Manipulator* m : {sceneManip.get(), profileCameraManip.get()})
    if (m) m->setView(v);
  if (profileManip) profileManip->reset(profileManip->getCamera(), v);
}

Camera* TorvaSceneViewer::GetCamera() const { return sceneManip ? sceneManip->getCamera() : nullptr; }

void TorvaSceneViewer::SetViewerState(int state, bool redrawNow) {
  view = state == kProfileView ? kProfileView : kSceneView;
  if (view == kSceneView) {
    active = kSceneManipulator;
    // Back in the scene view, the toolbar shows the stored mode and tool.
    if (toolbar) toolbar(mode, tool, false);
  } else {
    SetProfileManipMode(startProfileMode);
  }
  if (viewShown) viewShown(view);
  if (redrawNow) RefreshViewer();
}

void TorvaSceneViewer::applyModeToManipulator() {
  if (!sceneManip) return;
  sceneManip->setMode(manipulatorMode(mode));
  // Entering light mode put the manipulator on tumble; otherwise it keeps
  // the viewer's tool.
  if (mode != kLightMode) applyToolToManipulator();
}

void TorvaSceneViewer::applyToolToManipulator() {
  if (sceneManip) sceneManip->setTool(manipulatorTool(tool));
}

void TorvaSceneViewer::SetManipulatorMode(int m) {
  mode = m;
  applyModeToManipulator();
}

void TorvaSceneViewer::SetManipulatorTool(int t) {
  tool = t > kScaleTool || t < 0 ? kNoTool : t;
  takesDrags = tool != kZoomTool && tool != kNoTool;
  applyToolToManipulator();
}

void TorvaSceneViewer::ShowModeOnToolbar(bool notify) {
  if (toolbar) toolbar(mode, -1, notify);
}

void TorvaSceneViewer::ShowToolOnToolbar(bool notify) {
  if (toolbar) toolbar(-1, tool, notify);
}

void TorvaSceneViewer::SetObjectAxisMode(bool on) {
  objectAxisMode = on;
  if (sceneManip) sceneManip->setObjectAxisMode(on ? 1 : 0);
}

void TorvaSceneViewer::SetProfileManipMode(int m) {
  if (profileToolbar) profileToolbar(m);
  profileMode = m;
  if (m >= kProfileSplits && m <= kProfileOther) {
    active = kProfileManipulator;
    if (profileManip) profileManip->setMode(m);
  } else if (m >= kProfileDolly && m <= kProfileZoom) {
    active = kProfileCameraManipulator;
    if (profileCameraManip) {
      static constexpr int kCameraTools[3] = {Manipulator::kDolly, Manipulator::kTrack, Manipulator::kZoom};
      profileCameraManip->setMode(Manipulator::kCamera);
      profileCameraManip->setTool(kCameraTools[m - kProfileDolly]);
    }
  } else {
    active = kNoManipulator;
  }
}

void TorvaSceneViewer::RefreshViewer() {
  needsRedraw = true;
  if (redraw) redraw();
}

void TorvaSceneViewer::RefreshSettings() {
  TorvaApp* app = GetApp();
  if (!app || !app->optionsWindow) return;
  if (toolbar) toolbar(mode, tool, false);
}
