// TorvaHelpDialog: a modal window showing one help picture with a "Close"
// button; the button or a click anywhere on the picture closes it.
#pragma once

#include <memory>

#include "ui/toolkit/qrWindow.h"

class qrButton;

class TorvaHelpDialog : public qrWindow {
 public:
  enum eCommand : long { kCloseID = 1 };
  static constexpr long kPictureID = 21023;
  static constexpr long kWidth = 633;
  static constexpr long kHeight = 376;

  // The picture becomes the background; "Close" sits at the rectangle's
  // top right. The dialog is centred a little above the screen's middle,
  // takes the focus and shows; the caller runs the modal loop.
  TorvaHelpDialog(qrRect& rect, const char* title, long pictureID);
  ~TorvaHelpDialog() override;

  // The Set-Up window's help, shown modally until closed; nothing in
  // non-interactive use.
  static void Run();

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  qrButton* CloseButton() const { return m_Close.get(); }

 private:
  std::unique_ptr<qrButton> m_Close;
};
