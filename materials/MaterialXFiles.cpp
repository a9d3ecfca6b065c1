// What a material's maps need from their image files: whether each can be
// shown, and the files that are missing.
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/MaterialX.h"

double MaterialX::currentSampleTime() { return ImageMedia::m_CurrentTime; }

SceneMember* MaterialX::fileMember(ImageFile* file) { return file; }
bool MaterialX::fileMissing(ImageFile* file) { return file->isMissing(); }

bool MaterialX::mapEnabled(MapSlot slot) const {
  if (!(flags & mapFlag(slot))) return false;
  // A colour map shows only through the ambient or diffuse term.
  return slot != kColorMap || (flags & (kAmbientFlag | kDiffuseFlag)) != 0;
}

MaterialX::MapState MaterialX::mapState(MapSlot slot, ImageFile** file) const {
  ImageMap* map = getMap(slot);
  if (!map) return MapState::kUnbound;
  ImageFile* f = map->getImageFile();
  if (!f) return MapState::kNoFile;
  if (file) *file = f;
  return fileMissing(f) ? MapState::kFileMissing : MapState::kShowable;
}

ImageMap* MaterialX::showableMap(MapSlot slot) const {
  return mapState(slot, nullptr) == MapState::kShowable ? getMap(slot) : nullptr;
}

namespace {

// The order in which the missing-file queries look at the maps.
constexpr MaterialX::MapSlot kCheckOrder[] = {MaterialX::kColorMap, MaterialX::kBumpMap, MaterialX::kSpecularMap,
                                              MaterialX::kReflectionMap, MaterialX::kTransparencyMap};

}  // namespace

bool MaterialX::hasMissingComponents() {
  for (MapSlot slot : kCheckOrder)
    if (mapEnabled(slot) && mapState(slot, nullptr) != MapState::kShowable) return true;
  return false;
}

void MaterialX::getMissingImageFiles(qrArrayClass<SceneMember*>& out) {
  for (MapSlot slot : kCheckOrder) {
    ImageFile* file = nullptr;
    if (!mapEnabled(slot) || mapState(slot, &file) != MapState::kFileMissing) continue;
    if (SceneMember* member = fileMember(file)) out.add(member);
  }
}
