#pragma once
// The standard patterns and the system pattern list.
#include "platform/quickdraw/QDTypes.h"

enum : int16_t {
  sysPatListID = 0,
};

// The system pattern list numbers its patterns from 1; number 4 is the 50 %
// grey of drag outlines. Other numbers leave the pattern unchanged.
enum : int16_t {
  kSysPatBlack = 1,
  kSysPatDarkGray = 2,
  kSysPatLightGray = 3,
  kSysPatGray = 4,
  kSysPatWhite = 5,
};

void GetIndPattern(Pattern* pat, int16_t patternListID, int16_t index);

Pattern* GetQDGlobalsBlack(Pattern* result);
Pattern* GetQDGlobalsWhite(Pattern* result);
Pattern* GetQDGlobalsGray(Pattern* result);
Pattern* GetQDGlobalsLightGray(Pattern* result);
Pattern* GetQDGlobalsDarkGray(Pattern* result);

namespace platform {

inline bool patternBit(const Pattern& p, int32_t x, int32_t y) { return (p.pat[y & 7] >> (7 - (x & 7))) & 1; }

bool isSolid(const Pattern& p, uint8_t rowValue);

}  // namespace platform
