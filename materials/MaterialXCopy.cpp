// Copying materials within and between scenes, and telling alike ones apart.
#include <cmath>
#include <cstring>

#include "core/Registry.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/Scene.h"

namespace {

// The map an entry of a registry leads to, or none.
ImageMap* mapOf(RegisteredName* entry) {
  // The data pointer is read as a SceneMember before its type is asked, so an entry passed here
  // must hold a SceneMember or null. A member of another type gives null, just as an absent entry
  // does.
  auto* member = entry ? static_cast<SceneMember*>(entry->data) : nullptr;
  return member && member->memberType() == SceneMember::kImageMap ? static_cast<ImageMap*>(member) : nullptr;
}

// A NaN on either side makes this false, so such a value matches nothing, not even itself.
bool near(double a, double b) { return std::fabs(a - b) <= 0.001; }

}  // namespace

MaterialX::MaterialX(Scene* scene, const MaterialX* source, int mode) : Material(scene, source, mode) {
  registerMaterialCommands();
  copySettings(*source, true);
  // Mode 5 takes over the source's entries as they stand, with no lookup in the scene's registry.
  if (mode == 5) {
    for (int i = 0; i < kMapCount; ++i) maps[i] = source->maps[i];
    return;
  }
  Registry& here = scene->memberRegistry();
  for (int i = 0; i < kMapCount; ++i) {
    ImageMap* from = source->getMap(static_cast<MapSlot>(i));
    if (!from) {
      maps[i] = unnamedHere();
      continue;
    }
    const char* mapName = from->name();
    RegisteredName* entry = here.getThis(mapName);
    ImageMap* there = mapOf(entry);
    // Mode 2 copies the map even when its name is already present. Mode 0 also copies when the
    // name leads to something other than an image map, which keeps `there` non-null in the branch
    // that assigns through it.
    if (mode == 2 || !entry || (mode == 0 && !there)) {
      auto* copy = new ImageMap(scene, from, mode);
      maps[i] = nameHere(copy->name());
    } else if (mode != 0) {
      // The remaining modes bind to the existing name and leave what it leads to untouched.
      maps[i] = nameHere(mapName);
    } else if (scene != source->scene()) {
      *there = *from;
      maps[i] = nameHere(mapName);
    } else {
      // Within one scene the source's entry already belongs to this registry, so both materials
      // share it.
      maps[i] = source->maps[i];
    }
  }
}

MaterialX& MaterialX::operator=(const MaterialX& source) {
  if (this == &source) return *this;
  copySettings(source, true);
  dropFillMaterial();
  Registry& here = scene()->memberRegistry();
  for (int i = 0; i < kMapCount; ++i) {
    ImageMap* from = source.getMap(static_cast<MapSlot>(i));
    if (!from) {
      maps[i] = unnamedHere();
      continue;
    }
    ImageMap* there = mapOf(here.getThis(from->name()));
    // The maps follow the constructor's mode 0 rules: copy if absent, overwrite across scenes,
    // share within one.
    if (!there) {
      auto* copy = new ImageMap(scene(), from, 0);
      maps[i] = nameHere(copy->name());
    } else if (scene() != source.scene()) {
      *there = *from;
      maps[i] = nameHere(there->name());
    } else {
      maps[i] = source.maps[i];
    }
  }
  return *this;
}

// Unlike assignment, a name already present here wins: its map is bound but not overwritten from
// the source.
void MaterialX::replaceRef(const MaterialX& source) {
  if (this == &source) return;
  copySettings(source, false);
  Registry& here = scene()->memberRegistry();
  for (int i = 0; i < kMapCount; ++i) {
    ImageMap* from = source.getMap(static_cast<MapSlot>(i));
    if (!from) {
      maps[i] = unnamedHere();
    } else if (!here.getThis(from->name())) {
      auto* copy = new ImageMap(scene(), from, 1);
      maps[i] = nameHere(copy->name());
    } else {
      maps[i] = nameHere(from->name());
    }
  }
}

// The tolerance makes this no equivalence: values 0, 0.0008 and 0.0016 match neighbour to
// neighbour, but the first and last differ.
bool MaterialX::looseCompare(const MaterialX& other) const {
  if (!near(diffuse.r, other.diffuse.r) || !near(diffuse.g, other.diffuse.g) || !near(diffuse.b, other.diffuse.b))
    return false;
  if (!near(specularExponent, other.specularExponent) || !near(specularStrength, other.specularStrength)) return false;
  if (flags != other.flags) return false;
  if (!near(transparency, other.transparency) || !near(bumpHeight, other.bumpHeight) ||
      !near(reflectivity, other.reflectivity))
    return false;
  for (int i = 0; i < kMapCount; ++i)
    if ((getMap(static_cast<MapSlot>(i)) != nullptr) != (other.getMap(static_cast<MapSlot>(i)) != nullptr))
      return false;
  if (!near(ambient.r, other.ambient.r) || !near(ambient.g, other.ambient.g) || !near(ambient.b, other.ambient.b) ||
      !near(ambient.a, other.ambient.a))
    return false;
  if (style != other.style) return false;
  for (int i = 0; i < kMapCount; ++i) {
    ImageMap* a = getMap(static_cast<MapSlot>(i));
    ImageMap* b = other.getMap(static_cast<MapSlot>(i));
    // The earlier loop ensured both slots are bound or both empty, so this skips only empty pairs.
    if (!a || !b) continue;
    if (!a->getImageFile() || !b->getImageFile()) return false;
    // The last 255 characters of the file names.
    const char* na = a->getImageName() ? a->getImageName() : "";
    const char* nb = b->getImageName() ? b->getImageName() : "";
    const size_t la = std::strlen(na), lb = std::strlen(nb);
    // A 300-character name is compared from offset 45; one of 255 or fewer is compared whole.
    if (std::strcmp(na + (la > 255 ? la - 255 : 0), nb + (lb > 255 ? lb - 255 : 0)) != 0) return false;
  }
  return true;
}
