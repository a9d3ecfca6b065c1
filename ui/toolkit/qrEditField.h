// qrEditField: the single-field text entry drawn as a sunken box, edited
// through the text engine. It reports to its parent when the user commits a
// value (Enter, Return, Tab or leaving the field): 0 text changed, 1
// committed, 2 Tab. Numbers go in as "%d" / "%g" and come back with atoi /
// atof. An emptied field that must not be empty gets its last text back.
#pragma once

#include <string>

#include "platform/quickdraw/GWorld.h"
#include "platform/toolbox/TextEdit.h"
#include "ui/toolkit/qrControl.h"

class qrEditField : public qrControl {
 public:
  // The texts the field hands out through char buffers are at most this
  // long with their NUL (the buffers its callers read into).
  static constexpr int kTextSize = 256;

  qrEditField(qrRect& rect, qrWindow* parent, long commandID, bool numeric = false, bool returnInserts = false,
              bool largeFont = false, bool upperCase = false, bool noWrap = false, bool ignored = false,
              bool styled = false, bool allowEmpty = false, bool quietEnter = false);
  ~qrEditField() override;

  long GetCopyPasteType() override { return 0x54455854; }  // 'TEXT'
  void GetWinTypeName(char* buf) override;
  void SetWindowRect(qrRect& rect) override;
  void Activate(bool force) override;
  void ShowWindow() override;
  void HideWindow() override;
  bool OnPaint(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  bool OnKeyDown(qrEvent& event) override;
  void OnIdle() override;
  bool AcceptsFocus() override { return true; }
  void KillFocus() override;
  bool ActivateNext() override;
  bool ActivatePrev() override;
  void OnMouseEnter(qrPoint&) override {}
  void OnMouseLeave(qrPoint&) override {}

  // Sets the text, the revert and the committed text; sends nothing.
  virtual void SetText(const char* text);
  virtual void SetInt(int value);
  virtual void SetFloat(double value);
  // At most kTextSize - 1 characters and a NUL.
  virtual void GetText(char* out);
  virtual int GetInt();
  virtual double GetFloat();
  virtual void TextChanged();
  virtual void OnEnterKey();
  virtual void OnEscapeKey();
  virtual bool IsActive();
  virtual void SetAlwaysSendOnKillFocus(bool on) { m_AlwaysReport = on; }
  virtual void SetCRLimit(int limit);
  virtual int GetCRLimit() { return m_LineLimitOn ? m_LineLimit : 0; }
  virtual void SetSendSpacesToParent(bool on) { m_SendSpaces = on; }
  virtual bool GetSendSpacesToParent() { return m_SendSpaces; }
  virtual void DoPaint(qrDevice& device);
  virtual TEHandle* GetEditHandle() { return &m_TE; }

  // The whole text, however long.
  std::string Text() const;
  const std::string& RevertText() const { return m_RevertText; }
  const std::string& CommittedText() const { return m_CommittedText; }

 private:
  // Prepares the window's port for the text engine: origin 0, 0, clip to the
  // field, the field's font and colours; RestorePort undoes it.
  void FixPort();
  void RestorePort();
  void Update();
  void SelectAll();
  // The field's rectangle in its top window's coordinates.
  qrRect WindowRect();
  void SendCode(long code);
  // A text that must not be empty gets the revert text back; either way the
  // revert text becomes the current one.
  void GuardEmptyText();

  TEHandle m_TE = nullptr;
  std::string m_RevertText, m_CommittedText;
  bool m_Offscreen = false;
  bool m_LineLimitOn = false;
  int m_LineLimit = 0;
  bool m_Numeric, m_ReturnInserts, m_LargeFont, m_UpperCase, m_NoWrap, m_Styled, m_AllowEmpty, m_QuietEnter;
  bool m_AlwaysReport = false;
  bool m_SendSpaces = false;

  // Port state saved by FixPort.
  CGrafPtr m_SavedPort = nullptr;
  GDHandle m_SavedDevice = nullptr;
  RgnHandle m_SavedClip = nullptr;
  Point m_SavedOrigin{0, 0};
  int16_t m_SavedFont = 0, m_SavedSize = 0, m_SavedFace = 0;
  RGBColor m_SavedFore{0, 0, 0}, m_SavedBack{0xFFFF, 0xFFFF, 0xFFFF};
};
