// A scene made of the scene graph's own kinds (groups, a camera, lights and
// primitives), read back through the member factory alone: the second text
// equals the first byte for byte and the graph comes back in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"

using namespace scenetest;

namespace {

void buildScene(SceneX& scene) {
  auto* rig = new Group(&scene, "rig");
  rig->localTransform().setTranslation(Vector3(0, 2, 0));

  auto* ball = new ObjectP(&scene, "ball");
  ball->setPrimitiveType(ObjectP::kSphere);
  ball->setPrimVal1(1.5);  // a sphere's three sizes follow the first
  ball->localTransform().setTranslation(Vector3(1, 0, -3));
  ball->attachTo(NameTag(&scene.memberRegistry(), "rig"));

  auto* ring = new ObjectP(&scene, "ring");
  ring->setPrimitiveType(ObjectP::kTorus);
  ring->setPrimVal2(0.25);
  ring->localTransform().setRotation(Vector3(30, 0, 45));

  auto* camera = new CameraX(&scene, "shot");
  camera->setEye(Vector3(0, 1, 12));
  EXPECT_EQ(camera->setLens(50.0), 0);

  auto* key = new LightX(&scene, "key");
  key->setLightType(LightX::SPOT);
  key->setSpotAngles(0, 20.0, 35.0);
  key->setColor(Color{1.0f, 0.9f, 0.8f, 1.0f});
  key->attachTo(NameTag(&scene.memberRegistry(), "rig"));

  auto* fill = new LightX(&scene, "fill");
  fill->setLightType(LightX::DIRECTIONAL);

  scene.determineUsedMembers(1);
}

}  // namespace

TEST(SceneRealKinds, WrittenReadAndWrittenAgainIsIdentical) {
  SceneX first("real kinds");
  buildScene(first);
  const std::string text = writeScene(first);
  for (const char* block : {"begin Group", "begin CameraX", "begin LightX", "begin ObjectP"})
    EXPECT_NE(text.find(block), std::string::npos) << block;

  SceneX second("empty");
  EXPECT_EQ(readAndWriteAgain(second, text), text);

  // A primitive that was never imported stays so.
  EXPECT_EQ(static_cast<ObjectP*>(second.memberData("ball"))->getFileType(), ObjectP::kNotImported);

  for (const char* name : {"rig", "ball", "ring", "shot", "key", "fill"}) {
    DAGNode* a = DAGNode::asNode(first.memberData(name));
    DAGNode* b = DAGNode::asNode(second.memberData(name));
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(a->memberType(), b->memberType()) << name;
    EXPECT_STREQ(a->getParentTag().name(), b->getParentTag().name()) << name;
    EXPECT_LT(error(a->worldMatrix(), b->worldMatrix()), 1e-9) << name;
  }
}
