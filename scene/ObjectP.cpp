/*
 * Holds an object's mesh, materials and sizes and keeps the data derived from them in step through
 * change bits and a time stamp. Edits mark bits in dirtyFlags; a request for geometry or bounds
 * looks at those bits, regenerates a primitive's mesh if needed, then refreshes bounds and
 * gradients. The mesh is shared by all detail levels, so a request at another level can replace
 * what an earlier one returned. Material slots hold name tags that are resolved to materials at
 * lookup, with the scene's default material as the fallback for elements.
 */
#include "scene/ObjectP.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "geometry/read_obj.h"
#include "scene/GeometryCmd.h"
#include "scene/MemberFactory.h"
#include "scene/Scene.h"
#include "scene/write_obj.h"

namespace {

constexpr const char* kDefaultMtl = "defaultMtl";

// Indexed by the Kind codes, so the order here must match that enum.
constexpr const char* kKindNames[] = {"CUSTOM", "SPHERE",   "PLANE",    "CUBE", "CYLINDER", "CONE",
                                      "TORUS",  "PYRAMID3", "PYRAMID4", "DISK", "NULL"};

// The file-type names by code; any other code is written "Unknown".
constexpr const char* kFileTypeNames[] = {"QRO", "FACT", "C4D", "OBJ", "DXF", "LWO", "3DS"};

SceneMember* makeObjectP(Scene* scene, const char* name) { return new ObjectP(scene, name); }

}  // namespace

ObjectP::ObjectP(Scene* scene, const char* name) : Object(scene, name) {
  registerObjectPCommands();
  setOrigName(name);
  // -1 stands for normals as loaded; copyGeometry tests for exactly this value.
  hardShadingAngle = -1;
  initMaterialLists();
  transform.setOperationPriority("trs");
}

// closeBlock frees the block and nulls the pointer, so there is something to delete here only when
// a block was opened and never closed.
ObjectP::~ObjectP() { delete geometryCmd; }

void ObjectP::registerKind() { MemberFactory::registerClass("ObjectP", "object", makeObjectP); }

Registry& ObjectP::commandRegistry() const {
  // One table serves all objects, which works because each command handler is passed the object it
  // acts on.
  static Registry commands(4093);
  return commands;
}

void ObjectP::initMaterialLists() {
  for (qrArrayClass<NameTag>* list : {&frontMaterials, &backMaterials}) {
    list->step = 10;
    // Emptying the list first leaves exactly kSlots tags in it. setMtlListName and saveState index
    // up to kSlots without looking at count, so a shorter list would be overrun.
    list->count = 0;
    for (int i = 0; i < kSlots; ++i) list->add(NameTag(&scene()->memberRegistry(), kDefaultMtl));
  }
  for (qrArrayClass<Vector3>* list : {&worldVertices, &worldNormals, &worldUGradients, &worldVGradients})
    list->step = 10;
}

const char* ObjectP::kindName(int kind) { return kind >= kCustom && kind <= kNull ? kKindNames[kind] : "CUSTOM"; }

int ObjectP::kindOf(const char* name) {
  // The search starts after CUSTOM, so that word returns -1 like an unknown one.
  for (int k = kSphere; k <= kNull; ++k)
    if (std::strcmp(name, kKindNames[k]) == 0) return k;
  return -1;
}

void ObjectP::advanceStamp() {
  // Zero is skipped on wrap-around: packedStamp starts at 0, so a packed mesh that was never
  // stamped cannot match a live time stamp.
  if (++timeStamp == 0) timeStamp = 1;
}

// Sizes and switches.

void ObjectP::setPrimVal1(double v) {
  primVal1 = v;
  updatePrimValsBasedOnStupidParameterMismatch();
}

void ObjectP::setPrimVal2(double v) {
  primVal2 = v;
  updatePrimValsBasedOnStupidParameterMismatch();
}

void ObjectP::setPrimVal3(double v) {
  primVal3 = v;
  updatePrimValsBasedOnStupidParameterMismatch();
}

// primVal1 is the one that wins. On a sphere with primVal1 at 200, setPrimVal3(50) ends with all
// three at 200; on a cylinder primVal2 stays free and only primVal3 follows.
void ObjectP::updatePrimValsBasedOnStupidParameterMismatch() {
  switch (primitiveType) {
    case kSphere: primVal2 = primVal3 = primVal1; break;
    case kCylinder:
    case kCone:
    case kPyramid3:
    case kPyramid4: primVal3 = primVal1; break;
    default: break;
  }
}

void ObjectP::setFaceOn(int i, bool on) {
  if (i >= 0 && i < kSlots) faceOn[i] = on;
}

double ObjectP::clampFlatness(double f) {
  // NaN needs its own test because it fails both comparisons and would be returned unchanged.
  // Otherwise 0 becomes 0.02 and 50 becomes 11.
  if (std::isnan(f) || f > kMaxFlatness) return kMaxFlatness;
  return f < kMinFlatness ? kMinFlatness : f;
}

void ObjectP::setFlatnessPreview(double f) {
  // Clamping comes before the comparison, so asking for 20 when the tolerance is already 11 does
  // not force a rebuild.
  f = clampFlatness(f);
  if (f == flatPreview) return;
  flatPreview = f;
  makeDirty(kMeshStale);
}

void ObjectP::setFlatnessRender(double f) { flatRender = clampFlatness(f); }

bool ObjectP::areAllPartsBuilt() {
  int parts = 0;
  switch (primitiveType) {
    case kCube: parts = 6; break;
    case kCylinder: parts = 3; break;
    case kCone: parts = 2; break;
    case kPyramid3: parts = 4; break;
    case kPyramid4: parts = 5; break;
    default: break;
  }
  // Only the switches the kind uses count: a cone with its third switch off still passes. Kinds
  // without parts in the table above pass at once.
  for (int i = 0; i < parts; ++i)
    if (!faceOn[i]) return false;
  return true;
}

// Files.

void ObjectP::setFileSpec(const AFileSpec* spec) {
  filename = *spec;
  advanceStamp();
}

void ObjectP::setFileType(const char* name) {
  // "Unknown" is what a mesh that was never imported saves; reading it back
  // as QRO would claim a source file the object never had.
  if (std::strcmp(name, "Unknown") == 0) {
    fileType = kNotImported;
    return;
  }
  // QRO is the result for an unrecognised name, so the search can start at the next code.
  fileType = kQRO;
  for (int k = kFACT; k <= k3DS; ++k)
    if (std::strcmp(name, kFileTypeNames[k]) == 0) fileType = k;
}

void ObjectP::makeDisplayableFileType(char* buffer, int size) const {
  if (!buffer || size < 1) return;
  const char* name = fileType >= kQRO && fileType <= k3DS ? kFileTypeNames[fileType] : "Unknown";
  // Eight bytes hold the longest name, "Unknown", and its terminator; a smaller buffer gets a
  // shortened name.
  std::snprintf(buffer, static_cast<size_t>(size < 8 ? size : 8), "%s", name);
}

void ObjectP::setOrigName(const char* name) { std::snprintf(origName, sizeof origName, "%s", name ? name : ""); }

int ObjectP::loadGeometry(AFileSpec& file) {
  // The counts before reading show whether the file added anything. With 8 vertices and 12
  // elements before and after, the load fails, and texture vertices or normals it did add are cut
  // off again.
  const int vertices = mesh.vertices.count, elements = mesh.elements.count;
  const int textureVertices = mesh.textureVertices.count, normals = mesh.normals.count;
  const int result = read_obj(mesh, nullptr, file, nullptr);
  if (result != 0) return result;
  if (mesh.vertices.count == vertices && mesh.elements.count == elements) {
    // Not a model file (or one whose every line was refused): a failure,
    // and the object stays as it was.
    mesh.textureVertices.count = textureVertices;
    mesh.normals.count = normals;
    char shown[AFileSpec::kNameSize];
    file.getFileName(shown, sizeof shown);
    Diagnostics::report("Model file %s holds no geometry.", shown);
    return -1;
  }
  filename = file;
  makeDirty(kBoundsStale);
  advanceStamp();
  return 0;
}

int ObjectP::saveGeometry(AFileSpec& file) { return write_obj(mesh, nullptr, file, nullptr); }

void ObjectP::copyGeometry(ObjectP* source) {
  if (source == this) return;
  // The change bits travel with the mesh, since they tell whether it is stale and at which detail
  // it was built.
  dirtyFlags = withWorldArrays(source->dirtyFlags | kBoundsStale);
  mesh = source->mesh;
  worldVertices = source->worldVertices;
  worldNormals = source->worldNormals;
  advanceStamp();
  packedGeomType = 0;
  // Normals are made again on the new mesh: with the source's "as loaded"
  // angle when it had one, else with this object's own.
  setHardShadingAngle(source->hardShadingAngle == -1 ? -1 : hardShadingAngle, true);
}

void ObjectP::resetGeometry(ObjectP*) {
  makeDirty(kBoundsStale);
  packedGeomType = 0;
}

int ObjectP::scaleVertices(Vector3 centre, double factor) {
  const Matrix4 w = worldMatrix();
  Matrix4 toLocal = w;
  // The inverse is found before any vertex is touched, so a failure leaves the mesh whole.
  if (toLocal.invert() != 0) return -1;
  for (int i = 0; i < mesh.vertices.count; ++i) {
    const Vector3 q = w * mesh.vertices.data[i];
    // Scaling happens in world space and the result is taken back to local space. Along one axis,
    // centre 1, factor 2 and a world position of 4 give 1 + 3 * 2 = 7.
    mesh.vertices.data[i] = toLocal * (centre + (q - centre) * factor);
  }
  makeDirty(kBoundsStale);
  return 0;
}

// Lazy geometry.

bool ObjectP::needToRebuild(int level) const {
  if (primitiveType == kCustom) return false;
  if (dirtyFlags & kMeshStale) return true;
  // The single mesh is at either preview or render detail, so level 0 rebuilds a render mesh and
  // level 1 a preview mesh. Other levels accept whichever is present.
  if (level == 0) return (dirtyFlags & kRenderDetail) != 0;
  if (level == 1) return (dirtyFlags & kRenderDetail) == 0;
  return false;
}

GeometryInterface* ObjectP::geometry(int level, unsigned* stamp) {
  // A failed generator yields null and leaves the caller's stamp unwritten.
  if (needToRebuild(level) && rebuildContents(level) != 0) return nullptr;
  if (stamp) *stamp = timeStamp;
  return &mesh;
}

int ObjectP::computeBounds(int level) {
  if (needToRebuild(level)) {
    const int result = rebuildContents(level);
    if (result != 0) return result;
  }
  // Starting from fresh bounds keeps old extents from surviving when the mesh has shrunk.
  bounds = Bounds3();
  for (int i = 0; i < mesh.vertices.count; ++i) bounds.expand(mesh.vertices.data[i]);
  // This must run before the stale bit is cleared below, because the bit is one of the two reasons
  // to make gradients.
  if ((dirtyFlags & kBoundsStale) || mesh.textureVertexCount() > 0) calcGradients();
  dirtyFlags &= ~static_cast<unsigned>(kBoundsStale);
  return 0;
}

Bounds3 ObjectP::localBounds(int level) {
  // The level matters only while the bounds are stale; otherwise the stored box is returned
  // whatever detail it came from.
  if (dirtyFlags & kBoundsStale) computeBounds(level);
  return bounds;
}

void ObjectP::setHardShadingAngle(double angle, bool apply) {
  // Without apply the angle is only recorded. With it, normals are remade on the render-detail
  // mesh, and the bit set below makes computeBounds redo the gradients after them.
  hardShadingAngle = angle;
  if (!apply) return;
  makeDirty(kBoundsStale);
  packedGeomType = 0;
  if (geometry(1, nullptr)) mesh.makeVertexNormals(angle, false);
  computeBounds(1);
}

PackedObjDB* ObjectP::packedGeometry(int& geometryKind, unsigned& stamp) {
  geometryKind = packedGeomType;
  stamp = packedStamp;
  return &packedMesh;
}

void ObjectP::setPackedGeomType(int geometryKind, bool keepStamp) {
  packedGeomType = geometryKind;
  // Records which state of the mesh was packed, so a later advanceStamp makes the two stamps
  // differ.
  if (!keepStamp) packedStamp = timeStamp;
}

// Materials.

void ObjectP::resetAllMtls() {
  for (qrArrayClass<NameTag>* list : {&frontMaterials, &backMaterials})
    for (int i = 0; i < list->count; ++i) list->data[i] = NameTag(&scene()->memberRegistry(), kDefaultMtl);
}

void ObjectP::setMtlListName(int slot, const char* name, bool front) {
  if (slot < 0 || slot >= kSlots || !name) return;
  materials(front)->data[slot] = NameTag(&scene()->memberRegistry(), name);
}

NameTag* ObjectP::getMtlListName(int slot, bool front) {
  qrArrayClass<NameTag>* list = materials(front);
  return slot >= 0 && slot < list->count ? &list->data[slot] : nullptr;
}

SurfaceMaterial* ObjectP::getMtlListMtl(int slot, bool front) {
  NameTag* tag = getMtlListName(slot, front);
  return tag ? SurfaceMaterial::of(tag->data()) : nullptr;
}

int ObjectP::getElementProperty(int element, bool) {
  // The meshes of the system give elements only a front property: it
  // stands for the back side as well.
  if (element < 0 || element >= mesh.elementCount()) return -1;
  return mesh.elements.data[element].property;
}

SurfaceMaterial* ObjectP::getElementMtl(int element, bool front) {
  qrArrayClass<NameTag>* list = materials(front);
  if (list->count > 0) {
    // The element's property is its slot number: property 2 takes slot 2. A bad element gives -1,
    // and that, a number past the list or a slot without a material ends at the default material.
    const int s = getElementProperty(element, front);
    if (s >= 0 && s < list->count)
      if (SurfaceMaterial* m = SurfaceMaterial::of(list->data[s].data())) return m;
  }
  return SurfaceMaterial::of(scene()->material(kDefaultMtl));
}

bool ObjectP::showsBackFacingGeom(bool flag) {
  if (!flag) return false;
  // One front material with transparency or a transparency map is enough, whether or not an
  // element uses its slot.
  for (int i = 0; i < frontMaterials.count; ++i) {
    SurfaceMaterial* m = SurfaceMaterial::of(frontMaterials.data[i].data());
    if (m && (m->getTransparency() > 0 || m->getTransparencyMap())) return true;
  }
  return false;
}

bool ObjectP::equivTest(int mode, Object* other) {
  // Mode 1 compares material tags slot by slot on both sides; shape and sizes play no part.
  if (!other || mode != 1 || std::strcmp(other->className(), "ObjectP") != 0) return false;
  for (bool front : {true, false}) {
    qrArrayClass<NameTag>* mine = materials(front);
    qrArrayClass<NameTag>* theirs = other->materials(front);
    if (!theirs || mine->count != theirs->count) return false;
    for (int i = 0; i < mine->count; ++i)
      if (!(mine->data[i] == theirs->data[i])) return false;
  }
  return true;
}

void ObjectP::determineUsed() {
  // Set before the walk, so that a slot leading back here finds the object marked and the
  // recursion ends.
  used = true;
  for (qrArrayClass<NameTag>* list : {&frontMaterials, &backMaterials})
    for (int i = 0; i < list->count; ++i)
      // A member the walk already reached is not entered again: a slot may
      // name this object or a member that leads back to it.
      if (auto* m = static_cast<SceneMember*>(list->data[i].data()); m && !m->used) m->determineUsed();
}
