/*
 * Malloc and Calloc both go through allocate, which frees the old block, copies the host's
 * callbacks into m_Host, then makes and locks a handle. Release consults that copy rather than
 * in_data, so the block goes back the way it came. A failed request leaves the object empty.
 */
#include "core/mm_MemPtr.h"

#include <cstdint>
#include <cstring>

#include "core/TrackAllocation.h"
#include "platform/hostapi/PF_InData.h"
#include "platform/memory/MemoryManager.h"

mm_MemPtr::mm_MemPtr() = default;

mm_MemPtr::~mm_MemPtr() { release(); }

void mm_MemPtr::release() {
  if (!m_Handle) return;
  if (m_Host.host_unlock_handle)
    m_Host.host_unlock_handle(m_Handle);
  else
    HUnlock(m_Handle);
  if (m_Host.host_dispose_handle)
    m_Host.host_dispose_handle(m_Handle);
  else
    TrackDisposeHandle(m_Handle);
  m_Handle = nullptr;
  m_Data = nullptr;
  // Reset last, since the unlock and dispose choices above read it.
  m_Host = PF_UtilCallbacks{};
}

void* mm_MemPtr::Malloc(long size) { return allocate(size, false); }

void* mm_MemPtr::allocate(long size, bool clear) {
  release();
  // The old block is already gone here, so a rejected size still empties the object.
  if (size < 0 || uint64_t(size) > kMaxBlockSize) return nullptr;
  PF_UtilCallbacks* utils = in_data ? in_data->utils : nullptr;
  m_Host = utils ? *utils : PF_UtilCallbacks{};
  if (m_Host.host_new_handle)
    m_Handle = m_Host.host_new_handle(A_HandleSize(size));
  else if (clear)
    m_Handle = TrackNewHandleClear("mm_NEW_HANDLE", static_cast<unsigned long>(size));
  else
    m_Handle = TrackNewHandle("mm_NEW_HANDLE", static_cast<unsigned long>(size));
  if (!m_Handle) {
    m_Host = PF_UtilCallbacks{};
    return nullptr;
  }
  if (m_Host.host_lock_handle) {
    m_Data = m_Host.host_lock_handle(m_Handle);
  } else {
    HLock(m_Handle);
    m_Data = *m_Handle;
  }
  // When locking fails, the new handle is disposed of too, and null is returned.
  if (!m_Data) release();
  return m_Data;
}

void* mm_MemPtr::Calloc(long count, long size) {
  long total = 0;
  // Signs are tested first: -2 * -3 would otherwise pass as 6 bytes.
  if (count < 0 || size < 0 || __builtin_mul_overflow(count, size, &total)) {
    release();
    return nullptr;
  }
  // The Memory Manager's cleared blocks come zeroed from the system (a large
  // picture's pages are not written twice); the host's are cleared here.
  void* block = allocate(total, true);
  if (block && m_Host.host_new_handle) std::memset(block, 0, size_t(total));
  return block;
}
