// The ObjectP block of the command stream: what a primitive or imported
// mesh writes and the keywords that read it back.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/CommandIO.h"
#include "core/LocationLine.h"
#include "scene/GeometryCmd.h"
#include "scene/ObjectP.h"
#include "scene/RealText.h"
#include "scene/Scene.h"

namespace {

ObjectP* asObject(CommandEnabler* object) { return static_cast<ObjectP*>(object); }

// Token buffers: the sizes of the fields the tokens go into, plus the
// terminator (names take the member's kNameSize). A file location is stored
// whole, never cut to a short name.
constexpr int kWordSize = 65;
constexpr int kFileTypeSize = 261;

}  // namespace

void ObjectP::registerObjectPCommands() {
  DAGNode::registerAllCommands();
  registerCommand("hardShadingAngle", hardShadingAngleCommand);
  registerCommand("selected", selectedCommand);
  registerCommand("material", materialCommand);
  registerCommand("filename", filenameCommand);
  registerCommand("fileType", fileTypeCommand);
  registerCommand("origName", origNameCommand);
  registerMappingCommands();
  registerCommand("primitiveType", primitiveTypeCommand);
  registerCommand("primVal1", primVal1Command);
  registerCommand("primVal2", primVal2Command);
  registerCommand("primVal3", primVal3Command);
  registerCommand("faceOn1", faceOn1Command);
  registerCommand("faceOn2", faceOn2Command);
  registerCommand("faceOn3", faceOn3Command);
  registerCommand("faceOn4", faceOn4Command);
  registerCommand("faceOn5", faceOn5Command);
  registerCommand("faceOn6", faceOn6Command);
  registerCommand("flatPreview", flatPreviewCommand);
  registerCommand("flatRender", flatRenderCommand);
  registerCommand("begin", beginCommand);
  registerCommand("end", endCommand);
}

int ObjectP::saveState(CommandIO& io) const {
  const int result = Object::saveState(io);
  if (result != 0) return result;
  writeLocationLine(io, "filename", filename);
  char type[8];
  makeDisplayableFileType(type, sizeof type);
  io.writeLine("fileType \"%s\"\n", type);
  char orig[kDisplayableNameSize];
  displayName(origName, orig);
  io.writeLine("origName \"%s\"\n", orig);
  io.writeLine("selected %d\n", isSelected() ? 1 : 0);
  io.writeLine("primitiveType %s\n", kindName(primitiveType));
  writeReals(io, "primVal1", {primVal1});
  writeReals(io, "primVal2", {primVal2});
  writeReals(io, "primVal3", {primVal3});
  for (int k = 1; k <= kSlots; ++k) {
    char keyword[24];
    std::snprintf(keyword, sizeof keyword, "faceOn%d", k);
    io.writeLine("%s %d\n", keyword, faceOn[k - 1] ? 1 : 0);
  }
  writeReals(io, "flatPreview", {flatPreview});
  writeReals(io, "flatRender", {flatRender});
  for (int i = 0; i < kSlots; ++i) {
    char material[kDisplayableNameSize];
    displayName(frontMaterials.data[i].name(), material);
    io.writeLine("material %d \"%s\"\n", i, material);
  }
  if (primitiveType == kCustom) {
    // The block only reads the mesh.
    GeometryCmd block(const_cast<ObjDB*>(&mesh));
    block.saveWrappedState(io);
  }
  return 0;
}

int ObjectP::hardShadingAngleCommand(CommandIO& io, CommandEnabler* object) {
  double angle;
  if (io.getFloat(&angle) == 0) asObject(object)->setHardShadingAngle(angle, false);
  return 0;
}

int ObjectP::selectedCommand(CommandIO& io, CommandEnabler* object) {
  int on = 0;
  if (io.getInt(&on) == 0 && on != 0) asObject(object)->scene()->selectAdd(asObject(object));
  return 0;
}

int ObjectP::materialCommand(CommandIO& io, CommandEnabler* object) {
  int slot;
  char name[kNameSize];
  if (io.getInt(&slot) != 0 || io.getToken(name, sizeof name) != 0) return 0;
  makeNameSafe(name);
  asObject(object)->setMtlListName(slot, name, true);
  return 0;
}

int ObjectP::filenameCommand(CommandIO& io, CommandEnabler* object) {
  char text[AFileSpec::kMaxDisplayableName];
  if (io.getToken(text, sizeof text) != 0) return 0;
  const AFileSpec location(text, true);
  asObject(object)->filename = location;
  // A location keeps a name of up to 255 characters: a longer one is cut,
  // which the reader says instead of changing the scene silently.
  const std::string kept = locationPlainText(location);
  if (kept.size() < std::strlen(text) && std::strlen(location.spec.name) == sizeof location.spec.name - 1)
    io.setErrorMsg("Warning: filename \"%.40s...\" cut to \"%.40s...\".", text, kept.c_str());
  return 0;
}

int ObjectP::fileTypeCommand(CommandIO& io, CommandEnabler* object) {
  char name[kFileTypeSize];
  if (io.getToken(name, sizeof name) == 0) asObject(object)->setFileType(name);
  return 0;
}

int ObjectP::origNameCommand(CommandIO& io, CommandEnabler* object) {
  char name[kNameSize];
  if (io.getToken(name, sizeof name) == 0) asObject(object)->setOrigName(name);
  return 0;
}

int ObjectP::primitiveTypeCommand(CommandIO& io, CommandEnabler* object) {
  char word[kNameSize];
  if (io.getToken(word, sizeof word) != 0) return 0;
  // "CUSTOM" and unknown words leave the kind as it is.
  const int kind = kindOf(word);
  if (kind < 0) return 0;
  // Sizes read before the kind couple as they do when read after it, so that
  // the block written from this object reads back as the same sizes.
  asObject(object)->primitiveType = kind;
  asObject(object)->updatePrimValsBasedOnStupidParameterMismatch();
  return 0;
}

int ObjectP::primValCommand(CommandIO& io, CommandEnabler* object, int which) {
  double value;
  if (io.getFloat(&value) != 0) return 0;
  // A size that is not a finite number would build a mesh of nothing, or of
  // NaNs; refused like every other number a node reads.
  if (!std::isfinite(value)) return -1;
  ObjectP* self = asObject(object);
  double* field[3] = {&self->primVal1, &self->primVal2, &self->primVal3};
  *field[which] = value;
  if (self->primitiveType <= kPyramid4) self->updatePrimValsBasedOnStupidParameterMismatch();
  return 0;
}

int ObjectP::primVal1Command(CommandIO& io, CommandEnabler* o) { return primValCommand(io, o, 0); }
int ObjectP::primVal2Command(CommandIO& io, CommandEnabler* o) { return primValCommand(io, o, 1); }
int ObjectP::primVal3Command(CommandIO& io, CommandEnabler* o) { return primValCommand(io, o, 2); }

int ObjectP::faceOnCommand(CommandIO& io, CommandEnabler* object, int which) {
  int on;
  if (io.getInt(&on) == 0) asObject(object)->faceOn[which] = on != 0;
  return 0;
}

int ObjectP::faceOn1Command(CommandIO& io, CommandEnabler* o) { return faceOnCommand(io, o, 0); }
int ObjectP::faceOn2Command(CommandIO& io, CommandEnabler* o) { return faceOnCommand(io, o, 1); }
int ObjectP::faceOn3Command(CommandIO& io, CommandEnabler* o) { return faceOnCommand(io, o, 2); }
int ObjectP::faceOn4Command(CommandIO& io, CommandEnabler* o) { return faceOnCommand(io, o, 3); }
int ObjectP::faceOn5Command(CommandIO& io, CommandEnabler* o) { return faceOnCommand(io, o, 4); }
int ObjectP::faceOn6Command(CommandIO& io, CommandEnabler* o) { return faceOnCommand(io, o, 5); }

int ObjectP::flatnessCommand(CommandIO& io, CommandEnabler* object, bool preview) {
  double value;
  if (io.getFloat(&value) != 0) return 0;
  const double accepted = clampFlatness(value);
  if (accepted != value)
    io.setErrorMsg("Warning: %s %g outside the range %g to %g, taken as %g.", preview ? "flatPreview" : "flatRender",
                   value, kMinFlatness, kMaxFlatness, accepted);
  if (preview)
    asObject(object)->setFlatnessPreview(accepted);
  else
    asObject(object)->setFlatnessRender(accepted);
  return 0;
}

int ObjectP::flatPreviewCommand(CommandIO& io, CommandEnabler* o) { return flatnessCommand(io, o, true); }
int ObjectP::flatRenderCommand(CommandIO& io, CommandEnabler* o) { return flatnessCommand(io, o, false); }

int ObjectP::beginCommand(CommandIO& io, CommandEnabler* object) {
  char word[kWordSize];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "GeometryCmd") != 0) return -1;
  ObjectP* self = asObject(object);
  delete self->geometryCmd;  // a second block adds to the mesh like the first
  self->geometryCmd = new GeometryCmd(&self->mesh, self, closeBlock);
  io.stackPush(self->geometryCmd);
  return 0;
}

int ObjectP::endCommand(CommandIO& io, CommandEnabler* object) {
  char word[kWordSize];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "ObjectP") != 0) return -1;
  closeBlock(object, io);
  return 0;
}

void ObjectP::closeBlock(CommandEnabler* object, CommandIO& io) {
  ObjectP* self = asObject(object);
  delete self->geometryCmd;
  self->geometryCmd = nullptr;
  io.stackPop();
  self->makeDirty(kMeshStale | kBoundsStale);
}
