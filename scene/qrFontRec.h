// qrFontRec: one entry of the application's font list.
#pragma once

#include <cstdint>
#include <string>

struct qrFontRec {
  int32_t kind = 1;            // 0 Type 1, 1 TrueType
  int16_t family = 0;          // font family number
  uint8_t style = 0;           // the instance style of a TrueType font, 0 otherwise
  int32_t font = 0;            // the installed font it stands for
  std::string containerPath;   // the file that holds the font
  int containerIndex = 0;      // the face's index in that file
  char fullName[256] = {};     // Mac OS Roman; the name text attributes use
  char displayName[256] = {};  // the full name without a trailing plain-style word
  int32_t groupSize = 0;       // on a family group's first record: how many follow it
  int32_t menuItem = 0;        // the font menu's item identifier: list index + 1
};
