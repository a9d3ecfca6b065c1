// A small orthographic frame for the tile-stage tests: one scene unit is one
// pixel, and triangles are filed by hand in pixel coordinates.
#pragma once

#include <memory>

#include "core/PlaneEq.h"
#include "render/software/RenderParams.h"
#include "render/software/Visibility.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"

namespace rendertest {

struct Frame {
  SceneX scene;
  CameraX* camera;
  std::unique_ptr<Visibility> visibility;
  int width, height;

  Frame(int w, int h, int samples, bool perspective = false) : width(w), height(h) {
    camera = new CameraX(&scene, "dflt_cam");
    camera->setCameraMode(Camera::TRANSFORM);
    camera->setProjectionType(perspective ? Camera::PERSPECTIVE : Camera::ORTHOGRAPHIC);
    camera->setOrthoWidth(w);
    camera->setAspectRatio(static_cast<double>(w) / h);
    camera->setScaleVertically(true);
    RenderParams params;
    params.width = w;
    params.height = h;
    params.samplesPerSide = static_cast<uint8_t>(samples);
    visibility = std::make_unique<Visibility>(params, camera);
  }

  // Files a triangle given in pixel coordinates at a depth; false when the
  // set-up dropped it as degenerate.
  bool add(Vector2 a, Vector2 b, Vector2 c, double depth, int flags = 0, int objectIndex = 0) {
    const Vector3 p[3] = {toCamera(a, depth), toCamera(b, depth), toCamera(c, depth)};
    const PlaneEq plane(p[0], p[1], p[2]);
    Vector3 d, u, v;
    if (visibility->findDepthCoefs(plane.a, plane.b, plane.c, plane.d, &d) != 0) return false;
    if (visibility->findUVCoefs(visibility->subPixelCoordinate(p[0]), visibility->subPixelCoordinate(p[1]),
                                visibility->subPixelCoordinate(p[2]), d, &u, &v) != 0)
      return false;
    Origins origins;
    origins.flags = flags;
    origins.objectIndex = objectIndex;
    visibility->clipAndAddTriangle(p[0], p[1], p[2], plane.a, plane.b, plane.c, plane.d, origins, d, u, v);
    visibility->collectUsedTiles();
    return true;
  }

  Vector3 toCamera(Vector2 pixel, double depth) const {
    return Vector3(pixel.x - width / 2.0, pixel.y - height / 2.0, -depth);
  }
};

}  // namespace rendertest
