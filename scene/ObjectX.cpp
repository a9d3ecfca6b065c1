/*
 * Holds an object's face profile and style by name and looks both up again at each use, so each
 * query has an answer for a name that leads nowhere or to another kind of member. The setters
 * store a value and mark the mesh stale where it shapes the mesh; changing a reference also zeroes
 * the stamps kept for it. Material calls pass through to the style, with an element's property
 * choosing the slot. An object whose face is a character of a text block can also leave that
 * block, which renumbers the characters behind it.
 */
#include "scene/ObjectX.h"

#include <cstring>

#include "core/Registry.h"
#include "scene/MemberFactory.h"
#include "scene/ObjectXStyle.h"
#include "scene/OutlineOffset.h"
#include "scene/Profile.h"
#include "scene/ProfileCopy.h"
#include "scene/ProfileT.h"
#include "scene/Scene.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

namespace {

constexpr const char* kDefaultMtl = "defaultMtl";
constexpr const char* kDefaultStyle = "defaultObjXStyle";

SceneMember* makeObjectX(Scene* scene, const char* name) { return new ObjectX(scene, name); }

}  // namespace

ObjectX::ObjectX(Scene* scene, const char* name)
    : Object(scene, name), face(&scene->memberRegistry(), "unnamed"), style(&scene->memberRegistry(), "unnamed") {
  registerObjectXCommands();
  transform.setOperationPriority("trs");
}

ObjectX::~ObjectX() = default;

void ObjectX::registerKind() { MemberFactory::registerClass("ObjectX", "object", makeObjectX); }

Registry& ObjectX::commandRegistry() const {
  // One table shared by all objects of the class, created on the first call.
  static Registry commands(4093);
  return commands;
}

void ObjectX::advanceStamp() {
  // Skips 0 when the counter wraps, because 0 is what the setters write into a stamp they reset.
  if (++timeStamp == 0) timeStamp = 1;
}

// References.

Profile* ObjectX::getFaceProfile() const { return ProfileCopy::resolve(face); }

ObjectXStyle* ObjectX::getExtrusionStyle() const {
  // Gives null both for a name without a member and for a member that is not a style.
  return dynamic_cast<ObjectXStyle*>(static_cast<SceneMember*>(style.data()));
}

SceneMember* ObjectX::getStyle() const { return getExtrusionStyle(); }

TextChar* ObjectX::textCharacter() const {
  auto* glyph = dynamic_cast<ProfileT*>(getFaceProfile());
  TextBlock* block = glyph ? glyph->getTextBlock() : nullptr;
  return block ? block->getChar(glyph->getCharIndex()) : nullptr;
}

bool ObjectX::isWhitespaceCharacter() const {
  const TextChar* c = textCharacter();
  return c && c->IsWhitespace();
}

// Takes this object's character out of its text block and closes the gap in the numbering. If
// index 1 of four leaves, the objects showing 2 and 3 then show 1 and 2. Does nothing if the face
// is not a character of a block.
void ObjectX::leaveTextBlock() {
  auto* glyph = dynamic_cast<ProfileT*>(getFaceProfile());
  TextBlock* block = glyph ? glyph->getTextBlock() : nullptr;
  if (!block) return;
  const int gone = glyph->getCharIndex();
  // Collected before the character leaves, while every object still names
  // the index it shows.
  qrArrayClass<Object*> others;
  block->CollectAllObjects(others);
  // A true result means the block itself has to go, and then no numbering is left to mend.
  if (block->DeleteCharIndex(gone)) {
    if (auto* sceneX = dynamic_cast<SceneX*>(scene())) sceneX->deleteMember(block);
    return;
  }
  for (int i = 0; i < others.count; ++i) {
    auto* other = dynamic_cast<ProfileT*>(static_cast<ObjectX*>(others.data[i])->getFaceProfile());
    if (!other || other == glyph || other->getCharIndex() <= gone) continue;
    other->setCharIndex(other->getCharIndex() - 1);
    // Looked up with the index just lowered, since the block has already closed its gap.
    if (TextChar* c = block->getChar(other->getCharIndex())) --c->origIndex;
  }
}

void ObjectX::setFaceProfile(const char* name) {
  face = NameTag(&scene()->memberRegistry(), name ? name : "");
  makeDirty(kMeshStale);
  faceStamp = 0;
  advanceStamp();
}

void ObjectX::setStyle(const char* name) {
  style = NameTag(&scene()->memberRegistry(), name ? name : "");
  // The new name is tried first and replaced if it leads to no style. The default is not tested in
  // turn, so getExtrusionStyle can still return null.
  if (!getExtrusionStyle()) style = NameTag(&scene()->memberRegistry(), kDefaultStyle);
  makeDirty(kMeshStale);
  styleGeomStamp = styleProfileStamp = perimProfileStamp = holeProfileStamp = 0;
}

// Settings.

void ObjectX::setFlatnessPreview(double f) {
  // Setting the same value again must not cost a rebuild.
  if (f == flatPreview) return;
  flatPreview = f;
  makeDirty(kMeshStale);
}

void ObjectX::setFlatnessRender(double f) { flatRender = f; }

void ObjectX::setMitreFan(int fan) {
  if (fan == mitreFan) return;
  mitreFan = fan;
  makeDirty(kMeshStale);
}

void ObjectX::setMeshingOn(bool on) {
  meshingOn = on;
  makeDirty(kMeshStale);
}

void ObjectX::setTileResolution(const Vector2& draft, const Vector2& best) {
  draftTileResolution = draft;
  bestTileResolution = best;
  makeDirty(kMeshStale);
}

void ObjectX::setEdgeMeshing(double draft, double best) {
  draftEdgeMeshing = draft;
  bestEdgeMeshing = best;
  makeDirty(kMeshStale);
}

void ObjectX::setHardShadingAngle(double angle, bool rebuild) {
  hardShadingAngle = angle;
  // A negative angle, or one that is not a number, is stored but triggers no rebuild.
  if (!rebuild || !(angle >= 0)) return;
  makeDirty(kMeshStale);
  if (Profile* p = getFaceProfile()) p->forceRebuild();
  advanceStamp();
}

int ObjectX::offsetFace(const qrArrayClass<Vector2>& loop, double distance, qrArrayClass<Vector2>& out) const {
  // The leading :: picks the free function; without it the name would find this member, which
  // takes no fan.
  return ::offsetFace(loop, distance, out, mitreFan);
}

// Scene protocol.

void ObjectX::determineUsed() {
  used = true;
  // Members already marked are not walked again: names that lead back
  // (a damaged file's style naming an object) would never end.
  if (Profile* p = getFaceProfile(); p && !p->used) p->determineUsed();
  if (ObjectXStyle* s = getExtrusionStyle(); s && !s->used) s->determineUsed();
}

void ObjectX::setSaved(bool on) {
  saved = on;
  // Locked profiles and styles keep their own saved state.
  if (Profile* p = getFaceProfile(); p && !p->locked) p->setSaved(on);
  if (ObjectXStyle* s = getExtrusionStyle(); s && !s->locked) s->setSaved(on);
}

// Test 0 compares the faces and test 1 the styles; other numbers give false. The exact class name
// is checked first because the cast below is unchecked. In test 1, two objects that both lack a
// style count as equal.
bool ObjectX::equivTest(int what, Object* other) {
  if (!other || std::strcmp(other->className(), "ObjectX") != 0) return false;
  auto* that = static_cast<ObjectX*>(other);
  if (what == 0) return face == that->face;
  if (what != 1) return false;
  ObjectXStyle *mine = getExtrusionStyle(), *theirs = that->getExtrusionStyle();
  if (mine == theirs) return true;
  if (!mine || !theirs) return false;
  return mine->equivTest(4, theirs);
}

// Materials: the style's lists.

qrArrayClass<NameTag>* ObjectX::materials(bool front) {
  static qrArrayClass<NameTag> none;
  // The empty list is shared by all objects without a style, so anything a caller added to it is
  // dropped at the next call.
  none.count = 0;
  ObjectXStyle* s = getExtrusionStyle();
  return s ? s->materials(front) : &none;
}

void ObjectX::resetAllMtls() {
  if (ObjectXStyle* s = getExtrusionStyle()) s->resetAllMtls();
}

void ObjectX::setMtlListName(int slot, const char* name, bool front) {
  if (ObjectXStyle* s = getExtrusionStyle()) s->setMtlListName(slot, name, front);
}

int ObjectX::getMtlListCount(bool front) {
  ObjectXStyle* s = getExtrusionStyle();
  return s ? s->getMtlListCount(front) : 0;
}

NameTag* ObjectX::getMtlListName(int slot, bool front) {
  ObjectXStyle* s = getExtrusionStyle();
  return s ? s->getMtlListName(slot, front) : nullptr;
}

SurfaceMaterial* ObjectX::getMtlListMtl(int slot, bool front) {
  ObjectXStyle* s = getExtrusionStyle();
  return s ? s->getMtlListMtl(slot, front) : nullptr;
}

int ObjectX::getElementProperty(int element, bool) {
  // An unknown element gets property 0, so getElementMtl then asks for the material of slot 0.
  if (element < 0 || element >= mesh.elementCount()) return 0;
  return mesh.elements.data[element].property;
}

SurfaceMaterial* ObjectX::getElementMtl(int element, bool front) {
  ObjectXStyle* s = getExtrusionStyle();
  if (s && s->getMtlListCount(front) > 0)
    if (SurfaceMaterial* m = s->getMtlListMtl(getElementProperty(element, front), front)) return m;
  // Reached without a style, with an empty list, or when the slot yields no material.
  return SurfaceMaterial::of(scene()->material(kDefaultMtl));
}

bool ObjectX::showsBackFacingGeom(bool checkTransparency) {
  ObjectXStyle* s = getExtrusionStyle();
  if (!s) return false;
  // 15 means all four part bits are set. With one missing, say 7, the shape is open and its inner
  // sides can be seen.
  if (s->getParts() != 15) return true;
  if (!checkTransparency) return false;
  for (int i = 0; i < s->getMtlListCount(true); ++i) {
    SurfaceMaterial* m = s->getMtlListMtl(i, true);
    // One front material that lets light through is enough, as the far side then shows through it.
    if (m && (m->getTransparency() > 0 || m->getTransparencyMap())) return true;
  }
  return false;
}

bool ObjectX::areAllPartsBuilt() {
  ObjectXStyle* s = getExtrusionStyle();
  // Without a style no part can be missing, so the answer is true.
  return !s || (s->getParts() & 15) == 15;
}

PackedObjDB* ObjectX::packedGeometry(int& type, unsigned& stamp) {
  type = packedGeomType;
  stamp = packedStamp;
  return &packedMesh;
}

void ObjectX::setPackedGeomType(int type, bool keepStamp) {
  packedGeomType = type;
  // Declares the packed mesh to match the mesh as it is now; keepStamp changes the type alone and
  // leaves that judgement as it was.
  if (!keepStamp) packedStamp = timeStamp;
}
