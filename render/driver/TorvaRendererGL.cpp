// The driver's OpenGL contexts: their pixel formats, binding to a window's
// port, buffer rectangles and their end.
#include <GL/gl.h>

#include "core/Failure.h"
#include "platform/gl/AGL.h"
#include "platform/toolbox/Windows.h"
#include "render/driver/TorvaRenderer.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/opengl/VeskSceneViewer.h"
#include "render/opengl/VeskViewers.h"
#include "ui/toolkit/qrWindow.h"

namespace {

// Formats of the view and offscreen draws, with and without alpha.
const GLint kWindowAlpha[] = {AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32,
                              AGL_RGBA,         AGL_ALPHA_SIZE, 8,  AGL_NONE};
const GLint kWindowOpaque[] = {AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_RGBA, AGL_NONE};
const GLint kOffscreenAlpha[] = {AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_RGBA, AGL_OFFSCREEN,
                                 AGL_ALPHA_SIZE, 8,  AGL_NONE};
const GLint kOffscreenOpaque[] = {AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_RGBA, AGL_OFFSCREEN, AGL_NONE};

// A context, format or drawable OpenGL cannot give is a resource that ran out.
[[noreturn]] void fail(const char* what) { throw Failure::allocation(what); }

// The format with 8 alpha bits, or null when none offers them.
AGLPixelFormat alphaFormat(bool offscreen) {
  AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, offscreen ? kOffscreenAlpha : kWindowAlpha);
  GLint bits = 0;
  if (format && (!aglDescribePixelFormat(format, AGL_ALPHA_SIZE, &bits) || bits < 8)) {
    aglDestroyPixelFormat(format);
    format = nullptr;
  }
  return format;
}

}  // namespace

TorvaRenderer::GLDrawCalls TorvaRenderer::defaultGLDrawCalls() {
  return {VeskSceneViewer,
          VeskProfileViewer,
          VeskLightingViewer,
          VeskDrawCropArea,
          VeskDrawGridOverlays,
          VeskDisplayOpen,
          [](AGLPixelFormat format) { return aglCreateContext(format, nullptr); }};
}

TorvaRenderer::GLDrawCalls& TorvaRenderer::glDrawCalls() {
  static GLDrawCalls calls = defaultGLDrawCalls();
  return calls;
}

void TorvaRenderer::destroyContext(AGLContext& context) {
  if (!context) return;
  // The cache deletes its texture names in the context itself.
  aglSetCurrentContext(context);
  VeskDeleteGLContext(context);
  aglDestroyContext(context);
  aglSetCurrentContext(nullptr);
  context = nullptr;
}

void TorvaRenderer::InitGLContext(AGLContext* context, bool* alpha, bool offscreen) {
  if (!context) fail("no context to make");
  destroyContext(*context);
  AGLPixelFormat format = nullptr;
  if (alpha && *alpha) {
    format = alphaFormat(offscreen);
    if (!format) *alpha = false;
  }
  if (!format) format = aglChoosePixelFormat(nullptr, 0, offscreen ? kOffscreenOpaque : kWindowOpaque);
  if (!format) fail("no OpenGL pixel format");
  const auto& create = glDrawCalls().createContext;
  AGLContext made = create ? create(format) : nullptr;
  aglDestroyPixelFormat(format);
  if (!made) fail("OpenGL context");
  *context = made;
}

void TorvaRenderer::SetGLCurrent(AGLContext context, GrafPtr port) {
  if (!aglSetDrawable(context, port) || !aglSetCurrentContext(context)) fail("OpenGL context cannot draw there");
}

long TorvaRenderer::FixSwapRect(AGLContext context, qrWindow* view, long rect[4]) {
  aglEnable(context, AGL_BUFFER_RECT);
  qrRect place, top;
  view->GetWindowRectGlobal(&place);
  view->FindTopParent()->GetWindowRectGlobal(&top);
  place.Offset(-top.Left(), -top.Top());
  // OpenGL counts rows from the bottom of the window.
  rect[0] = place.Left();
  rect[1] = top.Height() - place.Bottom();
  rect[2] = place.Width();
  rect[3] = place.Height();
  const GLint values[4] = {static_cast<GLint>(rect[0]), static_cast<GLint>(rect[1]), static_cast<GLint>(rect[2]),
                           static_cast<GLint>(rect[3])};
  aglSetInteger(context, AGL_BUFFER_RECT, values);
  return 0;
}

void TorvaRenderer::MakeOffscreenContextCurrent() {
  if (offscreenSceneContext) aglSetCurrentContext(offscreenSceneContext);
}

void TorvaRenderer::ClearGL() {
  if (viewerParams->checkerTexture.name) {
    // The name belongs to the viewer context.
    if (viewerContext) aglSetCurrentContext(viewerContext);
    const GLuint name = viewerParams->checkerTexture.name;
    glDeleteTextures(1, &name);
    viewerParams->checkerTexture.name = 0;
  }
  destroyContext(viewerContext);
}

void TorvaRenderer::HideGL() {
  if (!viewerContext) return;
  const GLint none[4] = {0, 0, 0, 0};
  aglSetInteger(viewerContext, AGL_BUFFER_RECT, none);
}
