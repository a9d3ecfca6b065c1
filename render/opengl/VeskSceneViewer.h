// One frame of the OpenGL preview of a scene, and the window-space
// overlays the render driver draws over it.
#pragma once

#include "core/Bounds3.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"

class CameraX;
class SceneX;
class WaitCursor;
struct ViewerParams;

// 0 drawn, -1 the scene has no camera, -2 interrupted.
int VeskSceneViewer(SceneX* scene, ViewerParams* params, WaitCursor* busy, unsigned int* depth, double pixelAspect,
                    bool startFrame);
void VeskFrameStart(int clearMode, ViewerParams* params, unsigned int* depth);
void VeskFrameEnd(ViewerParams* params);
void VeskDrawCamera(CameraX* camera, ViewerParams* params, double pixelAspect, double frameAspect, double jitterX,
                    double jitterY, float viewAspect, double callerPixelAspect);
void VeskDrawAnnotations(SceneX* scene, ViewerParams* params);
void draw_crosshairs(const Bounds3& bounds, const Matrix4& matrix, const Vector3& point);
void VeskDrawCropArea(ViewerParams* params);
void VeskDrawGridOverlays(ViewerParams* params);
void VeskDrawOfflineCameraMarker(ViewerParams* params);
