// The profile view (a bevel profile with its material editor's feedback)
// and the lighting view (a ball under the scene's directional lights, each
// drawn as an icon). Lights themselves are set by other code: these tests
// look at what the views draw on their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/ScopeGuard.h"
#include "geometry/CompositeCurve2.h"
#include "materials/Image.h"
#include "materials/ImageSAT.h"
#include "materials/MaterialX.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/resources/DeliverableResources.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/ProfileManipView.h"
#include "render/opengl/VeskGLDraw.h"
#include "render/opengl/VeskViewerImages.h"
#include "render/opengl/VeskViewers.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileL.h"
#include "scene/SceneX.h"
#include "tests/support/ChamferStyle.h"
#include "tests/render/opengl/GLTestContext.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 96;
// The profile view is taller than wide, as the layout is.
constexpr int kProfileW = 96, kProfileH = 128;

// The number of pixels of one colour (within 2 per channel) in a window
// rectangle counted from the lower-left corner of a w x h drawable.
int countColour(uint32_t colour, int x0, int y0, int x1, int y1, int w = kSize, int h = kSize) {
  const platform::PixelBuffer image = gltest::readPixels(w, h);
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (x >= 0 && y >= 0 && x < w && y < h && halvoren_test::sameWithin(image.rgb(x, h - 1 - y), colour, 2)) ++n;
  return n;
}

// An extrusion style whose perimeter and hole profile is one chamfer with
// two material intervals on each side, seen by an orthographic camera 96
// units wide centred on the layout (s = 1: a unit a pixel).
struct ProfileView {
  static constexpr double kWidth = 96, kHeight = kWidth * kProfileH / kProfileW;
  static constexpr double kLeft = -16.5 - kWidth / 2, kBottom = 50 - kHeight / 2;
  SceneX scene;
  ViewerParams params;
  ProfileManipView manip;
  CameraX* camera = nullptr;
  ObjectXStyle* style = nullptr;

  ProfileView() {
    params.viewWidth = kProfileW;
    params.viewHeight = kProfileH;
    params.bgColor = Color(0.85f, 0.85f, 0.85f);
    camera = new CameraX(&scene, "profile_cam");
    camera->setCameraMode(Camera::TRANSFORM);
    camera->setProjectionType(Camera::ORTHOGRAPHIC);
    camera->setOrthoWidth(kWidth);
    camera->setAspectRatio(double(kProfileW) / kProfileH);
    camera->localTransform().setTranslation(Vector3(-16.5, 50, 100));
    style = chamfer::makeStyle(scene);
    qrArrayClass<MaterialInterval> intervals;
    intervals.add(MaterialInterval(0, 0.4, 0));
    intervals.add(MaterialInterval(0.4, 1, 2));
    style->setPerimeterProperty(0, intervals);
    intervals.data[1].mtlIdx = 7;  // no such slot: the cross chip
    style->setHoleProperty(0, intervals);
    style->setFrontFaceMtlidx(1);
    style->setBackFaceMtlidx(3);
    manip.style = style;
    manip.feedbackFlags = ProfileManipView::kShowPoints | ProfileManipView::kShowMaterials;
  }

  double s() const { return kWidth / kProfileW; }
  // Window pixel of a layout point.
  int wx(double x) const { return int((x - kLeft) / s()); }
  int wy(double y) const { return int((y - kBottom) / s()); }

  int draw() { return VeskProfileViewer(&scene, camera, &manip, &params); }
};

}  // namespace

TEST(VeskProfileViewer, DrawsTheFixedLayoutWithBothProfilesAndTheirFeedback) {
  REQUIRE_GL(kProfileW, kProfileH);
  ProfileView v;
  ASSERT_EQ(v.draw(), 0);
  const platform::PixelBuffer image = gltest::readPixels(kProfileW, kProfileH);
  EXPECT_TRUE(gltest::matchesReference("profile_layout", image));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The black face lines between the two profiles at y = 0 and y = 100.
  EXPECT_GT(countColour(0x000000, v.wx(-28), v.wy(0) - 1, v.wx(-5), v.wy(0) + 1, kProfileW, kProfileH), 10);
  EXPECT_GT(countColour(0x000000, v.wx(-28), v.wy(100) - 1, v.wx(-5), v.wy(100) + 1, kProfileW, kProfileH), 10);
}

TEST(VeskProfileViewer, WithoutAStyleShowsOnlyTheBackground) {
  REQUIRE_GL(kProfileW, kProfileH);
  ProfileView v;
  v.manip.style = nullptr;
  ASSERT_EQ(v.draw(), 0);
  EXPECT_EQ(countColour(0xD9D9D9, 0, 0, kProfileW - 1, kProfileH - 1, kProfileW, kProfileH), kProfileW * kProfileH);
}

TEST(VeskProfileViewer, WithoutItsCameraShowsOnlyTheBackground) {
  REQUIRE_GL(kProfileW, kProfileH);
  ProfileView v;
  EXPECT_EQ(VeskProfileViewer(&v.scene, nullptr, &v.manip, &v.params), -1);
  EXPECT_EQ(countColour(0xD9D9D9, 0, 0, kProfileW - 1, kProfileH - 1, kProfileW, kProfileH), kProfileW * kProfileH);
}

TEST(VeskProfileViewer, DrawsTheDraggedChipAndTheFaceItWouldLandOn) {
  REQUIRE_GL(kProfileW, kProfileH);
  ProfileView v;
  v.manip.feedbackFlags = ProfileManipView::kShowMaterials | ProfileManipView::kDraggingChip;
  v.manip.trackSide = ProfileManipView::kPerimeterSide;
  v.manip.trackTarget = ProfileManipView::kFrontFace;
  v.manip.trackCurve = 0;
  v.manip.currentChip = 4;  // the chip numbered 5
  v.manip.chipPosition = Vector2(-20, 40);
  ASSERT_EQ(v.draw(), 0);
  EXPECT_TRUE(gltest::matchesReference("profile_dragged_chip", gltest::readPixels(kProfileW, kProfileH)));
  // The chip's lower-left corner is 6.5 pixels right of and below the
  // point; its green disc lies inside the 13 x 13 pixels from there.
  const int x = v.wx(-20 + 6.5 * v.s()), y = v.wy(40 - 6.5 * v.s());
  EXPECT_GT(countColour(0x28AA3C, x, y, x + 12, y + 12, kProfileW, kProfileH), 60);
  // The front face the chip would land on: a wide marker line at y = 0.
  EXPECT_GT(countColour(0xFF3300, v.wx(-33), v.wy(0) - 2, v.wx(0), v.wy(0) + 2, kProfileW, kProfileH), 40);
}

TEST(VeskProfileViewer, ASplitAtAnAnchorIsAnOutlineAlongTheCornersBisector) {
  REQUIRE_GL(kProfileW, kProfileH);
  // Marker-coloured pixels of the perimeter's split at u = 0.4 (mirrored,
  // left of x = -33), with and without an anchor there.
  auto markerPixels = [](bool anchored) {
    ProfileView v;
    v.manip.feedbackFlags = ProfileManipView::kShowMaterials;
    if (anchored) v.manip.perimeterAnchors = {{0.0, 0.4}};
    EXPECT_EQ(v.draw(), 0);
    return countColour(0xFF3300, 0, v.wy(20), v.wx(-46), v.wy(70), kProfileW, kProfileH);
  };
  const int filled = markerPixels(false), outlined = markerPixels(true);
  EXPECT_GT(outlined, 0);
  EXPECT_GT(filled, outlined + 10) << "only a split off the anchors is filled";
}

TEST(VeskProfileViewer, AHoleProfileThatFollowsThePerimeterShowsNoFeedback) {
  REQUIRE_GL(kProfileW, kProfileH);
  struct Case {
    bool follows;
    bool feedback;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.follows);
    ProfileView v;
    v.style->setTrackProperties(c.follows);
    ASSERT_EQ(v.draw(), 0);
    // Right of x = 0: the hole's control points (blue) and chips (green).
    const int points = countColour(0x004DFF, v.wx(1), 0, kProfileW - 1, kProfileH - 1, kProfileW, kProfileH);
    const int chips = countColour(0x28AA3C, v.wx(1), 0, kProfileW - 1, kProfileH - 1, kProfileW, kProfileH);
    EXPECT_EQ(points > 0, c.feedback);
    EXPECT_EQ(chips > 0, c.feedback);
  }
}

TEST(VeskProfileViewer, ChipImagesAreNumberedForSlotsZeroToFiveAndCrossedOtherwise) {
  const VeskPixelImage& one = VeskChipImage(0);
  EXPECT_EQ(one.width, 13);
  EXPECT_EQ(one.height, 13);
  EXPECT_NE(VeskChipImage(0).rgb, VeskChipImage(5).rgb);
  EXPECT_EQ(VeskChipImage(6).rgb, VeskChipImage(-1).rgb);
  EXPECT_NE(VeskChipImage(6).rgb, VeskChipImage(5).rgb);
  struct Label {
    const VeskPixelImage& image;
    int w, h;
  };
  for (const Label& l : {Label{glbl_ttlholes(), 10, 57}, Label{glbl_ttloutside(), 10, 81}, Label{glbl_ttlback(), 35, 9},
                         Label{glbl_ttlfront(), 46, 9}}) {
    EXPECT_EQ(l.image.width, l.w);
    EXPECT_EQ(l.image.height, l.h);
    EXPECT_EQ(l.image.rgb.size(), size_t(l.w * l.h * 3));
  }
}

namespace {

// The presets scene that gives the lighting view its ball and light icon.
SceneX& presets() {
  static SceneX* scene = [] {
    auto* s = new SceneX();
    auto* ball = new ObjectP(s, "sphere");
    ball->setPrimitiveType(ObjectP::kSphere);
    ball->setPrimVal1(1);
    ball->setPrimVal2(1);
    ball->setPrimVal3(1);
    auto* icon = new ObjectP(s, "lightIcon");
    icon->setPrimitiveType(ObjectP::kCube);
    icon->setPrimVal1(20);
    icon->setPrimVal2(20);
    icon->setPrimVal3(40);
    for (ObjectP* p : {ball, icon}) p->makeDirty(Object::kMeshStale | Object::kBoundsStale | Object::kWorldStale);
    return s;
  }();
  return *scene;
}

ObjectP* presetObject(const char* name) { return dynamic_cast<ObjectP*>(presets().object(name)); }

struct LightingView {
  SceneX scene;
  ViewerParams params;
  CameraX* camera = nullptr;
  GLRenderHooks saved = GetGLRenderHooks();

  LightingView() {
    GLRenderHooks hooks;
    hooks.presetObject = presetObject;
    SetGLRenderHooks(hooks);
    params.viewWidth = params.viewHeight = kSize;
    // A colour neither the ball nor the icons take.
    params.activeColor = Color(0, 1, 1);
    camera = new CameraX(&scene, "light_cam");
    camera->setCameraMode(Camera::LOOKAT);
    camera->setEye(Vector3(0, 0, 5));
    camera->setTarget(Vector3(0, 0, 0));
    camera->setFieldOfView(40);
  }
  ~LightingView() {
    SetGLRenderHooks(saved);
    for (GLuint list : {m_dirlight, m_renderball, m_lightBoxList})
      if (list) glDeleteLists(list, 1);
  }

  LightX* sun(const char* name, const Vector3& at) {
    auto* l = new LightX(&scene, name);
    l->setLightType(LightX::DIRECTIONAL);
    l->setCameraMode(Camera::LOOKAT);
    l->setEye(at);
    l->setTarget(Vector3(0, 0, 0));
    return l;
  }
};

}  // namespace

TEST(VeskLightingViewer, DrawsTheBallAndTheSelectedLightBoxed) {
  REQUIRE_GL(kSize, kSize);
  LightingView v;
  ASSERT_EQ(VeskDisplayOpen(), 0);
  EXPECT_NE(m_dirlight, 0u);
  EXPECT_NE(m_renderball, 0u);
  EXPECT_NE(m_lightBoxList, 0u);
  auto* red = new MaterialX(&v.scene, "red");
  red->setDiffuse(Color(1, 0, 0));
  auto* fill = new LightX(&v.scene, "fill");
  fill->setLightType(LightX::AMBIENT);
  LightX* light = v.sun("sun", Vector3(1.2, 0.9, 1.5));

  struct Case {
    Light* selected;
    bool boxed;
  };
  for (const Case c : {Case{nullptr, false}, Case{light, true}}) {
    SCOPED_TRACE(c.boxed);
    ASSERT_EQ(VeskLightingViewer(&v.scene, v.camera, &v.params, c.selected), 0);
    EXPECT_EQ(m_lights.glLightCount, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The ball in the red material's ambient under the ambient light.
    const uint32_t centre = gltest::pixelAt(kSize / 2, kSize / 2);
    EXPECT_GT(centre >> 16 & 0xFF, 100u) << std::hex << centre;
    EXPECT_LT(centre >> 8 & 0xFF, centre >> 16 & 0xFF) << std::hex << centre;
    // The box round the selected light's icon in the active colour.
    EXPECT_EQ(countColour(0x00FFFF, 0, 0, kSize - 1, kSize - 1) > 0, c.boxed);
    GLboolean on = GL_TRUE;
    for (int i = 1; i < 8; ++i) {
      glGetBooleanv(GLenum(GL_LIGHT0 + i), &on);
      EXPECT_FALSE(on) << "light " << i;
    }
  }
}

TEST(VeskLightingViewer, WithoutItsCameraDrawsNothing) {
  REQUIRE_GL(kSize, kSize);
  LightingView v;
  ASSERT_EQ(VeskDisplayOpen(), 0);
  LightX* light = v.sun("sun", Vector3(1.2, 0.9, 1.5));
  EXPECT_EQ(VeskLightingViewer(&v.scene, nullptr, &v.params, light), -1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(VeskLightingViewer, EightDirectionalLightsLeaveNoRoomForIcons) {
  REQUIRE_GL(kSize, kSize);
  LightingView v;
  ASSERT_EQ(VeskDisplayOpen(), 0);
  LightX* first = nullptr;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "sun" + std::to_string(i);
    LightX* l = v.sun(name.c_str(), Vector3(1 + i * 0.1, 1, 1.5));
    if (!first) first = l;
  }
  ASSERT_EQ(VeskLightingViewer(&v.scene, v.camera, &v.params, first), 0);
  EXPECT_EQ(m_lights.glLightCount, 8);
  EXPECT_EQ(countColour(0x00FFFF, 0, 0, kSize - 1, kSize - 1), 0) << "no icon, so no box";
}

TEST(VeskGetImageMapFromResource, TurnsAPictureUpsideDownIntoAnImageWithItsTable) {
  // A 3 x 2 picture: its top row red, its bottom row blue.
  const fs::path root = fs::path(HALVOREN_TEST_TMP) / "render_picture_resources";
  fs::remove_all(root);
  fs::create_directories(root / "PICT");
  platform::PixelBuffer pixels;
  ASSERT_TRUE(pixels.allocate(3, 2, 0xFF0000FF));
  for (int x = 0; x < 3; ++x) pixels.setRGB(x, 0, 0xFF0000);
  ASSERT_TRUE(platform::writePngFile((root / "PICT" / "1200.png").string(), pixels));
  SetDeliverableResourceFolder(root.string());
  ScopeExit restore([] { SetDeliverableResourceFolder(""); });

  ImageSAT* table = nullptr;
  ASSERT_EQ(VeskGetImageMapFromResource(1200, "placeholder", &table), 0);
  std::unique_ptr<ImageSAT> owned(table);
  Image* image = table->remakeImageFromSAT(Color(0, 0, 0), true);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  Color bottom, top;
  image->getPixel(1, 0, &bottom);
  image->getPixel(1, 1, &top);
  EXPECT_FLOAT_EQ(bottom.b, 1.0f) << "image row 0 is the picture's bottom row";
  EXPECT_FLOAT_EQ(bottom.r, 0.0f);
  EXPECT_FLOAT_EQ(top.r, 1.0f);

  ImageSAT* none = reinterpret_cast<ImageSAT*>(1);
  EXPECT_EQ(VeskGetImageMapFromResource(1201, "none", &none), -1);
}
