#pragma once
// Our stand-in for the Memory Manager: relocatable blocks (handles) and plain blocks.
// A handle points to its master pointer; the data stays where it is until the handle
// is resized, and a locked handle is never moved.
#include <cstddef>
#include <cstdint>
#include "platform/memory/MacTypes.h"

// Largest block handed out. Sizes past it are refused rather than attempted, so that a
// size read from a damaged file cannot ask the system for an unbounded allocation.
constexpr uint64_t kMaxBlockSize = uint64_t(1) << 34;

// Asks for huge pages under a large block (a no-op for small ones), so that
// touching it first costs few page faults.
void AdviseLargeBlock(void* data, size_t size);

Handle NewHandle(uint64_t size);       // null on failure (see MemError)
Handle NewHandleClear(uint64_t size);  // zero-filled
void DisposeHandle(Handle h);          // null is ignored
void HLock(Handle h);                  // counted: each lock needs one unlock
void HUnlock(Handle h);
bool HIsLocked(Handle h);
uint64_t GetHandleSize(Handle h);  // 0 for null
// Grows or shrinks the block keeping its contents; a locked block may shrink but not
// grow (it cannot move). Sets MemError: noErr, memFullErr, memLockedErr, nilHandleErr.
void SetHandleSize(Handle h, uint64_t size);

Ptr NewPtr(uint64_t size);
Ptr NewPtrClear(uint64_t size);
void DisposePtr(Ptr p);

// Result of the last call above (the Memory Manager's way of reporting failures).
OSErr MemError();
