#pragma once

// FreeType as an independent reader of the same font files, and the
// measures (signed area, bounds) by which outlines are compared.

#include <string>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include "geometry/InputProfile2.h"
#include "scene/fonts/FontGlyph.h"

namespace fonttest {

using Polyline = std::vector<std::pair<double, double>>;

struct OutlineMeasure {
  double area = 0.0;  // signed, in font units squared
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  int contours = 0;

  void add(const Polyline& closed);
  bool empty() const { return contours == 0; }
};

// Flattening steps per curve, the same on both sides of a comparison.
constexpr int kCurveSteps = 16;

void appendQuadratic(Polyline& out, double x0, double y0, double x1, double y1, double x2, double y2);
void appendCubic(Polyline& out, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);

class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& path, int index = 0);
  ~FreeTypeFace();
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  bool ok() const { return face != nullptr; }
  int unitsPerEm() const { return face->units_per_EM; }
  int glyphForAppleRoman(int code) const;
  int glyphForUnicode(unsigned long u) const;
  std::string glyphName(int glyph) const;
  int glyphByName(const std::string& name) const;
  // Unscaled advance and outline.
  long advance(int glyph) const;
  OutlineMeasure outline(int glyph) const;

 private:
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// Our parsed glyphs, read the way their parser stores them: TrueType
// contours as quadratic runs ending with a copy of their start, Type 1
// contours as on-curve points joined by pairs of cubic controls.
OutlineMeasure measureTrueTypeGlyph(const halvoren::Font::Glyph& glyph);
OutlineMeasure measureType1Glyph(const halvoren::Font::Glyph& glyph);

// A font's outline of one character, in font units: every composite curve
// flattened piece by piece as its type says (Linear a polyline, Bezier one
// curve over all its points), the same number of steps as FreeType's side.
OutlineMeasure measureProfile(const InputProfile2& profile, double unitsPerEm);

// Signed area within 0.1% (or one unit squared for empty glyphs) and
// bounds within one font unit.
::testing::AssertionResult sameOutline(const OutlineMeasure& ours, const OutlineMeasure& theirs);

}  // namespace fonttest
