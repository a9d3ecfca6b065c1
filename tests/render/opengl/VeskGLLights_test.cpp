// Scene lights and materials as OpenGL state, read back from GL: light
// positions, spot cones and colours, the count of lights, and the material
// colours and lighting a run sets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/opengl/VeskGLDraw.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "tests/render/opengl/GLObjectTestSupport.h"

namespace {

// Drives the light and material code against an offscreen GL context and reads the outcome back
// from GL and from the m_lights record. The context is shared by a suite, whereas the scene and
// the viewer parameters are new for each test, so SetUp clears the state that would carry over:
// the modelview matrix, the eight light switches and m_lights. A test builds a light or material
// in the scene, sets the parameters, makes the draw call and then queries GL. The matrix has to be
// right before a light is drawn, because GL transforms positions and spot directions by the
// modelview current at that moment.
class GLStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { context = std::make_unique<gltest::OffscreenContext>(2, 2); }
  static void TearDownTestSuite() { context.reset(); }
  void SetUp() override {
    ASSERT_TRUE(context->makeCurrent()) << "no OpenGL through EGL, error " << aglGetError();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int i = 0; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    m_lights.Reset();
  }
  // The context outlives the test, so what was cached under its handle, such as the spot textures,
  // is dropped here before the next test uses the same handle.
  void TearDown() override {
    VeskDeleteGLContext(context->context);
    m_lights.Reset();
  }

  // From (0, 0, 5) towards the origin the light looks straight down -z, so its frame is moved but
  // not turned. The expected positions and directions below rest on this.
  LightX* light(const char* name, int type) {
    auto* l = new LightX(&scene, name);
    l->setLightType(type);
    l->setCameraMode(Camera::LOOKAT);
    l->setEye(Vector3(0, 0, 5));
    l->setTarget(Vector3::zero());
    return l;
  }

  // GL writes four values for colours and positions but only one for a cutoff or exponent, which
  // must be read as component 0. Positions and directions come back in eye coordinates.
  static float lightValue(int number, GLenum what, int component = 0) {
    float v[4] = {-1, -1, -1, -1};
    glGetLightfv(GLenum(GL_LIGHT0 + number), what, v);
    return v[component];
  }

  static inline std::unique_ptr<gltest::OffscreenContext> context;
  SceneX scene;
  ViewerParams params;
};

// The angles and the advanced flag are input; cutoff, exponent, w and enabled are what GL should
// hold afterwards. The exponent is compared for spots only.
struct LightCase {
  const char* name;
  int type;
  double inner, outer;  // degrees
  bool advanced;
  float cutoff, exponent, w;
  bool enabled;
};

void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class GLLightTest : public GLStateTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(GLLightTest, SceneLightsBecomeGLLights) {
  const LightCase& k = GetParam();
  LightX* l = light("lamp", k.type);
  l->setSpotAngles(0, k.inner, k.outer);
  l->setColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
  l->setIntensity(0.5);
  params.drawMode = 2;
  params.glFeatures = k.advanced ? ViewerParams::kAdvancedLighting : 0;
  VeskDrawLight(l, &params);
  EXPECT_EQ(m_lights.glLightCount, 1);
  // A projected spot takes a light number and is counted in glLightCount, yet its GL light stays
  // off, so enabledCount stays 0.
  EXPECT_EQ(bool(glIsEnabled(GL_LIGHT0)), k.enabled);
  EXPECT_EQ(m_lights.enabledCount, k.enabled ? 1 : 0);
  // Position (0, 0, 1) of the light's frame: one unit behind its eye point.
  EXPECT_NEAR(lightValue(0, GL_POSITION, 2), k.w == 0 ? 1.0f : 6.0f, 1e-4);
  // With w = 0 GL takes the position as a direction, which the light's translation cannot move: z
  // stays 1. With w = 1 the eye's 5 is added and z is 6.
  EXPECT_EQ(lightValue(0, GL_POSITION, 3), k.w);
  EXPECT_NEAR(lightValue(0, GL_SPOT_CUTOFF), k.cutoff, 1e-4);
  const float exponent = lightValue(0, GL_SPOT_EXPONENT);
  // Equal angles of 0 make the exponent formula divide by log(cos 0) = 0, so this check also
  // covers the point and directional rows, whose exponent is not compared.
  EXPECT_FALSE(std::isnan(exponent));
  if (k.type == LightX::SPOT) {
    EXPECT_NEAR(exponent, k.exponent, 1e-3);
    EXPECT_NEAR(lightValue(0, GL_SPOT_DIRECTION, 2), -1.0f, 1e-5) << "towards the target";
  }
  // Colour times the intensity of 0.5: 1, 0.5, 0.25 become 0.5, 0.25, 0.125. Alpha is not scaled.
  const float diffuse[4] = {0.5f, 0.25f, 0.125f, 1.0f};
  for (int c = 0; c < 4; ++c) {
    EXPECT_NEAR(lightValue(0, GL_DIFFUSE, c), diffuse[c], 1e-6);
    EXPECT_NEAR(lightValue(0, GL_SPECULAR, c), diffuse[c], 1e-6);
    EXPECT_EQ(lightValue(0, GL_AMBIENT, c), 0.0f);
  }
  EXPECT_EQ(m_lights.spotCount, k.advanced && k.type == LightX::SPOT ? 1 : 0);
}

// The exponent that leaves 90% of the light at the mean of the two angles.
float exponentAt(double meanDegrees) { return float(std::log(0.9) / std::log(std::cos(meanDegrees * M_PI / 180))); }

// An unprojected spot's cutoff is the outer angle plus one degree, 40 giving 41 and 0 giving 1,
// held at 90 because GL accepts only 0 to 90 or exactly 180, the value for no cone. The exponent
// for 20 and 40 is taken at 30 degrees: log 0.9 / log 0.866 is about 0.73. A closed cone gets 128,
// GL's largest exponent.
INSTANTIATE_TEST_SUITE_P(Cases, GLLightTest,
                         ::testing::Values(LightCase{"point", LightX::POINT, 0, 0, false, 180, 0, 1, true},
                                           LightCase{"directional", LightX::DIRECTIONAL, 0, 0, false, 180, 0, 0, true},
                                           LightCase{"spot", LightX::SPOT, 20, 40, false, 41, exponentAt(30), 1, true},
                                           LightCase{"spotAtNinety", LightX::SPOT, 90, 90, false, 90, 0, 1, true},
                                           LightCase{"spotWideOuter", LightX::SPOT, 10, 89.9, false, 90,
                                                     exponentAt(49.95), 1, true},
                                           LightCase{"spotClosed", LightX::SPOT, 0, 0, false, 1, 128, 1, true},
                                           LightCase{"spotProjected", LightX::SPOT, 20, 40, true, 89.5f, 0, 1, false},
                                           LightCase{"pointAdvanced", LightX::POINT, 0, 0, true, 180, 0, 1, true}));

TEST_F(GLStateTest, AProjectedSpotIsRecordedWithItsTextureAngleAndInverseView) {
  LightX* l = light("spot", LightX::SPOT);
  l->setSpotAngles(0, 10, 25);
  params.glFeatures = ViewerParams::kAdvancedLighting;
  // Must come before the light is drawn, since the recorded inverse is that of the view and the
  // light's placement together.
  glTranslated(1, 2, 3);  // the view
  VeskDrawLight(l, &params);
  ASSERT_EQ(m_lights.spotCount, 1);
  EXPECT_EQ(m_lights.spotLights[0], 0);
  double inner = 0, outer = 0;
  // The angles were set in degrees with mode 0; mode 1 reads them in the radians that
  // VeskGetSpotTexSizeAngle puts through a tangent.
  l->getSpotAngles(1, &inner, &outer);
  EXPECT_EQ(m_lights.spotSizeAngles[0], VeskGetSpotTexSizeAngle(float(outer), 128));
  // The light stood at (0, 0, 5) of the view moved by (1, 2, 3): the
  // inverse takes it back to the origin.
  const Matrix4& back = m_lights.spotInverseModelviews[0];
  // Row 3 of the matrix holds the translation. The light stands at (1, 2, 3 + 5), so with no
  // rotation the inverse is (-1, -2, -8).
  EXPECT_NEAR(back.m[3][0], -1, 1e-9);
  EXPECT_NEAR(back.m[3][1], -2, 1e-9);
  EXPECT_NEAR(back.m[3][2], -8, 1e-9);
  VeskGLContext* c = VeskGLContextCache::FindContext(context->context);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->spotTextures[0].created);
  EXPECT_FLOAT_EQ(c->spotTextures[0].outerAngle, float(outer));
}

TEST_F(GLStateTest, OnlyEightLightsAndNoneInWireframeOrForAmbientAndDisabledLights) {
  params.drawMode = 2;
  // The ninth light finds numbers 0 to 7 taken and must leave both counts at 8.
  for (int i = 0; i < 9; ++i) VeskDrawLight(light(("l" + std::to_string(i)).c_str(), LightX::POINT), &params);
  EXPECT_EQ(m_lights.glLightCount, 8);
  EXPECT_EQ(m_lights.enabledCount, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(m_lights.enabledLights[i], i);

  // A light number above 7 is refused even when asked for directly.
  VeskDrawGLshadingLight(light("extra", LightX::POINT), 8, false);
  EXPECT_EQ(m_lights.enabledCount, 8);

  // Starts the counts from zero, so that any of the next four calls taking a light number would
  // show in the final check.
  m_lights.Reset();
  VeskDrawLight(light("ambient", LightX::AMBIENT), &params);
  LightX* off = light("off", LightX::POINT);
  off->setStatus(1, DAGNode::kDisabled);
  VeskDrawLight(off, &params);
  params.drawMode = 0;
  VeskDrawLight(light("wire", LightX::POINT), &params);
  VeskDrawLight(nullptr, &params);
  EXPECT_EQ(m_lights.glLightCount, 0);
}

// Rows with lit false leave diffuse, specular and shininess empty, as the test returns before
// comparing them; ambient and colour are compared in both kinds.
struct MaterialCase {
  const char* name;
  int style;
  unsigned flags;
  double exponent;
  bool ambientLight;
  unsigned char glFeatures;
  bool lit;
  float ambient[4], diffuse[4], specular[4], shininess, colour[4];
};

void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }

class GLMaterialTest : public GLStateTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(GLMaterialTest, AMaterialSetsLightingAndColours) {
  const MaterialCase& k = GetParam();
  auto* m = new MaterialX(&scene, "m");
  m->setStyle(k.style);
  m->setFlags(k.flags);
  m->setAmbient(Color(0.2f, 0.4f, 0.6f, 1));
  // The alpha of 0.5 is there to be ignored: the rows expect 1 wherever the diffuse colour reaches
  // GL.
  m->setDiffuse(Color(0.8f, 0.6f, 0.4f, 0.5f));
  m->setSpecular(k.exponent, 0.3);
  new ImageMap(&scene, "map");
  m->setColorMap("map");
  params.glFeatures = k.glFeatures;
  // Multiplies the ambient colour per channel: (0.2, 0.4, 0.6) gives (0.1, 0.1, 0.6). Without the
  // ambient flag the diffuse colour takes its place and gives (0.4, 0.15, 0.4).
  Color ambientLight(0.5f, 0.25f, 1.0f, 1.0f);
  // A marker colour, the GREY of the table: lit runs must leave the current colour alone, unlit
  // ones must replace it.
  glColor4f(0.1f, 0.1f, 0.1f, 0.1f);
  VeskGLApplyMaterial(m, k.ambientLight ? &ambientLight : nullptr, &params);
  EXPECT_EQ(bool(glIsEnabled(GL_LIGHTING)), k.lit);
  float v[4];
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, v);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(v[c], k.ambient[c], 1e-6) << "ambient " << c;
  glGetFloatv(GL_CURRENT_COLOR, v);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(v[c], k.colour[c], 1e-6) << "colour " << c;
  if (!k.lit) return;
  // Diffuse is read from the back face and the others from the front, so setting one face only
  // would fail.
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, v);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(v[c], k.diffuse[c], 1e-6) << "diffuse " << c;
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, v);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(v[c], k.specular[c], 1e-6) << "specular " << c;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
  EXPECT_EQ(v[0], k.shininess);
}

constexpr unsigned kAmb = MaterialX::kAmbientFlag, kDif = MaterialX::kDiffuseFlag, kSpec = MaterialX::kSpecularFlag,
                   kMap = MaterialX::kColorMapFlag;
// NaN fails every ordered comparison, so a plain test for "above 128" would let it through to GL;
// the row expects 128.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Macros, because an array member cannot be initialised from another array, only from a brace
// list.
#define NONE \
  { 0, 0, 0, 1 }
#define GREY \
  { 0.1f, 0.1f, 0.1f, 0.1f }

// Without the diffuse flag a lit material is white. An absolute one is unlit and puts its colour
// in the current colour: white while its map is shown, so the map is not tinted, and the diffuse
// colour when textures are switched off.
INSTANTIATE_TEST_SUITE_P(
    Cases, GLMaterialTest,
    ::testing::Values(
        MaterialCase{
            "specular300", 0, kSpec, 300, false, 0, true, NONE, {1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 0.3f}, 128, GREY},
        MaterialCase{
            "specularNaN", 0, kSpec, kNaN, false, 0, true, NONE, {1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 0.3f}, 128, GREY},
        MaterialCase{"specular20",
                     0,
                     kSpec | kDif,
                     20,
                     false,
                     0,
                     true,
                     NONE,
                     {0.8f, 0.6f, 0.4f, 1},
                     {0.3f, 0.3f, 0.3f, 0.3f},
                     20,
                     GREY},
        MaterialCase{"noSpecular", 0, kDif, 20, false, 0, true, NONE, {0.8f, 0.6f, 0.4f, 1}, NONE, 0, GREY},
        MaterialCase{"ownAmbient", 0, kAmb, 20, true, 0, true, {0.1f, 0.1f, 0.6f, 1}, {1, 1, 1, 1}, NONE, 0, GREY},
        MaterialCase{"diffuseAsAmbient",
                     0,
                     kDif,
                     20,
                     true,
                     0,
                     true,
                     {0.4f, 0.15f, 0.4f, 1},
                     {0.8f, 0.6f, 0.4f, 1},
                     NONE,
                     0,
                     GREY},
        MaterialCase{"absolute", MaterialX::ABSOLUTE, kDif, 20, true, 0, false, NONE, {}, {}, 0, {0.8f, 0.6f, 0.4f, 1}},
        MaterialCase{"absoluteMapped",
                     MaterialX::ABSOLUTE,
                     kMap,
                     20,
                     false,
                     ViewerParams::kTextures,
                     false,
                     NONE,
                     {},
                     {},
                     0,
                     {1, 1, 1, 1}},
        MaterialCase{"absoluteMapHidden",
                     MaterialX::ABSOLUTE,
                     kMap,
                     20,
                     false,
                     0,
                     false,
                     NONE,
                     {},
                     {},
                     0,
                     {0.8f, 0.6f, 0.4f, 1}},
        MaterialCase{"cartoon", MaterialX::CARTOON, kDif, 20, false, 0, false, NONE, {}, {}, 0, {1, 1, 1, 1}}));

TEST_F(GLStateTest, TheChecksOfAMaterialFollowItsMapsAndTheShownFeatures) {
  auto* m = new MaterialX(&scene, "m");
  new ImageMap(&scene, "map");
  m->setColorMap("map");
  m->setReflectionMap("map");
  m->setFlags(MaterialX::kColorMapFlag | MaterialX::kReflectionMapFlag);
  params.glFeatures = 0;
  EXPECT_FALSE(VeskCheckHasDecal(m, &params));
  EXPECT_FALSE(VeskCheckNeedsReflMapPass(m, &params));
  EXPECT_FALSE(VeskCheckNeedsTexturedPass(m, &params));
  params.glFeatures = ViewerParams::kTextures | ViewerParams::kReflectionMaps;
  EXPECT_TRUE(VeskCheckHasDecal(m, &params));
  EXPECT_TRUE(VeskCheckNeedsReflMapPass(m, &params));
  EXPECT_TRUE(VeskCheckNeedsTexturedPass(m, &params));
  // The maps are still named, but with their flags off they no longer count.
  m->setFlags(0);
  EXPECT_FALSE(VeskCheckHasDecal(m, &params));
  m_lights.spotCount = 1;
  EXPECT_TRUE(VeskCheckNeedsTexturedPass(m, &params)) << "projected spots texture every run";
  m->setStyle(MaterialX::CARTOON);
  EXPECT_TRUE(VeskCheckHasDecal(m, &params));
  // The spot count is still 1 here, so a null material must answer false even where projected
  // spots would ask for a textured pass.
  EXPECT_FALSE(VeskCheckHasDecal(nullptr, &params));
  EXPECT_FALSE(VeskCheckNeedsTexturedPass(nullptr, &params));
}

}  // namespace
