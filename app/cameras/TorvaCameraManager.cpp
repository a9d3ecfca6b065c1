/*
 * Moves the viewed camera, which GetSceneCamera looks up afresh for each operation; without one
 * the moves do nothing. A move records any undo step while the camera still has its old state,
 * changes the camera, then calls ViewChanged so that view 0 mirrors the result. One array holds
 * that current view at index 0 and the named views after it, and the manager owns them. Aspect
 * ratios are handled apart from this, on cameras found by name in the current scene.
 */
#include "app/cameras/TorvaCameraManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/cameras/VeskCameraViews.h"
#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "core/Color.h"
#include "core/Failure.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrMenu.h"

namespace {

TorvaOptionsWindow* setUpWindow() { return GetApp() ? GetApp()->optionsWindow : nullptr; }

SceneX* currentScene() { return GetApp() ? GetApp()->GetScene() : nullptr; }

// Null without a scene, and also when the member found is not a Camera, so callers need a single
// test.
Camera* cameraNamed(SceneX* scene, const char* name) {
  return scene ? dynamic_cast<Camera*>(scene->camera(name)) : nullptr;
}

// The cameras that take the preview's proportions.
constexpr const char* kStandardCameras[] = {"dflt_cam", "profile_cam"};

// The standard position and lens of the lighting viewer's camera.
constexpr int kLightingCameraPos = 8;
constexpr int kLightingCameraLens = 4;
constexpr double kFitMargin = 0.1;

// The views menu: the standard positions, then (after the named views) the
// fit and save commands, each with its interface text.
struct MenuEntry {
  long text;  // an eAppText
  long command;
};
constexpr MenuEntry kPositionItems[] = {
    {kTextViewFront, 10512},     {kTextViewFront + 1, 10513}, {kTextViewFront + 2, 10514}, {kTextViewFront + 3, 10515},
    {kTextViewFront + 4, 10516}, {kTextViewFront + 5, 10517}, {kTextViewFront + 6, 10518}, {kTextViewTop, 10519}};
constexpr MenuEntry kCommandItems[] = {{kTextFitAll, 10520}, {kTextFitSelected, 10521}, {kTextSaveView, 10522}};
// Named view k gets this number plus k, and k starts at 1. With the current view and two named
// ones in the list, the named ones get 10524 and 10525.
constexpr long kFirstNamedViewCommand = 10523;

void addItems(qrMenu* menu, const MenuEntry* entries, int count) {
  for (int i = 0; i < count; ++i) {
    menu->AddMenuItem(GetAppText(entries[i].text, ""), entries[i].command);
  }
}

// Both cameras' every field, the lens type included, so that a camera comes
// back from its holding copy exactly as it went in.
void copyCamera(Camera& to, const Camera& from) {
  to.assign(from);
  char lensType[Camera::kLensTypeSize];
  from.getLensType(lensType);
  to.setLensType(lensType);
}

}  // namespace

TorvaCameraManager::TorvaCameraManager() = default;

TorvaCameraManager::~TorvaCameraManager() { deleteViews(); }

// The array holds bare pointers, so the views are deleted one by one. The count must then drop to
// 0, or GetCurrentView would go on handing out a deleted view.
void TorvaCameraManager::deleteViews() {
  for (int i = 0; i < views.count; ++i) delete views[i];
  views.count = 0;
}

Camera* TorvaCameraManager::GetSceneCamera() const {
  if (TorvaOptionsWindow* window = setUpWindow())
    if (Camera* camera = window->GetViewerCamera()) return camera;
  SceneX* scene = currentScene();
  return scene ? dynamic_cast<Camera*>(scene->camera(0)) : nullptr;
}

void TorvaCameraManager::SceneInit() {
  // Zeros mean that no size is given: the cameras take the viewer's proportions, or 1.0 when no
  // viewer has an area.
  SetAspectRatio(0, 0);
  if (TorvaOptionsWindow* window = setUpWindow()) window->CameraReset();
}

void TorvaCameraManager::ClearScene() {
  SceneInit();
  deleteViews();
}

TorvaCameraView* TorvaCameraManager::CreateView(const char* name) {
  // Index 0 is the current view, which the next camera move overwrites: a
  // named view made first would be lost there, so the current view comes
  // first.
  if (views.count == 0) GetCurrentView();
  return appendNewView(name);
}

TorvaCameraView* TorvaCameraManager::appendNewView(const char* name) {
  // Out of memory is an allocation Failure, and a view the list could not
  // take is not left behind.
  auto* view = new (std::nothrow) TorvaCameraView(GetSceneCamera(), name);
  if (!view) throw Failure::allocation("camera view");
  try {
    views.add(view);
  } catch (...) {
    delete view;
    throw;
  }
  return view;
}

TorvaCameraView* TorvaCameraManager::GetCurrentView() {
  // Uses appendNewView and not CreateView, which calls back here while the list is empty and would
  // never return.
  return views.count > 0 ? views[0] : appendNewView(kCurrentViewName);
}

void TorvaCameraManager::ViewChanged() { GetCameraState(GetCurrentView()); }

bool TorvaCameraManager::GetCameraState(TorvaCameraView* view) {
  Camera* camera = GetSceneCamera();
  if (!camera || !view) return false;
  view->takeFrom(*camera);
  return true;
}

void TorvaCameraManager::SetCameraState(TorvaCameraView* view, bool) {
  Camera* camera = GetSceneCamera();
  if (!camera || !view) return;
  // The undo step must come before the first setter, so that it holds the placement being left.
  VeskUndoAddModify(camera, false);
  camera->setEye(view->eye);
  camera->setLensType(view->lensType);
  camera->setTarget(view->target);
  camera->setDistance(view->distance);
  camera->setTumbleLeftRight(view->tumbleLeftRight);
  camera->setTumbleUpDown(view->tumbleUpDown);
  camera->setRoll(view->roll);
  camera->setOrthoWidth(view->orthoWidth);
  // The lens is set from the lens-type text. The view's `lens` number is not used, since a view
  // read from a project does not carry it.
  VeskCameraLenseString(camera, view->lensType);
  if (TorvaOptionsWindow* window = setUpWindow()) window->SetLensMenu(view->lensType);
  ViewChanged();
}

TorvaCameraView* TorvaCameraManager::GetNamedView(const char* name) {
  const int i = indexOf(name, 0);
  return i >= 0 ? views[i] : nullptr;
}

void TorvaCameraManager::DeleteNamedView(const char* name) {
  // The current view is not a named one: deleting it would move the first
  // named view into its place, to be overwritten by the next camera move.
  const int i = indexOf(name, 1);
  if (i < 0) return;
  delete views[i];
  // Later views move down one place, so their menu commands and their positions for SetCameraPos
  // change too; a menu filled earlier no longer matches the list.
  views.del(i, 1, false);
}

// The comparison is exact, case included, and of several views with one name the earliest is
// found. Starting from 1 leaves out the current view.
int TorvaCameraManager::indexOf(const char* name, int from) const {
  if (!name) return -1;
  for (int i = from; i < views.count; ++i)
    if (std::strcmp(views[i]->name, name) == 0) return i;
  return -1;
}

void TorvaCameraManager::AppendView(TorvaCameraView* view) {
  if (!view) return;
  // Both the "Name" and the "end" line of a view's block come here with the same object. Listing
  // it twice would make deleteViews delete it twice, so the pointer is compared, not the name; two
  // different views may share a name.
  for (int i = 0; i < views.count; ++i)
    if (views[i] == view) return;
  views.add(view);
}

void TorvaCameraManager::LoadViewMenu(qrMenu* menu) {
  if (!menu) return;
  menu->ClearItems();
  addItems(menu, kPositionItems, static_cast<int>(std::size(kPositionItems)));
  // The current view is always left out of the menu, so a list of one adds neither items nor a
  // second divider.
  if (views.count > 1) {
    menu->AddDivider();
    for (int k = 1; k < views.count; ++k) menu->AddMenuItem(views[k]->name, kFirstNamedViewCommand + k);
  }
  menu->AddDivider();
  addItems(menu, kCommandItems, static_cast<int>(std::size(kCommandItems)));
}

void TorvaCameraManager::SetCameraPos(eCameraPos pos, bool withUndo) {
  Camera* camera = GetSceneCamera();
  if (!camera) return;
  if (withUndo) VeskUndoAddModify(camera, false);
  if (pos >= 0 && pos < kVeskCameraViewCount) {
    VeskCameraView(camera, pos);
    ViewChanged();
    return;
  }
  // Numbers after the standard positions recall named views: with nine positions, 10 gives k = 1,
  // the first named view. 9 gives k = 0, the current view, which is not recalled. SetCameraState
  // calls ViewChanged itself.
  const int k = pos - kVeskCameraViewCount;
  if (k >= 1 && k < views.count) SetCameraState(views[k], withUndo);
}

void TorvaCameraManager::SetCameraLens(eCameraLens lens, bool withUndo) {
  Camera* camera = GetSceneCamera();
  if (!camera) return;
  if (withUndo) VeskUndoAddModify(camera, false);
  if (lens < 0 || lens >= kVeskCameraLenseCount) return;
  VeskCameraLense(camera, lens);
  ViewChanged();
}

void TorvaCameraManager::SetCameraLensMM(int mm, bool withUndo) {
  Camera* camera = GetSceneCamera();
  if (!camera) return;
  if (withUndo) VeskUndoAddModify(camera, false);
  char text[Camera::kLensTypeSize];
  // A length in millimetres is written as a lens type, so 35 becomes "#35", and is then set by the
  // same route as a recalled view's lens.
  std::snprintf(text, sizeof text, "%c%d", '#', mm);
  VeskCameraLenseString(camera, text);
  ViewChanged();
}

double TorvaCameraManager::GetCameraLensMM() const {
  Camera* camera = GetSceneCamera();
  return camera ? camera->getLens() : 0.0;
}

void TorvaCameraManager::SetCameraFitAll(bool withUndo) {
  Camera* camera = GetSceneCamera();
  if (!camera) return;
  if (withUndo) VeskUndoAddModify(camera, false);
  camera->fitAll(kFitMargin);
  ViewChanged();
}

void TorvaCameraManager::SetCameraFitSelected() {
  Camera* camera = GetSceneCamera();
  if (!camera) return;
  VeskUndoAddModify(camera, false);
  camera->fitSelected(kFitMargin);
  ViewChanged();
}

// Without a holding scene this just tells whether there is a camera to save. Otherwise the holding
// scene's member takes the full state through copyCamera.
bool TorvaCameraManager::PushState(SceneX* holding) {
  Camera* camera = GetSceneCamera();
  if (!camera) return false;
  if (!holding) return true;
  auto* held = dynamic_cast<Camera*>(VeskGetNewMember(holding, camera));
  if (!held) return false;
  copyCamera(*held, *camera);
  return true;
}

bool TorvaCameraManager::PopState(SceneX* holding) {
  Camera* camera = GetSceneCamera();
  if (!camera) return false;
  if (!holding) return true;
  // The copy is found by the viewed camera's present name. If another camera has come into view
  // since PushState and the holding scene has none of that name, the result is false and the
  // camera stays untouched.
  Camera* held = cameraNamed(holding, camera->name());
  if (!held) return false;
  copyCamera(*camera, *held);
  return true;
}

void TorvaCameraManager::SetBackgroundColor(Color& colour) {
  if (TorvaOptionsWindow* window = setUpWindow()) window->SetBackgroundColor(colour.r, colour.g, colour.b);
}

// The viewer's area wins over the arguments, and these win over the square default. A viewer of
// 800 by 400 gives 2.0 whatever is passed; without one, 720 by 480 gives 1.5, and a zero in either
// argument gives 1.0.
void TorvaCameraManager::SetAspectRatio(int width, int height) {
  double w = 100, h = 100;
  long viewWidth = 0, viewHeight = 0;
  // Only a viewer in use gives its proportions (the standalone's always; the
  // plug-in's during an editing run). One without an area yet gives none.
  TorvaOptionsWindow* window = GetApp() ? GetApp()->currentViewer : nullptr;
  // Both sides must be above zero, as the height becomes the divisor below.
  if (window && window->GetViewerClientSize(viewWidth, viewHeight) && viewWidth > 0 && viewHeight > 0) {
    w = static_cast<double>(viewWidth);
    h = static_cast<double>(viewHeight);
  } else if (width != 0 && height != 0) {
    w = width;
    h = height;
  }
  const double aspect = w / h;
  SceneX* scene = currentScene();
  for (const char* name : kStandardCameras)
    if (Camera* camera = cameraNamed(scene, name)) camera->setAspectRatio(aspect);
  // The lighting camera does not take the aspect ratio; it is put back to its standard place and
  // lens on each call, so a placement given to it earlier is lost.
  if (Camera* lighting = cameraNamed(scene, "lighting_cam")) {
    VeskCameraView(lighting, kLightingCameraPos);
    VeskCameraLense(lighting, kLightingCameraLens);
  }
}

std::array<double, 2> TorvaCameraManager::StandardAspects() const {
  std::array<double, 2> aspects{};
  SceneX* scene = currentScene();
  // The index runs over the result and kStandardCameras together, so a camera added to that list
  // needs a larger array here, in RestoreStandardAspects and in the header.
  for (size_t i = 0; i < aspects.size(); ++i) {
    Camera* camera = cameraNamed(scene, kStandardCameras[i]);
    // NaN marks a missing camera, as no real ratio can be mistaken for it.
    aspects[i] = camera ? camera->getAspectRatio() : std::numeric_limits<double>::quiet_NaN();
  }
  return aspects;
}

void TorvaCameraManager::RestoreStandardAspects(const std::array<double, 2>& aspects) {
  SceneX* scene = currentScene();
  // A camera that was missing when the ratios were taken, or is missing now, is passed over.
  for (size_t i = 0; i < aspects.size(); ++i)
    if (Camera* camera = cameraNamed(scene, kStandardCameras[i]); camera && !std::isnan(aspects[i]))
      camera->setAspectRatio(aspects[i]);
}

double TorvaCameraManager::GetDefaultPixelAspectFromSize(int width, int height, double aspect) {
  // A ratio other than 1.0 counts as chosen and is returned as it is; 1.0 means look the size up.
  // So 720 by 480 with 1.0 gives 0.9, but with 1.2 stays 1.2.
  if (aspect != 1.0) return aspect;
  struct Size {
    int width, height;
    double pixelAspect;
  };
  static constexpr Size kSizes[] = {{720, 480, 0.9},    {720, 486, 0.9},  {720, 534, 0.9},   {720, 576, 1.07},
                                    {1440, 1080, 1.33}, {960, 720, 1.33}, {1280, 1080, 1.5}, {1440, 1024, 1.9}};
  // Width and height must both match exactly, as the width 720 alone stands for several ratios; a
  // size not in the table, such as 1920 by 1080, keeps square pixels.
  for (const Size& s : kSizes)
    if (s.width == width && s.height == height) return s.pixelAspect;
  return 1.0;
}
