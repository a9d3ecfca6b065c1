// The driver's draw into an on-screen view: the scene, lighting or profile
// view of an editing window through the viewer context.
#include <GL/gl.h>

#include <memory>

#include "core/Failure.h"
#include "platform/gl/AGL.h"
#include "platform/quickdraw/GWorld.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Windows.h"
#include "render/driver/TorvaRenderer.h"
#include "render/opengl/GLRenderHooks.h"
#include "scene/CameraX.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrWindow.h"

namespace {

// Yields null for a missing scene, an unknown name or a camera that is not a CameraX; the viewers
// below receive that null as it is.
CameraX* namedCamera(SceneX* scene, const char* name) {
  return scene ? dynamic_cast<CameraX*>(scene->camera(name)) : nullptr;
}

}  // namespace

// With `prepare` false nothing here makes a context current or sets the viewport, so the caller's
// GL state is drawn into as it stands.
void TorvaRenderer::RenderGLScene(qrWindow* view, eRenderSceneTypes kind, Light* light, bool prepare) {
  ViewerParams& vp = *viewerParams;
  const bool onScreen = vp.onScreen;
  bool newContext = false;
  if (prepare && onScreen && view) {
    WindowRef window = view->FindTopParent()->GetPlatformWindow();
    // The context is attached to one window's port, so a view whose top parent has another window
    // needs it built and attached anew.
    if (!viewerContext || viewerWindow != window || rebuildViewerContext) {
      SetThemeCursor(kThemeWatchCursor);
      rebuildViewerContext = false;
      viewerWindow = window;
      InitGLContext(&viewerContext, nullptr, false);
      if (!window || !aglSetDrawable(viewerContext, GetWindowPort(window)))
        throw Failure::allocation("viewer context cannot draw in the window");
      SetThemeCursor(kThemeArrowCursor);
      newContext = true;
    }
  }
  if (onScreen && (!viewerContext || !viewerWindow)) return;

  // The port current before an on-screen draw comes back after it.
  std::unique_ptr<GWorldSaver> port;
  // Only entries 2 and 3, width and height, are read below. They start as the view size, and on
  // screen FixSwapRect gets the array before the viewport uses it.
  long rect[4] = {0, 0, static_cast<long>(vp.viewWidth), static_cast<long>(vp.viewHeight)};
  if (prepare) {
    if (onScreen && view) {
      // Held by pointer so that the saver outlives this block and restores the port only after the
      // swap.
      port = std::make_unique<GWorldSaver>();
      FixSwapRect(viewerContext, view, rect);
      SetGLCurrent(viewerContext, GetWindowPort(viewerWindow));
    }
    glViewport(0, 0, static_cast<GLsizei>(rect[2]), static_cast<GLsizei>(rect[3]));
    ObjectX::draftMode = true;
  }

  const GLDrawCalls& calls = glDrawCalls();
  RenderParams& p = *renderParams;
  switch (kind) {
    case kLightSwatchScene:
      SetRenderPixelAspectRatio(1.0f);
      SetViewerSize(static_cast<int>(rect[2]), static_cast<int>(rect[3]));
      // Runs only when this very call built the context.
      if (newContext && calls.displayOpen) calls.displayOpen();
      if (calls.lightingViewer) calls.lightingViewer(scene, namedCamera(scene, "lighting_cam"), &vp, light);
      break;
    case kProfileScene:
      SetRenderPixelAspectRatio(1.0f);
      SetViewerSize(static_cast<int>(rect[2]), static_cast<int>(rect[3]));
      if (calls.profileViewer)
        calls.profileViewer(scene, namedCamera(scene, "profile_cam"), GLProfileManipulator(), &vp);
      break;
    case kScene:
      if (prepare) {
        // Adding 0.5 rounds to nearest: 720 at an aspect of 0.9, which a float holds slightly low,
        // gives 648 where plain truncation gives 647. The size stays in the viewer parameters
        // after the call.
        vp.viewWidth = static_cast<int>(p.width * p.pixelAspect + 0.5);
        vp.viewHeight = static_cast<int>(p.height);
        if (onScreen) SetCrop(static_cast<int>(rect[2]), static_cast<int>(rect[3]));
      }
      if (calls.sceneViewer) calls.sceneViewer(scene, &vp, nullptr, nullptr, p.pixelAspect, prepare);
      if (onScreen) {
        if (calls.cropArea) calls.cropArea(&vp);
        if (calls.gridOverlays) calls.gridOverlays(&vp);
      }
      // Drops any fraction from the shared width for later renders too: 720.6 becomes 720.
      p.width = static_cast<int>(p.width);
      break;
    default: break;  // swatch scenes have no view
  }
  if (onScreen) aglSwapBuffers(viewerContext);
}
