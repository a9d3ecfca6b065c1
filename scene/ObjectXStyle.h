// ObjectXStyle: the extrusion recipe that extruded objects share by name:
// which parts are built, the depth, the bevel profiles of the outer edge and
// of the holes with their widths and material intervals, the front-face
// offset and spike treatment, the mitre method and two lists of six
// material slots.
//
// Two change counters tell the objects that use it when their meshes are
// stale: geometryCounter for what the cap faces depend on, profileCounter
// for what the bevels depend on. Both step by one and wrap to 1.
#pragma once

#include "core/NameTag.h"
#include "core/qrArrayClass.h"
#include "scene/ProfileProperty.h"
#include "scene/SceneMember.h"

class Profile;
class ProfileGeometry;
class SurfaceMaterial;

class ObjectXStyle : public SceneMember {
 public:
  enum Parts { kFront = 1, kBack = 2, kPerimeter = 4, kHole = 8, kAllParts = 15 };
  enum MitreMethod { kFast = 0, kComplex = 1 };
  static constexpr int kSlots = 6;

  ObjectXStyle(Scene* scene, const char* name, int parts);
  // A copy in the same scene under a new name; nothing referenced is copied.
  ObjectXStyle(Scene* scene, const char* name, const ObjectXStyle* source);
  // The cross-scene copy: profiles and materials settled by the copy mode.
  ObjectXStyle(Scene* target, const ObjectXStyle* source, int mode);

  // Joins the member factory: "begin ObjectXStyle" makes a style of every part.
  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ObjectXStyle"; }
  int memberType() const override { return kObjectStyle; }
  void determineUsed() override;
  SceneMember* copyNamed(Scene* target) const override;

  // Overwrite this style from a style of any scene: operator= makes or
  // overwrites the profiles and materials here, replaceRef only refers to
  // those present.
  ObjectXStyle& operator=(const ObjectXStyle& source);
  void replaceRef(const ObjectXStyle& source);
  // The defaults; profile names and flatten stamps stay.
  void setToDefaultValues();

  int getParts() const { return parts; }
  int getMitreMethod() const { return mitreMethod; }
  int getFrontFaceMtlidx() const { return frontMtlidx; }
  int getBackFaceMtlidx() const { return backMtlidx; }
  double getFrontFaceOffset() const { return frontFaceOffset; }
  double getSpikeAngle() const { return spikeAngle; }
  double getPullBackDistance() const { return pullBackDistance; }
  double getDepth() const { return depth; }
  double getPerimeterXScale() const { return perimXScale; }
  double getHoleXScale() const { return holeXScale; }
  bool getTrackProfile() const { return trackProfile; }
  bool getTrackProperties() const { return trackProperties; }
  bool getTrackXScale() const { return trackXScale; }
  unsigned getGeometryCounter() const { return geometryCounter; }
  unsigned getProfileCounter() const { return profileCounter; }
  const NameTag& perimeterProfileTag() const { return perimProfile; }
  const NameTag& holeProfileTag() const { return holeProfile; }

  Profile* getPerimeterProfile() const;
  Profile* getHoleProfile() const;
  CompCurveProperty* getPerimeterProperty(int curve);
  CompCurveProperty* getHoleProperty(int curve);
  const ProfileProperty& perimeterProperties() const { return perimProperties; }
  const ProfileProperty& holeProperties() const { return holeProps; }

  qrArrayClass<NameTag>* materials(bool front) { return front ? &frontMaterials : &backMaterials; }
  int getMtlListCount(bool front) const { return (front ? frontMaterials : backMaterials).count; }
  NameTag* getMtlListName(int i, bool front);
  SurfaceMaterial* getMtlListMtl(int i, bool front);

  // A slot naming no material names "defaultMtl" first; then whether a
  // material of either list misses an image file.
  bool hasMissingComponents();
  // Adds the missing image files of every slot's material.
  void getMissingImageFiles(qrArrayClass<SceneMember*>& out);

  ProfileGeometry* getPerimeterFlattened(double tolerance, double angle);
  ProfileGeometry* getHoleFlattened(double tolerance, double angle);
  void flattenProfiles(double tolerance, double angle);

  // 0 perimeter profiles, 1 effective hole profiles, 2 perimeter intervals,
  // 3 effective hole intervals, 4 material slots; anything else false.
  bool equivTest(int what, const ObjectXStyle* other) const;
  // Alike for finding an existing style like a given one: names, slot
  // indexes, parts, sizes and material names up to a numeric suffix.
  bool looseCompare(const ObjectXStyle* other) const;

  void setParts(int on, unsigned bits);
  void setMitreMethod(int method);
  void setFrontFaceOffset(double offset);
  void setSpikeAngle(double angle);
  void setPullBackDistance(double distance);
  void setDepth(double d);
  void setPerimeterXScale(double scale);
  void setHoleXScale(double scale);
  void setFrontFaceMtlidx(int slot);
  void setBackFaceMtlidx(int slot);
  void setTrackXScale(bool on);
  void setTrackProperties(bool on);
  void setTrackProfile(bool on);
  void setPerimProfile(const char* name);
  void setHoleProfile(const char* name);
  int setPerimeterProperty(int curve, const qrArrayClass<MaterialInterval>& intervals);
  int setHoleProperty(int curve, const qrArrayClass<MaterialInterval>& intervals);
  void synchPerimProperties();
  void synchHoleProperties();
  void setMtlListName(int i, const char* name, bool front);
  void resetAllMtls();

  // Counter values for tests and for whoever restores a style.
  void setCounters(unsigned geometry, unsigned profile) {
    geometryCounter = geometry;
    profileCounter = profile;
  }

 private:
  void registerStyleCommands();
  void fillMaterialLists();
  void copyValues(const ObjectXStyle& source);
  void copyReferences(const ObjectXStyle& source, int mode);
  // operator= and replaceRef, by their MaterialSlotCopy code.
  void overwriteFrom(const ObjectXStyle& source, int mode);
  void stepBoth();
  void stepGeometry() { step(geometryCounter); }
  void stepProfile() { step(profileCounter); }
  static void step(unsigned& counter);
  NameTag nameHere(const char* name);
  // The number of outline curves of a profile's geometry, or -1.
  static int curveCount(Profile* profile);
  ProfileGeometry* flattened(Profile* profile, unsigned& flatStamp, double tolerance, double angle);

  static int perimCommand(CommandIO& io, CommandEnabler* object);
  static int holeCommand(CommandIO& io, CommandEnabler* object);
  static int mitreMethodCommand(CommandIO& io, CommandEnabler* object);
  static int materialCommand(CommandIO& io, CommandEnabler* object, bool front);
  static int frontMaterialCommand(CommandIO& io, CommandEnabler* object);
  static int backMaterialCommand(CommandIO& io, CommandEnabler* object);
  static int beginCommand(CommandIO& io, CommandEnabler* object);

  NameTag perimProfile{&NameTag::defaultRegistry, "unnamed"};
  NameTag holeProfile{&NameTag::defaultRegistry, "unnamed"};
  int frontMtlidx = 0;
  int backMtlidx = 0;
  ProfileProperty perimProperties;
  ProfileProperty holeProps;
  qrArrayClass<NameTag> frontMaterials;
  qrArrayClass<NameTag> backMaterials;
  short parts = kAllParts;
  int mitreMethod = kFast;
  double spikeAngle = 0.0;
  double pullBackDistance = 0.1;
  double frontFaceOffset = 0.0;
  double perimXScale = 1.0;
  double holeXScale = 1.0;
  double depth = 20.0;
  bool trackProfile = true;
  bool trackProperties = true;
  bool trackXScale = true;
  unsigned geometryCounter = 1;
  unsigned profileCounter = 1;
  unsigned perimFlatStamp = 0;
  unsigned holeFlatStamp = 0;
};
