// TorvaLensDialog: the small modal dialog that asks the camera tab for a
// focal length of its own. Only a length the camera can take ends it with
// OK; anything else leaves it open for another try.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/toolkit/qrWindow.h"

class qrButton;
class qrCaption;
class qrEditField;

// The caller's answer: the length shown at first and, after OK, the one
// typed; ok is set only when the dialog ended with a valid length.
struct LensDialogRet {
  int32_t lensMM = 0;
  bool ok = false;
};

class TorvaLensDialog : public qrWindow {
 public:
  enum eCommand : long { kOKID = 1, kCancelID = 2, kFieldID = 3 };
  static constexpr int32_t kMinLensMM = 2;
  static constexpr int32_t kMaxLensMM = 10000;

  // Clears the answer's OK flag, shows its length in the field, centres
  // the dialog a little above the screen's middle and shows it; the caller
  // runs the modal loop and deletes it.
  TorvaLensDialog(qrRect& rect, const char* title, LensDialogRet* answer);
  ~TorvaLensDialog() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  qrEditField* Field() const { return m_Field.get(); }
  qrButton* OKButton() const { return m_OK.get(); }
  qrButton* CancelButton() const { return m_Cancel.get(); }
  qrCaption* Caption() const { return m_Caption.get(); }

 private:
  LensDialogRet* m_Answer;
  std::unique_ptr<qrButton> m_OK;
  std::unique_ptr<qrButton> m_Cancel;
  std::unique_ptr<qrCaption> m_Caption;
  std::unique_ptr<qrEditField> m_Field;
};
