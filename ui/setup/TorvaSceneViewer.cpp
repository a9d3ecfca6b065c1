/*
 * Stores view, mode, tool and active manipulator in the viewer first and then pushes them outward,
 * so they survive SceneInit, which destroys and rebuilds the manipulators. What the user sees is
 * driven through four hooks, each tested before use because a viewer without windows starts with
 * them empty. The manipulators are null until SceneInit finds their cameras. Keys are read by
 * view; in the scene view, mode and tool keys take the route through the toolbar when there is
 * one.
 */
#include "ui/setup/TorvaSceneViewer.h"

#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "scene/Camera.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaProfToolbar.h"
#include "ui/panels/TorvaToolbar.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/TorvaSceneViewerLink.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/setup/manipulators/ProfileManip.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// Gives null without an application or a scene, and also when what the scene has under that name
// is not a Camera. SceneInit then leaves out the manipulators that need it.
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
  // The remaining tools keep their number: kDollyTool goes through as 3, kNoTool as 7.
  return viewerTool;
}

}  // namespace

TorvaSceneViewer::TorvaSceneViewer(const MViewport& v) : viewport(v) {}

// The 1 by 1 viewport only holds until SetView brings the real frame.
TorvaSceneViewer::TorvaSceneViewer(qrRect& viewerRect, qrWindow* viewerParent, qrRect& toolbarRect,
                                   qrWindow* toolbarParent, bool simple, qrColor* toolbarColour)
    : viewport(MViewport::ofSize(1, 1)), simplified(simple) {
  // Comes before the windows, which are constructed with a pointer to it; the toolbar is handed
  // back to it once made.
  link = std::make_unique<TorvaSceneViewerLink>(*this);
  viewerWindow = std::make_unique<TorvaViewerWindow>(viewerRect, viewerParent, link.get());
  toolbarWindow = std::make_unique<TorvaToolbar>(toolbarRect, toolbarParent, link.get(), toolbarColour);
  link->SetToolbar(toolbarWindow.get());
  if (!simplified) {
    profToolbarWindow = std::make_unique<TorvaProfToolbar>(toolbarRect, toolbarParent, link.get());
    // Both toolbars share one rectangle, so only one of them may show at a time.
    profToolbarWindow->HideWindow();
  }
  // Last, because the hooks dereference the windows made above.
  hookWindows();
}

TorvaSceneViewer::~TorvaSceneViewer() {
  // The windows' hooks go first: nothing reaches a window being deleted.
  redraw = nullptr;
  toolbar = nullptr;
  profileToolbar = nullptr;
  viewShown = nullptr;
  // Reset by hand, the windows go while the manipulators still exist. Left to member order, the
  // manipulators, being declared later, would be destroyed first.
  viewerWindow.reset();
  profToolbarWindow.reset();
  toolbarWindow.reset();
}

void TorvaSceneViewer::hookWindows() {
  redraw = [this] { viewerWindow->ForceWindowUpdate(); };
  toolbar = [this](int m, int t, bool notify) { toolbarWindow->SetToolbarState(m, t, false, notify); };
  // The test inside covers the simplified viewer, which has no profile toolbar but still gets this
  // hook.
  profileToolbar = [this](int m) {
    if (profToolbarWindow) profToolbarWindow->SetToolbarState(m);
  };
  viewShown = [this](int v) { showViewToolbar(v); };
}

void TorvaSceneViewer::showViewToolbar(int v) {
  if (v == kProfileView && profToolbarWindow) {
    toolbarWindow->HideWindow();
    profToolbarWindow->ShowWindow();
    return;
  }
  if (profToolbarWindow) profToolbarWindow->HideWindow();
  toolbarWindow->ShowWindow();
}

void TorvaSceneViewer::SceneInit(SceneX*) {
  // All three are dropped before the cameras are looked up, so a scene lacking one of them leaves
  // a null manipulator instead of one bound to the previous scene's camera.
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
    // Modes 3 to 5 belong to the profile camera's manipulator, so they go through the method that
    // translates them into its tools; 0 to 2 were given to the profile manipulator directly.
    if (profileMode >= kProfileDolly && profileMode <= kProfileZoom) SetProfileManipMode(profileMode);
  }
  // Must follow the profile set-up, since SetProfileManipMode may just have made the profile
  // camera's manipulator active.
  active = kSceneManipulator;
  if (viewerWindow) viewerWindow->SceneInit();
  // Also works out takesDrags again, which SetProfileManipMode may have turned on although the
  // stored tool is zoom or none.
  SetManipulatorTool(tool);
}

void TorvaSceneViewer::SetView(const MViewport& v) {
  viewport = v;
  for (Manipulator* m : {sceneManip.get(), profileCameraManip.get()})
    if (m) m->setView(v);
  // The profile manipulator takes a new frame only together with a camera, so it is given its own
  // camera back.
  if (profileManip) profileManip->reset(profileManip->getCamera(), v);
}

Camera* TorvaSceneViewer::GetCamera() const { return sceneManip ? sceneManip->getCamera() : nullptr; }

ObjectXStyle* TorvaSceneViewer::materialSetUpStyle() {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  if (!scene || scene->profileCount() < 1) return nullptr;
  // A scene was found, so app cannot be null here.
  return app->objectManager.primaryStyle();
}

void TorvaSceneViewer::SetViewerState(int state, bool notify) {
  // A simplified viewer, or one already in the profile view, falls through to the scene branch
  // below even when asked for kProfileView.
  if (state == kProfileView && !simplified && view != kProfileView) {
    ObjectXStyle* style = materialSetUpStyle();
    // Refused before anything has changed: view, toolbars and active manipulator stay as they
    // were.
    if (!style || !profileManip) return;
    profileManip->setStyle(style);
    profileManip->cameraFitStyle();
    view = kProfileView;
    SetProfileManipMode(kProfileSplits);
    if (viewShown) viewShown(view);
    RefreshViewer();
    return;
  }
  view = kSceneView;
  active = kSceneManipulator;
  // A profile mode without a manipulator cleared the flag; the scene view's
  // tool decides it again.
  takesDrags = tool != kZoomTool && tool != kNoTool;
  if (toolbar) toolbar(mode, tool, notify);
  if (viewShown) viewShown(view);
  RefreshViewer();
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
  // Anything outside 0 to 6 is stored as kNoTool: both 9 and -1 become 7, which also turns drags
  // off.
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
  // Assumed true at first; only the last branch, for a mode outside 0 to 5, takes it back. Such a
  // mode is still stored and shown on the toolbar.
  takesDrags = true;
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
      // The table starts at the dolly mode: kProfileTrack is 4, 4 - 3 = 1, which picks kTrack.
      profileCameraManip->setTool(kCameraTools[m - kProfileDolly]);
    }
  } else {
    active = kNoManipulator;
    takesDrags = false;
  }
}

void TorvaSceneViewer::RefreshViewer() {
  // Set even when no hook is there to redraw, and kept until ClearNeedsRedraw, so a viewer without
  // windows can be polled.
  needsRedraw = true;
  if (redraw) redraw();
}

void TorvaSceneViewer::RefreshSettings() {
  TorvaApp* app = GetApp();
  if (!app || !app->optionsWindow) return;
  if (toolbar) toolbar(mode, tool, false);
}

// The view chooses the key table, so a letter can mean two things: S is the scale tool in the
// scene view and the splits mode in the profile view.
int TorvaSceneViewer::DoKbdShortcut(qrEvent& event) {
  return view == kProfileView ? profileViewKey(event) : sceneViewKey(event);
}

namespace {

// The nudge direction of an arrow key or of a digit laid out as on the
// keypad (0 left, 1 right, 2 up, 3 down); -1 for other keys.
int nudgeDirection(long key) {
  switch (key) {
    case 28:
    case '4': return 0;
    case 29:
    case '6': return 1;
    case 30:
    case '8': return 2;
    case 31:
    case '2': return 3;
    default: return -1;
  }
}

// Folds only a to z: 'd' is 100, 100 - 97 + 65 = 68, 'D'. Other keys come back unchanged.
int upper(long key) { return key >= 'a' && key <= 'z' ? int(key - 'a' + 'A') : int(key); }

}  // namespace

int TorvaSceneViewer::sceneViewKey(qrEvent& event) {
  const long key = event.m_Key;
  // No key handled below lies outside 28, the left arrow, to 122, 'z'.
  if (key < 28 || key > 122) return 0;
  // An arrow or keypad digit counts as used even when there is no manipulator to nudge.
  if (const int direction = nudgeDirection(key); direction >= 0) {
    // Option stands in for Control, which the keyboard cannot give here.
    if (sceneManip)
      sceneManip->nudge(direction, event.m_ShiftDown, event.m_OptionDown, event.m_CommandDown, event.m_OptionDown,
                        simplified);
    RefreshViewer();
    // Only in camera mode is the camera manager told of the nudge.
    if (TorvaApp* app = GetApp(); app && mode == kCameraMode && app->GetCameraManager())
      app->GetCameraManager()->ViewChanged();
    return 1;
  }
  // Modes and tools are chosen on the toolbar, which hands them back here;
  // without one they are set directly.
  static constexpr struct {
    char key;
    long button;
    int mode;
  } kModes[] = {{'C', TorvaToolbar::kCameraModeID, kCameraMode},
                {'L', TorvaToolbar::kLightModeID, kLightMode},
                {'O', TorvaToolbar::kObjectModeID, kObjectMode}};
  for (const auto& m : kModes) {
    if (upper(key) != m.key) continue;
    if (toolbarWindow)
      toolbarWindow->HandleTabButton(m.button, true, true);
    else
      SetManipulatorMode(m.mode);
    return 1;
  }
  static constexpr struct {
    char key;
    int tool;
  } kTools[] = {{'T', kTumbleTool},    {'R', kRollTool}, {'M', kTrackTool}, {'D', kDollyTool},
                {'V', kSelectionTool}, {'Z', kZoomTool}, {'S', kScaleTool}};
  for (const auto& t : kTools) {
    if (upper(key) != t.key) continue;
    // The third argument is true here, where the toolbar has to hand the tool back to the viewer,
    // and false in the toolbar hook, where the viewer already holds it.
    if (toolbarWindow)
      toolbarWindow->SetToolbarState(-1, t.tool, true, false);
    else
      SetManipulatorTool(t.tool);
    return 1;
  }
  return 0;
}

int TorvaSceneViewer::profileViewKey(qrEvent& event) {
  const long key = event.m_Key;
  // 68 is 'D', the lowest letter in the table, so arrows and digits are turned away here: there is
  // no nudging in this view.
  if (key < 68 || key > 122) return 0;
  static constexpr struct {
    char key;
    int profileMode;
  } kKeys[] = {{'D', kProfileDolly}, {'G', kProfileTrack}, {'S', kProfileSplits}, {'Z', kProfileZoom}};
  for (const auto& k : kKeys) {
    if (upper(key) != k.key) continue;
    // The profile toolbar shows the mode as the mode is set.
    SetProfileManipMode(k.profileMode);
    return 1;
  }
  return 0;
}
