#include "render/opengl/VeskGLDraw.h"

// Placeholder bodies: objects and lights draw nothing yet.
VeskGLLightInfo m_lights;
bool gAnyTrackSolo = false;

void VeskGLLightInfo::Reset() { glLightCount = enabledCount = spotCount = 0; }

void VeskDrawObject(Object*, ViewerParams*, Color*) {}
void VeskDrawLight(Light*, ViewerParams*) {}
void VeskDrawGLshadingLight(LightX*, int, bool) {}
void VeskGLApplyMaterial(MaterialX*, Color*, ViewerParams*) {}
bool VeskGLApplyDecal(MaterialX*, ViewerParams*) { return false; }
bool VeskCheckHasDecal(MaterialX*, ViewerParams*) { return false; }
bool VeskCheckNeedsReflMapPass(MaterialX*, ViewerParams*) { return false; }
bool VeskCheckNeedsTexturedPass(MaterialX*, ViewerParams*) { return false; }
void draw_box(const Bounds3&) {}
