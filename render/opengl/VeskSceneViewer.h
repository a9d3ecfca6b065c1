// One frame of the OpenGL preview of a scene, and the window-space
// overlays the render driver draws over it.
#pragma once

#include <vector>

#include "core/Bounds3.h"
#include "core/Color.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"

class CameraX;
class LightX;
class SceneX;
class WaitCursor;
struct GLPathSegment;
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

// The sum of the enabled ambient lights' colours times their intensities;
// false when the scene has none.
bool VeskSceneAmbient(SceneX* scene, Color* sum);
// The motion paths of one segment's elements, worked out first for those
// that lack them; false when working them out failed.
bool VeskDrawSegmentPaths(const GLPathSegment& path, ViewerParams* params);
// GL lights `first` to 7 off.
void VeskDisableGLLightsFrom(int first);
// The icons of the scene's enabled lights, drawn over everything.
void VeskDrawLightIcons(SceneX* scene);
// A light icon's colour: colour times intensity, kept between two greys.
Color VeskLightIconColour(const LightX* light);

// The margins, in pixels, of the render area inside a w x h viewport: bars
// left and right or above and below, as the crop size leaves them.
struct VeskRenderMargins {
  int left = 0, right = 0, bottom = 0, top = 0;
};
VeskRenderMargins VeskCheckerMargins(int w, int h, int cropWidth, int cropHeight);
// The w x h RGB checkerboard of 8-pixel squares made from a background colour.
std::vector<unsigned char> VeskCheckerPixels(const Color& background, int w, int h);
