/*
 * Recycles raw buffers through one pool per thread, so no locking is involved. Returned buffers
 * are appended to an array kept in order of return, and requests search it by size or look at its
 * end; the byte total must change with each entry. Sessions are only a nesting count, which picks
 * the limit for returned buffers and, on reaching zero, triggers a trim.
 */
#include "geometry/ScratchArray.h"

namespace scratch {
namespace {

constexpr int kSlots = 64;

struct Pool {
  Buffer buffers[kSlots];
  int count = 0;
  std::size_t bytes = 0;
  int sessions = 0;

  // Frees the largest buffers until at most `keep` bytes are left.
  void trimTo(std::size_t keep) {
    while (count > 0 && bytes > keep) {
      int largest = 0;
      for (int k = 1; k < count; ++k)
        if (buffers[k].bytes > buffers[largest].bytes) largest = k;
      bytes -= buffers[largest].bytes;
      qrRawFree(buffers[largest].data);
      // Shifting down, instead of moving the last entry into the gap, keeps the order of return
      // that the other functions rely on.
      for (int k = largest + 1; k < count; ++k) buffers[k - 1] = buffers[k];
      --count;
    }
  }
  ~Pool() { trimTo(0); }
};

Pool& pool() {
  thread_local Pool p;
  return p;
}

}  // namespace

Buffer take(std::size_t bytes) {
  Pool& p = pool();
  int best = -1;
  // Walking from the end with a strict comparison lets the latest of equal sizes win. A request
  // for 1000 bytes accepts up to 8096.
  for (int k = p.count - 1; k >= 0; --k)
    if (p.buffers[k].bytes >= bytes && p.buffers[k].bytes <= 4 * bytes + 4096 &&
        (best < 0 || p.buffers[k].bytes < p.buffers[best].bytes))
      best = k;
  if (best < 0) return Buffer();
  const Buffer b = p.buffers[best];
  for (int k = best + 1; k < p.count; ++k) p.buffers[k - 1] = p.buffers[k];
  --p.count;
  p.bytes -= b.bytes;
  return b;
}

Buffer takeLatestSmall() {
  Pool& p = pool();
  if (p.count == 0 || p.buffers[p.count - 1].bytes > kSmallBytes) return Buffer();
  const Buffer b = p.buffers[--p.count];
  p.bytes -= b.bytes;
  return b;
}

std::size_t pooledBytes() { return pool().bytes; }

void give(void* data, std::size_t bytes) {
  Pool& p = pool();
  const std::size_t limit = p.sessions == 0 ? kKeptBytes : kSessionBytes;
  if (bytes > limit) {
    qrRawFree(data);
    return;
  }
  // The oldest buffers make room.
  int drop = 0;
  // A buffer above the limit has already been freed, so an emptied pool has room for this one and
  // the loop ends.
  while (drop < p.count && (p.count - drop == kSlots || p.bytes + bytes > limit)) {
    p.bytes -= p.buffers[drop].bytes;
    qrRawFree(p.buffers[drop++].data);
  }
  if (drop > 0) {
    for (int k = drop; k < p.count; ++k) p.buffers[k - drop] = p.buffers[k];
    p.count -= drop;
  }
  p.buffers[p.count++] = Buffer{data, bytes};
  p.bytes += bytes;
}

}  // namespace scratch

ScratchSession::ScratchSession() { ++scratch::pool().sessions; }

ScratchSession::~ScratchSession() {
  scratch::Pool& p = scratch::pool();
  if (--p.sessions == 0) p.trimTo(scratch::kKeptBytes);
}
