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
  if (track->addSegment(objects, noCameras, AnimTrack::kPose, 0, frames.scatteredEnd) != 0 ||
      track->addSegment(objects, noCameras, AnimTrack::kTransition, frames.scatteredEnd + 1, frames.flightEnd) != 1 ||
      track->addSegment(objects, noCameras, AnimTrack::kPose, frames.flightEnd + 1, frames.titleEnd) != 2)
    return false;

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

  for (int i = 0; i < track->getSegmentCount(); ++i) track->getSegment(i)->cacheDirty = true;
  return track->calculateCache(-1) == 0;
}
