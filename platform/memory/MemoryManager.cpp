#include "platform/memory/MemoryManager.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace {

// The handle is the address of `master`, the first member, so the block record is
// found again from the handle alone.
struct HandleBlock {
  char* master;
  uint64_t size;
  int locks;
};

OSErr gMemError = noErr;  // the Memory Manager's last result, as MemError reports it

HandleBlock* blockOf(Handle h) { return reinterpret_cast<HandleBlock*>(h); }

// malloc(0) may answer null; a zero-sized block still needs an address of its own.
char* allocData(uint64_t size, bool clear) {
  if (size > kMaxBlockSize) return nullptr;
  size_t n = size ? size_t(size) : 1;
  char* data = static_cast<char*>(clear ? std::calloc(n, 1) : std::malloc(n));
  if (data) AdviseLargeBlock(data, n);
  return data;
}

Handle makeHandle(uint64_t size, bool clear) {
  char* data = allocData(size, clear);
  HandleBlock* b = data ? static_cast<HandleBlock*>(std::malloc(sizeof(HandleBlock))) : nullptr;
  if (!b) {
    std::free(data);
    gMemError = memFullErr;
    return nullptr;
  }
  b->master = data;
  b->size = size;
  b->locks = 0;
  gMemError = noErr;
  return &b->master;
}

Ptr makePtr(uint64_t size, bool clear) {
  Ptr p = allocData(size, clear);
  gMemError = p ? noErr : memFullErr;
  return p;
}

}  // namespace

void AdviseLargeBlock(void* data, size_t size) {
  // Huge pages where the block spans whole ones: an image's first touch
  // then takes a fault per 2 MB rather than per 4 KB, which is most of the
  // time of decoding a large picture.
  constexpr uintptr_t kHuge = uintptr_t(1) << 21;
  if (!data || size < 4 * kHuge) return;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), size_t(to - from), MADV_HUGEPAGE);
}

Handle NewHandle(uint64_t size) { return makeHandle(size, false); }
Handle NewHandleClear(uint64_t size) { return makeHandle(size, true); }

void DisposeHandle(Handle h) {
  gMemError = noErr;
  if (!h) return;
  HandleBlock* b = blockOf(h);
  std::free(b->master);
  std::free(b);
}

void HLock(Handle h) {
  gMemError = h ? noErr : nilHandleErr;
  if (h) ++blockOf(h)->locks;
}

void HUnlock(Handle h) {
  gMemError = h ? noErr : nilHandleErr;
  if (h && blockOf(h)->locks > 0) --blockOf(h)->locks;
}

bool HIsLocked(Handle h) { return h && blockOf(h)->locks > 0; }

uint64_t GetHandleSize(Handle h) {
  gMemError = h ? noErr : nilHandleErr;
  return h ? blockOf(h)->size : 0;
}

void SetHandleSize(Handle h, uint64_t size) {
  if (!h) {
    gMemError = nilHandleErr;
    return;
  }
  HandleBlock* b = blockOf(h);
  if (size <= b->size) {  // shrinking never moves the data
    b->size = size;
    gMemError = noErr;
    return;
  }
  if (b->locks > 0) {
    gMemError = memLockedErr;
    return;
  }
  if (size > kMaxBlockSize) {
    gMemError = memFullErr;
    return;
  }
  char* grown = static_cast<char*>(std::realloc(b->master, size_t(size)));
  if (!grown) {
    gMemError = memFullErr;
    return;
  }
  AdviseLargeBlock(grown, size_t(size));
  b->master = grown;
  b->size = size;
  gMemError = noErr;
}

Ptr NewPtr(uint64_t size) { return makePtr(size, false); }
Ptr NewPtrClear(uint64_t size) { return makePtr(size, true); }

void DisposePtr(Ptr p) {
  gMemError = noErr;
  std::free(p);
}

OSErr MemError() { return gMemError; }
