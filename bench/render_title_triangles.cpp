/*
 * Flattens the title scene into plain arrays of world-space triangles, together with its camera,
 * lights, materials and one texture. collectTitleTriangles gathers the lights first, then walks
 * the objects' mesh elements and splits each into a fan. An element's material is registered on
 * first sight, and that is also when its texture is copied. The arrays run in step: a triangle
 * adds nine position floats, nine normal floats, six texture coordinates, one flat-shaded colour
 * of three floats and one material index.
 */
#include <algorithm>
#include <cmath>

#include "bench/render_title_llvmpipe.h"
#include "demo/scenerender/TitleScene.h"
#include "geometry/ObjDB.h"
#include "geometry/xfmNormal.h"
#include "materials/Image.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/ImageSAT.h"
#include "materials/MaterialX.h"
#include "scene/Camera.h"
#include "scene/LightX.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"

namespace {

void put3(float* out, const Vector3& v) {
  out[0] = static_cast<float>(v.x);
  out[1] = static_cast<float>(v.y);
  out[2] = static_cast<float>(v.z);
}

// The scene's lights as the software renderer shades by them: its spots, and
// its ambient lights summed.
void collectLights(SceneX& scene, TitleTriangles& out) {
  for (int i = 0; i < scene.lightCount(); ++i) {
    auto* light = dynamic_cast<LightX*>(scene.light(i));
    // Disabled lights and those of another class are skipped, and below so is any type other than
    // ambient and spot.
    if (!light || !light->isEnabled()) continue;
    if (light->getLightType() == LightX::AMBIENT) {
      const Color c = light->getColor();
      const float k = static_cast<float>(light->getIntensity());
      out.ambient[0] += c.r * k;
      out.ambient[1] += c.g * k;
      out.ambient[2] += c.b * k;
      continue;
    }
    if (light->getLightType() != LightX::SPOT) continue;
    TitleSpot spot;
    const LightX::RenderState state = light->renderState();
    put3(spot.position, state.position);
    put3(spot.towards, state.direction);
    double inner = 0, outer = 0;
    light->getSpotAngles(1, &inner, &outer);
    // The angles are in radians. The outer one is kept both as a cosine and in degrees: pi / 4
    // gives about 0.707 and 45.
    spot.innerCos = static_cast<float>(std::cos(inner));
    spot.outerCos = static_cast<float>(std::cos(outer));
    spot.outerDegrees = outer * 180.0 / M_PI;
    const Color c = light->getColor();
    spot.colour[0] = c.r;
    spot.colour[1] = c.g;
    spot.colour[2] = c.b;
    spot.intensity = static_cast<float>(light->getIntensity());
    spot.shadows = light->getCastsShadows();
    spot.darkness = static_cast<float>(light->getShadowDarkness());
    spot.softness = std::clamp(light->getShadowSoftness(), 1, LightX::kMaxShadowSoftness);
    out.spots.push_back(spot);
  }
}

// The texture a material's colour comes from, once: its pixels as the
// renderer's table holds them.
bool takeTexture(ImageMap* map, TitleTriangles& out) {
  ImageSAT* table = map ? map->tableAt(ImageMedia::m_CurrentTime) : nullptr;
  if (!table) return false;
  table->buildSums();
  Image* image = table->remakeImageFromSAT(Color(0, 0, 0, 0), true);
  if (!image || image->width < 1 || image->height < 1) return false;
  if (!out.texture.empty()) return out.textureWidth == image->width && out.textureHeight == image->height;
  out.textureWidth = image->width;
  out.textureHeight = image->height;
  // Four bytes a pixel, rows in order of y without padding. The product is widened to size_t
  // before it can overflow an int.
  out.texture.resize(static_cast<size_t>(image->width) * image->height * 4);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      Color c;
      image->getPixel(x, y, &c);
      unsigned char* p = &out.texture[(static_cast<size_t>(y) * image->width + x) * 4];
      // Values are clamped before scaling, so out-of-range colours cannot wrap round in a byte:
      // 0.5 becomes 128 and 1.7 becomes 255. Alpha is written as 255 whatever the picture holds.
      for (float v : {c.r, c.g, c.b, 1.0f})
        *p++ = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
  return true;
}

// The index of a material among those gathered, adding it the first time.
int materialIndex(MaterialX* m, std::vector<MaterialX*>& seen, TitleTriangles& out) {
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i] == m) return static_cast<int>(i);
  seen.push_back(m);
  TitleMaterial made;
  if (m) {
    const Color d = m->getDiffuse();
    made.diffuse[0] = d.r;
    made.diffuse[1] = d.g;
    made.diffuse[2] = d.b;
    double exponent = 0, strength = 0;
    m->getSpecular(&exponent, &strength);
    made.exponent = static_cast<float>(exponent);
    made.strength = static_cast<float>(strength);
    const unsigned flags = m->effectiveFlags();
    made.specular = (flags & MaterialX::kSpecularFlag) != 0;
    // The colour map counts only when ambient or diffuse shading is on as well. effectiveFlags is
    // asked here rather than the plain flags.
    if ((flags & MaterialX::kColorMapFlag) && (flags & (MaterialX::kAmbientFlag | MaterialX::kDiffuseFlag))) {
      ImageMap* map = m->getColorMap();
      if (map && takeTexture(map, out)) {
        made.textured = true;
        const Bounds2& domain = map->getBounds();
        made.domain[0] = static_cast<float>(domain.minX);
        made.domain[1] = static_cast<float>(domain.minY);
        made.domain[2] = static_cast<float>(domain.maxX);
        made.domain[3] = static_cast<float>(domain.maxY);
      }
    }
  }
  out.materials.push_back(made);
  return static_cast<int>(out.materials.size() - 1);
}

}  // namespace

TitleTriangles collectTitleTriangles(SceneX& scene) {
  TitleTriangles out;
  // The camera stays owned by the scene, and is null when the lookup or the cast fails.
  out.camera = dynamic_cast<Camera*>(scene.camera(titlescene::kCamera));
  Vector3 towardsLight(-0.6, 0.8, 1.0);
  // The light's eye position is used as a direction from the origin, one for the whole scene.
  // Without such a light the fixed direction above stands.
  if (auto* key = dynamic_cast<Camera*>(scene.light("KeyLight"))) towardsLight = key->getEye();
  towardsLight = unit(towardsLight);
  collectLights(scene, out);
  std::vector<MaterialX*> seen;
  for (int i = 0; i < scene.objectCount(); ++i) {
    auto* object = dynamic_cast<ObjectX*>(scene.object(i));
    const auto* mesh = object ? static_cast<const ObjDB*>(object->geometry(1, nullptr)) : nullptr;
    if (!mesh) continue;
    const Matrix4& world = object->worldMatrix();
    // Normals go through the inverse matrix, since under uneven scaling the world matrix would
    // tilt them off their surface. It is computed once per object.
    const Matrix4 toLocal = inverse(world);
    const auto normalAt = [&](int index) {
      // An index outside the table gives a zero normal instead of reading past the data.
      return index >= 0 && index < mesh->normals.count ? unit(xfmNormal(toLocal, mesh->normals.data[index]))
                                                       : Vector3::zero();
    };
    const auto uvAt = [&](int index) {
      return index >= 0 && index < mesh->textureVertices.count ? mesh->textureVertices.data[index] : Vector3::zero();
    };
    for (int e = 0; e < mesh->elementCount(); ++e) {
      const ObjElement& el = mesh->elements.data[e];
      // Fewer than three corners enclose no area, and skipping them here also keeps their material
      // from being registered.
      if (el.count < 3) continue;
      Color colour(0.8f, 0.8f, 0.8f, 1.0f);
      auto* material = dynamic_cast<MaterialX*>(object->getElementMtl(e, true));
      if (material) colour = material->getDiffuse();
      const int index = materialIndex(material, seen, out);
      const Vector3 a = world * mesh->vertices.data[el.vertices[0]];
      // The fan shares corner 0, so n corners give n - 2 triangles: a quad becomes 0, 1, 2 and 0,
      // 2, 3. This covers the face properly when it is convex.
      for (int k = 1; k + 1 < el.count; ++k) {
        const Vector3 b = world * mesh->vertices.data[el.vertices[k]];
        const Vector3 c = world * mesh->vertices.data[el.vertices[k + 1]];
        // One shade for the whole triangle, between 0.2 and 1. A face turned 60 degrees from the
        // light gets 0.2 + 0.8 * 0.5 = 0.6, and one facing away stays at 0.2.
        const float shade = static_cast<float>(0.2 + 0.8 * std::max(0.0, dot(unit((b - a) ^ (c - a)), towardsLight)));
        for (const Vector3& p : {a, b, c}) {
          out.positions.push_back(static_cast<float>(p.x));
          out.positions.push_back(static_cast<float>(p.y));
          out.positions.push_back(static_cast<float>(p.z));
        }
        for (float v : {colour.r * shade, colour.g * shade, colour.b * shade}) out.colours.push_back(v);
        // The corners in the renderer's order for the fan: 0, k, k + 1.
        const int corners[3] = {0, k, k + 1};
        // Points the same way as the normal used for the shade above, and stands in at the corners
        // when the element has no normals of its own.
        const Vector3 face = unit((a - c) ^ (b - c));
        for (int corner : corners) {
          // `corner` is a place within the element, which its index arrays turn into a table
          // index. The face normal replaces a missing array only; a bad index in an existing one
          // gives zero.
          const Vector3 n = el.normals ? normalAt(el.normals[corner]) : face;
          const Vector3 t = el.textures ? uvAt(el.textures[corner]) : Vector3::zero();
          for (double v : {n.x, n.y, n.z}) out.normals.push_back(static_cast<float>(v));
          out.uvs.push_back(static_cast<float>(t.x));
          out.uvs.push_back(static_cast<float>(t.y));
        }
        // One entry per triangle, not per corner: triangle 2 has materialOf[2], while its
        // positions start at 18, its uvs at 12 and its colour at 6.
        out.materialOf.push_back(index);
      }
    }
  }
  return out;
}
