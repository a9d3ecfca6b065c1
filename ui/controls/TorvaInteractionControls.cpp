/*
 * Surrounds the toolkit controls' mouse handling with the playback hold and the frame move. The
 * check box and the knob let their base take the press first, while the slider, rotation and scale
 * controls share two templates that hold first. On release the base runs before the hold is
 * lifted, so its last work still happens under the hold. Every handler answers true, whatever its
 * base returned.
 */
#include "ui/controls/TorvaInteractionControls.h"

#include "ui/controls/TorvaInteraction.h"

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
  // A hold taken here would have nothing to lift it, since this class does not override OnMouseUp.
  TorvaInteraction::MakeSureWeAreOnSegmentFirstFrame();
  return true;
}

namespace {

// A value control's press: the hold and the frame first, then the base.
template <class Base>
bool pressValueControl(Base& control, qrEvent& event) {
  TorvaInteraction::ControlPressed();
  // The qualified name calls the base's handler directly. A plain virtual call would come back to
  // the override that called this template and recurse without end.
  control.Base::OnMouseDown(event);
  return true;
}

template <class Base>
bool releaseValueControl(Base& control, qrEvent& event) {
  control.Base::OnMouseUp(event);
  TorvaInteraction::ControlReleased();
  return true;
}

}  // namespace

bool TorvaSliderControl::OnMouseDown(qrEvent& event) { return pressValueControl<qrSlider>(*this, event); }
bool TorvaSliderControl::OnMouseUp(qrEvent& event) { return releaseValueControl<qrSlider>(*this, event); }

bool TorvaRotationControl::OnMouseDown(qrEvent& event) { return pressValueControl<qrRotation>(*this, event); }
bool TorvaRotationControl::OnMouseUp(qrEvent& event) { return releaseValueControl<qrRotation>(*this, event); }
bool TorvaRotationControl::OnMouseMove(qrEvent& event) {
  qrRotation::OnMouseMove(event);
  return true;
}

bool TorvaScaleControl::OnMouseDown(qrEvent& event) { return pressValueControl<qrScale>(*this, event); }
bool TorvaScaleControl::OnMouseUp(qrEvent& event) { return releaseValueControl<qrScale>(*this, event); }
bool TorvaScaleControl::OnMouseMove(qrEvent& event) {
  qrScale::OnMouseMove(event);
  return true;
}
