/*
 * Holds, reads and writes the launch order and timing settings as one line per keyword. The
 * constructor sets the defaults and registers a handler for each keyword, and a handler casts the
 * object it is given back to this class and sets one field. saveState writes the same keywords in
 * a fixed order, apart from "animVersion" and "end", which are handled here on reading only. A new
 * setting therefore needs a field, a default, a line in the assignment, a handler with its table
 * row, and a line in saveState.
 */
#include "animation/AnimSequenceParams.h"

#include <ostream>

#include "animation/AnimRecordReading.h"
#include "core/CommandIO.h"
#include "core/Registry.h"

namespace {

// Used in both directions. A launch type without a row here would be saved as "Birth" and so come
// back as eBirth.
constexpr anim::CodeWord kLaunchWords[] = {
    {AnimSequenceParams::eBirth, "Birth"},
    {AnimSequenceParams::eRevBirth, "RevBirth"},
    {AnimSequenceParams::eRandom, "Random"},
    {AnimSequenceParams::eSelection, "Selection"},
    {AnimSequenceParams::eRevSelection, "RevSelection"},
    {AnimSequenceParams::eTopBottom, "TopBottom"},
    {AnimSequenceParams::eBottomTop, "BottomTop"},
    {AnimSequenceParams::eLeftRight, "LeftRight"},
    {AnimSequenceParams::eRightLeft, "RightLeft"},
};

// The cast is unchecked, so these handlers may only be called with an AnimSequenceParams.
AnimSequenceParams* self(CommandEnabler* object) { return static_cast<AnimSequenceParams*>(object); }

int endCommand(CommandIO& io, CommandEnabler*) { return anim::readEndLine(io, "AnimSequenceParams"); }

}  // namespace

AnimSequenceParams::AnimSequenceParams() {
  Initialize();
  const struct {
    const char* word;
    Handler handler;
  } table[] = {{"minimizeRotations", minimizeRotationsCmd},
               {"launchType", launchTypeCmd},
               {"launchSeed", launchSeedCmd},
               {"overlap", overlapCmd},
               {"startGaps", startGapsCmd},
               {"endGaps", endGapsCmd},
               {"clumps", clumpsCmd},
               {"startEase", startEaseCmd},
               {"endEase", endEaseCmd},
               {"easeAmount", easeAmountCmd},
               {"animVersion", animVersionCmd},
               {"end", endCommand}};
  for (const auto& k : table) registerCommand(k.word, k.handler);
}

// Must set every setting, because clearSettings uses it to reset a record that is already in use.
// The values repeat the initialisers in the class and have to stay in step with them.
void AnimSequenceParams::Initialize() {
  minimizeRotations = false;
  launchType = eBirth;
  launchSeed = 0;
  overlap = startGaps = endGaps = clumps = startEase = endEase = 0.0;
  easeAmount = 50.0;
}

// Copies the settings alone and does not call the base class assignment. The copy constructor goes
// through here too, so a field left out would keep its default in every copy.
AnimSequenceParams& AnimSequenceParams::operator=(const AnimSequenceParams& o) {
  minimizeRotations = o.minimizeRotations;
  launchType = o.launchType;
  launchSeed = o.launchSeed;
  overlap = o.overlap;
  startGaps = o.startGaps;
  endGaps = o.endGaps;
  clumps = o.clumps;
  startEase = o.startEase;
  endEase = o.endEase;
  easeAmount = o.easeAmount;
  return *this;
}

int AnimSequenceParams::minimizeRotationsCmd(CommandIO& io, CommandEnabler* object) {
  int v = 0;
  if (io.getInt(&v) != 0) return -1;
  // Any nonzero number counts as true, so a stored 2 is written back as 1.
  self(object)->minimizeRotations = v != 0;
  return 0;
}

int AnimSequenceParams::launchTypeCmd(CommandIO& io, CommandEnabler* object) {
  char word[anim::kWordSize];
  if (anim::readWord(io, word) != 0) return -1;
  // An unknown word does not stop the read: it becomes eBirth, code 10106, and the next save
  // writes "Birth". Only a word that cannot be read gives -1.
  self(object)->launchType = anim::codeForWord(kLaunchWords, word, eBirth);
  return 0;
}

int AnimSequenceParams::launchSeedCmd(CommandIO& io, CommandEnabler* object) {
  // The number goes straight into the field without a range check, and the result of getInt is
  // passed on as it is.
  return io.getInt(&self(object)->launchSeed);
}

// This handler and the six number handlers after it round to single precision, so 0.1 is held as
// about 0.1000000015. They do not limit the range: -5 or 250 is stored as read.
int AnimSequenceParams::overlapCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &self(object)->overlap);
}
int AnimSequenceParams::startGapsCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &self(object)->startGaps);
}
int AnimSequenceParams::endGapsCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &self(object)->endGaps);
}
int AnimSequenceParams::clumpsCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &self(object)->clumps);
}
int AnimSequenceParams::startEaseCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &self(object)->startEase);
}
int AnimSequenceParams::endEaseCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &self(object)->endEase);
}
int AnimSequenceParams::easeAmountCmd(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &self(object)->easeAmount);
}
// The version is checked but not stored, which is why the object is ignored.
int AnimSequenceParams::animVersionCmd(CommandIO& io, CommandEnabler*) { return anim::readAnimVersion(io); }

// The static local is created on the first call and shared by all instances, so the registry
// belongs to the class and not to one record.
Registry& AnimSequenceParams::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

int AnimSequenceParams::saveState(CommandIO& io) const {
  io.writeLine("minimizeRotations %d\n", minimizeRotations ? 1 : 0);
  // launchType is a plain int and may hold a code the table lacks. The fallback makes sure that a
  // word the reader knows is written.
  io.writeLine("launchType \"%s\"\n", anim::wordForCode(kLaunchWords, launchType, "Birth"));
  // The cast matches the %ld in the format; passing the int itself would be undefined.
  io.writeLine("launchSeed %ld\n", static_cast<long>(launchSeed));
  io.writeLine("overlap %f\n", overlap);
  io.writeLine("startGaps %f\n", startGaps);
  io.writeLine("endGaps %f\n", endGaps);
  io.writeLine("clumps %f\n", clumps);
  io.writeLine("startEase %f\n", startEase);
  io.writeLine("endEase %f\n", endEase);
  io.writeLine("easeAmount %f\n", easeAmount);
  return 0;
}

// Prints "?" for an unknown launch code, where saveState would write "Birth", so a bad code stays
// visible in the output.
void PrintTo(const AnimSequenceParams& p, std::ostream* os) {
  *os << "AnimSequenceParams{" << anim::wordForCode(kLaunchWords, p.launchType, "?") << " seed " << p.launchSeed
      << (p.minimizeRotations ? " minimize" : "") << " overlap " << p.overlap << " gaps " << p.startGaps << "/"
      << p.endGaps << " clumps " << p.clumps << " ease " << p.startEase << "/" << p.endEase << "/" << p.easeAmount
      << "}";
}
