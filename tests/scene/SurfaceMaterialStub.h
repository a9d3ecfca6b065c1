// A material for exercising objects: a scene member of kind 7 that answers
// the object's questions from plain fields, and joins the member factory as
// "StubMaterial".
#pragma once

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/MemberFactory.h"
#include "scene/Scene.h"
#include "scene/SceneMember.h"
#include "scene/ShadingInfo.h"
#include "scene/SurfaceMaterial.h"

namespace objecttest {

// The object sees it through the SurfaceMaterial questions and the scene as a member. The tests
// set the public fields directly to choose the answers.
class StubMaterial : public SceneMember, public SurfaceMaterial {
 public:
  // One registry serves all instances. Being inline, it can be defined in a header that several
  // test files include.
  inline static Registry commands{64};

  double transparency = 0;
  // Not among the copied settings, so a copy starts with no map even when its source has one.
  SceneMember* transparencyMap = nullptr;
  int want = 0;          // what optimizeShadingInfo asks for
  double shininess = 1;  // a setting that copies carry

  StubMaterial(Scene* scene, const char* name) : SceneMember(scene, kMaterial, name) { registerAll(); }
  // Copying needs the same command registration as a new material, as neither constructor calls
  // the other.
  StubMaterial(Scene* scene, const StubMaterial* source, int mode) : SceneMember(scene, kMaterial, source, mode) {
    registerAll();
    copySettings(*source);
  }

  Registry& commandRegistry() const override { return commands; }
  const char* className() const override { return "StubMaterial"; }
  // Marks only the material itself and does not go on to the transparency map.
  void determineUsed() override { used = true; }

  int materialStyle() const override { return 0; }
  double getTransparency() const override { return transparency; }
  SceneMember* getTransparencyMap() override { return transparencyMap; }
  void optimizeShadingInfo(ShadingInfo* sample) const override { sample->wanted = want; }
  SceneMember* copyInto(Scene* target, int mode) const override { return new StubMaterial(target, this, mode); }
  // The cast is unchecked, so the source must be another StubMaterial.
  void takeSettingsOf(SurfaceMaterial& source) override { copySettings(static_cast<StubMaterial&>(source)); }

  static SceneMember* make(Scene* scene, const char* name) { return new StubMaterial(scene, name); }

 private:
  void copySettings(const StubMaterial& source) {
    transparency = source.transparency;
    want = source.want;
    shininess = source.shininess;
  }
  void registerAll() {
    registerAllCommands();
    registerCommand("end", endCommand);
  }
};

// Must run before a scene can make this material by its class name.
inline void registerStubMaterial() { MemberFactory::registerClass("StubMaterial", "material", StubMaterial::make); }

}  // namespace objecttest
