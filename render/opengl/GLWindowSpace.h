// Drawing in window coordinates over a frame: for the life of the object the
// enable bits and blend factors are saved, the projection is orthographic
// over the viewport (x .. x + w, y .. y + h, -1 .. 1) and the modelview is
// the identity. Everything is put back when it goes, whatever way out.
#pragma once

#include <GL/gl.h>

class GLWindowSpace {
 public:
  GLWindowSpace();
  ~GLWindowSpace();
  GLWindowSpace(const GLWindowSpace&) = delete;
  GLWindowSpace& operator=(const GLWindowSpace&) = delete;

  // The viewport: x, y, width, height.
  GLint x() const { return viewport[0]; }
  GLint y() const { return viewport[1]; }
  GLint w() const { return viewport[2]; }
  GLint h() const { return viewport[3]; }

 private:
  GLint viewport[4] = {};
  GLint blendSource = GL_ONE;
  GLint blendDestination = GL_ZERO;
};
