#include "materials/ImageFileBytes.h"

#include <new>

#include "core/AFile.h"
#include "core/Failure.h"

bool readWholeFile(const AFileSpec& file, std::vector<uint8_t>* bytes, long long maxBytes) {
  AFileSpec location(file);
  AFile in(&location);
  if (in.openFileRead(0) != 0) return false;
  const long size = in.getFileSize();
  if (size < 0 || size > maxBytes) {
    in.closeFile();
    return false;
  }
  try {
    bytes->resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    in.closeFile();
    throw Failure::allocation("bytes of an image file");
  }
  const bool whole = size == 0 || in.readData(bytes->data(), size) == size;
  in.closeFile();
  return whole;
}

int writeWholeFile(const AFileSpec& file, const void* data, size_t size, unsigned long type, unsigned long creator) {
  AFileSpec location(file);
  AFile out(&location);
  if (out.openFileWrite(type, creator, 0) != 0) return -1;
  if (size > 0 && out.writeData(data, static_cast<long>(size)) != static_cast<long>(size)) {
    out.abandonFile();
    return -1;
  }
  return out.closeFile() == 0 ? 0 : -1;
}

bool plausibleSize(long long width, long long height, long long maxPixels) {
  return width > 0 && height > 0 && width * height <= maxPixels;
}
