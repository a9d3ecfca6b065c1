// The FACT file's fixed chunk sizes and record layouts shared by its reader
// and writer.
#pragma once

#include <cstdint>

namespace fact {

constexpr long kGroupInfoSize = 858;
constexpr long kGroupLinkSize = 522;
constexpr long kGroupStateSize = 144;
constexpr long kAttributesSize = 58;
constexpr long kExtendedSize = 12;

// Offsets in the group information chunk.
constexpr long kNameAt = 40;
constexpr long kNameBytes = 32;  // a length byte and at most 31 characters
constexpr long kMatricesAt = 78;
constexpr long kChildCountAt = 846;

// The width in bytes of the element records' vertex indices for a group of n vertices.
inline int indexWidth(uint32_t n) { return n < 256 ? 1 : n < 65536 ? 2 : n <= 16777215 ? 3 : 4; }

// A colour component's byte and back.
inline uint8_t colourByte(double c) {
  const double clamped = c > 1 ? 1 : c > 0 ? c : 0;
  return static_cast<uint8_t>(static_cast<int>(clamped * 255.99));
}
inline float colourOf(uint8_t b) { return static_cast<float>(b / 255.0); }

}  // namespace fact
