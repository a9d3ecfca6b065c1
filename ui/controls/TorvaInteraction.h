// What the animation window's pane controls do while the user works them:
// hold playback and show the frame the edit applies to. They reach the
// animation window through the track manager of the current application,
// and do nothing while no animation window exists.
#pragma once

namespace TorvaInteraction {

// Playback holds until UnPauseDuringInteraction.
void PauseDuringInteraction();
void UnPauseDuringInteraction();
// The current frame becomes the first frame of the primary selected
// segment of the first track that has one; nothing without one.
void MakeSureWeAreOnSegmentFirstFrame();

// A pane control's press, after its base handled it whatever it did
// (disabled controls too): playback holds and the frame moves; its
// release lifts the hold.
void ControlPressed();
void ControlReleased();

}  // namespace TorvaInteraction
