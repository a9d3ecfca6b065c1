/*
 * Wraps a TextEdit record as a control. Keys, clicks, idling and painting reach TextEdit between
 * FixPort and RestorePort, which set up the port and put it back. Two strings decide what the
 * parent hears: m_CommittedText is the text last set or reported, so a difference means an
 * unreported edit, and m_RevertText is what an emptied or escaped field returns to. Enter, Tab and
 * loss of focus pass through GuardEmptyText before they report. The text rectangles are in global
 * window coordinates, not the client's.
 */
#include "ui/toolkit/qrEditField.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "platform/toolbox/Scrap.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPlatformValues.h"
#include "ui/toolkit/qrShapes.h"

namespace {

constexpr int kHiddenOffset = 10000;
constexpr int16_t kSmallSize = 9, kLargeSize = 13;
// TextEdit stops a selection at the last character, so its largest position selects to the end.
constexpr int32_t kSelectAllEnd = 32767;

void offsetRect(Rect& r, int d) {
  r.left = static_cast<int16_t>(r.left + d);
  r.right = static_cast<int16_t>(r.right + d);
  r.top = static_cast<int16_t>(r.top + d);
  r.bottom = static_cast<int16_t>(r.bottom + d);
}

}  // namespace

qrEditField::qrEditField(qrRect& rect, qrWindow* parent, long commandID, bool numeric, bool returnInserts,
                         bool largeFont, bool upperCase, bool noWrap, bool, bool styled, bool allowEmpty,
                         bool quietEnter)
    : qrControl(rect, parent, "", commandID),
      m_Numeric(numeric),
      m_ReturnInserts(returnInserts),
      m_LargeFont(largeFont),
      m_UpperCase(upperCase),
      m_NoWrap(noWrap),
      m_Styled(styled),
      m_AllowEmpty(allowEmpty),
      m_QuietEnter(quietEnter) {
  DoWindowCreate();
  qrRect r = WindowRect();
  r.Inset(2, 2);
  Rect view = qrPlatformRect(r);
  Rect dest = view;
  // An edge far to the right leaves TextEdit no reason to wrap at the visible border.
  if (m_NoWrap) dest.right = 32767;
  // TENew takes its font settings from the current port, so the port is set up first.
  FixPort();
  m_TE = TENew(&dest, &view);
  RestorePort();
}

qrEditField::~qrEditField() { TEDispose(m_TE); }

void qrEditField::GetWinTypeName(char* buf) { std::strcpy(buf, "qrEditField"); }

qrRect qrEditField::WindowRect() {
  qrRect r;
  GetWindowRectGlobal(&r);
  return r;
}

// The old state is kept in members, one level deep, so calls must pair with RestorePort and not
// nest. With the origin at 0, 0 the global rectangle from WindowRect serves directly for clip and
// text.
void qrEditField::FixPort() {
  GetGWorld(&m_SavedPort, &m_SavedDevice);
  if (CGrafPtr port = GetPlatformPort()) SetGWorld(port, m_SavedDevice);
  CGrafPtr port = nullptr;
  GetPort(&port);
  if (!port) return;
  Rect bounds;
  GetPortBounds(port, &bounds);
  m_SavedOrigin = Point{bounds.top, bounds.left};
  SetOrigin(0, 0);
  m_SavedClip = NewRgn();
  GetClip(m_SavedClip);
  const Rect clip = qrPlatformRect(WindowRect());
  ClipRect(&clip);
  m_SavedFont = GetPortTextFont(port);
  m_SavedSize = GetPortTextSize(port);
  m_SavedFace = GetPortTextFace(port);
  TextFont(m_LargeFont ? int16_t(systemFont) : qrFont::SmallFontFamily());
  TextSize(m_LargeFont ? kLargeSize : kSmallSize);
  TextFace(normal);
  GetForeColor(&m_SavedFore);
  GetBackColor(&m_SavedBack);
  const RGBColor fore = IsDisabled() ? qrShapes::Grey(0x8888) : qrShapes::Grey(0);
  const RGBColor back = qrShapes::Grey(0xFFFF);
  RGBForeColor(&fore);
  RGBBackColor(&back);
}

void qrEditField::RestorePort() {
  CGrafPtr port = nullptr;
  GetPort(&port);
  // A non-null m_SavedClip is the sign that FixPort got far enough to change the port; the region
  // is owned here and freed once.
  if (port && m_SavedClip) {
    SetOrigin(m_SavedOrigin.h, m_SavedOrigin.v);
    SetClip(m_SavedClip);
    DisposeRgn(m_SavedClip);
    m_SavedClip = nullptr;
    TextFont(m_SavedFont);
    TextSize(m_SavedSize);
    TextFace(m_SavedFace);
    const RGBColor black = qrShapes::Grey(0), white = qrShapes::Grey(0xFFFF);
    RGBForeColor(&black);
    RGBBackColor(&white);
  }
  SetGWorld(m_SavedPort, m_SavedDevice);
}

std::string qrEditField::Text() const { return m_TE ? TEGetText(m_TE) : std::string(); }

void qrEditField::SendCode(long code) { SendControlMessage(code, eEventPlatform); }

// Moves both reference strings as well, so a text set by the program is not later taken for an
// edit. Null counts as empty.
void qrEditField::SetText(const char* text) {
  const std::string t = text ? text : "";
  m_RevertText = t;
  m_CommittedText = t;
  if (!m_TE) return;
  const std::string& now = TEGetText(m_TE);
  // A text that compares equal is left alone, which keeps the caret and selection and saves a
  // repaint.
  if (IdenticalText(now.data(), t.data(), static_cast<int32_t>(now.size()), static_cast<int32_t>(t.size()), nullptr) !=
      0) {
    TESetText(t.data(), static_cast<int32_t>(t.size()), m_TE);
    Update();
  }
}

void qrEditField::SetInt(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  SetText(text);
}

void qrEditField::SetFloat(double value) {
  char text[64];
  // Six significant digits: 123.4567 shows as 123.457, and GetFloat reads back the shown number.
  std::snprintf(text, sizeof text, "%g", value);
  SetText(text);
}

void qrEditField::GetText(char* out) {
  if (!out) return;
  const std::string t = Text();
  // The caller's buffer must hold kTextSize bytes; longer text is cut to leave room for the
  // terminator.
  const size_t n = t.size() < size_t(kTextSize) ? t.size() : size_t(kTextSize - 1);
  std::memcpy(out, t.data(), n);
  out[n] = 0;
}

int qrEditField::GetInt() {
  char text[kTextSize];
  GetText(text);
  // Reads the leading integer: 12.7 gives 12, and empty or non-numeric text gives 0.
  return std::atoi(text);
}

double qrEditField::GetFloat() {
  char text[kTextSize];
  GetText(text);
  return std::atof(text);
}

void qrEditField::TextChanged() {
  m_CommittedText = Text();
  SendCode(eMsgChanged);
}

bool qrEditField::IsActive() { return m_TE && (*m_TE)->active; }

void qrEditField::SetCRLimit(int limit) {
  m_LineLimitOn = true;
  m_LineLimit = limit;
}

void qrEditField::SelectAll() {
  FixPort();
  TEActivate(m_TE);
  TESetSelect(0, kSelectAllEnd, m_TE);
  RestorePort();
}

// An enabled field takes the focus either way, but text that is already active is reselected just
// when forced.
void qrEditField::Activate(bool force) {
  if (IsDisabled()) return;
  SetFocusWindow(this);
  if (!m_TE || (IsActive() && !force)) return;
  SelectAll();
}

bool qrEditField::ActivateNext() {
  if (IsActive()) return false;
  Activate(false);
  return true;
}

bool qrEditField::ActivatePrev() { return ActivateNext(); }

void qrEditField::GuardEmptyText() {
  // SetText also resets m_CommittedText, so an emptied field that held 12 goes back to 12 and then
  // counts as unchanged.
  if (Text().empty() && !m_AllowEmpty) SetText(m_RevertText.c_str());
  m_RevertText = Text();
}

void qrEditField::OnEnterKey() {
  GuardEmptyText();
  if (!m_QuietEnter) {
    SendCode(eMsgCommit);
    return;
  }
  // Losing the focus reports a changed text once; then the field takes it back.
  SetFocusWindow(GetMasterWindow());
  SetFocusWindow(this);
  if (m_TE) SelectAll();
}

void qrEditField::OnEscapeKey() {
  // After this the text equals m_CommittedText, so losing the focus reports nothing unless
  // m_AlwaysReport is set.
  SetText(m_RevertText.c_str());
  SetFocusWindow(GetMasterWindow());
  SetFocusWindow(this);
  if (m_TE) SelectAll();
}

void qrEditField::KillFocus() {
  GuardEmptyText();
  if (!m_TE) return;
  FixPort();
  TEDeactivate(m_TE);
  RestorePort();
  Update();
  const std::string text = Text();
  if (text != m_CommittedText) {
    // Stored before sending, so a handler that moves the focus again does not cause a second
    // report.
    m_CommittedText = text;
    SendCode(eMsgCommit);
  } else if (m_AlwaysReport && !IsHidden()) {
    SendCode(eMsgCommit);
  }
  InitCursor();
}

bool qrEditField::OnKeyDown(qrEvent& event) {
  if (!m_TE || IsDisabled()) return false;
  long key = event.m_Key;
  if ((key == kReturnCharCode && !m_ReturnInserts) || key == kEnterCharCode) {
    OnEnterKey();
    SetFocusWindow(GetMasterWindow());
    m_CommittedText = Text();
    Update();
    return true;
  }
  if (key == kReturnCharCode && m_LineLimitOn) {
    const std::string text = Text();
    // Counts the breaks already there: a limit of 2 allows two Returns, hence three lines.
    if (std::count(text.begin(), text.end(), '\r') >= m_LineLimit) return true;
  }
  if (key == kSpaceCharCode && m_SendSpaces) {
    SetFocusWindow(m_Parent);
    if (m_Parent) m_Parent->OnKeyDown(event);
    InitCursor();
    return true;
  }
  if (key == kTabCharCode) {
    // An emptied field gets its text back before the comparison, so that the
    // parent is never told of an empty value it must not take.
    GuardEmptyText();
    const std::string text = Text();
    if (text != m_CommittedText) {
      m_CommittedText = text;
      SendCode(eMsgCommit);
    }
    OnEnterKey();
    Update();
    // Sent after the commit so that the parent has the new value before it handles the Tab.
    SendCode(eMsgTab);
    InitCursor();
    return true;
  }
  const bool digitLike = (key >= '0' && key <= '9') || key == '.' || key == '-';
  // Codes up to the space pass, so Backspace and the arrow keys still work.
  if (m_Numeric && key > kSpaceCharCode && !digitLike) return true;
  if (event.m_CommandDown) {
    FixPort();
    if (key == 'v' || key == 'V') {
      // TextEdit pastes from its own scrap, so the system's is brought in first; copying goes the
      // other way through TEToScrap.
      TEFromScrap();
      if (m_Styled)
        TEStylePaste(m_TE);
      else
        TEPaste(m_TE);
    } else if (key == 'c' || key == 'C') {
      ClearCurrentScrap();
      TECopy(m_TE);
      TEToScrap();
    } else if (key == 'a' || key == 'A') {
      TESetSelect(0, kSelectAllEnd, m_TE);
    } else {
      TEKey(static_cast<int16_t>(key), m_TE);
    }
    RestorePort();
    return true;
  }
  if (m_UpperCase && key >= 'a' && key <= 'z') {
    key = key - 'a' + 'A';
    event.m_Key = key;
  }
  FixPort();
  TEKey(static_cast<int16_t>(key), m_TE);
  RestorePort();
  return true;
}

bool qrEditField::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return false;
  SetFocusWindow(this);
  if (!m_TE) return true;
  if (!IsActive()) {
    // The first click selects everything; a click in an active field places the caret.
    SelectAll();
    return true;
  }
  const qrRect r = WindowRect();
  // The client point is moved by the field's global corner to match the text rectangles: x 15 in a
  // field at 200 becomes 215.
  const Point at{qrCut16(event.m_Point.y() + r.Top()), qrCut16(event.m_Point.x() + r.Left())};
  FixPort();
  TEClick(at, event.m_ShiftDown, m_TE);
  RestorePort();
  return true;
}

bool qrEditField::OnDoubleClick(qrEvent& event) { return OnMouseDown(event); }

bool qrEditField::OnMouseUp(qrEvent& event) {
  m_SuppressClickMessage = true;
  qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  return false;
}

bool qrEditField::OnMouseMove(qrEvent& event) {
  if (IsDisabled() || IsHidden()) return false;
  if (PtInControl(event.m_Point))
    SetThemeCursor(kThemeIBeamCursor);
  else
    InitCursor();
  return false;
}

void qrEditField::OnIdle() {
  if (!m_TE || !IsActive() || IsHidden() || IsDisabled()) return;
  FixPort();
  TEIdle(m_TE);
  RestorePort();
}

void qrEditField::HideWindow() {
  qrControl::HideWindow();
  if (GetFocusWindow() == this) SetFocusWindow(nullptr);
  // m_Offscreen allows one shift per hide; a second would not be undone by the single shift back
  // in ShowWindow.
  if (m_TE && !m_Offscreen) {
    offsetRect((*m_TE)->destRect, -kHiddenOffset);
    offsetRect((*m_TE)->viewRect, -kHiddenOffset);
    m_Offscreen = true;
  }
}

void qrEditField::ShowWindow() {
  if (m_TE && m_Offscreen) {
    offsetRect((*m_TE)->destRect, kHiddenOffset);
    offsetRect((*m_TE)->viewRect, kHiddenOffset);
    m_Offscreen = false;
  }
  qrControl::ShowWindow();
}

void qrEditField::SetWindowRect(qrRect& rect) {
  qrControl::SetWindowRect(rect);
  if (!m_TE) return;
  const qrRect r = WindowRect();
  const Rect inner = qrPlatformRect(qrRect(r.Left() + 3, r.Top() + 2, r.Right() - 2, r.Bottom() - 2));
  (*m_TE)->destRect = inner;
  (*m_TE)->viewRect = inner;
  Update();
  // The rectangles were set afresh, so ShowWindow must not add the hiding offset to them.
  m_Offscreen = false;
}

void qrEditField::Update() { ForceWindowUpdate(); }

bool qrEditField::OnPaint(qrEvent&) {
  if (IsHidden()) return false;
  qrPaintDevice device(this);
  DoPaint(device);
  return false;
}

void qrEditField::DoPaint(qrDevice&) {
  qrRect c;
  GetClientRect(c);
  const long L = c.Left(), T = c.Top(), R = c.Right(), B = c.Bottom();
  const bool disabled = IsDisabled();
  qrRect inside = c;
  inside.Inset(1, 1);
  qrShapes::PaintRect(inside, qrShapes::Grey(0xFFFF));
  const qrColor frame(disabled ? qrColor::eUIShadow : qrColor::eUIBlack);
  // Right and bottom lie just outside the area, so the last pixel is one less.
  const long outline[] = {L, T, L, B - 1, R - 1, B - 1, R - 1, T, L, T};
  qrShapes::Polyline(outline, 5, qrShapes::Rgb(frame));
  const qrColor sunken(disabled ? qrColor::eUIShadow : qrColor::eUIDarkFace);
  const long upperEdge[] = {L + 1, B - 2, L + 1, T + 1, R - 2, T + 1};
  const long lowerEdge[] = {R - 2, T + 2, R - 2, B - 2, L + 2, B - 2};
  qrShapes::Polyline(upperEdge, 3, qrShapes::Rgb(sunken));
  qrShapes::Polyline(lowerEdge, 3, qrShapes::Rgb(qrColor(qrColor::eUIHighlight)));
  if (!m_TE) return;
  FixPort();
  // A copy, because the record sits behind a handle and may move in memory during the call.
  const Rect view = (*m_TE)->viewRect;
  TEUpdate(&view, m_TE);
  RestorePort();
}
