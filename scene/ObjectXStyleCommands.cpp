// The extrusion style's block: what it writes and the keywords that read it
// back through the setters, so the counter rules hold while a file is read.
#include <cstring>

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/FieldLines.h"
#include "scene/ObjectXStyle.h"

namespace {

// The cast has no run-time check. It holds only because these handlers are registered by an
// ObjectXStyle, so a handler must not be registered for another kind of object.
ObjectXStyle* asStyle(CommandEnabler* object) { return static_cast<ObjectXStyle*>(object); }

// The setter is a template argument, so each keyword gets a handler of its own that carries no
// state and can be registered like a hand-written one.
template <void (ObjectXStyle::*Set)(double)>
constexpr auto numberLine = fieldlines::setter<ObjectXStyle, double, Set>;
template <void (ObjectXStyle::*Set)(int)>
constexpr auto integerLine = fieldlines::setter<ObjectXStyle, int, Set>;
template <void (ObjectXStyle::*Set)(bool)>
constexpr auto switchLine = fieldlines::setter<ObjectXStyle, bool, Set>;

// Passes the number read and the part's bit to setParts. Without a readable number it returns -1
// before the style is touched.
template <unsigned Bit>
int partLine(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  asStyle(object)->setParts(value, Bit);
  return 0;
}

}  // namespace

// The table is a local static: it is built on the first call and shared by all styles, so a
// keyword stands for the same handler in each of them.
Registry& ObjectXStyle::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

// Pairs the keywords with their handlers. A keyword that saveState writes must keep its spelling
// here, or saved blocks can't be read back.
void ObjectXStyle::registerStyleCommands() {
  registerAllCommands();
  registerCommand("perim", perimCommand);
  registerCommand("hole", holeCommand);
  registerCommand("frontPart", partLine<kFront>);
  registerCommand("backPart", partLine<kBack>);
  registerCommand("perimPart", partLine<kPerimeter>);
  registerCommand("holePart", partLine<kHole>);
  registerCommand("perimXScale", numberLine<&ObjectXStyle::setPerimeterXScale>);
  registerCommand("holeXScale", numberLine<&ObjectXStyle::setHoleXScale>);
  registerCommand("frontFaceOffset", numberLine<&ObjectXStyle::setFrontFaceOffset>);
  registerCommand("spikeAngle", numberLine<&ObjectXStyle::setSpikeAngle>);
  registerCommand("pullBackDistance", numberLine<&ObjectXStyle::setPullBackDistance>);
  registerCommand("depth", numberLine<&ObjectXStyle::setDepth>);
  registerCommand("frontMtlidx", integerLine<&ObjectXStyle::setFrontFaceMtlidx>);
  registerCommand("backMtlidx", integerLine<&ObjectXStyle::setBackFaceMtlidx>);
  registerCommand("mitreMethod", mitreMethodCommand);
  registerCommand("material", frontMaterialCommand);
  registerCommand("backMaterial", backMaterialCommand);
  registerCommand("trackProfile", switchLine<&ObjectXStyle::setTrackProfile>);
  registerCommand("trackProperties", switchLine<&ObjectXStyle::setTrackProperties>);
  registerCommand("trackXScale", switchLine<&ObjectXStyle::setTrackXScale>);
  registerCommand("begin", beginCommand);
  registerCommand("end", endCommand);
}

// Writes the three track switches first, so a reader has them before the values they govern. A
// hole value whose switch is on is left out, because it follows the perimeter.
int ObjectXStyle::saveState(CommandIO& io) const {
  SceneMember::saveState(io);
  io.writeLine("trackProfile %d\n", trackProfile ? 1 : 0);
  io.writeLine("trackProperties %d\n", trackProperties ? 1 : 0);
  io.writeLine("trackXScale %d\n", trackXScale ? 1 : 0);
  // One buffer serves all the names: each displayName call overwrites it, so a name must be
  // written out before the next is fetched.
  char shown[kDisplayableNameSize];
  displayName(perimProfile.name(), shown);
  io.writeLine("perim \"%s\"\n", shown);
  if (!trackProfile) {
    displayName(holeProfile.name(), shown);
    io.writeLine("hole \"%s\"\n", shown);
  }
  io.writeLine("perimXScale %f\n", perimXScale);
  if (!trackXScale) io.writeLine("holeXScale %f\n", holeXScale);
  io.writeLine("frontFaceOffset %f\n", frontFaceOffset);
  io.writeLine("spikeAngle %f\n", spikeAngle);
  io.writeLine("pullBackDistance %f\n", pullBackDistance);
  io.writeLine("depth %f\n", depth);
  // The & binds tighter than the ?:, so a set bit is written as 1 whatever its value: a bit of 4
  // gives 1, not 4.
  io.writeLine("frontPart %d\n", parts & kFront ? 1 : 0);
  io.writeLine("backPart %d\n", parts & kBack ? 1 : 0);
  io.writeLine("perimPart %d\n", parts & kPerimeter ? 1 : 0);
  io.writeLine("holePart %d\n", parts & kHole ? 1 : 0);
  io.writeLine("frontMtlidx %d\n", frontMtlidx);
  io.writeLine("backMtlidx %d\n", backMtlidx);
  io.writeLine("begin perimProperties\n");
  // The nested object is on top of the stack while it writes its lines. Each push needs its pop
  // before the end line, or later lines would belong to the wrong object.
  io.stackPush(&perimProperties);
  perimProperties.saveState(io);
  io.stackPop();
  io.writeLine("end perimProperties\n");
  if (!trackProperties) {
    io.writeLine("begin holeProperties\n");
    io.stackPush(&holeProps);
    holeProps.saveState(io);
    io.stackPop();
    io.writeLine("end holeProperties\n");
  }
  for (int i = 0; i < frontMaterials.count; ++i) {
    // A slot that leads to no material (a damaged file can hand its name to a
    // member of another kind) is the default material, as reading it gives.
    const auto* member = static_cast<const SceneMember*>(frontMaterials.data[i].data());
    displayName(member && member->memberType() == kMaterial ? frontMaterials.data[i].name() : "defaultMtl", shown);
    io.writeLine("material %d \"%s\"\n", i, shown);
  }
  // A method other than these two writes no line at all.
  if (mitreMethod == kFast) io.writeLine("mitreMethod fast\n");
  if (mitreMethod == kComplex) io.writeLine("mitreMethod complex\n");
  return 0;
}

int ObjectXStyle::perimCommand(CommandIO& io, CommandEnabler* object) {
  char name[kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  asStyle(object)->setPerimProfile(name);
  return 0;
}

int ObjectXStyle::holeCommand(CommandIO& io, CommandEnabler* object) {
  char name[kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  asStyle(object)->setHoleProfile(name);
  return 0;
}

// Only the exact word "complex" selects kComplex. Other words, "fast" among them, select kFast, so
// an unknown word is not an error.
int ObjectXStyle::mitreMethodCommand(CommandIO& io, CommandEnabler* object) {
  char word[kNameSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  asStyle(object)->setMitreMethod(std::strcmp(word, "complex") == 0 ? kComplex : kFast);
  return 0;
}

// Reads the slot number, then the name, in the order saveState writes them. If either is missing
// the slot stays as it was.
int ObjectXStyle::materialCommand(CommandIO& io, CommandEnabler* object, bool front) {
  int index = 0;
  char name[kNameSize];
  if (io.getInt(&index) != 0 || io.getToken(name, sizeof name) != 0) return -1;
  asStyle(object)->setMtlListName(index, name, front);
  return 0;
}

int ObjectXStyle::frontMaterialCommand(CommandIO& io, CommandEnabler* object) {
  return materialCommand(io, object, true);
}

int ObjectXStyle::backMaterialCommand(CommandIO& io, CommandEnabler* object) {
  return materialCommand(io, object, false);
}

// Pushes one of the style's own property members, so that the lines after it go to that member
// until the block is closed. An unknown word returns -1 with nothing pushed, which leaves the
// stack balanced.
int ObjectXStyle::beginCommand(CommandIO& io, CommandEnabler* object) {
  char word[64];
  if (io.getToken(word, sizeof word) != 0) return -1;
  ObjectXStyle* self = asStyle(object);
  if (std::strcmp(word, "perimProperties") == 0)
    io.stackPush(&self->perimProperties);
  else if (std::strcmp(word, "holeProperties") == 0)
    io.stackPush(&self->holeProps);
  else
    return -1;
  return 0;
}
