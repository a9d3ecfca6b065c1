/*
 * Serves pixel reads and writes of a large image out of a few tile buffers, with a zero-filled
 * file behind them. setPixel and getPixel turn a position into a tile index and byte offset
 * through findPixelAddress, then go through requestTile, the one place where tiles enter or leave
 * memory. m_tiles, m_loaded and m_slotMemory must agree: a resident tile's slot indexes both
 * lists, and its memory is that slot's buffer. The open stream doubles as the sign that the cache
 * works, so closing it makes later requests return null.
 */
#include "materials/RasterCache.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <algorithm>

#include "core/Diagnostics.h"
#include "core/Failure.h"

namespace {
constexpr unsigned long kSwapType = 0x54455854;     // 'TEXT'
constexpr unsigned long kSwapCreator = 0x48564E31;  // 'HVN1'

// Throws instead of returning null; the caller releases the block with std::free.
unsigned char* zeroBlock(long bytes) {
  void* p = std::calloc(static_cast<size_t>(bytes), 1);
  if (!p) throw Failure::allocation("swap-file tile");
  return static_cast<unsigned char*>(p);
}
}  // namespace

RasterCache::RasterCache(int width, int height, int tileWidth, int tileHeight, int bytesPerPixel, int tilesInMemory,
                         const AFileSpec& file)
    : m_file(file),
      m_stream(&m_file),
      m_width(width),
      m_height(height),
      m_tileWidth(tileWidth > 0 ? tileWidth : 1),
      m_tileHeight(tileHeight > 0 ? tileHeight : 1),
      m_bytesPerPixel(bytesPerPixel) {
  // Rounded up, so a partly covered edge still gets a whole tile: width 100 with 64-pixel tiles
  // gives (100 + 63) / 64 = 2 across.
  m_tilesAcross = width > 0 ? (width + m_tileWidth - 1) / m_tileWidth : 0;
  m_tilesDown = height > 0 ? (height + m_tileHeight - 1) / m_tileHeight : 0;
  m_tileBytes = static_cast<long>(bytesPerPixel) * m_tileWidth * m_tileHeight;
  // At least one slot, or requestTile would have nowhere to put a tile.
  m_maxInMemory = tilesInMemory > 0 ? tilesInMemory : 1;
  // Multiplied as long long so that the product cannot overflow before the limit is checked; tile
  // indexes are ints from here on.
  const long long tileCount = static_cast<long long>(m_tilesAcross) * m_tilesDown;
  if (tileCount > INT32_MAX / 2) throw Failure::allocation("swap file of too many tiles");
  m_tiles.step = 10;
  m_tiles.expandTo(static_cast<int>(tileCount));
  m_loaded.step = 10;
  m_slotMemory.step = 10;

  // Every tile is in the file, all zero, before any pixel is stored.
  bool made = m_stream.openFileWrite(kSwapType, kSwapCreator, 0) == 0;
  unsigned char* zeros = zeroBlock(m_tileBytes);
  // Stops at the first short write; the steps below then fall through to the cleanup.
  for (long long t = 0; made && t < tileCount; ++t) made = m_stream.writeData(zeros, m_tileBytes) == m_tileBytes;
  std::free(zeros);
  made = made && m_stream.closeFile() == 0;
  made = made && m_stream.openFileReadWrite(kSwapType, kSwapCreator, 0) == 0 && m_stream.markFilePosition() == 0;
  if (!made) {
    Diagnostics::report("Image swap file %s could not be made", m_file.path().c_str());
    m_stream.abandonFile();
    m_file.deleteFile();
  }
}

// Dirty tiles are not written back, since the file is deleted with the cache.
RasterCache::~RasterCache() {
  // Freed by slot, not by tile: a slot whose read failed still has a buffer though no tile points
  // to it.
  for (int s = 0; s < m_slotMemory.count; ++s) std::free(m_slotMemory.data[s]);
  if (m_stream.isOpen()) {
    m_stream.closeFile();
    m_file.deleteFile();
  }
}

// With 64x64 tiles, 4 across and 4 bytes per pixel, (70, 130) lies in tile 1 + 2 * 4 = 9 at offset
// (6 + 2 * 64) * 4 = 536. Outside the image the answer is -1 and the outputs are left unset.
int RasterCache::findPixelAddress(int x, int y, int* tileIndex, int* offset) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
  *tileIndex = x / m_tileWidth + (y / m_tileHeight) * m_tilesAcross;
  *offset = ((x % m_tileWidth) + (y % m_tileHeight) * m_tileWidth) * m_bytesPerPixel;
  return 0;
}

// Closing the stream makes usable() false, so after this exception requestTile answers null for
// every index.
void RasterCache::failAllocation() {
  m_stream.closeFile();
  m_file.deleteFile();
  throw Failure::allocation("swap-file tile in memory");
}

// The clock never comes back to 0, the stamp of a tile never used: before it
// would wrap, the stamps are renumbered in the same order from 1.
uint32_t RasterCache::tick() {
  if (m_clock == UINT32_MAX) renumberStamps();
  return ++m_clock;
}

// Example: resident stamps 50, 7 and 4294967295 become 3, 2 and 4, the clock becomes 4 and the
// next tick gives 5. Tiles out of memory share stamp 1, because for them only "used before"
// matters: it tells requestTile to read them from the file.
void RasterCache::renumberStamps() {
  for (int i = 0; i < m_tiles.count; ++i)
    if (m_tiles.data[i].stamp != 0 && !m_tiles.data[i].memory) m_tiles.data[i].stamp = 1;
  std::vector<RasterTile*> resident;
  for (int s = 0; s < m_loaded.count; ++s)
    if (m_loaded.data[s] >= 0) resident.push_back(&m_tiles.data[m_loaded.data[s]]);
  std::stable_sort(resident.begin(), resident.end(),
                   [](const RasterTile* a, const RasterTile* b) { return a->stamp < b->stamp; });
  uint32_t next = 2;
  for (RasterTile* t : resident) t->stamp = next++;
  m_clock = next - 1;
}

// Leaves the dirty flag alone; requestTile clears it once the write has succeeded.
bool RasterCache::writeTile(int index) {
  const RasterTile& t = m_tiles.data[index];
  if (m_stream.seekFilePosition(static_cast<long>(index) * m_tileBytes) == 0 &&
      m_stream.writeData(t.memory, m_tileBytes) == m_tileBytes)
    return true;
  Diagnostics::report("Image swap file %s: tile %d could not be written", m_file.path().c_str(), index);
  return false;
}

bool RasterCache::readTile(int index, unsigned char* into) {
  if (m_stream.seekFilePosition(static_cast<long>(index) * m_tileBytes) == 0 &&
      m_stream.readData(into, m_tileBytes) == m_tileBytes)
    return true;
  Diagnostics::report("Image swap file %s: tile %d could not be read", m_file.path().c_str(), index);
  return false;
}

// A tile in memory only gets a new stamp. Otherwise it takes a fresh slot while the budget lasts,
// and after that the slot of a victim. The pointer refers to the entry in m_tiles, whose memory
// becomes null again when the tile is evicted.
RasterTile* RasterCache::requestTile(int index) {
  if (index < 0 || index >= m_tiles.count || !usable()) return nullptr;
  RasterTile& t = m_tiles.data[index];
  if (t.memory) {
    t.stamp = tick();
    return &t;
  }
  // No file read is needed here: tiles are evicted only once all slots exist, so a tile arriving
  // now was never used and its pixels are still zero.
  if (m_loaded.count < m_maxInMemory) {
    unsigned char* memory = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(m_tileBytes), 1));
    if (!memory) failAllocation();
    try {
      m_slotMemory.add(memory);
    } catch (const Failure&) {
      std::free(memory);
      failAllocation();
    }
    try {
      m_loaded.add(index);
    } catch (const Failure&) {
      // The buffer is already listed in m_slotMemory and the destructor frees it; freeing it here
      // too would free it twice.
      failAllocation();
    }
    t.memory = memory;
    t.slot = m_loaded.count - 1;
    t.dirty = 0;
    t.stamp = tick();
    return &t;
  }

  // The victim: a slot left free by a failed read, else the least recently used.
  int slot = -1;
  // A free slot ends the scan at once, so the stamp comparison never indexes m_tiles with -1.
  for (int s = 0; s < m_loaded.count; ++s) {
    if (m_loaded.data[s] < 0) {
      slot = s;
      break;
    }
    if (slot < 0 || m_tiles.data[m_loaded.data[s]].stamp < m_tiles.data[m_loaded.data[slot]].stamp) slot = s;
  }
  if (slot < 0) return nullptr;
  const int victimIndex = m_loaded.data[slot];
  if (victimIndex >= 0) {
    RasterTile& victim = m_tiles.data[victimIndex];
    // If the write fails the victim stays resident and dirty, keeping the only copy of its pixels,
    // and the request fails instead.
    if (victim.dirty && !writeTile(victimIndex)) return nullptr;
    victim.memory = nullptr;
    victim.slot = -1;
    victim.dirty = 0;
  }

  unsigned char* memory = m_slotMemory.data[slot];
  // The victim keeps its nonzero stamp when it leaves, which is what sends it down this path on
  // its return. Stamp 0 means the file still holds zeros for the tile, so clearing the buffer
  // replaces the read.
  if (t.stamp != 0) {
    if (!readTile(index, memory)) {
      // Nothing of the evicted tile may pass for this one's pixels.
      std::memset(memory, 0, static_cast<size_t>(m_tileBytes));
      // The slot becomes free for the next miss. The wanted tile keeps its stamp, so a later
      // request tries the read again.
      m_loaded.data[slot] = -1;
      return nullptr;
    }
  } else {
    std::memset(memory, 0, static_cast<size_t>(m_tileBytes));
  }
  m_loaded.data[slot] = index;
  t.memory = memory;
  t.slot = slot;
  t.dirty = 0;
  t.stamp = tick();
  return &t;
}

// A position outside the image, or a tile that cannot be made resident, drops the write without a
// report to the caller.
void RasterCache::setPixel(int x, int y, const void* data) {
  int index, offset;
  if (findPixelAddress(x, y, &index, &offset) != 0) return;
  RasterTile* t = requestTile(index);
  if (!t) return;
  t->dirty = 1;
  std::memcpy(t->memory + offset, data, static_cast<size_t>(m_bytesPerPixel));
}

// Does not mark the tile dirty: a change made through the pointer alone would be lost on eviction.
void* RasterCache::getPixel(int x, int y) {
  int index, offset;
  if (findPixelAddress(x, y, &index, &offset) != 0) return nullptr;
  RasterTile* t = requestTile(index);
  return t ? t->memory + offset : nullptr;
}

// Both corners are inclusive. The source pointer advances even over pixels setPixel ignores, so
// the block keeps its row layout.
void RasterCache::setPixelBlock(int x0, int y0, int x1, int y1, const void* data) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x, p += m_bytesPerPixel) setPixel(x, y, p);
}

// Each pixel is copied before the next request, which may evict its tile. On -1 the pixels before
// the failing one have already been written to data.
int RasterCache::getPixelBlock(int x0, int y0, int x1, int y1, void* data) {
  unsigned char* p = static_cast<unsigned char*>(data);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x, p += m_bytesPerPixel) {
      const void* src = getPixel(x, y);
      if (!src) return -1;
      std::memcpy(p, src, static_cast<size_t>(m_bytesPerPixel));
    }
  return 0;
}
