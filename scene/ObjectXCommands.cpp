// The ObjectX block of the command stream: what an extruded object writes
// and the keywords that read it back.
#include <cstring>

#include "core/CommandIO.h"
#include "scene/ObjectX.h"
#include "scene/Scene.h"

namespace {

// The cast is unchecked, so the handlers below may be registered only for an ObjectX; with another
// kind of object every use of the result would be undefined.
ObjectX* asObject(CommandEnabler* object) { return static_cast<ObjectX*>(object); }

constexpr int kWordSize = 256;
constexpr int kEndWordSize = 64;

// Reads one word made safe as a member name; false when there is none.
bool readName(CommandIO& io, char* word) {
  // Without a word the callers skip their setter, so the object keeps the name it had.
  if (io.getToken(word, kWordSize) != 0) return false;
  SceneMember::makeNameSafe(word);
  return true;
}

// A failed x stops the read before y, and a failed y leaves x already overwritten, so the pair may
// be used only when this returns true.
bool readPair(CommandIO& io, Vector2* v) { return io.getFloat(&v->x) == 0 && io.getFloat(&v->y) == 0; }

}  // namespace

// Each keyword that saveState writes must be registered here under the same spelling, or the saved
// setting has no handler to read it back.
void ObjectX::registerObjectXCommands() {
  DAGNode::registerAllCommands();
  registerCommand("hardShadingAngle", hardShadingAngleCommand);
  registerCommand("face", faceCommand);
  registerCommand("style", styleCommand);
  registerCommand("flatPreview", flatPreviewCommand);
  registerCommand("flatRender", flatRenderCommand);
  registerCommand("selected", selectedCommand);
  registerCommand("meshingOn", meshingOnCommand);
  registerCommand("draftTileResolution", draftTileResolutionCommand);
  registerCommand("bestTileResolution", bestTileResolutionCommand);
  registerCommand("draftEdgeMeshing", draftEdgeMeshingCommand);
  registerCommand("bestEdgeMeshing", bestEdgeMeshingCommand);
  registerMappingCommands();
  registerCommand("end", endCommand);
}

// The base class writes its lines first, and a non-zero result from it ends the save before any
// line of this block.
int ObjectX::saveState(CommandIO& io) const {
  const int result = Object::saveState(io);
  if (result != 0) return result;
  char name[kDisplayableNameSize];
  // One buffer serves both names, so the face line has to be written before the style's name
  // replaces it.
  displayName(face.name(), name);
  io.writeLine("face \"%s\"\n", name);
  // A style name that leads to no style reads back as the default style.
  displayName(getExtrusionStyle() ? style.name() : "defaultObjXStyle", name);
  io.writeLine("style \"%s\"\n", name);
  // Six decimals are kept: the default 3.0 goes out as 3.000000, and finer digits are lost on
  // reading back.
  io.writeLine("flatPreview %f\n", flatPreview);
  io.writeLine("flatRender %f\n", flatRender);
  io.writeLine("selected %d\n", isSelected() ? 1 : 0);
  io.writeLine("meshingOn %d\n", meshingOn ? 1 : 0);
  io.writeLine("draftTileResolution %f %f\n", draftTileResolution.x, draftTileResolution.y);
  io.writeLine("bestTileResolution %f %f\n", bestTileResolution.x, bestTileResolution.y);
  io.writeLine("draftEdgeMeshing %f\n", draftEdgeMeshing);
  io.writeLine("bestEdgeMeshing %f\n", bestEdgeMeshing);
  return 0;
}

// A missing number leaves the angle alone and still returns 0, as in the other setting handlers;
// false asks the setter for no rebuild.
int ObjectX::hardShadingAngleCommand(CommandIO& io, CommandEnabler* object) {
  double angle;
  if (io.getFloat(&angle) == 0) asObject(object)->setHardShadingAngle(angle, false);
  return 0;
}

int ObjectX::faceCommand(CommandIO& io, CommandEnabler* object) {
  char word[kWordSize];
  if (readName(io, word)) asObject(object)->setFaceProfile(word);
  return 0;
}

// The style should exist before this line is read, because setStyle swaps an unknown name for the
// default style.
int ObjectX::styleCommand(CommandIO& io, CommandEnabler* object) {
  char word[kWordSize];
  if (readName(io, word)) asObject(object)->setStyle(word);
  return 0;
}

int ObjectX::flatPreviewCommand(CommandIO& io, CommandEnabler* object) {
  double value;
  if (io.getFloat(&value) == 0) asObject(object)->setFlatnessPreview(value);
  return 0;
}

int ObjectX::flatRenderCommand(CommandIO& io, CommandEnabler* object) {
  double value;
  if (io.getFloat(&value) == 0) asObject(object)->setFlatnessRender(value);
  return 0;
}

// Only a non-zero value acts: "selected 0" does not take the object out of the selection.
int ObjectX::selectedCommand(CommandIO& io, CommandEnabler* object) {
  int on = 0;
  if (io.getInt(&on) == 0 && on != 0) asObject(object)->scene()->selectAdd(asObject(object));
  return 0;
}

int ObjectX::meshingOnCommand(CommandIO& io, CommandEnabler* object) {
  int on = 0;
  if (io.getInt(&on) == 0) asObject(object)->setMeshingOn(on != 0);
  return 0;
}

int ObjectX::draftTileResolutionCommand(CommandIO& io, CommandEnabler* object) {
  ObjectX* self = asObject(object);
  Vector2 v;
  // The setter takes both pairs, so the other one is passed back unchanged: "draftTileResolution
  // 30 30" on a new object sets 30 x 30 and keeps best at 15 x 15.
  if (readPair(io, &v)) self->setTileResolution(v, self->bestTileResolution);
  return 0;
}

int ObjectX::bestTileResolutionCommand(CommandIO& io, CommandEnabler* object) {
  ObjectX* self = asObject(object);
  Vector2 v;
  if (readPair(io, &v)) self->setTileResolution(self->draftTileResolution, v);
  return 0;
}

int ObjectX::draftEdgeMeshingCommand(CommandIO& io, CommandEnabler* object) {
  ObjectX* self = asObject(object);
  double value;
  // As with the tiles, a draft value of 8 on a new object calls the setter with 8 and 5.
  if (io.getFloat(&value) == 0) self->setEdgeMeshing(value, self->bestEdgeMeshing);
  return 0;
}

int ObjectX::bestEdgeMeshingCommand(CommandIO& io, CommandEnabler* object) {
  ObjectX* self = asObject(object);
  double value;
  if (io.getFloat(&value) == 0) self->setEdgeMeshing(self->draftEdgeMeshing, value);
  return 0;
}

int ObjectX::endCommand(CommandIO& io, CommandEnabler*) {
  char word[kEndWordSize];
  // The stack is popped only after the word matches; a missing or different word, as in "end
  // Profile", returns -1 with the stack untouched.
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "ObjectX") != 0) return -1;
  io.stackPop();
  return 0;
}
