/*
 * Keeps a heap record of picture and width for each tab, draws the current one's picture, and on a
 * mouse release sends the index under it without selecting that tab itself: SetCurrentTab does
 * that.
 */
#include "ui/toolkit/qrTabs.h"

#include <cstdlib>

#include "core/Failure.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPicture.h"

qrTabs::qrTabs(qrRect& rect, qrWindow* parent, long controlID) : qrControl(rect, parent, "", controlID) {
  m_Tabs.step = 10;
  DoWindowCreate();
}

qrTabs::~qrTabs() {
  for (int i = m_Tabs.count - 1; i >= 0; --i) {
    delete m_Tabs.data[i]->picture;
    std::free(m_Tabs.data[i]);
  }
}

void qrTabs::Initialize() {
  qrControl::Initialize();
  m_CurrentTab = -1;
}

void qrTabs::AddTab(long pictureID, long width) {
  if (pictureID == 0) return;
  auto* record = static_cast<TabRecord*>(std::malloc(sizeof(TabRecord)));
  if (!record) throw Failure::allocation("tab record");
  // Cleared before the try block, so that the handler can delete it even when creating the picture
  // throws.
  record->picture = nullptr;
  record->width = width;
  try {
    record->picture = new qrPicture(pictureID);
    m_Tabs.add(record);
  } catch (...) {
    delete record->picture;
    std::free(record);
    throw;
  }
  UpdateWindow();
}

void qrTabs::SetCurrentTab(long index) {
  m_CurrentTab = index;
  ForceWindowUpdate();
}

bool qrTabs::OnPaint(qrEvent&) {
  if (m_CurrentTab < 0 || m_CurrentTab >= m_Tabs.count) return false;
  qrPicture* picture = m_Tabs.data[m_CurrentTab]->picture;
  if (!picture) return false;
  qrPaintDevice device(this);
  picture->DrawToDevice(&device, 0, 0);
  return false;
}

long qrTabs::TabAt(long x) const {
  // Tab i covers the sum of the widths before it + 1 up to the sum with its
  // own; the first also takes everything left of it.
  for (int i = 0; i < m_Tabs.count; ++i) {
    // With widths 50 and 60, x = 50 leaves 0 and picks tab 0; x = 51 leaves 1, then -59, and picks
    // tab 1; x = 111 leaves 61, then 1, and picks none.
    x -= m_Tabs.data[i]->width;
    if (x < 1) return i;
  }
  return -1;
}

bool qrTabs::OnMouseUp(qrEvent& event) {
  ReleaseCapture();
  const long tab = TabAt(event.m_Point.x());
  if (tab >= 0) SendControlMessage(tab, kTabEventType);
  return false;
}
