// MaterialServices: what the scene asks of materials, image maps and image
// files, whose classes belong to the materials library.
//
// The materials library installs its implementation when it is set up; until
// then a scene holds no such members and the services answer as for none.
#pragma once

class AFileSpec;
class Scene;
class SceneMember;
class qrPicture;

class MaterialServices {
 public:
  // The search for a missing image file that the scene API offers: 0 when
  // the user found it (the new location and thumbnail are filled in), -3
  // when the user cancelled the search.
  using LocateFn = int (*)(char* name, AFileSpec& where, qrPicture** thumbnail);

  virtual ~MaterialServices() = default;

  // Whether one of the material's map references names host-layer map i.
  virtual bool usesExternalMapIndex(SceneMember* material, int i) = 0;
  // The image file an image map's reference resolves to, or none.
  virtual SceneMember* getImageFile(SceneMember* imageMap) = 0;
  // Points the image map's reference at that name.
  virtual void setImageFile(SceneMember* imageMap, const char* name) = 0;
  // Whether two image files describe the same file.
  virtual bool sameFile(SceneMember* a, SceneMember* b) = 0;
  // The image file's own validity check (see ImageFile::checkValid).
  virtual int checkValid(SceneMember* imageFile, LocateFn locate, bool* changed, bool ask) = 0;
  // A new image map of that name in the scene whose file location has that
  // same name as its file name.
  virtual SceneMember* makeExternalMap(Scene* scene, const char* name) = 0;

  static void install(MaterialServices* services);
  static MaterialServices* installed();
};
