/*
 * Keeps a set of lights as one swatch, in a scene that the style owns, with no member of the
 * surrounding scene behind it. The constructors fill that scene with copies; when a record is
 * read, its scene block arrives through SetLightScene() instead. The name stands both in the tag
 * and on the light scene, so code that changes one has to keep the other in step.
 */
#include <cstring>

#include "app/TorvaApp.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPutMember.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaSwatchRecord.h"
#include "app/styles/TorvaSwatches.h"

#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"

namespace {

// "Name": the style's name, with no member behind it.
int nameCommand(CommandIO& io, CommandEnabler* object) {
  auto* self = static_cast<TorvaLightingStyle*>(object);
  char name[SceneMember::kNameSize];
  if (swatchrecord::ReadName(io, name) != 0) return -1;
  self->SetNameTag(NameTag(&self->GetScene()->memberRegistry(), name), nullptr);
  // Offered to the bin at once, not at the block's end: ReadSwatchBlock() later keeps or drops the
  // style by whether a bin holds it.
  swatchrecord::AddReadSwatch(swatchrecord::AppBin(&TorvaApp::lightingStyleManager), self);
  return 0;
}

int beginCommand(CommandIO& io, CommandEnabler* object) {
  auto* self = static_cast<TorvaLightingStyle*>(object);
  if (swatchrecord::ReadSceneWord(io) != 0) return -1;
  SceneX* lights = VeskSceneRead(io, nullptr, "");
  // A failed read leaves the lights the style already had.
  if (!lights) return -1;
  // A record with a second scene replaces the first.
  self->SetLightScene(lights);
  return 0;
}

// A copy of every light of `from` in a new scene `name`; each copy is
// disabled exactly when its source is. Throws an allocation Failure when a
// copy fails.
SceneX* copyLights(SceneX* from, const char* name, int mode) {
  auto* lights = new SceneX(name);
  for (int i = 0; i < from->lightCount(); ++i) {
    auto* source = dynamic_cast<LightX*>(from->light(i));
    auto* copy = source ? dynamic_cast<LightX*>(VeskPutMember(lights, source, mode, nullptr)) : nullptr;
    // An entry that is not a LightX counts as a failed copy too. The partial scene is deleted here
    // because no style owns it yet.
    if (!copy) {
      delete lights;
      throw Failure::allocation("copy of a light");
    }
    copy->setStatus(source->isEnabled() ? 0 : 1, DAGNode::kDisabled);
  }
  return lights;
}

}  // namespace

TorvaLightingStyle::TorvaLightingStyle(Scene* s, SceneX* lights) : TorvaStyle(s) {
  Initialize();
  tag = swatchrecord::NewSwatchTag(s, "New Lighting Style.");
  // A swatch made to be read passes no lights and gets them from its scene block.
  if (lights) {
    lightScene = copyLights(lights, tag.name(), ePutRenamed);
    RecreateRendering(kThumbnailWidth, kThumbnailHeight);
  }
}

TorvaLightingStyle::TorvaLightingStyle(Scene* s, TorvaLightingStyle* source, const char* name, int mode)
    : TorvaStyle(s) {
  Initialize();
  if (!source) throw Failure::memberMissing("lighting style to copy");
  SetDescription(source->description);
  char chosen[SceneMember::kNameSize];
  if (name && *name) {
    std::strncpy(chosen, name, SceneMember::kMaxName);
    // strncpy() writes no terminator when the name has kMaxName characters or more.
    chosen[SceneMember::kMaxName] = 0;
    // Taken names, and names taken once made legal, get a number.
    swatchrecord::MakeLegalAndUnique(s, chosen);
  } else {
    swatchrecord::NewSwatchName(s, "New Lighting Style.", chosen);
  }
  // The name is settled before this, so that the light scene and the tag get the same one.
  if (source->lightScene) lightScene = copyLights(source->lightScene, chosen, mode);
  tag = NameTag(&s->memberRegistry(), chosen);
  CopyRenderingFrom(*source);
  // A source without a picture leaves nothing to show, so the copy draws its own, which needs its
  // lights in place.
  if (!rendering) RecreateRendering(kThumbnailWidth, kThumbnailHeight);
}

TorvaLightingStyle::~TorvaLightingStyle() { delete lightScene; }

void TorvaLightingStyle::Initialize() {
  if (!RegisterBaseCommands(*this)) return;
  registerCommand("begin", beginCommand);
  registerCommand("Name", nameCommand);
  registerCommand("Description", swatchrecord::DescriptionCommand<TorvaLightingStyle>);
  registerCommand("end", swatchrecord::EndCommand);
}

int TorvaLightingStyle::saveState(CommandIO& io) const {
  // Fails before the first line is written, so a style without lights leaves no partial record.
  if (!lightScene) return -1;
  TorvaStyle::saveState(io);
  saveKindLines(io);
  // Every light is written, used or not.
  ValueSaver<bool> everyLight(lightScene->saveAll, true);
  lightScene->saveWrappedState(io);
  return 0;
}

void TorvaLightingStyle::saveKindLines(CommandIO& io) const { swatchrecord::WriteDescription(io, description); }

Registry& TorvaLightingStyle::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

bool TorvaLightingStyle::RenameStyle(char* newName) {
  SceneX* owner = swatchrecord::AsSceneX(scene);
  // Each refusal comes before the first change, so false means that the old name still stands in
  // both places.
  if (!newName || !newName[0] || !owner || VeskNameExists(owner, newName, true)) return false;
  if (lightScene) lightScene->setName(newName);
  tag = NameTag(&scene->memberRegistry(), newName);
  return true;
}

void TorvaLightingStyle::SetLightScene(SceneX* lights) {
  // Passing the scene already held must not delete it; that call only renews the tag. Null drops
  // the lights and keeps the tag.
  if (lights != lightScene) delete lightScene;
  lightScene = lights;
  if (lights) tag = NameTag(&scene->memberRegistry(), lights->getName());
}

void TorvaLightingStyle::SetDescription(const char* text) { swatchrecord::CopyDescription(description, text); }
