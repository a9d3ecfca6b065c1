// MaterialX: the surface material of a scene.
//
// Colours, highlight, transparency and reflectivity, up to five texture maps
// named by image-map name, a rendering style, the settings of the two line
// styles and the colour of the hidden-line fill. It stores itself as a
// command-stream block, copies itself between scenes with its maps, shades
// samples for the software renderer and gives the OpenGL preview its
// cartoon ramp.
#pragma once

#include <vector>

#include "core/Color.h"
#include "core/NameTag.h"
#include "core/Vector3.h"
#include "materials/Material.h"
#include "scene/SurfaceMaterial.h"

struct RenderLight;

class ImageMap;
class ImageFile;
class ImageSAT;
class qrColor;

class MaterialX : public Material, public SurfaceMaterial {
 public:
  // Switch bits of `flags`.
  enum Flag : unsigned {
    kAmbientFlag = 1,
    kDiffuseFlag = 2,
    kSpecularFlag = 4,
    kTransparencyFlag = 8,
    kColorMapFlag = 16,
    kReflectionMapFlag = 32,
    kTransparencyMapFlag = 64,
    kBumpMapFlag = 128,
    kSpecularMapFlag = 1024,
  };
  enum Style { STANDARD = 0, ABSOLUTE = 1, CARTOON = 2, MATTE = 3, SHADOW_CATCHER = 4, WIREFRAME = 5, HIDDENLINE = 6 };
  static constexpr int kStyleCount = 7;
  // The five map references, in the order copies walk them.
  enum MapSlot { kColorMap = 0, kSpecularMap = 1, kReflectionMap = 2, kTransparencyMap = 3, kBumpMap = 4 };
  static constexpr int kMapCount = 5;

  static constexpr double cartoonDarkCutoff = 0.4;
  static constexpr double cartoonLightOpacity = 0.5;
  static constexpr double cartoonLightCutoff = 0.75;
  static constexpr char kClassWord[] = "MaterialX";
  static constexpr char kNamePrefix[] = "material";
  // The prefix of the image maps through which the effect supplies host layers.
  static constexpr char kExternalMapPrefix[] = "|ExtMap";

  MaterialX(Scene* scene, const char* name);
  // A named copy: every setting, and the map references as they stand.
  MaterialX(Scene* scene, const char* name, const MaterialX* source);
  // The copy into another scene under a member copy mode (0 to 5).
  MaterialX(Scene* scene, const MaterialX* source, int mode);
  ~MaterialX() override;

  // Makes the member factory build materials for "begin MaterialX" lines.
  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return kClassWord; }
  int memberType() const override { return kMaterial; }
  // Marks the material and the maps it names used (not its fill material).
  void determineUsed() override;
  SceneMember* copyNamed(Scene* target) const override;

  MaterialX& operator=(const MaterialX& source);
  void replaceRef(const MaterialX& source);
  void setToDefaultValues();

  // Map references: the bound image map or none. A setter given a name binds
  // to it (forward when no map bears it yet) and leaves the switch; given
  // null it unbinds and clears the map's switch.
  ImageMap* getMap(MapSlot slot) const;
  void setMap(MapSlot slot, const char* mapName);
  const NameTag& getMapTag(MapSlot slot) const { return maps[slot]; }
  static unsigned mapFlag(MapSlot slot);
  ImageMap* getColorMap() const { return getMap(kColorMap); }
  ImageMap* getSpecularMap() const { return getMap(kSpecularMap); }
  ImageMap* getReflectionMap() const { return getMap(kReflectionMap); }
  ImageMap* getBumpMap() const { return getMap(kBumpMap); }
  ImageMap* getTransparencyMapMember() const { return getMap(kTransparencyMap); }
  void setColorMap(const char* n) { setMap(kColorMap, n); }
  void setSpecularMap(const char* n) { setMap(kSpecularMap, n); }
  void setReflectionMap(const char* n) { setMap(kReflectionMap, n); }
  void setBumpMap(const char* n) { setMap(kBumpMap, n); }
  void setTransparencyMap(const char* n) { setMap(kTransparencyMap, n); }

  unsigned getFlags() const { return flags; }
  void setFlags(unsigned f) { flags = f; }
  int getStyle() const { return style; }
  void setStyle(int s) { style = s; }
  const Color& getAmbient() const { return ambient; }
  void setAmbient(const Color& c) { ambient = c; }
  const Color& getDiffuse() const { return diffuse; }
  void setDiffuse(const Color& c) { diffuse = c; }
  const Color& getDiffuse2() const { return diffuse2; }
  void setDiffuse2(const Color& c) { diffuse2 = c; }
  void getSpecular(double* exponent, double* strength) const {
    *exponent = specularExponent;
    *strength = specularStrength;
  }
  void setSpecular(double exponent, double strength) {
    specularExponent = exponent;
    specularStrength = strength;
  }
  double getTransparency() const override { return transparency; }
  void setTransparency(double t) { transparency = t; }
  double getReflectivity() const { return reflectivity; }
  void setReflectivity(double r) { reflectivity = r; }
  double getBumpHeight() const { return bumpHeight; }
  void setBumpHeight(double h) { bumpHeight = h; }
  double getLineWidth() const { return lineWidth; }
  void setLineWidth(double w) {
    lineWidth = w;
    halfLineWidth = w / 2;
  }
  double getHalfLineWidth() const { return halfLineWidth; }
  double getLineWidth2() const { return lineWidth2; }
  void setLineWidth2(double w) {
    lineWidth2 = w;
    halfLineWidth2 = w / 2;
  }
  double getHalfLineWidth2() const { return halfLineWidth2; }
  bool getRespondToLighting() const { return respondToLighting; }
  void setRespondToLighting(bool b) { respondToLighting = b; }
  bool getThickenSilhouette() const { return thickenSilhouette; }
  void setThickenSilhouette(bool b) { thickenSilhouette = b; }
  bool getUseHiddenFillMaterial() const { return useHiddenFillMaterial; }
  void setUseHiddenFillMaterial(bool b) { useHiddenFillMaterial = b; }
  Color getHiddenFillColor() const { return hiddenFillColor; }
  // Each drops the generated fill material, which the next getFillMaterial
  // makes again from the new colour.
  void setHiddenFillColor(const Color& c);
  void setHiddenFillColor(const qrColor& c);
  // The hidden-line fill material, made on first use; none unless the style
  // is HIDDENLINE with the fill on.
  MaterialX* getFillMaterial();

  // Whether the two look alike (colours, highlight, switches, values, style
  // and the files of the maps).
  bool looseCompare(const MaterialX& other) const;
  // Whether a map reference names host-layer map i ("|ExtMap" and i),
  // whatever the switches; the scene's query of the same name asks this.
  bool usesExternalMapIndex(int i) const;
  // The same asked of a scene member, as MaterialServices asks it: false for
  // anything that is not a material.
  static bool memberUsesExternalMapIndex(SceneMember* member, int i);
  bool hasMissingComponents() override;
  void getMissingImageFiles(qrArrayClass<SceneMember*>& out) override;

  // SurfaceMaterial and the packed mesh's style query.
  int materialStyle() const override { return style; }
  SceneMember* getTransparencyMap() override;
  SceneMember* copyInto(Scene* target, int mode) const override;
  void takeSettingsOf(SurfaceMaterial& source) override;

  // Shading.
  void optimizeShadingInfo(ShadingInfo* sample) const override;
  // Resolves the maps through the image cache first: the render shades
  // through evaluateWith and maps it resolved once.
  Color evaluate(ShadingInfo* sample, bool premultipliedMaps, bool middleFrame, bool opacityOnly) override;

  // The maps of the material resolved for a render: every map the shader
  // may look at with the table of its image at the render's time. A slot
  // without a map is one the shader leaves out or cannot show.
  struct ResolvedMaps {
    ImageMap* map[kMapCount] = {};
    ImageSAT* table[kMapCount] = {};
  };
  // Resolves the maps evaluate would look at with these switches, style and
  // the scene's lights, at scene time `time` (-2: a movie's middle frame),
  // and builds their tables' sums so that lookups only read them.
  void resolveMaps(double time, bool opacityOnly, ResolvedMaps* out);
  // The interpolants (ShadingInfo's want bits) that evaluateWith reads over
  // these maps: only the maps it looks up ask for their footprint,
  // gradients or corners.
  static int wantedWith(const ResolvedMaps& maps);
  // The scene time at which maps are sampled: a movie's middle frame, else
  // the scene's current time.
  static double sampleTime(bool middleFrame);
  // evaluate over maps resolved beforehand: nothing is looked up by name or
  // through the cache, so that several threads may shade with the material
  // at once while nothing changes the scene. With `lights` (a render's
  // enabled lights) shading reads them instead of the scene's lights.
  Color evaluateWith(ShadingInfo* sample, const ResolvedMaps& maps, bool premultipliedMaps, bool opacityOnly,
                     const std::vector<RenderLight>* lights = nullptr);
  // Whether evaluateLit shades this material over `resolved`: a lit style
  // other than the cartoon's with diffuse and specular terms, a specular
  // strength finite as a float, and no map looked up but the colour map.
  // Fixed for a render: asked once.
  bool shadesLit(const ResolvedMaps& resolved) const;
  // evaluateWith(sample, maps, false, false, &lights) for a material that
  // shadesLit over maps, to the bit, without the steps such a material
  // never takes. Lights that do not come in pairs go the general way.
  Color evaluateLit(ShadingInfo* sample, const ResolvedMaps& maps, const std::vector<RenderLight>& lights);
  bool isOpaque() const override { return (flags & kTransparencyFlag) == 0; }
  // The switches the shader works with: a style ignores some. Asked per
  // sample: made in the asker's body.
  unsigned effectiveFlags() const {
    switch (style) {
      case ABSOLUTE: return flags & ~(kAmbientFlag | kSpecularFlag | kReflectionMapFlag | kBumpMapFlag);
      case SHADOW_CATCHER: return flags & ~(kAmbientFlag | kSpecularFlag | kReflectionMapFlag);
      default: return flags;
    }
  }

  // The cartoon tones and ramp.
  static Color GetCartoonShadowColor(const Color& c);
  static Color GetCartoonSpecularColor(const Color& c, double opacity, double alpha);
  // n texels of three floats each: shadow tone, the colour, lighter tone.
  static void getCartoonTexture(const Color& c, int n, float* texels);

 private:
  // What stands behind a map reference, as the shader and the missing-file
  // queries see it.
  enum class MapState { kUnbound, kNoFile, kFileMissing, kShowable };

  void registerMaterialCommands();
  void copySettings(const MaterialX& source, bool withFillColor);
  // Deletes the generated fill material, if one exists.
  void dropFillMaterial();
  // Whether map `slot` is switched on, as the missing-file queries count it.
  bool mapEnabled(MapSlot slot) const;
  MapState mapState(MapSlot slot, ImageFile** file) const;
  // The map, when it can be looked at; else none.
  ImageMap* showableMap(MapSlot slot) const;
  NameTag unnamedHere() const;
  NameTag nameHere(const char* n) const;
  // The image file as a scene member (the queries' lists hold members).
  static SceneMember* fileMember(ImageFile* file);
  static bool fileMissing(ImageFile* file);
  // The scene time at which maps are sampled when no middle frame is asked for.
  static double currentSampleTime();
  // Whether an enabled light other than an ambient one shines in the scene.
  bool anyDirectLight() const;
  // One channel of a resolved map over the sample's texture box moved by
  // (du, dv); false when the lookup finds nothing.
  static bool lookupChannel(const ResolvedMaps& maps, MapSlot slot, const ShadingInfo& s, double du, double dv,
                            float* out);
  static bool lookupColor(const ResolvedMaps& maps, MapSlot slot, double u0, double v0, double u1, double v1,
                          Color* out);
  // The reflection map's colour over the footprint the sample's corners
  // reflect; false when it finds nothing.
  static bool reflectionLookup(const ResolvedMaps& maps, const ShadingInfo& s, Color* out);

  static int ambientCmd(CommandIO& io, CommandEnabler* object);
  static int diffuseCmd(CommandIO& io, CommandEnabler* object);
  static int specularCmd(CommandIO& io, CommandEnabler* object);
  static int transparencyCmd(CommandIO& io, CommandEnabler* object);
  static int colorMapCmd(CommandIO& io, CommandEnabler* object);
  static int specularMapCmd(CommandIO& io, CommandEnabler* object);
  static int transparencyMapCmd(CommandIO& io, CommandEnabler* object);
  static int reflectionMapCmd(CommandIO& io, CommandEnabler* object);
  static int reflectivityCmd(CommandIO& io, CommandEnabler* object);
  static int bumpMapCmd(CommandIO& io, CommandEnabler* object);
  static int styleCmd(CommandIO& io, CommandEnabler* object);
  static int flagCmd(CommandIO& io, CommandEnabler* object, unsigned bit);
  static int ambientFlagCmd(CommandIO& io, CommandEnabler* object);
  static int diffuseFlagCmd(CommandIO& io, CommandEnabler* object);
  static int specularFlagCmd(CommandIO& io, CommandEnabler* object);
  static int transparencyFlagCmd(CommandIO& io, CommandEnabler* object);
  static int colorMapFlagCmd(CommandIO& io, CommandEnabler* object);
  static int specularMapFlagCmd(CommandIO& io, CommandEnabler* object);
  static int reflectionMapFlagCmd(CommandIO& io, CommandEnabler* object);
  static int transparencyMapFlagCmd(CommandIO& io, CommandEnabler* object);
  static int bumpMapFlagCmd(CommandIO& io, CommandEnabler* object);
  static int lineWidthCmd(CommandIO& io, CommandEnabler* object);
  static int lineWidth2Cmd(CommandIO& io, CommandEnabler* object);
  static int respondToLightingCmd(CommandIO& io, CommandEnabler* object);
  static int useHiddenFillMaterialCmd(CommandIO& io, CommandEnabler* object);
  static int hiddenFillColorCmd(CommandIO& io, CommandEnabler* object);
  static int thickenSilhouetteCmd(CommandIO& io, CommandEnabler* object);
  static int endCmd(CommandIO& io, CommandEnabler* object);

  unsigned flags = kDiffuseFlag | kSpecularFlag | kTransparencyFlag;
  int style = STANDARD;
  Color ambient{0.15f, 0.15f, 0.15f, 1.0f};
  Color diffuse{0.8f, 0.8f, 0.8f, 1.0f};
  Color diffuse2{0.0f, 0.0f, 0.0f, 0.0f};
  double specularExponent = 80.0;
  double specularStrength = 0.2;
  double transparency = 0.0;
  double bumpHeight = 0.0;
  double reflectivity = 0.0;
  double lineWidth = 1.0;
  double halfLineWidth = 0.5;
  double lineWidth2 = 1.0;
  double halfLineWidth2 = 0.5;
  bool respondToLighting = true;
  bool thickenSilhouette = true;
  bool useHiddenFillMaterial = false;
  Color hiddenFillColor{1.0f, 1.0f, 1.0f, 1.0f};
  NameTag maps[kMapCount];
  NameTag fillMaterial;
};
