/*
 * Converts doubles to and from big-endian 80-bit extended reals: a sign bit, a 15-bit exponent and
 * a 64-bit mantissa with an explicit leading one. The 12-byte form differs only by two padding
 * bytes after the exponent. Its double conversions therefore go through the 10-byte ones.
 */
#include "exchange/ExtendedReal.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

void putWord(uint8_t* at, uint32_t w) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(w >> (24 - 8 * i));
}

uint32_t wordAt(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

}  // namespace

void ConvertFloat8To10(double value, uint8_t out[10]) {
  std::memset(out, 0, 10);
  unsigned sign = std::signbit(value) ? 0x8000 : 0;
  if (value == 0) return;
  if (!std::isfinite(value)) {
    const unsigned exponent = sign | 0x7FFF;
    out[0] = uint8_t(exponent >> 8);
    out[1] = uint8_t(exponent);
    // A NaN keeps a mantissa, an infinity has none.
    if (std::isnan(value)) out[2] = 0xC0;
    return;
  }
  int e = 0;
  // For 1.0, f is 0.5 and e is 1, so the exponent becomes 16383 (0x3FFF) and the mantissa's high
  // word 0x80000000.
  const double f = std::frexp(std::fabs(value), &e);  // f in [0.5, 1)
  // Every finite double's exponent fits the 15 bits: no clamping is needed.
  const unsigned exponent = sign | unsigned(e + 16382);
  // Since f is below 1, the scaled value fits 32 bits; the remaining fraction supplies the low
  // word, which holds the rest of a double's 53 bits exactly.
  const double high = std::floor(std::ldexp(f, 32));
  const double low = std::floor(std::ldexp(std::ldexp(f, 32) - high, 32));
  out[0] = uint8_t(exponent >> 8);
  out[1] = uint8_t(exponent);
  putWord(out + 2, uint32_t(high));
  putWord(out + 6, uint32_t(low));
}

double ConvertFloat10To8(const uint8_t in[10]) {
  const unsigned word = unsigned(in[0]) << 8 | in[1];
  const bool negative = word & 0x8000;
  const int exponent = int(word & 0x7FFF);
  const uint32_t high = wordAt(in + 2), low = wordAt(in + 6);
  // The high word of 1.0 is 2^31 and its exponent 16383, giving 2^31 * 2^-31 = 1; the low word
  // weighs 2^32 times less.
  double value;
  if (exponent == 0x7FFF)
    value = std::numeric_limits<double>::infinity();
  else
    value = std::ldexp(double(high), exponent - 16414) + std::ldexp(double(low), exponent - 16446);
  return negative ? -value : value;
}

void ConvertFloat10To12(const uint8_t in[10], uint8_t out[12]) {
  out[0] = in[0];
  out[1] = in[1];
  out[2] = out[3] = 0;
  std::memcpy(out + 4, in + 2, 8);
}

void ConvertFloat8To12(double value, uint8_t out[12]) {
  uint8_t ten[10];
  ConvertFloat8To10(value, ten);
  ConvertFloat10To12(ten, out);
}

double ConvertFloat12To8(const uint8_t in[12]) {
  uint8_t ten[10];
  ten[0] = in[0];
  ten[1] = in[1];
  // Skips the padding bytes 2 and 3 without checking them.
  std::memcpy(ten + 2, in + 4, 8);
  return ConvertFloat10To8(ten);
}
