// The material shader with a render's lights (their states read once for the
// render) against the same lights asked themselves, sample by sample, to
// the bit: every style, switch and kind of light, with and without shadow
// maps, bump, specular, colour, transparency and reflection maps; and the
// lit materials' own step against both.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadowMap.h"
#include "tests/materials/MediaTestSupport.h"

namespace {

// A map whose answers swing with the cell and the depth, fully shadowed on
// some cells and fully lit on others, so that every branch of a light's
// step is taken.
class PatchyShadowMap : public ShadowMap {
 public:
  explicit PatchyShadowMap(double offset) : seed(offset) {
    for (int i = 0; i < 3; ++i) matrix.m[i][i] = 0.8 + 0.1 * i;
    matrix.m[0][1] = 0.2;
    matrix.m[2][0] = -0.3;
    matrix.m[3][2] = -12.0;
  }
  int width() const override { return 48; }
  int height() const override { return 40; }
  const Matrix4& getMatrix() const override { return matrix; }
  void getBBox(double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax) const override {
    *xmin = -6.0;
    *ymin = -5.0;
    *zmin = 0.0;
    *xmax = 7.0;
    *ymax = 6.0;
    *zmax = 20.0;
  }
  double getProjectionScale() const override { return 0.4; }
  double shadowFactor(int x, int y, double depth) const override {
    if ((x + 2 * y) % 7 == 0) return 0.0;
    if ((x + y) % 5 == 0) return 1.0;
    return std::fmod(std::fabs(depth) * 3.7 + x * 0.031 + y * 0.017 + seed, 1.0);
  }

 private:
  double seed;
  Matrix4 matrix = Matrix4::identity();
};

struct MaterialCase {
  const char* what;
  int style;
  unsigned flags;
  bool respondToLighting = true;
  double specularStrength = 0.65;
};

const unsigned kDiffuse = MaterialX::kDiffuseFlag, kSpecular = MaterialX::kSpecularFlag;
const unsigned kAmbient = MaterialX::kAmbientFlag, kTransparent = MaterialX::kTransparencyFlag;

const MaterialCase kMaterials[] = {
    {"standard", MaterialX::STANDARD, kDiffuse | kSpecular | kTransparent},
    {"standard with ambient", MaterialX::STANDARD, kAmbient | kDiffuse | kSpecular},
    {"without specular", MaterialX::STANDARD, kDiffuse | kTransparent},
    {"specular alone", MaterialX::STANDARD, kSpecular},
    {"ambient alone", MaterialX::STANDARD, kAmbient},
    {"no light terms", MaterialX::STANDARD, kTransparent},
    {"bump mapped", MaterialX::STANDARD, kDiffuse | kSpecular | MaterialX::kBumpMapFlag},
    {"specular mapped", MaterialX::STANDARD, kDiffuse | kSpecular | MaterialX::kSpecularMapFlag},
    {"cartoon", MaterialX::CARTOON, kDiffuse | kSpecular},
    {"cartoon without specular", MaterialX::CARTOON, kDiffuse},
    {"matte", MaterialX::MATTE, kDiffuse | kSpecular},
    {"shadow catcher", MaterialX::SHADOW_CATCHER, kDiffuse | kSpecular},
    {"wireframe lit", MaterialX::WIREFRAME, kDiffuse | kSpecular},
    {"wireframe unlit", MaterialX::WIREFRAME, kDiffuse | kSpecular, false},
    {"hidden line lit", MaterialX::HIDDENLINE, kDiffuse | kSpecular | kTransparent},
    {"colour mapped", MaterialX::STANDARD, kDiffuse | kSpecular | kTransparent | MaterialX::kColorMapFlag},
    {"transparency mapped", MaterialX::STANDARD, kDiffuse | kSpecular | MaterialX::kTransparencyMapFlag},
    {"reflection mapped", MaterialX::STANDARD, kDiffuse | kSpecular | MaterialX::kReflectionMapFlag},
    // A strength past a float's range: the specular products of shadowed
    // and unshadowed lights part ways (infinities, no numbers).
    {"boundless specular", MaterialX::STANDARD, kDiffuse | kSpecular, true, 1e39},
};

struct LightCase {
  const char* what;
  int type;
  int falloff;
  Vector3 position;
  double darkness = 0.8;
};

// Above the samples, which lie about the plane z = 0; each shines down -z.
const LightCase kLights[] = {
    {"spot", LightX::SPOT, LightX::LINEAR, Vector3(1.5, -1.0, 9.0)},
    // Two spots in a row without falloff: their terms are made side by side.
    {"spot without falloff", LightX::SPOT, LightX::NONE, Vector3(-2.5, 1.5, 8.0)},
    {"narrow spot", LightX::SPOT, LightX::NONE, Vector3(2.0, 3.0, 10.0)},
    // Runs of four spots without falloff: two pairs.
    {"wide spot", LightX::SPOT, LightX::NONE, Vector3(-1.0, -3.5, 7.0)},
    // A darkness that makes shadowed factors infinite (and the terms they
    // multiply no number): no factor of it may be left out.
    {"low spot", LightX::SPOT, LightX::NONE, Vector3(4.0, 0.5, 5.0), -1e300},
    {"sun", LightX::DIRECTIONAL, LightX::NONE, Vector3(-4.0, 2.0, 12.0)},
    {"point", LightX::POINT, LightX::INVERSE_SQUARE, Vector3(3.0, 4.0, 6.0)},
    {"near point", LightX::POINT, LightX::ABRUPT, Vector3(-2.0, -3.0, 3.0)},
    {"ambient", LightX::AMBIENT, LightX::NONE, Vector3(0.0, 0.0, 5.0)},
};

class MaterialRenderLights : public mediatest::MediaTest {};

bool sameBits(const Color& a, const Color& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(MaterialRenderLights, GiveTheBitsOfTheLightsAskedThemselves) {
  const std::string dir = folder("renderlights");
  AFileSpec bump = writeStill(dir + "/bump.tga", 8, 8, [](int x, int y) {
    const int g = (x * 37 + y * 53) % 256;
    return mediatest::RGB{g, g, g};
  });
  AFileSpec specular = writeStill(dir + "/specular.tga", 4, 4, [](int x, int y) {
    return mediatest::RGB{60 * x, 60 * y, 40};
  });
  AFileSpec colour = writeStill(dir + "/colour.tga", 8, 4, [](int x, int y) {
    return mediatest::RGB{30 * x, 255 - 50 * y, (x * y * 41) % 256};
  });
  int litSamples = 0;  // shaded by the lit materials' step as well
  for (const MaterialCase& mc : kMaterials)
    for (bool shadows : {false, true})
      for (std::size_t lightCount :
           {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size(kLights)})
        for (std::size_t first = 0; first + lightCount <= std::size(kLights);
             first += lightCount == std::size(kLights) ? lightCount : 1) {
          std::string what = std::string(mc.what) + (shadows ? ", shadows," : ",");
          for (std::size_t i = first; i < first + lightCount; ++i) what += std::string(" ") + kLights[i].what;
          SCOPED_TRACE(what);
          std::vector<PatchyShadowMap> maps;  // outlives the scene's lights
          maps.reserve(lightCount);
          SceneX scene;
          MaterialX m(&scene, "m");
          m.setStyle(mc.style);
          m.setFlags(mc.flags);
          m.setRespondToLighting(mc.respondToLighting);
          m.setDiffuse(Color(0.7f, 0.5f, 0.3f, 1.0f));
          m.setAmbient(Color(0.2f, 0.25f, 0.1f, 1.0f));
          m.setSpecular(23.0, mc.specularStrength);
          m.setTransparency(0.25);
          m.setBumpHeight(1.5);
          auto* bumpMap = new ImageMap(&scene, "bump");
          bumpMap->setFSpec(bump);
          m.setBumpMap("bump");
          auto* specularMap = new ImageMap(&scene, "specular");
          specularMap->setFSpec(specular);
          m.setSpecularMap("specular");
          // Looked up only where the case's switches ask.
          auto* colourMap = new ImageMap(&scene, "colour");
          colourMap->setFSpec(colour);
          m.setColorMap("colour");
          m.setTransparencyMap("specular");
          m.setReflectionMap("colour");
          m.setReflectivity(0.4);

          std::vector<RenderLight> renderLights;
          bool direct = false;  // a light other than ambient
          for (std::size_t i = first; i < first + lightCount; ++i) {
            const LightCase& lc = kLights[i];
            direct = direct || lc.type != LightX::AMBIENT;
            auto* light = new LightX(&scene, ("light " + std::to_string(i)).c_str());
            light->setLightType(lc.type);
            light->setFalloffType(lc.falloff);
            light->setDistance(14.0);
            light->setIntensity(0.35 + 0.1 * static_cast<double>(i));
            light->setColor(Color(0.9f - 0.1f * static_cast<float>(i), 1.0f, 0.8f, 1.0f));
            light->setSpotAngles(0, 25 - 5 * static_cast<double>(i % 3), 45 - 10 * static_cast<double>(i % 3));
            light->localTransform().setTranslation(lc.position);
            light->setShadowDarkness(lc.darkness);
            light->preprocessRender(0);
            RenderLight entry;
            entry.light = light;
            entry.state = light->renderState();
            if (shadows && lc.type != LightX::AMBIENT) {
              PatchyShadowMap& map = maps.emplace_back(0.1 * static_cast<double>(i));
              light->setShadowMap(&map);
              entry.state.useShadowMap(&map);
            }
            // The map's answers lie in [0, 1].
            entry.state.shadowsWithinOne = light->factorsWithinOne(entry.state.shadowMap, true);
            renderLights.push_back(entry);
          }
          MaterialX::ResolvedMaps resolved;
          m.resolveMaps(0.0, false, &resolved);
          const bool lit = m.shadesLit(resolved);

          std::mt19937 random(18);
          std::uniform_real_distribution<double> spread(-1.0, 1.0);
          int varied = 0;  // samples unlike the first
          float firstRed = 0.0f;
          for (int k = 0; k < 150; ++k) {
            ShadingInfo s;
            s.position = Vector3(6.0 * spread(random), 6.0 * spread(random), 0.5 * spread(random));
            // Not of unit length, and now and then facing away.
            s.normal = Vector3(0.6 * spread(random), 0.6 * spread(random), 1.2 + spread(random));
            s.eye = Vector3(2.0 * spread(random), -3.0 + spread(random), 15.0);
            const double u = 0.5 + 0.45 * spread(random), v = 0.5 + 0.45 * spread(random);
            s.uvMin = Vector3(u, v, 0.0);
            s.uvMax = Vector3(u + 0.03, v + 0.02, 0.0);
            s.texCoord = Vector3(1.0, 0.0, 0.0);
            s.texCoord2 = Vector3(0.0, 1.0, 0.0);
            for (int c = 0; c < 4; ++c) {
              s.cornerPositions[c] = s.position + Vector3(0.01 * (c & 1), 0.01 * (c >> 1), 0.0);
              s.cornerNormals[c] = unit(s.normal + Vector3(0.02 * (c & 1), -0.02 * (c >> 1), 0.0));
            }
            // A flat triangle's kept unit normal, which only a sample of its
            // normal's bits may take; others bring one of another normal.
            s.normalOfUnit = k % 3 == 0 ? s.normal : Vector3(0.0, 0.6, 0.8);
            s.unitOfNormal = unit(s.normalOfUnit);
            ShadingInfo own = s, mine = s;
            const Color expected = m.evaluate(&own, false, false, false);
            const Color got = m.evaluateWith(&s, resolved, false, false, &renderLights);
            ASSERT_TRUE(sameBits(got, expected))
                << "sample " << k << ": (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ") against ("
                << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
            if (lit) {
              const Color step = m.evaluateLit(&mine, resolved, renderLights);
              ASSERT_TRUE(sameBits(step, expected))
                  << "sample " << k << ", lit step: (" << step.r << ", " << step.g << ", " << step.b << ", " << step.a
                  << ") against (" << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a
                  << ")";
              ++litSamples;
            }
            if (k == 0) firstRed = expected.r;
            if (expected.r != firstRed) ++varied;
          }
          // The lights reach the samples unevenly: the table is no row of blacks
          // (nor of whites, which the boundless specular gives).
          if (direct && mc.style == MaterialX::STANDARD && (mc.flags & kDiffuse) && mc.specularStrength < 1.0) {
            EXPECT_GT(varied, 0);
          }
        }
  EXPECT_GT(litSamples, 0);
}
