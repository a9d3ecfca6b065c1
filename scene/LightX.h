// LightX: the light member of a scene (kind 2).
//
// A point, directional, spot or ambient light with colour, intensity,
// distance falloff, a spot cone kept as the cosines of its inner and outer
// angles, and shadow settings. Its distance setter and getter mean the
// falloff distance. A scene always keeps its lights: they mark themselves
// used.
#pragma once

#include "core/Color.h"
#include "core/Matrix4.h"
#include "scene/Light.h"

class ShadowMap;

// The answers LightX::termsAt makes in its own body: kept within the program
// (or plug-in) that links them, where nothing can stand in for them, and
// defined in scene/LightXTerms.h, which a file that asks them includes, so
// that their bodies are made in the body of the function that asks them.
#define HALVOREN_LIGHT_TERM [[gnu::visibility("hidden"), gnu::always_inline]]

class LightX : public Light {
 public:
  enum Type { POINT = 0, DIRECTIONAL = 1, SPOT = 2, AMBIENT = 3 };
  enum Falloff { ABRUPT = 0, LINEAR = 1, INVERSE_SQUARE = 2, NONE = 3 };
  static constexpr char kClassWord[] = "LightX";
  // The prefix of the names the member factory gives lights.
  static constexpr char kNamePrefix[] = "light";
  // The cone's angle conversions.
  static constexpr double kDegreesToRadians = 0.01745329278;
  static constexpr double kRadiansToDegrees = 57.2957786667;
  // What a scene file may ask of the renderer's shadow maps: the filter
  // width and the map size are counts it loops and allocates by.
  static constexpr int kMaxShadowSoftness = 1024;
  static constexpr int kMaxShadowMapRes = 8192;

  LightX(Scene* scene, const char* name);
  LightX(Scene* scene, const char* name, const LightX* source);
  LightX(Scene* scene, const LightX* source, int copyMode);

  Registry& commandRegistry() const override;
  const char* className() const override { return kClassWord; }
  void determineUsed() override { used = true; }
  SceneMember* copyNamed(Scene* target) const override;
  int saveState(CommandIO& io) const override;
  void registerAllCommands() override;

  // The node part and camera fields (not the lens type), then every light
  // field; the shadow map becomes none.
  LightX& operator=(LightX& other);
  void replaceRef(LightX& other);

  int getLightType() const override { return lightType; }
  // Values outside 0 to 3 are ignored.
  void setLightType(int type);
  const Color& getColor() const { return color; }
  void setColor(const Color& c) { color = c; }
  double getIntensity() const { return intensity; }
  void setIntensity(double value) { intensity = value; }
  int getFalloffType() const { return falloffType; }
  void setFalloffType(int type);
  double getDistance() const override { return falloffDistance; }
  void setDistance(double d) override { falloffDistance = d; }

  // Angles in radians with unit 1, else in degrees; each at most 90
  // degrees, and the outer cone never narrower than the inner one.
  void setSpotAngles(int unit, double inner, double outer);
  void getSpotAngles(int unit, double* inner, double* outer) const;

  void setCastsShadows(bool on);
  bool getCastsShadows() const { return (lightFlags & 1) != 0; }
  void setShadowMap(ShadowMap* map) { shadowMap = map; }
  ShadowMap* getShadowMap() const { return shadowMap; }
  void setShadowSoftness(int cells) { shadowSoftness = cells; }
  int getShadowSoftness() const { return shadowSoftness; }
  void setShadowDarkness(double share) { shadowDarkness = share; }
  double getShadowDarkness() const { return shadowDarkness; }
  void setShadowMapXRes(int cells) { shadowMapXRes = cells; }
  int getShadowMapXRes() const { return shadowMapXRes; }
  void setShadowMapYRes(int cells) { shadowMapYRes = cells; }
  int getShadowMapYRes() const { return shadowMapYRes; }

  // The same light settings, within 0.001 for the real values; placement
  // and shadow map size are not compared.
  bool looseCompare(LightX* other) const;

  // Caches the world direction towards the light for directional and spot
  // lights before a render, and the light's world position for the
  // render's shading, which then walks no node chain per sample; returns 0.
  int preprocessRender(int);
  // Ends the render: shading takes the position from the node again.
  void endRender() { renderPlacement = false; }
  const Vector3& getLightDirection() const { return lightDirection; }

  // What a lookup reads of a shadow map besides its cells: read from the
  // map once, the map's virtual answers are not asked again per point.
  struct ShadowProjection {
    const ShadowMap* map = nullptr;  // whose answers these are
    Matrix4 matrix = Matrix4::identity();
    int width = 0, height = 0;
    // The sizes as doubles and their halves, as a lookup works them out.
    double cellsX = 0.0, cellsY = 0.0, halfX = 0.0, halfY = 0.0;
    double scale = 1.0;                                     // point and spot maps
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;  // directional maps
    ShadowProjection() = default;
    explicit ShadowProjection(const ShadowMap* map);
  };
  // What a render keeps of a light for its shading, outside the light: the
  // world direction towards it, its world position and the render's shadow
  // map (none without one). A render reads it once and never writes the
  // light, so that several renders and their threads may share the scene.
  struct RenderState {
    Vector3 direction{0.0, 0.0, 1.0};
    Vector3 position = Vector3::zero();
    const ShadowMap* shadowMap = nullptr;
    // The projection of shadowMap when it was read for the render; a state
    // whose map is another reads its map's at every lookup.
    ShadowProjection projection;
    // Whether every shadow factor of this state lies in [0, 1] or is no
    // number: so it is when the map's own answers do and the light's
    // darkness lies in [0, 1] (factorsWithinOne). Set by whoever knows
    // the map; termsOfPair may then leave out a factor nothing reads.
    bool shadowsWithinOne = false;
    // Takes a finished map: its projection is read now.
    void useShadowMap(const ShadowMap* map) {
      shadowMap = map;
      projection = ShadowProjection(map);
    }
  };
  // The state as the light stands now, without a map.
  RenderState renderState();

  float shadowFactor(const Vector3& point) override;
  float diffuseIllumination(const Vector3& point, const Vector3& normal) override;
  Color specularIllumination(const Vector3& eyePoint, const Vector3& point, const Vector3& normal, double exponent,
                             const Color* color) override;
  // The same answers from a render's state of the light.
  float shadowFactor(const RenderState& state, const Vector3& point) const;
  float diffuseIllumination(const RenderState& state, const Vector3& point, const Vector3& normal) const;
  Color specularIllumination(const RenderState& state, const Vector3& eyePoint, const Vector3& point,
                             const Vector3& normal, double exponent, const Color* color) const;

  // The light arriving at a point: its intensity after falloff and cone, and
  // the directions towards the light of the diffuse and the specular term;
  // false when none arrives. A shader that wants both terms at one point
  // asks once and hands the answer to the two below, which give the bits
  // diffuseIllumination and specularIllumination give.
  struct Arrival {
    double k = 0.0;
    Vector3 diffuseTowards, specularTowards;
  };
  HALVOREN_LIGHT_TERM inline bool arriving(const RenderState& state, const Vector3& point, Arrival* arrival) const;
  HALVOREN_LIGHT_TERM static inline float diffuseTerm(const Arrival& arrival, const Vector3& normal);
  // unitNormal is unit(normal), view is unit(eyePoint - point).
  HALVOREN_LIGHT_TERM inline Color specularTerm(const Arrival& arrival, const Vector3& view, const Vector3& unitNormal,
                                                double exponent, const Color* color) const;

  // What a material's step asks of one light at one point, in one call: the
  // shadow factor (1 unless wanted), the diffuse term (0 unless wanted and
  // the point is not wholly in shadow) and the specular term (none unless
  // wanted), each the bits of shadowFactor, diffuseTerm and specularTerm
  // above. An ambient light answers the defaults.
  struct Terms {
    float shadow = 1.0f;
    float diffuse = 0.0f;
    Color specular{0.0f, 0.0f, 0.0f, 0.0f};
  };
  enum TermWants : unsigned { kWantShadow = 1, kWantDiffuse = 2, kWantSpecular = 4 };
  // view is unit(eyePoint - point), unitNormal is unit(normal); tint as for
  // specularTerm.
  void termsAt(const RenderState& state, const Vector3& point, const Vector3& normal, const Vector3& view,
               const Vector3& unitNormal, double exponent, const Color* tint, unsigned wants, Terms* out) const;
  // The same made in the caller's body (scene/LightXTerms.h), where wants
  // known there leave out the tests of what is not wanted.
  HALVOREN_LIGHT_TERM inline void termsIn(const RenderState& state, const Vector3& point, const Vector3& normal,
                                          const Vector3& view, const Vector3& unitNormal, double exponent,
                                          const Color* tint, unsigned wants, Terms* out) const;
  // Whether termsOfPair may make this light's terms beside other's: two
  // spot lights without falloff whose intensity lights.
  HALVOREN_LIGHT_TERM inline bool pairsWith(const LightX& other) const;
  // termsIn of lights a and b (a.pairsWith(b)) with every term wanted, at
  // one point: the arithmetic both ask of their own values side by side, in
  // the lanes of one register, each the bits of asking the light alone.
  // With spareShadows, a light whose state's factors lie within one and
  // whose point gets neither a diffuse term (outside the cone or facing
  // away) nor a specular one answers a factor of 1 without its lookup. For
  // a caller that adds colour * float(factor > 0 ? diffuse * factor : 0)
  // and, where k = factor * strength is not below 0, specular * float(k),
  // with strength finite as a float, either factor adds only zeros.
  HALVOREN_LIGHT_TERM static inline void termsOfPair(const LightX& a, const RenderState& sa, const LightX& b,
                                                     const RenderState& sb, const Vector3& point, const Vector3& normal,
                                                     const Vector3& view, const Vector3& unitNormal, double exponent,
                                                     const Color* tint, Terms* outA, Terms* outB,
                                                     bool spareShadows = false);
  // Whether a state's factors lie in [0, 1] (or are no number) when its
  // map's answers do: shadowIn turns an answer f below 1 into
  // 1 - (1 - f) * darkness.
  bool factorsWithinOne(const ShadowMap* map, bool mapAnswersWithinOne) const {
    return !map || (mapAnswersWithinOne && shadowDarkness >= 0.0 && shadowDarkness <= 1.0);
  }

  // Makes the member factory build lights for "begin LightX" lines.
  static void registerKind();

 private:
  void setLightDefaults();
  // The lookup through a map's projection read beforehand.
  HALVOREN_LIGHT_TERM inline float shadowFactor(const ShadowProjection& projection, const Vector3& point) const;
  // shadowFactor(state, point), made in the caller's body.
  HALVOREN_LIGHT_TERM inline float shadowIn(const RenderState& state, const Vector3& point) const;
  // termsIn after the shadow factor is in out.
  HALVOREN_LIGHT_TERM inline void litTermsIn(const RenderState& state, const Vector3& point, const Vector3& normal,
                                             const Vector3& view, const Vector3& unitNormal, double exponent,
                                             const Color* tint, unsigned wants, Terms* out) const;
  void copyLightFields(const LightX& other);
  // The intensity left at a point after distance falloff; 0 or less for none.
  HALVOREN_LIGHT_TERM inline double attenuation(const Vector3& point, const Vector3& position) const;
  // The state the light's own fields give: kept between preprocessRender and
  // endRender, else the position taken from the node.
  RenderState ownState();

  static int typeCommand(CommandIO& io, CommandEnabler* object);
  static int colorCommand(CommandIO& io, CommandEnabler* object);
  static int intensityCommand(CommandIO& io, CommandEnabler* object);
  static int falloffCommand(CommandIO& io, CommandEnabler* object);
  static int falloffDistanceCommand(CommandIO& io, CommandEnabler* object);
  static int anglesCommand(CommandIO& io, CommandEnabler* object);
  static int shadowCommand(CommandIO& io, CommandEnabler* object);
  static int shadowSoftnessCommand(CommandIO& io, CommandEnabler* object);
  static int shadowDarknessCommand(CommandIO& io, CommandEnabler* object);
  static int shadowMapXResCommand(CommandIO& io, CommandEnabler* object);
  static int shadowMapYResCommand(CommandIO& io, CommandEnabler* object);

  int lightFlags = 0;
  int lightType = POINT;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  double intensity = 1.0;
  int falloffType = NONE;
  double falloffDistance = 5000.0;
  double spotInnerCos = 1.0;
  double spotOuterCos = 1.0;
  Vector3 lightDirection{0.0, 0.0, 1.0};
  bool renderPlacement = false;  // between preprocessRender and endRender
  Vector3 renderPosition;        // the world position while rendering
  ShadowMap* shadowMap = nullptr;
  int shadowSoftness = 6;
  double shadowDarkness = 0.8;
  int shadowMapXRes = 512;
  int shadowMapYRes = 512;
};

// An enabled light as one render shades with it, in the scene's order.
struct RenderLight {
  const LightX* light = nullptr;
  LightX::RenderState state;
};
