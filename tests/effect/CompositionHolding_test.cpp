// The scene's own camera and lights while the composition's stand in: kept
// aside when a check box switches them on, back when it switches them off,
// whatever renders and saves come between; and a save always writes the
// scene's own camera and every one of its lights.
#include <cstring>

#include "effect/EffectParams.h"
#include "tests/effect/EffectRenderSupport.h"

namespace effecttest {
namespace {

// The title looking straight down -z, with extra lights beyond the first seven.
std::string titleWithNineLights() {
  std::string text = replaced(exampleTitle(), "eye 0.000000 -72.64255727038996 290.57022908155983", "eye 0 0 300");
  text = replaced(text, "rotate 14.036243 0.000000 0.000000", "rotate 0 0 0");
  const size_t begin = text.find("  begin LightX");
  const size_t end = text.find("  end LightX", begin) + std::strlen("  end LightX\n");
  const std::string light = text.substr(begin, end - begin);
  std::string extra;
  for (int i = 1; i <= 7; ++i)
    extra += replaced(light, "name \"KeyLight\"", "name \"Extra " + std::to_string(i) + "\"");
  return text.insert(end, extra);
}

enum class eStep { kCameraOn, kCameraOff, kLightsOn, kLightsOff, kRender, kFlattenAndBack, kBoxesOnly };

const char* stepName(eStep s) {
  switch (s) {
    case eStep::kCameraOn: return "camera on";
    case eStep::kCameraOff: return "camera off";
    case eStep::kLightsOn: return "lights on";
    case eStep::kLightsOff: return "lights off";
    case eStep::kRender: return "render";
    case eStep::kFlattenAndBack: return "flatten and back";
    case eStep::kBoxesOnly: return "both boxes on, unannounced";
  }
  return "?";
}

class CompositionHolding : public EffectRender {
 protected:
  static constexpr A_long kHeld = 30 * kFrame;

  void SetUp() override {
    EffectRender::SetUp();
    // A camera off to the side and a red light: frames that differ from the scene's own.
    CompLayer camera;
    camera.type = AEGP_ObjectType_CAMERA;
    camera.world.mat[3][0] = kWidth / 2.0 + 40;
    camera.world.mat[3][1] = kHeight / 2.0;
    camera.world.mat[3][2] = -300;
    camera.zoom = kWidth * 50.0 / 35.0;
    CompLayer light;
    light.color = AEGP_ColorVal{1, 1, 0, 0};
    light.world.mat[3][0] = kWidth / 2.0;
    light.world.mat[3][1] = kHeight / 2.0;
    light.world.mat[3][2] = -400;
    host.compLayers = {camera, light};
    host.compCamera = 0;
  }
  // The user switches a check box: the host announces the change, then
  // asks for its controls' update.
  void switchBox(EffectHost::Instance& instance, PF_ParamIndex index, bool on) {
    host.setCheckBox(instance, index, on);
    PF_UserChangedParamExtra changed{index};
    ASSERT_EQ(host.send(PF_Cmd_USER_CHANGED_PARAM, &instance, &changed), PF_Err_NONE);
    ASSERT_EQ(host.send(PF_Cmd_UPDATE_PARAMS_UI, &instance), PF_Err_NONE) << host.out.return_msg;
  }
  void play(EffectHost::Instance& instance, eStep step) {
    switch (step) {
      case eStep::kCameraOn: return switchBox(instance, kParamUseCompCamera, true);
      case eStep::kCameraOff: return switchBox(instance, kParamUseCompCamera, false);
      case eStep::kLightsOn: return switchBox(instance, kParamUseCompLights, true);
      case eStep::kLightsOff: return switchBox(instance, kParamUseCompLights, false);
      case eStep::kRender: render(instance, kHeld); return;
      case eStep::kFlattenAndBack: flattened(instance); return;
      case eStep::kBoxesOnly:
        host.setCheckBox(instance, kParamUseCompCamera, true);
        host.setCheckBox(instance, kParamUseCompLights, true);
        return;
    }
  }
};

TEST_F(CompositionHolding, SwitchingOffBringsTheScenesOwnCameraAndLightsBack) {
  using enum eStep;
  const std::vector<eStep> cases[] = {
      {kCameraOn, kRender, kCameraOff},
      {kCameraOn, kCameraOn, kRender, kCameraOff},
      {kCameraOn, kRender, kCameraOn, kRender, kCameraOff},
      {kCameraOn, kRender, kFlattenAndBack, kRender, kCameraOff},
      {kCameraOff, kRender, kCameraOff},
      {kLightsOn, kRender, kLightsOff},
      {kLightsOn, kRender, kLightsOn, kRender, kLightsOff},
      {kLightsOn, kRender, kFlattenAndBack, kRender, kLightsOff},
      {kCameraOn, kLightsOn, kRender, kFlattenAndBack, kLightsOff, kRender, kCameraOff},
      // Boxes already on at the first frame (a project opened so).
      {kBoxesOnly, kRender, kCameraOff, kLightsOff},
      {kBoxesOnly, kRender, kFlattenAndBack, kCameraOff, kLightsOff},
  };
  const std::vector<uint32_t> own = pixelsOf(render(sceneInstance(titleWithNineLights()), kHeld));
  for (const std::vector<eStep>& steps : cases) {
    std::string trace;
    for (eStep step : steps) trace += std::string(stepName(step)) + ", ";
    SCOPED_TRACE(trace);
    EffectHost::Instance& instance = sceneInstance(titleWithNineLights());
    for (eStep step : steps) play(instance, step);
    EXPECT_EQ(pixelsOf(render(instance, kHeld)), own);
  }
}

TEST_F(CompositionHolding, ASaveWritesTheScenesOwnCameraAndEveryLight) {
  EffectHost::Instance& instance = sceneInstance(titleWithNineLights());
  render(instance, kHeld);
  const std::string own = text(flattened(instance));
  ASSERT_NE(own.find("name \"Extra 7\""), std::string::npos);
  switchBox(instance, kParamUseCompCamera, true);
  switchBox(instance, kParamUseCompLights, true);
  const std::vector<uint32_t> composed = pixelsOf(render(instance, kHeld));
  EXPECT_TRUE(text(flattened(instance)) == own) << "the save wrote the composition's camera or lights";
  // After the save the composition's camera and lights stand in again.
  EXPECT_EQ(pixelsOf(render(instance, kHeld)), composed);
}

}  // namespace
}  // namespace effecttest
