// The material shader: samples shaded in every style against lights of
// fixed answers, with expected colours worked out by hand; the cartoon tones
// and ramp; the wanted interpolants; the angle helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "materials/ImageMap.h"
#include "materials/MaterialShaderAngles.h"
#include "materials/MaterialX.h"
#include "materials/PixelTypes.h"
#include "scene/DAGNode.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "scene/ShadingInfo.h"
#include "tests/materials/MaterialShaderSupport.h"

namespace {

using shadertest::expectColor;
using shadertest::FixedLight;

// Returns a fresh sample on each call, since evaluate takes its sample by pointer. The texture box
// has a real size, but no expected colour depends on it because no case has an image to read.
ShadingInfo upFacingSample() { return shadertest::facingSample(0.25, 0.25, 0.5, 0.5); }

// The bits are 2 for diffuse, 4 for specular and 8 for transparency. The cases that pass 6, 10 or
// 12 each leave one of them out, and 15 adds bit 1, the ambient switch.
constexpr unsigned kDefaultFlags = 14;  // diffuse, specular, transparency
const Color kGrey(0.8f, 0.8f, 0.8f, 1.0f);
const Color kBlue(0.2f, 0.4f, 0.6f, 1.0f);
const Color kWhite(1, 1, 1, 1);

// One row of the table. The rows are filled by position, so a field added or moved here shifts the
// values in each row.
struct ShadeCase {
  const char* what;
  int style;
  unsigned flags;
  Color diffuse;
  // With bit 8 set the opacity is 1 minus this, and the colour is scaled by it: 0.8 grey at 0.4
  // gives 0.8 x 0.6 = 0.48 with alpha 0.6. Without the bit the surface stays opaque.
  double transparency;
  int lightType;
  Color lightColor;
  // Ambient cases show its effect. With flags 15 the ambient colour is used, 0.15 x 2 = 0.3. With
  // bit 1 off the surface colour takes its place: blue under (1, 0.5, 1) gives 0.2 x 2 = 0.4, 0.4
  // x 0.5 x 2 = 0.4, and 0.6 x 2 = 1.2 held at 1.
  double intensity;
  // One or two in the table. The test has only two light names, so a third light would repeat the
  // second one's name.
  int lights;  // identical lights
  // Copied into each FixedLight. Standard shading multiplies shadow and diffuse, 0.8 x 0.5 x 0.5 =
  // 0.2, and shadows the highlight too, 0.2 x 0.5 x 0.5 = 0.05. Cartoon shading uses these terms
  // to pick a tone, then blends the highlight towards white without the shadow: a full one gives
  // 0.8 x 0.8 + 0.2 = 0.84, a half one 0.8 x 0.9 + 0.1 = 0.82.
  float shadow, diffuseTerm, specularTerm;
  // False only for the flat wireframe, which must then show its plain diffuse colour although its
  // light gives no diffuse and full shadow.
  bool respondToLighting;
  // Passed to evaluate as its last argument. The colour channels must then be 0 and only alpha
  // carries a value, even with a full highlight.
  bool opacityOnly;
  // Premultiplied by opacity, except that a highlight is added at full strength and raises alpha
  // as well: at transparency 0.5, 0.8 x 0.5 + 0.2 x 0.5 = 0.5 with alpha 0.5 + 0.1 = 0.6. A shadow
  // catcher stays black and puts the missing light in alpha, so a shadow factor of 0.25 gives
  // 0.75.
  Color expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShadeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.what; }

constexpr int P = LightX::POINT;
constexpr int A = LightX::AMBIENT;

// Specular strength 0.2 and exponent 80 throughout (the defaults); the
// ambient colour is 0.15 grey.
const ShadeCase kCases[] = {
    {"lit grey",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     0,
     true,
     false,
     {.8f, .8f, .8f, 1}},
    {"half shadow, half light",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     .5f,
     .5f,
     0,
     true,
     false,
     {.2f, .2f, .2f, 1}},
    {"full shadow asks no diffuse",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     0,
     1,
     0,
     true,
     false,
     {0, 0, 0, 1}},
    {"two lights add",
     MaterialX::STANDARD,
     kDefaultFlags,
     kBlue,
     0,
     P,
     kWhite,
     1,
     2,
     1,
     .5f,
     0,
     true,
     false,
     {.2f, .4f, .6f, 1}},
    {"coloured light",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     0,
     P,
     {1, .5f, 0, 1},
     1,
     1,
     1,
     1,
     0,
     true,
     false,
     {.8f, .4f, 0, 1}},
    {"transparency premultiplies",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     .4,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     0,
     true,
     false,
     {.48f, .48f, .48f, .6f}},
    {"transparency switch off",
     MaterialX::STANDARD,
     6,
     kGrey,
     .4,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     0,
     true,
     false,
     {.8f, .8f, .8f, 1}},
    {"highlight added",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     .5f,
     true,
     false,
     {.9f, .9f, .9f, 1}},
    {"highlight on a clear surface",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     .5,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     .5f,
     true,
     false,
     {.5f, .5f, .5f, .6f}},
    {"highlight shadowed",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     .5f,
     0,
     .5f,
     true,
     false,
     {.05f, .05f, .05f, 1}},
    {"specular switch off",
     MaterialX::STANDARD,
     10,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     .5f,
     true,
     false,
     {.8f, .8f, .8f, 1}},
    {"diffuse off, highlight only",
     MaterialX::STANDARD,
     12,
     kGrey,
     .5,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     .5f,
     true,
     false,
     {.1f, .1f, .1f, .6f}},
    {"ambient colour", MaterialX::STANDARD, 15, kGrey, 0, A, kWhite, 2, 1, 1, 1, 0, true, false, {.3f, .3f, .3f, 1}},
    {"ambient on the surface colour",
     MaterialX::STANDARD,
     kDefaultFlags,
     kBlue,
     0,
     A,
     {1, .5f, 1, 1},
     2,
     1,
     1,
     1,
     0,
     true,
     false,
     {.4f, .4f, 1, 1}},
    {"ambient needs a switch", MaterialX::STANDARD, 12, kBlue, 0, A, kWhite, 1, 1, 1, 1, 0, true, false, {0, 0, 0, 1}},
    {"ambient only for standard", MaterialX::MATTE, 15, kGrey, 0, A, kWhite, 1, 1, 1, 1, 0, true, false, {0, 0, 0, 1}},
    {"absolute ignores lights",
     MaterialX::ABSOLUTE,
     15,
     kBlue,
     0,
     P,
     kWhite,
     1,
     1,
     0,
     0,
     1,
     true,
     false,
     {.2f, .4f, .6f, 1}},
    {"absolute is transparent",
     MaterialX::ABSOLUTE,
     kDefaultFlags,
     kBlue,
     .5,
     A,
     kWhite,
     3,
     1,
     0,
     0,
     1,
     true,
     false,
     {.1f, .2f, .3f, .5f}},
    {"matte ignores shadows",
     MaterialX::MATTE,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     0,
     1,
     0,
     true,
     false,
     {.8f, .8f, .8f, 1}},
    {"shadow catcher lit",
     MaterialX::SHADOW_CATCHER,
     15,
     kGrey,
     .5,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     1,
     true,
     false,
     {0, 0, 0, 0}},
    {"shadow catcher shadowed",
     MaterialX::SHADOW_CATCHER,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     .25f,
     1,
     1,
     true,
     false,
     {0, 0, 0, .75f}},
    {"shadow catcher, two full shadows",
     MaterialX::SHADOW_CATCHER,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     2,
     0,
     1,
     0,
     true,
     false,
     {0, 0, 0, 1}},
    {"shadow catcher without diffuse",
     MaterialX::SHADOW_CATCHER,
     12,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     0,
     1,
     0,
     true,
     false,
     {0, 0, 0, 0}},
    {"wireframe flat",
     MaterialX::WIREFRAME,
     kDefaultFlags,
     kBlue,
     0,
     P,
     kWhite,
     1,
     1,
     0,
     0,
     1,
     false,
     false,
     {.2f, .4f, .6f, 1}},
    {"wireframe lit",
     MaterialX::WIREFRAME,
     kDefaultFlags,
     kBlue,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     .5f,
     0,
     true,
     false,
     {.1f, .2f, .3f, 1}},
    {"hidden line shadowed",
     MaterialX::HIDDENLINE,
     kDefaultFlags,
     kBlue,
     0,
     P,
     kWhite,
     1,
     1,
     .5f,
     1,
     0,
     true,
     false,
     {.1f, .2f, .3f, 1}},
    {"hidden line without ambient",
     MaterialX::HIDDENLINE,
     15,
     kBlue,
     0,
     A,
     kWhite,
     1,
     1,
     1,
     1,
     0,
     true,
     false,
     {0, 0, 0, 1}},
    // Cartoon: the shadow tone of 0.8 grey is 0.81 x 0.8 = 0.648, its lighter
    // tone at opacity 0.5 is 0.9.
    {"cartoon dark",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     .2f,
     0,
     true,
     false,
     {.648f, .648f, .648f, 1}},
    {"cartoon dark edge",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     .41f,
     0,
     true,
     false,
     {.724f, .724f, .724f, 1}},
    {"cartoon middle",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     .5f,
     0,
     true,
     false,
     {.8f, .8f, .8f, 1}},
    {"cartoon light edge",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     .755f,
     0,
     true,
     false,
     {.85f, .85f, .85f, 1}},
    {"cartoon light, summed",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     2,
     1,
     .5f,
     0,
     true,
     false,
     {.9f, .9f, .9f, 1}},
    {"cartoon half highlight",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     .5f,
     .24f,
     true,
     false,
     {.82f, .82f, .82f, 1}},
    {"cartoon full highlight",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     .5f,
     .3f,
     true,
     false,
     {.84f, .84f, .84f, 1}},
    {"cartoon highlight below its edge",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     1,
     .5f,
     .2f,
     true,
     false,
     {.8f, .8f, .8f, 1}},
    {"cartoon highlight ignores shadow",
     MaterialX::CARTOON,
     kDefaultFlags,
     kGrey,
     0,
     P,
     kWhite,
     1,
     1,
     0,
     .5f,
     .3f,
     true,
     false,
     {.648f * .8f + .2f, .648f * .8f + .2f, .648f * .8f + .2f, 1}},
    {"opacity only",
     MaterialX::STANDARD,
     kDefaultFlags,
     kGrey,
     .4,
     P,
     kWhite,
     1,
     1,
     1,
     1,
     1,
     true,
     true,
     {0, 0, 0, .6f}},
    {"opacity only, shadow catcher",
     MaterialX::SHADOW_CATCHER,
     kDefaultFlags,
     kGrey,
     .4,
     P,
     kWhite,
     1,
     1,
     0,
     1,
     1,
     true,
     true,
     {0, 0, 0, 0}},
};

// Holds no state: each pass of the test builds its own scene, so lights and maps cannot carry over
// from one case to the next.
class MaterialShade : public ::testing::TestWithParam<ShadeCase> {};

// Each case shades twice: plainly, and with all five maps bound and switched
// on. The maps find no image, so they must leave the sample as it was.
TEST_P(MaterialShade, MatchesTheHandWorkedColour) {
  const ShadeCase& c = GetParam();
  for (bool withMaps : {false, true}) {
    // Declared before the material, so it is destroyed after it and the pointer the material was
    // given stays valid for the material's whole life.
    SceneX scene;
    MaterialX m(&scene, "m");
    m.setStyle(c.style);
    m.setFlags(c.flags);
    m.setDiffuse(c.diffuse);
    m.setTransparency(c.transparency);
    m.setRespondToLighting(c.respondToLighting);
    // Reflectivity and bump height are set well away from zero so that a map wrongly taking effect
    // would have something to scale and could show in the colour or the normals.
    m.setReflectivity(1.0);
    m.setBumpHeight(5.0);
    if (withMaps) {
      // The names must match those given to the setters below, which refer to maps by name only.
      // No map is given an image.
      for (const char* n : {"c", "s", "r", "t", "b"}) new ImageMap(&scene, n);
      m.setColorMap("c");
      m.setSpecularMap("s");
      m.setReflectionMap("r");
      m.setTransparencyMap("t");
      m.setBumpMap("b");
      // Added to the case's own switches instead of replacing them, so the same expected colour
      // holds: 14 becomes 1278, with bits 2, 4 and 8 still on.
      m.setFlags(c.flags | 16 | 32 | 64 | 128 | 1024);
    }
    for (int i = 0; i < c.lights; ++i) {
      auto* light = new FixedLight(&scene, i ? "light2" : "light1");
      light->setLightType(c.lightType);
      light->setColor(c.lightColor);
      light->setIntensity(c.intensity);
      light->shadow = c.shadow;
      light->diffuseTerm = c.diffuseTerm;
      light->specularTerm = c.specularTerm;
    }
    ShadingInfo s = upFacingSample();
    // Copied before evaluate can write to the sample; the exact comparisons below then catch any
    // bending of the normals by the bump map.
    const ShadingInfo before = s;
    const Color got = m.evaluate(&s, false, false, c.opacityOnly);
    expectColor(got, c.expected, withMaps ? "with maps" : "plain");
    EXPECT_EQ(s.normal, before.normal);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.cornerNormals[k], before.cornerNormals[k]);
    // The map-premultiplied and middle-frame switches change nothing without an image.
    ShadingInfo again = upFacingSample();
    expectColor(m.evaluate(&again, true, true, c.opacityOnly), c.expected, "premultiplied maps, middle frame");
  }
}

// Makes one test per row, named by its index in the table, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Styles, MaterialShade, ::testing::ValuesIn(kCases));

// No setter is called on the material, so the expected colours also pin its defaults: 0.8 grey,
// specular strength 0.2 and exponent 80.
TEST(MaterialShaderTest, DefaultMaterialUnderARealPointLight) {
  SceneX scene;
  MaterialX m(&scene, "m");
  auto* light = new LightX(&scene, "sun");
  // The light sits exactly at the sample's eye point, so the light, eye and half vectors all
  // coincide with the normal.
  light->localTransform().setTranslation(Vector3(0, 0, 10));
  ShadingInfo s = upFacingSample();
  // Diffuse 1 and a highlight of the half-vector cosine 1: 0.8 + 0.2, alpha
  // 1 + its luminance, both held at 1.
  expectColor(m.evaluate(&s, false, false, false), Color(1, 1, 1, 1), "lit");
  // Lit at 60 degrees and seen from straight above: diffuse 0.5; the half
  // vector lies 30 degrees off the normal, highlight h / (80 - 80 h + h).
  light->localTransform().setTranslation(Vector3(0, 10 * std::sqrt(3.0), 10));
  // The light is now 20 away and 10 above the surface, so its cosine is 0.5 and the diffuse part
  // 0.8 x 0.5 = 0.4. Here h is about 0.866, the highlight 0.866 / 11.584 x 0.2, about 0.015, and
  // each channel about 0.415.
  const double h = std::sqrt(3.0) / 2;
  const float spec = static_cast<float>(h / (80 - 80 * h + h) * 0.2);
  expectColor(m.evaluate(&s, false, false, false), Color(0.4f + spec, 0.4f + spec, 0.4f + spec, 1), "oblique");
  // A disabled light is left out.
  light->setStatus(1, DAGNode::kDisabled);
  // It was the only light, so the colour falls to black while the surface keeps its alpha of 1.
  expectColor(m.evaluate(&s, false, false, false), Color(0, 0, 0, 1), "disabled");
}

TEST(MaterialShaderTest, WantedInterpolantsFollowTheStoredSwitches) {
  SceneX scene;
  MaterialX m(&scene, "m");
  struct Want {
    unsigned flags;
    int style;
    int want;
  };
  // Bits 16, 64 and 1024 each ask for 1, bit 128 for 3 and bit 32 for 4, and the answers are
  // or-ed: 160 gives 3 | 4 = 7. The ABSOLUTE row still wants 7 although that style's effective
  // flags drop both bits, which shows that the stored switches decide.
  const Want wants[] = {{14, 0, 0},  {16, 0, 1}, {64, 0, 1},  {1024, 0, 1},
                        {128, 0, 3}, {32, 0, 4}, {160, 0, 7}, {128 | 32, MaterialX::ABSOLUTE, 7},
                        {255, 0, 7}};
  for (const Want& w : wants) {
    m.setFlags(w.flags);
    m.setStyle(w.style);
    ShadingInfo s;
    // A value no row expects, so the test fails if the method leaves the field alone or only adds
    // bits to it.
    s.wanted = 99;
    m.optimizeShadingInfo(&s);
    EXPECT_EQ(s.wanted, w.want) << w.flags;
  }
  // 6 lacks bit 8, the transparency switch.
  m.setFlags(6);
  EXPECT_TRUE(m.isOpaque());
  // Turns on all eleven low bits, so that each bit a style masks out shows as a gap.
  m.setFlags(0x7ff);
  const struct {
    int style;
    unsigned effective;
  } effective[] = {{MaterialX::STANDARD, 0x7ff},
                   {MaterialX::ABSOLUTE, 0x7ff & ~(1u | 4 | 32 | 128)},
                   {MaterialX::SHADOW_CATCHER, 0x7ff & ~(1u | 4 | 32)},
                   {MaterialX::CARTOON, 0x7ff},
                   {MaterialX::HIDDENLINE, 0x7ff}};
  // Hidden line keeps bit 1 here, yet the shading table expects black for it under an ambient
  // light, so these flags alone do not tell which lights a style answers to.
  for (const auto& e : effective) {
    m.setStyle(e.style);
    EXPECT_EQ(m.effectiveFlags(), e.effective) << e.style;
  }
  // Masking works on a copy: after all the style changes the stored flags are intact, so going
  // back to STANDARD restores each switch.
  EXPECT_EQ(m.getFlags(), 0x7ffu);
}

TEST(MaterialShaderTest, CartoonShadowTones) {
  // The factor scales red, green and blue and leaves alpha alone. For greys it runs linearly
  // between 0.25, 0.5, 0.75 and 1, where it is 0.5, 0.67, 0.8 and 0.85. So 0.4 grey, 0.6 of the
  // way along its span, gets 0.5 + 0.6 x 0.17 = 0.602, and 0.8 grey gets 0.8 + 0.2 x 0.05 = 0.81.
  // Above 0.5, saturation lowers the factor.
  const struct {
    Color in;
    float factor;
  } tones[] = {
      {{0.2f, 0.1f, 0.0f, 0.5f}, 0.5f},                                         // largest channel at most 0.25
      {{0.4f, 0.4f, 0.4f, 1.0f}, 0.602f},                                       // w = 0.6 between 0.5 and 0.67
      {{0.5f, 0.5f, 0.5f, 1.0f}, 0.67f},    {{0.6f, 0.4f, 0.2f, 1.0f}, 0.67f},  // saturated above 0.5
      {{0.7f, 0.525f, 0.7f, 1.0f}, 0.722f},                                     // saturation 0.25, w = 0.8
      {{0.75f, 0.75f, 0.75f, 1.0f}, 0.8f},  {{0.8f, 0.8f, 0.8f, 1.0f}, 0.81f},
      {{1.0f, 1.0f, 1.0f, 1.0f}, 0.85f},    {{0.9f, 0.225f, 0.9f, 1.0f}, 0.718f},  // saturation 0.75, w = 0.6
  };
  for (const auto& t : tones) {
    const Color s = MaterialX::GetCartoonShadowColor(t.in);
    expectColor(s, Color(t.in.r * t.factor, t.in.g * t.factor, t.in.b * t.factor, t.in.a), "shadow tone");
    // Asked again, the remembered result.
    expectColor(MaterialX::GetCartoonShadowColor(t.in), s, "remembered");
  }
  // Continuous where the rules meet.
  for (float edge : {0.25f, 0.5f, 0.75f}) {
    // The two colours straddle the edge by a millionth in their largest channel, so a jump between
    // rules would show far above the tolerance. Green at 0.9 of the edge keeps the saturation low,
    // near 0.1.
    const Color below = MaterialX::GetCartoonShadowColor(Color(edge, edge * 0.9f, edge, 1));
    const Color above = MaterialX::GetCartoonShadowColor(Color(edge + 1e-6f, edge * 0.9f, edge + 1e-6f, 1));
    EXPECT_NEAR(below.r, above.r, 1e-4) << edge;
  }
  // Opacity moves each channel that share of the way to white: at 0.5, 0.2 becomes 0.6, 0.6
  // becomes 0.8 and 1 stays. The last argument becomes the alpha. The same step turns 0.8 grey
  // into the 0.9 light tone of the cartoon cases.
  expectColor(MaterialX::GetCartoonSpecularColor(Color(0.2f, 0.6f, 1.0f, 1.0f), 0.5, 0.25), Color(0.6f, 0.8f, 1, 0.25f),
              "lighter tone");
  expectColor(MaterialX::GetCartoonSpecularColor(Color(0.2f, 0.6f, 1.0f, 1.0f), 0.0, 1.0), Color(0.2f, 0.6f, 1, 1),
              "opacity 0");
}

TEST(MaterialShaderTest, CartoonRampOfTheOpenGlPreview) {
  const Color c(0.8f, 0.8f, 0.8f, 1.0f);
  // Three floats per texel with no alpha; the caller provides the room.
  std::vector<float> ramp(64 * 3);
  MaterialX::getCartoonTexture(c, 64, ramp.data());
  for (int i = 0; i < 64; ++i) {
    // 26 dark texels, 22 of the plain colour and 16 light ones. The steps are hard, whereas
    // evaluate blends near its edges, as in the 0.724 expected at a diffuse term of 0.41.
    const float want = i <= 25 ? 0.648f : i <= 47 ? 0.8f : 0.9f;
    EXPECT_NEAR(ramp[3 * i], want, 1e-5) << i;
    EXPECT_NEAR(ramp[3 * i + 2], want, 1e-5) << i;
  }
  float single[3] = {0, 0, 0};
  MaterialX::getCartoonTexture(c, 1, single);
  // A ramp of one texel holds the light tone.
  EXPECT_NEAR(single[1], 0.9f, 1e-6);
}

TEST(MaterialShaderTest, AngleHelpers) {
  // The literal is slightly above pi / 2, and the comparison is nearly exact, so std::asin(1.0)
  // would not do as the expected value.
  EXPECT_DOUBLE_EQ(FastArcSin(1.0), 1.57079635);
  EXPECT_DOUBLE_EQ(FastArcSin(-1.0), -1.57079635);
  EXPECT_DOUBLE_EQ(FastArcSin(0.0), 0.0);
  // Halfway between two table points 0.001 apart, so the answer is the mean of their arcsines,
  // with the sign carried over for negative input.
  EXPECT_NEAR(FastArcSin(-0.5005), -(std::asin(0.5) + std::asin(0.501)) / 2, 1e-12);
  for (double x = -1.0; x <= 1.0; x += 0.0137) EXPECT_NEAR(FastArcSin(x), std::asin(x), 2e-3) << x;
  // Input beyond 1 is held at the end value, where std::asin would give NaN.
  EXPECT_NEAR(FastArcSin(3.0), 1.57079635, 1e-12);

  // Arguments come as y, then x, as in std::atan2. These calls cover the diagonals and x = 0,
  // where y / x cannot be formed.
  EXPECT_NEAR(FastArcTan2(1, 1), 0.785398175, 1e-9);
  EXPECT_NEAR(FastArcTan2(1, 0), 1.57079635, 1e-9);
  EXPECT_NEAR(FastArcTan2(1, -1), 2.356194525, 1e-9);
  EXPECT_NEAR(FastArcTan2(-1, -1), -2.356194525, 1e-9);
  // The wide tolerance, about 4 degrees, is the precision callers can count on between the exact
  // points. The angles stop short of pi on both sides, where the result would jump by a full turn.
  for (double a = -3.1; a < 3.1; a += 0.1) EXPECT_NEAR(FastArcTan2(std::sin(a), std::cos(a)), a, 0.075) << a;

  // Degrees run from 0 at +y clockwise through +x, and stay positive: -x gives 270, not -90.
  EXPECT_NEAR(CalcAngleFrom1PointM(Vector3(0, 1, 0)), 0.0, 1e-9);
  // The degree factor is the system's own, 57.2957786667: a few millionths off.
  EXPECT_NEAR(CalcAngleFrom1PointM(Vector3(1, 0, 0)), 90.0, 1e-5);
  EXPECT_NEAR(CalcAngleFrom1PointM(Vector3(0, -1, 0)), 180.0, 1e-5);
  EXPECT_NEAR(CalcAngleFrom1PointM(Vector3(-1, 0, 0)), 270.0, 1e-5);
  // Measures the direction from the first point to the second, here (1, 1); swapping the points
  // would point it the opposite way.
  EXPECT_NEAR(CalcAngleFrom2PointsM(Vector3(1, 1, 5), Vector3(2, 2, 5)), 45.0, 1e-5);
}

}  // namespace
