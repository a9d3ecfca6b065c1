// The profile view (an extruded object's bevel profile with its editing
// feedback) and the lighting view (a sphere lit by the scene's directional
// lights with their icons).
#pragma once

#include <GL/gl.h>

#include "core/Vector2.h"

class CameraX;
class ImageSAT;
class Light;
class Profile;
class SceneX;
struct ProfileManipView;
struct ViewerParams;

// The display lists of the lighting view, made by VeskDisplayOpen in the
// context current then: the light icon, the ball, the selected light's box.
extern GLuint m_dirlight;
extern GLuint m_renderball;
extern GLuint m_lightBoxList;

int VeskProfileViewer(SceneX* scene, CameraX* camera, ProfileManipView* manipulator, ViewerParams* params);
void VeskDrawProfile(Profile* profile, double flatness, int flags, ViewerParams* params);
void VeskDrawProfileFeedback(Profile* profile, ProfileManipView* manipulator, double s, int mode);
void VeskDrawSplitPoint(Vector2& point, Vector2& direction, double s, int kind, int mode);
void VeskDrawChip(Profile* profile, ProfileManipView* manipulator, const Vector2& position, int slot, int highlight,
                  int mode);
int VeskLightingViewer(SceneX* scene, CameraX* camera, ViewerParams* params, Light* selected);
void VeskDrawLightingViewerLight(Light* light, int pass, ViewerParams* params, bool selected);
int VeskDisplayOpen();
int VeskGetImageMapFromResource(int resourceId, const char* name, ImageSAT** out);
