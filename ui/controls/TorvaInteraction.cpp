/*
 * Forwards the pane controls' requests to the animation window, which is looked up again on each
 * call so that no pointer to it is kept between calls.
 */
#include "ui/controls/TorvaInteraction.h"

#include "app/TorvaApp.h"
#include "app/tracks/TorvaAnimEditorLink.h"

namespace {

TorvaAnimEditorLink* animWindow() {
  TorvaApp* app = GetApp();
  return app ? app->trackManager.GetEditor() : nullptr;
}

}  // namespace

namespace TorvaInteraction {

void PauseDuringInteraction() {
  if (TorvaAnimEditorLink* window = animWindow()) window->PauseDuringInteraction();
}

void UnPauseDuringInteraction() {
  if (TorvaAnimEditorLink* window = animWindow()) window->UnPauseDuringInteraction();
}

void MakeSureWeAreOnSegmentFirstFrame() {
  if (TorvaAnimEditorLink* window = animWindow()) window->MakeSureWeAreOnSegmentFirstFrame();
}

void ControlPressed() {
  // Playback is held before the frame is moved, so that it does not carry the frame onward again.
  PauseDuringInteraction();
  MakeSureWeAreOnSegmentFirstFrame();
}

void ControlReleased() { UnPauseDuringInteraction(); }

}  // namespace TorvaInteraction
