// The check box, angle knob, pop-up menu, slider, rotation ball and scale
// cube of the Set-Up window's panels and the animation window's panes: each
// behaves as its toolkit base and, while the user works it, holds playback
// and moves the current frame to the first frame of the selected segment,
// so that the edit is seen where it applies.
#pragma once

#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrDirectionKnob.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrRotation.h"
#include "ui/toolkit/qrScale.h"
#include "ui/toolkit/qrSlider.h"

class TorvaCheckboxControl : public qrCheckbox {
 public:
  TorvaCheckboxControl(qrRect& rect, qrWindow* parent, const char* title, long commandId, bool boxAtLeft, bool radio,
                       qrColor* textColour)
      : qrCheckbox(rect, parent, title, commandId, boxAtLeft, radio, textColour) {}

  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
};

class TorvaDirectionKnobControl : public qrDirectionKnob {
 public:
  TorvaDirectionKnobControl(const char* title, qrRect& rect, qrWindow* parent, long commandId, double startValue,
                            double endValue, bool doubleKnob, bool withFields)
      : qrDirectionKnob(title, rect, parent, commandId, startValue, endValue, doubleKnob, withFields) {}

  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
};

// The pop-up runs its whole choice inside the press, so it holds nothing:
// the choice goes to the parent, then the frame moves.
class TorvaMenuControl : public qrMenu {
 public:
  // The pop-up opens where the parent's local coordinates put it.
  TorvaMenuControl(qrRect& rect, qrWindow* parent, long commandId, bool systemFont, bool leftAlignedLabel, bool subMenu,
                   qrColor* colour)
      : qrMenu(rect, parent, commandId, systemFont, leftAlignedLabel, subMenu, colour, true) {}

  bool OnMouseDown(qrEvent& event) override;
};

// The value controls hold playback and move the frame before their base
// sees the press: a press beside the thumb changes the value at once, and
// that change belongs to the segment's first frame, not to the frame that
// was playing.
class TorvaSliderControl : public qrSlider {
 public:
  TorvaSliderControl(const char* title, qrRect& rect, qrWindow* parent, long commandId, double minimum, double maximum,
                     double value, long decimals, qrSlider::eTextPos textPos, bool withFields, bool logScale,
                     bool doubleSlider, bool crossover, int value2, bool middleDragBar)
      : qrSlider(title, rect, parent, commandId, minimum, maximum, value, decimals, textPos, withFields, logScale,
                 doubleSlider, crossover, value2, middleDragBar) {}

  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
};

// The flag before withFields is taken for the callers' sake and not used.
class TorvaRotationControl : public qrRotation {
 public:
  TorvaRotationControl(const char* title, qrRect& rect, qrWindow* parent, long commandId, double x, double y, double z,
                       int captionWidth, bool /*unused*/, bool withFields)
      : qrRotation(title, rect, parent, commandId, x, y, z, captionWidth, withFields) {}

  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
};

class TorvaScaleControl : public qrScale {
 public:
  TorvaScaleControl(const char* title, qrRect& rect, qrWindow* parent, long commandId, double x, double y, double z,
                    bool /*unused*/, bool withFields)
      : qrScale(title, rect, parent, commandId, x, y, z, withFields) {}

  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
};
