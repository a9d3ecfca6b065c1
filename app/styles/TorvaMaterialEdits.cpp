// The material swatch's edits: the materials tab changes a material
// through its swatch, which records the undo steps and marks the
// thumbnail for rebuilding.
#include <new>

#include "app/api/VeskNames.h"
#include "app/styles/TorvaSwatchRecord.h"
#include "app/styles/TorvaSwatches.h"
#include "app/undo/VeskUndo.h"
#include "core/AFileSpec.h"
#include "core/Failure.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "render/opengl/VeskGLContextCache.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrColor.h"

namespace {

// Both values stand in for a swatch without a material, so that the getters have something to
// return.
constexpr double kNoSharpness = 20.0;
constexpr double kNoBrightness = 0.5;

// Records the step when asked and when there is a material; every edit
// marks the thumbnail.
MaterialX* editing(TorvaMaterialStyle& swatch, bool record) {
  swatch.SetRenderingDirty(true);
  MaterialX* m = swatch.GetMaterial();
  // Recorded before the caller changes the material, so that the step keeps the old settings.
  // Without a material the thumbnail is still marked.
  if (m && record) VeskUndoAddModify(m, false);
  return m;
}

// The two specular values: the exponent (sharpness) and the strength
// (brightness); setting one keeps the other.
enum SpecularPart { kExponent, kStrength };

double specularPart(const MaterialX& m, SpecularPart part) {
  double exponent = 0, strength = 0;
  m.getSpecular(&exponent, &strength);
  return part == kExponent ? exponent : strength;
}

// The material takes both values in one call, so the other is read first and written back: with
// exponent 20 and strength 0.5, setting the strength to 0.8 writes 20 and 0.8.
void setSpecularPart(MaterialX& m, SpecularPart part, double value) {
  double exponent = 0, strength = 0;
  m.getSpecular(&exponent, &strength);
  if (part == kExponent)
    m.setSpecular(value, strength);
  else
    m.setSpecular(exponent, value);
}

ImageMap* newMap(SceneX* scene, const char* name) {
  auto* map = new (std::nothrow) ImageMap(scene, name);
  // A failed allocation turns into an exception here, so SetMap can use the result without a null
  // check.
  if (!map) throw Failure::allocation("image map");
  return map;
}

}  // namespace

void TorvaMaterialStyle::SetStyle(int type) {
  if (MaterialX* m = editing(*this, true)) m->setStyle(type);
}

int TorvaMaterialStyle::GetStyle() const {
  const MaterialX* m = GetMaterial();
  return m ? m->getStyle() : 0;
}

// Maps the 16-bit channels to the range 0 to 1: 65535 gives 1.0 and 0 gives 0.0.
void TorvaMaterialStyle::SetDiffuseColor(const qrColor& colour) {
  if (MaterialX* m = editing(*this, true))
    m->setDiffuse(Color(colour.R() / 65535.0f, colour.G() / 65535.0f, colour.B() / 65535.0f));
}

void TorvaMaterialStyle::GetDiffuseColor(qrColor& colour) const {
  const MaterialX* m = GetMaterial();
  if (!m) {
    colour = qrColor(qrColor::eUIDarkShadow);
    return;
  }
  const Color& c = m->getDiffuse();
  auto channel = [](float v) {
    // The added half rounds to the nearest step, as the cast cuts off the fraction: 0.5 becomes
    // 32768. The limits come before the cast, because converting a float outside the range of
    // unsigned short is undefined.
    const float scaled = v * 65535.0f + 0.5f;
    return static_cast<unsigned short>(scaled < 0 ? 0 : scaled > 65535 ? 65535 : scaled);
  };
  colour.SetRGB(channel(c.r), channel(c.g), channel(c.b));
}

// With record false the value changes without an undo step of its own; the thumbnail is marked
// either way.
void TorvaMaterialStyle::SetSharpness(double value, bool record) {
  if (MaterialX* m = editing(*this, record)) setSpecularPart(*m, kExponent, value);
}

double TorvaMaterialStyle::GetSharpness() const {
  const MaterialX* m = GetMaterial();
  return m ? specularPart(*m, kExponent) : kNoSharpness;
}

void TorvaMaterialStyle::SetBrightness(double value, bool record) {
  if (MaterialX* m = editing(*this, record)) setSpecularPart(*m, kStrength, value);
}

double TorvaMaterialStyle::GetBrightness() const {
  const MaterialX* m = GetMaterial();
  return m ? specularPart(*m, kStrength) : kNoBrightness;
}

// Callers work in percent and the material in fractions: 25 is stored as 0.25 and GetBumpHeight
// returns 25 again. Transparency and reflectivity follow the same rule. No range is enforced here,
// so 150 is passed on as 1.5.
void TorvaMaterialStyle::SetBumpHeight(double percent, bool record) {
  if (MaterialX* m = editing(*this, record)) m->setBumpHeight(percent / 100);
}

double TorvaMaterialStyle::GetBumpHeight() const {
  const MaterialX* m = GetMaterial();
  return m ? m->getBumpHeight() * 100 : 0.0;
}

void TorvaMaterialStyle::SetTransparency(double percent, bool record) {
  if (MaterialX* m = editing(*this, record)) m->setTransparency(percent / 100);
}

double TorvaMaterialStyle::GetTransparency() const {
  const MaterialX* m = GetMaterial();
  return m ? m->getTransparency() * 100 : 0.0;
}

void TorvaMaterialStyle::SetReflectivity(double percent, bool record) {
  if (MaterialX* m = editing(*this, record)) m->setReflectivity(percent / 100);
}

double TorvaMaterialStyle::GetReflectivity() const {
  const MaterialX* m = GetMaterial();
  return m ? m->getReflectivity() * 100 : 0.0;
}

ImageMap* TorvaMaterialStyle::GetMap(MaterialX::MapSlot slot) const {
  const MaterialX* m = GetMaterial();
  return m ? m->getMap(slot) : nullptr;
}

// Null covers both a swatch without a material and a slot without a map.
AFileSpec* TorvaMaterialStyle::GetMapFSpec(MaterialX::MapSlot slot) const {
  ImageMap* map = GetMap(slot);
  return map ? map->getFSpec() : nullptr;
}

qrPicture* TorvaMaterialStyle::GetMapThumbnail(MaterialX::MapSlot slot) const {
  ImageMap* map = GetMap(slot);
  return map ? map->getThumbnail() : nullptr;
}

// The switch is a flag bit of the material, apart from the map itself, so a slot can hold a map
// that is turned off.
bool TorvaMaterialStyle::GetMapActive(MaterialX::MapSlot slot) const {
  const MaterialX* m = GetMaterial();
  return m && (m->getFlags() & MaterialX::mapFlag(slot)) != 0;
}

void TorvaMaterialStyle::SetMapActive(MaterialX::MapSlot slot, int on) {
  // The switch marks the thumbnail but adds no undo step.
  if (MaterialX* m = editing(*this, false)) {
    const unsigned bit = MaterialX::mapFlag(slot);
    m->setFlags(on ? m->getFlags() | bit : m->getFlags() & ~bit);
  }
}

// Puts a new image into the slot, or clears the slot when file is null. The old map's texture is
// dropped while the slot still leads to it. The new map is a member of the swatch's scene, and the
// material refers to it by name.
void TorvaMaterialStyle::SetMap(MaterialX::MapSlot slot, AFileSpec* file, qrPicture* thumbnail) {
  MaterialX* m = GetMaterial();
  if (!m) {
    SetRenderingDirty(true);
    return;
  }
  VeskUndoAddModify(m, false);
  if (ImageMap* old = m->getMap(slot)) VeskDeleteTexture(old);
  const unsigned flags = m->getFlags();
  m->setMap(slot, nullptr);
  // Clearing the reference leaves the switch to the tab.
  m->setFlags(flags);
  if (!file) return;

  SceneX* owner = swatchrecord::AsSceneX(scene);
  const char* fileName = file->name;
  ImageMap* map = nullptr;
  if (fileName[0] == '|') {
    // A host layer's map is one member, however often it is chosen.
    map = dynamic_cast<ImageMap*>(owner->imageMap(fileName));
    // Made under the file name itself, so that the next choice of the same layer finds this
    // member.
    if (!map) map = newMap(owner, fileName);
  } else {
    // Other files get a fresh name each time, so choosing one file twice makes two maps.
    char name[SceneMember::kNameSize];
    VeskGetUniqueName(owner, "ImageMap", name, nullptr);
    map = newMap(owner, name);
  }
  map->setFSpec(*file);
  map->setThumbnail(thumbnail, true);
  m->setMap(slot, map->name());
  // A newly chosen map is turned on, whatever the switch was before.
  m->setFlags(m->getFlags() | MaterialX::mapFlag(slot));
  SetRenderingDirty(true);
}
