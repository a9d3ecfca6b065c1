// Shades one million surface samples of a lit material with highlights, a
// specular switch and an ambient light, as the software renderer would: a
// 1000 x 1000 grid of samples over a gently curved patch, each with its own
// texture footprint, gradients and corners. Given an image file, the
// material takes it as its colour, bump and specular map, so the lookups
// through the image cache are timed too; without one the maps are left out.
// The time is the thread's processor time: one core, whatever else runs.
//
// usage: shading_bench [image file]
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/AFileSpec.h"
#include "core/ProgramEntry.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "scene/ShadingInfo.h"

namespace {

constexpr int kSide = 1000;

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

}  // namespace

static int programMain(int argc, char** argv) {
  SceneX scene;
  auto* material = new MaterialX(&scene, "bench");
  material->setDiffuse(Color(0.7f, 0.5f, 0.3f, 1.0f));
  material->setFlags(MaterialX::kAmbientFlag | MaterialX::kDiffuseFlag | MaterialX::kSpecularFlag |
                     MaterialX::kTransparencyFlag);
  material->setTransparency(0.1);
  const bool textured = argc > 1;
  if (textured) {
    auto* map = new ImageMap(&scene, "texture");
    AFileSpec file(argv[1], 0, 0);
    map->setFSpec(file);
    for (auto slot : {MaterialX::kColorMap, MaterialX::kBumpMap, MaterialX::kSpecularMap})
      material->setMap(slot, "texture");
    material->setFlags(material->getFlags() | MaterialX::kColorMapFlag | MaterialX::kBumpMapFlag |
                       MaterialX::kSpecularMapFlag);
    material->setBumpHeight(0.5);
  }
  auto* key = new LightX(&scene, "key");
  key->localTransform().setTranslation(Vector3(30, 40, 100));
  key->setFalloffType(LightX::LINEAR);
  key->setDistance(1000);
  auto* fill = new LightX(&scene, "fill");
  fill->setLightType(LightX::AMBIENT);
  fill->setIntensity(0.3);

  ShadingInfo sample;
  sample.eye = Vector3(0, 0, 50);
  double sum = 0.0;
  const double step = 1.0 / kSide;
  const double start = threadSeconds();
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double u = x * step, v = y * step;
      sample.position = Vector3(u * 20 - 10, v * 20 - 10, 0);
      sample.normal = unit(Vector3(u - 0.5, v - 0.5, 2.0));
      sample.uvMin = Vector3(u, v, 0);
      sample.uvMax = Vector3(u + step, v + step, 0);
      sample.texCoord = Vector3(1, 0, 0);
      sample.texCoord2 = Vector3(0, 1, 0);
      material->optimizeShadingInfo(&sample);
      const Color c = material->evaluate(&sample, false, false, false);
      sum += c.r + c.g + c.b + c.a;
    }
  }
  const double seconds = threadSeconds() - start;
  std::printf("%s material: %d samples in %.3f s (%.0f ns per sample), checksum %.3f\n",
              textured ? "textured, bump-mapped" : "untextured", kSide * kSide, seconds,
              seconds * 1e9 / (kSide * kSide), sum);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("shading_bench", [&] { return programMain(argc, argv); });
}
