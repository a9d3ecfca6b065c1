// The manipulator's release without a move: zoom clicks, click selection and
// the selection rectangle.
#include <utility>

#include "app/TorvaApp.h"
#include "app/api/VeskPick.h"
#include "platform/toolbox/Dialogs.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/DAGNode.h"
#include "scene/Frustum.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "app/tracks/TorvaAnimEditorLink.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/setup/manipulators/ManipulatorServices.h"

namespace {

// Zoom clicks of an orthographic camera narrow the view to this share of
// its width, or widen it by the inverse.
constexpr double kOrthoZoomIn = 0.6;
// The two factors cancel out: a width of 100 goes to 60 with one click and back to 100 with the
// opposite one.
constexpr double kOrthoZoomOut = 1.6666666666666667;

// What a click or a rectangle selects for an object: its group, or the
// object itself when it stands at the top of the graph.
SceneMember* selectionTarget(Object* object) {
  DAGNode* parent = object->parent();
  // Objects of one group give the same target, so clicking any of them selects the whole group.
  return parent && !parent->isRoot() ? static_cast<SceneMember*>(parent) : object;
}

bool isSelected(SceneX* scene, SceneMember* member) {
  for (int i = 0; i < scene->selectedCount(); ++i)
    if (scene->selected(i) == member) return true;
  return false;
}

}  // namespace

// Moves the camera towards the clicked point, or away from it with Option. The world matrix and
// distance are read before the camera changes, so the new eye and target both derive from the old
// view.
void Manipulator::zoomClick(double x, double y) {
  if (!camera) return;
  // Checked before the undo step is recorded, so that a refused click leaves none behind.
  if (manipservices::cameraTrackRefuses()) {
    SysBeep(0);
    return;
  }
  manipservices::recordCameraUndo(camera);
  // Both fractions are 0 in the middle of the frame and reach 0.5 at its right and top edges. With
  // left 0 and right 400, a click at 300 gives 0.25.
  const double nx = (x - viewport.left) / (viewport.right - viewport.left) - 0.5;
  const double ny = (y - viewport.bottom) / (viewport.top - viewport.bottom) - 0.5;
  const Matrix4 world = camera->worldMatrix();
  const double aspect = camera->getAspectRatio();
  const double distance = camera->getDistance();
  if (camera->getProjectionType() == Camera::PERSPECTIVE) {
    // Closer than the lens value a click would pass the target: only
    // zooming out is left.
    if (distance > camera->getLens() || option) {
      const double base =
          camera->getCameraMode() == Camera::HANDHELD ? (camera->getEye() - camera->getTarget()).length() : distance;
      // Zooming in covers half the distance, zooming out backs away by the whole of it. In orbit
      // mode with distance 100, lens 50, aperture 25 and nx 0.25, a click moves the eye 50 forward
      // and 6.25 sideways and leaves a distance of 50; with Option it moves 100 back and the
      // distance becomes 200.
      const double d = option ? base : 0.5 * base;
      const double k = d / camera->getLens();
      const double sign = option ? -1.0 : 1.0;
      const Vector3 p(sign * camera->getAperture() * k * nx, sign * camera->getAperture() * k * ny / aspect, -sign * d);
      const Vector3 eye = world * p;
      // The target gets the same sideways shift as the eye, so the viewing direction stays as it
      // was.
      const Vector3 target = world * Vector3(p.x, p.y, -distance);
      camera->setEye(eye);
      camera->setTarget(target);
      camera->setDistance((eye - target).length());
    }
  } else {
    const double w = camera->getOrthoWidth();
    const Vector3 p(kOrthoZoomIn * 0.5 * nx * w, kOrthoZoomIn * 0.5 * ny * w / aspect, 0);
    const Vector3 a = world * p;
    const Vector3 b = world * Vector3(p.x, p.y, -distance);
    if (!option) {
      camera->setEye(a);
      camera->setTarget(b);
      camera->setOrthoWidth(kOrthoZoomIn * w);
    } else {
      // Mirrors the shift of the zoom-in case: what would have moved the eye to a now moves it
      // equally far the other way.
      camera->setEye(2.0 * camera->getEye() - a);
      camera->setTarget(2.0 * camera->getTarget() - b);
      camera->setOrthoWidth(kOrthoZoomOut * w);
    }
  }
  if (TorvaApp* app = GetApp()) {
    // A zoom click does not pass through commitDrag, so it calculates its tweaks and sets the
    // frame itself.
    app->trackManager.CalculateTweakTransforms(true, true, false, nullptr, nullptr, true);
    app->trackManager.SetFrame(app->trackManager.GetCurrFrame());
  }
}

void Manipulator::rectangleSelect() {
  SceneX* s = scene();
  if (!camera || !s) return;
  // A drag along one axis would give a rectangle without width or height; one extra pixel keeps
  // its corner rays apart.
  if (currentX == pressX) currentX += 1.0;
  if (currentY == pressY) currentY += 1.0;
  const double w = viewport.right - viewport.left, h = viewport.top - viewport.bottom;
  double fx0 = (pressX - viewport.left) / w, fx1 = (currentX - viewport.left) / w;
  if (fx1 < fx0) std::swap(fx0, fx1);
  // The point higher on the screen (smaller y) first.
  const bool pressFirst = pressY < currentY;
  // Since h is negative, the fractions grow upwards and fy0 is the upper edge. With bottom 200 and
  // top 0, a drag from y 50 to y 150 gives fy0 0.75 and fy1 0.25.
  double fy0 = ((pressFirst ? pressY : currentY) - viewport.bottom) / h;
  double fy1 = ((pressFirst ? currentY : pressY) - viewport.bottom) / h;

  TorvaApp* app = GetApp();
  const double aspect = camera->getAspectRatio();
  if (TorvaRenderer* renderer = app ? app->GetRenderer() : nullptr) {
    double rw = 0, rh = 0;
    renderer->GetRenderSize(rw, rh);
    const long width = static_cast<long>(rw), height = static_cast<long>(rh);
    if (width > 0 && height > 0) {
      const double frame = renderer->GetRenderPixelAspectRatio() * static_cast<double>(width) / height;
      // A viewer wider than the rendered frame shows the frame in its middle.
      if (aspect > frame) {
        // Stretches the fractions about the middle. With aspect 2 and frame 1.5, k is 4/3, so
        // 0.875 becomes 1.0, the edge of the rendered frame.
        const double k = aspect / frame;
        for (double* f : {&fx0, &fx1, &fy0, &fy1}) *f = 0.5 - (0.5 - *f) * k;
      }
    }
  }
  const Frustum frustum(camera->ray(fx0, fy0), camera->ray(fx1, fy0), camera->ray(fx0, fy1), camera->ray(fx1, fy1));
  // shift, and option further down, are the values stored by the last press or move, not the
  // arguments of mouseUp.
  if (!shift) s->deselectAll();
  for (int i = 0; i < s->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(s->object(i));
    if (!object || !object->intersects(frustum) || !object->isEnabled()) continue;
    if (app && !app->trackManager.IsObjectActive(object)) continue;
    // A group counts once, however many of its objects lie inside.
    SceneMember* target = selectionTarget(object);
    if (!isSelected(s, target)) s->selectAdd(target);
  }
  if (option && app && app->Deliverable() == eDeliverable::kEffect) app->objectManager.SelectRelatedText();
}

// Selects what lies under the press point. A miss clears the selection unless Shift is held, and a
// locked or inactive object leaves the selection as it was.
void Manipulator::clickSelect(int* groupOut, bool optionKey, bool commandKey) {
  if (groupOut) *groupOut = 0;
  SceneX* s = scene();
  if (!camera || !s) return;
  TorvaApp* app = GetApp();
  Object* object =
      VeskObjectPick(camera, viewport.right - viewport.left + 1, viewport.top - viewport.bottom + 1,
                     static_cast<int>(pressX) - viewport.left, static_cast<int>(pressY) - viewport.bottom, false);
  if (!object) {
    if (!shift) {
      s->deselectAll();
      if (app) app->trackManager.SelectSegmentsBasedOnCurrentSelection();
    }
    return;
  }
  if (app) {
    bool refused = false;
    // An answer other than 1 refuses the click with a beep, while an object that is merely
    // inactive is passed over silently.
    if (app->trackManager.GetLock(object) != 1) {
      SysBeep(0);
      refused = true;
    }
    if (refused || !app->trackManager.IsObjectActive(object)) return;
  }
  SceneMember* target = selectionTarget(object);
  if (shift)
    s->selectToggle(target);
  else
    s->selectAddIfNecessary(target);
  if (!app) return;
  TorvaTrackManager& tracks = app->trackManager;
  // Command wins when Option is held too. The track is looked up for the object that was hit, not
  // for the group selected in its place.
  if (commandKey && tracks.GetTrackOf(object, nullptr)) {
    if (TorvaTrackControl* lane = tracks.GetTrackControlOf(object, nullptr)) tracks.SelectTrack(lane, false, false);
    tracks.SelectAllObjectsForSelectedTracks(object);
    tracks.RedrawTracks(nullptr);
    if (TorvaAnimEditorLink* editor = tracks.GetEditor()) editor->UpdatePanes(-1);
  } else if (optionKey) {
    app->objectManager.SelectRelatedText();
  }
  // Comes last so that it also sees what the Command or Option branch has added to the selection.
  tracks.SelectSegmentsBasedOnCurrentSelection();
}
