// The charstring interpreter over plain (decrypted) charstrings and
// subroutines, then accented characters and the outline.
#include <cstddef>
#include <cstdint>

#include "scene/fonts/Type1CharstringRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  halvoren::runPlainCharstring(data, size);
  return 0;
}
