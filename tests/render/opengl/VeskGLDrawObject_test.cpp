// Objects drawn by the preview into a small offscreen context and checked
// by their pixels: lit faces, flat and smooth shading, outlines in the
// colours of the selection, partial visibility, colour maps and the pool of
// a projected spot light.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "geometry/ObjDB.h"
#include "geometry/PackedObjDB.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/opengl/VeskGLDraw.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/render/opengl/GLObjectTestSupport.h"

namespace {

using gltest::RGBA;

// The view spans 2 units over 64 pixels, so one unit is 32 pixels and pixel x has its centre at (x
// + 0.5) / 32 - 1. The expected positions in the tests rest on this.
constexpr int kSize = 64;

// One offscreen context serves the suite, so GL state survives from test to test. SetUp sets what
// the tests depend on, and the process-wide m_lights and gAnyTrackSolo are reset on both sides of
// a test. Scene and view parameters are new for each test.
class GLDrawObjectTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { context = std::make_unique<gltest::OffscreenContext>(kSize, kSize); }
  static void TearDownTestSuite() { context.reset(); }

  void SetUp() override {
    ASSERT_TRUE(context->makeCurrent()) << "no OpenGL through EGL, error " << aglGetError();
    new MaterialX(&scene, "defaultMtl");
    // One scene unit to half the view: x and y from -1 to 1, looking down -z.
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Drawing in several passes changes this function for a while. Tests below compare against
    // GL_LEQUAL afterwards, so the value here and there must match.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE);
    // No global ambient light, or unlit areas would not come out as the exact 0 that several tests
    // expect. GL's own default is 0.2.
    const float none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    for (int i = 0; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    m_lights.Reset();
    gAnyTrackSolo = false;
    params.overlayFlags = 0;
  }

  void TearDown() override {
    VeskDeleteGLContext(context->context);
    icacheExternalClear();
    SetGLRenderHooks(GLRenderHooks());
    gAnyTrackSolo = false;
    m_lights.Reset();
  }

  MaterialX* material(const char* name, const Color& diffuse, int style = MaterialX::STANDARD,
                      unsigned flags = MaterialX::kDiffuseFlag) {
    auto* m = new MaterialX(&scene, name);
    m->setDiffuse(diffuse);
    m->setStyle(style);
    m->setFlags(flags);
    return m;
  }

  // A square in the plane z = 0 facing the viewer, between -half and half,
  // as cells x cells quadrilaterals with texture coordinates 0 to 1 across
  // the whole.
  ObjectP* square(const char* name, double half, const char* materialName, int cells = 1) {
    auto* p = new ObjectP(&scene, name);
    ObjDB& mesh = p->getMesh();
    const int normal = mesh.addNormal(Vector3(0, 0, 1));
    // The vertices go in row by row, so the one at column i of row j has the index j * (cells + 1)
    // + i. They share one normal.
    for (int j = 0; j <= cells; ++j)
      for (int i = 0; i <= cells; ++i) {
        const double u = double(i) / cells, v = double(j) / cells;
        mesh.addVertex(Vector3(-half + 2 * half * u, -half + 2 * half * v, 0));
        mesh.addTextureVertex(Vector3(u, v, 0));
      }
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        const int a = j * (cells + 1) + i;
        // Counter-clockwise as seen by the viewer. With one cell a is 0 and the corners are 0, 1,
        // 3, 2.
        const int v[4] = {a, a + 1, a + cells + 2, a + cells + 1};
        const int n[4] = {normal, normal, normal, normal};
        mesh.addElement(0, 0, 4, v, 4, v, 4, n, -1);
      }
    p->setMtlListName(0, materialName, true);
    // The vertices were written straight into the mesh, so the object is told here that its bounds
    // and world data are out of date.
    p->makeDirty(Object::kBoundsStale | Object::kWorldStale);
    return p;
  }

  LightX* light(const char* name, int type, const Vector3& eye, const Vector3& target) {
    auto* l = new LightX(&scene, name);
    l->setLightType(type);
    l->setCameraMode(Camera::LOOKAT);
    l->setEye(eye);
    l->setTarget(target);
    return l;
  }

  // A new frame: cleared, the light set, the object drawn.
  std::vector<uint8_t> drawLit(Object* object, Light* light) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Light slots are counted in m_lights. Without the reset, the second pass of a loop would
    // start from the count of the first.
    m_lights.Reset();
    VeskDrawLight(light, &params);
    return draw(object);
  }

  std::vector<uint8_t> draw(Object* object, Color* ambient = nullptr) {
    VeskDrawObject(object, &params, ambient);
    return context->read();
  }

  static RGBA at(const std::vector<uint8_t>& image, int x, int y) { return gltest::pixel(image, kSize, x, y); }

  static int count(const std::vector<uint8_t>& image, const RGBA& colour) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const RGBA p = at(image, x, y);
        // The comparison counts as 1 or 0. A channel may be off by 1 for rounding, and alpha is
        // not looked at.
        n += std::abs(p.r - colour.r) <= 1 && std::abs(p.g - colour.g) <= 1 && std::abs(p.b - colour.b) <= 1;
      }
    return n;
  }

  static inline std::unique_ptr<gltest::OffscreenContext> context;
  SceneX scene;
  ViewerParams params;
};

void expectNear(const RGBA& got, const RGBA& want, int tolerance, const std::string& where) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

TEST_F(GLDrawObjectTest, ALitCubeShowsItsFaceByTheAngleOfTheLightFlatAndSmooth) {
  // A sun 60 degrees above the view direction: the front face takes half.
  light("sun", LightX::DIRECTIONAL, Vector3(0, std::sin(M_PI / 3), std::cos(M_PI / 3)), Vector3::zero());
  material("clay", Color(0.8f, 0.4f, 0.2f));
  auto* cube = new ObjectP(&scene, "cube");
  cube->setPrimitiveType(ObjectP::kCube);
  cube->setPrimVal1(1.0);
  cube->setPrimVal2(1.0);
  cube->setPrimVal3(1.0);
  for (int slot = 0; slot < ObjectP::kSlots; ++slot) cube->setMtlListName(slot, "clay", true);
  cube->makeDirty(Object::kMeshStale | Object::kBoundsStale | Object::kWorldStale);
  // 1 is flat and 2 is smooth shading. On a plane face under a directional light both must give
  // the same colour.
  for (int mode : {1, 2}) {
    SCOPED_TRACE("draw mode " + std::to_string(mode));
    params.drawMode = static_cast<unsigned char>(mode);
    std::vector<uint8_t> image = drawLit(cube, dynamic_cast<Light*>(scene.light(0)));
    EXPECT_EQ(m_lights.enabledCount, 1);
    // The sun is 60 degrees off the face's normal and cos 60 is 0.5: 0.8 * 0.5 * 255 = 102, 0.4
    // gives 51 and 0.2 gives 25.5.
    expectNear(at(image, 32, 32), RGBA{102, 51, 26, 255}, 2, "front face centre");
    // A side of 1 unit is 32 pixels, from 16 to 48 around the middle of the view. That puts (20,
    // 44) on the face and (4, 4) beside it.
    expectNear(at(image, 20, 44), RGBA{102, 51, 26, 255}, 2, "front face corner");
    expectNear(at(image, 4, 4), RGBA{0, 0, 0, 255}, 0, "outside");
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "lighting is left off after an object";
  }
}

TEST_F(GLDrawObjectTest, SmoothShadingVariesAcrossAFaceThatFlatShadingKeepsUniform) {
  // A point light close in front of one corner lights the square's corners
  // unevenly.
  light("bulb", LightX::POINT, Vector3(0.9, 0.9, -0.7), Vector3(0.9, 0.9, -2));
  // The eye above is at z = -0.7 and looks down -z, and the GL light stands one unit behind its
  // eye. That puts it at z = 0.3, in front of the square.
  material("white", Color(1, 1, 1));
  ObjectP* face = square("face", 0.9, "white");
  for (int mode : {1, 2}) {
    params.drawMode = static_cast<unsigned char>(mode);
    std::vector<uint8_t> image = drawLit(face, dynamic_cast<Light*>(scene.light(0)));
    std::set<int> shades;
    for (int y = 8; y < 56; y += 4)
      for (int x = 8; x < 56; x += 4) shades.insert(at(image, x, y).r);
    if (mode == 1)
      EXPECT_EQ(shades.size(), 1u) << "flat";
    else
      EXPECT_GT(shades.size(), 8u) << "smooth";
    // Without this a black face would pass as flat.
    EXPECT_GT(*shades.rbegin(), 0) << "mode " << mode;
  }
}

struct SelectionCase {
  const char* name;
  int state;  // 0 none, 1 active, 2 selected not active, 3 parent selected
  bool decorations;
  // A pointer to member, since the table is built before there is a ViewerParams to take the
  // colour from.
  Color ViewerParams::*box;  // null: no box colour shows
  bool playing = false;      // the animation plays back: no bounds drawn
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class GLWireframeTest : public GLDrawObjectTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(GLWireframeTest, OutlinesTakeTheColourOfTheSelectionState) {
  const SelectionCase& k = GetParam();
  // Static because the hook below is a lambda without captures; the assignment sets it again for
  // each case.
  static bool playing = false;
  playing = k.playing;
  GLRenderHooks hooks;
  hooks.animationPlaying = [] { return playing; };
  SetGLRenderHooks(hooks);
  params.drawMode = 0;
  params.overlayFlags = k.decorations ? ViewerParams::kDecorations : 0;
  params.wireColor = Color(1, 1, 1, 1);
  params.activeColor = Color(1, 0, 0, 1);
  params.selectedColor = Color(0, 1, 0, 1);
  params.groupChildColor = Color(0, 0, 1, 1);
  // A triangle: its bounding box has two edges the triangle lacks.
  auto* tri = new ObjectP(&scene, "tri");
  ObjDB& mesh = tri->getMesh();
  // The right angle is at the lower left, so the hypotenuse crosses the bounding box, and the
  // box's right and top edges belong to the box alone. The short sides are 1.6 units, about 51
  // pixels.
  const int v[3] = {mesh.addVertex(Vector3(-0.8, -0.8, 0)), mesh.addVertex(Vector3(0.8, -0.8, 0)),
                    mesh.addVertex(Vector3(-0.8, 0.8, 0))};
  mesh.addElement(0, 0, 3, v, 0, nullptr, 0, nullptr, -1);
  tri->setMtlListName(0, "defaultMtl", true);
  tri->makeDirty(Object::kBoundsStale | Object::kWorldStale);
  auto* other = new ObjectP(&scene, "other");
  auto* group = new Group(&scene, "grp");
  if (k.state == 1) scene.select(tri);
  if (k.state == 2) {
    // The other object is selected first and stays the active one, so tri is selected without
    // being active.
    scene.select(other);
    scene.selectAdd(tri);
  }
  if (k.state == 3) {
    tri->setParent("grp");
    scene.select(group);
  }
  std::vector<uint8_t> image = draw(tri);
  const Color box = k.box ? params.*k.box : params.wireColor;
  // The outline has three quarters of the box colour, which lets the two be counted apart: active
  // red gives 255 for the box and 191 for the lines. Without a box colour the plain wire colour is
  // expected.
  const Color line = k.box ? Color(0.75f * box.r, 0.75f * box.g, 0.75f * box.b, 1) : params.wireColor;
  const RGBA boxRGB{int(box.r * 255), int(box.g * 255), int(box.b * 255), 255};
  const RGBA lineRGB{int(line.r * 255), int(line.g * 255), int(line.b * 255), 255};
  // The hypotenuse is the triangle's alone.
  EXPECT_GT(count(image, lineRGB), 40);
  if (k.box && k.playing) {
    EXPECT_EQ(count(image, boxRGB), 0) << "no bounds while the animation plays";
  } else if (k.box) {
    EXPECT_GT(count(image, boxRGB), 60) << "the two box edges the triangle lacks";
    EXPECT_EQ(count(image, RGBA{255, 255, 255, 255}), 0) << "no wire colour";
  } else {
    // Only the outline and the background show.
    EXPECT_EQ(count(image, lineRGB) + count(image, RGBA{0, 0, 0, 255}), kSize * kSize);
    EXPECT_EQ(at(image, 60, 60), (RGBA{0, 0, 0, 255})) << "no box";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GLWireframeTest,
                         ::testing::Values(SelectionCase{"unselected", 0, true, nullptr},
                                           SelectionCase{"active", 1, true, &ViewerParams::activeColor},
                                           SelectionCase{"selected", 2, true, &ViewerParams::selectedColor},
                                           SelectionCase{"groupChild", 3, true, &ViewerParams::groupChildColor},
                                           SelectionCase{"activeWithoutDecorations", 1, false, nullptr},
                                           SelectionCase{"activeWhilePlaying", 1, true, &ViewerParams::activeColor,
                                                         true}));

struct VisibilityCase {
  double visibility;
  bool ghost;
  // What the objectSolo hook answers. With ghost set, 1 leaves the object thinned out and 2 draws
  // it whole.
  int solo;
  int drawnPerSixteen;  // of the pixels
  int renderMode = 0;
  bool rendered = true;  // not left out of renders
};

void PrintTo(const VisibilityCase& c, std::ostream* os) {
  *os << "visibility " << c.visibility << (c.ghost ? " ghost" : "") << " solo " << c.solo << " render mode "
      << c.renderMode << (c.rendered ? "" : " not rendered");
}

class GLVisibilityTest : public GLDrawObjectTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(GLVisibilityTest, PartlyVisibleObjectsAreStippled) {
  const VisibilityCase& k = GetParam();
  static int solo = 1;
  solo = k.solo;
  GLRenderHooks hooks;
  hooks.objectSolo = [](Object*) { return solo; };
  SetGLRenderHooks(hooks);
  gAnyTrackSolo = k.ghost;
  // ABSOLUTE is drawn without lights, so a pixel is pure white or untouched background.
  material("flat", Color(1, 1, 1), MaterialX::ABSOLUTE);
  // A half size of 1.5 reaches beyond the view on its four sides, so the face covers the 4096
  // pixels and missing ones are due to the visibility.
  ObjectP* face = square("face", 1.5, "flat");
  face->setVisibility(k.visibility);
  if (!k.rendered) face->setStatus(1, DAGNode::kNotRendered);
  params.renderMode = k.renderMode;
  std::vector<uint8_t> image = draw(face);
  // A GL stipple pattern is 32 by 32 pixels and fits the view exactly twice each way, so the count
  // is exact: 4 of 16 gives 4096 / 16 * 4 = 1024.
  EXPECT_EQ(count(image, RGBA{255, 255, 255, 255}), kSize * kSize / 16 * k.drawnPerSixteen);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
}

// Visibility is drawn in steps: 0.1 gives 1 of 16, 0.3 gives 2, 0.6 gives 4 and 0.8 gives 8. With
// ghost set and solo 1 the object shows 4 of 16 whether its visibility is 1.0 or 0.3. In render
// mode 1 these cases have no steps: 1.0 is drawn whole, 0.9 not at all, and an object left out of
// renders disappears.
INSTANTIATE_TEST_SUITE_P(Cases, GLVisibilityTest,
                         ::testing::Values(VisibilityCase{0.0, false, 1, 0}, VisibilityCase{0.1, false, 1, 1},
                                           VisibilityCase{0.3, false, 1, 2}, VisibilityCase{0.6, false, 1, 4},
                                           VisibilityCase{0.8, false, 1, 8}, VisibilityCase{1.0, false, 1, 16},
                                           VisibilityCase{1.0, true, 1, 4}, VisibilityCase{0.3, true, 1, 4},
                                           VisibilityCase{1.0, true, 2, 16}, VisibilityCase{1.0, false, 1, 16, 1, true},
                                           VisibilityCase{0.9, false, 1, 0, 1, true},
                                           VisibilityCase{1.0, false, 1, 0, 1, false},
                                           VisibilityCase{1.0, false, 1, 16, 0, false}));

TEST_F(GLDrawObjectTest, AColourMapShowsOnItsFaceWhenTexturesAreShown) {
  // Bottom row red, green; top row blue, yellow.
  gltest::addHostImage("|quad", 2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF}, false);
  auto* map = new ImageMap(&scene, "quadMap");
  AFileSpec file("|quad", 0, 0);
  map->setFSpec(file);
  for (int style : {MaterialX::ABSOLUTE, MaterialX::STANDARD}) {
    SCOPED_TRACE(style == MaterialX::ABSOLUTE ? "absolute" : "standard");
    const std::string name = "paper" + std::to_string(style);
    MaterialX* m =
        material(name.c_str(), Color(0.5f, 0.5f, 0.5f), style, MaterialX::kDiffuseFlag | MaterialX::kColorMapFlag);
    m->setColorMap("quadMap");
    ObjectP* face = square(("face" + name).c_str(), 1.5, name.c_str());
    // A standard material is lit: a sun straight on shows the texture whole.
    LightX* sun = light("sun", LightX::DIRECTIONAL, Vector3(0, 0, 5), Vector3::zero());
    for (bool textures : {true, false}) {
      params.glFeatures = textures ? ViewerParams::kTextures : 0;
      std::vector<uint8_t> image = drawLit(face, sun);
      if (textures) {
        // Pixel 16 is at u = (16.5 / 32 - 1 + 1.5) / 3 = 0.34 and pixel 48 at 0.67, one in each
        // half of the 2 x 2 image. These lie off the texel centres at 0.25 and 0.75, so pure
        // colours also show that neighbouring texels are not blended.
        expectNear(at(image, 16, 16), RGBA{255, 0, 0, 255}, 1, "lower left");
        expectNear(at(image, 48, 16), RGBA{0, 255, 0, 255}, 1, "lower right");
        expectNear(at(image, 16, 48), RGBA{0, 0, 255, 255}, 1, "upper left");
        expectNear(at(image, 48, 48), RGBA{255, 255, 0, 255}, 1, "upper right");
      } else {
        // 0.5 * 255 is 127.5. The sun shines along the normal, so the lit material is not dimmed
        // either.
        expectNear(at(image, 16, 16), RGBA{128, 128, 128, 255}, 1, "the diffuse colour");
        expectNear(at(image, 48, 48), RGBA{128, 128, 128, 255}, 1, "the diffuse colour");
      }
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
    // The next round makes another light called sun, so this one leaves the scene first.
    delete sun;
  }
}

TEST_F(GLDrawObjectTest, AProjectedSpotLightDrawsItsPoolWithTheFalloffBetweenItsAngles) {
  // The light's projection starts at its eye point, 4 units above the floor;
  // its GL light stands one unit further back.
  LightX* spot = light("spot", LightX::SPOT, Vector3(0, 0, 4), Vector3::zero());
  // The inner and outer angles, 4 and 8 degrees, are measured from the axis. On a floor 4 units
  // away they give radii of 0.28 and 0.56 units, or 9 and 18 pixels.
  spot->setSpotAngles(0, 4.0, 8.0);
  material("white", Color(1, 1, 1));
  // Lighting is worked out at the vertices: a fine grid shows the cone.
  ObjectP* floor = square("floor", 1.5, "white", 16);
  auto radius = [](double distance, double degrees) { return distance * std::tan(degrees * M_PI / 180); };
  // The view moves the scene half a unit to the right, as a camera does:
  // eye coordinates are not the floor's own. The pool's centre shows at
  // pixel column 48; radii are measured from it to the left.
  const int cx = 48;
  auto shade = [&](const std::vector<uint8_t>& image, double r) { return at(image, int(cx - r * 32), 32).r; };
  for (bool projected : {true, false}) {
    SCOPED_TRACE(projected ? "projected" : "GL spot");
    params.glFeatures = projected ? ViewerParams::kAdvancedLighting : 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // Set before the light is drawn because GL transforms a light's position by the modelview
    // matrix in force at that moment; light and floor thus move together. 0.5 units are 16 pixels,
    // hence column 32 + 16 = 48.
    glTranslated(0.5, 0, -3);
    m_lights.Reset();
    VeskDrawLight(spot, &params);
    EXPECT_EQ(m_lights.spotCount, projected ? 1 : 0);
    std::vector<uint8_t> image = draw(floor);
    EXPECT_GT(at(image, cx, 32).r, 240) << "the centre of the pool";
    EXPECT_EQ(at(image, 2, 2).r, 0) << "far corner";
    if (!projected) {
      // The GL light is 5 units from the floor, not 4: 5 * tan 4 degrees is 0.35, and 0.6 of that
      // is about 7 pixels left of the centre.
      EXPECT_GT(shade(image, radius(5, 4) * 0.6), 230) << "inside the inner cone";
      EXPECT_EQ(shade(image, 1.0), 0) << "outside the cutoff";
      continue;
    }
    EXPECT_GT(shade(image, radius(4, 4) * 0.6), 230) << "inside the inner cone";
    EXPECT_EQ(shade(image, radius(4, 8) * 1.15), 0) << "outside the outer cone";
    // Between the cones the light falls off outwards, the same all round
    // (the smaller levels of the texture darken it somewhat).
    const double mid = radius(4, 6);
    EXPECT_GT(shade(image, mid), 30);
    EXPECT_LT(shade(image, mid), 220);
    // At 6 degrees the radius is 0.42 units, about 13 pixels. Row 32 + 13 = 45 lies above the
    // centre and 63 - 45 = 18 mirrors it below, as the rows run from 0 to 63.
    const int y = int(32 + mid * 32);
    EXPECT_NEAR(at(image, cx, y).r, shade(image, mid), 3) << "above the centre";
    EXPECT_NEAR(at(image, cx, 63 - y).r, shade(image, mid), 3) << "below the centre";
    for (int i = cx; i > 0; --i) EXPECT_GE(at(image, i, 32).r, at(image, i - 1, 32).r) << "at " << i;
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL) << "the passes put back the depth test";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    // Entries 0 and 12 are the x scale and the x shift of the column-major matrix. At 1 and 0 they
    // show that the light's projection has been taken off again; left in place it would distort
    // the texture coordinates of later objects.
    GLdouble texture[16];
    glGetDoublev(GL_TEXTURE_MATRIX, texture);
    EXPECT_EQ(texture[0], 1.0);
    EXPECT_EQ(texture[12], 0.0);
  }
}

TEST_F(GLDrawObjectTest, AReflectionMapAddsItsColourByTheReflectivity) {
  gltest::addHostImage("|sky", 1, 1, {0x0000FFFF}, false);
  auto* map = new ImageMap(&scene, "sky");
  AFileSpec file("|sky", 0, 0);
  map->setFSpec(file);
  MaterialX* chrome = material("chrome", Color(0.2f, 0.2f, 0.2f), MaterialX::STANDARD,
                               MaterialX::kDiffuseFlag | MaterialX::kReflectionMapFlag);
  chrome->setReflectionMap("sky");
  chrome->setReflectivity(0.5);
  ObjectP* face = square("face", 1.5, "chrome");
  LightX* sun = light("sun", LightX::DIRECTIONAL, Vector3(0, 0, 5), Vector3::zero());
  for (bool shown : {true, false}) {
    params.glFeatures = shown ? ViewerParams::kReflectionMaps : 0;
    std::vector<uint8_t> image = drawLit(face, sun);
    // The diffuse part is 0.2 * 255 = 51 per channel. The sky adds half of its blue: 51 + 127.5 =
    // 178.5.
    const RGBA want = shown ? RGBA{51, 51, 179, 255} : RGBA{51, 51, 51, 255};
    expectNear(at(image, 32, 32), want, 2, shown ? "reflecting" : "reflections hidden");
    EXPECT_EQ(at(image, 32, 32).a, 255) << "the reflection leaves alpha alone";
  }
  GLint depthFunc = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  EXPECT_EQ(depthFunc, GL_LEQUAL);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
}

TEST_F(GLDrawObjectTest, ACartoonMaterialIsDrawnUnlitThroughItsRamp) {
  const Color red(0.8f, 0.2f, 0.2f);
  material("toon", red, MaterialX::CARTOON);
  ObjectP* face = square("face", 1.5, "toon");
  float ramp[64 * 3];
  MaterialX::getCartoonTexture(red, 64, ramp);
  // Drawn without a light being set up; a lit face would come out black.
  std::vector<uint8_t> image = draw(face);
  for (int x : {3, 20, 31, 44, 60}) {
    // The square's u runs from 0 to 1 across -1.5 to 1.5.
    const double u = ((x + 0.5) / 32 - 1 + 1.5) / 3;
    // For x = 31, u is 0.495 and picks texel 31. The view shows u from 1/6 to 5/6, so the ends of
    // the ramp are not reached.
    const float* t = ramp + 3 * int(u * 64);
    expectNear(at(image, x, 32), RGBA{int(t[0] * 255 + 0.5f), int(t[1] * 255 + 0.5f), int(t[2] * 255 + 0.5f), 255}, 2,
               "column " + std::to_string(x));
  }
  EXPECT_NE(at(image, 3, 32), at(image, 60, 32)) << "the ramp changes across the face";
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
}

TEST_F(GLDrawObjectTest, AColourMapUnderAProjectedSpotColoursOnlyThePool) {
  gltest::addHostImage("|green", 1, 1, {0x00FF00FF}, false);
  auto* map = new ImageMap(&scene, "greenMap");
  AFileSpec file("|green", 0, 0);
  map->setFSpec(file);
  MaterialX* m =
      material("painted", Color(1, 1, 1), MaterialX::STANDARD, MaterialX::kDiffuseFlag | MaterialX::kColorMapFlag);
  m->setColorMap("greenMap");
  ObjectP* floor = square("floor", 1.5, "painted", 16);
  LightX* spot = light("spot", LightX::SPOT, Vector3(0, 0, 4), Vector3::zero());
  spot->setSpotAngles(0, 4.0, 8.0);
  params.glFeatures = ViewerParams::kAdvancedLighting | ViewerParams::kTextures;
  std::vector<uint8_t> image = drawLit(floor, spot);
  // The decal multiplies the pool's white light by the map's green.
  const RGBA centre = at(image, 32, 32);
  EXPECT_LT(centre.r, 10);
  EXPECT_GT(centre.g, 230);
  EXPECT_LT(centre.b, 10);
  // Column 60 is 0.89 units from the centre, beyond the outer radius of 0.56.
  EXPECT_EQ(at(image, 60, 32), (RGBA{0, 0, 0, 255})) << "outside the pool";
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GLDrawObjectTest, CartoonCoordinatesFollowTheSecondLightOfTheScene) {
  material("toon", Color(0.8f, 0.2f, 0.2f), MaterialX::CARTOON);
  light("first", LightX::POINT, Vector3(0, 0, 5), Vector3::zero());
  // Collects the distinct u values of the packed vertices. It reads what a draw has packed, so the
  // object is drawn first; without packed geometry the set is empty.
  auto coordinates = [](Object* object) {
    int kind = 0;
    unsigned stamp = 0;
    PackedObjDB* packed = object->packedGeometry(kind, stamp);
    std::set<float> us;
    for (int i = 0; packed && i < packed->vertices.count; ++i) us.insert(packed->vertices.data[i].u);
    return us;
  };
  // With one light the mesh keeps its own coordinates.
  ObjectP* alone = square("alone", 1.5, "toon");
  draw(alone);
  EXPECT_EQ(coordinates(alone), (std::set<float>{0.0f, 1.0f}));

  // The second light stands at (3, 0, 4) + (0.6, 0, 0.8): seen along that
  // direction the square's normal gives 0.8 everywhere.
  light("second", LightX::DIRECTIONAL, Vector3(3, 0, 4), Vector3::zero());
  ObjectP* lit = square("lit", 1.5, "toon");
  draw(lit);
  const std::set<float> us = coordinates(lit);
  ASSERT_EQ(us.size(), 1u);
  EXPECT_NEAR(*us.begin(), 0.8f, 1e-5);
  int kind = 0;
  unsigned stamp = 0;
  lit->packedGeometry(kind, stamp);
  EXPECT_EQ(kind, 1);
  EXPECT_LT(stamp, lit->getTimeStamp()) << "packed again at every draw while it follows the light";
}

TEST_F(GLDrawObjectTest, MaterialRunsAreAppliedWhereTheMaterialIndexChanges) {
  auto* p = new ObjectP(&scene, "strip");
  ObjDB& mesh = p->getMesh();
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = mesh.addVertex(Vector3(i % 2, i / 2, 0));
  // Properties 0 0 1 1 0 with a line of property 0 among the first ones.
  const int props[] = {0, 0, 1, 1, 0};
  for (int e = 0; e < 5; ++e) {
    // The elements share the same corners because only the order of their properties matters here;
    // no pixels are compared.
    mesh.addElement(0, props[e], 3, v, 0, nullptr, 0, nullptr, -1);
    if (e == 0) mesh.addElement(1, 0, 2, v, 0, nullptr, 0, nullptr, -1);
  }
  PackedObjDB packed;
  packed.pack(mesh, nullptr, nullptr, nullptr);
  ASSERT_EQ(packed.primitives.count, 6);
  static std::vector<int> calls;
  static int answer = 0;
  calls.clear();
  // Answers true, false, true in turn. A run whose material is refused must not end the walk, so
  // three calls are still expected.
  VeskGLApplyFunc record = [](Object*, MaterialX*, VeskGLPassData*) {
    calls.push_back(answer);
    return answer++ % 2 == 0;
  };
  VeskGLPassData data;
  data.params = &params;
  // The runs are walked between this call and VeskEndGLPackedObj, after which the vertex array
  // must be switched off again, as checked last.
  VeskBeginGLPackedObj(&packed);
  IteratePrims(p, &packed, true, 0, &data, record);
  EXPECT_EQ(calls.size(), 3u) << "polygon runs 0 0 | 1 1 | 0";
  calls.clear();
  IteratePrims(p, &packed, false, 0, &data, record);
  // The line sits between the first two polygons and has their property, so it starts no run of
  // its own.
  EXPECT_EQ(calls.size(), 3u) << "the line belongs to the first run";
  VeskEndGLPackedObj();
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

}  // namespace
