#include "render/opengl/VeskSceneViewer.h"

// Placeholder bodies: the frame draws nothing yet.
int VeskSceneViewer(SceneX*, ViewerParams*, WaitCursor*, unsigned int*, double, bool) { return 0; }
void VeskFrameStart(int, ViewerParams*, unsigned int*) {}
void VeskFrameEnd(ViewerParams*) {}
void VeskDrawCamera(CameraX*, ViewerParams*, double, double, double, double, float, double) {}
void VeskDrawAnnotations(SceneX*, ViewerParams*) {}
void draw_crosshairs(const Bounds3&, const Matrix4&, const Vector3&) {}
void VeskDrawCropArea(ViewerParams*) {}
void VeskDrawGridOverlays(ViewerParams*) {}
void VeskDrawOfflineCameraMarker(ViewerParams*) {}
