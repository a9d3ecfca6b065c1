/*
 * Holds, reads and writes the two handle lengths, one keyword line each. The constructor sets both
 * to 100 and registers the handlers, which cast the object they are given and set one field.
 * saveState writes the two lengths, while "animVersion" and "end" are only handled on reading.
 */
#include "animation/AnimSmoothingParams.h"

#include <ostream>

#include "animation/AnimRecordReading.h"
#include "core/CommandIO.h"
#include "core/Registry.h"

namespace {

// Unchecked cast: the handlers may only be called with an AnimSmoothingParams.
AnimSmoothingParams* self(CommandEnabler* object) { return static_cast<AnimSmoothingParams*>(object); }

int endCommand(CommandIO& io, CommandEnabler*) { return anim::readEndLine(io, "AnimSmoothingParams"); }

}  // namespace

AnimSmoothingParams::AnimSmoothingParams() {
  Initialize();
  registerCommand("startSmooth", startSmoothCmd);
  registerCommand("endSmooth", endSmoothCmd);
  registerCommand("animVersion", animVersionCmd);
  registerCommand("end", endCommand);
}

void AnimSmoothingParams::Initialize() {
  startSmooth = 100.0;
  endSmooth = 100.0;
}

// Leaves the base class part alone. The copy constructor relies on this too, so a new field must
// be added here.
AnimSmoothingParams& AnimSmoothingParams::operator=(const AnimSmoothingParams& o) {
  startSmooth = o.startSmooth;
  endSmooth = o.endSmooth;
  return *this;
}

// The handle lengths keep their full precision.
int AnimSmoothingParams::startSmoothCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readDouble(io, &self(object)->startSmooth);
}
int AnimSmoothingParams::endSmoothCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readDouble(io, &self(object)->endSmooth);
}
int AnimSmoothingParams::animVersionCmd(CommandIO& io, CommandEnabler*) { return anim::readAnimVersion(io); }

Registry& AnimSmoothingParams::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

// %f keeps six decimals, so a length of 33.3333333 is written as 33.333333.
int AnimSmoothingParams::saveState(CommandIO& io) const {
  io.writeLine("startSmooth %f\n", startSmooth);
  io.writeLine("endSmooth %f\n", endSmooth);
  return 0;
}

void PrintTo(const AnimSmoothingParams& p, std::ostream* os) {
  *os << "AnimSmoothingParams{" << p.startSmooth << " " << p.endSmooth << "}";
}
