/*
 * Holds one visibility setting, a kind plus a percentage window, and moves it between memory and
 * its text block. The constructor ties each word of the block to a handler, and the handlers write
 * straight into the object as the lines are read. saveState writes the same three values, sharing
 * the word table with the reader.
 */
#include "animation/AnimVis.h"

#include <ostream>

#include "animation/AnimRecordReading.h"
#include "core/CommandIO.h"
#include "core/Registry.h"

namespace {

constexpr anim::CodeWord kVisWords[] = {
    {AnimVis::eOn, "On"}, {AnimVis::eOff, "Off"}, {AnimVis::eFadeOn, "FadeOn"}, {AnimVis::eFadeOff, "FadeOff"}};

AnimVis* self(CommandEnabler* object) { return static_cast<AnimVis*>(object); }

int visTypeCommand(CommandIO& io, CommandEnabler* object) {
  char word[anim::kWordSize];
  if (anim::readWord(io, word) != 0) return -1;
  self(object)->visType = anim::codeForWord(kVisWords, word, AnimVis::eOn);
  return 0;
}

int startTimeCommand(CommandIO& io, CommandEnabler* object) { return anim::readSingle(io, &self(object)->startTime); }
int endTimeCommand(CommandIO& io, CommandEnabler* object) { return anim::readSingle(io, &self(object)->endTime); }
int animVersionCommand(CommandIO& io, CommandEnabler*) { return anim::readAnimVersion(io); }
int endCommand(CommandIO& io, CommandEnabler*) { return anim::readEndLine(io, "AnimVis"); }

}  // namespace

AnimVis::AnimVis() {
  Initialize();
  const struct {
    const char* word;
    Handler handler;
  } table[] = {{"visType", visTypeCommand},
               {"startTime", startTimeCommand},
               {"endTime", endTimeCommand},
               {"animVersion", animVersionCommand},
               {"end", endCommand}};
  for (const auto& k : table) registerCommand(k.word, k.handler);
}

void AnimVis::Initialize() {
  visType = eOn;
  startTime = 0.0;
  endTime = 100.0;
}

// Copies the three settings only; the base part stays untouched. The copy constructor relies on
// this, running the default constructor first so that the words get registered.
AnimVis& AnimVis::operator=(const AnimVis& other) {
  visType = other.visType;
  startTime = other.startTime;
  endTime = other.endTime;
  return *this;
}

// The window is not consulted here: the caller has already turned startTime and endTime into the
// fraction. Nothing is clamped, so a fade off at 0.25 gives 0.75, and a kind outside the enum
// counts as visible.
double AnimVis::applyVis(double fraction) const {
  switch (visType) {
    case eFadeOn: return fraction;
    case eFadeOff: return 1.0 - fraction;
    case eOff: return 0.0;
    default: return 1.0;
  }
}

Registry& AnimVis::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

int AnimVis::saveState(CommandIO& io) const {
  io.writeLine("visType %s\n", anim::wordForCode(kVisWords, visType, "On"));
  io.writeLine("startTime %f\n", startTime);
  io.writeLine("endTime %f\n", endTime);
  return 0;
}

void PrintTo(const AnimVis& vis, std::ostream* os) {
  *os << "AnimVis{" << anim::wordForCode(kVisWords, vis.visType, "?") << " " << vis.startTime << ".." << vis.endTime
      << "}";
}
