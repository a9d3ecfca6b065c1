// qrDropper: the eyedropper button. Its click starts a colour pick: the next
// press anywhere samples the screen under the pointer into the bound colour
// swatch while the button is held, and the release ends it.
#pragma once

#include "ui/toolkit/qrPictureButton.h"

class qrColorControl;

class qrDropper : public qrPictureButton {
 public:
  static constexpr long kOffPicture = 20267;
  static constexpr long kOnPicture = 20268;
  static constexpr long kDisabledPicture = 20852;
  static constexpr short kPickCursor = 128;

  qrDropper(qrRect& rect, qrWindow* parent, long commandId, qrColorControl* target);
  ~qrDropper() override = default;

  void Initialize() override;
  // Runs the colour pick, then sends the code.
  void SendControlMessage(long code, e_qrEventTypes type) override;

 private:
  qrColorControl* m_Target = nullptr;
};
