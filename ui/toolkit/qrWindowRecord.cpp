/*
 * Create packs the tag and the window pointer into a tracked handle, WindowOf reads them back from
 * a platform window's reference value and checks the tag before giving out the pointer, and
 * Dispose frees the block through the same tracker.
 */
#include "ui/toolkit/qrWindowRecord.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/TrackAllocation.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrWindow.h"

namespace {

struct Record {
  uint32_t tag;
  qrWindow* window;
};

// The fill of a block that was never written.
constexpr uint32_t kUnfilled = 0xCCCCCCCC;

}  // namespace

Handle qrWindowRecord::Create(qrWindow* window, const char* name) {
  // The 32 extra bytes hold the 17-character prefix and the terminator; snprintf cuts anything
  // longer.
  char label[qrWindow::kNameSize + 32];
  std::snprintf(label, sizeof label, "DoWindowCreate - %s", name ? name : "");
  Handle h = TrackNewHandleClear(label, sizeof(Record));
  if (!h) return nullptr;
  Record r{qrWindow::kRecordTag, window};
  std::memcpy(*h, &r, sizeof r);
  return h;
}

void qrWindowRecord::Dispose(Handle record) { TrackDisposeHandle(record); }

qrWindow* qrWindowRecord::WindowOf(WindowRef window) {
  if (!window || !IsValidWindowPtr(window)) return nullptr;
  Handle h = static_cast<Handle>(GetWRefCon(window));
  if (!h || !*h) return nullptr;
  Record r;
  std::memcpy(&r, *h, sizeof r);
  if (r.tag == kUnfilled || r.tag == 0 || r.tag != qrWindow::kRecordTag) return nullptr;
  return r.window;
}
