/*
 * Holds the standard 8 by 8 patterns and copies them out by list number. The GetQDGlobals calls
 * each fetch one entry through GetIndPattern and hand back the pointer they were given, null
 * included.
 */
#include "platform/quickdraw/Pattern.h"

namespace {

// The order must follow the kSysPat numbers, which start at 1: kSysPatGray, 4, reads entry 3. Each
// byte is a row with its leftmost pixel in the high bit.
constexpr Pattern kPatterns[] = {
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // black
    {{0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}},  // dark grey, 75 %
    {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}},  // light grey, 25 %
    {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},  // grey, 50 %
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // white
};

}  // namespace

void GetIndPattern(Pattern* pat, int16_t patternListID, int16_t index) {
  if (!pat || patternListID != sysPatListID) return;
  if (index >= kSysPatBlack && index <= kSysPatWhite) *pat = kPatterns[index - 1];
}

Pattern* GetQDGlobalsBlack(Pattern* result) {
  GetIndPattern(result, sysPatListID, kSysPatBlack);
  return result;
}
Pattern* GetQDGlobalsWhite(Pattern* result) {
  GetIndPattern(result, sysPatListID, kSysPatWhite);
  return result;
}
Pattern* GetQDGlobalsGray(Pattern* result) {
  GetIndPattern(result, sysPatListID, kSysPatGray);
  return result;
}
Pattern* GetQDGlobalsLightGray(Pattern* result) {
  GetIndPattern(result, sysPatListID, kSysPatLightGray);
  return result;
}
Pattern* GetQDGlobalsDarkGray(Pattern* result) {
  GetIndPattern(result, sysPatListID, kSysPatDarkGray);
  return result;
}

namespace platform {

// Compares rows, not single bits: 0xFF asks for all black and 0x00 for all white.
bool isSolid(const Pattern& p, uint8_t rowValue) {
  for (uint8_t row : p.pat)
    if (row != rowValue) return false;
  return true;
}

}  // namespace platform
