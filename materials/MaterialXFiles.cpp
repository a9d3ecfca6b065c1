// What a material's maps need from their image files: whether each can be
// shown, and the files that are missing.
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"

// The image-file member and the media clock arrive with the image cache;
// until then no map names a file (ImageMap::getImageFile answers none), the
// two file queries are never reached with one, and maps are sampled at 0.
#if __has_include("materials/ImageMedia.h")
#include "materials/ImageMedia.h"
double MaterialX::currentSampleTime() { return ImageMedia::m_CurrentTime; }
#else
double MaterialX::currentSampleTime() { return 0.0; }
#endif

#if __has_include("materials/ImageFile.h")
#include "materials/ImageFile.h"

namespace {

template <class File>
bool markedMissing(const File* file) {
  if constexpr (requires { file->isMissing(); })
    return file->isMissing();
  else
    return file->missing;
}

}  // namespace

SceneMember* MaterialX::fileMember(ImageFile* file) { return file; }
bool MaterialX::fileMissing(ImageFile* file) { return markedMissing(file); }
#else
SceneMember* MaterialX::fileMember(ImageFile*) { return nullptr; }
bool MaterialX::fileMissing(ImageFile*) { return true; }
#endif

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
