#include "render/opengl/VeskViewers.h"

// Placeholder bodies: the views draw nothing yet.
int VeskProfileViewer(SceneX*, CameraX*, ProfileManip*, ViewerParams*) { return 0; }
void VeskDrawProfile(Profile*, double, int, ViewerParams*) {}
void VeskDrawProfileFeedback(Profile*, ProfileManip*, double, int) {}
void VeskDrawSplitPoint(Vector2&, Vector2&, double, int, int) {}
void VeskDrawChip(Profile*, ProfileManip*, const Vector2&, int, int, int) {}
int VeskLightingViewer(SceneX*, CameraX*, ViewerParams*, Light*) { return 0; }
void VeskDrawLightingViewerLight(Light*, int, ViewerParams*, bool) {}
int VeskDisplayOpen() { return 0; }
int VeskGetImageMapFromResource(int, const char*, ImageSAT** out) {
  if (out) *out = nullptr;
  return -1;
}
