/*
 * Holds a gradient as a type, an interpolation, a smoothness and two separate stop lists, one for
 * colour and one for opacity, and moves it to and from command text. saveState writes the lines
 * that the registered handlers read back, so the words on both sides must agree. A "begin" line
 * appends a stop and pushes it on the stream's stack, where the stop stays until its "end". The
 * SetTo functions replace the contents with fixed stops.
 */
#include "materials/Gradient.h"

#include <cmath>
#include <cstring>

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/MemberFactory.h"

namespace {

// A word's position is the number stored in type, so the order must agree with the type constants
// and the count with kTypeCount. The interpolation words below work the same way.
const char* const kTypeWords[] = {"Linear", "Radial", "MirrorWrap", "Circle", "Square", "Triangle"};
const char* const kInterpWords[] = {"RGB", "HSV", "Special RGB", "Color Wheel"};
constexpr int kTypeCount = 6;
constexpr int kInterpCount = 4;
constexpr unsigned short kFull = 65535;

// The cast is unchecked: the handlers must be run on a Gradient.
Gradient* self(CommandEnabler* object) { return static_cast<Gradient*>(object); }

// The match is exact, including case; -1 means the word is unknown.
int wordIndex(const char* token, const char* const* words, int count) {
  for (int i = 0; i < count; ++i)
    if (std::strcmp(token, words[i]) == 0) return i;
  return -1;
}

SceneMember* makeGradient(Scene* scene, const char* name) { return new Gradient(scene, name); }

// The literal opacity-stop lines stand flush left; a stream that takes no
// raw bytes gets them as ordinary lines.
void writeFlush(CommandIO& io, const char* line) {
  const int n = static_cast<int>(std::strlen(line));
  // The line must end in a newline. The n - 1 leaves it out, because the format adds its own.
  if (io.writeBuffer(reinterpret_cast<unsigned char*>(const_cast<char*>(line)), n) != 0)
    io.writeLine("%.*s\n", n - 1, line);
}

}  // namespace

Gradient::Gradient(Scene* scene, const char* name) : SceneMember(scene, kGradient, name) { registerGradientCommands(); }

// The name comes from the argument; the assignment below brings over the gradient's own values.
Gradient::Gradient(Scene* scene, const char* name, const Gradient* source) : SceneMember(scene, kGradient, name) {
  registerGradientCommands();
  *this = *source;
}

Gradient::Gradient(Scene* scene, const Gradient* source, int mode) : SceneMember(scene, kGradient, source, mode) {
  registerGradientCommands();
  *this = *source;
}

void Gradient::registerKind() { MemberFactory::registerClass("Gradient", "gradient", makeGradient); }

SceneMember* Gradient::copyNamed(Scene* target) const { return new Gradient(target, name(), this); }

Registry& Gradient::commandRegistry() const {
  // One registry shared by all gradients, created on the first call.
  static Registry commands(64);
  return commands;
}

void Gradient::registerGradientCommands() {
  registerAllCommands();
  registerCommand("Type", typeCommand);
  registerCommand("InterpType", interpTypeCommand);
  registerCommand("InterpSmoothness", smoothnessCommand);
  registerCommand("begin", beginCommand);
  registerCommand("end", endCommand);
}

// Copies the gradient's settings and stops but does not assign the base class, so the target keeps
// its own name and scene.
Gradient& Gradient::operator=(const Gradient& source) {
  if (this == &source) return *this;
  type = source.type;
  interpType = source.interpType;
  smoothness = source.smoothness;
  colorStops = source.colorStops;
  opacityStops = source.opacityStops;
  return *this;
}

// Presets call this first because add() appends: without it the old stops would stay in front of
// the new ones.
void Gradient::Clear() {
  colorStops.count = 0;
  opacityStops.count = 0;
  type = kLinear;
  interpType = kInterpSpecialRGB;
  smoothness = 1.0;
}

// Opacity is 0 at both ends and full from 0.3 to 0.7, independently of where the colour stops lie.
void Gradient::SetToDefault() {
  Clear();
  colorStops.add(ColorStop(0.25, 32896, 32896, kFull));
  colorStops.add(ColorStop(0.45, kFull, kFull, kFull));
  colorStops.add(ColorStop(0.55, kFull, kFull, kFull));
  colorStops.add(ColorStop(0.75, 32896, 32896, kFull));
  opacityStops.add(ColorStop(0.0, 0, 0, 0));
  opacityStops.add(ColorStop(0.3, kFull, kFull, kFull));
  opacityStops.add(ColorStop(0.7, kFull, kFull, kFull));
  opacityStops.add(ColorStop(1.0, 0, 0, 0));
}

// The colour is one white stop; the ring comes from opacity, which is 0 at 0.8 and 1.0 and full at
// 0.875 and 0.925.
void Gradient::SetToHaloDefault() {
  Clear();
  colorStops.add(ColorStop(0.9, kFull, kFull, kFull));
  opacityStops.add(ColorStop(0.8, 0, 0, 0));
  opacityStops.add(ColorStop(0.875, kFull, kFull, kFull));
  opacityStops.add(ColorStop(0.925, kFull, kFull, kFull));
  opacityStops.add(ColorStop(1.0, 0, 0, 0));
}

void Gradient::SetToBlackWhiteBlack() {
  Clear();
  colorStops.add(ColorStop(0.0, 0, 0, 0));
  colorStops.add(ColorStop(0.5, kFull, kFull, kFull));
  colorStops.add(ColorStop(1.0, 0, 0, 0));
  opacityStops.add(ColorStop(0.5, kFull, kFull, kFull));
}

// White stands at 0.0 and black at 1.0.
void Gradient::SetToBlackWhite() {
  Clear();
  colorStops.add(ColorStop(0.0, kFull, kFull, kFull));
  colorStops.add(ColorStop(1.0, 0, 0, 0));
  opacityStops.add(ColorStop(0.5, kFull, kFull, kFull));
}

int Gradient::saveState(CommandIO& io) const {
  int status = SceneMember::saveState(io);
  if (status != 0) return status;
  // A number outside the table writes no line, since there is no word for it.
  if (type >= 0 && type < kTypeCount) io.writeLine("Type \"%s\"\n", kTypeWords[type]);
  if (interpType >= 0 && interpType < kInterpCount) io.writeLine("InterpType \"%s\"\n", kInterpWords[interpType]);
  io.writeLine("InterpSmoothness %f\n", smoothness);
  for (int i = 0; i < colorStops.count; ++i) colorStops.data[i].saveWrappedState(io);
  for (int i = 0; i < opacityStops.count; ++i) {
    // The word after "begin" chooses the list in beginCommand, so opacity stops get their own
    // wrapper around the plain state.
    writeFlush(io, "begin OpacityStop\n");
    opacityStops.data[i].saveState(io);
    writeFlush(io, "end OpacityStop\n");
  }
  return 0;
}

int Gradient::typeCommand(CommandIO& io, CommandEnabler* object) {
  char token[CommandIO::kTokenSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  const int t = wordIndex(token, kTypeWords, kTypeCount);
  // An unknown word keeps the current type and still succeeds, whereas interpTypeCommand falls
  // back to Special RGB.
  if (t >= 0) self(object)->type = t;
  return 0;
}

int Gradient::interpTypeCommand(CommandIO& io, CommandEnabler* object) {
  char token[CommandIO::kTokenSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  const int t = wordIndex(token, kInterpWords, kInterpCount);
  self(object)->interpType = t >= 0 ? t : kInterpSpecialRGB;
  return 0;
}

int Gradient::smoothnessCommand(CommandIO& io, CommandEnabler* object) {
  double v = 0.0;
  // The value is stored only after both checks, so a failed read or a NaN leaves the old
  // smoothness in place.
  if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
  self(object)->smoothness = v;
  return 0;
}

int Gradient::beginCommand(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  StopList* list = std::strcmp(word, "ColorStop") == 0     ? &self(object)->colorStops
                   : std::strcmp(word, "OpacityStop") == 0 ? &self(object)->opacityStops
                                                           : nullptr;
  // An unknown word fails before either list has changed.
  if (!list) return -1;
  // The stop stays on the stack only until its "end" line, before which
  // nothing else is appended to the list, so its slot does not move.
  list->add(ColorStop());
  // The pushed pointer goes straight into the list's storage, so the lines that follow fill the
  // stop in place.
  io.stackPush(&list->data[list->count - 1]);
  return 0;
}
