/*
 * Gives the four swatch kinds their out-of-line bodies, which lean on TorvaStyle for nearly
 * everything. Each constructor passes its scene to the base and uses no other argument. The member
 * getters defined here answer null and each saveState answers -1, so callers must be ready for
 * both. The kinds share one command registry, and the only state changed here outside construction
 * is the lighting style's scene pointer.
 */
#include "app/styles/TorvaSwatches.h"

#include "core/Registry.h"

namespace {
// A function-local static, built on the first call and kept until the program ends, so the
// returned reference stays valid. As the four kinds get the same object, a keyword registered
// through one is visible through the others.
Registry& placeholderRegistry() {
  static Registry r(31);
  return r;
}
}  // namespace

TorvaMaterialStyle::TorvaMaterialStyle(Scene* s) : TorvaStyle(s) {}
TorvaMaterialStyle::TorvaMaterialStyle(Scene* s, TorvaMaterialStyle*, const char*, int) : TorvaStyle(s) {}
TorvaMaterialStyle::TorvaMaterialStyle(Scene* s, MaterialX*, int) : TorvaStyle(s) {}
TorvaMaterialStyle::~TorvaMaterialStyle() = default;
// Writes nothing to the stream; the -1 is the only sign the caller gets.
int TorvaMaterialStyle::saveState(CommandIO&) const { return -1; }
Registry& TorvaMaterialStyle::commandRegistry() const { return placeholderRegistry(); }
SceneMember* TorvaMaterialStyle::GetMember() const { return nullptr; }
MaterialX* TorvaMaterialStyle::GetMaterial() const { return nullptr; }
void TorvaMaterialStyle::SendStyle(TorvaMaterialStyle*) {}

TorvaObjectStyle::TorvaObjectStyle(Scene* s) : TorvaStyle(s) {}
TorvaObjectStyle::TorvaObjectStyle(Scene* s, TorvaObjectStyle*, const char*, int) : TorvaStyle(s) {}
TorvaObjectStyle::TorvaObjectStyle(Scene* s, ObjectXStyle*, bool, int) : TorvaStyle(s) {}
TorvaObjectStyle::~TorvaObjectStyle() = default;
int TorvaObjectStyle::saveState(CommandIO&) const { return -1; }
Registry& TorvaObjectStyle::commandRegistry() const { return placeholderRegistry(); }
SceneMember* TorvaObjectStyle::GetMember() const { return nullptr; }
ObjectXStyle* TorvaObjectStyle::GetObjectXStyle() const { return nullptr; }
void TorvaObjectStyle::SetDescription(const char*) {}

TorvaLightStyle::TorvaLightStyle(Scene* s) : TorvaStyle(s) {}
TorvaLightStyle::TorvaLightStyle(Scene* s, TorvaLightStyle*, const char*, int) : TorvaStyle(s) {}
TorvaLightStyle::TorvaLightStyle(Scene* s, LightX*, int) : TorvaStyle(s) {}
TorvaLightStyle::~TorvaLightStyle() = default;
int TorvaLightStyle::saveState(CommandIO&) const { return -1; }
Registry& TorvaLightStyle::commandRegistry() const { return placeholderRegistry(); }
SceneMember* TorvaLightStyle::GetMember() const { return nullptr; }
LightX* TorvaLightStyle::GetLight() const { return nullptr; }
void TorvaLightStyle::SendAttributes(LightX*) const {}
void TorvaLightStyle::SendStyle(TorvaLightStyle*) {}

TorvaLightingStyle::TorvaLightingStyle(Scene* s, SceneX*) : TorvaStyle(s) {}
TorvaLightingStyle::TorvaLightingStyle(Scene* s, TorvaLightingStyle*, const char*, int) : TorvaStyle(s) {}
TorvaLightingStyle::~TorvaLightingStyle() = default;
int TorvaLightingStyle::saveState(CommandIO&) const { return -1; }
Registry& TorvaLightingStyle::commandRegistry() const { return placeholderRegistry(); }
// Answers false and leaves the caller's name buffer untouched.
bool TorvaLightingStyle::RenameStyle(char*) { return false; }
// Stores the pointer itself, not a copy, so GetLightSceneX hands back this same object; null is
// accepted.
void TorvaLightingStyle::SetLightScene(SceneX* lights) { lightScene = lights; }
void TorvaLightingStyle::SetDescription(const char*) {}
