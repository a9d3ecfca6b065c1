// The graph-node lines of the command stream: what every node writes and
// the keywords that read them back.
#include <cmath>

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/DAGNode.h"
#include "scene/RealText.h"
#include "scene/RotationLimit.h"
#include "scene/Scene.h"

namespace {

// A channel value from a file must be a finite number: infinities and NaNs
// would spread through every world matrix below the node.
int readChannel(CommandIO& io, Vector3* v) {
  if (io.getVector(v) != 0) return -1;
  if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return -1;
  return 0;
}

}  // namespace

void DAGNode::registerAllCommands() {
  SceneMember::registerAllCommands();
  registerCommand("enabled", enabledCommand);
  registerCommand("translate", translateCommand);
  registerCommand("rotate", rotateCommand);
  registerCommand("scale", scaleCommand);
  registerCommand("origin", originCommand);
  registerCommand("parent", parentCommand);
}

int DAGNode::saveState(CommandIO& io) const {
  int result = SceneMember::saveState(io);
  if (result != 0) return result;
  io.writeLine("enabled %d\n", (status & kDisabled) ? 0 : 1);
  // A copy, so that channels left stale by a matrix set are derived first.
  Transform t = transform;
  Vector3 v = t.translation();
  writeChannels(io, "translate", {v.x, v.y, v.z});
  v = t.rotation();
  writeChannels(io, "rotate", {v.x, v.y, v.z});
  v = t.scale();
  writeChannels(io, "scale", {v.x, v.y, v.z});
  v = t.origin();
  writeChannels(io, "origin", {v.x, v.y, v.z});
  // Escaped like the name line: a parent name holding a double quote would
  // otherwise end the token early and not read back.
  char shown[kDisplayableNameSize];
  displayName(parentTag.name(), shown);
  io.writeLine("parent \"%s\"\n", shown);
  return 0;
}

int DAGNode::enabledCommand(CommandIO& io, CommandEnabler* object) {
  int on = 0;
  if (io.getInt(&on) != 0) return -1;
  static_cast<DAGNode*>(object)->setStatus(on == 0, kDisabled);
  return 0;
}

int DAGNode::translateCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v;
  if (readChannel(io, &v) != 0) return -1;
  static_cast<DAGNode*>(object)->transform.setTranslation(v);
  return 0;
}

int DAGNode::rotateCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v;
  if (readChannel(io, &v) != 0) return -1;
  // Past a few thousand turns an angle's fraction of a turn is lost to
  // rounding: its sine is noise, and an angle derived back near it (a camera
  // placed by its orbit) lands elsewhere on every save. Such an angle is
  // taken modulo a turn, which fmod does exactly, and the reader says so.
  bool reduced = false;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(v[i]) > kMaxRotationAngle) {
      v[i] = std::fmod(v[i], 360.0);
      reduced = true;
    }
  }
  static_cast<DAGNode*>(object)->transform.setRotation(v);
  if (reduced) io.setErrorMsg("Warning: rotation angles beyond %g degrees taken modulo 360.", kMaxRotationAngle);
  return 0;
}

int DAGNode::scaleCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v;
  if (readChannel(io, &v) != 0) return -1;
  static_cast<DAGNode*>(object)->transform.setScale(v);
  return 0;
}

int DAGNode::originCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v;
  if (readChannel(io, &v) != 0) return -1;
  static_cast<DAGNode*>(object)->transform.setOrigin(v);
  return 0;
}

int DAGNode::parentCommand(CommandIO& io, CommandEnabler* object) {
  char name[kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  DAGNode* node = static_cast<DAGNode*>(object);
  NameTag tag(&node->scene()->memberRegistry(), name);
  if (node->parentCandidate(tag)) {
    node->link(node->parentCandidate(tag), tag);
    return 0;
  }
  // A parent written after its child (a camera in a group, a group made
  // before the group it was later moved into) is attached when the scene
  // block ends. A name that leads to something that is no possible parent
  // fails now, and the node stays where it is.
  if (tag.data() == nullptr && node->scene()->deferParent(node, name) == 0) return 0;
  return -1;
}
