/*
 * Loads a model file whole and hands out its bytes as floats or as bounded parts.
 */
#include "exchange/ModelBytes.h"

#include <cstring>

#include "materials/ImageFileBytes.h"

bool readModelFile(const AFileSpec& file, std::vector<uint8_t>* bytes) {
  return readWholeFile(file, bytes, kMaxModelFileBytes);
}

float readF4(ByteStream& in) {
  const uint32_t bits = in.u32();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

bool takeBytes(ByteStream& parent, uint64_t n, ByteStream* part) {
  if (n > parent.remaining()) return false;
  *part = ByteStream(parent.at(parent.tellg()), static_cast<size_t>(n));
  // Moved after the part is built, since the part starts at the parent's old position.
  parent.skip(n);
  return true;
}
