/*
 * Stands between the viewer's windows and the viewer: the windows are built with a pointer to it,
 * and it answers them from the viewer's state. Mouse events carry a number that picks one of three
 * manipulators. The manipulator is looked up afresh in each call, because SceneInit replaces them,
 * and a missing one makes the call do nothing or give a neutral answer. AlignLightingCamera
 * differs in that it works on a camera of the application's scene.
 */
#include "ui/setup/TorvaSceneViewerLink.h"

#include "app/TorvaApp.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/manipulators/LightingManip.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/setup/manipulators/ProfileManip.h"

namespace {

// The display bits the profile toolbar switches live in the profile
// manipulator's feedback flags.
constexpr int kDisplayBits = ProfileManipView::kShowPoints | ProfileManipView::kShowMaterials;
// The camera of the light tab's preview.
constexpr const char* kLightingCamera = "lighting_cam";

}  // namespace

int TorvaSceneViewerLink::GetView() const { return viewer.GetViewerState(); }
int TorvaSceneViewerLink::GetActiveManipulator() const { return viewer.GetActiveManipulator(); }
int TorvaSceneViewerLink::GetMode() const { return viewer.GetManipulatorMode(); }
int TorvaSceneViewerLink::GetTool() const { return viewer.GetManipulatorTool(); }
int TorvaSceneViewerLink::GetProfileMode() const { return viewer.GetProfileManipMode(); }
int TorvaSceneViewerLink::GetStartProfileMode() const { return viewer.GetStartProfileMode(); }
bool TorvaSceneViewerLink::ToolTakesDrags() const { return viewer.ToolTakesDrags(); }
// Reads the number whose address MouseUp gives to the scene manipulator; it is 0 until something
// is written there.
int TorvaSceneViewerLink::GetPickedGroup() const { return *viewer.PickedGroup(); }

void TorvaSceneViewerLink::SetManipulatorMode(int m) { viewer.SetManipulatorMode(m); }
void TorvaSceneViewerLink::SetManipulatorTool(int t) { viewer.SetManipulatorTool(t); }
void TorvaSceneViewerLink::SetProfileManipMode(int m) { viewer.SetProfileManipMode(m); }
void TorvaSceneViewerLink::RefreshViewer() { viewer.RefreshViewer(); }

void TorvaSceneViewerLink::MouseDown(int manip, double x, double y, int shift, int control, int command, int option) {
  // The profile manipulator is a separate type whose press takes only the position and Shift, so
  // it is handled before the two that share the Manipulator interface.
  if (manip == kProfileManip) {
    if (ProfileManip* p = viewer.GetProfileManipulator()) p->mouseDown(x, y, shift);
    return;
  }
  Manipulator* m = manip == kSceneManip           ? viewer.GetManipulator()
                   : manip == kProfileCameraManip ? viewer.GetProfileCameraManipulator()
                                                  : nullptr;
  // Any other number, such as that for no manipulator, left m null, and the press is dropped.
  if (m) m->mouseDown(x, y, shift, control, command, option, 0);
}

int TorvaSceneViewerLink::MouseMove(int manip, double x, double y, int shift, int control, int command, int option) {
  if (manip == kProfileManip) {
    if (ProfileManip* p = viewer.GetProfileManipulator()) p->mouseMove(x, y);
    // Only the two Manipulator objects report a result; a profile drag gives 0.
    return 0;
  }
  Manipulator* m = manip == kSceneManip           ? viewer.GetManipulator()
                   : manip == kProfileCameraManip ? viewer.GetProfileCameraManipulator()
                                                  : nullptr;
  return m ? m->mouseMove(x, y, shift, control, command, option, 0, 0, 0) : 0;
}

void TorvaSceneViewerLink::MouseUp(int manip, bool option, bool command) {
  if (manip == kProfileManip) {
    if (ProfileManip* p = viewer.GetProfileManipulator()) p->mouseUp();
  } else if (manip == kSceneManip) {
    // Only the scene manipulator gets the address of the picked group. The profile camera's
    // release below passes null and no modifier keys, so it leaves that number alone.
    if (Manipulator* m = viewer.GetManipulator()) m->mouseUp(0, viewer.PickedGroup(), option, command, false);
  } else if (manip == kProfileCameraManip) {
    if (Manipulator* m = viewer.GetProfileCameraManipulator()) m->mouseUp(0, nullptr, false, false, false);
  }
}

// The control argument is dropped: with option 1 and control 0, the manipulator receives 1 in both
// places.
void TorvaSceneViewerLink::Nudge(int direction, int shift, int /*control*/, int command, int option) {
  // The viewer passes Option where the manipulator reads Control.
  if (Manipulator* m = viewer.GetManipulator()) m->nudge(direction, shift, option, command, option, 0);
}

// Both results are written without a test when there is no profile manipulator, as -1 and 0, so
// the caller must pass two valid pointers.
void TorvaSceneViewerLink::PostMouseElementID(int* element, int* kind) const {
  if (ProfileManip* p = viewer.GetProfileManipulator()) {
    p->postMouseElementID(element, kind);
    return;
  }
  *element = -1;
  *kind = 0;
}

void TorvaSceneViewerLink::SetCurrentChip(int c) {
  if (ProfileManip* p = viewer.GetProfileManipulator()) p->setCurrentChip(c);
}

void TorvaSceneViewerLink::CameraFitStyle() {
  if (ProfileManip* p = viewer.GetProfileManipulator()) p->cameraFitStyle();
}

int TorvaSceneViewerLink::GetProfileDisplayFlags() const {
  ProfileManip* p = viewer.GetProfileManipulator();
  // The mask keeps the manipulator's other feedback flags from reaching the toolbar.
  return p ? p->feedbackFlags & kDisplayBits : 0;
}

void TorvaSceneViewerLink::SetProfileDisplayFlags(int flags) {
  // Replaces the two display bits and nothing else: bits of flags outside the mask are ignored,
  // and the manipulator's other flags keep their value. With flags 0 both display bits are cleared
  // and the rest stays.
  if (ProfileManip* p = viewer.GetProfileManipulator())
    p->feedbackFlags = (p->feedbackFlags & ~kDisplayBits) | (flags & kDisplayBits);
}

void TorvaSceneViewerLink::AlignLightingCamera() {
  // The light tab's preview camera follows the scene camera. The scene
  // manipulator's own light manipulator sits on the scene camera itself:
  // aligning that one would pull the scene camera into the preview's
  // distance.
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  auto* preview = scene ? dynamic_cast<Camera*>(scene->camera(kLightingCamera)) : nullptr;
  Camera* sceneCamera = viewer.GetCamera();
  // The last test matters when both names lead to one camera: aligning it would move the scene
  // camera itself.
  if (!preview || !sceneCamera || preview == sceneCamera) return;
  // A temporary manipulator on the preview camera, gone at the end of the statement; the scene
  // camera is only what it aligns to.
  LightingManip(preview, viewer.GetView()).allignCameraTo(sceneCamera);
}
