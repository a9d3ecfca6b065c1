// Extended reals as the FACT format stores them: a sign and 15-bit exponent
// word (bias 16383) and a 64-bit mantissa with an explicit integer bit, big-
// endian; the 96-bit form has two zero pad bytes after the exponent word.
#pragma once

#include <cstdint>

// Exact for every finite double; an infinity or NaN gets the exponent 0x7FFF.
void ConvertFloat8To10(double value, uint8_t out[10]);
// Exponent 0x7FFF reads as an infinity whatever the mantissa.
double ConvertFloat10To8(const uint8_t in[10]);
void ConvertFloat10To12(const uint8_t in[10], uint8_t out[12]);
void ConvertFloat8To12(double value, uint8_t out[12]);
double ConvertFloat12To8(const uint8_t in[12]);
