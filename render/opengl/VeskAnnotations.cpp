// What the preview draws beside the scene's objects: the ground grid, the
// crosshairs of selected groups and the icons of the lights.
#include <GL/gl.h>

#include <cmath>

#include "core/ScopeGuard.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskSceneViewer.h"
#include "scene/CameraCache.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void drawGroundGrid(const ViewerParams* params) {
  const double y = params->groundHeight, e = params->groundExtent, s = params->groundSpacing;
  glBegin(GL_LINES);
  glColor3f(0.8f, 0.8f, 0.8f);
  if (s > 0)
    for (int i = 1; i * s <= e; ++i) {
      const double d = i * s;
      glVertex3d(e, y, d), glVertex3d(-e, y, d);
      glVertex3d(e, y, -d), glVertex3d(-e, y, -d);
      glVertex3d(d, y, e), glVertex3d(d, y, -e);
      glVertex3d(-d, y, e), glVertex3d(-d, y, -e);
    }
  glColor3f(0.5f, 0.5f, 0.5f);
  glVertex3d(e, y, 0), glVertex3d(-e, y, 0);
  glVertex3d(0, y, e), glVertex3d(0, y, -e);
  glEnd();
}

// The point at an angle in degrees on a circle of radius r in the plane of
// two axes (0 x, 1 y, 2 z), the third coordinate z0.
void circlePoint(double r, double degrees, int a, int b, double z0) {
  double p[3] = {z0, z0, z0};
  const double t = degrees * kPi / 180.0;
  p[a] = r * std::sin(t);
  p[b] = r * std::cos(t);
  glVertex3dv(p);
}

void drawDirectionalIcon() {
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < 16; ++i) circlePoint(20, i * 22.5, 0, 1, 150);
  glEnd();
  glBegin(GL_LINES);
  for (int i = 0; i < 16; ++i) {
    circlePoint(20, i * 22.5, 0, 1, 140);
    circlePoint(20, i * 22.5, 0, 1, 120);
  }
  glVertex3d(0, 0, 150);
  glVertex3d(0, 0, -50);
  glEnd();
}

void drawSpotIcon(double outerDegrees) {
  const double beta = outerDegrees * kPi / 180.0;
  auto ray = [&](double distance, double phi) {
    glVertex3d(distance * std::sin(beta) * std::sin(phi), distance * std::sin(beta) * std::cos(phi),
               -distance * std::cos(beta));
  };
  glBegin(GL_LINES);
  for (int i = 0; i < 8; ++i) {
    const double phi = i * 45.0 * kPi / 180.0;
    glVertex3d(0, 0, 0);
    ray(100, phi);
    ray(110, phi);
    ray(120, phi);
  }
  glVertex3d(0, 0, 0);
  glVertex3d(0, 0, -350);
  glEnd();
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < 8; ++i) ray(100, i * 45.0 * kPi / 180.0);
  glEnd();
}

// A ring of radius 35 and ticks from 42 to 49 in the plane of two axes.
void drawPointRing(int a, int b, int segments) {
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < segments; ++i) circlePoint(35, i * 360.0 / segments, a, b, 0);
  glEnd();
  glBegin(GL_LINES);
  for (int i = 0; i < 16; ++i) {
    circlePoint(42, i * 22.5, a, b, 0);
    circlePoint(49, i * 22.5, a, b, 0);
  }
  glEnd();
}

}  // namespace

Color VeskLightIconColour(const LightX* light) {
  const float k = float(light->getIntensity());
  Color c(light->getColor().r * k, light->getColor().g * k, light->getColor().b * k, 1);
  if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f) return Color(0.95f, 0.95f, 0.95f, 1);
  if (c.r < 0.1f && c.g < 0.1f && c.b < 0.1f) return Color(0.1f, 0.1f, 0.1f, 1);
  return c;
}

namespace {

// The motion paths of the segments the application shows them for; false
// when working them out failed (paths are then switched off).
bool drawMotionPaths(SceneX* scene, ViewerParams* params) {
  const std::vector<GLPathSegment> segments = GLMotionPathSegments();
  if (segments.empty()) return true;
  // Working out paths moves the camera: its values are put back after.
  SceneX* current = GLCurrentScene() ? GLCurrentScene() : scene;
  auto* camera = current->cameraCount() > 0 ? dynamic_cast<Camera*>(current->camera(0)) : nullptr;
  CameraCache cache;
  if (camera) camera->collectCacheValues(&cache, false);
  glPushMatrix();
  ScopeExit restore([&] {
    if (camera) camera->setFromCacheValues(&cache, false);
    glPopMatrix();
  });
  for (const GLPathSegment& path : segments)
    if (path.segment && !VeskDrawSegmentPaths(path, params)) {
      GLMotionPathsFailed();
      return false;
    }
  return true;
}

}  // namespace

void VeskDrawAnnotations(SceneX* scene, ViewerParams* params) {
  // Paths and grid are plain coloured lines: lighting left on by the last
  // frame would darken them.
  glDisable(GL_LIGHTING);
  if ((params->overlayFlags & ViewerParams::kMotionPaths) && params->pathDisplayType != 4 &&
      (params->showPaths || !GLAnimationPlaying()) && !drawMotionPaths(scene, params))
    return;
  if ((params->overlayFlags & ViewerParams::kGroundGrid) && !GLAnimationPlaying()) drawGroundGrid(params);
}

void draw_crosshairs(const Bounds3& /*bounds*/, const Matrix4& matrix, const Vector3& p) {
  glPushMatrix();
  glMultMatrixd(&matrix.m[0][0]);
  glColor3f(1, 0, 0);
  glBegin(GL_LINES);
  glVertex3d(p.x - 15, p.y, p.z), glVertex3d(p.x + 15, p.y, p.z);
  glVertex3d(p.x, p.y - 15, p.z), glVertex3d(p.x, p.y + 15, p.z);
  glVertex3d(p.x, p.y, p.z - 15), glVertex3d(p.x, p.y, p.z + 15);
  glEnd();
  glPopMatrix();
}

void VeskDrawLightIcons(SceneX* scene) {
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glDepthMask(GL_FALSE);
  for (int i = 0; i < scene->lightCount(); ++i) {
    auto* light = dynamic_cast<LightX*>(scene->light(i));
    if (!light || !light->isEnabled()) continue;
    const Color c = VeskLightIconColour(light);
    glColor3f(c.r, c.g, c.b);
    glPushMatrix();
    switch (light->getLightType()) {
      case LightX::DIRECTIONAL: {
        Matrix4 turn = light->worldMatrix();
        turn.m[3][0] = turn.m[3][1] = turn.m[3][2] = 0;
        glMultMatrixd(&turn.m[0][0]);
        drawDirectionalIcon();
        break;
      }
      case LightX::SPOT: {
        glMultMatrixd(&light->worldMatrix().m[0][0]);
        double inner = 0, outer = 0;
        light->getSpotAngles(0, &inner, &outer);
        drawSpotIcon(outer);
        break;
      }
      case LightX::POINT: {
        const Vector3& t = light->localTransform().translation();
        glTranslated(t.x, t.y, t.z);
        drawPointRing(0, 1, 32);
        drawPointRing(1, 2, 16);
        break;
      }
      default: break;
    }
    glPopMatrix();
  }
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}
