// The track's block: its name, type and editor flags, the objects it
// animates and one nested block per segment. A file's segments are put in
// order at the read, so that a damaged file cannot break the list's order
// that finding and baking rely on.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "animation/AnimRecordReading.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "scene/Object.h"
#include "scene/Scene.h"
#include "scene/SkipBlock.h"

namespace {

constexpr anim::CodeWord kTrackTypes[] = {
    {AnimTrack::kObjectTrack, "object"}, {AnimTrack::kCameraTrack, "camera"}, {AnimTrack::kLightTrack, "light"}};
constexpr anim::CodeWord kOnOff[] = {{0, "on"}, {1, "off"}};
constexpr anim::CodeWord kSolo[] = {{0, "on"}, {1, "off"}, {2, "ghost"}};

AnimTrack* asTrack(CommandEnabler* object) { return static_cast<AnimTrack*>(object); }

// A keyword line with the word of the code in quotes; none for a code the
// table lacks.
template <int N>
void writeWord(CommandIO& io, const char* keyword, const anim::CodeWord (&table)[N], int code) {
  if (const char* word = anim::wordForCode(table, code, nullptr)) io.writeLine("%s \"%s\"\n", keyword, word);
}

}  // namespace

struct AnimTrackCommands {
  template <int AnimTrack::*Field, int N, const anim::CodeWord (&Table)[N]>
  static int wordField(CommandIO& io, CommandEnabler* object) {
    char word[anim::kWordSize];
    if (anim::readWord(io, word) != 0) return -1;
    asTrack(object)->*Field = anim::codeForWord(Table, word, 0);
    return 0;
  }

  static int name(CommandIO& io, CommandEnabler* object) {
    char word[SceneMember::kNameSize];
    if (io.getToken(word, sizeof word) != 0) return -1;
    AnimTrack* self = asTrack(object);
    if (word[0] == 0) {
      std::snprintf(word, sizeof word, "%s", AnimTrack::kMissingName);
      if (animrefs::isTaken(self->scene(), word)) self->scene()->getNextUniqueName(word);
      self->rename(word);
      return 0;
    }
    SceneMember::makeNameSafe(word);
    // Two members of one name would turn every reference read so far to
    // the later one: the track takes a unique name, and the line is reported.
    RegisteredName* entry = self->scene()->memberRegistry().getThis(word);
    const bool clash = entry && entry->data && entry->data != self;
    if (clash) self->scene()->getNextUniqueName(word);
    self->rename(word);
    return clash ? -1 : 0;
  }

  static int begin(CommandIO& io, CommandEnabler* object) {
    char word[64];
    if (io.getToken(word, sizeof word) != 0) return -1;
    AnimTrack* self = asTrack(object);
    int type = -1;
    if (std::strcmp(word, "AnimPose") == 0) type = AnimTrack::kPose;
    if (std::strcmp(word, "AnimTransition") == 0) type = AnimTrack::kTransition;
    if (type < 0) {
      // Its lines would otherwise reach the track's own keywords.
      skipBlock(io, word);
      return -1;
    }
    // The segments read so far are complete: they are put in order before
    // another joins them.
    self->repairSegmentOrder();
    AnimTrackSegment* made = self->makeSegment(type);
    self->segments.add(made);
    made->versionMajor = AnimTrackSegment::kReadVersionMajor;
    made->versionMinor = 0;
    io.stackPush(made);
    return 0;
  }

  static int associatedObject(CommandIO& io, CommandEnabler* object) {
    char word[SceneMember::kNameSize];
    if (io.getToken(word, sizeof word) != 0) return -1;
    AnimTrack* self = asTrack(object);
    Object* found = animrefs::objectOrPlaceholder(io, self->scene(), word);
    if (!found) return 0;
    qrArrayClass<Object*> one;
    one.add(found);
    self->addToObjectList(one, nullptr, false);
    return 0;
  }

  static int end(CommandIO& io, CommandEnabler* object) {
    if (anim::readEndLine(io, AnimTrack::kClassWord) != 0) return -1;
    asTrack(object)->repairSegmentOrder();
    return 0;
  }
};

Registry& AnimTrack::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

void AnimTrack::registerCommands() {
  using C = AnimTrackCommands;
  const struct {
    const char* word;
    Handler handler;
  } table[] = {{"name", C::name},
               {"begin", C::begin},
               {"trackType", C::wordField<&AnimTrack::trackType, 3, kTrackTypes>},
               {"associatedObject", C::associatedObject},
               {"vis", C::wordField<&AnimTrack::vis, 2, kOnOff>},
               {"solo", C::wordField<&AnimTrack::solo, 3, kSolo>},
               {"lock", C::wordField<&AnimTrack::lock, 2, kOnOff>},
               {"end", C::end}};
  for (const auto& k : table) registerCommand(k.word, k.handler);
}

int AnimTrack::saveState(CommandIO& io) const {
  SceneMember::saveState(io);
  writeWord(io, "trackType", kTrackTypes, trackType);
  writeWord(io, "vis", kOnOff, vis);
  writeWord(io, "solo", kSolo, solo);
  writeWord(io, "lock", kOnOff, lock);
  for (int i = 0; i < objectNames.count; ++i) {
    char shown[kDisplayableNameSize];
    displayName(objectNames.data[i].name(), shown);
    io.writeLine("associatedObject \"%s\"\n", shown);
  }
  for (int i = 0; i < segments.count; ++i) segments.data[i]->saveWrappedState(io);
  return 0;
}

void AnimTrack::repairSegmentOrder() {
  AnimTrackSegment** first = segments.data;
  std::stable_sort(first, first + segments.count,
                   [](AnimTrackSegment* a, AnimTrackSegment* b) { return a->getFrameStart() < b->getFrameStart(); });
  for (int i = 0; i < segments.count; ++i) {
    AnimTrackSegment* s = segments.data[i];
    // A block without its last frame holds its first one.
    if (s->frameCount < 1) s->frameCount = 1;
    AnimTrackSegment* before = getSegment(i - 1);
    if (!before || before->getFrameEnd() < s->getFrameStart()) continue;
    if (before->getFrameStart() < s->getFrameStart()) {
      Diagnostics::report("Track \"%s\": segment at frames %d to %d overlaps the next one; it now ends at frame %d.",
                          name(), before->getFrameStart(), before->getFrameEnd(), s->getFrameStart() - 1);
      before->frameCount = s->getFrameStart() - before->getFrameStart();
      before->cacheDirty = true;
      continue;
    }
    Diagnostics::report("Track \"%s\": a second segment starts at frame %d; it is left out.", name(),
                        s->getFrameStart());
    segments.del(i, 1, false);
    delete s;
    --i;
  }
}
