/*
 * Holds the settings of one path action and moves them to and from text lines. The constructor
 * sets the defaults and registers one handler per keyword; a handler reads its value from the
 * stream straight into the action it is passed. saveState writes the same keywords, using the word
 * tables that the readers search, so the two directions must be changed together. Assignment is
 * more than a copy, because it can keep the old random seed or draw a new one.
 */
#include "animation/AnimPathAction.h"

#include <cmath>
#include <ostream>

#include "animation/AnimRecordReading.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "platform/toolbox/EventManager.h"

namespace {

// These words are the stored form of the action types, so changing one would keep existing text
// from being recognised. The table is searched by word when reading and by code when writing and
// printing.
constexpr anim::CodeWord kActionWords[] = {
    {AnimPathAction::eNone, "None"},
    {AnimPathAction::ePitch, "Pitch"},
    {AnimPathAction::eSpin, "Spin"},
    {AnimPathAction::eTwirl, "Twirl"},
    {AnimPathAction::eFreeTumble, "FreeTumble"},
    {AnimPathAction::eFollow2D, "Follow2D"},
    {AnimPathAction::eFollow3D, "Follow3D"},
    {AnimPathAction::eFollow3DTwirl, "Follow3DTwirl"},
    {AnimPathAction::eFaceCamera, "FaceCamera"},
    {AnimPathAction::ePathWander, "PathWander"},
    {AnimPathAction::ePathFreeWander, "PathFreeWander"},
    {AnimPathAction::ePathFreeWanderTumble, "PathFreeWanderTumble"},
    {AnimPathAction::ePathFreeWanderTumble2, "PathFreeWanderTumble2"},
    {AnimPathAction::ePoseTitleRollUp, "PoseTitleRollUp"},
    {AnimPathAction::ePoseTitleRollDown, "PoseTitleRollDown"},
    {AnimPathAction::ePoseTitleCrawlRight, "PoseTitleCrawlRight"},
    {AnimPathAction::ePoseTitleCrawlLeft, "PoseTitleCrawlLeft"},
    {AnimPathAction::ePosePitch, "PosePitch"},
    {AnimPathAction::ePoseSpin, "PoseSpin"},
    {AnimPathAction::ePoseTwirl, "PoseTwirl"},
    {AnimPathAction::ePoseFreeTumble, "PoseFreeTumble"},
    {AnimPathAction::ePoseWander, "PoseWander"},
    {AnimPathAction::ePoseFreeWander, "PoseFreeWander"},
    {AnimPathAction::ePoseFreeWanderTumble, "PoseFreeWanderTumble"},
    {AnimPathAction::ePoseFreeWanderTumble2, "PoseFreeWanderTumble2"},
    {AnimPathAction::ePoseNone, "PoseNone"},
};

constexpr anim::CodeWord kFaceWords[] = {
    {AnimPathAction::eFront, "Front"},   {AnimPathAction::eBack, "Back"}, {AnimPathAction::eTop, "Top"},
    {AnimPathAction::eBottom, "Bottom"}, {AnimPathAction::eLeft, "Left"}, {AnimPathAction::eRight, "Right"},
};

AnimPathAction* self(CommandEnabler* object) { return static_cast<AnimPathAction*>(object); }

int actionTypeCommand(CommandIO& io, CommandEnabler* object) {
  char word[anim::kWordSize];
  if (anim::readWord(io, word) != 0) return -1;
  // eNone is the fallback for a word the table does not hold, so an unknown action does not stop
  // the read.
  self(object)->actionType = anim::codeForWord(kActionWords, word, AnimPathAction::eNone);
  return 0;
}

int faceValueCommand(CommandIO& io, CommandEnabler* object) {
  char word[anim::kWordSize];
  if (anim::readWord(io, word) != 0) return -1;
  // An unknown face falls back to eFront in the same way.
  self(object)->faceValue = anim::codeForWord(kFaceWords, word, AnimPathAction::eFront);
  return 0;
}

int randomSeedCommand(CommandIO& io, CommandEnabler* object) { return io.getInt(&self(object)->randomSeed); }

int useCommonCenterCommand(CommandIO& io, CommandEnabler* object) {
  int v = 0;
  if (io.getInt(&v) != 0) return -1;
  self(object)->useCommonCenter = v != 0;
  return 0;
}

// A handler is given only the stream and the object, so the field is fixed at compile time and
// each number gets its own instance.
template <double AnimPathAction::*Field>
int numberCommand(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &(self(object)->*Field));
}

// The line is accepted but nothing from it is kept in the action, and saveState does not write it.
int animVersionCommand(CommandIO& io, CommandEnabler*) { return anim::readAnimVersion(io); }
int endCommand(CommandIO& io, CommandEnabler*) { return anim::readEndLine(io, "AnimPathAction"); }

}  // namespace

AnimPathAction::AnimPathAction() {
  Initialize();
  const struct {
    const char* word;
    Handler handler;
  } table[] = {{"actionType", actionTypeCommand},
               {"randomSeed", randomSeedCommand},
               {"startTime", numberCommand<&AnimPathAction::startTime>},
               {"endTime", numberCommand<&AnimPathAction::endTime>},
               {"amount1", numberCommand<&AnimPathAction::amount1>},
               {"amount2", numberCommand<&AnimPathAction::amount2>},
               {"amount3", numberCommand<&AnimPathAction::amount3>},
               {"amount4", numberCommand<&AnimPathAction::amount4>},
               {"useCommonCenter", useCommonCenterCommand},
               {"faceValue", faceValueCommand},
               {"animVersion", animVersionCommand},
               {"end", endCommand}};
  for (const auto& k : table) registerCommand(k.word, k.handler);
}

void AnimPathAction::Initialize() {
  // The handlers change only the field they read, so these values stand for every keyword a block
  // leaves out.
  actionType = eNone;
  randomSeed = 0;
  startTime = 0.0;
  endTime = 100.0;
  amount1 = amount2 = amount3 = amount4 = 0.0;
  useCommonCenter = false;
  faceValue = eFront;
}

AnimPathAction& AnimPathAction::operator=(const AnimPathAction& o) {
  actionType = o.actionType;
  startTime = o.startTime;
  endTime = o.endTime;
  amount1 = o.amount1;
  amount2 = o.amount2;
  amount3 = o.amount3;
  amount4 = o.amount4;
  useCommonCenter = o.useCommonCenter;
  faceValue = o.faceValue;
  // A source seed of 0 leaves this action's own seed in place: assigning 0 over 57 keeps 57.
  if (o.randomSeed != 0) randomSeed = o.randomSeed;
  // A seed of 1 stands for a request: it is replaced by the current tick count, whether it came
  // from the source or was here already. Two copies of such an action can therefore differ in
  // their seeds, and a copy need not equal its source.
  if (randomSeed == 1) randomSeed = static_cast<int>(TickCount());
  return *this;
}

// Brings an angle into the range from 0 up to but not including 360; infinities and NaN give 0.
double AnimPathAction::Mod360(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  // The remainder is exact, so any magnitude finishes at once.
  double r = std::fmod(angle, 360.0);
  // fmod keeps the sign of the angle, so -450 leaves -90, which becomes 270.
  if (r < 0.0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;  // a tiny negative angle rounds up to 360
}

Vector3 AnimPathAction::Mod360(const Vector3& a) { return Vector3(Mod360(a.x), Mod360(a.y), Mod360(a.z)); }

double AnimPathAction::titleActionTime(double fraction, int frameCount, double fps) {
  // Written as a negated test so that a NaN rate is caught too. With a valid rate the result is in
  // seconds: half of 60 frames at 30 per second gives 1.
  if (!(fps > 0.0) || !std::isfinite(fps)) return 0.0;
  return fraction * frameCount / fps;
}

Registry& AnimPathAction::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

int AnimPathAction::saveState(CommandIO& io) const {
  // A type outside this range is written as "None", which reads back as eNone. The range test
  // relies on the order of the enum's values, so a new action has to be placed with that in mind.
  const bool known = actionType >= ePitch && actionType <= ePoseFreeWanderTumble2;
  io.writeLine("actionType \"%s\"\n", known ? anim::wordForCode(kActionWords, actionType, "None") : "None");
  // The seed is written as it stands, so a random action can repeat itself after being read back.
  io.writeLine("randomSeed %ld\n", static_cast<long>(randomSeed));
  io.writeLine("startTime %f\n", startTime);
  io.writeLine("endTime %f\n", endTime);
  io.writeLine("amount1 %f\n", amount1);
  io.writeLine("amount2 %f\n", amount2);
  io.writeLine("amount3 %f\n", amount3);
  io.writeLine("amount4 %f\n", amount4);
  io.writeLine("useCommonCenter %d\n", useCommonCenter ? 1 : 0);
  // eFront needs no place in the range, since anything outside it is written as "Front" anyway.
  const bool face = faceValue >= eBack && faceValue <= eRight;
  io.writeLine("faceValue \"%s\"\n", face ? anim::wordForCode(kFaceWords, faceValue, "Front") : "Front");
  return 0;
}

void PrintTo(const AnimPathAction& a, std::ostream* os) {
  *os << "AnimPathAction{" << anim::wordForCode(kActionWords, a.actionType, "?") << " seed " << a.randomSeed << " "
      << a.startTime << ".." << a.endTime << " amounts " << a.amount1 << " " << a.amount2 << " " << a.amount3 << " "
      << a.amount4 << (a.useCommonCenter ? " common centre" : "") << " face "
      << anim::wordForCode(kFaceWords, a.faceValue, "?") << "}";
}
