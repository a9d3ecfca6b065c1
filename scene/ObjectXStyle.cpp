/*
 * Builds, copies, compares and edits the style that extruded objects share. Profiles and materials
 * are held as name tags and looked up when needed, so a getter can find nothing and callers must
 * expect null. Three tracking flags let the holes follow the perimeter: the getters for the hole
 * profile and hole intervals redirect to the perimeter's, while the hole width is kept as a copy.
 * Setters store a value and then step the change counters it feeds. Flattening compares remembered
 * stamps with the profiles' time stamps and steps counters when a profile has changed.
 */
#include "scene/ObjectXStyle.h"

#include <cstring>

#include "core/Registry.h"
#include "geometry/InputProfile2.h"
#include "scene/ChangeCounter.h"
#include "scene/MemberFactory.h"
#include "scene/Profile.h"
#include "scene/ProfileCopy.h"
#include "scene/ProfileGeometry.h"
#include "scene/Scene.h"
#include "scene/SceneX.h"
#include "scene/SurfaceMaterial.h"

namespace {

constexpr const char* kDefaultMtl = "defaultMtl";

SceneMember* makeStyle(Scene* scene, const char* name) {
  return new ObjectXStyle(scene, name, ObjectXStyle::kAllParts);
}

}  // namespace

// The profile tags keep their "unnamed" initial values; only the material slots are given names in
// this scene.
ObjectXStyle::ObjectXStyle(Scene* scene, const char* name, int p)
    : SceneMember(scene, kObjectStyle, name), parts(static_cast<short>(p)) {
  registerStyleCommands();
  perimProperties.reset();
  holeProps.reset();
  fillMaterialLists();
}

ObjectXStyle::ObjectXStyle(Scene* scene, const char* name, const ObjectXStyle* source)
    : SceneMember(scene, kObjectStyle, name) {
  registerStyleCommands();
  fillMaterialLists();
  copyValues(*source);
  // The tags are assigned whole rather than made anew by name, which suits only a source in the
  // same scene. copyNamed takes another path when the scenes differ.
  perimProfile = source->perimProfile;
  holeProfile = source->holeProfile;
  frontMaterials = source->frontMaterials;
  backMaterials = source->backMaterials;
}

void ObjectXStyle::registerKind() { MemberFactory::registerClass("ObjectXStyle", "objectStyle", makeStyle); }

SceneMember* ObjectXStyle::copyNamed(Scene* target) const {
  if (target == scene()) return new ObjectXStyle(target, name(), this);
  // Another scene: the references are made anew in its registry.
  auto* copy = new ObjectXStyle(target, name(), kAllParts);
  // Plain values go across directly. The references below carry only their names, so no profile or
  // material is copied into the target.
  copy->copyValues(*this);
  copy->perimProfile = copy->nameHere(perimProfile.name());
  copy->holeProfile = copy->nameHere(holeProfile.name());
  for (bool front : {true, false})
    for (int i = 0; i < kSlots; ++i)
      copy->materials(front)->data[i] = copy->nameHere((front ? frontMaterials : backMaterials).data[i].name());
  return copy;
}

// Each list is emptied before it is filled. setToDefaultValues calls this on lists already full,
// and without the reset they would grow from six slots to twelve.
void ObjectXStyle::fillMaterialLists() {
  for (qrArrayClass<NameTag>* list : {&frontMaterials, &backMaterials}) {
    *list = qrArrayClass<NameTag>();
    for (int i = 0; i < kSlots; ++i) list->add(nameHere(kDefaultMtl));
  }
}

NameTag ObjectXStyle::nameHere(const char* name) { return NameTag(&scene()->memberRegistry(), name); }

// Copies all but the name references; a new plain field must be added here or copies lose it. The
// counters restart at 1 instead of taking the source's values, and the flatten stamps go to 0
// because this style has flattened nothing yet.
void ObjectXStyle::copyValues(const ObjectXStyle& source) {
  parts = source.parts;
  mitreMethod = source.mitreMethod;
  spikeAngle = source.spikeAngle;
  pullBackDistance = source.pullBackDistance;
  frontFaceOffset = source.frontFaceOffset;
  perimXScale = source.perimXScale;
  holeXScale = source.holeXScale;
  depth = source.depth;
  trackProfile = source.trackProfile;
  trackProperties = source.trackProperties;
  trackXScale = source.trackXScale;
  frontMtlidx = source.frontMtlidx;
  backMtlidx = source.backMtlidx;
  perimProperties = source.perimProperties;
  holeProps = source.holeProps;
  geometryCounter = profileCounter = 1;
  perimFlatStamp = holeFlatStamp = 0;
}

void ObjectXStyle::setToDefaultValues() {
  parts = kAllParts;
  depth = 20;
  pullBackDistance = 0.1;
  spikeAngle = frontFaceOffset = 0;
  perimXScale = holeXScale = 1;
  mitreMethod = kFast;
  perimProperties.reset();
  holeProps.reset();
  fillMaterialLists();
  frontMtlidx = backMtlidx = 0;
  // With tracking on, getHoleProfile reads the perimeter's tag, so the hole profile name left in
  // place has no effect on it.
  trackProfile = trackProperties = trackXScale = true;
  geometryCounter = profileCounter = 1;
}

// Counters wrap to 1 and so skip 0, the value ObjectX::copySettings gives the stamps of a copy
// that has seen no style yet.
void ObjectXStyle::step(unsigned& counter) { stepChangeCounter(counter); }

void ObjectXStyle::stepBoth() {
  stepGeometry();
  stepProfile();
}

// The hole tag is walked even while the hole tracks the perimeter, so a profile it still names is
// marked too.
void ObjectXStyle::determineUsed() {
  used = true;
  // Members already marked are not walked again, so that names leading
  // back to this style end the walk.
  for (const NameTag* tag : {&perimProfile, &holeProfile})
    if (auto* m = static_cast<SceneMember*>(tag->data()); m && !m->used) m->determineUsed();
  for (const qrArrayClass<NameTag>* list : {&frontMaterials, &backMaterials})
    for (int i = 0; i < list->count; ++i)
      if (auto* m = static_cast<SceneMember*>(list->data[i].data()); m && !m->used) m->determineUsed();
}

// Reading.

Profile* ObjectXStyle::getPerimeterProfile() const { return ProfileCopy::resolve(perimProfile); }

// The effective hole profile: the perimeter's while tracking, whatever the hole tag names.
Profile* ObjectXStyle::getHoleProfile() const {
  return ProfileCopy::resolve(trackProfile ? perimProfile : holeProfile);
}

CompCurveProperty* ObjectXStyle::getPerimeterProperty(int curve) { return perimProperties.getCompCurveProp(curve); }

// While tracking, the pointer leads into the perimeter's own entries, so writing through it
// changes the perimeter as well.
CompCurveProperty* ObjectXStyle::getHoleProperty(int curve) {
  return (trackProperties ? perimProperties : holeProps).getCompCurveProp(curve);
}

// Answers null for an index outside the list. The pointer leads into the list itself and does not
// outlast a refill by fillMaterialLists.
NameTag* ObjectXStyle::getMtlListName(int i, bool front) {
  qrArrayClass<NameTag>* list = materials(front);
  return i >= 0 && i < list->count ? &list->data[i] : nullptr;
}

SurfaceMaterial* ObjectXStyle::getMtlListMtl(int i, bool front) {
  NameTag* tag = getMtlListName(i, front);
  auto* member = tag ? static_cast<SceneMember*>(tag->data()) : nullptr;
  // The type is checked first because a tag may name a member of another kind; such a slot yields
  // null.
  return member && member->memberType() == kMaterial ? SurfaceMaterial::of(member) : nullptr;
}

bool ObjectXStyle::hasMissingComponents() {
  bool missing = false;
  for (bool front : {true, false}) {
    qrArrayClass<NameTag>* list = materials(front);
    for (int i = 0; i < list->count; ++i) {
      auto* member = static_cast<SceneMember*>(list->data[i].data());
      if (!member || member->memberType() != kMaterial) list->data[i] = nameHere(kDefaultMtl);
      // The material is asked before `missing` is tested, so the short circuit never skips one. It
      // is looked up again because the slot may just have been renamed.
      if (SurfaceMaterial* material = getMtlListMtl(i, front)) missing = material->hasMissingComponents() || missing;
    }
  }
  return missing;
}

void ObjectXStyle::getMissingImageFiles(qrArrayClass<SceneMember*>& out) {
  for (bool front : {true, false})
    for (int i = 0; i < getMtlListCount(front); ++i)
      if (SurfaceMaterial* material = getMtlListMtl(i, front)) material->getMissingImageFiles(out);
}

// The -1 for no geometry lets callers loop without a special case: a last index of -1 - 1 = -2
// lies below the first index 0, so nothing runs.
int ObjectXStyle::curveCount(Profile* profile) {
  InputProfile2* curves = profile ? profile->profileGeom() : nullptr;
  return curves ? curves->outlines.count : -1;
}

// Flattening.

ProfileGeometry* ObjectXStyle::flattened(Profile* profile, unsigned& flatStamp, double tolerance, double angle) {
  if (!profile) return nullptr;
  // The stamps are compared before flattenGeom receives the address of ours; once it is brought up
  // to date, the change could no longer be seen.
  if (flatStamp != profile->getTimeStamp()) stepProfile();
  return profile->flattenGeom(tolerance, angle, &flatStamp);
}

ProfileGeometry* ObjectXStyle::getPerimeterFlattened(double tolerance, double angle) {
  return flattened(getPerimeterProfile(), perimFlatStamp, tolerance, angle);
}

ProfileGeometry* ObjectXStyle::getHoleFlattened(double tolerance, double angle) {
  // A tracked hole shares the perimeter's geometry and its stamp, so one profile change is not
  // counted a second time under holeFlatStamp.
  if (trackProfile) return getPerimeterFlattened(tolerance, angle);
  return flattened(getHoleProfile(), holeFlatStamp, tolerance, angle);
}

// Flattens only profiles whose time stamp has moved; a new tolerance alone does nothing here. If
// both have changed, each counter still steps once.
void ObjectXStyle::flattenProfiles(double tolerance, double angle) {
  bool any = false;
  Profile* perimeter = getPerimeterProfile();
  if (perimeter && perimFlatStamp != perimeter->getTimeStamp()) {
    perimeter->flattenGeom(tolerance, angle, &perimFlatStamp);
    any = true;
  }
  // Null while tracking, so that the shared profile is not flattened twice.
  Profile* hole = trackProfile ? nullptr : getHoleProfile();
  if (hole && holeFlatStamp != hole->getTimeStamp()) {
    hole->flattenGeom(tolerance, angle, &holeFlatStamp);
    any = true;
  }
  if (any) stepBoth();
}

// Comparisons.

bool ObjectXStyle::equivTest(int what, const ObjectXStyle* other) const {
  if (!other) return false;
  // The cast turns a negative code into a large number, which falls to the default.
  switch (static_cast<unsigned>(what)) {
    case 0: return perimProfile == other->perimProfile;
    case 1:
      // Effective profiles are compared: a style tracking perimeter A matches one whose separate
      // hole profile is A, even if their flags differ.
      return (trackProfile ? perimProfile : holeProfile) ==
             (other->trackProfile ? other->perimProfile : other->holeProfile);
    case 2: return perimProperties.equivTest(other->perimProperties);
    case 3:
      return (trackProperties ? perimProperties : holeProps)
          .equivTest(other->trackProperties ? other->perimProperties : other->holeProps);
    case 4:
      // Walks this style's slots in order; one that the other list lacks counts as a difference.
      for (bool front : {true, false}) {
        const qrArrayClass<NameTag>& mine = front ? frontMaterials : backMaterials;
        const qrArrayClass<NameTag>& theirs = front ? other->frontMaterials : other->backMaterials;
        for (int i = 0; i < mine.count; ++i)
          if (i >= theirs.count || mine.data[i] != theirs.data[i]) return false;
      }
      return true;
    default: return false;
  }
}

// Mitre method, pull-back distance, tracking flags and intervals do not count here. The hole name
// is the stored one, not the effective one that equivTest uses.
bool ObjectXStyle::looseCompare(const ObjectXStyle* other) const {
  if (!other) return false;
  if (std::strcmp(perimProfile.name(), other->perimProfile.name()) != 0) return false;
  if (std::strcmp(holeProfile.name(), other->holeProfile.name()) != 0) return false;
  if (frontMtlidx != other->frontMtlidx || backMtlidx != other->backMtlidx || parts != other->parts) return false;
  // Sizes must be exactly equal; there is no tolerance.
  if (!(depth == other->depth && spikeAngle == other->spikeAngle && frontFaceOffset == other->frontFaceOffset &&
        perimXScale == other->perimXScale && holeXScale == other->holeXScale))
    return false;
  for (bool front : {true, false}) {
    const qrArrayClass<NameTag>& mine = front ? frontMaterials : backMaterials;
    const qrArrayClass<NameTag>& theirs = front ? other->frontMaterials : other->backMaterials;
    if (mine.count != theirs.count) return false;
    for (int i = 0; i < mine.count; ++i) {
      // The suffix is stripped in place, so it is done on copies. strncpy leaves a name that fills
      // the limit unterminated, hence the explicit zero.
      char a[kNameSize], b[kNameSize];
      std::strncpy(a, mine.data[i].name(), kMaxName);
      std::strncpy(b, theirs.data[i].name(), kMaxName);
      a[kMaxName] = b[kMaxName] = 0;
      SceneX::stripNumericSuffix(a);
      SceneX::stripNumericSuffix(b);
      if (std::strcmp(a, b) != 0) return false;
    }
  }
  return true;
}

// Setters; each steps the counters that what it changes feeds.

void ObjectXStyle::setParts(int on, unsigned bits) {
  // From 15, turning kHole (8) off gives 7, and turning it on again gives 15.
  parts = static_cast<short>(on ? (parts | bits) : (parts & ~bits));
  stepBoth();
}

void ObjectXStyle::setMitreMethod(int method) {
  // Setting the same method again leaves the counters alone, so users see no change.
  if (method == mitreMethod) return;
  mitreMethod = method;
  if (parts & kPerimeter) stepBoth();
}

void ObjectXStyle::setFrontFaceOffset(double offset) {
  frontFaceOffset = offset;
  stepBoth();
}

void ObjectXStyle::setSpikeAngle(double angle) {
  spikeAngle = angle;
  stepBoth();
}

void ObjectXStyle::setPullBackDistance(double distance) {
  pullBackDistance = distance;
  stepBoth();
}

void ObjectXStyle::setDepth(double d) {
  depth = d;
  // Every part moves with the depth, the front face of a front-only style
  // included.
  if (parts & kAllParts) stepGeometry();
}

void ObjectXStyle::setPerimeterXScale(double scale) {
  perimXScale = scale;
  // A part that is not built needs no step: when setParts turns it on later, that steps both
  // counters anyway.
  if (parts & kPerimeter) stepProfile();
  if (trackXScale) {
    holeXScale = scale;
    // With both parts built and tracking on, one call steps the counter twice. Its value shows
    // that something changed, not how often.
    if (parts & kHole) stepProfile();
  }
}

void ObjectXStyle::setHoleXScale(double scale) {
  // A tracked width belongs to the perimeter, so the call is ignored until tracking is off.
  if (trackXScale) return;
  holeXScale = scale;
  if (parts & kHole) stepProfile();
}

void ObjectXStyle::setFrontFaceMtlidx(int slot) {
  frontMtlidx = slot;
  if (parts & kFront) stepGeometry();
}

void ObjectXStyle::setBackFaceMtlidx(int slot) {
  backMtlidx = slot;
  if (parts & kBack) stepGeometry();
}

void ObjectXStyle::setTrackXScale(bool on) {
  // The width is taken over in both directions. With perimeter 2 and hole 3, even a call with
  // false leaves the hole at 2.
  holeXScale = perimXScale;
  trackXScale = on;
  stepProfile();
}

void ObjectXStyle::setTrackProperties(bool on) {
  trackProperties = on;
  // While tracking, setPerimeterProperty writes only the perimeter's set. Copying it here lets the
  // hole start from the current intervals when tracking ends.
  holeProps = perimProperties;
  stepProfile();
}

void ObjectXStyle::setTrackProfile(bool on) {
  trackProfile = on;
  holeProfile = perimProfile;
  stepProfile();
  // Intervals are kept per curve, and a separate hole profile may have other curves, so the
  // properties part ways too. Turning profile tracking on does not turn property tracking back on.
  if (!on && trackProperties) setTrackProperties(false);
}

void ObjectXStyle::setPerimProfile(const char* name) {
  perimProfile = nameHere(name ? name : "");
  // Stamps of different profiles can coincide: if the old and the new one both stood at 5, the
  // change would go unnoticed without this reset.
  perimFlatStamp = 0;
  if (parts & kPerimeter) stepProfile();
  if (trackProfile) {
    // The stored hole tag follows along because looseCompare and holeProfileTag read it directly,
    // without the tracking redirect.
    holeProfile = perimProfile;
    holeFlatStamp = 0;
    if (parts & kHole) stepProfile();
  }
}

void ObjectXStyle::setHoleProfile(const char* name) {
  // Ignored while tracking, as the perimeter's profile is the one in force.
  if (trackProfile) return;
  holeProfile = nameHere(name ? name : "");
  holeFlatStamp = 0;
  if (parts & kHole) stepProfile();
}

int ObjectXStyle::setPerimeterProperty(int curve, const qrArrayClass<MaterialInterval>& intervals) {
  const int first = curve < 0 ? 0 : curve;
  // A negative curve means every curve of the profile: with three outlines the loop runs from 0 to
  // 2.
  const int last = curve < 0 ? curveCount(getPerimeterProfile()) - 1 : curve;
  for (int c = first; c <= last; ++c) {
    perimProperties.newCompCurveProp(c);
    CompCurveProperty* entry = perimProperties.getCompCurveProp(c);
    if (!entry) return -1;
    entry->intervals = intervals;
  }
  stepProfile();
  return 0;
}

int ObjectXStyle::setHoleProperty(int curve, const qrArrayClass<MaterialInterval>& intervals) {
  // Reports success without storing anything, since a tracked hole takes the perimeter's
  // intervals.
  if (trackProperties) return 0;
  // A negative curve spans the curves of the hole profile.
  const int first = curve < 0 ? 0 : curve;
  const int last = curve < 0 ? curveCount(getHoleProfile()) - 1 : curve;
  for (int c = first; c <= last; ++c) {
    holeProps.newCompCurveProp(c);
    CompCurveProperty* entry = holeProps.getCompCurveProp(c);
    if (!entry) return -1;
    entry->intervals = intervals;
  }
  stepProfile();
  return 0;
}

void ObjectXStyle::synchPerimProperties() {
  const int n = curveCount(getPerimeterProfile());
  // Adds only what is lacking: with one entry and three curves, entries 1 and 2 are made. Surplus
  // entries stay, and a profile without geometry adds none.
  for (int c = perimProperties.entries.count; c < n; ++c) perimProperties.newCompCurveProp(c);
}

void ObjectXStyle::synchHoleProperties() {
  const int n = curveCount(getHoleProfile());
  // Read once before the loop, so c - 1 stays the last entry that existed beforehand. With
  // separate hole properties, two entries and four curves, entries 2 and 3 both take the intervals
  // of entry 1.
  const int c = holeProps.entries.count;
  for (int k = c; k < n; ++k) {
    holeProps.newCompCurveProp(k);
    CompCurveProperty* to = getHoleProperty(k);
    const CompCurveProperty* from = c > 0 ? getHoleProperty(c - 1) : nullptr;
    if (to && from && to != from) to->intervals = qrArrayClass<MaterialInterval>(from->intervals);
  }
}

void ObjectXStyle::setMtlListName(int i, const char* name, bool front) {
  NameTag* slot = getMtlListName(i, front);
  if (!slot) return;
  // A registry entry can exist without a member behind it, so its data is checked too; a null,
  // unknown or empty entry falls back to the default material.
  RegisteredName* entry = name ? scene()->memberRegistry().getThis(name) : nullptr;
  *slot = nameHere(entry && entry->data ? name : kDefaultMtl);
  stepBoth();
}

// Renames the slots in place, so the lists keep their length, where fillMaterialLists builds them
// anew.
void ObjectXStyle::resetAllMtls() {
  for (qrArrayClass<NameTag>* list : {&frontMaterials, &backMaterials})
    for (int i = 0; i < list->count; ++i) list->data[i] = nameHere(kDefaultMtl);
}
