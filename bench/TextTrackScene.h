// The scene the animation benchmarks share: a text block of 100
// characters, one extruded object per character, animated by one track of
// a pose (frames 0 to 99), a transition (100 to 199) and a pose whose
// settings lay the characters on a ring (200 to 299).
#pragma once

#include <string>

#include "animation/AnimGlobals.h"
#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

namespace benchtext {

constexpr int kCharacters = 100;
constexpr int kFrames = 300;

// The block's characters in lines of 25, each its own extruded object.
inline void buildText(SceneX& scene, qrArrayClass<Object*>& objects) {
  auto* block = new TextBlock(&scene, "text");
  const std::string words = "The quick brown fox jumps over the lazy dog ";
  for (int i = 0; i < kCharacters; ++i) {
    auto* c = new TextChar;
    c->code = static_cast<unsigned char>(words[static_cast<size_t>(i) % words.size()]);
    block->AddChar(c);
    const std::string name = std::string(1, 'c').append(std::to_string(i));
    new ProfileT(&scene, ("p" + name).c_str(), block, i);
    auto* object = new ObjectX(&scene, name.c_str());
    object->setFaceProfile(("p" + name).c_str());
    object->localTransform().setTranslation(Vector3(12.0 * (i % 25), -30.0 * (i / 25), 0));
    objects.add(object);
  }
  for (int line = 0; line < kCharacters; line += 25) block->AddLineStart(line);
}

// The text and its track in the scene; null when the track cannot be built.
inline AnimTrack* buildTextTrack(SceneX& scene) {
  qrArrayClass<Object*> objects;
  buildText(scene, objects);
  auto* track = new AnimTrack(&scene, "text track", AnimTrack::kObjectTrack);
  track->setObjectList(objects);
  qrArrayClass<Camera*> noCameras;
  const bool built = track->addSegment(objects, noCameras, AnimTrack::kPose, 0, 99) == 0 &&
                     track->addSegment(objects, noCameras, AnimTrack::kTransition, 100, 199) == 1 &&
                     track->addSegment(objects, noCameras, AnimTrack::kPose, 200, 299) == 2;
  if (!built) return nullptr;
  auto* ring = dynamic_cast<AnimPose*>(track->getSegment(2));
  ring->getSettings().distributeType = AnimPoseSettings::eCircleY;
  ring->getSettings().distributeSize = 200;
  ring->cacheDirty = true;
  return track;
}

// The track as buildTextTrack makes it, with the scene's frames ending at
// the track's last; false when the track cannot be built.
inline bool buildTimedTextTrack(SceneX& scene) {
  if (!buildTextTrack(scene)) return false;
  if (auto* timing = dynamic_cast<AnimGlobals*>(scene.getAnimGlobals())) timing->setFrameEnd(kFrames - 1);
  return true;
}

}  // namespace benchtext
