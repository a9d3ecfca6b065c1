// HostHeap: the effect host's own handles. Each is a master pointer the
// host made, so the plug-in can hold it as a Memory Manager handle; the
// heap counts them, their locks and every call that names a handle it does
// not know, so that a test sees leaks, double frees and unbalanced locks.
// The handles belong to the process, as a host's memory does: the plug-in
// stays loaded when a host object goes, and keeps what it cached (a default
// map image, say) for the next one, which must still know those handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/memory/MacTypes.h"

class HostHeap {
 public:
  HostHeap() = default;
  HostHeap(const HostHeap&) = delete;
  HostHeap& operator=(const HostHeap&) = delete;

  Handle make(uint64_t size);
  void* lock(Handle h);
  void unlock(Handle h);
  void dispose(Handle h);
  uint64_t size(Handle h) const;
  bool resize(Handle h, uint64_t size);
  bool owns(Handle h) const { return blocks.count(h) != 0; }
  // A copy of a handle's bytes, and a new handle holding the given bytes.
  std::vector<char> bytes(Handle h) const;
  Handle makeFrom(const std::vector<char>& data);

  // The handles alive in the process.
  size_t live() const { return blocks.size(); }
  int locks(Handle h) const;
  int unknownHandles = 0;  // calls naming a handle this heap does not hold
  int unbalancedUnlocks = 0;
  // Sizes above this are refused, as a host short of memory would.
  uint64_t limit = uint64_t(1) << 30;

 private:
  struct Block {
    std::vector<char> data;
    int locks = 0;
  };
  static std::map<Handle, Block>& processBlocks();
  std::map<Handle, Block>& blocks = processBlocks();
};
