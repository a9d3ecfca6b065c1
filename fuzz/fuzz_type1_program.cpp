// The conversion of Type 1 files (.pfb segments, binary eexec) into text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts/Type1Program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text, error;
  platform::Type1Program::toTextForm(std::vector<uint8_t>(data, data + size), text, error);
  return 0;
}
