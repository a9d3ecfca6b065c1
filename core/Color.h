// Color: the floating-point colour value, four single-precision channels in
// the order r, g, b, a, nominally 0 to 1 (1 is full intensity and opacity).
//
// It lives in core because the command stream reads it; the pixel-record
// conversions and compositing are defined by the image code (materials/),
// which is the only place the pixel records are complete.
#pragma once

struct RGB8Bit;
struct RGBA8Bit;
struct ARGB8Bit;
struct RGB16Bit;
struct RGBA16Bit;
struct RGBA32Bit;
struct FLOATPix;
struct RGBAFloat;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // From the pixel records (materials/PixelTypes.h).
  explicit Color(const RGB8Bit& p);
  explicit Color(const RGBA8Bit& p);
  explicit Color(const ARGB8Bit& p);
  explicit Color(const RGB16Bit& p);
  explicit Color(const RGBA16Bit& p);
  explicit Color(const RGBAFloat& p);

  void CvtToRGB(RGB8Bit* p) const;
  void CvtToRGB(RGBA8Bit* p) const;
  void CvtToRGB(ARGB8Bit* p) const;
  void CvtToRGB(RGB16Bit* p) const;
  void CvtToRGB(RGBA16Bit* p) const;
  void CvtToRGB(RGBA32Bit* p) const;
  void CvtToRGB(FLOATPix* p) const;
  void CvtToRGB(RGBAFloat* p) const;

  // The colour premultiplied by its alpha.
  void MultToRGB8(RGB8Bit* p) const;
  // Premultiplied this-over-behind, into this colour.
  void over(const Color& behind);
  // Straight this-over-behind, into this colour.
  void overWithUnmultiply(const Color& behind);
};
