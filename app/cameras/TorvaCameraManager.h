// TorvaCameraManager: moves the camera the editor views to standard places
// and named views, sets its lens, fits it to the objects, keeps the named
// camera views that a project stores after its scene, fills the views menu
// and copies the camera into and out of a holding scene.
//
// TorvaCameraView: one named view, a small record stored in the project.
#pragma once

#include <array>

#include "core/CommandEnabler.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"

class Camera;
class qrMenu;
class SceneX;
struct Color;

class TorvaCameraView : public CommandEnabler {
 public:
  static constexpr int kNameSize = 256;
  static constexpr int kLensTypeSize = 32;

  // With a camera, takes its placement and lens; the name "tempname" when
  // none is given.
  TorvaCameraView(Camera* camera, const char* name);

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaCameraView"; }

  // The camera's lens type, placement, orthographic width and lens.
  void takeFrom(const Camera& camera);

  char name[kNameSize] = {};
  char lensType[kLensTypeSize] = {};
  Vector3 eye, target;
  double distance = 0;
  double tumbleLeftRight = 0, tumbleUpDown = 0, roll = 0;
  double orthoWidth = 0;
  double lens = 0;  // taken from the camera, not stored
};

class TorvaCameraManager {
 public:
  // Standard positions 0 to 8 (VeskCameraView); 9 + k recalls named view k.
  using eCameraPos = int;
  // Lens presets 0 to 6 (VeskCameraLense).
  using eCameraLens = int;
  static constexpr const char* kCurrentViewName = "##TorvaCurrentCameraView##";

  TorvaCameraManager();
  virtual ~TorvaCameraManager();
  TorvaCameraManager(const TorvaCameraManager&) = delete;
  TorvaCameraManager& operator=(const TorvaCameraManager&) = delete;

  // The camera the editor views: the scene viewer's, else the current
  // scene's first camera; null when none.
  Camera* GetSceneCamera() const;
  void SceneInit();
  void ClearScene();

  // A view of the viewed camera, appended; the current view is made first
  // when the list is empty, so that a named view never stands at index 0.
  TorvaCameraView* CreateView(const char* name);
  // View 0, made from the viewed camera when the list is empty.
  TorvaCameraView* GetCurrentView();
  // The current view takes the viewed camera's state.
  void ViewChanged();
  bool GetCameraState(TorvaCameraView* view);
  // Records an undo step for the viewed camera whatever the flag, then
  // gives it the view's placement and lens.
  void SetCameraState(TorvaCameraView* view, bool flag);
  // The first view of that name, the current view included; null when none.
  TorvaCameraView* GetNamedView(const char* name);
  // Deletes the first named view (index 1 on) of that name.
  void DeleteNamedView(const char* name);
  // Appends a view read from a project (its "Name" line does this); the
  // list owns it from then on. A view already listed stays where it is.
  void AppendView(TorvaCameraView* view);
  int GetViewCount() const { return views.count; }
  TorvaCameraView* GetView(int i) const { return i >= 0 && i < views.count ? views[i] : nullptr; }

  void LoadViewMenu(qrMenu* menu);
  void SetCameraPos(eCameraPos pos, bool withUndo);
  void SetCameraLens(eCameraLens lens, bool withUndo);
  void SetCameraLensMM(int mm, bool withUndo);
  double GetCameraLensMM() const;
  void SetCameraFitAll(bool withUndo);
  void SetCameraFitSelected();
  bool PushState(SceneX* holding);
  bool PopState(SceneX* holding);
  void SetBackgroundColor(Color& colour);
  void SetAspectRatio(int width, int height);
  // The aspect ratios of the cameras SetAspectRatio sets ("dflt_cam",
  // "profile_cam"; NaN for one the scene lacks), and putting them back: a
  // cancelled editing run gives the scene back as it came.
  std::array<double, 2> StandardAspects() const;
  void RestoreStandardAspects(const std::array<double, 2>& aspects);
  static double GetDefaultPixelAspectFromSize(int width, int height, double aspect);

 private:
  void deleteViews();
  TorvaCameraView* appendNewView(const char* name);
  // The first view of that name from index `from` on; -1 when none.
  int indexOf(const char* name, int from) const;

  int unknown = 3;
  qrArrayClass<TorvaCameraView*> views;
};
