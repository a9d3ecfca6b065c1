// mm_MemPtr: the owner of one relocatable memory block. Inside an effect call the block
// comes from the host's handle callbacks where the host offers them (so that it counts
// against the host's memory), otherwise from the Memory Manager. The block remembers the
// callbacks it was made with, so it may be freed during another host call or outside one.
#pragma once

#include "platform/hostapi/PF_UtilCallbacks.h"

class mm_MemPtr {
 public:
  mm_MemPtr();
  ~mm_MemPtr();
  mm_MemPtr(const mm_MemPtr&) = delete;
  mm_MemPtr& operator=(const mm_MemPtr&) = delete;

  // Releases the block held, then allocates and locks a new one of size bytes and
  // returns its data; null when it cannot be had (nothing is thrown).
  void* Malloc(long size);
  // count * size zero bytes; null when the product overflows or cannot be had.
  void* Calloc(long count, long size);

  void* data() const { return m_Data; }

 private:
  void release();
  // clear: the Memory Manager's block comes zeroed (the host's does not).
  void* allocate(long size, bool clear);

  PF_Handle m_Handle = nullptr;
  void* m_Data = nullptr;
  PF_UtilCallbacks m_Host{};  // the host callbacks the block was made with, or all null
};
