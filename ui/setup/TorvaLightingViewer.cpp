/*
 * Draws the scene as a small light preview and turns mouse drags on it into calls on a light
 * manipulator. SceneInit has to run first: it builds the manipulator from the scene's lighting
 * camera and the client size, and until then painting and dragging do nothing. A press starts a
 * drag and captures the mouse, moves feed the manipulator, and the release ends both before the
 * rest of the window is refreshed.
 */
#include "ui/setup/TorvaLightingViewer.h"

#include <cstring>

#include "core/ScopeGuard.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "ui/setup/TorvaLightTabsSupport.h"
#include "ui/setup/manipulators/LightingManip.h"
#include "ui/setup/manipulators/MViewport.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

using namespace lighttabs;

namespace {

constexpr const char* kLightingCamera = "lighting_cam";

}  // namespace

TorvaLightingViewer::TorvaLightingViewer(qrRect& rect, qrWindow* parent) : qrWindow(rect, parent, "", true) {
  renderer.reset(Make<TorvaRenderer>());
}

TorvaLightingViewer::~TorvaLightingViewer() {
  manip.reset();
  renderer.reset();
}

void TorvaLightingViewer::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaLightingViewer"); }

void TorvaLightingViewer::ShowWindow() { qrWindow::ShowWindow(); }

void TorvaLightingViewer::HideWindow() {
  renderer->HideGL();
  qrWindow::HideWindow();
}

// Null when there is no scene, no such camera, or a member of that name that is not a Camera.
Camera* TorvaLightingViewer::camera() const {
  SceneX* scene = CurrentScene();
  return scene ? dynamic_cast<Camera*>(scene->camera(kLightingCamera)) : nullptr;
}

// A client area of 200 by 100 gives 2.0; one without height gives 1.0 instead of a division by
// zero.
double TorvaLightingViewer::aspect() {
  qrRect client;
  GetClientRect(client);
  return client.Height() > 0 ? double(client.Width()) / double(client.Height()) : 1.0;
}

void TorvaLightingViewer::SceneInit() {
  manip.reset();
  SceneX* scene = CurrentScene();
  qrRect client;
  GetClientRect(client);
  const int width = static_cast<int>(client.Width()), height = static_cast<int>(client.Height());
  manip.reset(Make<LightingManip>(camera(), MViewport::ofSize(width, height)));
  renderer->SetScene(scene, TorvaRenderer::kLightSwatchScene);
  InvalidateWindowRect();
}

bool TorvaLightingViewer::OnPaint(qrEvent&) {
  // Nothing to draw before the first scene set-up.
  if (!manip) return true;
  qrPaintDevice device(this);
  // The camera takes the view's shape only while it draws: the scene, and
  // so the copy Cancel puts back, keeps the aspect it was saved with.
  Camera* view = camera();
  const double saved = view ? view->getAspectRatio() : 1.0;
  // Set before the aspect changes, so the saved value goes back however the function is left.
  const ScopeExit restore([&] {
    if (view) view->setAspectRatio(saved);
  });
  if (view) view->setAspectRatio(aspect());
  renderer->SetScene(CurrentScene(), TorvaRenderer::kLightSwatchScene);
  renderer->GetViewerParams().renderMode = 0;
  renderer->RenderGLScene(this, TorvaRenderer::kLightSwatchScene, manip->getLight(), true);
  return true;
}

bool TorvaLightingViewer::OnMouseDown(qrEvent& event) {
  // A refused press leaves dragging false, so the moves that follow it are ignored too.
  if (!hasLight || !manip) return true;
  dragging = true;
  manip->mouseDown(double(event.m_Point.x()), double(event.m_Point.y()), event.m_ShiftDown ? 1 : 0);
  SetCapture();
  InvalidateWindowRect();
  return true;
}

bool TorvaLightingViewer::OnMouseMove(qrEvent& event) {
  if (!dragging || !manip) return true;
  manip->mouseMove(double(event.m_Point.x()), double(event.m_Point.y()));
  InvalidateWindowRect();
  return true;
}

// Moves redraw only this view; the scene viewer and the edited light are refreshed here, once per
// release.
bool TorvaLightingViewer::OnMouseUp(qrEvent&) {
  if (dragging && manip) {
    manip->mouseUp();
    InvalidateWindowRect();
  }
  dragging = false;
  ReleaseCapture();
  RefreshSceneViewer();
  RefreshEditedLight();
  return true;
}
