// Values of LightWave object files shared by the reader and the writer.
#pragma once

#include <cstdint>

#include "exchange/MirroredZ.h"

namespace lwo {

// A point or polygon index (VX) takes two bytes below this value, else four
// bytes with the top byte set to FF.
constexpr uint32_t kShortIndexLimit = 0xFF00;
constexpr uint32_t kLargestIndex = 0xFFFFFF;
// A polygon's corner count is the low 10 bits of its first word; the top 6
// bits are flags.
constexpr unsigned kCornerCountMask = 0x03FF;
constexpr uint16_t kNoParent = 0xFFFF;

constexpr double kDegreesPerRadian = 57.29577951308232;
// Glossiness 0 .. 1 and the material's specular exponent 2 .. 200.
constexpr double kGlossScale = 198.0;
constexpr double kGlossOffset = 2.0;

}  // namespace lwo
