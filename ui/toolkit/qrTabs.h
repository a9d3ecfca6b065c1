// qrTabs: the tab strip. Each tab is a picture of the whole strip showing
// that tab selected; the current tab's picture is drawn. A release reports
// the index of the tab under the mouse as message 19's value.
#pragma once

#include "core/qrArrayClass.h"
#include "ui/toolkit/qrControl.h"

class qrPicture;

class qrTabs : public qrControl {
 public:
  // The event type the tab index is sent with.
  static constexpr e_qrEventTypes kTabEventType = eEventPlatform;

  qrTabs(qrRect& rect, qrWindow* parent, long controlID);
  ~qrTabs() override;

  bool OnPaint(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  void Initialize() override;

  // pictureID 0 adds nothing.
  virtual void AddTab(long pictureID, long width);
  // No range check: an index outside the tabs shows no picture.
  virtual void SetCurrentTab(long index);

  long GetCurrentTab() const { return m_CurrentTab; }
  int TabCount() const { return m_Tabs.count; }
  // The tab a release at x picks, -1 beyond the last.
  long TabAt(long x) const;

 private:
  struct TabRecord {
    qrPicture* picture;  // owned
    long width;
  };
  qrArrayClass<TabRecord*> m_Tabs;
  long m_CurrentTab = -1;
};
