// The transition's block: the segment's lines, the path, the launch order,
// the auto-smoothing flag and the other records nested one level deeper.
#include <cstring>
#include <vector>

#include "animation/AnimTransition.h"
#include "core/CommandIO.h"
#include "core/Diagnostics.h"

namespace {

AnimTransition* asTransition(CommandEnabler* object) { return static_cast<AnimTransition*>(object); }

}  // namespace

int AnimTransition::saveState(CommandIO& io) const {
  AnimTrackSegment::saveState(io);
  path.saveWrappedState(io);
  // Only entries that name an element are written (a block read without
  // its end line keeps what it read), so a save reads back as it was.
  for (int k : validLaunchEntries()) io.writeLine("launchOrder %d\n", k);
  io.writeLine("doAutoSmooth %d\n", doAutoSmooth ? 1 : 0);
  smoothingParams.saveWrappedState(io);
  sequenceParams.saveWrappedState(io);
  pathAction.saveWrappedState(io);
  transVis.saveWrappedState(io);
  return 0;
}

CommandEnabler* AnimTransition::nestedRecord(const char* word) {
  if (std::strcmp(word, "AnimPath") == 0) return &path;
  if (std::strcmp(word, "AnimSequenceParams") == 0) return &sequenceParams;
  if (std::strcmp(word, "AnimSmoothingParams") == 0) return &smoothingParams;
  if (std::strcmp(word, "AnimPathAction") == 0) return &pathAction;
  if (std::strcmp(word, "AnimVis") == 0) return &transVis;
  return nullptr;
}

int AnimTransition::launchOrderCommand(CommandIO& io, CommandEnabler* object) {
  int index = 0;
  if (io.getInt(&index) != 0) return -1;
  AnimTransition* self = asTransition(object);
  self->launchOrder.add(index);
  self->cacheDirty = true;
  return 0;
}

int AnimTransition::doAutoSmoothCommand(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  AnimTransition* self = asTransition(object);
  self->doAutoSmooth = value != 0;
  self->cacheDirty = true;
  return 0;
}

int AnimTransition::animateTextByCommand(CommandIO& io, CommandEnabler* object) {
  int unused = 0;
  if (io.getInt(&unused) != 0) return -1;
  asTransition(object)->cacheDirty = true;
  return 0;
}

// The records stand before the launch order in the block, so once it ends
// every stored entry can be checked against them.
int AnimTransition::endCommand(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "AnimTransition") != 0) return -1;
  AnimTransition* self = asTransition(object);
  if (self->dropInvalidLaunchEntries())
    Diagnostics::report("Transition \"%s\": launch order entries that name no element were dropped.",
                        self->getDescription());
  io.stackPop();
  return 0;
}

std::vector<int> AnimTransition::validLaunchEntries() const {
  std::vector<char> seen(static_cast<size_t>(elems.count), 0);
  std::vector<int> kept;
  for (int i = 0; i < launchOrder.count; ++i) {
    const int k = launchOrder.data[i];
    if (k < 0 || k >= elems.count || seen[k]) continue;
    seen[k] = 1;
    kept.push_back(k);
  }
  return kept;
}

bool AnimTransition::dropInvalidLaunchEntries() {
  const std::vector<int> kept = validLaunchEntries();
  const bool dropped = static_cast<int>(kept.size()) != launchOrder.count;
  for (size_t i = 0; i < kept.size(); ++i) launchOrder.data[i] = kept[i];
  launchOrder.count = static_cast<int>(kept.size());
  return dropped;
}
