/*
 * Gives one interface to an image's pixels whether they lie in memory or in a RasterCache. A
 * non-null pixels selects the memory path; otherwise the call goes to cache. The per-pixel calls
 * clamp their position through clampTo, while the scan and tile calls refuse a range outside the
 * image with -1. mirrorY is built on the scan calls and so works for both kinds of storage.
 */
#include "core/Failure.h"
#include "materials/pixelStorageClass.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

// Negative sizes become 0. An empty image without a buffer allocates nothing, which leaves both
// pixels and cache null. A caller's buffer must hold width * height records and outlive this
// object, which reads and writes it in place.
template <class T>
pixelStorageClass<T>::pixelStorageClass(int w, int h, T* buffer)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(buffer), owns(false), cache(nullptr) {
  const long long count = static_cast<long long>(width) * height;
  if (!buffer && count > 0) {
    pixels = static_cast<T*>(block.Calloc(static_cast<long>(count), sizeof(T)));
    if (!pixels) throw Failure::allocation("image pixels");
    owns = true;
  }
}

template <class T>
pixelStorageClass<T>::pixelStorageClass(int w, int h, const AFileSpec& file, int tileWidth, int tileHeight,
                                        int tilesInMemory)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(nullptr), owns(true), cache(nullptr) {
  try {
    cache = new RasterCache(width, height, tileWidth, tileHeight, sizeof(T), tilesInMemory, file);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("swap-file image");
  }
}

// For tiled storage, deleting the cache also deletes its swap file; for memory storage cache is
// null and the delete does nothing.
template <class T>
pixelStorageClass<T>::~pixelStorageClass() {
  pixels = nullptr;
  delete cache;
}

// In a 10x5 image (12, -1) becomes (9, 0) with answer -1. In an empty image the result is 0 on the
// empty axis, a pixel that does not exist, so callers must check the size before using it.
template <class T>
int pixelStorageClass<T>::clampTo(int& x, int& y) const {
  if (x >= 0 && y >= 0 && x < width && y < height) return 0;
  x = std::max(0, std::min(x, width - 1));
  y = std::max(0, std::min(y, height - 1));
  return -1;
}

template <class T>
int pixelStorageClass<T>::getPixel(int x, int y, T* out) {
  const int result = clampTo(x, y);
  // Has to come before the storage is touched, because an empty memory image may have neither
  // pixels nor cache.
  if (width < 1 || height < 1) {
    *out = T{};
    return -1;
  }
  if (pixels) {
    *out = pixels[x + static_cast<long>(y) * width];
    return result;
  }
  // A tile that cannot be read from the swap file gives a zero pixel.
  const void* p = cache->getPixel(x, y);
  if (!p) {
    *out = T{};
    return -1;
  }
  std::memcpy(static_cast<void*>(out), p, sizeof(T));
  return result;
}

// The answer tells only whether the position was moved or the image is empty; the cache's setPixel
// returns nothing to pass on.
template <class T>
int pixelStorageClass<T>::setPixel(int x, int y, const T* in) {
  const int result = clampTo(x, y);
  if (width < 1 || height < 1) return -1;
  if (pixels)
    pixels[x + static_cast<long>(y) * width] = *in;
  else
    cache->setPixel(x, y, in);
  return result;
}

template <class T>
int pixelStorageClass<T>::getPixel(int x, int y, Color* out) {
  T p{};
  const int result = getPixel(x, y, &p);
  // For these two record types the colour is zero whatever the pixel holds, and Color(p) is not
  // even instantiated for them.
  if constexpr (std::is_same_v<T, RGBA32Bit> || std::is_same_v<T, FLOATPix>)
    *out = Color(0.0f, 0.0f, 0.0f, 0.0f);
  else
    *out = Color(p);
  return result;
}

template <class T>
int pixelStorageClass<T>::setPixel(int x, int y, const Color& in) {
  // A fresh record: a depth pixel's occlusion weight becomes 0.
  T p{};
  in.CvtToRGB(&p);
  return setPixel(x, y, &p);
}

// out must have room for width records. A row outside the image leaves it untouched.
template <class T>
int pixelStorageClass<T>::getScan(int row, T* out) {
  if (row < 0 || row >= height) return -1;
  if (pixels) {
    std::copy_n(pixels + static_cast<long>(row) * width, width, out);
    return 0;
  }
  return cache->getPixelBlock(0, row, width - 1, row, out);
}

template <class T>
int pixelStorageClass<T>::setScan(int row, const T* in) {
  if (row < 0 || row >= height) return -1;
  if (pixels)
    std::copy_n(in, width, pixels + static_cast<long>(row) * width);
  else
    cache->setPixelBlock(0, row, width - 1, row, in);
  return 0;
}

// Swaps rows from the outside in, so the middle row of an odd height stays put: with height 5,
// rows 0 and 4 then 1 and 3 change places. Both rows are read before either is written, or one
// would be lost.
template <class T>
int pixelStorageClass<T>::mirrorY() {
  std::vector<T> rows;
  try {
    rows.resize(2 * static_cast<size_t>(width));
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("rows to turn an image over");
  }
  T* top = rows.data();
  T* bottom = top + width;
  for (int t = 0, b = height - 1; t < b; ++t, --b) {
    getScan(t, top);
    getScan(b, bottom);
    setScan(t, bottom);
    setScan(b, top);
  }
  return 0;
}

// The corners are inclusive and out is packed without gaps. In an image 10 wide, (2, 1) to (4, 2)
// copies 3 records from offset 12 and 3 from offset 22.
template <class T>
int pixelStorageClass<T>::getTile(int x0, int y0, int x1, int y1, T* out) {
  if (x0 < 0 || x0 > x1 || x1 > width - 1 || y0 < 0 || y0 > y1 || y1 > height - 1) return -1;
  const int across = x1 - x0 + 1;
  if (!pixels) return cache->getPixelBlock(x0, y0, x1, y1, out);
  for (int y = y0; y <= y1; ++y, out += across) std::copy_n(pixels + static_cast<long>(y) * width + x0, across, out);
  return 0;
}

// The member bodies are visible only in this source, so a new pixel type needs a line here and a
// matching extern line in the header, or its users will not link.
template class pixelStorageClass<RGB8Bit>;
template class pixelStorageClass<RGBA8Bit>;
template class pixelStorageClass<ARGB8Bit>;
template class pixelStorageClass<RGBA16Bit>;
template class pixelStorageClass<RGBA32Bit>;
template class pixelStorageClass<FLOATPix>;
template class pixelStorageClass<RGBAFloat>;
