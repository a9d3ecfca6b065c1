/*
 * Passes each mouse event to the toolkit base first and then tells TorvaInteraction, returning
 * true whatever the base answered. The check box and the knob pair every press with a release; the
 * menu reports its press alone, once the base has returned.
 */
#include "ui/setup/TorvaInteractionControls.h"

#include "ui/setup/TorvaInteraction.h"

bool TorvaCheckboxControl::OnMouseDown(qrEvent& event) {
  qrCheckbox::OnMouseDown(event);
  TorvaInteraction::ControlPressed();
  return true;
}

bool TorvaCheckboxControl::OnMouseUp(qrEvent& event) {
  qrCheckbox::OnMouseUp(event);
  TorvaInteraction::ControlReleased();
  return true;
}

bool TorvaDirectionKnobControl::OnMouseDown(qrEvent& event) {
  qrDirectionKnob::OnMouseDown(event);
  TorvaInteraction::ControlPressed();
  return true;
}

bool TorvaDirectionKnobControl::OnMouseUp(qrEvent& event) {
  qrDirectionKnob::OnMouseUp(event);
  TorvaInteraction::ControlReleased();
  return true;
}

bool TorvaMenuControl::OnMouseDown(qrEvent& event) {
  qrMenu::OnMouseDown(event);
  TorvaInteraction::MakeSureWeAreOnSegmentFirstFrame();
  return true;
}
