// The check box, angle knob and pop-up menu of the animation window's
// panes: each behaves as its toolkit base and, while the user works it,
// holds playback and moves the current frame to the first frame of the
// selected segment, so that the edit is seen where it applies.
#pragma once

#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrDirectionKnob.h"
#include "ui/toolkit/qrMenu.h"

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
