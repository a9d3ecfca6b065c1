/*
 * Saves GL state on construction and restores it on destruction, so both must run in the same
 * context.
 */
#include "render/opengl/GLWindowSpace.h"

GLWindowSpace::GLWindowSpace() {
  glGetIntegerv(GL_VIEWPORT, viewport);
  glPushAttrib(GL_ENABLE_BIT);
  // GL_ENABLE_BIT does not cover the blend factors, so they are saved separately.
  glGetIntegerv(GL_BLEND_SRC, &blendSource);
  glGetIntegerv(GL_BLEND_DST, &blendDestination);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

GLWindowSpace::~GLWindowSpace() {
  // glPopMatrix acts on the selected stack, so each mode is set first.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glBlendFunc(GLenum(blendSource), GLenum(blendDestination));
  glPopAttrib();
}
