// pixelStorageClass<T>: the pixels of one image in one pixel record type,
// either in one block of memory (allocated here or borrowed from the
// caller) or, above the image's memory budget, in a swap file of tiles.
//
// Per-pixel access is edge-clamped: a position outside the image is moved
// to the nearest edge pixel, the access happens there, and the answer is -1.
#pragma once

#include <memory>

#include "core/AFileSpec.h"
#include "core/mm_MemPtr.h"
#include "materials/PixelTypes.h"
#include "materials/RasterCache.h"

template <class T>
class pixelStorageClass {
 public:
  // Memory storage: a null buffer means width x height fresh zero records.
  pixelStorageClass(int w, int h, T* buffer);
  // Tiled storage on a swap file.
  pixelStorageClass(int w, int h, const AFileSpec& file, int tileWidth, int tileHeight, int tilesInMemory);
  ~pixelStorageClass();
  pixelStorageClass(const pixelStorageClass&) = delete;
  pixelStorageClass& operator=(const pixelStorageClass&) = delete;

  int getPixel(int x, int y, T* out);
  int setPixel(int x, int y, const T* in);
  int getPixel(int x, int y, Color* out);
  int setPixel(int x, int y, const Color& in);
  int getScan(int row, T* out);
  int setScan(int row, const T* in);
  int mirrorY();
  int getTile(int x0, int y0, int x1, int y1, T* out);

  int width;
  int height;
  T* pixels;  // null for tiled storage
  bool owns;
  mm_MemPtr block;
  RasterCache* cache;

 private:
  int clampTo(int& x, int& y) const;
};

extern template class pixelStorageClass<RGB8Bit>;
extern template class pixelStorageClass<RGBA8Bit>;
extern template class pixelStorageClass<ARGB8Bit>;
extern template class pixelStorageClass<RGBA16Bit>;
extern template class pixelStorageClass<RGBA32Bit>;
extern template class pixelStorageClass<FLOATPix>;
extern template class pixelStorageClass<RGBAFloat>;
