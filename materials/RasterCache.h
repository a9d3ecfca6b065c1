// RasterCache: the pixels of an image too large for its memory budget, kept
// in a swap file of fixed-size tiles of which at most maxInMemory are held
// in memory; the least recently used one is written back (when dirty) to
// make room for another.
//
// Swap file: every tile in tile-index order, tileBytes each, pixels
// row-major within the tile, native byte order, no header; zero-filled when
// the cache is made and deleted with it.
#pragma once

#include <cstdint>

#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"

struct RasterTile {
  unsigned char* memory = nullptr;  // null while not in memory
  int slot = -1;                    // position in the resident list, -1 when not resident
  int dirty = 0;
  uint32_t stamp = 0;  // the clock at the last use; 0 until first used
};

class RasterCache {
 public:
  RasterCache(int width, int height, int tileWidth, int tileHeight, int bytesPerPixel, int tilesInMemory,
              const AFileSpec& file);
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // False when the swap file could not be made; every request then fails.
  bool usable() const { return m_stream.isOpen(); }

  int findPixelAddress(int x, int y, int* tileIndex, int* offset) const;
  // Makes the tile resident; null when the swap file cannot be written or read.
  RasterTile* requestTile(int tileIndex);
  void setPixel(int x, int y, const void* data);
  // The pixel's bytes inside its resident tile, valid until the next request.
  void* getPixel(int x, int y);
  void setPixelBlock(int x0, int y0, int x1, int y1, const void* data);
  int getPixelBlock(int x0, int y0, int x1, int y1, void* data);

  int tilesAcross() const { return m_tilesAcross; }
  int tilesDown() const { return m_tilesDown; }
  long tileBytes() const { return m_tileBytes; }
  const RasterTile& tile(int i) const { return m_tiles.data[i]; }
  uint32_t clock() const { return m_clock; }
  // Lets a test bring the clock near its wrap.
  void setClock(uint32_t clock) { m_clock = clock; }

 private:
  uint32_t tick();
  void renumberStamps();
  bool writeTile(int index);
  bool readTile(int index, unsigned char* into);
  void failAllocation();

  AFileSpec m_file;
  AFile m_stream;
  uint32_t m_clock = 0;
  qrArrayClass<RasterTile> m_tiles;
  int m_maxInMemory = 1;
  qrArrayClass<int> m_loaded;                 // tile index per slot, -1 for a slot whose tile could not be read
  qrArrayClass<unsigned char*> m_slotMemory;  // each slot's buffer, owned here
  int m_width, m_height;
  int m_tileWidth, m_tileHeight;
  int m_tilesAcross = 0, m_tilesDown = 0;
  int m_bytesPerPixel;
  long m_tileBytes = 0;
};
