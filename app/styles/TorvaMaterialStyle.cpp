/*
 * Binds a material swatch to a material of its scene by name. Each constructor obtains a member,
 * whether new, copied or adopted, and stores its tag; GetMaterial looks the member up again at
 * every call, so it can return null at any later time and callers test for that. Initialize fills
 * the command table that the swatches of this class share. SendStyle works on two swatches: it
 * records an undo step, lets SendAttributes write the values, switches and maps, then settles the
 * target's picture.
 */
#include <memory>

#include "app/TorvaApp.h"
#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaSwatchRecord.h"
#include "app/styles/TorvaSwatches.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/SceneX.h"

namespace {

TorvaStyleList<TorvaMaterialStyle>* materialBin() { return swatchrecord::AppBin(&TorvaApp::materialManager); }

int nameCommand(CommandIO& io, CommandEnabler* object) {
  return swatchrecord::BindAndOffer<TorvaMaterialStyle>(
      io, object, [](Scene& s, const char* n) { return s.material(n); }, "material", &TorvaApp::materialManager);
}

// The map slots in the order a style is sent, with the bit that switches each.
constexpr MaterialX::MapSlot kSentMaps[] = {MaterialX::kColorMap, MaterialX::kSpecularMap, MaterialX::kBumpMap,
                                            MaterialX::kTransparencyMap, MaterialX::kReflectionMap};

// Takes one switch from another set and leaves the rest: flags 5, from 2, bit 2 give 7; flags 7,
// from 0, bit 2 give 5.
unsigned withBit(unsigned flags, unsigned from, unsigned bit) { return (flags & ~bit) | (from & bit); }

}  // namespace

TorvaMaterialStyle::TorvaMaterialStyle(Scene* s) : TorvaStyle(s) {
  Initialize();
  tag = swatchrecord::NewSwatchTag(s, "New Material.");
}

TorvaMaterialStyle::TorvaMaterialStyle(Scene* s, TorvaMaterialStyle* source, const char* name, int mode)
    : TorvaStyle(s) {
  Initialize();
  SceneMember* copy =
      swatchrecord::CopyIntoScene(s, source ? source->GetMaterial() : nullptr, name, "New Material.", mode);
  tag = copy->getNameTag();
  CopyRenderingFrom(*source);
}

TorvaMaterialStyle::TorvaMaterialStyle(Scene* s, MaterialX* material, int mode) : TorvaStyle(s) {
  Initialize();
  // The bin's swatches of this name go first. A swatch finds its material by name, so an older one
  // could otherwise end up showing the same material as this one.
  if (material) swatchrecord::RemoveNamedSwatches(materialBin(), material->name());
  tag = swatchrecord::AdoptIntoScene(s, material, mode)->getNameTag();
}

TorvaMaterialStyle::~TorvaMaterialStyle() { LockMember(false); }

void TorvaMaterialStyle::Initialize() {
  // A false result ends the registration here, with none of the member swatch commands added.
  if (!RegisterBaseCommands(*this)) return;
  swatchrecord::RegisterMemberSwatchCommands(*this, nameCommand);
}

int TorvaMaterialStyle::saveState(CommandIO& io) const {
  return swatchrecord::WriteRecord(*this, io, GetMaterial(), "Material Swatch");
}

Registry& TorvaMaterialStyle::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

SceneMember* TorvaMaterialStyle::GetMember() const { return scene ? scene->material(tag.name()) : nullptr; }

MaterialX* TorvaMaterialStyle::GetMaterial() const { return dynamic_cast<MaterialX*>(GetMember()); }

void TorvaMaterialStyle::SendAttributes(MaterialX* target) const {
  MaterialX* from = GetMaterial();
  if (!from || !target || from == target) return;
  // Starts from the target's own switches, so those not copied below keep their state.
  unsigned flags = target->getFlags();
  const unsigned own = from->getFlags();
  target->setAmbient(from->getAmbient());
  flags = withBit(flags, own, MaterialX::kAmbientFlag);
  target->setDiffuse(from->getDiffuse());
  flags = withBit(flags, own, MaterialX::kDiffuseFlag);
  double exponent = 0, strength = 0;
  from->getSpecular(&exponent, &strength);
  target->setSpecular(exponent, strength);
  flags = withBit(flags, own, MaterialX::kSpecularFlag);
  target->setTransparency(from->getTransparency());
  flags = withBit(flags, own, MaterialX::kTransparencyFlag);
  target->setReflectivity(from->getReflectivity());
  target->setBumpHeight(from->getBumpHeight());

  SceneX* into = swatchrecord::AsSceneX(target->scene());
  for (MaterialX::MapSlot slot : kSentMaps) {
    const unsigned bit = MaterialX::mapFlag(slot);
    SceneMember* map = from->getMap(slot);
    // The map has to be in the target's scene before setMap, which refers to it by name. The name
    // comes from the returned member, not from the source's map.
    SceneMember* copy = map ? VeskPutMember(into, map, ePutAssign, nullptr) : nullptr;
    // Clearing a reference also clears its switch, which stays as it was.
    target->setFlags(flags);
    target->setMap(slot, copy ? copy->name() : nullptr);
    // Without a copy, flags still holds the target's old switch although setMap cleared it in the
    // material; the next setFlags puts it back.
    flags = copy ? withBit(flags, own, bit) : flags;
  }
  // The last slot has no later pass to restore or copy its switch, so the collected flags are
  // written once more.
  target->setFlags(flags);
}

void TorvaMaterialStyle::SendStyle(TorvaMaterialStyle* target) {
  MaterialX* material = target ? target->GetMaterial() : nullptr;
  if (!material) return;
  // Must come before SendAttributes, so that the step holds the material as it was.
  VeskUndoAddModify(material, false);
  SendAttributes(material);
  // The target shows this swatch's picture; without one it draws itself anew.
  if (rendering)
    target->CopyRenderingFrom(*this);
  else
    target->SetRendering(nullptr);
}

bool TorvaMaterialStyle::HasMissingComponents() {
  MaterialX* m = GetMaterial();
  return m && m->hasMissingComponents();
}

void TorvaMaterialStyle::GetMissingImageFiles(qrArrayClass<SceneMember*>& list) {
  // Emptied first, so a swatch whose material is gone yields an empty list rather than the
  // caller's old entries.
  list.count = 0;
  if (MaterialX* m = GetMaterial()) m->getMissingImageFiles(list);
}
