#include <algorithm>

#include "bench/render_title_llvmpipe.h"
#include "demo/scenerender/TitleScene.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "scene/Camera.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"

TitleTriangles collectTitleTriangles(SceneX& scene) {
  TitleTriangles out;
  out.camera = dynamic_cast<Camera*>(scene.camera(titlescene::kCamera));
  Vector3 towardsLight(-0.6, 0.8, 1.0);
  if (auto* key = dynamic_cast<Camera*>(scene.light("KeyLight"))) towardsLight = key->getEye();
  towardsLight = unit(towardsLight);
  for (int i = 0; i < scene.objectCount(); ++i) {
    auto* object = dynamic_cast<ObjectX*>(scene.object(i));
    const auto* mesh = object ? static_cast<const ObjDB*>(object->geometry(1, nullptr)) : nullptr;
    if (!mesh) continue;
    const Matrix4& world = object->worldMatrix();
    for (int e = 0; e < mesh->elementCount(); ++e) {
      const ObjElement& el = mesh->elements.data[e];
      if (el.count < 3) continue;
      Color colour(0.8f, 0.8f, 0.8f, 1.0f);
      if (auto* m = dynamic_cast<MaterialX*>(object->getElementMtl(e, true))) colour = m->getDiffuse();
      const Vector3 a = world * mesh->vertices.data[el.vertices[0]];
      for (int k = 1; k + 1 < el.count; ++k) {
        const Vector3 b = world * mesh->vertices.data[el.vertices[k]];
        const Vector3 c = world * mesh->vertices.data[el.vertices[k + 1]];
        const float shade = static_cast<float>(0.2 + 0.8 * std::max(0.0, dot(unit((b - a) ^ (c - a)), towardsLight)));
        for (const Vector3& p : {a, b, c}) {
          out.positions.push_back(static_cast<float>(p.x));
          out.positions.push_back(static_cast<float>(p.y));
          out.positions.push_back(static_cast<float>(p.z));
        }
        for (float v : {colour.r * shade, colour.g * shade, colour.b * shade}) out.colours.push_back(v);
      }
    }
  }
  return out;
}
