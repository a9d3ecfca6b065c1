/*
 * Moves whole files between disk and memory. Both readers share readInto, which checks the length
 * before it asks their callback for space; they differ only in the kind of buffer they supply. A
 * false result means trouble with the file, while lack of memory is thrown as a Failure.
 */
#include "materials/ImageFileBytes.h"

#include <new>

#include "core/AFile.h"
#include "core/Failure.h"
#include "core/mm_MemPtr.h"

namespace {

// Opens the file, asks room(size) for where its bytes go and reads them
// there; room answers null when none can be had.
template <class Room>
bool readInto(const AFileSpec& file, long long maxBytes, Room room) {
  AFileSpec location(file);
  AFile in(&location);
  if (in.openFileRead(0) != 0) return false;
  const long size = in.getFileSize();
  if (size < 0 || size > maxBytes) {
    in.closeFile();
    return false;
  }
  void* to = nullptr;
  // A thrown bad_alloc and a null answer end in the same branch, so the file is closed before the
  // Failure leaves.
  try {
    to = room(size);
  } catch (const std::bad_alloc&) {
    to = nullptr;
  }
  if (!to) {
    in.closeFile();
    throw Failure::allocation("bytes of an image file");
  }
  // A short read gives false, yet the buffer already has its full size.
  const bool whole = size == 0 || in.readData(to, size) == size;
  in.closeFile();
  return whole;
}

}  // namespace

bool readWholeFile(const AFileSpec& file, std::vector<uint8_t>* bytes, long long maxBytes) {
  return readInto(file, maxBytes, [&](long size) -> void* {
    bytes->resize(static_cast<size_t>(size));
    // An empty file still needs a place that is not null.
    return bytes->empty() ? static_cast<void*>(bytes) : static_cast<void*>(bytes->data());
  });
}

bool readWholeFile(const AFileSpec& file, mm_MemPtr* block, long* size, long long maxBytes) {
  *size = 0;
  // The length is stored before the allocation, so it is set even when that fails.
  return readInto(file, maxBytes, [&](long n) {
    *size = n;
    return block->Malloc(n);
  });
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
