// Drawing one scene object into the current OpenGL context for the
// preview (its passes for projected spot lights, decals and reflections),
// material application, and the scene's lights as OpenGL lights.
#pragma once

#include "core/Bounds3.h"
#include "core/Color.h"
#include "core/Matrix4.h"

class Light;
class LightX;
class MaterialX;
class Object;
struct ViewerParams;

// The OpenGL lights of the frame being drawn, rebuilt at every frame.
struct VeskGLLightInfo {
  int glLightCount = 0;
  int enabledLights[8] = {};
  int enabledCount = 0;
  int spotLights[8] = {};
  float spotSizeAngles[8] = {};
  Matrix4 spotInverseModelviews[8];
  int spotCount = 0;

  void Reset();
};

extern VeskGLLightInfo m_lights;
// Some track is soloed: objects of other tracks draw as ghosts.
extern bool gAnyTrackSolo;

void VeskDrawObject(Object* object, ViewerParams* params, Color* ambient);
void VeskDrawLight(Light* light, ViewerParams* params);
void VeskDrawGLshadingLight(LightX* light, int number, bool spotAsTexture);
void VeskGLApplyMaterial(MaterialX* material, Color* ambient, ViewerParams* params);
bool VeskGLApplyDecal(MaterialX* material, ViewerParams* params);
bool VeskCheckHasDecal(MaterialX* material, ViewerParams* params);
bool VeskCheckNeedsReflMapPass(MaterialX* material, ViewerParams* params);
bool VeskCheckNeedsTexturedPass(MaterialX* material, ViewerParams* params);
void draw_box(const Bounds3& box);
