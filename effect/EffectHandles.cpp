/*
 * Wraps handle allocation, locking, sizing and release, choosing on each call between the host's
 * callback and the Memory Manager. The choice reads in_data, which EffectEntry sets for a command
 * and clears at its end; while it is null the Memory Manager does the work.
 */
#include "effect/EffectHandles.h"

#include "platform/memory/MemoryManager.h"

namespace effecthandles {
namespace {
PF_UtilCallbacks* host() { return in_data ? in_data->utils : nullptr; }
}  // namespace

PF_Handle New(uint64_t size) {
  if (PF_UtilCallbacks* u = host(); u && u->host_new_handle) return u->host_new_handle(size);
  return NewHandle(size);
}

char* Lock(PF_Handle h) {
  if (!h) return nullptr;
  if (PF_UtilCallbacks* u = host(); u && u->host_lock_handle) return static_cast<char*>(u->host_lock_handle(h));
  HLock(h);
  return *h;
}

void Unlock(PF_Handle h) {
  if (!h) return;
  if (PF_UtilCallbacks* u = host(); u && u->host_unlock_handle)
    u->host_unlock_handle(h);
  else
    HUnlock(h);
}

void Dispose(PF_Handle h) {
  if (!h) return;
  if (PF_UtilCallbacks* u = host(); u && u->host_dispose_handle)
    u->host_dispose_handle(h);
  else
    DisposeHandle(h);
}

uint64_t Size(PF_Handle h) {
  if (!h) return 0;
  if (PF_UtilCallbacks* u = host(); u && u->host_get_handle_size) return u->host_get_handle_size(h);
  return GetHandleSize(h);
}

bool Resize(PF_Handle* h, uint64_t size) {
  // h must point to a handle. The fallback learns of a failure from MemError, since SetHandleSize
  // returns nothing.
  if (PF_UtilCallbacks* u = host(); u && u->host_resize_handle) return u->host_resize_handle(size, h) == PF_Err_NONE;
  SetHandleSize(*h, size);
  return MemError() == 0;
}

}  // namespace effecthandles
