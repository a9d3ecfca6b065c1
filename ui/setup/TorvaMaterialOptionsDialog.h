// TorvaMaterialOptionsDialog: the settings only the line-drawing styles
// have. A wireframe material's lines may respond to the scene's lights and
// have a width; a hidden-line material may also fill its faces with a
// colour. OK writes the values straight into the material (no undo step);
// Cancel writes nothing.
#pragma once

#include "ui/toolkit/qrTabbedWindow.h"

class MaterialX;
class qrButton;
class qrCheckbox;
class qrColorControl;
class qrSlider;

class TorvaMaterialOptionsDialog : public qrTabbedWindow {
 public:
  enum eCommand : long {
    kOK = 1,
    kCancel = 2,
    kLineWidth = 3,
    kRespondToLighting = 4,
    kFillWithColor = 5,
    kFillColor = 6,
  };
  // The dialog's size for each line style (any other style has none).
  static constexpr long kWireframeWidth = 163, kHiddenLineWidth = 293, kHeight = 115;
  static constexpr double kMinLineWidth = 0.2, kMaxLineWidth = 20.0;

  // Builds the controls the material's style has and shows the dialog.
  TorvaMaterialOptionsDialog(qrRect& rect, const char* title, MaterialX* material);
  ~TorvaMaterialOptionsDialog() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  // Return and Enter press OK while the dialog has the focus, otherwise
  // they take the focus back to it (committing the number field).
  bool OnKeyDown(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  void Initialize() override;

  qrButton* OKButton() const { return m_OkButton; }
  qrButton* CancelButton() const { return m_CancelButton; }
  qrSlider* LineWidthSlider() const { return m_LineWidthSlider; }
  qrCheckbox* RespondToLightingBox() const { return m_RespondToLightingBox; }
  qrCheckbox* FillWithColorBox() const { return m_FillWithColorBox; }
  qrColorControl* FillColorControl() const { return m_FillColorControl; }

 private:
  void createLineControls(long right, long bottom);
  void createFillControls();
  void writeBack();

  MaterialX* m_Material = nullptr;
  qrButton* m_OkButton = nullptr;
  qrButton* m_CancelButton = nullptr;
  qrSlider* m_LineWidthSlider = nullptr;
  qrCheckbox* m_RespondToLightingBox = nullptr;
  qrCheckbox* m_FillWithColorBox = nullptr;
  qrColorControl* m_FillColorControl = nullptr;
};

// Runs the dialog for a wireframe or hidden-line material: true when it
// was shown (whether it ended with OK or Cancel); false for other styles,
// without a material and in non-interactive use, where nothing is shown or
// written.
bool GetMaterialOptions(MaterialX* material);
