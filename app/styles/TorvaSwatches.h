// The four swatch kinds. Each stands for a member by name (the lighting
// style for its own scene of lights), writes a record that ends with a
// payload scene holding a copy of that member, and reads one back.
//
// Copy modes are those of VeskPutMember: 1 binds the member of that name
// already in the scene, 2 and 5 make a copy under the next unique name when
// the name is taken. A copy whose source names nothing throws the null
// pointer, as failed allocations do.
#pragma once

#include "app/styles/TorvaStyle.h"
#include "materials/MaterialX.h"

class AFileSpec;
class ImageMap;
class LightX;
class qrColor;
class ObjectXStyle;
class SceneX;

class TorvaMaterialStyle : public TorvaStyle {
 public:
  // An empty swatch to read a record into (a unique "New Material." name).
  explicit TorvaMaterialStyle(Scene* scene);
  // A copy of a swatch's material into the scene under a name ("New
  // Material." when empty).
  TorvaMaterialStyle(Scene* scene, TorvaMaterialStyle* source, const char* name, int mode);
  // A swatch for a material; any swatch of that name leaves the
  // application's material bin first; a material of another scene is copied
  // into this one.
  TorvaMaterialStyle(Scene* scene, MaterialX* material, int mode);
  ~TorvaMaterialStyle() override;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaMaterialStyle"; }
  SceneMember* GetMember() const override;
  MaterialX* GetMaterial() const;
  bool HasMissingComponents() override;
  void GetMissingImageFiles(qrArrayClass<SceneMember*>& list) override;
  // Copies this swatch's colours, highlight, transparency, reflectivity,
  // bump height and maps (with their switches) onto the target material;
  // the maps are put into the target's scene.
  void SendAttributes(MaterialX* target) const;
  // Copies this swatch's material settings onto the target's material (one
  // undo step on it); the target shows a copy of this swatch's thumbnail.
  void SendStyle(TorvaMaterialStyle* target);

  // The materials tab's edits. Each marks the thumbnail dirty; a step is
  // recorded on the material's undo history before the change (always for
  // the shading type and the colour, else when `record` asks). Without a
  // material only the dirty flag changes and the getters answer defaults.
  void SetStyle(int type);
  int GetStyle() const;
  // Interface colours are 16-bit a channel.
  void SetDiffuseColor(const qrColor& colour);
  void GetDiffuseColor(qrColor& colour) const;
  // The specular exponent and strength.
  void SetSharpness(double value, bool record);
  double GetSharpness() const;
  void SetBrightness(double value, bool record);
  double GetBrightness() const;
  // Percentages of the material's fractions.
  void SetBumpHeight(double percent, bool record);
  double GetBumpHeight() const;
  void SetTransparency(double percent, bool record);
  double GetTransparency() const;
  void SetReflectivity(double percent, bool record);
  double GetReflectivity() const;
  using TorvaStyle::SetRenderingDirty;
  void SetRenderingDirty() { TorvaStyle::SetRenderingDirty(true); }

  // The five maps, by slot.
  ImageMap* GetMap(MaterialX::MapSlot slot) const;
  AFileSpec* GetMapFSpec(MaterialX::MapSlot slot) const;
  qrPicture* GetMapThumbnail(MaterialX::MapSlot slot) const;
  bool GetMapActive(MaterialX::MapSlot slot) const;
  // Sets or clears the map's switch; no undo step.
  void SetMapActive(MaterialX::MapSlot slot, int on);
  // Gives the material a map of that file (records a step; the old map's
  // texture leaves the OpenGL cache). A name beginning with "|" (a host
  // layer) reuses the scene's map of exactly that name; other files get a
  // new map. The thumbnail is copied: the caller keeps its picture. Without
  // a file the map is only removed (and the thumbnail not marked dirty).
  void SetMap(MaterialX::MapSlot slot, AFileSpec* file, qrPicture* thumbnail);
  void SetColorMap(AFileSpec* file, qrPicture* thumbnail) { SetMap(MaterialX::kColorMap, file, thumbnail); }
  void SetSpecularMap(AFileSpec* file, qrPicture* thumbnail) { SetMap(MaterialX::kSpecularMap, file, thumbnail); }
  void SetReflectionMap(AFileSpec* file, qrPicture* thumbnail) { SetMap(MaterialX::kReflectionMap, file, thumbnail); }
  void SetTransparencyMap(AFileSpec* file, qrPicture* thumbnail) {
    SetMap(MaterialX::kTransparencyMap, file, thumbnail);
  }
  void SetBumpMap(AFileSpec* file, qrPicture* thumbnail) { SetMap(MaterialX::kBumpMap, file, thumbnail); }

 private:
  // Registers the class's keywords once.
  void Initialize();
};

class TorvaObjectStyle : public TorvaStyle {
 public:
  // Thumbnail sizes: the cell's, and the wider one of old records.
  static constexpr int kThumbnailWidth = 64;
  static constexpr int kThumbnailHeight = 73;
  static constexpr int kOldThumbnailWidth = 110;

  explicit TorvaObjectStyle(Scene* scene);
  TorvaObjectStyle(Scene* scene, TorvaObjectStyle* source, const char* name, int mode);
  // A swatch for an extrusion style; any swatch of that name leaves the
  // application's object-style bin first.
  TorvaObjectStyle(Scene* scene, ObjectXStyle* style, bool useDefaultScene, int mode);
  ~TorvaObjectStyle() override;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaObjectStyle"; }
  void saveKindLines(CommandIO& io) const override;
  SceneMember* GetMember() const override;
  virtual ObjectXStyle* GetObjectXStyle() const;
  bool HasMissingComponents() override;
  void GetMissingImageFiles(qrArrayClass<SceneMember*>& list) override;

  const char* GetDescription() const { return description; }
  void SetDescription(const char* text);
  bool GetUseDefaultScene() const { return useDefaultScene; }
  void SetUseDefaultScene(bool on) { useDefaultScene = on; }
  // Set when the scene's style of this name changed since the swatch was
  // made (the tab offers to update the swatch).
  bool GetNeedsUpdate() const { return needsUpdate; }
  void SetNeedsUpdate(bool on) { needsUpdate = on; }

 private:
  void Initialize();

  char description[256] = {};
  bool useDefaultScene = true;
  bool needsUpdate = false;
};

class TorvaLightStyle : public TorvaStyle {
 public:
  explicit TorvaLightStyle(Scene* scene);
  TorvaLightStyle(Scene* scene, TorvaLightStyle* source, const char* name, int mode);
  TorvaLightStyle(Scene* scene, LightX* light, int mode);
  ~TorvaLightStyle() override;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaLightStyle"; }
  SceneMember* GetMember() const override;
  LightX* GetLight() const;
  // The target light takes this swatch's light settings but keeps its
  // enabled state.
  void SendAttributes(LightX* target) const;
  // SendAttributes onto the target swatch's light, with one undo step.
  void SendStyle(TorvaLightStyle* target);

 private:
  void Initialize();
};

class TorvaLightingStyle : public TorvaStyle {
 public:
  // A new style (a unique "New Lighting Style." name); with lights, its own
  // scene receives a copy of each (disabled ones stay disabled).
  static constexpr int kThumbnailWidth = 110;
  static constexpr int kThumbnailHeight = 73;

  TorvaLightingStyle(Scene* scene, SceneX* lights);
  TorvaLightingStyle(Scene* scene, TorvaLightingStyle* source, const char* name, int mode);
  ~TorvaLightingStyle() override;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaLightingStyle"; }
  void saveKindLines(CommandIO& io) const override;
  SceneMember* GetMember() const override { return nullptr; }
  bool RenameStyle(char* newName) override;
  virtual SceneX* GetLightSceneX() const { return lightScene; }
  // Adopts a scene as the style's lights (the previous one is deleted);
  // its name becomes the style's name.
  void SetLightScene(SceneX* lights);
  const char* GetDescription() const { return description; }
  void SetDescription(const char* text);

 private:
  void Initialize();

  SceneX* lightScene = nullptr;
  char description[256] = {};
};
