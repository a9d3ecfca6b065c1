// The example title's animation, three poses and the transitions between
// them: the characters start scattered, small and unseen, fly in one after
// another on arched paths while they fade in, hold the title, and then the
// whole title turns about its centre and holds there.
#pragma once

class SceneX;

struct TitleAnimationFrames {
  int scatteredEnd = 4;  // the scattered pose: frames 0 to this
  int flightEnd = 26;    // the flight in: the frame after that to this
  int titleEnd = 34;     // the title held: the frame after that to this
  int turnEnd = 48;      // the turn: the frame after that to this
  int turnedEnd = 56;    // the turned title held: the frame after that to this
};

// The turned pose's turn of the whole title about its centre, in degrees
// about x and y.
constexpr double kTitleTurnX = 12.0;
constexpr double kTitleTurnY = -28.0;

// Adds the track over every object of the title scene (the animation's
// member kinds must be set up). False when the track could not be built.
bool addTitleAnimation(SceneX& scene, const TitleAnimationFrames& frames = TitleAnimationFrames());
