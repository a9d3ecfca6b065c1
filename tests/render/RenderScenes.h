// Small scenes for the frame-render tests, built in code: a camera, lights,
// materials and primitives, and the rendered image turned into the
// top-down RGB picture that reference images keep.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/AFileSpec.h"
#include "geometry/ObjDB.h"
#include "materials/Image.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "platform/quickdraw/PixelBuffer.h"
#include "render/software/RenderParams.h"
#include "render/software/VeskSceneRender.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/support/TestPaths.h"

namespace rendertest {

struct SceneBuilder {
  SceneX scene;
  RenderParams params;

  // Every scene has its default material, which parts without one of
  // their own take.
  SceneBuilder(int width, int height) {
    params.width = width;
    params.height = height;
    new MaterialX(&scene, "defaultMtl");
  }

  // The default camera at eye looking at target with a horizontal field
  // of view in degrees, framing the render's aspect.
  CameraX* camera(const Vector3& eye, const Vector3& target, double fieldOfView = 40) {
    auto* c = new CameraX(&scene, "dflt_cam");
    c->setCameraMode(Camera::LOOKAT);
    c->setEye(eye);
    c->setTarget(target);
    c->setFieldOfView(fieldOfView);
    c->setAspectRatio(params.width / params.height);
    return c;
  }

  // The default camera at the origin looking along -z, orthographic, one
  // scene unit to a pixel: pixel (x, y) of the frame is at (x − width/2,
  // y − height/2) in the scene.
  CameraX* pixelCamera() {
    auto* c = new CameraX(&scene, "dflt_cam");
    c->setCameraMode(Camera::TRANSFORM);
    c->setProjectionType(Camera::ORTHOGRAPHIC);
    c->setOrthoWidth(params.width);
    c->setAspectRatio(params.width / params.height);
    c->setScaleVertically(true);
    return c;
  }

  // A rectangle facing the pixel camera, between pixel corners (x0, y0)
  // and (x1, y1), at a depth, as one polygon of wire group `wireGroup`.
  ObjectP* rectangle(const char* name, double x0, double y0, double x1, double y1, double depth,
                     const char* materialName, int wireGroup = -1) {
    auto* p = new ObjectP(&scene, name);
    ObjDB& m = p->getMesh();
    const double dx = params.width / 2, dy = params.height / 2;
    for (const Vector3& v : {Vector3(x0 - dx, y0 - dy, -depth), Vector3(x1 - dx, y0 - dy, -depth),
                             Vector3(x1 - dx, y1 - dy, -depth), Vector3(x0 - dx, y1 - dy, -depth)})
      m.addVertex(v);
    const int corners[4] = {0, 1, 2, 3};
    m.addElement(0, 0, 4, corners, 0, nullptr, 0, nullptr, wireGroup);
    p->setMtlListName(0, materialName, true);
    p->makeDirty(Object::kBoundsStale | Object::kWorldStale);
    return p;
  }

  LightX* light(const char* name, int type, const Vector3& eye, const Vector3& target, double intensity = 1.0) {
    auto* l = new LightX(&scene, name);
    l->setLightType(type);
    l->setCameraMode(Camera::LOOKAT);
    l->setEye(eye);
    l->setTarget(target);
    l->setIntensity(intensity);
    return l;
  }

  // A material that shades as its colour, whatever the lights.
  MaterialX* flat(const char* name, const Color& colour, int style = MaterialX::ABSOLUTE) {
    MaterialX* m = material(name, colour);
    m->setStyle(style);
    return m;
  }

  MaterialX* material(const char* name, const Color& diffuse, double transparency = 0.0) {
    auto* m = new MaterialX(&scene, name);
    m->setDiffuse(diffuse);
    m->setTransparency(transparency);
    return m;
  }

  // A primitive with its three sizes, one material for all its parts, placed
  // at a translation with a rotation in degrees.
  ObjectP* primitive(const char* name, int kind, const Vector3& sizes, const char* materialName,
                     const Vector3& at = Vector3::zero(), const Vector3& rotation = Vector3::zero()) {
    auto* p = new ObjectP(&scene, name);
    p->setPrimitiveType(kind);
    p->setPrimVal1(sizes.x);
    p->setPrimVal2(sizes.y);
    p->setPrimVal3(sizes.z);
    for (int slot = 0; slot < ObjectP::kSlots; ++slot) p->setMtlListName(slot, materialName, true);
    p->localTransform().setTranslation(at);
    p->localTransform().setRotation(rotation);
    p->makeDirty(Object::kMeshStale | Object::kBoundsStale | Object::kWorldStale);
    return p;
  }

  std::unique_ptr<Image> render(bool spin = false) {
    return std::unique_ptr<Image>(VeskSceneRender(&scene, &params, spin, false));
  }

  // Whether any light of the scene holds a shadow map.
  bool anyShadowMap() const {
    for (int i = 0; i < scene.lightCount(); ++i)
      if (auto* l = dynamic_cast<LightX*>(scene.light(i)); l && l->getShadowMap()) return true;
    return false;
  }
};

// A key light from the upper left front, a weak fill from the right and
// some ambient light.
inline void lightUp(SceneBuilder& s) {
  s.light("key", LightX::DIRECTIONAL, Vector3(-4, 6, 5), Vector3::zero());
  s.light("fill", LightX::DIRECTIONAL, Vector3(6, 1, 2), Vector3::zero(), 0.3);
  s.light("ambient", LightX::AMBIENT, Vector3::zero(), Vector3(0, 0, -1), 0.2);
}

// A clay cube turned towards the camera, lit by lightUp.
inline void litCube(SceneBuilder& s) {
  s.camera(Vector3(0, 2, 8), Vector3::zero(), 35);
  lightUp(s);
  s.material("clay", Color(0.8f, 0.45f, 0.3f));
  s.primitive("cube", ObjectP::kCube, Vector3(2, 2, 2), "clay", Vector3::zero(), Vector3(20, 35, 0));
}

// A red glass sphere before a blue opaque cube, lit by lightUp; the sphere
// is the scene's last object.
inline void glassBeforeCube(SceneBuilder& s) {
  s.camera(Vector3(0, 1, 8), Vector3::zero(), 40);
  lightUp(s);
  s.material("glass", Color(0.9f, 0.2f, 0.2f), 0.6);
  s.material("solid", Color(0.2f, 0.4f, 0.9f));
  s.primitive("cube", ObjectP::kCube, Vector3(2, 2, 2), "solid", Vector3(0.8, 0, -1.5), Vector3(0, 30, 0));
  s.primitive("sphere", ObjectP::kSphere, Vector3(1.2, 1.2, 1.2), "glass", Vector3(-0.6, 0, 1));
}

// A plane tilted back under a 4 x 4 checkerboard map of orange and dark
// blue squares of 8 texels, the square at (0, 0) green to show which way
// the map runs. The map's file is written into the scratch folder; false
// when it cannot be.
inline bool texturedPlane(SceneBuilder& s) {
  const std::string dir = std::string(HALVOREN_TEST_TMP) + "/render";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/checker.tga";
  Image texture(32, 32, Image::kRGB8Bit, nullptr, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      Color c = (x / 8 + y / 8) % 2 ? Color(0.1f, 0.15f, 0.4f) : Color(0.95f, 0.6f, 0.1f);
      if (x < 8 && y < 8) c = Color(0.1f, 0.8f, 0.2f);
      texture.setPixel(x, y, c);
    }
  if (texture.writeTGA(AFileSpec(path.c_str(), 0, 0), 0.0) != 0) return false;
  s.camera(Vector3(0, 3, 6), Vector3::zero(), 45);
  s.light("key", LightX::DIRECTIONAL, Vector3(0, 5, 5), Vector3::zero());
  s.light("ambient", LightX::AMBIENT, Vector3::zero(), Vector3(0, 0, -1), 0.3);
  MaterialX* paint = s.material("paint", Color(1, 1, 1));
  auto* map = new ImageMap(&s.scene, "checker");
  AFileSpec file(path.c_str(), 0, 0);
  map->setFSpec(file);
  paint->setColorMap("checker");
  paint->setFlags(paint->getFlags() | MaterialX::kColorMapFlag);
  s.primitive("plane", ObjectP::kPlane, Vector3(4, 4, 0), "paint", Vector3::zero(), Vector3(-60, 0, 0));
  return true;
}

// The textured plane with parts of no material at all before it: the
// scene's default is renamed away, so that they show nothing. False when
// the map's file cannot be written.
inline bool barePartsOverTexture(SceneBuilder& s) {
  if (!texturedPlane(s)) return false;
  s.scene.material("defaultMtl")->rename("spareMtl");
  s.material("plain", Color(0.7f, 0.7f, 0.7f));
  s.primitive("bare ball", ObjectP::kSphere, Vector3(0.8, 0.8, 0.8), "", Vector3(-1, 0.5, 0.5));
  s.primitive("plain box", ObjectP::kCube, Vector3(1, 1, 1), "plain", Vector3(1, 0.4, 0.3), Vector3(0, 30, 0));
  s.primitive("bare box", ObjectP::kCube, Vector3(0.6, 0.6, 0.6), "", Vector3(1.4, 0.6, 1.2), Vector3(20, 10, 0));
  return true;
}

// A ball over a floor, lit from the left by a sun whose shadow of the ball
// falls on the floor to its right, and some ambient light.
inline LightX* shadowedBall(SceneBuilder& s) {
  s.params.flags |= RenderParams::kShadows;
  s.camera(Vector3(0, 4, 9), Vector3(0, -0.5, 0), 45);
  LightX* sun = s.light("sun", LightX::DIRECTIONAL, Vector3(-8, 6, 1), Vector3::zero(), 0.75);
  sun->setCastsShadows(true);
  sun->setShadowSoftness(2);
  s.light("ambient", LightX::AMBIENT, Vector3::zero(), Vector3(0, 0, -1), 0.25);
  s.material("ball", Color(0.3f, 0.5f, 0.9f));
  s.material("floor", Color(0.8f, 0.8f, 0.75f));
  s.primitive("sphere", ObjectP::kSphere, Vector3(1, 1, 1), "ball", Vector3(0, 0.2, 0));
  s.primitive("plane", ObjectP::kPlane, Vector3(8, 8, 0), "floor", Vector3(0, -1, 0), Vector3(-90, 0, 0));
  return sun;
}

// The 8-bit RGBA image, row 0 at the bottom, as a top-down picture laid
// over a grey and white checkerboard of 4-pixel squares, so that what is
// transparent shows.
inline platform::PixelBuffer overCheckerboard(Image& image) {
  platform::PixelBuffer out;
  out.allocate(image.width, image.height, 0);
  pixelStorageClass<RGBA8Bit>* pixels = image.storageAs<RGBA8Bit>();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      RGBA8Bit p{0, 0, 0, 0};
      if (pixels) pixels->getPixel(x, y, &p);
      const int row = image.height - 1 - y;
      const uint32_t under = ((x / 4 + row / 4) % 2) ? 0xFFFFFF : 0x9A9A9A;
      const uint32_t over = (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
      out.setRGB(x, row, platform::PixelBuffer::blend(under, over, p.a));
    }
  return out;
}

inline RGBA8Bit pixelAt(Image& image, int x, int y) {
  RGBA8Bit p{0, 0, 0, 0};
  if (auto* pixels = image.storageAs<RGBA8Bit>()) pixels->getPixel(x, y, &p);
  return p;
}

}  // namespace rendertest
