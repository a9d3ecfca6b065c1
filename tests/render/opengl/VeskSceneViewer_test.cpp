// The preview frame drawn by itself (objects and lights are drawn by other
// code): camera, background plate, ground grid, crosshairs, light icons and
// the window-space overlays, as reference images under
// tests/fixtures/render/opengl/ (HALVOREN_REGENERATE_FIXTURES=1 makes them
// again; look at them before keeping them), and the frame's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "core/ScopeGuard.h"
#include "animation/AnimElementCache.h"
#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTransition.h"
#include "core/WaitCursor.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskSceneViewer.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"
#include "tests/render/opengl/GLTestContext.h"

namespace {

constexpr int kW = 96, kH = 64;

// A scene seen from above and in front, in a 96 x 64 view, with nothing
// on by default but the settings each case turns on.
struct Preview {
  SceneX scene;
  ViewerParams params;
  CameraX* camera = nullptr;

  Preview() {
    params.viewWidth = kW;
    params.viewHeight = kH;
    params.overlayFlags = 0;
    camera = new CameraX(&scene, "dflt_cam");
    camera->setCameraMode(Camera::LOOKAT);
    camera->setEye(Vector3(0, 300, 600));
    camera->setTarget(Vector3(0, 0, 0));
    camera->setFieldOfView(50);
    camera->setAspectRatio(double(kW) / kH);
  }

  LightX* light(const char* name, int type, const Vector3& eye, const Color& colour, double intensity) {
    auto* l = new LightX(&scene, name);
    l->setLightType(type);
    l->setCameraMode(Camera::LOOKAT);
    l->setEye(eye);
    l->setTarget(Vector3(0, 0, 0));
    l->setColor(colour);
    l->setIntensity(intensity);
    return l;
  }

  int frame(WaitCursor* busy = nullptr) { return VeskSceneViewer(&scene, &params, busy, nullptr, 1.0, true); }
};

// The offline-camera hooks of one test.
GLuint gOfflineTexture = 0;
unsigned int offlineTexture(int* w, int* h) {
  *w = 24;
  *h = 8;
  return gOfflineTexture;
}

// Hooks installed for the length of a test.
struct HooksScope {
  explicit HooksScope(const GLRenderHooks& hooks) : saved(GetGLRenderHooks()) { SetGLRenderHooks(hooks); }
  ~HooksScope() { SetGLRenderHooks(saved); }
  GLRenderHooks saved;
};

struct ReferenceCase {
  const char* name;
  std::function<void(Preview&)> setUp;
  bool overlays;  // the crop area and guides drawn over the frame
};

const ReferenceCase kReferences[] = {
    // The camera's view of the ground grid: 60 lines a side each way and
    // the darker axes, in perspective.
    {"frame_ground_grid", [](Preview& p) { p.params.overlayFlags = ViewerParams::kGroundGrid; }, false},
    // The checker plate behind everything, filling the view, squares of
    // (229, 229, 229) and (189, 189, 189) 8 pixels wide.
    {"frame_checker_plate",
     [](Preview& p) {
       p.params.overlayFlags = ViewerParams::kDecorations;
       p.params.alphaCheckers = true;
       // Half-pixel jitter would put every pixel centre on a texel edge,
       // where nearest sampling may round either way.
       p.params.jitterX = p.params.jitterY = 0.25;
     },
     false},
    // A red crosshair at the origin of a selected group placed right of
    // the centre, and none for a group that is not selected.
    {"frame_crosshairs",
     [](Preview& p) {
       p.params.overlayFlags = ViewerParams::kDecorations;
       auto* group = new Group(&p.scene, "picked");
       group->localTransform().setTranslation(Vector3(120, 0, 0));
       p.scene.select(group);
       new Group(&p.scene, "other");
     },
     false},
    // A bright white sun (grey 0.95, turned like the light, at the
    // origin), a red spot cone right and a dim point light (grey 0.1) left.
    {"frame_light_icons",
     [](Preview& p) {
       p.params.overlayFlags = ViewerParams::kLightIcons;
       p.params.bgColor = Color(0.35f, 0.4f, 0.5f);
       p.light("sun", LightX::DIRECTIONAL, Vector3(-300, 300, 300), Color(1, 1, 1), 2);
       p.light("spot", LightX::SPOT, Vector3(250, 150, 0), Color(1, 0, 0), 1)->setSpotAngles(0, 20, 30);
       p.light("bulb", LightX::POINT, Vector3(-200, 60, 100), Color(0.05f, 0.05f, 0.05f), 1);
       p.light("fill", LightX::AMBIENT, Vector3(0, 0, 0), Color(1, 1, 1), 1);
     },
     false},
    // Objects lit by the scene's lights over the ground grid: a clay cube
    // lit from the upper left and a blue ball in the red spot's pool at the
    // right, the unselected ones outlined in nothing (smooth shading).
    {"frame_lit_objects",
     [](Preview& p) {
       p.params.overlayFlags = ViewerParams::kGroundGrid;
       p.params.glFeatures = ViewerParams::kAdvancedLighting;
       p.light("sun", LightX::DIRECTIONAL, Vector3(-300, 400, 300), Color(1, 1, 1), 0.8);
       p.light("spot", LightX::SPOT, Vector3(260, 300, 100), Color(1, 0.3f, 0.3f), 1)->setSpotAngles(0, 15, 25);
       p.light("fill", LightX::AMBIENT, Vector3(0, 0, 0), Color(1, 1, 1), 0.2);
       new MaterialX(&p.scene, "defaultMtl");
       for (auto [name, colour] : {std::pair{"clay", Color(0.8f, 0.45f, 0.3f)}, {"blue", Color(0.3f, 0.5f, 0.9f)}}) {
         auto* m = new MaterialX(&p.scene, name);
         m->setDiffuse(colour);
       }
       auto primitive = [&p](const char* name, int kind, double size, const char* material, const Vector3& at) {
         auto* o = new ObjectP(&p.scene, name);
         o->setPrimitiveType(kind);
         o->setPrimVal1(size);
         o->setPrimVal2(size);
         o->setPrimVal3(size);
         for (int slot = 0; slot < ObjectP::kSlots; ++slot) o->setMtlListName(slot, material, true);
         o->localTransform().setTranslation(at);
         o->localTransform().setRotation(Vector3(0, 30, 0));
         o->makeDirty(Object::kMeshStale | Object::kBoundsStale | Object::kWorldStale);
       };
       primitive("cube", ObjectP::kCube, 160, "clay", Vector3(-110, 80, 0));
       primitive("ball", ObjectP::kSphere, 90, "blue", Vector3(150, 90, 0));
     },
     false},
    // A 96 x 40 render area: bars above and below shaded, with the action-
    // and title-safe frames, the thirds and the centre cross.
    {"overlay_crop_safe_thirds",
     [](Preview& p) {
       p.params.cropWidth = kW;
       p.params.cropHeight = 40;
       p.params.actionSafe = p.params.titleSafe = p.params.lowerThird = p.params.upperThird = true;
     },
     true},
    // A 72 x 64 render area: bars left and right, the 12-field grid and the
    // 4:3 area inside.
    {"overlay_12field_4x3",
     [](Preview& p) {
       p.params.cropWidth = 72;
       p.params.cropHeight = kH;
       p.params.grid12Field = p.params.show4x3In16x9 = true;
     },
     true},
};

}  // namespace

TEST(VeskSceneViewer, DrawsTheReferenceFrames) {
  REQUIRE_GL(kW, kH);
  for (const ReferenceCase& c : kReferences) {
    SCOPED_TRACE(c.name);
    Preview p;
    c.setUp(p);
    ASSERT_EQ(p.frame(), 0);
    if (c.overlays) {
      VeskDrawCropArea(&p.params);
      VeskDrawGridOverlays(&p.params);
    }
    EXPECT_TRUE(gltest::matchesReference(c.name, gltest::readPixels(kW, kH)));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

TEST(VeskSceneViewer, DrawsTheOfflineCameraMarker) {
  // Large enough for the marker's 27-pixel bands to stand apart.
  REQUIRE_GL(128, 96);
  // A label texture: white letters would show; a plain white bar will do.
  const std::vector<unsigned char> white(24 * 8 * 4, 255);
  glGenTextures(1, &gOfflineTexture);
  glBindTexture(GL_TEXTURE_2D, gOfflineTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 24, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  ScopeExit dropTexture([] { glDeleteTextures(1, &gOfflineTexture); });
  GLRenderHooks hooks;
  hooks.cameraOffline = [] { return true; };
  hooks.offlineTexture = offlineTexture;
  HooksScope scope(hooks);

  Preview p;
  p.params.viewWidth = 128;
  p.params.viewHeight = 96;
  p.params.bgColor = Color(0.2f, 0.2f, 0.2f);
  p.params.cropWidth = 128;
  p.params.cropHeight = 72;
  ASSERT_EQ(p.frame(), 0);
  VeskDrawGridOverlays(&p.params);
  EXPECT_TRUE(gltest::matchesReference("overlay_offline_marker", gltest::readPixels(128, 96)));
}

TEST(VeskSceneViewer, ASceneWithoutACameraDrawsNothing) {
  REQUIRE_GL(kW, kH);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SceneX scene;
  ViewerParams params;
  EXPECT_EQ(VeskSceneViewer(&scene, &params, nullptr, nullptr, 1.0, true), -1);
  EXPECT_EQ(gltest::pixelAt(0, 0), 0xFF00FFu);
  EXPECT_EQ(gltest::pixelAt(kW / 2, kH / 2), 0xFF00FFu);
}

TEST(VeskSceneViewer, AnInterruptionBetweenObjectsAnswersMinusTwoOnlyWithABusyCursor) {
  REQUIRE_GL(kW, kH);
  Preview p;
  new ObjectP(&p.scene, "box");
  VeskSetInterrupted(true, 0);
  ScopeExit clear([] { VeskSetInterrupted(false, 0); });
  WaitCursor busy(false);
  EXPECT_EQ(p.frame(&busy), -2);
  EXPECT_EQ(p.frame(nullptr), 0) << "without a busy cursor nothing asks";
}

TEST(VeskSceneViewer, ClearsToTheBackgroundAndReadsTheDepthAfterTheClear) {
  REQUIRE_GL(kW, kH);
  Preview p;
  p.params.bgColor = Color(0.2f, 0.4f, 0.6f);
  unsigned int depth = 0;
  ASSERT_EQ(VeskSceneViewer(&p.scene, &p.params, nullptr, &depth, 1.0, true), 0);
  EXPECT_EQ(depth, 0xFFFFFFFFu) << "the cleared depth is the far plane";
  EXPECT_TRUE(halvoren_test::sameWithin(gltest::pixelAt(5, 5), 0x336699u, 1));
  GLboolean on = GL_FALSE;
  glGetBooleanv(GL_DEPTH_TEST, &on);
  EXPECT_TRUE(on);
  glGetBooleanv(GL_CULL_FACE, &on);
  EXPECT_FALSE(on);
}

TEST(VeskSceneViewer, AViewAspectOfZeroDrawsNoPlate) {
  REQUIRE_GL(kW, kH);
  struct Case {
    float viewAspect;
    bool plate;
  };
  for (const Case c : {Case{0.0f, false}, Case{1.5f, true}}) {
    SCOPED_TRACE(c.viewAspect);
    Preview p;
    p.params.overlayFlags = ViewerParams::kDecorations;
    p.params.alphaCheckers = true;
    p.params.bgColor = Color(0, 0, 1);
    VeskFrameStart(1, &p.params, nullptr);
    VeskDrawCamera(p.camera, &p.params, 1.0, 0, 0, 0, c.viewAspect, 1.0);
    // Checker squares of a pure blue background: (0, 0, 255) and (0, 0, 215).
    EXPECT_EQ(gltest::pixelAt(kW / 2, kH / 2) != 0x0000FFu || gltest::pixelAt(kW / 2 + 8, kH / 2) != 0x0000FFu,
              c.plate);
    EXPECT_EQ(p.params.checkerTexture.name != 0, c.plate);
    if (p.params.checkerTexture.name) glDeleteTextures(1, &p.params.checkerTexture.name);
    p.params.checkerTexture.name = 0;
  }
}

TEST(VeskSceneViewer, ABackgroundMapGivesAPlateOnlyWhenItsImageCanBeHad) {
  REQUIRE_GL(kW, kH);
  const std::string readable = std::string(HALVOREN_TEST_TMP) + "/backdrop.tga";
  {
    Image grey(8, 8, Image::kRGB8Bit, nullptr, 0);
    Color c(0.5f, 0.5f, 0.5f);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) grey.setPixel(x, y, c);
    ASSERT_EQ(grey.writeTGA(AFileSpec(readable.c_str(), 0, 0), 0.0), 0);
  }
  static ImageMap* background = nullptr;
  GLRenderHooks hooks;
  hooks.backgroundMedia = [](SceneX*) { return background; };
  HooksScope scope(hooks);
  ScopeExit forget([] {
    background = nullptr;
    icacheClear();
  });
  struct Case {
    std::string file;
    bool plate;
  };
  for (const Case& c : {Case{std::string(HALVOREN_TEST_TMP) + "/no_such_backdrop.tga", false}, Case{readable, true}}) {
    SCOPED_TRACE(c.file);
    Preview p;
    background = new ImageMap(&p.scene, "backdrop");
    AFileSpec file(c.file.c_str(), 0, 0);
    background->setFSpec(file);
    p.params.overlayFlags = ViewerParams::kDecorations;
    p.params.compositeBackgroundMedia = true;
    p.params.bgColor = Color(0, 0, 1);
    DiagnosticsCapture messages;
    ASSERT_EQ(p.frame(), 0);
    EXPECT_EQ(gltest::pixelAt(kW / 2, kH / 2) != 0x0000FFu, c.plate);
    EXPECT_EQ(p.params.checkerTexture.name, 0u) << "the checkerboard never stands in for the map";
    icacheClear();
  }
}

TEST(VeskSceneViewer, TheCheckerTextureIsKeptWhileSizeAndColourStay) {
  REQUIRE_GL(kW, kH);
  Preview p;
  p.params.overlayFlags = ViewerParams::kDecorations;
  p.params.alphaCheckers = true;
  ASSERT_EQ(p.frame(), 0);
  const GLuint first = p.params.checkerTexture.name;
  ASSERT_NE(first, 0u);
  EXPECT_EQ(p.params.checkerWidth, kW);
  EXPECT_EQ(p.params.checkerHeight, kH);
  ASSERT_EQ(p.frame(), 0);
  EXPECT_EQ(p.params.checkerTexture.name, first) << "same size and colour: the texture is only bound";
  p.params.bgColor = Color(0.5f, 0.5f, 0.5f);
  ASSERT_EQ(p.frame(), 0);
  // Squares of 127 and 87 side by side.
  const uint32_t a = gltest::pixelAt(kW / 2, kH / 2), b = gltest::pixelAt(kW / 2 + 8, kH / 2);
  EXPECT_EQ(std::min(a, b), 0x575757u);
  EXPECT_EQ(std::max(a, b), 0x7F7F7Fu);
  EXPECT_FLOAT_EQ(p.params.checkerColor.r, 0.5f) << "made again for the new colour";
  const GLuint made = p.params.checkerTexture.name;
  glDeleteTextures(1, &made);
  p.params.checkerTexture.name = 0;
}

TEST(VeskSceneViewer, JitterMovesTheProjectionByThatManyPixels) {
  REQUIRE_GL(kW, kH);
  Preview p;
  p.params.overlayFlags = 0;
  // Where a point in front of the camera lands, in pixels.
  auto land = [&](double jx, double jy) {
    VeskDrawCamera(p.camera, &p.params, 1.0, 0, jx / kW, jy / kH, float(kW) / kH, 1.0);
    double m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    const double eye[4] = {30, -20, -200, 1};
    double clip[4] = {};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) clip[r] += m[c * 4 + r] * eye[c];
    return std::pair<double, double>((clip[0] / clip[3] + 1) * kW / 2, (clip[1] / clip[3] + 1) * kH / 2);
  };
  const auto still = land(0, 0), moved = land(0.5, 0.25);
  // The frustum moves by the jitter, so the picture moves the other way.
  // GL keeps its matrices in single precision.
  EXPECT_NEAR(moved.first - still.first, -0.5, 1e-4);
  EXPECT_NEAR(moved.second - still.second, -0.25, 1e-4);
}

TEST(VeskSceneViewer, TheViewIsTheInverseOfTheCameraPlacement) {
  REQUIRE_GL(kW, kH);
  Preview p;
  VeskDrawCamera(p.camera, &p.params, 1.0, 0, 0, 0, 1.5f, 1.0);
  double m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  // The eye goes to the origin, the target straight ahead on -z (GL keeps
  // its matrices in single precision).
  auto toEye = [&](const Vector3& v) {
    return Vector3(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                   m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]);
  };
  const Vector3 eye = toEye(Vector3(0, 300, 600)), target = toEye(Vector3(0, 0, 0));
  EXPECT_NEAR(eye.x, 0, 1e-3);
  EXPECT_NEAR(eye.y, 0, 1e-3);
  EXPECT_NEAR(eye.z, 0, 1e-3);
  EXPECT_NEAR(target.x, 0, 1e-3);
  EXPECT_NEAR(target.y, 0, 1e-3);
  EXPECT_NEAR(target.z, -Vector3(0, 300, 600).length(), 1e-3);
  EXPECT_EQ(m[3], 0);
  EXPECT_EQ(m[7], 0);
  EXPECT_EQ(m[11], 0);
}

TEST(VeskSceneViewer, TheCropAreaShadesOutsideTheRenderAreaAndPutsEveryStateBack) {
  REQUIRE_GL(kW, kH);
  Preview p;
  ASSERT_EQ(p.frame(), 0);
  p.params.cropWidth = kW;
  p.params.cropHeight = 40;  // d = 24, m = 11: shaded rows 0-9 and 52-63
  p.params.actionSafe = true;
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glMatrixMode(GL_MODELVIEW);
  double projection[16], modelview[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);

  VeskDrawCropArea(&p.params);
  VeskDrawGridOverlays(&p.params);

  struct Row {
    int y;
    uint32_t colour;
  };
  // 0.9 grey is 230; under black at alpha 0.3 it is 161.
  for (const Row r : {Row{5, 0xA1A1A1u}, Row{30, 0xE6E6E6u}, Row{58, 0xA1A1A1u}}) {
    SCOPED_TRACE(r.y);
    EXPECT_TRUE(halvoren_test::sameWithin(gltest::pixelAt(2, r.y), r.colour, 2)) << std::hex << gltest::pixelAt(2, r.y);
  }
  GLboolean on = GL_FALSE;
  glGetBooleanv(GL_LIGHTING, &on);
  EXPECT_TRUE(on);
  glGetBooleanv(GL_BLEND, &on);
  EXPECT_FALSE(on);
  GLint factor = 0;
  glGetIntegerv(GL_BLEND_SRC, &factor);
  EXPECT_EQ(factor, GL_ONE);
  glGetIntegerv(GL_BLEND_DST, &factor);
  EXPECT_EQ(factor, GL_ZERO);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  double after[16];
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]) << "projection entry " << i;
  glGetDoublev(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], modelview[i]) << "modelview entry " << i;
}

TEST(VeskSceneViewer, CheckerSquaresAndRenderAreaMargins) {
  struct Colours {
    Color background;
    uint8_t bright, dark;
  };
  for (const Colours c : {Colours{Color(0.9f, 0.9f, 0.9f), 229, 189}, Colours{Color(0.1f, 0.1f, 0.1f), 40, 0}}) {
    const std::vector<unsigned char> pixels = VeskCheckerPixels(c.background, 16, 16);
    auto at = [&](int x, int y) { return pixels[size_t(y * 16 + x) * 3]; };
    EXPECT_EQ(at(0, 0), c.bright);
    EXPECT_EQ(at(7, 7), c.bright);
    EXPECT_EQ(at(8, 0), c.dark);
    EXPECT_EQ(at(0, 8), c.dark);
    EXPECT_EQ(at(8, 8), c.bright);
  }
  struct Area {
    int w, h, cropWidth, cropHeight;
    int textureWidth, textureHeight;
  };
  const Area areas[] = {
      {640, 480, 640, 360, 640, 362},  // bars above and below
      {640, 480, 600, 480, 602, 480},  // bars left and right
      {640, 480, 640, 480, 640, 480},  // the render area fills the viewport
  };
  for (const Area& a : areas) {
    const VeskRenderMargins m = VeskCheckerMargins(a.w, a.h, a.cropWidth, a.cropHeight);
    EXPECT_EQ(a.w - m.left - m.right, a.textureWidth);
    EXPECT_EQ(a.h - m.bottom - m.top, a.textureHeight);
  }
}

TEST(VeskSceneViewer, LightIconColoursStayBetweenTwoGreys) {
  SceneX scene;
  struct Case {
    Color colour;
    double intensity;
    Color icon;
  };
  const Case cases[] = {
      {Color(1, 1, 1), 2, Color(0.95f, 0.95f, 0.95f)},
      {Color(0.05f, 0.05f, 0.05f), 1, Color(0.1f, 0.1f, 0.1f)},
      {Color(1, 0, 0), 1, Color(1, 0, 0)},
  };
  for (const Case& c : cases) {
    LightX light(&scene, "l");
    light.setColor(c.colour);
    light.setIntensity(c.intensity);
    const Color icon = VeskLightIconColour(&light);
    EXPECT_FLOAT_EQ(icon.r, c.icon.r);
    EXPECT_FLOAT_EQ(icon.g, c.icon.g);
    EXPECT_FLOAT_EQ(icon.b, c.icon.b);
  }
}

namespace {

// A pose whose element paths the application shows: a box's path as an
// arc over the ground and a group's path as a straight line.
struct PathScene : Preview {
  AnimPose pose{&scene, nullptr};
  AnimElementCache* boxPath = nullptr;
  static inline std::vector<GLPathSegment> shown;
  static inline int computed = 0, failed = 0;
  bool playing = false;
  static inline PathScene* current = nullptr;

  PathScene() {
    params.overlayFlags = ViewerParams::kMotionPaths;
    params.bgColor = Color(0.3f, 0.3f, 0.3f);
    auto* box = new ObjectP(&scene, "box");
    boxPath = add(box, nullptr);
    auto* group = new Group(&scene, "letters");
    AnimElementCache* groupPath = add(nullptr, group);
    for (int i = 0; i <= 12; ++i) {
      const double t = (i - 6) / 6.0;
      Vector3 arc(250 * t, 150 * (1 - t * t), 0), line(-250 + 40 * i, -60, 100);
      boxPath->addPosition(arc);
      groupPath->addPosition(line);
    }
    shown = {GLPathSegment{&pose, nullptr, nullptr}};
    computed = failed = 0;
    current = this;
  }
  ~PathScene() { current = nullptr; }

  AnimElementCache* add(Object* object, Group* group) {
    auto* element = new AnimElementCache(&scene, 4, 0);
    if (object) element->setObject(object);
    if (group) element->setGroup(group);
    pose.getElemList().add(element);
    return element;
  }

  static GLRenderHooks hooks() {
    GLRenderHooks h;
    h.motionPathSegments = [](std::vector<GLPathSegment>* out) { *out = shown; };
    h.motionPathsComputed = [] { ++computed; };
    h.motionPathsFailed = [] { ++failed; };
    h.animationPlaying = [] { return current && current->playing; };
    return h;
  }

  // Pixels that are not the background.
  int drawn() {
    const platform::PixelBuffer image = gltest::readPixels(kW, kH);
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += !halvoren_test::sameWithin(image.rgb(x, y), 0x4D4D4D, 2);
    return n;
  }
};

}  // namespace

TEST(VeskSceneViewer, DrawsMotionPathsFromTheSegmentsCachedPositions) {
  REQUIRE_GL(kW, kH);
  HooksScope scope(PathScene::hooks());
  PathScene p;
  glEnable(GL_LIGHTING);  // as the last frame's objects leave it: paths stay unlit
  ASSERT_EQ(p.frame(), 0);
  EXPECT_EQ(PathScene::computed, 0) << "every element has its positions: nothing is worked out";
  EXPECT_TRUE(gltest::matchesReference("frame_motion_paths", gltest::readPixels(kW, kH)));
}

TEST(VeskSceneViewer, MotionPathsFollowTheDisplayTypeAndThePlayback) {
  REQUIRE_GL(kW, kH);
  HooksScope scope(PathScene::hooks());
  struct Case {
    int displayType;
    bool playing, showPaths, drawn;
  };
  const Case cases[] = {
      {3, false, false, true},  {1, false, false, true}, {2, false, false, true},
      {4, false, false, false}, {3, true, false, false}, {3, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.displayType << " playing " << c.playing << " show " << c.showPaths);
    PathScene p;
    p.params.pathDisplayType = c.displayType;
    p.params.showPaths = c.showPaths;
    p.playing = c.playing;
    ASSERT_EQ(p.frame(), 0);
    EXPECT_EQ(p.drawn() > 0, c.drawn);
  }
}

TEST(VeskSceneViewer, PathsAreWorkedOutOnlyForEnabledElementsThatLackThem) {
  REQUIRE_GL(kW, kH);
  HooksScope scope(PathScene::hooks());
  PathScene p;
  p.boxPath->clearPositions();
  ASSERT_EQ(p.frame(), 0);
  EXPECT_EQ(PathScene::computed, 1);
  EXPECT_EQ(PathScene::failed, 0);
}

// The paths a track's transition shows are worked out from its own flight:
// a box flying an arched path from one pose to the next.
TEST(VeskSceneViewer, ATransitionsFlightIsWorkedOutAndDrawnAsItsPath) {
  REQUIRE_GL(kW, kH);
  HooksScope scope(PathScene::hooks());
  PathScene p;
  setUpAnimGlobals();
  auto* box = new ObjectP(&p.scene, "flyer");
  box->localTransform().setTranslation(Vector3(-200, 0, 0));
  qrArrayClass<Object*> objects;
  objects.add(box);
  qrArrayClass<Camera*> noCameras;
  auto* track = new AnimTrack(&p.scene, "flight", AnimTrack::kObjectTrack);
  track->setObjectList(objects);
  ASSERT_EQ(track->addSegment(objects, noCameras, AnimTrack::kPose, 0, 4), 0);
  box->localTransform().setTranslation(Vector3(200, 0, 0));
  ASSERT_EQ(track->addSegment(objects, noCameras, AnimTrack::kPose, 25, 29), 1);
  ASSERT_EQ(track->addSegment(objects, noCameras, AnimTrack::kTransition, 5, 24), 1);
  auto* flight = static_cast<AnimTransition*>(track->getSegment(1));
  flight->getPath().bowAmount = 80.0;
  track->calculateCache(-1);

  PathScene::shown = {GLPathSegment{flight, track->getSegment(0), track->getSegment(2)}};
  ASSERT_EQ(p.frame(), 0);
  EXPECT_EQ(PathScene::computed, 1);
  EXPECT_EQ(PathScene::failed, 0);
  ASSERT_TRUE(flight->hasPositionLists(0));
  const qrArrayClass<Vector3>& path = flight->getElemList().data[0]->getPositions();
  ASSERT_GT(path.count, 2);
  // From one pose's place to the other's, bowed off the straight line.
  EXPECT_NEAR(path.data[0].x, -200, 20);
  EXPECT_NEAR(path.data[path.count - 1].x, 200, 20);
  double bow = 0;
  for (int i = 0; i < path.count; ++i) bow = std::max(bow, (path.data[i] - Vector3(path.data[i].x, 0, 0)).length());
  EXPECT_GT(bow, 20.0);
  EXPECT_GT(p.drawn(), 20);
}
