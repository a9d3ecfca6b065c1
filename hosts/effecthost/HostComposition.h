// The composition the effect host makes for a scene file: the scene's
// render size, its animation's frame rate, and a duration that covers the
// frames its animation segments play (from the timeline's start to the
// last segment's last frame; one frame without segments). The host reads
// these from the scene's text as a host reads its own project, without the
// plug-in.
#pragma once

#include <string>

struct HostComposition {
  long width = 320;
  long height = 240;
  double framesPerSecond = 30.0;
  long frames = 1;
};

// Values that are missing, unreadable or out of range keep the defaults;
// sides are at most kMaxSide and the duration at most kMaxFrames.
HostComposition CompositionFromSceneText(const std::string& text);

constexpr long kMaxCompositionSide = 8192;
constexpr long kMaxCompositionFrames = 100000;
