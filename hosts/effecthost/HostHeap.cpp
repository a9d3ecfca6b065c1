/*
 * Makes each handle a separately allocated master pointer that is also the key of its block in one
 * process-wide map; the block owns the bytes and the master pointer points at them. Lock, unlock,
 * dispose and resize look the handle up first, and count an unknown one without touching it. Size,
 * bytes and locks answer 0 or empty for it and count nothing.
 */
#include "hosts/effecthost/HostHeap.h"

#include <cstring>

std::map<Handle, HostHeap::Block>& HostHeap::processBlocks() {
  static std::map<Handle, Block> blocks;
  return blocks;
}

Handle HostHeap::make(uint64_t n) {
  if (n > limit) return nullptr;
  Handle h = new char*(nullptr);
  Block& block = blocks[h];
  // A new handle is not cleared: fill it so that a reader of unwritten bytes shows.
  block.data.assign(n ? n : 1, char(0xA5));
  block.data.resize(n + 1);  // one byte past the end keeps *h valid for a size of 0
  *h = block.data.data();
  return h;
}

void* HostHeap::lock(Handle h) {
  auto it = blocks.find(h);
  if (it == blocks.end()) {
    ++unknownHandles;
    return nullptr;
  }
  ++it->second.locks;
  return *h;
}

void HostHeap::unlock(Handle h) {
  auto it = blocks.find(h);
  if (it == blocks.end()) {
    ++unknownHandles;
    return;
  }
  if (it->second.locks == 0)
    ++unbalancedUnlocks;
  else
    --it->second.locks;
}

void HostHeap::dispose(Handle h) {
  auto it = blocks.find(h);
  if (it == blocks.end()) {
    ++unknownHandles;
    return;
  }
  blocks.erase(it);
  delete h;
}

uint64_t HostHeap::size(Handle h) const {
  auto it = blocks.find(h);
  // Leaves out the extra byte that make and resize keep at the end.
  return it == blocks.end() ? 0 : it->second.data.size() - 1;
}

bool HostHeap::resize(Handle h, uint64_t n) {
  auto it = blocks.find(h);
  if (it == blocks.end()) {
    ++unknownHandles;
    return false;
  }
  if (n > limit) return false;
  // Growing can move the bytes, so the master pointer is set again; an address taken from an
  // earlier lock may then be stale.
  it->second.data.resize(n + 1);
  *h = it->second.data.data();
  return true;
}

std::vector<char> HostHeap::bytes(Handle h) const {
  auto it = blocks.find(h);
  if (it == blocks.end()) return {};
  return std::vector<char>(it->second.data.begin(), it->second.data.end() - 1);
}

Handle HostHeap::makeFrom(const std::vector<char>& data) {
  Handle h = make(data.size());
  if (h && !data.empty()) std::memcpy(*h, data.data(), data.size());
  return h;
}

int HostHeap::locks(Handle h) const {
  auto it = blocks.find(h);
  return it == blocks.end() ? 0 : it->second.locks;
}
