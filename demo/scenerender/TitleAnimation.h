// The example title's animation: the characters start scattered, small
// and unseen, fly in one after another on arched paths while they fade in,
// and hold the title.
#pragma once

class SceneX;

struct TitleAnimationFrames {
  int scatteredEnd = 4;  // the scattered pose: frames 0 to this
  int flightEnd = 34;    // the transition: the frame after that to this
  int titleEnd = 47;     // the title held: the frame after that to this
};

// Adds the track over every object of the title scene (the animation's
// member kinds must be set up). False when the track could not be built.
bool addTitleAnimation(SceneX& scene, const TitleAnimationFrames& frames = TitleAnimationFrames());
