#include "materials/ImageCache.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/qrArrayClass.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/ImageSAT.h"

namespace {

struct Cache {
  qrArrayClass<ImageMedia*> files;     // oldest first
  qrArrayClass<ImageMedia*> external;  // in order of addition
  qrArrayClass<ImageMedia*> defaults;  // at most one
};

// Lives for the process and is never destroyed: entries hold names in
// registries that static destruction may already have taken down.
Cache& cache() {
  static Cache* c = new Cache;
  return *c;
}

void deleteAll(qrArrayClass<ImageMedia*>& list) {
  for (int i = 0; i < list.count; ++i) delete list.data[i];
  list.count = 0;
}

void deleteAt(qrArrayClass<ImageMedia*>& list, int i) {
  ImageMedia* e = list.data[i];
  list.del(i, 1, false);
  delete e;
}

// Whether the entry may serve the map: it has no living owner (and the map,
// if any, claims it), no map is given, it is the map's, or it belongs to the
// map of the same name in another scene.
bool ownerPasses(ImageMedia* e, ImageMap* map) {
  auto* owner = static_cast<SceneMember*>(e->owner().data());
  if (!owner) {
    if (map) e->setOwner(map);
    return true;
  }
  if (!map || owner == map) return true;
  return std::strcmp(owner->name(), map->name()) == 0;
}

// Runs step; after each allocation failure drops the oldest file entry (never
// `keep`) and tries again. With nothing left to drop an allocation Failure is
// thrown.
// Any other failure is the step's own: it is reported and false returned.
template <class Step>
bool withEviction(Step step, const ImageMedia* keep, const char* what) {
  qrArrayClass<ImageMedia*>& files = cache().files;
  for (;;) {
    try {
      step();
      return true;
    } catch (...) {
      if (!isCurrentExceptionAllocation()) {
        Diagnostics::report("Image cache: \"%s\" failed to load.", what);
        return false;
      }
    }
    int victim = 0;
    if (victim < files.count && files.data[victim] == keep) ++victim;
    if (victim >= files.count) throw Failure::allocation("image cache has no entry left to drop");
    deleteAt(files, victim);
  }
}

}  // namespace

ImageMedia* icacheGet(AFileSpec& file, ImageMap* map, double time, bool remove) {
  if (map) {
    ImageFile* record = map->getImageFile();
    if (record && record->isMissing()) return nullptr;
  }
  Cache& c = cache();
  if (file.name[0] == '|') {
    if (ImageMedia* e = icacheFindExternal(file.name)) return e;
    return c.defaults.count > 0 ? c.defaults.data[0] : nullptr;
  }
  // Newest first; whole locations are compared, so that files of the same
  // name in other folders, and long names, find their own entries.
  for (int i = c.files.count - 1; i >= 0; --i) {
    ImageMedia* e = c.files.data[i];
    if (std::strcmp(e->file().name, file.name) != 0 || e->file() != file || !ownerPasses(e, map)) continue;
    if (remove) {
      deleteAt(c.files, i);
      return nullptr;
    }
    const double mediaTime =
        map ? e->determineMapTime(time, map->startTime, map->holdFirstFrame, map->holdLastFrame, map->loop) : time;
    if ((e->duration() > 0.0 || e->fixedTime()) && mediaTime != e->currentTime())
      withEviction([&] { e->updateImage(mediaTime); }, e, file.name);
    return e;
  }
  // Nothing to remove: a remove lookup never opens the file.
  if (remove) return nullptr;
  const bool premultiply = map && map->premultiplied;
  ImageMedia* made = nullptr;
  withEviction(
      [&] {
        std::unique_ptr<ImageMedia> e(new ImageMedia(file, map, time, premultiply));
        c.files.add(e.get());
        made = e.release();
      },
      nullptr, file.name);
  return made;
}

void icacheInit() { deleteAll(cache().files); }

void icacheClear() { deleteAll(cache().files); }

void icacheExternalInit() { deleteAll(cache().external); }

void icacheExternalClear() { deleteAll(cache().external); }

int icacheAddExternalImage(ImageSAT* table, double time, bool fixedTime, bool ownsTable) {
  std::unique_ptr<ImageMedia> e(new ImageMedia(table, ownsTable));
  e->setFixedTime(fixedTime, time);
  cache().external.add(e.get());
  e.release();
  return 0;
}

void icacheExternalDelete(const char* name) {
  qrArrayClass<ImageMedia*>& list = cache().external;
  for (int i = list.count - 1; i >= 0; --i) {
    ImageSAT* t = list.data[i]->table();
    if (t && name && std::strcmp(t->name(), name) == 0) {
      deleteAt(list, i);
      return;
    }
  }
}

ImageMedia* icacheFindExternal(const char* name) {
  const qrArrayClass<ImageMedia*>& list = cache().external;
  for (int i = 0; i < list.count; ++i) {
    ImageSAT* t = list.data[i]->table();
    if (t && name && std::strcmp(t->name(), name) == 0) return list.data[i];
  }
  return nullptr;
}

void icacheSetDefault(ImageSAT* table) {
  qrArrayClass<ImageMedia*>& list = cache().defaults;
  deleteAll(list);
  if (!table) return;
  std::unique_ptr<ImageMedia> e(new ImageMedia(table, true));
  list.add(e.get());
  e.release();
}

int icacheFileCount() { return cache().files.count; }

ImageMedia* icacheFileEntry(int i) {
  const qrArrayClass<ImageMedia*>& list = cache().files;
  return i >= 0 && i < list.count ? list.data[i] : nullptr;
}

void icacheForgetOwner(const ImageMap* map) {
  const qrArrayClass<ImageMedia*>& list = cache().files;
  for (int i = 0; i < list.count; ++i)
    if (list.data[i]->owner().data() == static_cast<const SceneMember*>(map)) list.data[i]->setOwner(nullptr);
}
