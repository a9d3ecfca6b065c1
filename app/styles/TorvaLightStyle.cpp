/*
 * Ties a swatch to a light of its scene by name and sends that light's settings to other swatches.
 * GetLight() looks the tag's name up at each call, so it answers null when no light has that name.
 * The constructors given a light or a swatch put a light in the scene first and take its tag; a
 * swatch made to be read keeps a provisional tag until its name line binds one.
 */
#include "app/TorvaApp.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaSwatchRecord.h"
#include "app/styles/TorvaSwatches.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"

namespace {

int nameCommand(CommandIO& io, CommandEnabler* object) {
  return swatchrecord::BindAndOffer<TorvaLightStyle>(
      io, object, [](Scene& s, const char* n) { return s.light(n); }, "light", &TorvaApp::lightManager);
}

}  // namespace

TorvaLightStyle::TorvaLightStyle(Scene* s) : TorvaStyle(s) {
  Initialize();
  // Kept out of the scene's names until a light is bound.
  tag = swatchrecord::NewSwatchTag(s, "New Light.", &NameTag::defaultRegistry);
}

TorvaLightStyle::TorvaLightStyle(Scene* s, TorvaLightStyle* source, const char* name, int mode) : TorvaStyle(s) {
  Initialize();
  tag = swatchrecord::CopyIntoScene(s, source ? source->GetLight() : nullptr, name, "New Light.", mode)->getNameTag();
  CopyRenderingFrom(*source);
}

TorvaLightStyle::TorvaLightStyle(Scene* s, LightX* light, int mode) : TorvaStyle(s) {
  Initialize();
  tag = swatchrecord::AdoptIntoScene(s, light, mode)->getNameTag();
}

// Gives up the lock but leaves the light in its scene; DeleteLightBin() deletes that separately.
TorvaLightStyle::~TorvaLightStyle() { LockMember(false); }

void TorvaLightStyle::Initialize() {
  if (!RegisterBaseCommands(*this)) return;
  swatchrecord::RegisterMemberSwatchCommands(*this, nameCommand);
}

int TorvaLightStyle::saveState(CommandIO& io) const {
  return swatchrecord::WriteRecord(*this, io, GetLight(), "Light Swatch");
}

Registry& TorvaLightStyle::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

SceneMember* TorvaLightStyle::GetMember() const { return scene ? scene->light(tag.name()) : nullptr; }

LightX* TorvaLightStyle::GetLight() const { return dynamic_cast<LightX*>(GetMember()); }

void TorvaLightStyle::SendAttributes(LightX* target) const {
  LightX* from = GetLight();
  if (!from || !target || from == target) return;
  // The assignment can change the on/off state too, so it is put back afterwards: a target that
  // was on gets 0 and stays on.
  const bool enabled = target->isEnabled();
  *target = *from;
  target->setStatus(enabled ? 0 : 1, DAGNode::kDisabled);
}

void TorvaLightStyle::SendStyle(TorvaLightStyle* target) {
  LightX* light = target ? target->GetLight() : nullptr;
  if (!light) return;
  // Must come before SendAttributes(), while the light still has the settings to go back to.
  VeskUndoAddModify(light, false);
  SendAttributes(light);
  // The target shows this swatch's picture; without one it draws itself anew.
  if (rendering)
    target->CopyRenderingFrom(*this);
  else
    target->SetRendering(nullptr);
}
