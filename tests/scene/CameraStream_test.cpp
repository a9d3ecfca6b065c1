// Cameras and lights in scene text: written, read back and written again
// byte for byte; the lines the readers adjust; bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"

using namespace scenetest;

namespace {

class CameraStream : public ::testing::Test {
 protected:
  // Runs before each test, so both kinds are known before any text with CameraX or LightX blocks
  // is read. It also means that registerKind() is called repeatedly in one process and has to put
  // up with it.
  void SetUp() override {
    CameraX::registerKind();
    LightX::registerKind();
  }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The block of the named member, from its "name" line to its "end" line,
// one keyword line after another without indentation or blank lines.
std::string blockOf(const std::string& text, const char* name) {
  // An unknown name gives an empty string, so a following EXPECT_TRUE on its contents fails
  // instead of passing by accident.
  const size_t start = text.find(std::string("name \"") + name + "\"");
  if (start == std::string::npos) return "";
  // Stops at the first "end " after the name, so a value containing that text would cut the block
  // short. Without any "end " the count is huge and substr takes the rest of the text.
  const std::string block = text.substr(start, text.find("end ", start) - start);
  std::string lines;
  size_t at = 0;
  while (at < block.size()) {
    size_t end = block.find('\n', at);
    if (end == std::string::npos) end = block.size();
    const size_t first = block.find_first_not_of(' ', at);
    // On a blank line the first character that is not a space is the newline itself, so first
    // equals end and the line is dropped.
    if (first < end) lines += block.substr(first, end - first) + "\n";
    at = end + 1;
  }
  return lines;
}

// Covers three placement modes, both projections and several light types, with values away from
// the defaults, so that a line lost in writing or reading shows up. The lens type with quotes
// inside tests the quoting, and the empty one has a written form of its own.
void buildSample(SceneX& scene) {
  auto* orbit = new CameraX(&scene, "orbit");
  orbit->setTarget(Vector3(1, 2, 3));
  orbit->setTumbleLeftRight(33.5);
  orbit->setTumbleUpDown(-12.25);
  orbit->setRoll(4);
  orbit->setLensType("lens \"wide\"");
  orbit->setUnderScanBorder(0.1);
  orbit->worldMatrix();  // the saved channels are those of the last placement

  auto* look = new CameraX(&scene, "look");
  look->setCameraMode(Camera::LOOKAT);
  look->setEye(Vector3(-40, 25, 60));
  look->setProjectionType(Camera::ORTHOGRAPHIC);
  look->setOrthoWidth(123.5);
  look->setAspectRatio(1.7777);
  look->setClipDistance(0.5, 45000);
  look->setScaleVertically(true);

  auto* hand = new CameraX(&scene, "hand");
  hand->setCameraMode(Camera::HANDHELD);
  hand->setLensType("");

  auto* spot = new LightX(&scene, "spot");
  spot->setLightType(LightX::SPOT);
  spot->setSpotAngles(0, 20, 35);
  spot->setColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
  spot->setIntensity(2.5);
  spot->setFalloffType(LightX::LINEAR);
  spot->setDistance(750);
  spot->setCastsShadows(true);
  spot->setShadowSoftness(3);
  spot->setShadowMapXRes(1024);
  spot->localTransform().setTranslation(Vector3(10, 20, 30));
  spot->localTransform().setRotation(Vector3(-30, 45, 0));

  auto* sun = new LightX(&scene, "sun");
  sun->setLightType(LightX::DIRECTIONAL);
  sun->setFalloffType(LightX::INVERSE_SQUARE);

  auto* fill = new LightX(&scene, "fill");
  fill->setLightType(LightX::AMBIENT);
  fill->setIntensity(0.3);

  new LightX(&scene, "bulb");
  // Each scene that these tests build and then write goes through this step before writeScene() is
  // called.
  scene.determineUsedMembers(1);
}

}  // namespace

TEST_F(CameraStream, WrittenReadAndWrittenAgainIsIdentical) {
  SceneX first("with cameras");
  buildSample(first);
  const std::string text = writeScene(first);

  SceneX second("other");
  // Equal text shows that reading loses nothing that was written. It cannot show a value that is
  // read into the wrong place and written back from there, hence the checks on the members below.
  EXPECT_EQ(readAndWriteAgain(second, text), text);
  // The cameras are orbit, look and hand; the lights are spot, sun, fill and bulb. Lights are
  // cameras by type but are counted apart.
  EXPECT_EQ(second.cameraCount(), 3);
  EXPECT_EQ(second.lightCount(), 4);

  // The members came back, not just their text.
  for (const char* name : {"orbit", "look", "hand", "spot", "sun"}) {
    // LightX derives from Camera, so one cast serves cameras and lights alike.
    auto* a = static_cast<Camera*>(DAGNode::asNode(first.memberData(name)));
    auto* b = static_cast<Camera*>(DAGNode::asNode(second.memberData(name)));
    ASSERT_NE(b, nullptr) << name;
    EXPECT_LT(error(a->worldMatrix(), b->worldMatrix()), 1e-9) << name;
    // Numbers are written with six decimals, so positions get a wider tolerance than the matrix
    // comparison above.
    EXPECT_LT(distance(a->worldMatrix().origin(), b->worldMatrix().origin()), 1e-5) << name;
  }
  auto* spot = static_cast<LightX*>(second.memberData("spot"));
  double inner, outer;
  spot->getSpotAngles(0, &inner, &outer);
  EXPECT_NEAR(inner, 20, 1e-5);
  EXPECT_NEAR(outer, 35, 1e-5);
  EXPECT_TRUE(spot->looseCompare(static_cast<LightX*>(first.memberData("spot"))));
  // getLensType() fills the caller's buffer, which must have room for kLensTypeSize characters.
  char lensType[Camera::kLensTypeSize];
  static_cast<Camera*>(second.memberData("orbit"))->getLensType(lensType);
  EXPECT_STREQ(lensType, "lens \"wide\"");
}

TEST_F(CameraStream, AShortFarClipIsWrittenAsItWillBeRead) {
  SceneX first("short");
  auto* camera = new CameraX(&first, "new");
  camera->setClipDistance(0.1, 10000);
  first.determineUsedMembers(1);
  const std::string text = writeScene(first);
  // The reader raises a far distance below 30000 to 30000. If the writer put down the 10000 set
  // here, the first text would say 10000 and the second 30000, and the round trip would not be
  // identical.
  EXPECT_TRUE(contains(text, "clip 0.100000 30000.000000")) << text;
  SceneX second("reopened");
  EXPECT_EQ(readAndWriteAgain(second, text), text);
}

TEST_F(CameraStream, LinesAreWrittenInTheirOrderAndFormat) {
  SceneX scene("with cameras");
  buildSample(scene);
  const std::string text = writeScene(scene);
  const std::string look = blockOf(text, "look");
  // Searched for as one string, so the test fixes the order of the lines as well, and a new line
  // in between breaks it.
  EXPECT_TRUE(contains(look,
                       "mode LOOKAT\nlens-type 3\nprojection ORTHOGRAPHIC\naspect 1.777700\nlens 50.000000\n"
                       "aperture 35.000000\nclip 0.500000 45000.000000\neye -40.000000 25.000000 60.000000\n"
                       "target 0.000000 0.000000 0.000000\ndistance 100.000000\ntumble-left-right 0.000000\n"
                       "tumble-up-down 0.000000\nroll 0.000000\northo-width 123.500000\nunder-scan 0.000000\n"
                       "scale-vertically 1\n"))
      << look;
  // An empty lens type is written as the fixed line.
  EXPECT_TRUE(contains(blockOf(text, "hand"), "lens-type 3\n"));

  const std::string spot = blockOf(text, "spot");
  // A light writes the camera's lines first and its own after them, starting with type. The word
  // distance therefore appears twice in the block, first for the orbit and then for the falloff.
  // The sample does not set shadow-darkness or shadowmap-yres, so these show the defaults.
  EXPECT_TRUE(contains(spot,
                       "scale-vertically 0\ntype SPOT\ndistance 750.000000\nangles 20.000000 35.000000\n"
                       "falloff LINEAR\ncolor 1.000000 0.500000 0.250000 1.000000\nintensity 2.500000\n"
                       "shadow 1\nshadow-softness 3\nshadow-darkness 0.800000\nshadowmap-xres 1024\n"
                       "shadowmap-yres 512\n"))
      << spot;
  // The default cone.
  LightX cone(&scene, "cone");
  cone.setLightType(LightX::SPOT);
  double inner, outer;
  cone.getSpotAngles(0, &inner, &outer);
  char line[64];
  // Compared as printed text, so an error too small for the sixth decimal does not matter.
  std::snprintf(line, sizeof line, "angles %f %f", inner, outer);
  EXPECT_STREQ(line, "angles 15.000000 30.000000");

  // An ambient light writes only its type, colour and intensity.
  const std::string fill = blockOf(text, "fill");
  EXPECT_TRUE(contains(fill,
                       "scale-vertically 0\ntype AMBIENT\ncolor 1.000000 1.000000 1.000000 1.000000\n"
                       "intensity 0.300000\n"))
      << fill;
  // Matches any part of the text, so this also rules out shadow-softness, shadow-darkness and the
  // shadowmap lines.
  EXPECT_FALSE(contains(fill, "shadow"));
  EXPECT_FALSE(contains(fill, "falloff"));
}

TEST_F(CameraStream, ReadingAdjustsClipAndDistanceLines) {
  SceneX scene("read");
  // The first clip line has a far distance of 1000, which is raised to 30000; the second has
  // 50000, which is above that and stays. In the light called point, the distance before the type
  // line is replaced by the 40 after it.
  const char* text =
      "begin CameraX\n name \"near\"\n clip 1 1000\nend CameraX\n"
      "begin CameraX\n name \"far\"\n clip 2 50000\nend CameraX\n"
      "begin LightX\n name \"amb\"\n distance 250\n type AMBIENT\nend LightX\n"
      "begin LightX\n name \"point\"\n distance 250\n type POINT\n distance 40\nend LightX\n";
  std::vector<std::string> messages;
  EXPECT_EQ(readScene(scene, text, &messages), 0);
  // An adjusted value is not an error: the reader must return 0 and leave no message. Any message
  // is reported with its text.
  for (const std::string& m : messages) ADD_FAILURE() << m;
  auto* nearCam = static_cast<Camera*>(scene.memberData("near"));
  auto* farCam = static_cast<Camera*>(scene.memberData("far"));
  EXPECT_EQ(nearCam->farClipDistance(), 30000.0);
  EXPECT_EQ(farCam->nearClipDistance(), 2.0);
  EXPECT_EQ(farCam->farClipDistance(), 50000.0);
  // The camera's distance line reaches a light's falloff distance; a later
  // light line wins.
  EXPECT_EQ(static_cast<LightX*>(scene.memberData("amb"))->getDistance(), 250.0);
  EXPECT_EQ(static_cast<LightX*>(scene.memberData("point"))->getDistance(), 40.0);
  // Lights read from a file are placed by their channels.
  EXPECT_EQ(static_cast<LightX*>(scene.memberData("point"))->getCameraMode(), Camera::TRANSFORM);
  EXPECT_EQ(nearCam->getCameraMode(), Camera::ORBIT);
}

// One bad line for a block of the given kind. The keyword is the text that at least one of the
// reader's messages has to contain.
struct BadLine {
  const char* kind;
  const char* line;
  const char* keyword;
};

// Takes the registration of the kinds from CameraStream and the parameter from WithParamInterface.
class CameraStreamBadInput : public CameraStream, public ::testing::WithParamInterface<BadLine> {};

TEST_P(CameraStreamBadInput, FailsThatLineAndKeepsTheValue) {
  const BadLine& c = GetParam();
  SceneX scene("bad");
  // The bad line stands between a good name and the end line, and a Group follows. Finding both
  // members afterwards shows that the reader drops one line, keeps the rest of the block and
  // carries on with the next.
  const std::string text = std::string("begin ") + c.kind + "\n name \"victim\"\n " + c.line + "\nend " + c.kind +
                           "\nbegin Group\n name \"after\"\nend Group\n";
  std::vector<std::string> messages;
  EXPECT_GT(readScene(scene, text, &messages), 0) << c.line;
  bool found = false;
  for (const std::string& m : messages) found = found || contains(m, c.keyword);
  EXPECT_TRUE(found) << c.line;
  EXPECT_NE(scene.memberData("after"), nullptr) << c.line;

  // The member kept its defaults; its projections and window stay finite.
  auto* camera = static_cast<Camera*>(scene.memberData("victim"));
  ASSERT_NE(camera, nullptr) << c.line;
  EXPECT_GT(camera->getAspectRatio(), 0.0);
  // These are the values of a new camera, compared exactly, so even a partly applied line is
  // noticed. A clip line, for instance, must change neither distance when one of its two is bad.
  EXPECT_EQ(camera->getOrthoWidth(), 400.0);
  EXPECT_EQ(camera->nearClipDistance(), 1.0);
  EXPECT_EQ(camera->farClipDistance(), 30000.0);
  EXPECT_EQ(camera->getLens(), 50.0);
  EXPECT_EQ(camera->getAperture(), 35.0);
  for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
    camera->setProjectionType(projection);
    const Matrix4 m = camera->projectionMatrix1(1.0, 0.0, 0.0, 1.0, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m.m[i][j])) << c.line;
  }
  // The cast below is valid just for blocks of kind LightX; for a plain camera it would be
  // undefined behaviour. Going through std::string compares the characters and not the pointers.
  if (c.kind == std::string("LightX")) {
    auto* light = static_cast<LightX*>(camera);
    EXPECT_EQ(light->getShadowSoftness(), 6);
    EXPECT_EQ(light->getShadowMapXRes(), 512);
    // In "color 1 0.5 half 1" the green 0.5 is readable and the blue is not. Green staying at 1
    // shows that the line is applied as a whole or not at all.
    EXPECT_EQ(light->getColor().g, 1.0f);
    EXPECT_EQ(light->getDistance(), 5000.0);
  }
}

// In "clip 40000 35000" the far distance is above 30000, so the reader does not raise it and near
// stays beyond far. The softness 2000000000 still fits a 32-bit int, so it takes a range check to
// refuse it and not just a failed conversion. The "end" cases close a block with the wrong kind,
// which must not swallow the Group behind it. Camera lines such as aspect are refused inside
// lights too.
INSTANTIATE_TEST_SUITE_P(
    Lines, CameraStreamBadInput,
    ::testing::Values(
        BadLine{"CameraX", "aspect 0", "<<aspect>>"}, BadLine{"CameraX", "aspect -1.5", "<<aspect>>"},
        BadLine{"CameraX", "aspect nan", "<<aspect>>"}, BadLine{"CameraX", "ortho-width 0", "<<ortho-width>>"},
        BadLine{"CameraX", "ortho-width -400", "<<ortho-width>>"}, BadLine{"CameraX", "clip 0 100", "<<clip>>"},
        BadLine{"CameraX", "clip -1 100", "<<clip>>"}, BadLine{"CameraX", "clip 40000 35000", "<<clip>>"},
        BadLine{"CameraX", "clip 1 inf", "<<clip>>"}, BadLine{"CameraX", "lens 0", "<<lens>>"},
        BadLine{"CameraX", "aperture -35", "<<aperture>>"}, BadLine{"CameraX", "mode SIDEWAYS", "<<mode>>"},
        BadLine{"CameraX", "projection FISHEYE", "<<projection>>"}, BadLine{"CameraX", "eye 1 2 x", "<<eye>>"},
        BadLine{"CameraX", "under-scan -0.5", "<<under-scan>>"}, BadLine{"CameraX", "end LightX", "<<end>>"},
        BadLine{"LightX", "aspect 0", "<<aspect>>"}, BadLine{"LightX", "type LASER", "<<type>>"},
        BadLine{"LightX", "falloff SOMETIMES", "<<falloff>>"}, BadLine{"LightX", "color 1 0.5 half 1", "<<color>>"},
        BadLine{"LightX", "color 1 nan 1 1", "<<color>>"}, BadLine{"LightX", "distance x", "<<distance>>"},
        BadLine{"LightX", "shadow-softness -3", "<<shadow-softness>>"},
        BadLine{"LightX", "shadow-softness 2000000000", "<<shadow-softness>>"},
        BadLine{"LightX", "shadowmap-xres 0", "<<shadowmap-xres>>"},
        BadLine{"LightX", "shadowmap-xres 1000000", "<<shadowmap-xres>>"},
        BadLine{"LightX", "end CameraX", "<<end>>"}));
