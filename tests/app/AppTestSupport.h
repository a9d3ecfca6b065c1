// A current application object over a scene of its own, with the member
// kinds of the lower libraries set up, for the scene API's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "animation/AnimGlobalsSetup.h"
#include "app/TorvaApp.h"
#include "materials/MaterialsSetup.h"
#include "materials/MaterialX.h"
#include "scene/Group.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"

namespace apptest {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    setUpAnimGlobals();
    app.SetScene(&scene);
    SetApp(&app);
  }
  void TearDown() override { SetApp(nullptr); }

  ObjectP* object(const char* name, SceneX* in = nullptr) { return new ObjectP(in ? in : &scene, name); }
  MaterialX* material(const char* name, SceneX* in = nullptr) { return new MaterialX(in ? in : &scene, name); }

  // The names of a scene list, space-separated.
  using Count = int (SceneX::*)() const;
  using At = SceneMember* (SceneX::*)(int) const;
  static std::string listNames(const SceneX& s, Count count, At at) {
    std::string out;
    for (int i = 0; i < (s.*count)(); ++i) out += (out.empty() ? "" : " ") + std::string((s.*at)(i)->name());
    return out;
  }
  static std::string objectNames(const SceneX& s) { return listNames(s, &SceneX::objectCount, &SceneX::object); }
  static std::string materialNames(const SceneX& s) { return listNames(s, &SceneX::materialCount, &SceneX::material); }
  static std::string selectionNames(const SceneX& s) { return listNames(s, &SceneX::selectedCount, &SceneX::selected); }

  SceneX scene{"scene"};
  TorvaApp app;
};

}  // namespace apptest
