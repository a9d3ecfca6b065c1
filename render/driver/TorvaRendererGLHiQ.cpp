// The high-quality OpenGL render: N x N passes of the scene viewer with
// sub-pixel jitter summed in an accumulation buffer, drawn in a visible
// render window or offscreen straight into the picture's pixels, then
// blurred, placed and composited over the background.
#include <GL/gl.h>

#include <memory>
#include <new>

#include "core/Diagnostics.h"
#include "core/ScopeGuard.h"
#include "core/UserAlerts.h"
#include "core/WaitCursor.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "platform/gl/AGL.h"
#include "platform/quickdraw/QDState.h"
#include "platform/toolbox/Cursors.h"
#include "render/driver/TorvaRendererGLWarning.h"
#include "render/driver/RenderYielders.h"
#include "render/driver/TorvaGLRenderWindow.h"
#include "render/driver/TorvaRenderer.h"
#include "render/driver/TorvaRendererComposite.h"
#include "render/driver/VeskAccumBuffer.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/software/SceneRenderHooks.h"
#include "scene/Camera.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPicture.h"

namespace {

const GLint kRenderWindowFormat[] = {AGL_DOUBLEBUFFER, AGL_RGBA, AGL_DEPTH_SIZE,  24,      AGL_PIXEL_SIZE, 32,
                                     AGL_ALPHA_SIZE,   8,        AGL_ACCELERATED, AGL_NONE};
const GLint kOffscreenFormat[] = {AGL_RGBA, AGL_OFFSCREEN, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_ALPHA_SIZE,
                                  8,        AGL_NONE};
constexpr char kRenderWindowTitle[] = "3D Orbixandrel OpenGL Render Buffer - Please Wait";
constexpr char kNoRenderWindow[] = "Unable to create temporary OpenGL render window.";
constexpr char kNoContext[] = "Unable to create an OpenGL context.";

// Pixels, a buffer or a context OpenGL cannot give is a resource that ran out.
[[noreturn]] void fail(const char* what) { throw Failure::allocation(what); }

struct PixelFormat {
  explicit PixelFormat(const GLint* attributes) : format(aglChoosePixelFormat(nullptr, 0, attributes)) {}
  ~PixelFormat() {
    if (format) aglDestroyPixelFormat(format);
  }
  PixelFormat(const PixelFormat&) = delete;
  PixelFormat& operator=(const PixelFormat&) = delete;
  AGLPixelFormat format;
};

// A window-path failure: told to a user who is there, else reported.
int windowPathFailure(const char* text, bool interactive) {
  if (interactive)
    UserAlerts::show(text);
  else
    Diagnostics::report("High-quality OpenGL render: %s", text);
  return -1;
}

}  // namespace

int TorvaRenderer::DoHiQGLRender(qrPicture* picture, bool fit, bool bottomRowFirst, double pixelAspect) {
  if (!picture) return -1;
  RenderParams& p = *renderParams;
  ViewerParams& vp = *viewerParams;
  const long pw = picture->GetWidth(), ph = picture->GetHeight();
  SceneX* renderScene = scene ? scene : GLCurrentScene();
  Camera* camera =
      renderScene && renderScene->cameraCount() > 0 ? dynamic_cast<Camera*>(renderScene->camera(0)) : nullptr;
  const bool perspective = camera && camera->getProjectionType() == Camera::PERSPECTIVE;

  // The viewer aspect, the camera's aspect and the yield function come back
  // on every way out. The yield data outlives the installation.
  ValueSaver<float> viewerAspect(vp.pixelAspect);
  const double cameraAspect = camera ? camera->getAspectRatio() : 0.0;
  ScopeExit cameraBack([camera, cameraAspect] {
    if (camera) camera->setAspectRatio(cameraAspect);
  });
  qrWindow* cancelButton = cancelButtonHook ? cancelButtonHook() : nullptr;
  // Only with the Set-Up window is a user there to answer an alert: a host
  // render or a batch must never wait on one.
  const bool interactive = cancelButton != nullptr;
  if (const auto mark = GetSceneRenderHooks().setStatusFlagsForRendering) mark();
  // A ratio wider than any frame.
  if (perspective) camera->setAspectRatio(1000.0);

  long fw = pw, fh = ph, xo = 0, yo = 0;
  if (fit) {
    const double ratio = p.height > 0 ? p.width / p.height : 0.0;
    const double a = ratio * pixelAspect;
    if (ph > 0 && a >= static_cast<double>(pw) / ph) {
      fw = pw;
      fh = a > 0 ? static_cast<long>(pw / a) : 0;
    } else {
      fh = ph;
      fw = static_cast<long>(ratio * ph * pixelAspect);
    }
    xo = static_cast<long>((pw - fw) * 0.5);
    yo = static_cast<long>((ph - fh) * 0.5);
    vp.pixelAspect = 1.0f;
  }
  VeskYieldScope yield(renYielderWithCaps, &cancelButton);
  VeskSetInterrupted(false, 0);
  if (fw < 1 || fh < 1 || fw > pw || fh > ph || !picture->HasBuffer()) return -1;

  // The colour comes back exactly, not through 16-bit words, so that
  // renders do not wear it away.
  ValueSaver<Color> bgBack(vp.bgColor);
  qrColor black;
  black.SetRGB(0, 0, 0);
  SetBGQrColor(black);
  icacheInit();
  WaitCursor busy(true);
  ScopeExit arrow([] { SetThemeCursor(kThemeArrowCursor); });
  const bool wasLocked = picture->GetPtrToDIBBits(0, 0) != nullptr;
  if (!picture->LockQrPixels()) fail("picture pixels cannot be locked");
  ScopeExit unlock([picture, wasLocked] {
    if (!wasLocked) picture->UnlockQrPixels();
  });
  unsigned char* pixels = picture->GetPtrToDIBBits(0, 0);
  const long rowBytes = picture->GetRowBytes();
  if (!pixels) fail("picture without pixels");
  const Rect screen = GetMainDevice()->gdRect;

  if (!hiQGLWarned && renderScene) {
    switch (warnOfUnsupportedMaterials(renderScene, interactive)) {
      case eHiQGLWarningAnswer::kDontShowAgain: hiQGLWarned = true; break;
      case eHiQGLWarningAnswer::kCancel: throw Failure::cancelled("high-quality OpenGL render cancelled");
      case eHiQGLWarningAnswer::kGoOn: break;
    }
  }

  // The path: a visible window while one fits on the screen, else offscreen.
  const GLDrawCalls& calls = glDrawCalls();
  const auto create = [&calls](AGLPixelFormat format) -> AGLContext {
    return format && calls.createContext ? calls.createContext(format) : nullptr;
  };
  std::unique_ptr<PixelFormat> windowFormat;
  bool windowPath = tryRenderWindow && screen.right - screen.left >= fw && screen.bottom - screen.top >= fh;
  if (windowPath && !hiQContext) {
    windowFormat = std::make_unique<PixelFormat>(kRenderWindowFormat);
    windowPath = windowFormat->format != nullptr;
  }
  std::unique_ptr<VeskAccumBuffer> accum;
  // Whatever the path bound comes undone on every way out, before the
  // context is let go.
  bool detach = false;
  ScopeExit unbind([this, &detach] {
    if (!detach) return;
    aglSetDrawable(hiQContext, nullptr);
    if (renderWindow) renderWindow->Deactivate();
  });
  bool released = false;
  const auto release = [this, &released] {
    if (released || !hiQContext) return true;
    released = true;
    aglSetCurrentContext(hiQContext);
    VeskRemoveAnimatedTextures(hiQContext);
    return aglSetCurrentContext(nullptr) == GL_TRUE;
  };
  ScopeExit letGo([&release] { release(); });
  try {
    if (windowPath) {
      qrRect place(screen.right - fw, screen.bottom - fh, screen.right, screen.bottom);
      if (!renderWindow) {
        renderWindow = std::make_unique<TorvaGLRenderWindow>(place, kRenderWindowTitle, Color(0.2f, 0.6f, 0.2f, 1.0f));
        if (!renderWindow->GetPlatformWindow()) {
          renderWindow.reset();
          return windowPathFailure(kNoRenderWindow, interactive);
        }
      } else {
        long w = 0, h = 0;
        renderWindow->GetWindowSize(&w, &h);
        if (w != fw || h != fh) {
          renderWindow->MoveWindow(static_cast<int>(place.Left()), static_cast<int>(place.Top()));
          renderWindow->ResizeWindow(static_cast<int>(fw), static_cast<int>(fh));
        }
      }
      if (!hiQContext) {
        hiQContext = create(windowFormat->format);
        if (!hiQContext) return windowPathFailure(kNoContext, interactive);
      }
      renderWindow->Activate();
      detach = true;
      if (!aglSetDrawable(hiQContext, renderWindow->GetPlatformPort())) fail("render window cannot be drawn");
      accum = std::make_unique<VeskAccumBufferUsingReadPixels>(fw, rowBytes, fh, pixels);
    } else {
      if (!hiQContext) {
        PixelFormat format(kOffscreenFormat);
        hiQContext = create(format.format);
        if (!hiQContext) fail("OpenGL context");
        tryRenderWindow = false;
      }
      aglSetOffScreen(hiQContext, fw, fh, rowBytes, pixels);
      accum = std::make_unique<VeskAccumBuffer>(fw, rowBytes, fh, pixels);
    }
  } catch (const std::bad_alloc&) {
    fail("render window or accumulation buffer");
  }

  if (!aglSetCurrentContext(hiQContext)) fail("OpenGL context cannot be made current");
  glViewport(0, 0, static_cast<GLsizei>(fw), static_cast<GLsizei>(fh));
  qrGlReadBuffer(GL_FRONT);
  ObjectX::draftMode = false;

  // The passes draw with a copy: textures and advanced lighting on, no
  // overlays, the frame's size, geometry at render quality.
  ViewerParams copy = vp;
  copy.glFeatures |= ViewerParams::kTextures | ViewerParams::kReflectionMaps | ViewerParams::kAdvancedLighting;
  copy.overlayFlags = 0;
  copy.frameAspect = static_cast<float>(fw) / static_cast<float>(fh);
  copy.renderMode = 1;
  copy.viewWidth = static_cast<double>(fw);
  copy.viewHeight = static_cast<double>(fh);
  if (perspective) camera->setAspectRatio(1000.0);

  if (VeskIsInterrupted(0, 0)) throw Failure::cancelled("high-quality OpenGL render interrupted", VeskInterruptError());
  VeskSetInterrupted(false, 0);
  accum->start();
  const int n = p.samplesPerSide > 0 ? p.samplesPerSide : 1;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (VeskIsInterrupted(0, 0))
        throw Failure::cancelled("high-quality OpenGL render interrupted", VeskInterruptError());
      copy.jitterX = static_cast<float>(j) / static_cast<float>(n) - 0.5f;
      copy.jitterY = static_cast<float>(i) / static_cast<float>(n) - 0.5f;
      busy.SpinCursor(0);
      const int drawn = calls.sceneViewer ? calls.sceneViewer(renderScene, &copy, &busy, nullptr, 1.0, true) : -1;
      if (drawn != 0) {
        glClear(GL_COLOR_BUFFER_BIT);
        return -1;
      }
      aglSwapBuffers(hiQContext);
      accum->add();
    }
  }
  busy.SpinCursor(0);
  qrGlReadBuffer(GL_BACK);
  // The window's rows come from OpenGL bottom first; the offscreen rows
  // were swapped into the picture top first.
  accum->finish(windowPath ? !bottomRowFirst : bottomRowFirst);
  accum.reset();

  if (p.blurMode != 0) {
    busy.SpinCursor(0);
    Image::blurGaussARGB8(p.blurMode == 2, p.blurWidth, p.blurContrast, static_cast<int>(fw),
                          static_cast<int>(rowBytes), static_cast<int>(fh), pixels, 0);
  }
  vp.bgColor = bgBack.saved();
  const Color bg = vp.bgColor;
  ImageMap* media = compositeBackgroundMedia && backgroundMediaHook ? backgroundMediaHook(renderScene) : nullptr;
  if (media || p.channels == 3 || fit) placeHiQFrame(picture, fw, fh, xo, yo, bg, media, busy);

  if (!release()) fail("OpenGL context cannot be let go");
  return 0;
}

void TorvaRenderer::placeHiQFrame(qrPicture* picture, long fw, long fh, long xo, long yo, const Color& bg,
                                  ImageMap* media, WaitCursor& busy) {
  int mw = 0, mh = 0;
  if (media) media->getRes(mw, mh);
  const bool keepAlpha = compositeBackgroundMedia && renderParams->channels == 4;
  const long pw = picture->GetWidth();
  // From the last row and column back, the frame moves by (xo, yo) within
  // the same pixels without overwriting a pixel before it is read.
  for (long y = fh + yo - 1; y >= 0; --y) {
    if (y % 25 == 0) busy.SpinCursor(0);
    unsigned char* row = picture->GetPtrToDIBBits(0, y);
    if (!row) continue;
    if (y < yo) {
      std::fill(row, row + 4 * pw, 0);
      continue;
    }
    const unsigned char* source = picture->GetPtrToDIBBits(0, y - yo);
    for (long x = fw + xo - 1; x >= 0; --x) {
      unsigned char* out = row + 4 * x;
      if (x < xo) {
        std::fill(out, out + 4, 0);
        continue;
      }
      const unsigned char* in = source + 4 * (x - xo);
      const unsigned char rgba[4] = {in[1], in[2], in[3], in[0]};
      compositeOver(rgba, backgroundAt(media, mw, mh, x - xo, y - yo, fw, fh, bg), keepAlpha, out);
    }
  }
}
