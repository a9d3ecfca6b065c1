// The extra passes of a lit object: projected spot lights added one by one
// over a base pass, colour-map decals multiplied over them, and sphere-mapped
// reflections added last. Every pass redraws the same packed arrays with the
// depth test on equality, so only the surfaces already drawn change.
#include <GL/gl.h>

#include <cmath>

#include "geometry/PackedObjDB.h"
#include "render/opengl/GLStateSavers.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/opengl/VeskGLDraw.h"

namespace {

// Projected spots are not in enabledLights, because VeskDrawGLshadingLight returns before listing
// them, so they are not switched here.
void setLights(bool on) {
  for (int i = 0; i < m_lights.enabledCount; ++i) {
    const GLenum light = GLenum(GL_LIGHT0 + m_lights.enabledLights[i]);
    if (on)
      glEnable(light);
    else
      glDisable(light);
  }
}

void textures2D(ViewerParams* params) {
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_1D);
  VeskGLSetTextureFilters(params);
}

// Object coordinates as texture coordinates, so that the texture matrix can
// carry them into a spot light's projection.
void objectCoordinateTexgen(bool on) {
  // The identity planes copy object x, y, z and w unchanged into s, t, r and q.
  static const GLfloat planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  const GLenum coords[4] = {GL_S, GL_T, GL_R, GL_Q};
  const GLenum enables[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
  for (int i = 0; i < 4; ++i) {
    if (!on) {
      glDisable(enables[i]);
      continue;
    }
    glTexGeni(coords[i], GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(coords[i], GL_OBJECT_PLANE, planes[i]);
    glEnable(enables[i]);
  }
}

// Draws the object under the ordinary lights and fills the depth that the later equality tests
// compare with.
void baseSpotPass(Object* object, PackedObjDB* packed, VeskGLPassData* data) {
  setLights(true);
  textures2D(data->params);
  VeskGLBindWhiteTexel();
  IteratePrims(object, packed, true, 0, data, NoSpotsNoDecalApplyAndCheck);
  // Left on, these lights would be added again by every spot pass.
  setLights(false);
}

void spotPasses(Object* object, PackedObjDB* packed, VeskGLPassData* data) {
  GLBlendDepthSaver saved;
  glEnable(GL_BLEND);
  // The material callback sets a diffuse alpha of 1, so a lit surface adds its light in full.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDepthFunc(GL_EQUAL);
  objectCoordinateTexgen(true);
  GLdouble modelview[16];
  // Read once before the loop, as the object's matrix is the same for every spot.
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  textures2D(data->params);
  for (int i = m_lights.spotCount - 1; i >= 0; --i) {
    const int number = m_lights.spotLights[i];
    const GLenum light = GLenum(GL_LIGHT0 + number);
    glEnable(light);
    // The near plane is at 1, so the tangent of the half angle is the frustum's half width there:
    // 45 degrees gives 1.
    const double t = std::tan(double(m_lights.spotSizeAngles[i]));
    // Object space -> the light's space -> its frustum -> texture space.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // GL applies the last matrix first, so this shift from -1..1 to 0..1 comes at the end. With t
    // = 1, a point at (10, 0, -10) in the light's space gets x = 10 and w = 10, and so s = 0.5 * 1
    // + 0.5 = 1, the texture's edge.
    glTranslatef(0.5f, 0.5f, 0.5f);
    glScalef(0.5f, 0.5f, 0.5f);
    glFrustum(-t, t, -t, t, 1.0, 10000.0);
    glMultMatrixd(&m_lights.spotInverseModelviews[i].m[0][0]);
    glMultMatrixd(modelview);
    glMatrixMode(GL_MODELVIEW);
    VeskBindSpotTex(number);
    IteratePrims(object, packed, true, 0, data, NoSpotsNoDecalApplyAndCheck);
    // Each pass must have its own spot alone, or the light of one would be shaped by the texture
    // of another.
    glDisable(light);
  }
  // The decal and reflection passes use plain texture coordinates, which a leftover projection
  // would distort.
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  objectCoordinateTexgen(false);
  glDisable(GL_TEXTURE_2D);
}

void decalPass(Object* object, PackedObjDB* packed, VeskGLPassData* data) {
  // The material callback switches lighting by style, so the state found here depends on the last
  // run drawn.
  const GLboolean lighting = glIsEnabled(GL_LIGHTING);
  GLBlendDepthSaver saved;
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  // Lit grey of 0.8 under a texel of 0.5 becomes 0.4.
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // the decal multiplies what is drawn
  glDepthFunc(GL_EQUAL);
  glColor4f(1, 1, 1, 1);
  textures2D(data->params);
  IteratePrims(object, packed, true, 0, data, DecalApply);
  // Either target may be on, since the last run may have been a cartoon or a colour map.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_1D);
  if (lighting) glEnable(GL_LIGHTING);
}

}  // namespace

// The order matters: the base pass lays down depth and notes decals, the spots add light, and only
// then can the decal multiply the sum. The caller learns from the result, not from data, whether
// reflections are needed.
bool doLightingSpotTex(Object* object, PackedObjDB* packed, VeskGLPassData* data) {
  VeskGLPassData pass;
  pass.params = data->params;
  pass.ambient = data->ambient;
  baseSpotPass(object, packed, &pass);
  spotPasses(object, packed, &pass);
  if (pass.hasDecal) decalPass(object, packed, &pass);
  return pass.needsReflection;
}

void doReflectionMap(Object* object, PackedObjDB* packed, VeskGLPassData* data) {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glPushAttrib(GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_1D);
  // With lighting off the colour set by ReflMapApply, and with it the reflectivity in its alpha,
  // reaches the blend.
  glDisable(GL_LIGHTING);
  glDepthFunc(GL_EQUAL);
  // Sphere mapping works out s and t from the eye-space normal and view direction, so no texture
  // coordinates of the mesh are needed.
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  // The alpha already in the frame buffer stays as it is.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  VeskGLSetTextureFilters(data->params);
  IteratePrims(object, packed, true, 0, data, ReflMapApply);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glPopAttrib();
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}
