/*
 * Implements the AGL calls on EGL without a window surface: a context draws into a framebuffer
 * object of its own, and aglSwapBuffers reads the pixels back and writes them to a port or to
 * caller memory. A pixel format comes first and is copied into the context, which is then given a
 * target and made current. Calls that change the target only record it; fitFramebuffer resizes the
 * attachments at once if the context is current, otherwise when it next becomes so. The current
 * context, the last error and the set of live contexts are shared by all the calls.
 */
#include "platform/gl/AGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/quickdraw/GrafPort.h"

// Holds what aglChoosePixelFormat settled on, so the sizes may differ from the numbers asked for.
struct AGLPixelFormatRecord {
  bool rgba = false;
  bool doubleBuffer = false;
  bool offscreen = false;
  bool accelerated = false;
  GLint alphaSize = 0;
  GLint depthSize = 0;
  GLint pixelSize = 32;
};

struct AGLContextRecord {
  EGLContext egl = EGL_NO_CONTEXT;
  AGLPixelFormatRecord format;
  // What the context draws for: a window's port or offscreen pixels.
  CGrafPtr port = nullptr;
  // At most one of port and base is set, as aglSetDrawable and aglSetOffScreen each clear the
  // other. Neither is owned: destroying the context frees only the record and its GL objects.
  uint8_t* base = nullptr;
  GLsizei offWidth = 0, offHeight = 0, offRowBytes = 0;
  bool bufferRectOn = false;
  // Left, bottom, width and height, measured from the lower left corner of the port.
  GLint bufferRect[4] = {0, 0, 0, 0};
  // The framebuffer object and the size its attachments were made for.
  GLuint framebuffer = 0, colour = 0, depth = 0;
  // The size the target asked for, before the 1 x 1 minimum is applied; 0 tells aglSwapBuffers
  // that there is nothing to copy.
  GLsizei fbWidth = 0, fbHeight = 0;
};

namespace {

// The framebuffer entry points, looked up once: they are not part of the
// OpenGL 1.x interface the rest of the code uses.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

  template <class F>
  static void load(F& f, const char* name) {
    f = reinterpret_cast<F>(eglGetProcAddress(name));
  }
  bool complete() const {
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
           bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus;
  }
};

// The one EGL display and config that the contexts share. Each early return in the constructor
// leaves ok false, which the AGL calls report as AGL_NO_OPENGL.
struct Display {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  FramebufferCalls fb;
  bool ok = false;

  Display() {
    // Mesa's software rasterizer whatever the machine has, so that every
    // machine draws the same pixels; a caller's own choice stands.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return;
    display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    // EGL creates OpenGL ES contexts unless desktop OpenGL is bound first, so this must precede
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return;
    FramebufferCalls::load(fb.genFramebuffers, "glGenFramebuffers");
    FramebufferCalls::load(fb.deleteFramebuffers, "glDeleteFramebuffers");
    FramebufferCalls::load(fb.bindFramebuffer, "glBindFramebuffer");
    FramebufferCalls::load(fb.genRenderbuffers, "glGenRenderbuffers");
    FramebufferCalls::load(fb.deleteRenderbuffers, "glDeleteRenderbuffers");
    FramebufferCalls::load(fb.bindRenderbuffer, "glBindRenderbuffer");
    FramebufferCalls::load(fb.renderbufferStorage, "glRenderbufferStorage");
    FramebufferCalls::load(fb.framebufferRenderbuffer, "glFramebufferRenderbuffer");
    FramebufferCalls::load(fb.checkFramebufferStatus, "glCheckFramebufferStatus");
    ok = fb.complete();
  }
};

Display& display() {
  // Kept for the life of the process: contexts may outlive any owner.
  static Display* d = new Display;
  return *d;
}

AGLContext gCurrent = nullptr;
// A single slot: a later failure overwrites an earlier one, successful calls leave it alone, and
// aglGetError clears it.
GLenum gError = AGL_NO_ERROR;

// Returns GL_FALSE so that callers can fail in one statement; those returning a pointer write
// "fail(...), nullptr", where the comma operator yields the null.
GLboolean fail(GLenum error) {
  gError = error;
  return GL_FALSE;
}

// The size the framebuffer must have for what the context is bound to.
void targetSize(const AGLContextRecord& c, GLsizei* w, GLsizei* h) {
  *w = *h = 0;
  // The buffer rectangle wins over the whole drawable: with {10, 20, 300, 200} enabled on an 800 x
  // 600 port the framebuffer is 300 x 200. With no target at all the size stays 0 x 0.
  if (c.bufferRectOn) {
    *w = c.bufferRect[2];
    *h = c.bufferRect[3];
  } else if (c.port) {
    *w = c.port->width();
    *h = c.port->height();
  } else if (c.base) {
    *w = c.offWidth;
    *h = c.offHeight;
  }
  if (*w < 0) *w = 0;
  if (*h < 0) *h = 0;
}

// Remakes the attachments when the size changed; the context is current.
void fitFramebuffer(AGLContextRecord& c) {
  const FramebufferCalls& fb = display().fb;
  GLsizei w = 0, h = 0;
  targetSize(c, &w, &h);
  // The framebuffer test matters for a new context: its recorded size is 0 x 0, which equals that
  // of an unbound target, yet nothing has been generated.
  if (w == c.fbWidth && h == c.fbHeight && c.framebuffer) {
    fb.bindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    return;
  }
  if (!c.framebuffer) {
    fb.genFramebuffers(1, &c.framebuffer);
    fb.genRenderbuffers(1, &c.colour);
    fb.genRenderbuffers(1, &c.depth);
  }
  fb.bindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
  // An unbound context keeps a 1 x 1 target so that its drawing goes somewhere.
  const GLsizei aw = w > 0 ? w : 1, ah = h > 0 ? h : 1;
  // The same renderbuffer names are kept across sizes. Giving them new storage discards the old
  // contents, so a resized context must be drawn again.
  fb.bindRenderbuffer(GL_RENDERBUFFER, c.colour);
  // A format without alpha has no alpha bits, as the system's had.
  fb.renderbufferStorage(GL_RENDERBUFFER, c.format.alphaSize ? GL_RGBA8 : GL_RGB8, aw, ah);
  fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c.colour);
  fb.bindRenderbuffer(GL_RENDERBUFFER, c.depth);
  fb.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, aw, ah);
  fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c.depth);
  fb.bindRenderbuffer(GL_RENDERBUFFER, 0);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // Stored as asked for, not as the 1 x 1 minimum; otherwise the comparison above would fail on
  // every call for an unbound context.
  c.fbWidth = w;
  c.fbHeight = h;
}

// Makes c current in EGL and fits its framebuffer, or releases the current context when c is null.
// It leaves gCurrent alone: aglSetCurrentContext updates that itself, and withContext relies on it
// still naming the context to go back to.
bool makeCurrent(AGLContextRecord* c) {
  Display& d = display();
  if (!c) return eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
  if (eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c->egl) != EGL_TRUE) return false;
  fitFramebuffer(*c);
  return true;
}

// Runs f with the context current, then makes the previous one current again.
template <class F>
bool withContext(AGLContextRecord* c, F f) {
  AGLContext previous = gCurrent;
  if (!makeCurrent(c)) return false;
  f();
  // When c was already current there is nothing to restore. A null previous leaves no context
  // current, as before.
  if (previous != c) makeCurrent(previous);
  return true;
}

// The contexts not yet destroyed: a handle kept past aglDestroyContext is
// refused instead of being read.
std::unordered_set<AGLContext>& liveContexts() {
  static auto* live = new std::unordered_set<AGLContext>;
  return *live;
}

// The order of the tests matters: membership is checked by pointer value alone, so a destroyed
// record is never dereferenced for its egl field.
bool validContext(AGLContext c) { return c && liveContexts().count(c) && c->egl != EGL_NO_CONTEXT; }

}  // namespace

// Walks a list ended by AGL_NONE in which flags stand alone and sizes are followed by a value. The
// first unknown attribute or bad value ends the walk with null. The caller releases the result
// with aglDestroyPixelFormat.
AGLPixelFormat aglChoosePixelFormat(const void*, GLint, const GLint* attributes) {
  if (!attributes) return fail(AGL_BAD_ATTRIBUTE), nullptr;
  AGLPixelFormatRecord f;
  for (const GLint* a = attributes; *a != AGL_NONE; ++a) {
    switch (*a) {
      case AGL_RGBA: f.rgba = true; break;
      case AGL_DOUBLEBUFFER: f.doubleBuffer = true; break;
      case AGL_OFFSCREEN: f.offscreen = true; break;
      case AGL_ACCELERATED: f.accelerated = true; break;
      case AGL_ALPHA_SIZE:
      case AGL_DEPTH_SIZE:
      case AGL_PIXEL_SIZE: {
        // Steps onto the value so that the loop's own increment then moves past it; the attribute
        // is afterwards found at a - 1.
        const GLint value = *++a;
        if (value < 0 || value > 32) return fail(AGL_BAD_VALUE), nullptr;
        // Sizes are rounded to the few offered: an alpha size of 1 becomes 8, a depth of 16
        // becomes 24 and a depth of 25 becomes 32.
        if (*(a - 1) == AGL_ALPHA_SIZE) f.alphaSize = value > 0 ? 8 : 0;
        if (*(a - 1) == AGL_DEPTH_SIZE) f.depthSize = value > 24 ? 32 : (value > 0 ? 24 : 0);
        if (*(a - 1) == AGL_PIXEL_SIZE) f.pixelSize = 32;
        break;
      }
      default: return fail(AGL_BAD_ATTRIBUTE), nullptr;
    }
  }
  if (!display().ok) return fail(AGL_NO_OPENGL), nullptr;
  AGLPixelFormat format = new (std::nothrow) AGLPixelFormatRecord(f);
  if (!format) fail(AGL_BAD_ALLOC);
  return format;
}

void aglDestroyPixelFormat(AGLPixelFormat format) { delete format; }

// Reports the rounded sizes, so a format asked for with depth 16 answers 24. On an unknown
// attribute the value is left untouched.
GLboolean aglDescribePixelFormat(AGLPixelFormat format, GLint attribute, GLint* value) {
  if (!format || !value) return fail(AGL_BAD_PIXELFMT);
  switch (attribute) {
    case AGL_RGBA: *value = format->rgba; break;
    case AGL_DOUBLEBUFFER: *value = format->doubleBuffer; break;
    case AGL_OFFSCREEN: *value = format->offscreen; break;
    case AGL_ACCELERATED: *value = format->accelerated; break;
    case AGL_ALPHA_SIZE: *value = format->alphaSize; break;
    case AGL_DEPTH_SIZE: *value = format->depthSize; break;
    case AGL_PIXEL_SIZE: *value = format->pixelSize; break;
    default: return fail(AGL_BAD_ATTRIBUTE);
  }
  return GL_TRUE;
}

AGLContext aglCreateContext(AGLPixelFormat format, AGLContext share) {
  if (!format) return fail(AGL_BAD_PIXELFMT), nullptr;
  Display& d = display();
  if (!d.ok) return fail(AGL_NO_OPENGL), nullptr;
  AGLContext c = new (std::nothrow) AGLContextRecord;
  if (!c) return fail(AGL_BAD_ALLOC), nullptr;
  // A copy, so the caller may destroy the pixel format while the context lives on.
  c->format = *format;
  // A share context that is null or no longer live is not an error; the new context then shares
  // nothing.
  c->egl = eglCreateContext(d.display, d.config, validContext(share) ? share->egl : EGL_NO_CONTEXT, nullptr);
  if (c->egl == EGL_NO_CONTEXT) {
    delete c;
    return fail(AGL_BAD_CONTEXT), nullptr;
  }
  // Registered only once EGL has succeeded, because validContext accepts nothing outside this set.
  liveContexts().insert(c);
  return c;
}

// The order matters: GL names are deleted while the context can still be made current, then it is
// released if current, then EGL destroys it, and the record goes last.
GLboolean aglDestroyContext(AGLContext context) {
  if (!validContext(context)) return fail(AGL_BAD_CONTEXT);
  Display& d = display();
  // Its framebuffer goes with it; the names are deleted while it is current.
  if (context->framebuffer) {
    withContext(context, [&] {
      const FramebufferCalls& fb = d.fb;
      fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
      fb.deleteFramebuffers(1, &context->framebuffer);
      fb.deleteRenderbuffers(1, &context->colour);
      fb.deleteRenderbuffers(1, &context->depth);
    });
  }
  // Released first because EGL puts off destroying a context that is still current; clearing
  // gCurrent keeps later calls from restoring a deleted record.
  if (gCurrent == context) {
    makeCurrent(nullptr);
    gCurrent = nullptr;
  }
  eglDestroyContext(d.display, context->egl);
  liveContexts().erase(context);
  delete context;
  return GL_TRUE;
}

// A null context is accepted and leaves none current. gCurrent changes only after EGL has agreed,
// so a failed call keeps the former value.
GLboolean aglSetCurrentContext(AGLContext context) {
  if (context && !validContext(context)) return fail(AGL_BAD_CONTEXT);
  if (!display().ok) return fail(AGL_NO_OPENGL);
  if (!makeCurrent(context)) return fail(AGL_BAD_CONTEXT);
  gCurrent = context;
  return GL_TRUE;
}

AGLContext aglGetCurrentContext() { return gCurrent; }

// A null port unbinds the context, whose drawing then goes to the 1 x 1 target and is not copied
// anywhere by aglSwapBuffers.
GLboolean aglSetDrawable(AGLContext context, CGrafPtr port) {
  if (!validContext(context)) return fail(AGL_BAD_CONTEXT);
  context->port = port;
  context->base = nullptr;
  return aglUpdateContext(context);
}

CGrafPtr aglGetDrawable(AGLContext context) { return validContext(context) ? context->port : nullptr; }

GLboolean aglSetOffScreen(AGLContext context, GLsizei width, GLsizei height, GLsizei rowBytes, void* base) {
  if (!validContext(context)) return fail(AGL_BAD_CONTEXT);
  // Checked before anything is stored, so a refused call keeps the former target. Pixels take four
  // bytes: a width of 640 needs rowBytes of at least 2560, and larger values allow padding.
  if (!base || width <= 0 || height <= 0 || rowBytes < width * 4) return fail(AGL_BAD_DRAWABLE);
  context->port = nullptr;
  // Only the pointer is kept, and aglSwapBuffers writes through it later, so the memory must stay
  // valid for as long as it is bound.
  context->base = static_cast<uint8_t*>(base);
  context->offWidth = width;
  context->offHeight = height;
  context->offRowBytes = rowBytes;
  return aglUpdateContext(context);
}

// Reads the target's size again, so it is the call to make after a bound port has changed size.
GLboolean aglUpdateContext(AGLContext context) {
  if (!validContext(context)) return fail(AGL_BAD_CONTEXT);
  if (gCurrent != context) return GL_TRUE;  // fitted when it is made current
  fitFramebuffer(*context);
  return GL_TRUE;
}

GLboolean aglEnable(AGLContext context, GLenum setting) {
  if (!validContext(context)) return fail(AGL_BAD_CONTEXT);
  if (setting != AGL_BUFFER_RECT) return fail(AGL_BAD_ATTRIBUTE);
  context->bufferRectOn = true;
  return aglUpdateContext(context);
}

GLboolean aglDisable(AGLContext context, GLenum setting) {
  if (!validContext(context)) return fail(AGL_BAD_CONTEXT);
  if (setting != AGL_BUFFER_RECT) return fail(AGL_BAD_ATTRIBUTE);
  context->bufferRectOn = false;
  return aglUpdateContext(context);
}

GLboolean aglIsEnabled(AGLContext context, GLenum setting) {
  return validContext(context) && setting == AGL_BUFFER_RECT && context->bufferRectOn;
}

// The rectangle is stored even while AGL_BUFFER_RECT is disabled, and takes effect once aglEnable
// turns it on. A negative width or height is refused, but left and bottom may be negative because
// aglSwapBuffers clips.
GLboolean aglSetInteger(AGLContext context, GLenum setting, const GLint* values) {
  if (!validContext(context)) return fail(AGL_BAD_CONTEXT);
  if (setting != AGL_BUFFER_RECT) return fail(AGL_BAD_ATTRIBUTE);
  if (!values || values[2] < 0 || values[3] < 0) return fail(AGL_BAD_VALUE);
  std::memcpy(context->bufferRect, values, sizeof context->bufferRect);
  return aglUpdateContext(context);
}

GLboolean aglGetInteger(AGLContext context, GLenum setting, GLint* values) {
  if (!validContext(context)) return fail(AGL_BAD_CONTEXT);
  if (setting != AGL_BUFFER_RECT || !values) return fail(AGL_BAD_ATTRIBUTE);
  std::memcpy(values, context->bufferRect, sizeof context->bufferRect);
  return GL_TRUE;
}

// Copies the finished picture to the target through a temporary RGBA buffer. Without a target or a
// size it returns quietly and sets no error.
void aglSwapBuffers(AGLContext context) {
  if (!validContext(context)) {
    fail(AGL_BAD_CONTEXT);
    return;
  }
  AGLContextRecord& c = *context;
  const GLsizei w = c.fbWidth, h = c.fbHeight;
  if (w <= 0 || h <= 0 || (!c.port && !c.base)) return;
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  withContext(context, [&] {
    // Rows are packed without padding, matching the w * 4 stride used to walk the buffer below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  });
  // Row r of what was read lies r rows above the bottom.
  if (c.base) {
    // The format's alpha size decides the byte order in memory: blue, green, red, 255 without
    // alpha bits, and alpha, red, green, blue with them.
    const bool reversed = c.format.alphaSize == 0;
    for (GLsizei r = 0; r < h && r < c.offHeight; ++r) {
      const uint8_t* from = rgba.data() + size_t(r) * size_t(w) * 4;
      uint8_t* to = c.base + size_t(c.offHeight - 1 - r) * size_t(c.offRowBytes);
      for (GLsizei x = 0; x < w && x < c.offWidth; ++x, from += 4, to += 4) {
        const uint8_t a = c.format.alphaSize ? from[3] : 255;
        if (reversed) {
          to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = a;
        } else {
          to[0] = a, to[1] = from[0], to[2] = from[1], to[3] = from[2];
        }
      }
    }
    return;
  }
  platform::PixelBuffer& pixels = c.port->pixels;
  const GLint left = c.bufferRectOn ? c.bufferRect[0] : 0;
  const GLint bottom = c.bufferRectOn ? c.bufferRect[1] : 0;
  for (GLsizei r = 0; r < h; ++r) {
    // The rectangle's bottom counts upwards while port rows count downwards: in a port 100 high
    // with bottom 10, row 0 lands on y 89. Rows and columns outside the port are skipped, so a
    // rectangle may hang over its edges.
    const int32_t y = pixels.height() - 1 - (bottom + r);
    if (y < 0 || y >= pixels.height()) continue;
    const uint8_t* from = rgba.data() + size_t(r) * size_t(w) * 4;
    for (GLsizei x = 0; x < w; ++x, from += 4) {
      const int32_t px = left + x;
      if (px < 0 || px >= pixels.width()) continue;
      // Packed with alpha in the top byte, then red, green and blue.
      pixels.setPixel(px, y,
                      (uint32_t(from[3]) << 24) | (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2]);
    }
  }
}

GLenum aglGetError() {
  const GLenum e = gError;
  gError = AGL_NO_ERROR;
  return e;
}

namespace {

// Either buffer of a double-buffered drawable is the colour attachment.
GLenum attachmentFor(GLenum mode) {
  if (!gCurrent) return mode;
  switch (mode) {
    case GL_FRONT:
    case GL_BACK:
    case GL_FRONT_LEFT:
    case GL_BACK_LEFT:
    case GL_LEFT:
    case GL_FRONT_AND_BACK: return GL_COLOR_ATTACHMENT0;
    default: return mode;
  }
}

}  // namespace

void qrGlReadBuffer(GLenum mode) { glReadBuffer(attachmentFor(mode)); }

void qrGlDrawBuffer(GLenum mode) { glDrawBuffer(attachmentFor(mode)); }
