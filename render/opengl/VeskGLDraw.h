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
class PackedObjDB;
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

// What the material callbacks of one object draw share.
struct VeskGLPassData {
  ViewerParams* params = nullptr;
  Color* ambient = nullptr;  // none: the scene has no ambient light
  bool needsReflection = false;
  bool hasDecal = false;
};

// Sets a run's material state; answers whether the run is drawn.
using VeskGLApplyFunc = bool (*)(Object* object, MaterialX* material, VeskGLPassData* data);

// Element type (0 polygon, 1 line, 2 point) to GL primitive.
extern const unsigned int mapGItypeToGLtype[3];

// Draws the packed primitives run by run: the callback runs where the
// material index changes, and its answer holds for the run. With filtering
// only primitives of the element type are drawn.
void IteratePrims(Object* object, PackedObjDB* packed, bool filterByType, int type, VeskGLPassData* data,
                  VeskGLApplyFunc apply);
void VeskBeginGLPackedObj(PackedObjDB* packed);
void VeskEndGLPackedObj();

// The material callbacks of the passes.
bool NormalLightingApplyAndCheck(Object* object, MaterialX* material, VeskGLPassData* data);
bool NoSpotsNoDecalApplyAndCheck(Object* object, MaterialX* material, VeskGLPassData* data);
bool DecalApply(Object* object, MaterialX* material, VeskGLPassData* data);
bool ReflMapApply(Object* object, MaterialX* material, VeskGLPassData* data);

// The passes of a lit object with projected spot lights (base, spots,
// decals); answers whether a reflection pass is wanted.
bool doLightingSpotTex(Object* object, PackedObjDB* packed, VeskGLPassData* data);
// The sphere-mapped reflection pass over what was drawn.
void doReflectionMap(Object* object, PackedObjDB* packed, VeskGLPassData* data);

// Texture filters of a textured pass: smooth with advanced lighting or the
// high-quality textures preference, nearest otherwise.
void VeskGLSetTextureFilters(ViewerParams* params);
// Binds texture 0 holding one white texel, so that lighting shows
// unchanged through a textured pass.
void VeskGLBindWhiteTexel();

// Polygon stipple patterns of partial visibility and of ghosted objects:
// 32 rows of 4 bytes each.
extern const unsigned char* const lev0Stipple;
extern const unsigned char* const lev1Stipple;
extern const unsigned char* const lev2Stipple;
extern const unsigned char* const lev3Stipple;
extern const unsigned char* const ghostStipple;
// The pattern of an object at that visibility (below 1).
const unsigned char* VeskVisibilityStipple(double visibility);
