// TorvaValueDialog: the small modal dialog that asks for one value (a new
// name, a frame rate, a number of passes), and the three prompts built on
// it. Each prompt answers whether OK ended it; Cancel, and non-interactive
// use, where nothing is shown, give the default back.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ui/toolkit/qrTabbedWindow.h"

class qrButton;
class qrCaption;
class qrEditField;

class TorvaValueDialog : public qrTabbedWindow {
 public:
  enum eCommand : long { kFieldID = 2, kOKID = 3, kCancelID = 4 };
  static constexpr long kMinWidth = 150;
  static constexpr long kHeight = 68;

  // The rectangle is replaced by the dialog's own size (the prompt's width
  // and the field's decide it), centred a little above the screen's middle.
  TorvaValueDialog(qrRect& rect, const char* title, const char* prompt, int fieldWidth);
  ~TorvaValueDialog() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  // Escape and Command-period act as Cancel, Return and Enter as OK.
  bool OnKeyDown(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  // Shows the dialog with the text in its field and runs it modally; true
  // when OK ended it.
  bool Run(const char* text);
  // The field's whole text.
  std::string FieldText() const;

  bool Result() const { return m_Result; }
  qrCaption* PromptCaption() const { return m_Prompt.get(); }
  qrEditField* Field() const { return m_Field.get(); }
  qrButton* OKButton() const { return m_OK.get(); }
  qrButton* CancelButton() const { return m_Cancel.get(); }

 private:
  std::unique_ptr<qrCaption> m_Prompt;
  std::unique_ptr<qrEditField> m_Field;
  std::unique_ptr<qrButton> m_OK;
  std::unique_ptr<qrButton> m_Cancel;
  bool m_Result = false;
};

// The field's text into result, cut to resultSize bytes with its NUL. On
// Cancel result receives the default text (nothing is copied when the two
// are the same buffer).
bool GetTextValue(const char* title, const char* prompt, int fieldWidth, const char* defaultText, char* result,
                  size_t resultSize);
// The default shown as "%d"; OK reads the text as atoi does (12abc is 12,
// abc is 0); Cancel gives the default.
bool GetIntValue(const char* title, const char* prompt, int fieldWidth, int defaultValue, int* value);
// The default shown as "%g"; OK reads the text as atof does.
bool GetFloatValue(const char* title, const char* prompt, int fieldWidth, double defaultValue, double* value);
