// The element record's block: the lines it writes and the keywords that read
// them back. Numbers that would make a transform unusable (not finite, or a
// tweak scale of 0 that undoing divides by) are refused at the line.
#include <cmath>
#include <cstring>

#include "animation/AnimElementCache.h"
#include "animation/AnimRefs.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/Camera.h"
#include "scene/FieldLines.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/Scene.h"

namespace {

// The cast is unchecked; it holds because these handlers are registered only by AnimElementCache
// itself.
AnimElementCache* asRecord(CommandEnabler* object) { return static_cast<AnimElementCache*>(object); }

const char* word(bool b) { return b ? "true" : "false"; }

// The prefix completes the keyword, so "start" gives "startTranslate", which has to match a word
// in registerCommands. Translate goes out before Origin because the correction made while reading
// startOrigin shifts a translation that must already be there.
void writeChannels(CommandIO& io, const char* prefix, Transform& t) {
  const Vector3 tr = t.translation(), ro = t.rotation(), sc = t.scale(), ori = t.origin();
  io.writeLine("%sTranslate %lf %lf %lf\n", prefix, tr.x, tr.y, tr.z);
  io.writeLine("%sRotate %lf %lf %lf\n", prefix, ro.x, ro.y, ro.z);
  io.writeLine("%sScale %lf %lf %lf\n", prefix, sc.x, sc.y, sc.z);
  io.writeLine("%sOrigin %lf %lf %lf\n", prefix, ori.x, ori.y, ori.z);
}

// Ten numbers in the order readCameraCache takes them; change both together.
void writeCameraCache(CommandIO& io, const char* keyword, const CameraCache& c) {
  io.writeLine("%s  %lf %lf %lf  %lf %lf %lf  %f %f %f %f\n", keyword, c.eye.x, c.eye.y, c.eye.z, c.target.x,
               c.target.y, c.target.z, c.distance, c.tumbleLeftRight, c.tumbleUpDown, c.roll);
}

// Only the exact word "false" clears the flag; any other token sets it. If no token can be read,
// the flag keeps its value.
int readFlag(CommandIO& io, bool* flag) {
  char token[CommandIO::kTokenSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  *flag = std::strcmp(token, "false") != 0;
  return 0;
}

// Taking the member as a template argument yields a separate plain function for each flag, with
// the signature registerCommand needs.
template <bool AnimElementCache::*Flag>
int flagLine(CommandIO& io, CommandEnabler* object) {
  return readFlag(io, &(asRecord(object)->*Flag));
}

// One handler for each pair of transform and setter. The setter runs only after the whole vector
// has been read, so a refused line leaves the channel as it was.
template <Transform AnimElementCache::*Which, void (Transform::*Set)(const Vector3&)>
int channelLine(CommandIO& io, CommandEnabler* object) {
  Vector3 v = Vector3::zero();
  if (animrefs::readFiniteVector(io, &v) != 0) return -1;
  ((asRecord(object)->*Which).*Set)(v);
  return 0;
}

// Eye, target, distance, the two tumbles and roll, all finite, or nothing.
int readCameraCache(CommandIO& io, CameraCache* c) {
  Vector3 eye = Vector3::zero(), target = Vector3::zero();
  double values[4] = {};
  if (animrefs::readFiniteVector(io, &eye) != 0 || animrefs::readFiniteVector(io, &target) != 0) return -1;
  for (double& v : values)
    if (animrefs::readFiniteNumber(io, &v) != 0) return -1;
  c->eye = eye;
  c->target = target;
  c->distance = values[0];
  c->tumbleLeftRight = values[1];
  c->tumbleUpDown = values[2];
  c->roll = values[3];
  return 0;
}

template <CameraCache AnimElementCache::*Which>
int cameraCacheLine(CommandIO& io, CommandEnabler* object) {
  return readCameraCache(io, &(asRecord(object)->*Which));
}

}  // namespace

// One table, made on the first call and shared by all records.
Registry& AnimElementCache::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

// These words are the counterpart of saveState. startOrigin and tweakScale have handlers of their
// own, since the first may trigger the correction for old records and the second must refuse
// zeros. The two flags written as 0 or 1 use the field reader instead of flagLine.
void AnimElementCache::registerCommands() {
  registerCommand("isAnimated", flagLine<&AnimElementCache::isAnimated>);
  registerCommand("isInherited", flagLine<&AnimElementCache::isInherited>);
  registerCommand("group", groupCommand);
  registerCommand("object", objectCommand);
  registerCommand("camera", cameraCommand);
  registerCommand("startTranslate", channelLine<&AnimElementCache::startTransform, &Transform::setTranslation>);
  registerCommand("startRotate", channelLine<&AnimElementCache::startTransform, &Transform::setRotation>);
  registerCommand("startScale", channelLine<&AnimElementCache::startTransform, &Transform::setScale>);
  registerCommand("startOrigin", startOriginCommand);
  registerCommand("tweakTranslate", channelLine<&AnimElementCache::tweakTransform, &Transform::setTranslation>);
  registerCommand("tweakRotate", channelLine<&AnimElementCache::tweakTransform, &Transform::setRotation>);
  registerCommand("tweakScale", tweakScaleCommand);
  registerCommand("tweakOrigin", channelLine<&AnimElementCache::tweakTransform, &Transform::setOrigin>);
  registerCommand("cameraCache", cameraCacheLine<&AnimElementCache::cameraCache>);
  registerCommand("tweakCameraCacheUsed",
                  fieldlines::field<AnimElementCache, bool, &AnimElementCache::tweakCameraCacheUsed>);
  registerCommand("tweakCameraCache", cameraCacheLine<&AnimElementCache::tweakCameraCache>);
  registerCommand("reverseArch", fieldlines::field<AnimElementCache, bool, &AnimElementCache::reverseArch>);
  registerCommand("end", fieldlines::end);
}

int AnimElementCache::saveState(CommandIO& io) const {
  // writeChannels takes a non-const Transform but only calls its getters, so the cast changes
  // nothing in the record.
  auto* self = const_cast<AnimElementCache*>(this);
  io.writeLine("isInherited \"%s\"\n", word(isInherited));
  io.writeLine("isAnimated \"%s\"\n", word(isAnimated));
  // A reference that does not resolve writes no line. References go before the start channels
  // because correctOldOrigin needs the object to be known when startOrigin is read. A group is
  // written with -1 for its index, and groupCommand finds it by name alone.
  if (Group* g = getGroup()) animrefs::writeRef(io, "group", g->name(), -1);
  if (Object* o = getObject()) animrefs::writeRef(io, "object", o->name(), animrefs::objectIndex(scene, o));
  if (DAGNode* c = getCameraNode()) animrefs::writeRef(io, "camera", c->name(), animrefs::cameraIndex(scene, c));
  writeChannels(io, "start", self->startTransform);
  writeChannels(io, "tweak", self->tweakTransform);
  writeCameraCache(io, "cameraCache", cameraCache);
  io.writeLine("tweakCameraCacheUsed %d\n", tweakCameraCacheUsed ? 1 : 0);
  writeCameraCache(io, "tweakCameraCache", tweakCameraCache);
  io.writeLine("reverseArch %d\n", reverseArch ? 1 : 0);
  return 0;
}

int AnimElementCache::groupCommand(CommandIO& io, CommandEnabler* object) {
  char name[CommandIO::kTokenSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  AnimElementCache* self = asRecord(object);
  // An unknown name, or a node that is not a Group, leaves the reference as it is and the line
  // still succeeds.
  if (auto* node = dynamic_cast<Group*>(self->scene->group(name))) self->setGroup(node);
  return 0;
}

int AnimElementCache::objectCommand(CommandIO& io, CommandEnabler* object) {
  char name[CommandIO::kTokenSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  AnimElementCache* self = asRecord(object);
  // When no object comes back the reference is kept and reading goes on.
  if (Object* found = animrefs::objectOrPlaceholder(io, self->scene, name)) self->setObject(found);
  return 0;
}

int AnimElementCache::cameraCommand(CommandIO& io, CommandEnabler* object) {
  char name[CommandIO::kTokenSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  AnimElementCache* self = asRecord(object);
  // A light's record names its light here, so lights are looked up too.
  SceneMember* found = self->scene->camera(name);
  if (!found) found = self->scene->light(name);
  // With the index flag set, a name that matches neither a camera nor a light falls back to the
  // scene's first camera.
  if (!found && io.getIndexFlag()) found = self->scene->camera(0);
  // The tag is stored directly because setCamera takes only a Camera, and `found` may be a light.
  if (found) self->camera = animrefs::to(found);
  return 0;
}

int AnimElementCache::startOriginCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v = Vector3::zero();
  if (animrefs::readFiniteVector(io, &v) != 0) return -1;
  AnimElementCache* self = asRecord(object);
  self->startTransform.setOrigin(v);
  // The origin has to be stored first, since the correction adds to it.
  if (self->versionMajor <= 3) self->correctOldOrigin();
  return 0;
}

// Moves half the extrusion depth from the start translation into the start origin. For a depth of
// 25.7, h is 25 * 0.5 = 12.5, so a start z of 100 becomes 87.5 and an origin z of 0 becomes 12.5.
// Each call shifts the translation again, so a record should carry a single startOrigin line.
void AnimElementCache::correctOldOrigin() {
  auto* extruded = dynamic_cast<ObjectX*>(getObject());
  // The cast also lets classes derived from ObjectX through; the name comparison keeps the
  // correction to ObjectX itself.
  if (!extruded || std::strcmp(extruded->className(), "ObjectX") != 0) return;
  auto* style = dynamic_cast<ObjectXStyle*>(extruded->getStyle());
  // Without a matching style, or with a depth that is not finite, h is 0 and the start values
  // stay, but the live origin and translation are still zeroed.
  const double depth = style ? style->getDepth() : 0.0;
  const double h = std::isfinite(depth) ? std::trunc(depth) * 0.5 : 0.0;
  extruded->localTransform().setOrigin(Vector3::zero());
  extruded->localTransform().setTranslation(Vector3::zero());
  const Vector3 t = startTransform.translation();
  startTransform.setTranslation(Vector3(t.x, t.y, t.z - h));
  const Vector3 o = startTransform.origin();
  startTransform.setOrigin(Vector3(o.x, o.y, o.z + h));
}

int AnimElementCache::tweakScaleCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v = Vector3::zero();
  // One zero component refuses the whole line, so "1 0 1" leaves the earlier tweak scale in place.
  if (animrefs::readFiniteVector(io, &v) != 0 || v.x == 0.0 || v.y == 0.0 || v.z == 0.0) return -1;
  asRecord(object)->tweakTransform.setScale(v);
  return 0;
}
