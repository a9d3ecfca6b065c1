/*
 * Builds, copies and resets materials, and ties them by name to their texture maps and their
 * hidden-line fill. Maps are held as name tags into a scene's registry, and getMap checks the kind
 * of the member behind a tag before handing it out. The fill is a second material which this one
 * makes on demand and deletes when the fill colour is set or when it is itself destroyed.
 * copySettings and the named copy leave the fill's tag out, so that two materials do not both
 * delete one fill.
 */
#include "materials/MaterialX.h"

#include <cstdio>
#include <cstring>

#include "core/Registry.h"
#include "materials/ImageMap.h"
#include "scene/MemberFactory.h"
#include "scene/Scene.h"
#include "ui/toolkit/qrColor.h"

namespace {

constexpr char kUnnamed[] = "unnamed";
constexpr char kFillSuffix[] = "_fill_HALVOREN";

SceneMember* makeMaterial(Scene* scene, const char* name) { return new MaterialX(scene, name); }

}  // namespace

MaterialX::MaterialX(Scene* scene, const char* name) : Material(scene, name) {
  registerMaterialCommands();
  setToDefaultValues();
}

MaterialX::MaterialX(Scene* scene, const char* name, const MaterialX* source) : Material(scene, name) {
  registerMaterialCommands();
  copySettings(*source, true);
  for (int i = 0; i < kMapCount; ++i) maps[i] = source->maps[i];
}

MaterialX::~MaterialX() { dropFillMaterial(); }

void MaterialX::registerKind() { MemberFactory::registerClass(kClassWord, kNamePrefix, makeMaterial); }

SceneMember* MaterialX::copyNamed(Scene* target) const {
  auto* copy = new MaterialX(target, name(), this);
  // Within one scene the copied tags already refer to the right registry.
  if (target == scene()) return copy;
  // Another scene: references into this scene's registry would outlive it;
  // they name the same maps there (a scene copy brings its maps first).
  for (int i = 0; i < kMapCount; ++i)
    if (maps[i].registry() == &scene()->memberRegistry()) copy->maps[i] = copy->nameHere(maps[i].name());
  return copy;
}

SceneMember* MaterialX::copyInto(Scene* target, int mode) const { return new MaterialX(target, this, mode); }

// A source of any other SurfaceMaterial kind is ignored and the settings stay as they are.
void MaterialX::takeSettingsOf(SurfaceMaterial& source) {
  if (auto* other = dynamic_cast<MaterialX*>(&source)) *this = *other;
}

NameTag MaterialX::unnamedHere() const { return NameTag(&scene()->memberRegistry(), kUnnamed); }

NameTag MaterialX::nameHere(const char* n) const { return NameTag(&scene()->memberRegistry(), n); }

void MaterialX::setToDefaultValues() {
  flags = kDiffuseFlag | kSpecularFlag | kTransparencyFlag;
  style = STANDARD;
  ambient = Color(0.15f, 0.15f, 0.15f, 1.0f);
  diffuse = Color(0.8f, 0.8f, 0.8f, 1.0f);
  specularExponent = 80.0;
  specularStrength = 0.2;
  transparency = 0.0;
  bumpHeight = 0.0;
  reflectivity = 0.0;
  setLineWidth(1.0);
  setLineWidth2(1.0);
  respondToLighting = true;
  thickenSilhouette = true;
  useHiddenFillMaterial = false;
  hiddenFillColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
  for (NameTag& m : maps) m = unnamedHere();
}

// Map tags are not copied here: a caller that wants them copies them itself. Without withFillColor
// the material keeps its own hidden fill colour.
void MaterialX::copySettings(const MaterialX& source, bool withFillColor) {
  flags = source.flags;
  style = source.style;
  ambient = source.ambient;
  diffuse = source.diffuse;
  diffuse2 = source.diffuse2;
  specularExponent = source.specularExponent;
  specularStrength = source.specularStrength;
  transparency = source.transparency;
  bumpHeight = source.bumpHeight;
  reflectivity = source.reflectivity;
  lineWidth = source.lineWidth;
  halfLineWidth = source.halfLineWidth;
  lineWidth2 = source.lineWidth2;
  halfLineWidth2 = source.halfLineWidth2;
  respondToLighting = source.respondToLighting;
  thickenSilhouette = source.thickenSilhouette;
  useHiddenFillMaterial = source.useHiddenFillMaterial;
  if (withFillColor) hiddenFillColor = source.hiddenFillColor;
}

unsigned MaterialX::mapFlag(MapSlot slot) {
  // Indexed by MapSlot, so the order must follow that enum. The bits are not consecutive (the
  // specular map's is 1024), so they cannot be had by shifting.
  static constexpr unsigned kFlags[kMapCount] = {kColorMapFlag, kSpecularMapFlag, kReflectionMapFlag,
                                                 kTransparencyMapFlag, kBumpMapFlag};
  return kFlags[slot];
}

// A tag may lead to nothing or to a member of another kind; both give null. The kind test is what
// makes the static downcast valid.
ImageMap* MaterialX::getMap(MapSlot slot) const {
  auto* member = static_cast<SceneMember*>(maps[slot].data());
  return member && member->memberType() == kImageMap ? static_cast<ImageMap*>(member) : nullptr;
}

void MaterialX::setMap(MapSlot slot, const char* mapName) {
  if (mapName) {
    maps[slot] = nameHere(mapName);
    return;
  }
  maps[slot] = NameTag();
  flags &= ~mapFlag(slot);
}

SceneMember* MaterialX::getTransparencyMap() { return getMap(kTransparencyMap); }

void MaterialX::dropFillMaterial() {
  auto* member = static_cast<SceneMember*>(fillMaterial.data());
  // The tag is cleared before the delete, so it is never left naming a destroyed fill. The kind
  // test spares a member of another kind that has come to bear the name.
  fillMaterial = NameTag();
  if (member && member->memberType() == kMaterial && member != this) delete member;
}

void MaterialX::setHiddenFillColor(const Color& c) {
  dropFillMaterial();
  hiddenFillColor = c;
}

void MaterialX::setHiddenFillColor(const qrColor& c) {
  dropFillMaterial();
  // Channels run from 0 to 65535, so 13107 becomes 0.2. The source's alpha is not read.
  hiddenFillColor = Color(static_cast<float>(c.R() / 65535.0), static_cast<float>(c.G() / 65535.0),
                          static_cast<float>(c.B() / 65535.0), 1.0f);
}

MaterialX* MaterialX::getFillMaterial() {
  if (style != HIDDENLINE || !useHiddenFillMaterial) return nullptr;
  // A fill made earlier is reused for as long as its tag leads to a material.
  auto* member = static_cast<SceneMember*>(fillMaterial.data());
  if (member && member->memberType() == kMaterial) return dynamic_cast<MaterialX*>(member);
  // The suffix always fits: a long material name is cut before it, so the
  // fill never takes the material's own name.
  char fillName[kNameSize];
  // sizeof counts the terminating zero, hence the minus one: the suffix takes 14 characters and
  // leaves kMaxName - 14 for the name.
  constexpr int kRoom = kMaxName - static_cast<int>(sizeof kFillSuffix - 1);
  std::snprintf(fillName, sizeof fillName, "%.*s%s", kRoom, name(), kFillSuffix);
  // Another member bearing that name keeps it.
  RegisteredName* entry = scene()->memberRegistry().getThis(fillName);
  if (entry && entry->data) scene()->getNextUniqueName(fillName);
  auto* fill = new MaterialX(scene(), fillName);
  fill->diffuse = Color(hiddenFillColor.r, hiddenFillColor.g, hiddenFillColor.b, 0.0f);
  fill->style = ABSOLUTE;
  // Bound by the name the fill really has, which may differ from the first candidate.
  fillMaterial = nameHere(fill->name());
  return fill;
}

void MaterialX::determineUsed() {
  used = true;
  for (int i = 0; i < kMapCount; ++i)
    if (ImageMap* m = getMap(static_cast<MapSlot>(i))) m->determineUsed();
}

bool MaterialX::usesExternalMapIndex(int i) const {
  char wanted[kNameSize];
  // Index 3 looks for "|ExtMap3". Whole names are compared, so "|ExtMap31" does not match it.
  std::snprintf(wanted, sizeof wanted, "%s%d", kExternalMapPrefix, i);
  for (const NameTag& m : maps)
    if (std::strcmp(m.name(), wanted) == 0) return true;
  return false;
}

bool MaterialX::memberUsesExternalMapIndex(SceneMember* member, int i) {
  auto* material = member && member->memberType() == kMaterial ? dynamic_cast<MaterialX*>(member) : nullptr;
  return material && material->usesExternalMapIndex(i);
}
