// qrTabbedWindow: a window that keeps a tab order of its controls and moves
// the keyboard focus along it when a control reports Tab (message 2),
// backwards with Shift.
#pragma once

#include "core/qrArrayClass.h"
#include "ui/toolkit/qrWindow.h"

class qrControl;

class qrTabbedWindow : public qrWindow {
 public:
  // Does not create the platform window: the concrete dialogs do.
  qrTabbedWindow(qrRect& rect, qrWindow* parent, char* name, bool visible = true, bool modalDialog = false,
                 bool documentWindow = false, bool noPlatformWindow = false, bool zoomBox = false);
  ~qrTabbedWindow() override = default;

  // Moves the focus on message 2; false for every other message, so that
  // derived windows handle their own commands after it.
  bool OnCommand(qrEvent& event) override;
  // 0 when appended; -1 for null or an identifier already in the order.
  virtual long AddTabControl(qrControl* control);

  int TabControlCount() const { return m_TabOrder.count; }

 private:
  qrArrayClass<qrControl*> m_TabOrder;  // not owned
};
