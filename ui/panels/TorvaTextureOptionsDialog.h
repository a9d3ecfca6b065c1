// TorvaTextureOptionsDialog: how a movie map follows the scene's time: the
// scene time at which the movie starts (as timecode), holding its first
// frame before that time, its last frame after its end, and looping. OK
// writes the four values into the map (no undo step); Cancel writes
// nothing.
#pragma once

#include "ui/toolkit/qrTabbedWindow.h"

class ImageMap;
class qrButton;
class qrCaption;
class qrCheckbox;
class qrEditField;

class TorvaTextureOptionsDialog : public qrTabbedWindow {
 public:
  enum eCommand : long {
    kOK = 1,
    kCancel = 2,
    kStartTime = 3,
    kHoldFirstFrame = 4,
    kHoldLastFrame = 5,
    kLoop = 6,
  };
  static constexpr long kWidth = 180;
  static constexpr long kHeight = 150;

  TorvaTextureOptionsDialog(qrRect& rect, const char* title, ImageMap* map);
  ~TorvaTextureOptionsDialog() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  // Return and Enter press OK while the dialog has the focus, otherwise
  // they take the focus back to it (committing the field).
  bool OnKeyDown(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  void Initialize() override;

  bool Accepted() const { return m_Accepted; }
  qrEditField* StartTimeField() const { return m_StartTimeField; }
  qrCheckbox* HoldFirstFrameBox() const { return m_HoldFirstFrameBox; }
  qrCheckbox* HoldLastFrameBox() const { return m_HoldLastFrameBox; }
  qrCheckbox* LoopBox() const { return m_LoopBox; }
  qrButton* OKButton() const { return m_OkButton; }
  qrButton* CancelButton() const { return m_CancelButton; }

 private:
  ImageMap* m_ImageMap = nullptr;
  qrButton* m_OkButton = nullptr;
  qrButton* m_CancelButton = nullptr;
  qrCaption* m_StartTimeCaption = nullptr;
  qrEditField* m_StartTimeField = nullptr;
  qrCheckbox* m_HoldFirstFrameBox = nullptr;
  qrCheckbox* m_HoldLastFrameBox = nullptr;
  qrCheckbox* m_LoopBox = nullptr;
  bool m_Accepted = false;
};

// Runs the dialog for the map: true when OK wrote the values, false on
// Cancel, without a map, and in non-interactive use (nothing shown).
bool GetTextureOptions(ImageMap* map);
