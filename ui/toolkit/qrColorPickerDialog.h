// qrColorPickerDialog: the toolkit's own modal colour dialog, which the
// colour swatch opens when no system picker is installed: a colour picker in HSV with
// numeric fields and an eyedropper, and the buttons OK and Cancel (Return
// and Enter stand for OK, Escape and Command-period for Cancel). It answers
// a 16-bit RGB colour.
#pragma once

#include <memory>

#include "platform/toolbox/ColorPicker.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrWindow.h"

class qrButton;
class qrColorOpacityPicker;

class qrColorPickerDialog : public qrWindow {
 public:
  enum eChildID : long { ePickerID = 100, eSpinID = 101, eOKID = 102, eCancelID = 103 };
  static constexpr int kWidth = 320, kHeight = 250;

  // A dialog centred on the screen, showing colour.
  explicit qrColorPickerDialog(const RGBColor& colour);
  ~qrColorPickerDialog() override;

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnKeyDown(qrEvent& event) override;

  // Runs the dialog until OK or Cancel: true for OK.
  bool Run();
  // The colour chosen: the one given until the picker changes it.
  RGBColor GetColor() const { return m_Colour; }
  qrColorOpacityPicker& Picker() { return *m_Picker; }

  // Runs a dialog on the record: on OK the record takes the colour and
  // counts as chosen; on Cancel it keeps the colour it was given.
  static OSErr Pick(NColorPickerInfo& info);

 private:
  qrColorPickerDialog(const RGBColor& colour, qrRect rect);
  void ApplySpin();
  void TakePickerColour();
  void Close(bool accepted);

  RGBColor m_Given;
  RGBColor m_Colour;
  qrColor m_Shown;
  std::unique_ptr<qrColorOpacityPicker> m_Picker;
  std::unique_ptr<qrButton> m_OK, m_Cancel;
  bool m_Accepted = false;
};

// Installs the dialog as the picker that NPickColor runs; tests may install
// their own answers over it (SetColorPicker). The colour swatch runs the
// dialog whenever no picker is installed, so programs need not call it.
void qrInstallColorPickerDialog();
