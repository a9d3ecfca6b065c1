// The pixel records in which images hold their pixels. Their field order is
// the byte layout of every pixel buffer an image hands to other code
// (texture upload, the host's output copy, the file writers), so it is part
// of those interfaces and must not change.
//
// The compositing operators treat both pixels as straight colour: they
// premultiply inside and undo it with unMultiply before they return.
#pragma once

#include <cstdint>
#include <ostream>

#include "core/Color.h"

struct ARGB8Bit;

struct RGB8Bit {
  uint8_t r, g, b;
  bool operator==(const RGB8Bit&) const = default;
};

struct RGBA8Bit {
  uint8_t r, g, b, a;
  bool operator==(const RGBA8Bit&) const = default;

  // Premultiplied back to straight colour; alpha 0 and 255 are left alone.
  void unMultiply();
  // Whether any premultiplied colour channel differs by at least threshold
  // (in 0..255 units).
  bool isHighContrast(const RGBA8Bit* other, double threshold) const;

  // Composite this pixel (straight RGBA) into dest (straight ARGB) in place.
  void compOver(ARGB8Bit* dest) const;
  void compUnder(ARGB8Bit* dest) const;
  void compAdd(ARGB8Bit* dest) const;
  void compMultiply(ARGB8Bit* dest) const;
  void compScreen(ARGB8Bit* dest) const;
  void compOverlay(ARGB8Bit* dest) const;
  void compSoftLight(ARGB8Bit* dest) const;
  void compLighten(ARGB8Bit* dest) const;
  void compDarken(ARGB8Bit* dest) const;
  void compStamp(ARGB8Bit* dest) const;
  void compMagicGlue1(ARGB8Bit* dest) const;
  void compMagicGlue2(ARGB8Bit* dest) const;
  void compMagicGlue3(ARGB8Bit* dest) const;
};

struct ARGB8Bit {
  uint8_t a, r, g, b;
  bool operator==(const ARGB8Bit&) const = default;

  void unMultiply();
  // An ARGB source over an RGBA destination, by RGBA8Bit::compOver's formula.
  void compOver(RGBA8Bit* dest) const;
};

struct RGB16Bit {
  uint16_t r, g, b;
  bool operator==(const RGB16Bit&) const = default;
};

// Alpha first, despite the name.
struct RGBA16Bit {
  uint16_t a, r, g, b;
  bool operator==(const RGBA16Bit&) const = default;
};

// Four words without colour meaning.
struct RGBA32Bit {
  uint32_t w[4];
  bool operator==(const RGBA32Bit&) const = default;
};

// A shadow map's pixel: depth, then the occlusion weight.
struct FLOATPix {
  double depth;
  double weight;
  bool operator==(const FLOATPix&) const = default;
};

// Alpha first.
struct RGBAFloat {
  double a, r, g, b;
  bool operator==(const RGBAFloat&) const = default;
};

static_assert(sizeof(RGB8Bit) == 3 && sizeof(RGBA8Bit) == 4 && sizeof(ARGB8Bit) == 4);
static_assert(sizeof(RGB16Bit) == 6 && sizeof(RGBA16Bit) == 8 && sizeof(RGBA32Bit) == 16);
static_assert(sizeof(FLOATPix) == 16 && sizeof(RGBAFloat) == 32);

// 1/n for n in 0..511 from a process-wide table (entry 0 holds 0).
double FastOneOverTot(int n);

void PrintTo(const RGB8Bit& p, std::ostream* os);
void PrintTo(const RGBA8Bit& p, std::ostream* os);
void PrintTo(const ARGB8Bit& p, std::ostream* os);
void PrintTo(const RGB16Bit& p, std::ostream* os);
void PrintTo(const RGBA16Bit& p, std::ostream* os);
void PrintTo(const FLOATPix& p, std::ostream* os);
void PrintTo(const RGBAFloat& p, std::ostream* os);
void PrintTo(const Color& c, std::ostream* os);
