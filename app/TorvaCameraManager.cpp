// Placeholder: the camera manager is not built yet.
#include "app/TorvaCameraManager.h"

#include "core/Registry.h"

TorvaCameraView::TorvaCameraView(Camera*, const char*) {}
int TorvaCameraView::saveState(CommandIO&) const { return 0; }
// The registry is a function-local static: it is built at the first call and shared by all views,
// so a change made through one view shows in the others.
Registry& TorvaCameraView::commandRegistry() const {
  static Registry registry(16);
  return registry;
}
TorvaCameraManager::TorvaCameraManager() = default;
// The manager owns the views in its list, so no other code may delete one that is still there.
TorvaCameraManager::~TorvaCameraManager() {
  for (int i = 0; i < views.count; ++i) delete views[i];
}
// Callers have to test the camera for null before using it.
Camera* TorvaCameraManager::GetSceneCamera() const { return nullptr; }
void TorvaCameraManager::SceneInit() {}
void TorvaCameraManager::ClearScene() {}
TorvaCameraView* TorvaCameraManager::CreateView(const char*) { return nullptr; }
TorvaCameraView* TorvaCameraManager::GetCurrentView() { return nullptr; }
void TorvaCameraManager::ViewChanged() {}
bool TorvaCameraManager::GetCameraState(TorvaCameraView*) { return false; }
void TorvaCameraManager::SetCameraState(TorvaCameraView*, bool) {}
TorvaCameraView* TorvaCameraManager::GetNamedView(const char*) { return nullptr; }
void TorvaCameraManager::DeleteNamedView(const char*) {}
// Takes ownership and deletes the view at once, so the caller must not touch the pointer
// afterwards. Null does no harm, as deleting it does nothing.
void TorvaCameraManager::AppendView(TorvaCameraView* view) { delete view; }
void TorvaCameraManager::LoadViewMenu(qrMenu*) {}
void TorvaCameraManager::SetCameraPos(eCameraPos, bool) {}
void TorvaCameraManager::SetCameraLens(eCameraLens, bool) {}
void TorvaCameraManager::SetCameraLensMM(int, bool) {}
// The answer is 0, so a caller must not divide by it.
double TorvaCameraManager::GetCameraLensMM() const { return 0; }
void TorvaCameraManager::SetCameraFitAll(bool) {}
void TorvaCameraManager::SetCameraFitSelected() {}
bool TorvaCameraManager::PushState(SceneX*) { return false; }
bool TorvaCameraManager::PopState(SceneX*) { return false; }
void TorvaCameraManager::SetBackgroundColor(Color&) {}
void TorvaCameraManager::SetAspectRatio(int, int) {}
// The size has no influence: an aspect of 1.5 comes back as 1.5.
double TorvaCameraManager::GetDefaultPixelAspectFromSize(int, int, double aspect) { return aspect; }
