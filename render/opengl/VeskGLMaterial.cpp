// A material's colours, lighting and textures as OpenGL state, and the
// callbacks through which the object passes apply them run by run.
#include <GL/gl.h>

#include <cmath>

#include "materials/MaterialX.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/opengl/VeskGLDraw.h"

namespace {

// Stands in for the diffuse colour where a texture is to show unchanged.
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kBlack[4] = {0, 0, 0, 1};
constexpr float kMaxShininess = 128.0f;

// These styles are drawn with GL lighting off, so their colour comes from glColor and not from the
// material.
bool isFlatStyle(int style) { return style == MaterialX::ABSOLUTE || style == MaterialX::CARTOON; }

bool hasFlag(MaterialX* m, unsigned flag) { return (m->getFlags() & flag) != 0; }

// Null params count as no feature shown.
bool shows(ViewerParams* params, unsigned char feature) { return params && (params->glFeatures & feature) != 0; }

}  // namespace

// GL keeps filters with the texture object, so this changes whichever 2D texture is bound at the
// call; VeskGLApplyDecal therefore binds first.
void VeskGLSetTextureFilters(ViewerParams* params) {
  const bool smooth = shows(params, ViewerParams::kAdvancedLighting) || GLHighQualityTextures();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

// Redefines the default texture 0 on every call. A 1x1 image is a complete mipmap set by itself,
// so it can be sampled under a mipmapping filter too.
void VeskGLBindWhiteTexel() {
  const unsigned char white = 255;
  glBindTexture(GL_TEXTURE_2D, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, &white);
}

// A cartoon material counts as having a decal whatever its flags and the viewer's features; any
// other needs its flag, the textures feature and an actual map.
bool VeskCheckHasDecal(MaterialX* m, ViewerParams* params) {
  if (!m) return false;
  if (m->getStyle() == MaterialX::CARTOON) return true;
  return hasFlag(m, MaterialX::kColorMapFlag) && shows(params, ViewerParams::kTextures) && m->getColorMap();
}

bool VeskCheckNeedsReflMapPass(MaterialX* m, ViewerParams* params) {
  return m && hasFlag(m, MaterialX::kReflectionMapFlag) && shows(params, ViewerParams::kReflectionMaps) &&
         m->getReflectionMap();
}

// A single projected spot makes this true for every non-null material, with or without a
// reflection map.
bool VeskCheckNeedsTexturedPass(MaterialX* m, ViewerParams* params) {
  return m && (m_lights.spotCount >= 1 || VeskCheckNeedsReflMapPass(m, params));
}

// Flat styles get an unlit glColor, all others GL material colours. GL keeps both from run to run,
// so each branch sets every value it relies on.
void VeskGLApplyMaterial(MaterialX* m, Color* ambient, ViewerParams* params) {
  if (!m) return;  // the run keeps the state of the run before
  const Color& diffuse = m->getDiffuse();
  if (isFlatStyle(m->getStyle())) {
    glDisable(GL_LIGHTING);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kBlack);
    const bool textured = m->getStyle() == MaterialX::CARTOON ||
                          (hasFlag(m, MaterialX::kColorMapFlag) && shows(params, ViewerParams::kTextures));
    if (textured)
      glColor4f(1, 1, 1, 1);
    else
      glColor4f(diffuse.r, diffuse.g, diffuse.b, 1);
    return;
  }
  glEnable(GL_LIGHTING);
  float amb[4] = {0, 0, 0, 1};
  // Without an ambient light the term stays black. Otherwise it is a product per channel: a base
  // of 0.5 under an ambient of 0.2 gives 0.1.
  if (ambient) {
    const Color& base = hasFlag(m, MaterialX::kAmbientFlag) ? m->getAmbient() : diffuse;
    amb[0] = base.r * ambient->r;
    amb[1] = base.g * ambient->g;
    amb[2] = base.b * ambient->b;
  }
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, amb);
  const float dif[4] = {diffuse.r, diffuse.g, diffuse.b, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, hasFlag(m, MaterialX::kDiffuseFlag) ? dif : kWhite);
  // The level fills all four components, and the exponent is brought into GL's range: 200 becomes
  // 128, -5 becomes 0, and NaN becomes 128.
  if (hasFlag(m, MaterialX::kSpecularFlag)) {
    double exponent = 0, level = 0;
    m->getSpecular(&exponent, &level);
    const float l = float(level);
    const float spec[4] = {l, l, l, l};
    // GL refuses a shininess outside 0 to 128 and would keep the last one.
    float shininess = std::isnan(exponent) || exponent >= kMaxShininess ? kMaxShininess : float(exponent);
    if (shininess < 0) shininess = 0;
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, spec);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  } else {
    // Clears the highlight a run before may have set, since GL would keep it.
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kBlack);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
  }
}

// Call it after VeskGLApplyMaterial, whose diffuse colour it replaces with white for a decal. The
// result tells whether a decal was bound.
bool VeskGLApplyDecal(MaterialX* m, ViewerParams* params) {
  if (VeskCheckHasDecal(m, params)) {
    if (m->getStyle() == MaterialX::CARTOON) {
      VeskBindGLTexture(nullptr, m->getDiffuse(), true);
      glEnable(GL_TEXTURE_1D);
      // With both targets enabled GL samples the 2D one, so the 1D cartoon texture shows only with
      // 2D off.
      glDisable(GL_TEXTURE_2D);
    } else {
      VeskBindGLTexture(m->getColorMap(), m->getDiffuse(), true);
      glEnable(GL_TEXTURE_2D);
      glDisable(GL_TEXTURE_1D);
      VeskGLSetTextureFilters(params);
    }
    // The texture shows its own colours.
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
    return true;
  }
  // Clears what a decal of the run before left enabled.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_1D);
  if (VeskCheckNeedsTexturedPass(m, params)) {
    glEnable(GL_TEXTURE_2D);
    VeskGLBindWhiteTexel();
  }
  return false;
}

// The flag is only ever set here, never cleared, so after all runs it tells whether any material
// needs the reflection pass.
bool NormalLightingApplyAndCheck(Object*, MaterialX* m, VeskGLPassData* data) {
  VeskGLApplyMaterial(m, data->ambient, data->params);
  VeskGLApplyDecal(m, data->params);
  if (VeskCheckNeedsReflMapPass(m, data->params)) data->needsReflection = true;
  return true;
}

// Leaves the texture state alone, so the white texel or spot texture bound by the caller stays in
// place for all runs. It gathers both flags on the way.
bool NoSpotsNoDecalApplyAndCheck(Object*, MaterialX* m, VeskGLPassData* data) {
  if (VeskCheckNeedsReflMapPass(m, data->params)) data->needsReflection = true;
  if (VeskCheckHasDecal(m, data->params)) data->hasDecal = true;
  VeskGLApplyMaterial(m, data->ambient, data->params);
  return true;
}

bool DecalApply(Object*, MaterialX* m, VeskGLPassData* data) { return VeskGLApplyDecal(m, data->params); }

bool ReflMapApply(Object*, MaterialX* m, VeskGLPassData* data) {
  if (!VeskCheckNeedsTexturedPass(m, data->params)) return false;
  // With projected spots every material passes the check above; only those
  // with a reflection map to show take part.
  if (!VeskCheckNeedsReflMapPass(m, data->params)) return false;
  // The alpha weighs the reflection in the additive blend of doReflectionMap: at a reflectivity of
  // 0.25 a quarter of the map's colour is added.
  glColor4f(1, 1, 1, float(m->getReflectivity()));
  VeskBindGLTexture(m->getReflectionMap(), m->getDiffuse(), false);
  return true;
}
