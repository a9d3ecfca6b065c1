/*
 * Connects the scene to the materials library. An adapter answers calls that arrive with plain
 * SceneMember pointers: helpers check the member's kind and cast it to the image map or image file
 * that does the work, and a null or wrong kind gives a null, zero or false result, or no action.
 * The set-up function installs that adapter, then registers the member kinds and the image-file
 * loader.
 */
#include "materials/MaterialsSetup.h"

#include "materials/ImageFile.h"
#include "materials/ImageFileLoader.h"
#include "materials/Gradient.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/MaterialServices.h"
#include "scene/SceneMember.h"

namespace {

// The kind is tested first because static_cast checks nothing at run time.
ImageMap* asImageMap(SceneMember* m) {
  return m && m->memberType() == SceneMember::kImageMap ? static_cast<ImageMap*>(m) : nullptr;
}

ImageFile* asImageFile(SceneMember* m) {
  return m && m->memberType() == SceneMember::kImageFile ? static_cast<ImageFile*>(m) : nullptr;
}

class MaterialsServices : public MaterialServices {
 public:
  bool usesExternalMapIndex(SceneMember* material, int i) override {
    return MaterialX::memberUsesExternalMapIndex(material, i);
  }
  SceneMember* getImageFile(SceneMember* imageMap) override {
    ImageMap* map = asImageMap(imageMap);
    return map ? map->getImageFile() : nullptr;
  }
  void setImageFile(SceneMember* imageMap, const char* name) override {
    if (ImageMap* map = asImageMap(imageMap)) map->setImageFile(name);
  }
  bool sameFile(SceneMember* a, SceneMember* b) override {
    ImageFile* fa = asImageFile(a);
    ImageFile* fb = asImageFile(b);
    return fa && fb && *fa == *fb;
  }
  // For a member that is not an image file the result is 0 and *changed stays unwritten.
  int checkValid(SceneMember* imageFile, LocateFn locate, bool* changed, bool ask) override {
    ImageFile* f = asImageFile(imageFile);
    return f ? f->checkValid(locate, changed, ask) : 0;
  }
  SceneMember* makeExternalMap(Scene* scene, const char* name) override {
    auto* map = new ImageMap(scene, name);
    AFileSpec file(name, 0, 0);
    map->setFSpec(file);
    return map;
  }
};

}  // namespace

void setUpMaterials() {
  // Static, so that the address given to install stays valid after this function returns.
  static MaterialsServices services;
  MaterialServices::install(&services);
  ImageMap::registerKind();
  ImageFile::registerKind();
  MaterialX::registerKind();
  Gradient::registerKind();
  InstallImageFileLoader();
}
