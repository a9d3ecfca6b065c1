/*
 * Plays a list of outlines like the frames of an animation: the current frame picks an index, and
 * the outline behind it answers the geometry calls. getCurrentModelIdx turns frame, start, step
 * length and cycle option into the index; getCurrentProfileI resolves it and notices a switch.
 * Even const queries such as getTimeStamp take this path and can therefore force a rebuild. The
 * outlines are held as references by name, so copying into another scene also has to settle them
 * there.
 */
#include "scene/ProfileM.h"

#include <cstring>

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "core/zRand.h"
#include "scene/MemberFactory.h"
#include "scene/ProfileI.h"
#include "scene/Scene.h"

// Shared by the class, so one setCurrentFrame moves every ProfileM together.
int ProfileM::gCurrentFrame = 0;
int ProfileM::gTotalFrames = 30;

namespace {

ProfileM* asProfile(CommandEnabler* object) { return static_cast<ProfileM*>(object); }

SceneMember* makeProfileM(Scene* scene, const char* name) { return new ProfileM(scene, name); }

constexpr const char* kDefaultOutline = "defaultProfileI";
// Word i stands for option i + 1. The words are what scene text stores, so their order must match
// the option numbers.
constexpr const char* kWords[] = {
    "PLAY_ONCE",         "PLAY_THEN_HOLD",         "LOOP",        "PING_PONG", "RANDOMIZE",
    "REVERSE_PLAY_ONCE", "REVERSE_PLAY_THEN_HOLD", "REVERSE_LOOP"};
constexpr int kOptions = 8;
// Draws before a group takes the first index its block has not shown: the
// generator's chain of seeds is short enough to cycle without ever drawing it.
constexpr int kMaxDraws = 1000;

// A reference that leads to no member, or to another kind of profile, counts as none.
ProfileI* outlineOf(const NameTag& tag) {
  auto* member = static_cast<SceneMember*>(tag.data());
  return member && member->memberType() == SceneMember::kProfile ? dynamic_cast<ProfileI*>(member) : nullptr;
}

}  // namespace

void ProfileM::setCurrentFrame(int frame) {
  // A frame outside 0 to gTotalFrames - 1 is ignored and the previous one stays.
  if (frame >= 0 && frame < gTotalFrames) gCurrentFrame = frame;
}

ProfileM::ProfileM(Scene* scene, const char* name) : Profile(scene, name) { registerProfileMCommands(); }

ProfileM::ProfileM(Scene* scene, const char* name, const ProfileM* source)
    : Profile(scene, name, source), outlines(source->outlines) {
  registerProfileMCommands();
  copySettings(*source);
}

// Settles the references by mode: 5 keeps them, 2 makes new copies, 0 updates an outline of the
// same name, and other modes reuse a name already registered. A reference without an outline
// becomes the default name, except under mode 5.
ProfileM::ProfileM(Scene* scene, const ProfileM* source, int mode) : Profile(scene, source, mode) {
  registerProfileMCommands();
  copySettings(*source);
  for (int i = 0; i < source->outlines.count; ++i) {
    const NameTag& ref = source->outlines.data[i];
    ProfileI* from = outlineOf(ref);
    if (mode == 5) {
      outlines.add(ref);
      continue;
    }
    if (!from) {
      outlines.add(nameInScene(kDefaultOutline));
      continue;
    }
    RegisteredName* entry = scene->memberRegistry().getThis(from->name());
    if (mode != 2 && entry && mode != 0) {
      outlines.add(nameInScene(from->name()));
      continue;
    }
    // Within one scene the reference already fits, so no copy is needed.
    if (mode == 0 && entry && scene == source->scene()) {
      outlines.add(ref);
      continue;
    }
    ProfileI* here = mode == 0 && entry ? dynamic_cast<ProfileI*>(static_cast<SceneMember*>(entry->data)) : nullptr;
    if (here) {
      *here = *from;
      outlines.add(here->getNameTag());
    } else {
      // Mode 0 with an entry gets here when no ProfileI stands behind the name, and the copy is
      // then made with mode 2.
      outlines.add((new ProfileI(scene, from, mode == 0 && entry ? 2 : mode))->getNameTag());
    }
  }
}

void ProfileM::registerKind() { MemberFactory::registerClass("ProfileM", "profile", makeProfileM); }

SceneMember* ProfileM::copyNamed(Scene* target) const {
  auto* copy = new ProfileM(target, name(), this);
  // References into this scene's registry would not outlive this scene.
  if (target != scene()) {
    copy->resetAllProfiles();
    for (int i = 0; i < outlines.count; ++i) copy->addProfileName(outlines.data[i].name());
  }
  return copy;
}

Registry& ProfileM::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

void ProfileM::registerProfileMCommands() {
  registerAllCommands();
  registerCommand("profileName", profileNameCommand);
  registerCommand("startFrame", startFrameCommand);
  registerCommand("showBeforeStart", showBeforeStartCommand);
  registerCommand("changeCounter", changeCounterCommand);
  registerCommand("cycleOption", cycleOptionCommand);
  registerCommand("randomSeed", randomSeedCommand);
  registerCommand("end", endCommand);
}

NameTag ProfileM::nameInScene(const char* name) { return NameTag(&scene()->memberRegistry(), name); }

void ProfileM::copySettings(const ProfileM& source) {
  showBeforeStart = source.showBeforeStart;
  startFrame = source.startFrame;
  changeCounter = source.changeCounter;
  cycleOption = source.cycleOption;
  randomSeed = source.randomSeed;
}

// Outlines of the same name in this scene are overwritten and missing ones copied with mode 0.
// replaceRef differs in leaving registered names untouched.
ProfileM& ProfileM::operator=(const ProfileM& source) {
  if (&source == this) return *this;
  copySettings(source);
  lastIndex = source.lastIndex;
  qrArrayClass<NameTag> refs;
  for (int i = 0; i < source.outlines.count; ++i) {
    ProfileI* from = outlineOf(source.outlines.data[i]);
    if (!from) {
      refs.add(nameInScene(kDefaultOutline));
    } else if (auto* here = dynamic_cast<ProfileI*>(scene()->profile(from->name()))) {
      *here = *from;
      refs.add(here->getNameTag());
    } else {
      refs.add((new ProfileI(scene(), from, 0))->getNameTag());
    }
  }
  outlines = refs;
  return *this;
}

void ProfileM::replaceRef(const ProfileM& source) {
  if (&source == this) return;
  copySettings(source);
  lastIndex = source.lastIndex;
  qrArrayClass<NameTag> refs;
  for (int i = 0; i < source.outlines.count; ++i) {
    ProfileI* from = outlineOf(source.outlines.data[i]);
    if (!from)
      refs.add(nameInScene(kDefaultOutline));
    else if (scene()->memberRegistry().getThis(from->name()))
      refs.add(nameInScene(from->name()));
    else
      refs.add((new ProfileI(scene(), from, 1))->getNameTag());
  }
  outlines = refs;
}

void ProfileM::determineUsed() {
  // Set before the loop, so that a chain of references leading back here stops.
  used = true;
  for (int i = 0; i < outlines.count; ++i)
    if (auto* member = static_cast<SceneMember*>(outlines.data[i].data()); member && !member->used)
      member->determineUsed();
}

void ProfileM::addProfileI(ProfileI* outline) {
  if (outline) outlines.add(NameTag(&scene()->memberRegistry(), outline->name(), outline));
}

// A name without a member is accepted; getProfileI gives null for it.
void ProfileM::addProfileName(const char* name) { outlines.add(nameInScene(name ? name : "")); }

ProfileI* ProfileM::getProfileI(int i) const {
  return i >= 0 && i < outlines.count ? outlineOf(outlines.data[i]) : nullptr;
}

int ProfileM::setStartFrame(int start) {
  if (start < 0 || start >= gTotalFrames) return -1;
  startFrame = start;
  return 0;
}

void ProfileM::setRandomSeed(int seed) {
  randomSeed = seed;
  // The list depends on the seed; emptied here, it is drawn again at the next request.
  randomGroups = qrArrayClass<int>();
}

int ProfileM::setChangeFrame(int frames) {
  // The frame rule divides by it.
  if (frames < 1) return -1;
  changeCounter = frames;
  if (cycleOption == kRandomize) {
    randomGroups = qrArrayClass<int>();
    buildRandomList();
  }
  return 0;
}

int ProfileM::setCycleOption(int option) {
  if (option < 1 || option > kOptions) return -1;
  cycleOption = option;
  return 0;
}

int ProfileM::optionOf(const char* word) {
  for (int i = 0; i < kOptions; ++i)
    if (word && std::strcmp(word, kWords[i]) == 0) return i + 1;
  return kLoop;
}

const char* ProfileM::wordOf(int option) { return option >= 1 && option <= kOptions ? kWords[option - 1] : "LOOP"; }

void ProfileM::buildRandomList() const {
  const int n = outlines.count;
  if (randomGroups.count > 0 || n <= 0 || changeCounter < 1 || gTotalFrames <= 0) return;
  // A block shows the n outlines once each, and the division rounds up to cover the range. With 3
  // outlines, 4 frames per step and 30 frames in total, a block is 12 frames and (30 + 11) / 12
  // gives 3 blocks, or 9 entries.
  const long long block = static_cast<long long>(n) * changeCounter;
  const long long blocks = (gTotalFrames + block - 1) / block;
  // The unsigned sum wraps at the largest int instead of overflowing, and seed 0 is passed as 1,
  // since zRand(0) is the call that draws.
  zRand(static_cast<int>(static_cast<unsigned>(randomSeed) + 1u));
  for (long long p = 0; p < blocks; ++p) {
    const int first = randomGroups.count;
    for (int g = 0; g < n; ++g) {
      // Looks back no further than the start of this block, so one index may end a block and begin
      // the next.
      auto shown = [&](int j) {
        for (int k = first; k < randomGroups.count; ++k)
          if (randomGroups.data[k] == j) return true;
        return false;
      };
      int j = 0, draws = 0;
      do {
        j = static_cast<int>(static_cast<float>(n) * zRand(0));
        // A product that reaches n would be one past the last index.
        if (j >= n) j = n - 1;
      } while (shown(j) && ++draws < kMaxDraws);
      // Fewer than n indices are taken in this block so far, so the search from 0 finds a free
      // one.
      for (j = shown(j) ? 0 : j; shown(j);) ++j;
      randomGroups.add(j);
    }
  }
}

// Steps are counted from frame 0, not from startFrame. With 4 frames per step and 9 entries, frame
// 40 is step 10 and takes entry 1.
int ProfileM::randomIndex(int frame) const {
  buildRandomList();
  if (randomGroups.count == 0 || frame < 0) return -1;
  // A frame beyond a list built for a shorter range repeats the list.
  return randomGroups.data[(frame / changeCounter) % randomGroups.count];
}

int ProfileM::getCurrentModelIdx() const {
  const int n = outlines.count;
  const int f = gCurrentFrame;
  if (n <= 0 || changeCounter < 1) return -1;
  int index = -1;
  // Before the start, showBeforeStart holds the outline the option opens with: the last for
  // reverse play, the one startFrame itself shows for random play, the first otherwise.
  if (f < startFrame) {
    if (!showBeforeStart)
      index = -1;
    else if (cycleOption == kRandomize)
      index = randomIndex(startFrame);
    else if (cycleOption >= kReversePlayOnce && cycleOption <= kReverseLoop)
      index = n - 1;
    else
      index = 0;
    return index >= 0 && index < n ? index : -1;
  }
  // Steps since the start. With start 5, 2 frames per step and 3 outlines, frame 9 is step 2 and
  // shows index 2, or 0 in reverse. Frame 11 is step 3, where q becomes 1: the play-once options
  // end, the hold options stay on their final outline and the loops begin again.
  const int k = (f - startFrame) / changeCounter;
  // Ping-pong over a single outline has nothing to swing between: it stays.
  if (cycleOption == kPingPong && n == 1) return 0;
  // A ping-pong swing has n - 1 steps, so the turning points are not doubled: 4 outlines give 0 1
  // 2 3 2 1 0. A single outline would make m zero and the division below fail, hence the return
  // above.
  const int m = cycleOption == kPingPong ? n - 1 : n;
  const int q = k / m, r = k % m;
  switch (cycleOption) {
    case kPlayOnce: index = q != 0 ? -1 : r; break;
    case kPlayThenHold: index = q != 0 ? n - 1 : r; break;
    case kLoop: index = r; break;
    case kPingPong: index = q % 2 == 0 ? r : m - r; break;
    case kRandomize: index = randomIndex(f); break;
    case kReversePlayOnce: index = q != 0 ? -1 : m - 1 - r; break;
    case kReversePlayThenHold: index = q != 0 ? 0 : m - 1 - r; break;
    case kReverseLoop: index = m - 1 - r; break;
    default: index = -1;
  }
  return index >= 0 && index < n ? index : -1;
}

ProfileI* ProfileM::getCurrentProfileI() const {
  const int i = getCurrentModelIdx();
  if (i < 0) {
    // Remembers that nothing was shown, so an outline that comes back counts as a switch.
    lastIndex = i;
    return nullptr;
  }
  ProfileI* outline = outlineOf(outlines.data[i]);
  if (!outline) return nullptr;
  // A switch advances the new outline's time stamp and makes its next flattening build. With
  // lastIndex then updated, further calls at the same index leave the stamp alone.
  if (i != lastIndex) outline->forceRebuild();
  lastIndex = i;
  return outline;
}

unsigned ProfileM::getTimeStamp() const {
  ProfileI* outline = getCurrentProfileI();
  // 0 stands for no outline shown.
  return outline ? outline->getTimeStamp() : 0;
}

unsigned ProfileM::forceRebuild() {
  ProfileI* outline = getCurrentProfileI();
  return outline ? outline->forceRebuild() : 0;
}

InputProfile2* ProfileM::profileGeom() {
  ProfileI* outline = getCurrentProfileI();
  return outline ? outline->profileGeom() : nullptr;
}

ProfileGeometry* ProfileM::flattenGeom(double tolerance, double angle, unsigned* stamp) {
  ProfileI* outline = getCurrentProfileI();
  return outline ? outline->flattenGeom(tolerance, angle, stamp) : nullptr;
}

Bounds2 ProfileM::localBounds() {
  ProfileI* outline = getCurrentProfileI();
  return outline ? outline->localBounds() : Bounds2(0, 0, 0, 0);
}

const AFileSpec* ProfileM::getFileSpec() const {
  ProfileI* outline = getCurrentProfileI();
  return outline ? outline->getFileSpec() : nullptr;
}

void ProfileM::setFileSpec(const AFileSpec* spec) {
  if (ProfileI* outline = getCurrentProfileI()) outline->setFileSpec(spec);
}

int ProfileM::saveState(CommandIO& io) const {
  Profile::saveState(io);
  io.writeLine("startFrame %d\n", startFrame);
  io.writeLine("changeCounter %d\n", changeCounter);
  io.writeLine("cycleOption \"%s\"\n", wordOf(cycleOption));
  io.writeLine("randomSeed %d\n", randomSeed);
  io.writeLine("showBeforeStart %d\n", showBeforeStart);
  char shown[kDisplayableNameSize];
  // The names are written in playing order, which reading restores by appending them.
  for (int i = 0; i < outlines.count; ++i) {
    displayName(outlines.data[i].name(), shown);
    io.writeLine("profileName \"%s\"\n", shown);
  }
  return 0;
}

int ProfileM::profileNameCommand(CommandIO& io, CommandEnabler* object) {
  char name[kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  asProfile(object)->addProfileName(name);
  return 0;
}

// Accepts a start past the present total, which setStartFrame refuses; a negative one is skipped
// without failing the read.
int ProfileM::startFrameCommand(CommandIO& io, CommandEnabler* object) {
  int start = 0;
  if (io.getInt(&start) != 0) return -1;
  // The total frame count belongs to whoever knows the scene's frame range;
  // a scene that is read leaves it alone.
  if (start >= 0) asProfile(object)->startFrame = start;
  return 0;
}

int ProfileM::showBeforeStartCommand(CommandIO& io, CommandEnabler* object) {
  int show = 0;
  if (io.getInt(&show) != 0) return -1;
  asProfile(object)->showBeforeStart = show;
  return 0;
}

int ProfileM::changeCounterCommand(CommandIO& io, CommandEnabler* object) {
  int frames = 0;
  if (io.getInt(&frames) != 0) return -1;
  // The setter's result is passed on, so a count below 1 fails the command.
  return asProfile(object)->setChangeFrame(frames);
}

int ProfileM::cycleOptionCommand(CommandIO& io, CommandEnabler* object) {
  char word[kNameSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  asProfile(object)->cycleOption = optionOf(word);
  return 0;
}

int ProfileM::randomSeedCommand(CommandIO& io, CommandEnabler* object) {
  int seed = 0;
  if (io.getInt(&seed) != 0) return -1;
  asProfile(object)->setRandomSeed(seed);
  return 0;
}
