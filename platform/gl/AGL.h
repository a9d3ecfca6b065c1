#pragma once
// OpenGL contexts in the manner of the system's AGL: pixel formats chosen
// from attribute lists, contexts bound to a window's port or to a block of
// offscreen pixels, a buffer rectangle, and swaps.
//
// Every context draws into a framebuffer object of its own, sized to what
// it is bound to. A swap reads that object back into the pixels it serves:
// - an offscreen block: top row first, 4 bytes per pixel in the order
//   alpha, red, green, blue. A format without alpha writes the bytes in the
//   reverse order (blue, green, red, alpha) as the system's offscreen
//   renderer did; callers that asked for no alpha turn them round.
// - a window's port: the buffer rectangle (x, y from the port's lower-left
//   corner) or the whole port, alpha, red, green, blue.
// A framebuffer object has no front or back buffer: qrGlReadBuffer and
// qrGlDrawBuffer take either and use the colour attachment.
//
// Contexts come from EGL on Mesa's surfaceless platform, so no display or
// GPU is needed. The OpenGL calls themselves are made directly.
#include <GL/gl.h>

#include <cstdint>

#include "platform/quickdraw/QDRefs.h"

typedef struct AGLContextRecord* AGLContext;
typedef struct AGLPixelFormatRecord* AGLPixelFormat;

// Attribute list entries; a list ends with AGL_NONE. The size entries take
// a value after them.
enum : GLint {
  AGL_NONE = 0,
  AGL_RGBA = 1,
  AGL_DOUBLEBUFFER = 2,
  AGL_ALPHA_SIZE = 3,
  AGL_DEPTH_SIZE = 4,
  AGL_PIXEL_SIZE = 5,
  AGL_OFFSCREEN = 6,
  AGL_ACCELERATED = 7,
};

// Context settings.
enum : GLenum {
  AGL_BUFFER_RECT = 1,  // four integers: x, y of the lower-left corner, width, height
};

// Errors answered by aglGetError.
enum : GLenum {
  AGL_NO_ERROR = 0,
  AGL_BAD_ATTRIBUTE = 1,
  AGL_BAD_CONTEXT = 2,
  AGL_BAD_PIXELFMT = 3,
  AGL_BAD_DRAWABLE = 4,
  AGL_BAD_VALUE = 5,
  AGL_BAD_ALLOC = 6,
  AGL_NO_OPENGL = 7,  // no EGL display or OpenGL configuration on this machine
};

// Null when the list is malformed or OpenGL is not available. devices and
// deviceCount are accepted for the system's form and not read.
AGLPixelFormat aglChoosePixelFormat(const void* devices, GLint deviceCount, const GLint* attributes);
void aglDestroyPixelFormat(AGLPixelFormat format);
// What the format offers for one attribute (sizes in bits, flags 0 or 1).
GLboolean aglDescribePixelFormat(AGLPixelFormat format, GLint attribute, GLint* value);

// share, when given, shares its texture and list names with the new context.
AGLContext aglCreateContext(AGLPixelFormat format, AGLContext share);
// Destroying the current context leaves no context current. Every call
// given a destroyed context's handle refuses it with AGL_BAD_CONTEXT.
GLboolean aglDestroyContext(AGLContext context);
// Null makes no context current.
GLboolean aglSetCurrentContext(AGLContext context);
AGLContext aglGetCurrentContext();

// Binds the context to a window's port (null unbinds it).
GLboolean aglSetDrawable(AGLContext context, CGrafPtr port);
CGrafPtr aglGetDrawable(AGLContext context);
// Binds the context to width x height pixels of rowBytes per row at base.
GLboolean aglSetOffScreen(AGLContext context, GLsizei width, GLsizei height, GLsizei rowBytes, void* base);
// Takes a changed port size or buffer rectangle into account.
GLboolean aglUpdateContext(AGLContext context);

GLboolean aglEnable(AGLContext context, GLenum setting);
GLboolean aglDisable(AGLContext context, GLenum setting);
GLboolean aglIsEnabled(AGLContext context, GLenum setting);
GLboolean aglSetInteger(AGLContext context, GLenum setting, const GLint* values);
GLboolean aglGetInteger(AGLContext context, GLenum setting, GLint* values);

// Copies what was drawn into the pixels the context is bound to.
void aglSwapBuffers(AGLContext context);

// The last error, cleared by reading it.
GLenum aglGetError();

// Front and back buffer choices that work on a framebuffer object.
void qrGlReadBuffer(GLenum mode);
void qrGlDrawBuffer(GLenum mode);
