/*
 * Reads, writes, copies and resets the record of arrangement settings. The constructor sets the
 * defaults and ties each keyword to a handler, which reads the value after the keyword and stores
 * it in the matching field, returning 0 on success. The end handler then fills in an end angle
 * that was not given. saveState writes the values under the same keywords, so both sides and the
 * word table must change together. Assignment is not a plain copy: seeds of 0 and an unset
 * distribution type get special treatment.
 */
#include "animation/AnimPoseSettings.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "animation/AnimPathAction.h"
#include "animation/AnimRecordReading.h"
#include "animation/AnimRefs.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "platform/toolbox/EventManager.h"

namespace {

// Serves both directions, codeForWord when reading and wordForCode when saving. A code without a
// row here is saved as None.
constexpr anim::CodeWord kDistributeWords[] = {
    {AnimPoseSettings::eHorizontalLine, "HorizontalLine"},
    {AnimPoseSettings::eVerticalLine, "VerticalLine"},
    {AnimPoseSettings::eCircleX, "CircleX"},
    {AnimPoseSettings::eCircleY, "CircleY"},
    {AnimPoseSettings::eCircleZ, "CircleZ"},
    {AnimPoseSettings::eSquare, "Square"},
    {AnimPoseSettings::eSphere, "Sphere"},
    {AnimPoseSettings::eCylinder, "Cylinder"},
};

// Angles beyond this many degrees are brought into one turn as they are
// read: they give the same placement, and sines of such numbers say little.
constexpr double kLargestAngle = 360.0 * 1.0e6;

// An angle of 720 passes unchanged, so spans of several turns survive; just the extreme values are
// wrapped.
double tameAngle(double a) { return std::fabs(a) > kLargestAngle ? AnimPathAction::Mod360(a) : a; }

// The cast is unchecked, so these handlers may be registered only for AnimPoseSettings objects.
AnimPoseSettings* self(CommandEnabler* object) { return static_cast<AnimPoseSettings*>(object); }

int moveToCenterCommand(CommandIO& io, CommandEnabler* object) {
  char word[anim::kWordSize];
  if (anim::readWord(io, word) != 0) return -1;
  // Any word other than "false" switches the setting on. A failed read returns earlier and leaves
  // the field as it was.
  self(object)->moveToCenter = std::strcmp(word, "false") != 0;
  return 0;
}

int distributeTypeCommand(CommandIO& io, CommandEnabler* object) {
  char word[anim::kWordSize];
  if (anim::readWord(io, word) != 0) return -1;
  int code = anim::codeForWord(kDistributeWords, word, AnimPoseSettings::eDistributeNone);
  // "Circle" has no row in the table, so the lookup gives the fallback and this line then replaces
  // it with the Z ring. saveState writes it back as "CircleZ".
  if (std::strcmp(word, "Circle") == 0) code = AnimPoseSettings::eCircleZ;
  self(object)->distributeType = code;
  return 0;
}

int distributeMenu1Command(CommandIO& io, CommandEnabler* object) {
  char word[anim::kWordSize];
  if (anim::readWord(io, word) != 0) return -1;
  // Any word other than "YAxis" selects the X axis.
  self(object)->distributeMenu1 = std::strcmp(word, "YAxis") == 0 ? AnimPoseSettings::eYAxis : AnimPoseSettings::eXAxis;
  return 0;
}

// The field is a template argument, so each field gets its own plain function that fits the
// handler table without captured state.
template <int AnimPoseSettings::*Field>
int intCommand(CommandIO& io, CommandEnabler* object) {
  return io.getInt(&(self(object)->*Field));
}

template <bool AnimPoseSettings::*Field>
int flagCommand(CommandIO& io, CommandEnabler* object) {
  // Reads into a local first, so a failed read keeps the old flag. Any nonzero number, negative
  // ones included, counts as true.
  int v = 0;
  if (io.getInt(&v) != 0) return -1;
  self(object)->*Field = v != 0;
  return 0;
}

template <double AnimPoseSettings::*Field>
int numberCommand(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &(self(object)->*Field));
}

template <double AnimPoseSettings::*Field>
int angleCommand(CommandIO& io, CommandEnabler* object) {
  // The raw angle goes through a local because it has to pass tameAngle before it reaches the
  // field.
  double v = 0.0;
  if (anim::readSingle(io, &v) != 0) return -1;
  self(object)->*Field = tameAngle(v);
  return 0;
}

template <Vector3 AnimPoseSettings::*Field>
int vectorCommand(CommandIO& io, CommandEnabler* object) {
  return animrefs::readFiniteVector(io, &(self(object)->*Field));
}

template <Vector3 AnimPoseSettings::*Field>
int anglesCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v;
  if (animrefs::readFiniteVector(io, &v) != 0) return -1;
  self(object)->*Field = Vector3(tameAngle(v.x), tameAngle(v.y), tameAngle(v.z));
  return 0;
}

// The version goes to readAnimVersion alone; no field of this record keeps it.
int animVersionCommand(CommandIO& io, CommandEnabler*) { return anim::readAnimVersion(io); }

int endCommand(CommandIO& io, CommandEnabler* object) {
  if (anim::readEndLine(io, "AnimPoseSettings") != 0) return -1;
  // Older writers stored no end angle: their rings span a full turn.
  AnimPoseSettings* s = self(object);
  // Waits for the end line because the derived angle depends on distributeParam2, which may have
  // been read at any point before. A start of 90 gives -270 and a start of 0 gives 360; an end
  // angle that was given stays as it is.
  s->distributeParam2b = s->endAngle();
  return 0;
}

// Replaces a seed of 0 with the current tick count, so copies made at different moments can
// shuffle and scatter differently.
int freshSeed(int seed) { return seed != 0 ? seed : static_cast<int>(TickCount()); }

}  // namespace

// The copy constructor delegates here too, so a copy has its handlers and defaults before the
// assignment runs. A new setting needs a row in this table, a default in clearSettings, a line in
// operator= and one in saveState.
AnimPoseSettings::AnimPoseSettings() {
  clearSettings(false);
  using S = AnimPoseSettings;
  const struct {
    const char* word;
    Handler handler;
  } table[] = {{"moveToCenter", moveToCenterCommand},
               {"spread", numberCommand<&S::spread>},
               {"shuffleSeed", intCommand<&S::shuffleSeed>},
               {"shuffleType", intCommand<&S::shuffleType>},
               {"distributeType", distributeTypeCommand},
               {"distributeSize", numberCommand<&S::distributeSize>},
               {"distributeParam1", numberCommand<&S::distributeParam1>},
               {"distributeParam2", angleCommand<&S::distributeParam2>},
               {"distributeParam2b", angleCommand<&S::distributeParam2b>},
               {"distributeMenu1", distributeMenu1Command},
               {"distributeCheck1", flagCommand<&S::distributeCheck1>},
               {"randomizeSeed", intCommand<&S::randomizeSeed>},
               {"randomizeDistance", numberCommand<&S::randomizeDistance>},
               {"moveXYZ", flagCommand<&S::moveXYZ>},
               {"moveDistance", numberCommand<&S::moveDistance>},
               {"moveDirection", vectorCommand<&S::moveDirection>},
               {"moveDirectionVector", vectorCommand<&S::moveDirectionVector>},
               {"localScale", vectorCommand<&S::localScale>},
               {"globalScale", vectorCommand<&S::globalScale>},
               {"globalCenterRotation", anglesCommand<&S::globalCenterRotation>},
               {"localCenterRotation", anglesCommand<&S::localCenterRotation>},
               {"animVersion", animVersionCommand},
               {"end", endCommand}};
  for (const auto& k : table) registerCommand(k.word, k.handler);
}

// Resets values only; the registered handlers stay. The argument has no effect.
void AnimPoseSettings::clearSettings(bool) {
  moveToCenter = false;
  spread = 0.0;
  shuffleSeed = 0;
  shuffleType = 0;
  // This 0 differs from eDistributeNone: assigning such a record leaves the target's distribution
  // type alone, while eDistributeNone overwrites it.
  distributeType = 0;
  distributeSize = 50.0;
  distributeParam1 = 50.0;
  distributeParam2 = 0.0;
  // Marks the end angle as not given, which makes endAngle() derive a full turn from the start
  // angle.
  distributeParam2b = kNoEndAngle;
  distributeMenu1 = eXAxis;
  distributeCheck1 = true;
  randomizeSeed = 0;
  randomizeDistance = 0.0;
  moveXYZ = false;
  moveDistance = 0.0;
  moveDirection = Vector3(0.0, 0.0, 0.0);
  moveDirectionVector = Vector3(0.0, 0.0, -1.0);
  localScale = Vector3(100.0, 100.0, 100.0);
  globalScale = Vector3(100.0, 100.0, 100.0);
  globalCenterRotation = Vector3(0.0, 0.0, 0.0);
  localCenterRotation = Vector3(0.0, 0.0, 0.0);
}

AnimPoseSettings& AnimPoseSettings::operator=(const AnimPoseSettings& o) {
  // More than a shortcut: without it, assigning a record to itself would replace its seeds of 0
  // with new ones.
  if (&o == this) return *this;
  moveToCenter = o.moveToCenter;
  spread = o.spread;
  shuffleSeed = freshSeed(o.shuffleSeed);
  shuffleType = o.shuffleType;
  // A default record assigned over a ring therefore changes its size and angles but leaves it a
  // ring.
  if (o.distributeType > 0) distributeType = o.distributeType;
  distributeSize = o.distributeSize;
  distributeParam1 = o.distributeParam1;
  distributeParam2 = o.distributeParam2;
  distributeParam2b = o.distributeParam2b;
  distributeMenu1 = o.distributeMenu1;
  distributeCheck1 = o.distributeCheck1;
  randomizeSeed = freshSeed(o.randomizeSeed);
  randomizeDistance = o.randomizeDistance;
  moveXYZ = o.moveXYZ;
  moveDistance = o.moveDistance;
  moveDirection = o.moveDirection;
  moveDirectionVector = o.moveDirectionVector;
  localScale = o.localScale;
  globalScale = o.globalScale;
  globalCenterRotation = o.globalCenterRotation;
  localCenterRotation = o.localCenterRotation;
  return *this;
}

int AnimPoseSettings::lineCount() const {
  // 2.9 gives 2 rows and 0.4 gives 1. The default parameter of 50 gives 50 rows.
  const int n = anim::truncateToInt(distributeParam1);
  return n < 1 ? 1 : n;
}

// Only an exact 0 is replaced, so (0, 50, -100) becomes (0.1, 50, -100) and a mirroring negative
// scale is kept. The argument is a copy, so the stored setting does not change.
Vector3 AnimPoseSettings::usableScale(Vector3 v) {
  for (double* c : {&v.x, &v.y, &v.z})
    if (*c == 0.0) *c = 0.1;
  return v;
}

Registry& AnimPoseSettings::commandRegistry() const {
  // Built at the first call and then shared by all records of this class.
  static Registry commands(4093);
  return commands;
}

int AnimPoseSettings::saveState(CommandIO& io) const {
  // Type 0 and eDistributeNone are both saved as "None", so an unset type reads back as
  // eDistributeNone. The range also covers codes without a table row, for which the "None"
  // fallback in the call below is needed.
  const bool known = distributeType >= eHorizontalLine && distributeType <= eCylinder;
  auto vector = [&](const char* word, const Vector3& v) { io.writeLine("%s %f %f %f\n", word, v.x, v.y, v.z); };
  io.writeLine("moveToCenter \"%s\"\n", moveToCenter ? "true" : "false");
  io.writeLine("spread %f\n", spread);
  io.writeLine("shuffleSeed %ld\n", static_cast<long>(shuffleSeed));
  io.writeLine("shuffleType %d\n", shuffleType);
  io.writeLine("distributeType \"%s\"\n", known ? anim::wordForCode(kDistributeWords, distributeType, "None") : "None");
  io.writeLine("distributeSize %f\n", distributeSize);
  io.writeLine("distributeParam1 %f\n", distributeParam1);
  io.writeLine("distributeParam2 %f\n", distributeParam2);
  // An end angle never given is written as the full turn a reader derives,
  // so that a scene saved and read again arranges its rings alike.
  io.writeLine("distributeParam2b %f\n", endAngle());
  io.writeLine("distributeMenu1 \"%s\"\n", distributeMenu1 == eYAxis ? "YAxis" : "XAxis");
  io.writeLine("distributeCheck1 %d\n", distributeCheck1 ? 1 : 0);
  io.writeLine("randomizeSeed %ld\n", static_cast<long>(randomizeSeed));
  io.writeLine("randomizeDistance %f\n", randomizeDistance);
  io.writeLine("moveXYZ %d\n", moveXYZ ? 1 : 0);
  io.writeLine("moveDistance %f\n", moveDistance);
  vector("moveDirection", moveDirection);
  vector("moveDirectionVector", moveDirectionVector);
  vector("localScale", localScale);
  vector("globalScale", globalScale);
  vector("globalCenterRotation", globalCenterRotation);
  vector("localCenterRotation", localCenterRotation);
  return 0;
}

// A short form without scales, turns, axis, move direction and flags such as distributeCheck1, so
// two records that print alike may still differ. The end angle is printed as stored, so one not
// given shows as -10000.
void PrintTo(const AnimPoseSettings& s, std::ostream* os) {
  *os << "AnimPoseSettings{type " << s.distributeType << " size " << s.distributeSize << " p1 " << s.distributeParam1
      << " p2 " << s.distributeParam2 << ".." << s.distributeParam2b << " shuffle " << s.shuffleType << "/"
      << s.shuffleSeed << " random " << s.randomizeDistance << "/" << s.randomizeSeed << " move " << s.moveDistance
      << (s.moveToCenter ? " centred" : "") << " spread " << s.spread << "}";
}
