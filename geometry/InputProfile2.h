#pragma once

#include "core/CommandEnabler.h"
#include "core/qrArrayClass.h"
#include "geometry/CompositeCurve2.h"

class Geo2Interface;
class Registry;

// A set of outlines: the 2D shape of a profile (text characters, imported
// artwork, bevel profiles). Stored as an "InputProfile2" block holding its
// outlines' blocks.
class InputProfile2 : public CommandEnabler {
 public:
  qrArrayClass<CompositeCurve2> outlines;

  InputProfile2();
  InputProfile2(const InputProfile2& other);
  explicit InputProfile2(const InputProfile2* other);
  InputProfile2& operator=(const InputProfile2& other);
  ~InputProfile2() override = default;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "InputProfile2"; }
  static Registry& commands();

  void reset();
  void append(const InputProfile2& other, double dx, double dy);
  void scale(double sx, double sy);
  void scale(double s) { scale(s, s); }
  void offset(double dx, double dy);
  void computeLengths();
  void validateDirection();
  static InputProfile2* createEmptyBox();
  int polylineFlatten(double flatness, double crease, Geo2Interface* output) const;

  // Appends every element of an OBJ file as a closed outline; 0, or -1
  // when the file cannot be read.
  int importObj(const char* displayableLocation);
};
