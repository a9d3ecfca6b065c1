// The driver's offscreen draws: the scene into a graphics world of a given
// rectangle (draft frames) and into the offscreen view picture (previews).
#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "platform/gl/AGL.h"
#include "platform/quickdraw/GWorld.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// Pixels, a buffer or a context OpenGL cannot give is a resource that ran out.
[[noreturn]] void fail(const char* what) { throw Failure::allocation(what); }

bool sameBounds(GWorldPtr world, const Rect& rect) {
  Rect bounds;
  GetPixBounds(GetGWorldPixMap(world), &bounds);
  return bounds.left == rect.left && bounds.top == rect.top && bounds.right == rect.right &&
         bounds.bottom == rect.bottom;
}

// Turns every pixel's four bytes round within the world's bounds.
void reversePixels(PixMapHandle pixels, int width, int height) {
  const int32_t rowBytes = GetPixRowBytes(pixels);
  auto* base = reinterpret_cast<unsigned char*>(GetPixBaseAddr(pixels));
  for (int y = 0; y < height; ++y)
    for (unsigned char *p = base + static_cast<long long>(y) * rowBytes, *end = p + 4 * width; p < end; p += 4)
      std::reverse(p, p + 4);
}

}  // namespace

void TorvaRenderer::RenderToOffscreen(GrafPtr world, AGLContext context, bool* alpha, unsigned int overlayFlags) {
  PixMapHandle pixels = GetGWorldPixMap(world);
  if (!pixels || !context) fail("offscreen draw without pixels or context");
  Rect bounds;
  GetPixBounds(pixels, &bounds);
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (width < 1 || height < 1) fail("offscreen draw without pixels");
  GWorldSaver port(world);
  if (!LockPixels(pixels)) fail("offscreen pixels cannot be locked");
  ScopeExit unlock([pixels] { UnlockPixels(pixels); });

  if (!aglSetOffScreen(context, width, height, GetPixRowBytes(pixels), GetPixBaseAddr(pixels)))
    fail("OpenGL offscreen buffer");
  const GLint whole[4] = {0, 0, width, height};
  aglEnable(context, AGL_BUFFER_RECT);
  aglSetInteger(context, AGL_BUFFER_RECT, whole);
  // The context is let go on every way out; the way out that finished the
  // draw checks that it was.
  bool released = false;
  const auto release = [context, &released] {
    if (released) return true;
    released = true;
    // Let go first, so that the empty rectangle does not remake the
    // framebuffer of a context that draws the same size again next time.
    const bool none = aglSetCurrentContext(nullptr) == GL_TRUE;
    const GLint empty[4] = {0, 0, 0, 0};
    aglSetInteger(context, AGL_BUFFER_RECT, empty);
    return none;
  };
  ScopeExit letGo([&release] { release(); });
  if (!aglSetCurrentContext(context)) fail("OpenGL context cannot be made current");
  // The buffer is the whole drawing: without this the context's viewport
  // (empty, or the last buffer's size) would clip the scene away.
  glViewport(0, 0, width, height);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ObjectX::draftMode = true;
  Camera* camera = scene ? dynamic_cast<Camera*>(scene->camera("dflt_cam")) : nullptr;
  if (!camera) throw Failure::memberMissing("scene has no dflt_cam");

  // The camera, the overlays and the sizes are the draw's own.
  ViewerParams& vp = *viewerParams;
  const RenderParams& p = *renderParams;
  const double cameraAspect = camera->getAspectRatio();
  ScopeExit aspectBack([camera, cameraAspect] { camera->setAspectRatio(cameraAspect); });
  ValueSaver<unsigned char> overlays(vp.overlayFlags, static_cast<unsigned char>(overlayFlags));
  ValueSaver<float> frameAspect(vp.frameAspect);
  ValueSaver<double> viewWidth(vp.viewWidth), viewHeight(vp.viewHeight);
  ValueSaver<int> cropWidth(vp.cropWidth), cropHeight(vp.cropHeight);
  camera->setAspectRatio(static_cast<double>(width) / height);

  const bool cropForm = overlayFlags & ViewerParams::kCropForm;
  if (!cropForm) {
    camera->setAspectRatio(cameraAspect);
    vp.viewWidth = static_cast<int>(p.width);
    vp.viewHeight = static_cast<int>(p.height);
    vp.frameAspect = p.height > 0 ? static_cast<float>(p.width / p.height) : 0.0f;
    // A ratio wider than any frame.
    if (camera->getProjectionType() == Camera::PERSPECTIVE) camera->setAspectRatio(1000.0);
  } else {
    vp.viewWidth = static_cast<int>(p.pixelAspect * p.width + 0.5);
    vp.viewHeight = static_cast<int>(p.height);
    SetCrop(width, height);
  }

  const GLDrawCalls& calls = glDrawCalls();
  if (calls.sceneViewer) calls.sceneViewer(scene, &vp, nullptr, nullptr, 1.0, true);
  if (cropForm && calls.cropArea) calls.cropArea(&vp);
  aglSwapBuffers(context);
  if (!release()) fail("OpenGL context cannot be let go");
  // A format without alpha delivers its bytes the other way round.
  if (alpha && !*alpha) reversePixels(pixels, width, height);
}

void TorvaRenderer::RenderGLScene(Rect& rect, short depth, bool* alpha, unsigned int overlayFlags, bool newContext) {
  bool replaced = false;
  if (!offscreenWorld || !sameBounds(offscreenWorld, rect)) {
    GWorldPtr world = nullptr;
    const QDErr error = NewGWorld(&world, depth, &rect, nullptr, nullptr, 0);
    if (error != noErr || !world) throw Failure::osError(error != noErr ? error : memFullErr, "offscreen world");
    if (offscreenWorld) DisposeGWorld(offscreenWorld);
    offscreenWorld = world;
    replaced = true;
  }
  if (newContext || replaced || !offscreenSceneContext) InitGLContext(&offscreenSceneContext, alpha, true);
  RenderToOffscreen(offscreenWorld, offscreenSceneContext, alpha, overlayFlags);
}

qrPicture* TorvaRenderer::RenderGLOffViewer(Rect& rect, short, unsigned int overlayFlags) {
  bool alpha = false;
  const long width = rect.right - rect.left, height = rect.bottom - rect.top;
  // The picture keeps its first size unless a larger one is asked for: a
  // caller reads the rectangle it asked for.
  const bool larger =
      offscreenViewPicture && (width > offscreenViewPicture->GetWidth() || height > offscreenViewPicture->GetHeight());
  if (!offscreenViewPicture || larger) {
    std::unique_ptr<qrPicture> picture;
    try {
      picture = std::make_unique<qrPicture>(
          std::max(width, offscreenViewPicture ? offscreenViewPicture->GetWidth() : 0),
          std::max(height, offscreenViewPicture ? offscreenViewPicture->GetHeight() : 0), 32);
    } catch (const std::bad_alloc&) {
      throw Failure::osError(-1, "offscreen view picture");
    }
    if (!picture->HasBuffer()) throw Failure::osError(-1, "offscreen view picture");
    offscreenViewPicture = std::move(picture);
  }
  if (!offscreenViewContext) InitGLContext(&offscreenViewContext, &alpha, true);
  RenderToOffscreen(offscreenViewPicture->GetGWorld(), offscreenViewContext, &alpha, overlayFlags);
  return offscreenViewPicture.get();
}
