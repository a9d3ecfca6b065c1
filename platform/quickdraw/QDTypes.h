#pragma once
// The value records of QuickDraw as the system's code spells them: points and
// rectangles in 16-bit coordinates (y grows downwards), 16-bit colours, 8 x 8
// one-bit patterns, the pen state, font metrics and the drawing constants.
#include <cstdint>

#include "platform/memory/MacTypes.h"

typedef int16_t QDErr;
typedef int32_t OSStatus;
typedef unsigned char Str255[256];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStr255Param;

struct Point {
  int16_t v;
  int16_t h;
};

// Covers x from left to right and y from top to bottom, right and bottom
// exclusive: the pixel grid lies between the coordinates.
struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

struct RGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// Row 0 first; the high bit of a row is its leftmost pixel; a 1 bit paints
// the foreground colour.
struct Pattern {
  uint8_t pat[8];
};

struct PenState {
  Point pnLoc;
  Point pnSize;
  int16_t pnMode;
  Pattern pnPat;
};

struct FontInfo {
  int16_t ascent;
  int16_t descent;
  int16_t widMax;
  int16_t leading;
};

// Transfer modes: source modes for copies and text, pattern modes for the pen.
enum : int16_t {
  srcCopy = 0,
  srcOr = 1,
  srcXor = 2,
  srcBic = 3,
  notSrcCopy = 4,
  notSrcOr = 5,
  notSrcXor = 6,
  notSrcBic = 7,
  patCopy = 8,
  patOr = 9,
  patXor = 10,
  patBic = 11,
  notPatCopy = 12,
  notPatOr = 13,
  notPatXor = 14,
  notPatBic = 15,
  transparent = 36,
  ditherCopy = 64,
};

// Text face bits.
enum : int16_t {
  normal = 0,
  bold = 1,
  italic = 2,
  underline = 4,
  outline = 8,
  shadow = 16,
  condense = 32,
  extend = 64,
};

// The eight colours of the old colour model (ForeColor, BackColor).
enum : int32_t {
  whiteColor = 30,
  blackColor = 33,
  yellowColor = 69,
  magentaColor = 137,
  redColor = 205,
  cyanColor = 273,
  greenColor = 341,
  blueColor = 409,
};

// Font family numbers every system has.
enum : int16_t {
  systemFont = 0,
  applFont = 1,
};

enum : OSErr {
  cDepthErr = -157,
};
