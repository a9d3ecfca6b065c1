// The lines every segment block starts with, and the keywords that read
// them. Frame numbers and versions from a file are checked here, so that a
// bad file cannot give a segment a range its bakers would divide by or walk
// without end.
#include <cmath>
#include <cstring>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRecordReading.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrackSegment.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/FieldLines.h"
#include "scene/SceneMember.h"

namespace {

AnimTrackSegment* asSegment(CommandEnabler* object) { return static_cast<AnimTrackSegment*>(object); }

// Frames travel through single precision, exact up to 2^24; a frame read
// beyond that range is brought back into it.
constexpr double kFrameLimit = 16777216.0;

int readFrame(CommandIO& io, int* frame) {
  double value = 0.0;
  if (animrefs::readFiniteNumber(io, &value) != 0) return -1;
  value = std::trunc(value);
  if (value > kFrameLimit) value = kFrameLimit;
  if (value < -kFrameLimit) value = -kFrameLimit;
  *frame = static_cast<int>(value);
  return 0;
}

}  // namespace

void AnimTrackSegment::registerSegmentCommands() {
  registerCommand("animVersion", animVersionCommand);
  registerCommand("frameStart", frameStartCommand);
  registerCommand("frameEnd", frameEndCommand);
  registerCommand("description", descriptionCommand);
  registerCommand("begin", beginCommand);
  registerCommand("end", fieldlines::end);
}

int AnimTrackSegment::saveState(CommandIO& io) const {
  io.writeLine("animVersion \"%d.%d\"\n", versionMajor, versionMinor);
  io.writeLine("frameStart %f\n", static_cast<double>(static_cast<float>(frameStart)));
  io.writeLine("frameEnd %f\n", static_cast<double>(static_cast<float>(frameStart + frameCount - 1)));
  char shown[kDisplayableNameSize];
  SceneMember::displayName(description, shown);
  io.writeLine("description \"%s\"\n", shown);
  for (int i = 0; i < groups.count; ++i) groups.data[i]->saveWrappedState(io);
  for (int i = 0; i < elems.count; ++i) elems.data[i]->saveWrappedState(io);
  return 0;
}

int AnimTrackSegment::animVersionCommand(CommandIO& io, CommandEnabler* object) {
  double v = 0.0;
  if (animrefs::readFiniteNumber(io, &v) != 0 || v < 0.0) return -1;
  int major = 5, minor = 0;
  if (v < 5.0) {
    major = static_cast<int>(v);
    minor = static_cast<int>((v - major) * 10);
  }
  if (major < 5 && (minor < 5 || major != 4)) {
    AnimTrackSegment* self = asSegment(object);
    self->versionMajor = major;
    self->versionMinor = minor;
    return 0;
  }
  return anim::refuseAnimVersion();
}

int AnimTrackSegment::frameStartCommand(CommandIO& io, CommandEnabler* object) {
  AnimTrackSegment* self = asSegment(object);
  int frame = 0;
  if (readFrame(io, &frame) != 0) return -1;
  self->frameStart = frame;
  self->cacheDirty = true;
  return 0;
}

int AnimTrackSegment::frameEndCommand(CommandIO& io, CommandEnabler* object) {
  AnimTrackSegment* self = asSegment(object);
  int frame = 0;
  if (readFrame(io, &frame) != 0) return -1;
  // A segment holds at least its first frame: the bakers divide by the
  // count and walk it.
  const long long count = static_cast<long long>(frame) - self->frameStart + 1;
  self->frameCount = count < 1 ? 1 : static_cast<int>(count > kFrameLimit ? kFrameLimit : count);
  self->cacheDirty = true;
  return 0;
}

int AnimTrackSegment::descriptionCommand(CommandIO& io, CommandEnabler* object) {
  char text[kDescriptionSize];
  if (io.getToken(text, sizeof text) != 0) return -1;
  asSegment(object)->setDescription(text);
  return 0;
}

int AnimTrackSegment::beginCommand(CommandIO& io, CommandEnabler* object) {
  char word[64];
  if (io.getToken(word, sizeof word) != 0) return -1;
  AnimTrackSegment* self = asSegment(object);
  if (std::strcmp(word, "AnimGroup") == 0) {
    // No node until the block names one: a placeholder node would stay
    // behind in the scene.
    auto* group = new AnimGroup(self->scene, AnimGroup::ForReading{});
    self->groups.add(group);
    io.stackPush(group);
  } else if (std::strcmp(word, "AnimElementCache") == 0) {
    io.stackPush(self->addElem());
  } else if (CommandEnabler* record = self->nestedRecord(word)) {
    io.stackPush(record);
  } else {
    return -1;
  }
  self->cacheDirty = true;
  return 0;
}
