// The frame render's edges: empty frames, stored colours and hold-outs,
// shadow maps that exist only during a render, interrupts wherever the
// yield function raises them, the blur, and objects changed between frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "materials/ImageCache.h"
#include "materials/MaterialsSetup.h"
#include "render/software/RenderContext.h"
#include "scene/Group.h"
#include "scene/VeskInterrupt.h"
#include "tests/render/RenderScenes.h"

using rendertest::pixelAt;
using rendertest::SceneBuilder;

namespace {

class FrameRender : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    VeskSetInterrupted(false, 0);
  }
  void TearDown() override { VeskSetInterrupted(false, 0); }
};

std::vector<RGBA8Bit> pixelsOf(Image& image) {
  std::vector<RGBA8Bit> out;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.push_back(pixelAt(image, x, y));
  return out;
}

// A white rectangle whose right edge runs through the middle of pixel
// column 2, seen by the pixel camera with 2 samples per side.
void halfCoveredColumn(SceneBuilder& s, int style = MaterialX::ABSOLUTE) {
  s.params.samplesPerSide = 2;
  s.pixelCamera();
  s.flat("white", Color(1, 1, 1), style);
  s.rectangle("card", -1, -1, 2.5, 9, 10, "white");
}

// The 8 x 8 frame of halfCoveredColumn: white, the half-covered edge (its
// colour unpremultiplied), then nothing.
void expectHalfCoveredColumn(Image& image) {
  ASSERT_EQ(image.width, 8);
  ASSERT_EQ(image.height, 8);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(pixelAt(image, 1, y), (RGBA8Bit{255, 255, 255, 255})) << y;
    EXPECT_EQ(pixelAt(image, 2, y), (RGBA8Bit{255, 255, 255, 128})) << y;
    EXPECT_EQ(pixelAt(image, 3, y), (RGBA8Bit{0, 0, 0, 0})) << y;
  }
}

// The 32 x 32 frame of shadowedBall (row 0 at the bottom): a blue ball lit
// from the left over a grey floor, nothing above the floor's far edge, and
// the ball's shadow on the floor to its right when shadows are on.
void expectShadowedBall(Image& image, bool shadows) {
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 32);
  EXPECT_EQ(pixelAt(image, 0, 31), (RGBA8Bit{0, 0, 0, 0})) << "the background corner";
  const RGBA8Bit ball = pixelAt(image, 14, 19), floor = pixelAt(image, 28, 14), shade = pixelAt(image, 22, 14);
  EXPECT_EQ(ball.a, 255);
  EXPECT_GT(ball.b, ball.r + 80) << "the ball's lit side is blue";
  EXPECT_GT(ball.b, ball.g + 40);
  EXPECT_EQ(floor.a, 255);
  EXPECT_GT(floor.r, 128) << "the lit floor is light grey";
  EXPECT_NEAR(floor.r, floor.b, 12);
  EXPECT_EQ(shade.a, 255);
  if (shadows)
    EXPECT_LT(shade.r, floor.r * 2 / 3) << "the ball's shadow";
  else
    EXPECT_EQ(shade, floor) << "no shadow without shadows";
}

}  // namespace

TEST_F(FrameRender, NothingInViewAnswersAClearFrameOfTheSize) {
  for (bool anyObject : {false, true}) {
    SceneBuilder s(40, 30);
    s.camera(Vector3(0, 0, 10), Vector3::zero());
    s.light("key", LightX::DIRECTIONAL, Vector3(0, 5, 5), Vector3::zero());
    // Behind the camera.
    if (anyObject) s.primitive("cube", ObjectP::kCube, Vector3(2, 2, 2), "defaultMtl", Vector3(0, 0, 20));
    std::unique_ptr<Image> image = s.render();
    ASSERT_NE(image, nullptr) << anyObject;
    EXPECT_EQ(image->width, 40);
    EXPECT_EQ(image->height, 30);
    EXPECT_EQ(image->format(), Image::kRGBA8Bit);
    for (const RGBA8Bit& p : pixelsOf(*image)) ASSERT_EQ(p, (RGBA8Bit{0, 0, 0, 0})) << anyObject;
  }
}

TEST_F(FrameRender, AHalfCoveredEdgePixelWithAndWithoutUnpremultiplying) {
  const struct {
    int unpremultiply;
    RGBA8Bit edge;
  } cases[] = {{1, {255, 255, 255, 128}}, {0, {128, 128, 128, 128}}};
  for (const auto& c : cases) {
    SceneBuilder s(8, 8);
    halfCoveredColumn(s);
    s.params.unpremultiply = c.unpremultiply;
    std::unique_ptr<Image> image = s.render();
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(pixelAt(*image, 1, y), (RGBA8Bit{255, 255, 255, 255})) << y;
      EXPECT_EQ(pixelAt(*image, 2, y), c.edge) << "unpremultiply " << c.unpremultiply << " row " << y;
      EXPECT_EQ(pixelAt(*image, 3, y), (RGBA8Bit{0, 0, 0, 0})) << y;
    }
  }
}

TEST_F(FrameRender, HoldOutSharesGoIntoTheImagesDoubles) {
  SceneBuilder s(8, 8);
  halfCoveredColumn(s, MaterialX::MATTE);
  s.params.withDepth = true;
  std::unique_ptr<Image> image = s.render();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->depth(), nullptr);
  const double expected[4] = {1.0, 1.0, 0.5, 0.0};
  for (int x = 0; x < 4; ++x) {
    EXPECT_DOUBLE_EQ(image->depth()[4 * 8 + x], expected[x]) << x;
    EXPECT_EQ(pixelAt(*image, x, 4), (RGBA8Bit{0, 0, 0, 0})) << x;
  }
}

namespace {

// What a yield function saw during a render.
struct Watch {
  SceneBuilder* scene;
  int calls = 0;
  // Calls from the rows of the frame's tiles: with a tile count while the
  // render holds its maps (a shadow map's own rows come before the render
  // holds it).
  int tileRowCalls = 0;
  int raiseAtTileRow = 0;  // raise the interrupt at this tile-row call (from 1); 0 never
  int raiseAtCall = 0;     // or at this call (from 1)
  int callsAfterRaise = 0;
  bool raised = false;
  bool sawShadowMap = false;
  bool lightHeldMap = false;  // a light of the scene was handed a map

  static void yield(void* data, int, int total) {
    auto* w = static_cast<Watch*>(data);
    if (w->raised) ++w->callsAfterRaise;
    ++w->calls;
    const bool maps = RenderContext::shadowMapsHeld() > 0;
    if (total > 0 && maps) ++w->tileRowCalls;
    w->sawShadowMap |= maps;
    w->lightHeldMap |= w->scene->anyShadowMap();
    if ((w->raiseAtCall && w->calls == w->raiseAtCall) ||
        (w->raiseAtTileRow && total > 0 && w->tileRowCalls == w->raiseAtTileRow)) {
      w->raised = true;
      VeskSetInterrupted(true, 517);
    }
  }
};

}  // namespace

TEST_F(FrameRender, ARenderLeavesTheScenesLightsAsTheyWere) {
  // A caller's own kept placement of the spot, from before it moved, and
  // the direction fields of lights that never kept one: a render changes
  // neither, on one thread or several, and its frames are the same.
  std::vector<RGBA8Bit> first;
  for (int threads : {1, 4}) {
    SceneBuilder s(48, 48);
    LightX* sun = rendertest::shadowedBall(s);
    LightX* spot = s.light("spot", LightX::SPOT, Vector3(3, 5, 3), Vector3::zero(), 0.5);
    spot->setSpotAngles(0, 20, 30);
    spot->setCastsShadows(true);
    spot->preprocessRender(0);
    spot->setEye(Vector3(-3, 5, 3));
    s.params.threads = threads;
    const Vector3 point(0.5, -1, 0.5), up(0, 1, 0);
    const float spotLit = spot->diffuseIllumination(point, up);
    const Vector3 spotDirection = spot->getLightDirection(), sunDirection = sun->getLightDirection();
    std::unique_ptr<Image> image = s.render();
    ASSERT_NE(image, nullptr) << threads;
    EXPECT_EQ(spot->diffuseIllumination(point, up), spotLit) << threads;
    EXPECT_TRUE(spot->getLightDirection() == spotDirection) << threads;
    EXPECT_TRUE(sun->getLightDirection() == sunDirection) << threads;
    EXPECT_EQ(sun->getShadowMap(), nullptr) << threads;
    EXPECT_EQ(spot->getShadowMap(), nullptr) << threads;
    if (first.empty()) first = pixelsOf(*image);
    EXPECT_EQ(pixelsOf(*image), first) << threads;
  }
}

TEST_F(FrameRender, ShadowMapsLiveOnlyDuringARenderWithShadows) {
  for (bool shadows : {true, false}) {
    SceneBuilder s(32, 32);
    rendertest::shadowedBall(s);
    if (!shadows) s.params.flags &= ~RenderParams::kShadows;
    Watch watch{&s};
    VeskYieldScope scope(&Watch::yield, &watch);
    std::unique_ptr<Image> image = s.render(true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(watch.sawShadowMap, shadows);
    EXPECT_FALSE(watch.lightHeldMap);
    EXPECT_FALSE(s.anyShadowMap());
    EXPECT_EQ(RenderContext::shadowMapsHeld(), 0);
    expectShadowedBall(*image, shadows);
  }
}

TEST_F(FrameRender, AnInterruptStopsTheRenderAtOnceAndChangesNothing) {
  // The first yield call opens the render; the second comes from the sun's
  // shadow map, which stops and leaves the sun without a map; the call
  // after that light then ends the frame.
  const struct {
    const char* where;
    int atCall;
    int atTileRow;
    int callsAfter;
  } cases[] = {
      {"at the first call", 1, 0, 0}, {"in the shadow map", 2, 0, 1}, {"in the second row of the first tile", 0, 2, 0}};
  std::vector<RGBA8Bit> whole;
  {
    SceneBuilder s(32, 32);
    rendertest::shadowedBall(s);
    std::unique_ptr<Image> image = s.render();
    ASSERT_NE(image, nullptr);
    expectShadowedBall(*image, true);
    whole = pixelsOf(*image);
  }
  for (const auto& c : cases) {
    SceneBuilder s(32, 32);
    LightX* sun = rendertest::shadowedBall(s);
    auto* camera = dynamic_cast<CameraX*>(s.scene.camera("dflt_cam"));
    const RenderParams before = s.params;
    const double aspect = camera->getAspectRatio();
    Watch watch{&s};
    watch.raiseAtCall = c.atCall;
    watch.raiseAtTileRow = c.atTileRow;
    {
      VeskYieldScope scope(&Watch::yield, &watch);
      EXPECT_EQ(s.render(true), nullptr) << c.where;
      EXPECT_EQ(VeskGetYieldFunction(), &Watch::yield) << c.where;
    }
    EXPECT_TRUE(watch.raised) << c.where;
    EXPECT_EQ(watch.callsAfterRaise, c.callsAfter) << c.where;
    EXPECT_FALSE(s.anyShadowMap()) << c.where;
    EXPECT_EQ(RenderContext::shadowMapsHeld(), 0) << c.where;
    EXPECT_EQ(s.params, before) << c.where;
    EXPECT_EQ(camera->getAspectRatio(), aspect) << c.where;
    EXPECT_TRUE(sun->isEnabled()) << c.where;
    // The flag stays as the yield function left it, for the caller to read.
    EXPECT_TRUE(VeskIsInterrupted(0, 0)) << c.where;
    EXPECT_EQ(VeskInterruptError(), 517) << c.where;
    VeskSetInterrupted(false, 0);
    // The scene renders whole again afterwards, shadow included.
    std::unique_ptr<Image> again = s.render();
    ASSERT_NE(again, nullptr) << c.where;
    EXPECT_EQ(pixelsOf(*again), whole) << c.where;
  }
}

TEST_F(FrameRender, ARenderClearsAnInterruptLeftFromBefore) {
  SceneBuilder s(8, 8);
  halfCoveredColumn(s);
  VeskSetInterrupted(true, 517);
  std::unique_ptr<Image> image = s.render();
  ASSERT_NE(image, nullptr);
  expectHalfCoveredColumn(*image);
}

TEST_F(FrameRender, BlurModeZeroLeavesTheImageUntouched) {
  const auto renderWith = [](int mode, float width) {
    SceneBuilder s(8, 8);
    halfCoveredColumn(s);
    s.params.blurMode = mode;
    s.params.blurWidth = width;
    std::unique_ptr<Image> image = s.render();
    return image ? pixelsOf(*image) : std::vector<RGBA8Bit>();
  };
  const std::vector<RGBA8Bit> plain = renderWith(0, 2.5f);
  ASSERT_EQ(plain.size(), 64u);
  EXPECT_EQ(renderWith(0, 6.0f), plain);
  const std::vector<RGBA8Bit> blurred = renderWith(1, 2.5f);
  ASSERT_EQ(blurred.size(), 64u);
  EXPECT_NE(blurred, plain);
}

TEST_F(FrameRender, LightsFollowTheirNodesAgainAfterARender) {
  SceneBuilder s(8, 8);
  halfCoveredColumn(s);
  LightX* bulb = s.light("bulb", LightX::POINT, Vector3(0, 0, 10), Vector3::zero());
  std::unique_ptr<Image> image = s.render();
  ASSERT_NE(image, nullptr);
  expectHalfCoveredColumn(*image);
  // Moved after the render, the bulb lights a point from its new place.
  bulb->setEye(Vector3(0, 0, -10));
  EXPECT_EQ(bulb->diffuseIllumination(Vector3::zero(), Vector3(0, 0, 1)), 0.0f);
  EXPECT_GT(bulb->diffuseIllumination(Vector3::zero(), Vector3(0, 0, -1)), 0.99f);
}

TEST_F(FrameRender, ShadingSeesFromTheCameraThatFramesTheScene) {
  // The same ball, once with the default camera alone and once with another
  // camera listed before it: highlights follow the camera that frames the
  // picture, so the pictures agree.
  std::vector<RGBA8Bit> pictures[2];
  for (int withOther : {0, 1}) {
    SceneBuilder s(32, 32);
    if (withOther) {
      auto* side = new CameraX(&s.scene, "side");
      side->setCameraMode(Camera::LOOKAT);
      side->setEye(Vector3(12, 0, 0));
      side->setTarget(Vector3::zero());
    }
    rendertest::shadowedBall(s);
    std::unique_ptr<Image> image = s.render();
    ASSERT_NE(image, nullptr);
    expectShadowedBall(*image, true);
    pictures[withOther] = pixelsOf(*image);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(FrameRender, AnObjectChangedBetweenFramesRendersAsOneWhoseArraysAreMadeAfresh) {
  // The ball under a group, lit by a bulb as well, so that its shading reads
  // both its world positions and its normals. Two scenes render a frame,
  // change alike and render again; the second scene's ball has its world
  // arrays marked for making again by hand.
  struct Case {
    const char* what;
    std::function<void(Group*, ObjectP*)> change;
  };
  const Case cases[] = {
      {"normals made at another angle", [](Group*, ObjectP* ball) { ball->setHardShadingAngle(0, true); }},
      {"vertices scaled about a point",
       [](Group*, ObjectP* ball) { ASSERT_EQ(ball->scaleVertices(Vector3(0.5, 0, 0), 0.8), 0); }},
      {"vertices moved in place",
       [](Group*, ObjectP* ball) {
         ObjDB& mesh = ball->getMesh();
         for (int i = 0; i < mesh.vertexCount(); ++i) mesh.vertices.data[i].y += 0.3 * mesh.vertices.data[i].x;
       }},
      {"its group moved", [](Group* group, ObjectP*) { group->localTransform().setTranslation(Vector3(0.4, 0.3, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RGBA8Bit> first, kept, fresh;
    for (bool markedByHand : {false, true}) {
      SceneBuilder s(32, 32);
      rendertest::shadowedBall(s);
      s.light("bulb", LightX::POINT, Vector3(1.5, 1.5, 2), Vector3::zero(), 0.8);
      auto* group = new Group(&s.scene, "g");
      auto* ball = static_cast<ObjectP*>(s.scene.object("sphere"));
      ball->setParent("g");
      std::unique_ptr<Image> image = s.render();
      ASSERT_NE(image, nullptr);
      first = pixelsOf(*image);
      c.change(group, ball);
      if (markedByHand) ball->makeDirty(Object::kWorldStale);
      image = s.render();
      ASSERT_NE(image, nullptr);
      (markedByHand ? fresh : kept) = pixelsOf(*image);
    }
    EXPECT_NE(first, fresh) << "the change shows";
    EXPECT_EQ(kept, fresh);
  }
}
