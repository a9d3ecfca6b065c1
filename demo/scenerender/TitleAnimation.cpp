#include "demo/scenerender/TitleAnimation.h"

#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTransition.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

bool addTitleAnimation(SceneX& scene, const TitleAnimationFrames& frames) {
  qrArrayClass<Object*> objects;
  for (int i = 0; i < scene.objectCount(); ++i)
    if (auto* object = dynamic_cast<Object*>(scene.object(i))) objects.add(object);
  if (objects.count == 0) return false;

  auto* track = new AnimTrack(&scene, "TitleFlyIn", AnimTrack::kObjectTrack);
  track->setObjectList(objects);
  qrArrayClass<Camera*> noCameras;
  const struct {
    int type, start, end;
  } segments[] = {
      {AnimTrack::kPose, 0, frames.scatteredEnd},
      {AnimTrack::kTransition, frames.scatteredEnd + 1, frames.flightEnd},
      {AnimTrack::kPose, frames.flightEnd + 1, frames.titleEnd},
      {AnimTrack::kTransition, frames.titleEnd + 1, frames.turnEnd},
      {AnimTrack::kPose, frames.turnEnd + 1, frames.turnedEnd},
  };
  int index = 0;
  for (const auto& s : segments)
    if (track->addSegment(objects, noCameras, s.type, s.start, s.end) != index++) return false;

  // Scattered: thrown apart and shrunk, turned away, hidden until they fly.
  auto* scattered = static_cast<AnimPose*>(track->getSegment(0));
  AnimPoseSettings& spread = scattered->getSettings();
  spread.randomizeSeed = 7;
  spread.randomizeDistance = 110.0;
  spread.localScale = Vector3(20.0, 20.0, 20.0);
  spread.localCenterRotation = Vector3(0.0, 90.0, 0.0);
  scattered->getPoseVis().visType = AnimVis::eOff;

  // The flight: one character after another on arched paths, fading in
  // over the first part of each flight and easing into place.
  auto* flight = static_cast<AnimTransition*>(track->getSegment(1));
  flight->getPath().bowAmount = 25.0;
  AnimSequenceParams& sequence = flight->getSequenceParams();
  sequence.overlap = 70.0;
  sequence.endEase = 40.0;
  AnimVis& fade = flight->getTransVis();
  fade.visType = AnimVis::eFadeOn;
  fade.startTime = 0.0;
  fade.endTime = 25.0;

  // The turn: every character at once, easing out of the held title and
  // into the turned one, which keeps the title's layout.
  AnimSequenceParams& together = static_cast<AnimTransition*>(track->getSegment(3))->getSequenceParams();
  together.overlap = 100.0;
  together.startEase = 35.0;
  together.endEase = 35.0;
  auto* turned = static_cast<AnimPose*>(track->getSegment(4));
  turned->getSettings().globalCenterRotation = Vector3(kTitleTurnX, kTitleTurnY, 0.0);

  for (int i = 0; i < track->getSegmentCount(); ++i) track->getSegment(i)->cacheDirty = true;
  return track->calculateCache(-1) == 0;
}
