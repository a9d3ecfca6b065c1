/*
 * Gives renderable nodes their shared shading and mapping values, and answers for an object
 * without mesh or materials where a subclass does not override. Construction sets defaults first
 * and then copies from a source if there is one; saving writes the base node's state ahead of
 * these values. Bounds queries start from the local box and recentre it or carry it through a
 * matrix. Material lookups go from an element's property to a slot and fall back on the scene's
 * default.
 */
#include "scene/Object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/CommandIO.h"
#include "scene/Group.h"
#include "scene/RealText.h"
#include "scene/Scene.h"
#include "scene/ShadingInterpTriangle.h"

namespace {

// The scene's material for elements whose slot names none.
constexpr const char* kDefaultMtl = "defaultMtl";

// Indexed by MapType value in mapTypeName, so the order here must follow that enum, and kMapCubic
// must stay the last entry.
constexpr const char* kMapTypeNames[] = {"MAP_TYPE_UV", "MAP_TYPE_PLANAR", "MAP_TYPE_CYLINDRICAL", "MAP_TYPE_SPHERICAL",
                                         "MAP_TYPE_CUBIC"};

// The box of the eight corners of a local box carried through a matrix.
Bounds3 carried(const Bounds3& local, const Matrix4& m) {
  Bounds3 box;
  // An empty box has no real corners to carry, so the result stays empty too.
  if (local.isNull()) return box;
  Vector3 corners[8];
  local.getBoundingBox(corners);
  // The result is aligned to the axes again and can be larger than the turned shape: a unit cube
  // turned 45 degrees about y gives a box about 1.414 wide in x and z.
  for (const Vector3& c : corners) box.expand(m * c);
  return box;
}

}  // namespace

Object::Object(Scene* scene, const char* name) : DAGNode(scene, kObject, name) {
  wireGroups.step = 10;
  initialize();
}

Object::Object(Scene* scene, const char* name, const Object* source) : DAGNode(scene, kObject, name, source) {
  wireGroups.step = 10;
  initialize();
  // During construction this virtual call reaches Object::assign, not a subclass's override, so a
  // subclass has to copy its own fields. The source must not be null.
  assign(*source);
}

Object::Object(Scene* scene, const Object* source, int mode) : DAGNode(scene, kObject, source, mode) {
  wireGroups.step = 10;
  initialize();
  assign(*source);
}

Object::~Object() { delete edgeHash; }

void Object::initialize() {
  // The angles come from the static defaults as they stand now; changing those defaults later does
  // not reach objects already initialised.
  hardShadingAngle = defaultHardShadingAngle;
  wireAngle = defaultWireAngle;
  mapAutoFit = true;
  mapType = kMapUV;
  mapScale = Vector3(1, 1, 1);
  mapPosition = Vector3::zero();
  mapRotation = Vector3::zero();
  mapRepeatX = mapRepeatY = false;
  mapMirrorX = mapMirrorY = false;
  mapProportional = true;
  visibility = 1.0;
}

void Object::assign(const Object& source) {
  DAGNode::assign(source);
  hardShadingAngle = source.hardShadingAngle;
  wireAngle = source.wireAngle;
  mapAutoFit = source.mapAutoFit;
  mapType = source.mapType;
  mapScale = source.mapScale;
  mapPosition = source.mapPosition;
  mapRotation = source.mapRotation;
  mapRepeatX = source.mapRepeatX;
  mapRepeatY = source.mapRepeatY;
  mapMirrorX = source.mapMirrorX;
  mapMirrorY = source.mapMirrorY;
  mapProportional = source.mapProportional;
  visibility = source.visibility;
}

const char* Object::mapTypeName(int type) { return type >= 0 && type <= kMapCubic ? kMapTypeNames[type] : nullptr; }

int Object::saveState(CommandIO& io) const {
  const int result = DAGNode::saveState(io);
  // A failure of the base node's part is passed on before any line of this class is written.
  if (result != 0) return result;
  // Every negative angle is written as -1.0, so -5 is saved as -1.0 and its value is lost. The
  // separate NaN test is needed because NaN fails the >= comparison and would otherwise be written
  // as -1.0 too.
  if (hardShadingAngle >= 0 || std::isnan(hardShadingAngle))
    writeReals(io, "hardShadingAngle", {hardShadingAngle});
  else
    io.writeLine("hardShadingAngle -1.0\n");
  io.writeLine("mapAutoFit %d\n", mapAutoFit ? 1 : 0);
  // A mapType outside the enum has no name, and its line is left out.
  if (const char* name = mapTypeName(mapType)) io.writeLine("mapType \"%s\"\n", name);
  io.writeLine("mapScale %f %f %f\n", mapScale.x, mapScale.y, mapScale.z);
  io.writeLine("mapPosition %f %f %f\n", mapPosition.x, mapPosition.y, mapPosition.z);
  io.writeLine("mapRotation %f %f %f\n", mapRotation.x, mapRotation.y, mapRotation.z);
  io.writeLine("mapRepeatX %d\n", mapRepeatX ? 1 : 0);
  io.writeLine("mapRepeatY %d\n", mapRepeatY ? 1 : 0);
  io.writeLine("mapMirrorX %d\n", mapMirrorX ? 1 : 0);
  io.writeLine("mapMirrorY %d\n", mapMirrorY ? 1 : 0);
  io.writeLine("mapProportional %d\n", mapProportional ? 1 : 0);
  return 0;
}

// The mapping values are written but never read back: the lines are taken
// off the stream and dropped, whatever they hold.
void Object::registerMappingCommands() {
  registerCommand("mapAutoFit", mapIntCommand);
  registerCommand("mapType", mapTokenCommand);
  registerCommand("mapScale", mapVectorCommand);
  registerCommand("mapPosition", mapVectorCommand);
  registerCommand("mapRotation", mapVectorCommand);
  registerCommand("mapRepeatX", mapIntCommand);
  registerCommand("mapRepeatY", mapIntCommand);
  registerCommand("mapMirrorX", mapIntCommand);
  registerCommand("mapMirrorY", mapIntCommand);
  registerCommand("mapProportional", mapIntCommand);
}

int Object::mapIntCommand(CommandIO& io, CommandEnabler*) {
  int ignored;
  io.getInt(&ignored);
  return 0;
}

int Object::mapTokenCommand(CommandIO& io, CommandEnabler*) {
  char ignored[256];
  io.getToken(ignored, sizeof ignored);
  return 0;
}

int Object::mapVectorCommand(CommandIO& io, CommandEnabler*) {
  Vector3 ignored;
  io.getVector(&ignored);
  return 0;
}

void Object::setHardShadingAngle(double angle, bool) { hardShadingAngle = angle; }

void Object::setWireAngle(double angle, bool) { wireAngle = angle; }

GeometryInterface* Object::geometry(int, unsigned* stamp) {
  // The stamp is filled in even though there is no mesh, so a caller must test the returned
  // pointer and not the stamp.
  if (stamp) *stamp = getTimeStamp();
  return nullptr;
}

qrArrayClass<NameTag>* Object::materials(bool) { return nullptr; }

bool Object::equivTest(int, Object*) { return false; }

void Object::getShadingInterpTriangle(ShadingInfo*, ShadingInterpTriangle* record) {
  *record = ShadingInterpTriangle();
  record->object = this;
}

void Object::setMtlListName(int, const char*, bool) {}

int Object::getMtlListCount(bool) { return 0; }

NameTag* Object::getMtlListName(int, bool) { return nullptr; }

SurfaceMaterial* Object::getMtlListMtl(int, bool) { return nullptr; }

SurfaceMaterial* Object::getElementMtl(int, bool) { return nullptr; }

void Object::getElementMtls(bool front, SurfaceMaterial** out, int count) {
  for (int e = 0; e < count; ++e) out[e] = getElementMtl(e, front);
}

void Object::listedElementMtls(bool front, SurfaceMaterial** out, int count) {
  // A negative count is raised to 0 first, since the cast to an unsigned size would turn it into a
  // huge one.
  std::vector<SurfaceMaterial*> listed(static_cast<std::size_t>(std::max(0, getMtlListCount(front))));
  for (std::size_t slot = 0; slot < listed.size(); ++slot) listed[slot] = getMtlListMtl(static_cast<int>(slot), front);
  // The default is looked up by name once, and only when an element needs it.
  SurfaceMaterial* fallback = nullptr;
  // Kept apart from fallback because the lookup itself can give null; testing fallback alone would
  // repeat a failed search for each such element.
  bool lookedUp = false;
  for (int e = 0; e < count; ++e) {
    const int slot = getElementProperty(e, front);
    // With two listed slots, properties 0 and 1 pick from the list, while -1 or 2 gives null and
    // so the default. A listed slot without a material ends at the default as well.
    SurfaceMaterial* m = slot >= 0 && static_cast<std::size_t>(slot) < listed.size() ? listed[slot] : nullptr;
    if (!m) {
      if (!lookedUp) fallback = SurfaceMaterial::of(scene()->material(kDefaultMtl));
      lookedUp = true;
      m = fallback;
    }
    out[e] = m;
  }
}

int Object::getElementProperty(int, bool) { return -1; }

PackedObjDB* Object::packedGeometry(int& geometryKind, unsigned& stamp) {
  geometryKind = 0;
  stamp = 0;
  return nullptr;
}

void Object::setPackedGeomType(int, bool) {}

void Object::adoptEdgeHash(ObjectEdgeSet* set) {
  // Handing over the set already held must change nothing; without this test it would be deleted
  // and then kept as a dangling pointer. Any other set replaces the old one, and null just drops
  // it.
  if (set == edgeHash) return;
  delete edgeHash;
  edgeHash = set;
}

Bounds3 Object::getMeasuredBounds_V3() { return localBounds(0); }

Bounds3 Object::getMeasuredBounds(Vector3* centre, bool) {
  const Bounds3 b = localBounds(0);
  // Only the box's size is used, not its place. A box of x 2 to 6, y 1 to 4 and z 0 to 2 gives hx
  // 2, h 3 and hz 1, so the answer runs from (-2, 0, -1) to (2, 3, 1) with centre (0, 1.5, 0).
  const double hx = (b.maxX - b.minX) / 2;
  const double h = b.maxY - b.minY;
  const double hz = (b.maxZ - b.minZ) / 2;
  if (centre) *centre = Vector3(0, h / 2, 0);
  return Bounds3(Vector3(-hx, 0, -hz), Vector3(hx, h, hz));
}

int Object::getGroupNum() {
  DAGNode* p = parent();
  if (!p) return 0;
  const char* name = p->name();
  const size_t prefix = std::strlen(Group::kNamePrefix);
  int number = 0;
  // The digits after the prefix give the number: "|TORVA_GROUP12" answers 12. A parent with
  // another prefix, or with no number straight after it, answers 0 just like a missing parent.
  if (std::strncmp(name, Group::kNamePrefix, prefix) != 0 || std::sscanf(name + prefix, "%d", &number) != 1) return 0;
  return number;
}

// Applies this node's own transform only, whereas worldBounds uses the full world matrix.
Bounds3 Object::localTransformBounds(int level) { return carried(localBounds(level), transform.matrix()); }

Bounds3 Object::worldBounds(int level) {
  const Bounds3 local = localBounds(level);
  return carried(local, worldMatrix());
}
