/*
 * Asks the user for one value in a small modal dialog and hands it back as text, an int or a
 * double. GetTextValue, GetIntValue and GetFloatValue all go through askValue, which builds a
 * TorvaValueDialog on the stack, runs it and copies the field's text out before the dialog is
 * destroyed. Button clicks and dialog keys both end in OnCommand, which records the outcome in
 * m_Result and posts the quit message that ends the modal loop. The number prompts only add
 * formatting before the run and parsing after it.
 */
#include "ui/panels/TorvaValueDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/toolbox/Dialogs.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrPaintDevice.h"

namespace {

// The field hands the dialog's keys (Return, Enter, Escape, Command-period)
// to the dialog instead of keeping them, so that they end the prompt even
// while the user types.
class PromptField : public qrEditField {
 public:
  PromptField(qrRect& rect, qrWindow* parent) : qrEditField(rect, parent, TorvaValueDialog::kFieldID) {}
  bool OnKeyDown(qrEvent& event) override {
    if (platform::dialogKeyButton(static_cast<char>(event.m_Key), event.m_CommandDown) !=
            platform::DialogKeyButton::None &&
        m_Parent)
      return m_Parent->OnKeyDown(event);
    return qrEditField::OnKeyDown(event);
  }
};

// Measures in the small font that the prompt's caption is later built with, so the layout can be
// computed before the caption exists. A null prompt measures as an empty string.
long promptWidth(qrWindow* window, const char* prompt) {
  qrPaintDevice device(window);
  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  const long width = device.DeviceGetTextWidth(prompt ? prompt : "");
  font.DeselectObjectFromDevice();
  return width;
}

char noName[] = "";

// Runs one prompt: the typed text when OK ended it; nothing in quiet use.
bool askValue(const char* title, const char* prompt, int fieldWidth, const char* shown, std::string& typed) {
  if (!TorvaWindowsMayShow()) return false;
  qrRect rect(0, 0, 300, 100);
  TorvaValueDialog dialog(rect, title, prompt, fieldWidth);
  if (!dialog.Run(shown)) return false;
  typed = dialog.FieldText();
  return true;
}

// Copies at most size - 1 bytes and always terminates: "hello" into a buffer of 4 becomes "hel".
// Null text gives an empty string. memmove is used because the default text may overlap the result
// buffer.
void copyCut(char* out, size_t size, const char* text) {
  if (!out || size == 0 || out == text) return;
  const size_t n = std::min(std::strlen(text ? text : ""), size - 1);
  if (n) std::memmove(out, text, n);
  out[n] = 0;
}

// A number prompt: the default shown in the format; OK reads the text with
// parse, Cancel gives the default.
template <class T, class Parse>
bool askNumber(const char* title, const char* prompt, int fieldWidth, const char* format, T defaultValue, T* value,
               Parse parse) {
  char shown[64];
  std::snprintf(shown, sizeof shown, format, defaultValue);
  std::string typed;
  const bool ok = askValue(title, prompt, fieldWidth, shown, typed);
  // value may be null when the caller only wants to know which button ended the prompt.
  if (value) *value = ok ? parse(typed.c_str()) : defaultValue;
  return ok;
}

}  // namespace

// The window is created before the prompt is measured, because promptWidth opens a paint device on
// it; the final size is known only afterwards, hence the resize.
TorvaValueDialog::TorvaValueDialog(qrRect& rect, const char* title, const char* prompt, int fieldWidth)
    : qrTabbedWindow(rect, nullptr, noName, false, true) {
  SetWindowName(title ? title : "");
  DoWindowCreate();
  const long t = promptWidth(this, prompt);
  // The 30 is three gaps of 10: left of the prompt, between prompt and field, and right of the
  // field. A prompt 60 wide with a field of 80 gives 170; the buttons, centred on the quarter
  // points, then start at 12 and 97.
  const long width = std::max(kMinWidth, fieldWidth + t + 30);
  rect = qrRect(0, 0, width, kHeight);
  ResizeWindow(static_cast<int>(width), static_cast<int>(kHeight));
  CenterTopWindowHigher();
  qrRect r = TorvaRect(10, 12, t + 10, 12);
  m_Prompt = std::make_unique<qrCaption>(r, this, prompt ? prompt : "", qrCaption::eSmallFont, 1);
  r = TorvaRect(t + 20, 10, fieldWidth, 18);
  m_Field = std::make_unique<PromptField>(r, this);
  r = TorvaRect(static_cast<long>(width * 0.25 - 30), 38, 60, 20);
  m_Cancel = std::make_unique<qrButton>(r, this, "Cancel", kCancelID);
  r = TorvaRect(static_cast<long>(width * 0.75 - 30), 38, 60, 20);
  m_OK = std::make_unique<qrButton>(r, this, "OK", kOKID);
}

TorvaValueDialog::~TorvaValueDialog() {
  m_Prompt.reset();
  m_Field.reset();
  m_OK.reset();
  m_Cancel.reset();
}

void TorvaValueDialog::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaValueDialog"); }

// Commands from other senders, such as the field itself, are swallowed without ending the dialog.
bool TorvaValueDialog::OnCommand(qrEvent& event) {
  if (event.m_SenderID == kOKID || event.m_SenderID == kCancelID) {
    m_Result = event.m_SenderID == kOKID;
    qrEvent::PostQuitMessage();
  }
  return true;
}

bool TorvaValueDialog::OnKeyDown(qrEvent& event) {
  // The key is turned into a command from the matching button and sent through OnCommand, so a key
  // and a click end the dialog by the same path.
  qrEvent command = event;
  command.m_EventType = eEventCommand;
  command.m_Message = 0;
  switch (platform::dialogKeyButton(static_cast<char>(event.m_Key), event.m_CommandDown)) {
    case platform::DialogKeyButton::Default: command.m_SenderID = kOKID; break;
    case platform::DialogKeyButton::Cancel: command.m_SenderID = kCancelID; break;
    case platform::DialogKeyButton::None: return false;
  }
  OnCommand(command);
  return true;
}

bool TorvaValueDialog::OnPaint(qrEvent&) { return TorvaPaintDialogBackground(*this); }

bool TorvaValueDialog::Run(const char* text) {
  m_Field->SetText(text ? text : "");
  ShowWindow();
  SetFocusWindow(this);
  m_Field->Activate(true);
  // Cleared before the loop, so that a run ended without a button counts as Cancel and a second
  // run does not inherit the first one's answer.
  m_Result = false;
  TorvaRunModal(*this);
  HideWindow();
  return m_Result;
}

std::string TorvaValueDialog::FieldText() const { return m_Field->Text(); }

bool GetTextValue(const char* title, const char* prompt, int fieldWidth, const char* defaultText, char* result,
                  size_t resultSize) {
  std::string typed;
  if (askValue(title, prompt, fieldWidth, defaultText, typed)) {
    copyCut(result, resultSize, typed.c_str());
    return true;
  }
  copyCut(result, resultSize, defaultText);
  return false;
}

bool GetIntValue(const char* title, const char* prompt, int fieldWidth, int defaultValue, int* value) {
  return askNumber(title, prompt, fieldWidth, "%d", defaultValue, value, [](const char* t) { return std::atoi(t); });
}

bool GetFloatValue(const char* title, const char* prompt, int fieldWidth, double defaultValue, double* value) {
  return askNumber(title, prompt, fieldWidth, "%g", defaultValue, value, [](const char* t) { return std::atof(t); });
}
