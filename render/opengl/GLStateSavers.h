// GL state put back at the end of a scope, whatever way the scope is left.
#pragma once

#include <GL/gl.h>

// The unpack alignment, set for the scope.
class GLUnpackAlignment {
 public:
  explicit GLUnpackAlignment(GLint alignment) {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_saved);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  }
  ~GLUnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_saved); }
  GLUnpackAlignment(const GLUnpackAlignment&) = delete;
  GLUnpackAlignment& operator=(const GLUnpackAlignment&) = delete;

 private:
  GLint m_saved = 4;
};

// Blending (enable state and both factors) and the depth function.
class GLBlendDepthSaver {
 public:
  GLBlendDepthSaver() {
    m_blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_DEPTH_FUNC, &m_depthFunc);
    glGetIntegerv(GL_BLEND_SRC, &m_source);
    glGetIntegerv(GL_BLEND_DST, &m_destination);
  }
  ~GLBlendDepthSaver() {
    glBlendFunc(GLenum(m_source), GLenum(m_destination));
    glDepthFunc(GLenum(m_depthFunc));
    if (!m_blend) glDisable(GL_BLEND);
  }
  GLBlendDepthSaver(const GLBlendDepthSaver&) = delete;
  GLBlendDepthSaver& operator=(const GLBlendDepthSaver&) = delete;

 private:
  GLboolean m_blend = GL_FALSE;
  GLint m_depthFunc = GL_LESS, m_source = GL_ONE, m_destination = GL_ZERO;
};
