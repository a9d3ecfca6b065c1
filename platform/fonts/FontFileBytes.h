#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads a whole font file into memory, refusing files above the cap so
// that a huge or endless file cannot exhaust memory.
struct FontFileBytes {
  static constexpr size_t kMaxFontFileSize = size_t(64) << 20;

  static bool read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                   size_t cap = kMaxFontFileSize);
};

}  // namespace platform
