// The animation group's block and the keywords that read it.
#include <cstring>

#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/FieldLines.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace {

// The cast is unchecked; it holds because these handlers are registered only by AnimGroup itself.
AnimGroup* asGroup(CommandEnabler* object) { return static_cast<AnimGroup*>(object); }

}  // namespace

Registry& AnimGroup::commandRegistry() const {
  // One table serves all groups, so handlers must reach their group through the object they are
  // passed.
  static Registry commands(32);
  return commands;
}

void AnimGroup::registerCommands() {
  registerCommand("groupName", groupNameCommand);
  registerCommand("groupType", groupTypeCommand);
  registerCommand("autoGroup", autoGroupCommand);
  registerCommand("groupObject", groupObjectCommand);
  registerCommand("end", fieldlines::end);
}

// Any type but kHard is written as soft, which matches the reader, where any word but "hard" gives
// kSoft.
int AnimGroup::saveState(CommandIO& io) const {
  animrefs::writeRef(io, "groupName", group.name(), -1);
  io.writeLine("groupType \"%s\"\n", groupType == kHard ? "hard" : "soft");
  io.writeLine("autoGroup %d\n", autoGroup ? 1 : 0);
  for (int i = 0; i < members.count; ++i)
    animrefs::writeRef(io, "groupObject", members.data[i].name(),
                       animrefs::objectIndex(scene, animrefs::object(members.data[i])));
  return 0;
}

int AnimGroup::groupNameCommand(CommandIO& io, CommandEnabler* object) {
  char name[CommandIO::kTokenSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  AnimGroup* self = asGroup(object);
  // An existing Group node is taken over. Otherwise a node is made only when the index flag is set
  // and no other member bears the name; failing that, the reference stays as it was and the line
  // still counts as read.
  if (auto* node = dynamic_cast<Group*>(self->scene->group(name)))
    self->setGroup(node);
  else if (io.getIndexFlag() && !animrefs::isTaken(self->scene, name))
    self->setGroup(new Group(self->scene, name));
  return 0;
}

int AnimGroup::groupTypeCommand(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  asGroup(object)->groupType = std::strcmp(word, "hard") == 0 ? kHard : kSoft;
  return 0;
}

int AnimGroup::autoGroupCommand(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  asGroup(object)->autoGroup = value != 0;
  return 0;
}

int AnimGroup::groupObjectCommand(CommandIO& io, CommandEnabler* object) {
  char name[CommandIO::kTokenSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  AnimGroup* self = asGroup(object);
  // addObject refuses an object that is already a member, so a repeated line adds nothing; a name
  // that yields no object is skipped without an error.
  if (Object* found = animrefs::objectOrPlaceholder(io, self->scene, name)) self->addObject(found);
  return 0;
}
