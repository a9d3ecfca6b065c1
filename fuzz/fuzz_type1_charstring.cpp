// The charstring interpreter over plain (decrypted) charstrings and
// subroutines, then accented characters and the outline.
#include <cstddef>
#include <cstdint>

#include "tests/scene/fonts/CharstringRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fonttest::runCharstring(data, size);
  return 0;
}
