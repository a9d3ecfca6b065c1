// One frame of the OpenGL preview: clear, camera, annotations, lights,
// objects, the crosshairs of selected groups and the light icons.
#include "render/opengl/VeskSceneViewer.h"

#include <GL/gl.h>

#include "core/Color.h"
#include "core/WaitCursor.h"
#include "platform/gl/AGL.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/opengl/VeskGLDraw.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"

namespace {

// A group shows its crosshair while it or one of its direct children is selected.
bool showsCrosshair(Group* group) {
  if (group->isSelected()) return true;
  for (int i = 0; i < group->children(); ++i)
    if (DAGNode* child = group->child(i); child && child->isSelected()) return true;
  return false;
}

}  // namespace

// Modes 1 and 2 clear to the viewer's background and mode 3 to black; with another value the clear
// colour GL already holds is used.
void VeskFrameStart(int clearMode, ViewerParams* params, unsigned int* depth) {
  if (clearMode == 1 || clearMode == 2)
    glClearColor(params->bgColor.r, params->bgColor.g, params->bgColor.b, 0.0f);
  else if (clearMode == 3)
    glClearColor(0, 0, 0, 0);
  glDepthRange(0.0, 1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Reading one pixel straight after the clear tells the caller which integer stands for an empty
  // pixel in this depth buffer. It must happen before anything is drawn.
  if (depth) {
    GLuint value = 0;
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &value);
    *depth = value;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthRange(0.0, 1.0);
  glDisable(GL_CULL_FACE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  const GLfloat white[4] = {1, 1, 1, 1};
  // A white global ambient leaves a material's ambient colour unscaled; the scene's ambient sum
  // travels separately, as an argument of VeskDrawObject.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
}

void VeskFrameEnd(ViewerParams* params) {
  if (!params->onScreen) return;
  if (VeskGLContext* cache = VeskGLContextCache::FindContext(aglGetCurrentContext())) cache->RemoveNonImageTextures();
}

// The sum is reset even when false is returned, and it is not clamped: two lights of grey 0.5 with
// intensities 1 and 0.6 give 0.8.
bool VeskSceneAmbient(SceneX* scene, Color* sum) {
  *sum = Color(0, 0, 0, 0);
  bool any = false;
  for (int i = 0; i < scene->lightCount(); ++i) {
    auto* light = dynamic_cast<LightX*>(scene->light(i));
    if (!light || !light->isEnabled() || light->getLightType() != LightX::AMBIENT) continue;
    const float k = float(light->getIntensity());
    const Color& c = light->getColor();
    *sum = Color(sum->r + c.r * k, sum->g + c.g * k, sum->b + c.b * k, sum->a + c.a * k);
    any = true;
  }
  return any;
}

// A negative start counts as 0, and a start of 8 or more leaves GL untouched.
void VeskDisableGLLightsFrom(int first) {
  for (int i = first < 0 ? 0 : first; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
}

int VeskSceneViewer(SceneX* scene, ViewerParams* params, WaitCursor* busy, unsigned int* depth, double pixelAspect,
                    bool startFrame) {
  if (scene->cameraCount() == 0) return -1;
  // Without startFrame nothing is cleared and no camera is set, so the caller must already have
  // done both in the current context.
  if (startFrame) {
    VeskFrameStart(1, params, depth);
    VeskDrawCamera(static_cast<CameraX*>(scene->camera(0)), params, params->pixelAspect, params->frameAspect,
                   params->jitterX / params->viewWidth, params->jitterY / params->viewHeight,
                   float(params->viewWidth / params->viewHeight), pixelAspect);
  }
  // Scaling in the modelview matrix also changes the length of normals; GL has to renormalise them
  // or the lighting would change with an object's size.
  glEnable(GL_NORMALIZE);
  VeskDrawAnnotations(scene, params);
  glDisable(GL_LIGHTING);

  // The reset has to come before the light loop, because glLightCount is read after it to choose
  // which GL lights are switched off.
  m_lights.Reset();
  Color ambient;
  const bool anyAmbient = VeskSceneAmbient(scene, &ambient);
  for (int i = 0; i < scene->lightCount(); ++i)
    if (auto* light = dynamic_cast<Light*>(scene->light(i))) VeskDrawLight(light, params);
  VeskDisableGLLightsFrom(m_lights.glLightCount);
  gAnyTrackSolo = GLAnyTrackSolo();
  // Specular light is added after texturing, so a texture does not tint the highlights.
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);

  for (int i = 0; i < scene->objectCount(); ++i) {
    // Interruption is polled before each object, and only when a wait cursor was passed; with a
    // null one this loop runs to its end.
    if (busy) {
      busy->SpinCursor(0);
      if (VeskIsInterrupted(0, 0)) return -2;
    }
    if (auto* object = dynamic_cast<Object*>(scene->object(i)))
      VeskDrawObject(object, params, anyAmbient ? &ambient : nullptr);
  }

  if (params->overlayFlags & ViewerParams::kDecorations)
    for (int i = 0; i < scene->groupCount(); ++i) {
      auto* group = dynamic_cast<Group*>(scene->group(i));
      if (group && showsCrosshair(group))
        draw_crosshairs(Bounds3(), group->worldMatrix(), group->localTransform().origin());
    }
  if (params->overlayFlags & ViewerParams::kLightIcons) VeskDrawLightIcons(scene);
  VeskFrameEnd(params);
  return 0;
}
