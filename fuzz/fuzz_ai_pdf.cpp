// PDF-based artwork: the container (cross-reference table, chain of keys,
// private dictionary, stream headers) and the inflated private streams.
#include "fuzz/ArtworkFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzArtwork(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
