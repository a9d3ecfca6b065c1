// The camera's projection and view for a frame, and the background plate:
// the scene's background map or a checkerboard that shows transparency.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/opengl/VeskSceneViewer.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"

namespace {

// Loads a row-vector matrix: its rows are the columns GL reads.
void loadMatrix(const Matrix4& m) { glLoadMatrixd(&m.m[0][0]); }

void deleteChecker(ViewerParams* params) {
  if (params->checkerTexture.name == 0) return;
  qrGlDeleteTextures(1, &params->checkerTexture.name);
  params->checkerTexture.name = 0;
}

bool closeTo(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) <= 0.001f && std::fabs(a.g - b.g) <= 0.001f && std::fabs(a.b - b.b) <= 0.001f &&
         std::fabs(a.a - b.a) <= 0.001f;
}

// Binds the checker texture for the render area, made again when the
// area's size or the background colour changed.
void bindChecker(ViewerParams* params) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const VeskRenderMargins m = VeskCheckerMargins(viewport[2], viewport[3], params->cropWidth, params->cropHeight);
  const int w = viewport[2] - m.left - m.right, h = viewport[3] - m.bottom - m.top;
  if (params->checkerTexture.name != 0 && w == params->checkerWidth && h == params->checkerHeight &&
      closeTo(params->checkerColor, params->bgColor)) {
    glBindTexture(GL_TEXTURE_2D, params->checkerTexture.name);
    return;
  }
  deleteChecker(params);
  glGenTextures(1, &params->checkerTexture.name);
  const std::vector<unsigned char> pixels = VeskCheckerPixels(params->bgColor, w, h);
  glBindTexture(GL_TEXTURE_2D, params->checkerTexture.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Kept at its own size with GL's mipmaps: GLU would first scale it to
  // powers of two, which both blurs the squares and, with Mesa's GLU,
  // leaves the scaled top row black.
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  if (w > 0 && h > 0) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  params->checkerWidth = w;
  params->checkerHeight = h;
  params->checkerColor = params->bgColor;
}

// The plate quad just before the far plane of the scene's first camera.
void drawPlate(CameraX* camera, ViewerParams* params, float viewAspect) {
  auto* scene = dynamic_cast<SceneX*>(camera->scene());
  auto* first = scene && scene->cameraCount() > 0 ? dynamic_cast<CameraX*>(scene->camera(0)) : camera;
  if (!first) first = camera;
  const double d = 0.99f * float(first->farClipDistance());
  const double a = 0.5 * first->getAperture() * d / first->getLens(), b = a / viewAspect;
  const Matrix4& world = first->worldMatrix();
  const Vector3 corners[4] = {world * Vector3(-a, -b, -d), world * Vector3(a, -b, -d), world * Vector3(a, b, -d),
                              world * Vector3(-a, b, -d)};
  const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glDisable(GL_LIGHTING);
  glColor4f(1, 1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  const bool smooth = (params->glFeatures & ViewerParams::kAdvancedLighting) || GLHighQualityTextures();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2d(uv[i][0], uv[i][1]);
    glVertex3d(corners[i].x, corners[i].y, corners[i].z);
  }
  glEnd();
  glDisable(GL_TEXTURE_2D);
}

// Binds the plate's texture; false when there is no plate in this frame.
bool bindPlate(CameraX* camera, ViewerParams* params) {
  if (!params->alphaCheckers) deleteChecker(params);
  if (!params->alphaCheckers && !params->compositeBackgroundMedia) return false;
  ImageMap* map = nullptr;
  if (params->compositeBackgroundMedia) map = GLBackgroundMedia(dynamic_cast<SceneX*>(camera->scene()));
  if (map) {
    // A file the cache could not read has an entry without an image: no
    // source either.
    if (AFileSpec* file = map->getFSpec()) {
      ImageMedia* source = icacheGet(*file, map, ImageMedia::m_CurrentTime, false);
      if (!source || !source->table() || source->width() < 1 || source->height() < 1) return false;
    }
    VeskBindGLTexture(map, Color(0, 0, 0, 1), false);
    return true;
  }
  if (!params->alphaCheckers) return false;
  bindChecker(params);
  return true;
}

}  // namespace

VeskRenderMargins VeskCheckerMargins(int w, int h, int cropWidth, int cropHeight) {
  VeskRenderMargins m;
  if (w > cropWidth && h <= cropHeight) {
    const int d = w - cropWidth;
    m.left = d / 2 - 1;
    m.right = d - m.left - 2;
  } else if (w <= cropWidth && h > cropHeight) {
    const int d = h - cropHeight;
    m.bottom = d / 2 - 1;
    m.top = d - m.bottom - 2;
  }
  return m;
}

std::vector<unsigned char> VeskCheckerPixels(const Color& background, int w, int h) {
  unsigned char bright[3], dark[3];
  const float rgb[3] = {background.r, background.g, background.b};
  const bool light = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2] >= 0.15;
  for (int c = 0; c < 3; ++c) {
    const float v = std::fmin(std::fmax(rgb[c], 0.0f), 1.0f) * 255.0f;
    bright[c] = light ? static_cast<unsigned char>(v) : 40;
    dark[c] = light ? static_cast<unsigned char>(bright[c] >= 40 ? bright[c] - 40 : 0) : 0;
  }
  std::vector<unsigned char> pixels(w > 0 && h > 0 ? size_t(w) * size_t(h) * 3 : 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* c = (x / 8 + y / 8) % 2 == 0 ? bright : dark;
      unsigned char* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
    }
  return pixels;
}

void VeskDrawCamera(CameraX* camera, ViewerParams* params, double pixelAspect, double frameAspect, double jitterX,
                    double jitterY, float viewAspect, double /*callerPixelAspect*/) {
  double left = 0, right = 0, top = 0, bottom = 0;
  const Matrix4 projection =
      frameAspect == 0
          ? camera->projectionMatrix1(pixelAspect, jitterX, jitterY, viewAspect, &left, &right, &top, &bottom)
          : camera->projectionMatrix2(pixelAspect, frameAspect, jitterX, jitterY, &left, &right, &top, &bottom);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (camera->getProjectionType() == Camera::PERSPECTIVE)
    glFrustum(left, right, bottom, top, camera->nearClipDistance(), camera->farClipDistance());
  else
    loadMatrix(projection);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  Matrix4 view = camera->worldMatrix();
  if (view.invert() != 0) Diagnostics::report("BAD Camera INVERT!");
  view.m[0][3] = view.m[1][3] = view.m[2][3] = 0;
  loadMatrix(view);

  if (!(params->overlayFlags & ViewerParams::kDecorations)) return;
  // A view without an aspect (the profile and lighting views) has no
  // finite plate height: it gets no plate.
  if (!(viewAspect > 0) || !std::isfinite(viewAspect)) {
    if (!params->alphaCheckers) deleteChecker(params);
    return;
  }
  if (bindPlate(camera, params)) drawPlate(camera, params, viewAspect);
}
