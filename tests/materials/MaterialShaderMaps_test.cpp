// The material shader's maps with real images: small Targa stills (and a
// short movie) written by the test, with expected colours worked out by hand
// from the images' bytes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "core/qrArrayClass.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "scene/ShadingInfo.h"
#include "tests/materials/MaterialShaderSupport.h"
#include "tests/materials/MediaTestSupport.h"

namespace {

using mediatest::RGB;

using shadertest::expectColor;
using shadertest::facingSample;
using shadertest::FixedLight;

constexpr float byte(int v) { return v / 255.0f; }

void expectVector(const Vector3& got, const Vector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-5) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

class MaterialShaderMaps : public mediatest::MediaTest {
 protected:
  // An RGBA Targa still of one colour with alpha `alpha` (0 to 255) at
  // texture coordinates (0, 0).
  static AFileSpec alphaStill(const std::string& path, RGB c, int alpha) {
    Image image(2, 2, Image::kRGBA8Bit, nullptr, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        // One opaque texel, away from the corner the tests read, keeps an
        // image of alpha 0 from being read as opaque (all alphas 0 means none).
        Color pixel(byte(c.r), byte(c.g), byte(c.b), byte(x && y ? 255 : alpha));
        image.setPixel(x, y, pixel);
      }
    const AFileSpec file(path.c_str(), 0, 0);
    EXPECT_EQ(image.writeTGA(file, 0.0), 0) << path;
    return file;
  }
  static RGB grey(int g) { return {g, g, g}; }

  // A map named `name` showing `file`, bound into the material's `slot`.
  static ImageMap* mapInto(MaterialX& m, MaterialX::MapSlot slot, const char* name, AFileSpec file) {
    auto* map = new ImageMap(m.scene(), name);
    map->setFSpec(file);
    m.setMap(slot, name);
    return map;
  }
  static FixedLight* whiteLight(Scene& scene, float diffuseTerm, float specularTerm) {
    auto* light = new FixedLight(&scene, "light");
    light->diffuseTerm = diffuseTerm;
    light->specularTerm = specularTerm;
    return light;
  }
  static std::string dir() { return folder("shader"); }
};

// The base colour from a colour map of one colour and alpha, under a white
// light of diffuse illumination 1: diffuse 0.8 grey blended with the map
// colour by its alpha; with maps premultiplied, the map colour divided by its
// alpha replaces the diffuse colour.
TEST_F(MaterialShaderMaps, ColorMapBlendsByItsAlpha) {
  const float a = byte(64);
  const struct {
    const char* what;
    RGB colour;
    int alpha;
    bool premultipliedMaps;
    Color expected;
  } cases[] = {
      {"alpha 0.25",
       {200, 100, 0},
       64,
       false,
       {.8f * (1 - a) + byte(200) * a, .8f * (1 - a) + byte(100) * a, .8f * (1 - a), 1}},
      {"alpha 0", {200, 100, 0}, 0, false, {.8f, .8f, .8f, 1}},
      {"alpha 1", {200, 100, 0}, 255, false, {byte(200), byte(100), 0, 1}},
      {"premultiplied, alpha 0.25", {16, 8, 4}, 64, true, {.25f, .125f, .0625f, 1}},
      // An uncompressed Targa reads black under alpha 0; not divided, it
      // replaces the diffuse colour.
      {"premultiplied, alpha 0", {16, 8, 4}, 0, true, {0, 0, 0, 1}},
      {"premultiplied, alpha 1", {200, 100, 0}, 255, true, {byte(200), byte(100), 0, 1}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SceneX scene;
    MaterialX m(&scene, "m");
    m.setFlags(MaterialX::kDiffuseFlag | MaterialX::kColorMapFlag);
    m.setDiffuse(Color(.8f, .8f, .8f, 1));
    mapInto(m, MaterialX::kColorMap, "colour",
            alphaStill(dir() + "/alpha" + std::to_string(n++) + ".tga", c.colour, c.alpha));
    whiteLight(scene, 1, 0);
    ShadingInfo s = facingSample(0, 0, 0, 0);
    expectColor(m.evaluate(&s, c.premultipliedMaps, false, false), c.expected, c.what);
    clearCache();
  }
}

// Bump maps of grey ramps, 4 texels along the slope and 2 across. The
// slopes are the map's own lookups of the footprint and of the footprint
// moved back by its width in u and in v; the normal (0, 0, 1), with u along x
// and v along y, tilts to unit(-3 h gu, -3 h gv, 1).
TEST_F(MaterialShaderMaps, BumpMapTiltsTheNormalBySlopesOfShiftedBoxes) {
  const int ramp[4] = {0, 60, 120, 180};
  const AFileSpec alongU = writeStill(dir() + "/bumpU.tga", 4, 2, [&](int x, int) { return grey(ramp[x]); });
  const AFileSpec alongV = writeStill(dir() + "/bumpV.tga", 2, 4, [&](int, int y) { return grey(ramp[y]); });
  const double third = 1.0 / 3;
  const struct {
    const char* what;
    bool vRamp;
    double u0, v0, u1, v1;
    bool slopeU, slopeV;
  } cases[] = {
      {"slope in u", false, 2 * third, 0, 1, 0.5, true, false},
      {"half a texel in u", false, 0.75, 0, 0.75 + 0.5 * third, 0.5, true, false},
      {"slope in v", true, 0, 2 * third, 0.5, 1, false, true},
      // So wide in v that the box moved back in v leaves the finite numbers:
      // that lookup finds nothing and its slope is 0, not the height itself:
      // the normal tilts in u only.
      {"shifted lookup finds nothing", false, 0.75, -DBL_MAX, 0.75 + 0.5 * third, DBL_MAX, true, false},
  };
  for (bool corners : {false, true}) {
    for (const auto& c : cases) {
      SceneX scene;
      MaterialX m(&scene, "m");
      m.setFlags(MaterialX::kBumpMapFlag | (corners ? int(MaterialX::kReflectionMapFlag) : 0));
      m.setBumpHeight(2.0);
      ImageMap* map = mapInto(m, MaterialX::kBumpMap, "bump", c.vRamp ? alongV : alongU);
      auto height = [&](double du, double dv) {
        float h = 0;
        int used = 0;
        EXPECT_EQ(map->evaluate(c.u0 + du, c.v0 + dv, c.u1 + du, c.v1 + dv, 3, 0.0, &used, &h), 0) << c.what;
        return h;
      };
      const float h0 = height(0, 0);
      const double gu = c.slopeU ? h0 - height(c.u0 - c.u1, 0) : 0.0;
      const double gv = c.slopeV ? h0 - height(0, c.v0 - c.v1) : 0.0;
      if (c.slopeU) {
        EXPECT_GT(gu, byte(20)) << c.what;
      }
      if (c.slopeV) {
        EXPECT_GT(gv, byte(20)) << c.what;
      } else {
        EXPECT_GT(h0, 0.0f) << c.what;
      }
      ShadingInfo s = facingSample(c.u0, c.v0, c.u1, c.v1);
      m.evaluate(&s, false, false, false);
      const Vector3 want = unit(Vector3(-6 * gu, -6 * gv, 1));
      const std::string what = std::string(c.what) + (corners ? ", corners" : "");
      expectVector(s.normal, want, what);
      // The corner normals tilt only for the reflection map.
      for (const Vector3& n : s.cornerNormals) expectVector(n, corners ? want : Vector3(0, 0, 1), what);
      clearCache();
    }
  }
}

// Specular, transparency and reflection maps, each a 2 x 2 still of one
// colour; a grey map's value is its grey level (channel 3 is luminance).
TEST_F(MaterialShaderMaps, SpecularTransparencyAndReflectionMaps) {
  const float v = byte(128);
  const RGB q{100, 150, 200};
  // The luminance weights of added light.
  auto lum = [](float r, float g, float b) { return r * 0.37333333f + g * 0.32f + b * 0.30666667f; };
  const float qr = byte(q.r) * .5f, qg = byte(q.g) * .5f, qb = byte(q.b) * .5f;  // reflectivity 0.5
  const struct {
    const char* what;
    int style;
    unsigned flags;
    double transparency;
    float diffuseTerm, specularTerm;
    bool specularMap, transparencyMap, reflectionMap;
    Color expected;
  } cases[] = {
      // Highlight 0.5 x strength 0.2 x v.
      {"specular map",
       MaterialX::STANDARD,
       2 | 4 | 1024,
       0,
       0,
       .5f,
       true,
       false,
       false,
       {.1f * v, .1f * v, .1f * v, 1}},
      // Cartoon: the specular red 0.24 makes the highlight alpha 0.5 x v; the
      // total is the lighter tone of 0.8 grey at opacity alpha x strength.
      {"cartoon specular map",
       MaterialX::CARTOON,
       2 | 4 | 1024,
       0,
       .5f,
       .24f,
       true,
       false,
       false,
       {1 - .2f * (1 - .1f * v), 1 - .2f * (1 - .1f * v), 1 - .2f * (1 - .1f * v), 1}},
      // Alpha (1 - 0.4) v premultiplies 0.8; the highlight 0.1 is scaled by v
      // and its luminance added to alpha.
      {"transparency map",
       MaterialX::STANDARD,
       2 | 4 | 8 | 64,
       .4,
       1,
       .5f,
       false,
       true,
       false,
       {.8f * .6f * v + .1f * v, .8f * .6f * v + .1f * v, .8f * .6f * v + .1f * v, .6f * v + .1f * v}},
      // Transparency 1 leaves only the reflection: its colour times 0.5, its
      // luminance as alpha.
      {"reflection map", MaterialX::STANDARD, 8 | 32, 1, 0, 0, false, false, true, {qr, qg, qb, lum(qr, qg, qb)}},
      {"reflection weighted by the transparency map",
       MaterialX::STANDARD,
       8 | 32 | 64,
       1,
       0,
       0,
       false,
       true,
       true,
       {qr * v, qg * v, qb * v, lum(qr, qg, qb) * v}},
  };
  const AFileSpec greyMap = solidStill(dir() + "/grey.tga", grey(128));
  const AFileSpec reflection = solidStill(dir() + "/reflection.tga", q);
  for (const auto& c : cases) {
    SceneX scene;
    MaterialX m(&scene, "m");
    m.setStyle(c.style);
    m.setFlags(c.flags);
    m.setDiffuse(Color(.8f, .8f, .8f, 1));
    m.setTransparency(c.transparency);
    m.setReflectivity(0.5);
    if (c.specularMap) mapInto(m, MaterialX::kSpecularMap, "specular", greyMap);
    if (c.transparencyMap) mapInto(m, MaterialX::kTransparencyMap, "transparency", greyMap);
    if (c.reflectionMap) mapInto(m, MaterialX::kReflectionMap, "reflection", reflection);
    whiteLight(scene, c.diffuseTerm, c.specularTerm);
    ShadingInfo s = facingSample(0, 0, 1, 1);
    expectColor(m.evaluate(&s, false, false, false), c.expected, c.what);
    clearCache();
  }
}

// A grazing normal (0, 1, 0) seen from +z reflects the view to -z, where the
// reflection map's u wraps: the corners fall just after 0 and just before 1.
// The map is red in its first quarter, green in the middle, blue in its last
// quarter; the two boxes are read and averaged by area (equal here), where a
// single box across the map would give mostly green.
TEST_F(MaterialShaderMaps, ReflectionFootprintAcrossTheSeamIsTwoBoxes) {
  const AFileSpec bands = writeStill(dir() + "/bands.tga", 8, 2, [](int x, int) {
    return x < 2 ? RGB{200, 0, 0} : x < 6 ? RGB{0, 200, 0} : RGB{0, 0, 200};
  });
  SceneX scene;
  MaterialX m(&scene, "m");
  m.setFlags(8 | 32);
  m.setTransparency(1);
  m.setReflectivity(1);
  mapInto(m, MaterialX::kReflectionMap, "reflection", bands);
  ShadingInfo s = facingSample(0, 0, 1, 1);
  s.normal = Vector3(0, 1, 0);
  for (Vector3& n : s.cornerNormals) n = Vector3(0, 1, 0);
  const float half = byte(100);
  expectColor(m.evaluate(&s, false, false, false), Color(half, 0, half, half * (0.37333333f + 0.30666667f)),
              "across the seam", 1e-4);
}

// Cartoon bands with a colour map: in the dark band (summed illumination
// 0.2) the base becomes the shadow tone of the map colour, blended by its
// alpha with the shadow tone of the base.
TEST_F(MaterialShaderMaps, CartoonShadowToneOfTheColorMap) {
  const float a = byte(64);
  // The shadow tone of 0.4 grey: w = 0.6, factor 0.67 x 0.6 + 0.5 x 0.4.
  const float mapShadow = byte(102) * 0.602f;
  // The blended base 0.8 (1 - a) + 0.4 a and its shadow tone.
  const float base = .8f * (1 - a) + byte(102) * a;
  const Color baseShadow = MaterialX::GetCartoonShadowColor(Color(base, base, base, 1));
  const float blended = baseShadow.r * (1 - a) + mapShadow * a;
  const struct {
    int alpha;
    float expected;
  } cases[] = {{255, mapShadow}, {64, blended}, {0, .8f * .81f}};
  int n = 0;
  for (const auto& c : cases) {
    SceneX scene;
    MaterialX m(&scene, "m");
    m.setStyle(MaterialX::CARTOON);
    m.setFlags(2 | 16);
    m.setDiffuse(Color(.8f, .8f, .8f, 1));
    mapInto(m, MaterialX::kColorMap, "colour",
            alphaStill(dir() + "/cartoon" + std::to_string(n++) + ".tga", grey(102), c.alpha));
    whiteLight(scene, .2f, 0);
    ShadingInfo s = facingSample(0, 0, 0, 0);
    expectColor(m.evaluate(&s, false, false, false), Color(c.expected, c.expected, c.expected, 1),
                "alpha " + std::to_string(c.alpha));
    clearCache();
  }
}

// The middle-frame switch reads a movie map at time -2: the frame at half
// its duration (frame 5 of a ten-frame second), whatever the scene time.
TEST_F(MaterialShaderMaps, MiddleFrameOfAMovieMap) {
  if (!movietest::haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string path = dir() + "/ten.mov";
  ASSERT_TRUE(movietest::makeMovie(path, 4, 4, 10, 10, false));
  SceneX scene;
  MaterialX m(&scene, "m");
  m.setStyle(MaterialX::ABSOLUTE);
  m.setFlags(2 | 16);
  mapInto(m, MaterialX::kColorMap, "movie", AFileSpec(path.c_str(), 0, 0));
  ImageMedia::m_CurrentTime = 0.2;
  ShadingInfo s = facingSample(0, 0, 1, 1);
  EXPECT_EQ(mediatest::rgbOf(m.evaluate(&s, false, true, false)), mediatest::frameRGB(5));
  EXPECT_EQ(mediatest::rgbOf(m.evaluate(&s, false, false, false)), mediatest::frameRGB(2));
}

// A map whose image file is marked missing is left out of shading and
// reported; each missing file of an enabled map is listed once.
TEST_F(MaterialShaderMaps, MissingImageFiles) {
  const AFileSpec red = solidStill(dir() + "/red.tga", {255, 0, 0});
  const AFileSpec bump = writeStill(dir() + "/bump.tga", 4, 2, [](int x, int) { return RGB{60 * x, 60 * x, 60 * x}; });
  SceneX scene;
  MaterialX m(&scene, "m");
  m.setStyle(MaterialX::ABSOLUTE);
  m.setFlags(2 | 16 | 128);
  m.setDiffuse(Color(.2f, .4f, .6f, 1));
  ImageMap* colour = mapInto(m, MaterialX::kColorMap, "colour", red);
  mapInto(m, MaterialX::kBumpMap, "bump", bump);
  m.setStyle(MaterialX::STANDARD);
  m.setBumpHeight(1);
  whiteLight(scene, 1, 0);
  ShadingInfo s = facingSample(2.0 / 3, 0, 1, 0.5);
  expectColor(m.evaluate(&s, false, false, false), Color(1, 0, 0, 1), "found");
  EXPECT_NE(s.normal, Vector3(0, 0, 1));
  EXPECT_FALSE(m.hasMissingComponents());

  colour->getImageFile()->setMissing(true);
  m.getBumpMap()->getImageFile()->setMissing(true);
  clearCache();
  s = facingSample(2.0 / 3, 0, 1, 0.5);
  expectColor(m.evaluate(&s, false, false, false), Color(.2f, .4f, .6f, 1), "missing: the diffuse colour");
  EXPECT_EQ(s.normal, Vector3(0, 0, 1));
  EXPECT_TRUE(m.hasMissingComponents());
  qrArrayClass<SceneMember*> files;
  m.getMissingImageFiles(files);
  ASSERT_EQ(files.count, 2);
  EXPECT_EQ(files.data[0], colour->getImageFile());
  EXPECT_EQ(files.data[1], m.getBumpMap()->getImageFile());
  // A disabled map is not examined.
  m.setFlags(2 | 16);
  files.count = 0;
  m.getMissingImageFiles(files);
  ASSERT_EQ(files.count, 1);
  EXPECT_EQ(files.data[0], colour->getImageFile());
}

// Materials alike but for their maps' image files compare by the files' names.
TEST_F(MaterialShaderMaps, LooseCompareComparesTheImageFileNames) {
  const AFileSpec red = solidStill(dir() + "/red.tga", {255, 0, 0});
  const AFileSpec blue = solidStill(dir() + "/blue.tga", {0, 0, 255});
  SceneX scene;
  MaterialX a(&scene, "a"), b(&scene, "b"), c(&scene, "c");
  for (MaterialX* m : {&a, &b, &c}) m->setFlags(2 | 16);
  mapInto(a, MaterialX::kColorMap, "mapA", red);
  mapInto(b, MaterialX::kColorMap, "mapB", red);
  mapInto(c, MaterialX::kColorMap, "mapC", blue);
  EXPECT_TRUE(a.looseCompare(b));
  EXPECT_FALSE(a.looseCompare(c));
  b.getColorMap()->setImageFile(nullptr);
  EXPECT_FALSE(a.looseCompare(b));
}

// A map whose image cannot be read (no file where it names one, though
// nothing marked it missing) has no texels: every lookup through it fails.
// Resolving leaves it out, so that no sample asks it nor makes the
// interpolants it would want; the colour keeps the bits of a material
// without the map. A map that can be read stays, with its interpolants.
TEST_F(MaterialShaderMaps, MapsWithoutTexelsAreLeftOutWhenResolved) {
  const AFileSpec texels = solidStill(dir() + "/texels.tga", grey(128));
  const AFileSpec nowhere((dir() + "/no such image.tga").c_str(), 0, 0);
  constexpr int kFootprint = ShadingInfo::kWantFootprint, kGradients = ShadingInfo::kWantGradients;
  constexpr int kCorners = ShadingInfo::kWantCorners;
  const struct {
    MaterialX::MapSlot slot;
    unsigned flag;
    int wanted;  // with texels
  } cases[] = {
      {MaterialX::kColorMap, MaterialX::kColorMapFlag, kFootprint},
      {MaterialX::kBumpMap, MaterialX::kBumpMapFlag, kFootprint | kGradients},
      {MaterialX::kSpecularMap, MaterialX::kSpecularMapFlag, kFootprint},
      {MaterialX::kTransparencyMap, MaterialX::kTransparencyMapFlag, kFootprint},
      {MaterialX::kReflectionMap, MaterialX::kReflectionMapFlag, kCorners},
  };
  for (const auto& c : cases)
    for (bool readable : {true, false}) {
      const std::string what = std::to_string(c.slot) + (readable ? " readable" : " unreadable");
      SceneX scene;
      MaterialX m(&scene, "m");
      m.setFlags(MaterialX::kDiffuseFlag | MaterialX::kSpecularFlag | MaterialX::kTransparencyFlag | c.flag);
      m.setDiffuse(Color(.3f, .5f, .7f, 1));
      m.setTransparency(0.25);
      m.setReflectivity(0.5);
      m.setBumpHeight(1);
      whiteLight(scene, .75f, .5f);
      MaterialX bare(&scene, "bare");
      bare.setFlags(m.getFlags() & ~c.flag);
      bare.setDiffuse(Color(.3f, .5f, .7f, 1));
      bare.setTransparency(0.25);
      mapInto(m, c.slot, "map", readable ? texels : nowhere);
      MaterialX::ResolvedMaps maps;
      m.resolveMaps(MaterialX::sampleTime(false), false, &maps);
      EXPECT_EQ(maps.map[c.slot] != nullptr, readable) << what;
      EXPECT_EQ(maps.table[c.slot] != nullptr, readable) << what;
      EXPECT_EQ(MaterialX::wantedWith(maps), readable ? c.wanted : 0) << what;
      if (readable) continue;
      ShadingInfo s = facingSample(0, 0, 1, 1), t = s;
      const Color got = m.evaluateWith(&s, maps, false, false), want = bare.evaluate(&t, false, false, false);
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << what;
      clearCache();
    }
}

}  // namespace
