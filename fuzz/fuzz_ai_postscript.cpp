// PostScript-based artwork: the bytes follow the file's header, so that
// every run reaches the line reader.
#include <cstring>

#include "fuzz/ArtworkFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* header = "%!PS-Adobe-3.0\n";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.compare(0, std::strlen(header), header) != 0) bytes = header + bytes;
  fuzzArtwork(bytes);
  return 0;
}
