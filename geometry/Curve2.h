#pragma once

#include <cstdint>

#include "core/CommandEnabler.h"
#include "core/Vector2.h"
#include "core/qrArrayClass.h"

class Registry;

// The 2D curve: control points read as one Bezier curve over all of them,
// as a polyline, or as nothing. Outlines are chains of them; alone they are
// animation paths and ease curves. Stored as a "Curve2" block.
class Curve2 : public CommandEnabler {
 public:
  enum Type : int16_t { kLinear = 0, kBezier = 2, kEmpty = 4 };
  enum Flags : int16_t { kAttachedHead = 1, kAttachedTail = 2, kClosed = 4 };

  // A Bezier curve of more control points than this is refused when read:
  // its evaluation cost grows with the square of the count.
  static constexpr int kMaxBezierPoints = 256;
  // Bounds of Bezier refinement: flattening ends within these whatever the
  // flatness (0 or below included).
  static constexpr int kMaxRefinePasses = 24;
  static constexpr int kMaxFlatSamples = 65536;
  // Control points a curve keeps inside itself, without a buffer of their
  // own: outlines are mostly lines, quadratics and cubics.
  static constexpr int kFewPoints = 4;

  int16_t flags = 0;
  int16_t type = kLinear;
  qrArrayClass<Vector2> controlPoints;
  double length = 0;

  // Inline: outlines build arrays of thousands of curves.
  Curve2() { controlPoints.step = 4; }
  Curve2(const Curve2& other);
  Curve2& operator=(const Curve2& other);
  ~Curve2() override = default;

  // Stored form.
  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "Curve2"; }
  static Registry& commands();

  void assign(const Curve2& other, double dx, double dy);
  void reset();

  int points() const { return controlPoints.count; }
  const Vector2& getPoint(int i) const { return controlPoints.data[i]; }
  Vector2& getPointRef(int i) { return controlPoints.data[i]; }
  void appendPoint(const Vector2& p) { controlPoints.add(p); }
  void insertPoint(const Vector2& p, int i);
  void replacePoint(const Vector2& p, int i) { controlPoints.data[i] = p; }
  void removePoint(int i);
  void clearPoints();
  // Sets the number of control points to n, their values left for the
  // caller to set: up to kFewPoints inside the curve, more in a buffer of
  // exactly n.
  void sizePoints(int n) {
    if (n > kFewPoints || controlPoints.capacity > 0) {
      sizePointsInBuffer(n);
      return;
    }
    controlPoints.data = fewPoints_.v;
    controlPoints.count = n;
  }

  void scale(double sx, double sy);
  void scale(double s) { scale(s, s); }
  void offset(double dx, double dy);
  void reverseDirection();

  void head(Vector2* point, Vector2* direction) const;
  void tail(Vector2* point, Vector2* direction) const;

  void computeLength();
  Vector2 evaluate(double t, Vector2* normal) const;
  Vector2 evaluateX(double x, Vector2* normal) const;
  double evaluateY(double x) const;

  int polylineFlatten(double flatness, qrArrayClass<Vector2>& pts, qrArrayClass<Vector2>& normals) const;
  int flattenBezier(double flatness, qrArrayClass<Vector2>& pts, qrArrayClass<Vector2>& normals) const;
  int flattenLinear(double flatness, qrArrayClass<Vector2>& pts, qrArrayClass<Vector2>& normals) const;

  void cleanMe(int* removed);
  void anchorUvals(double start, double total, qrArrayClass<double>& list) const;
  bool SnapToAnchorPnt(Vector2* point, double tolerance, double* accumulated) const;
  void normalize();

  // True for a Linear or Bezier curve with too few points to have a shape.
  bool tooFewPoints() const { return (type == kLinear || type == kBezier) && controlPoints.count < 2; }

 private:
  // Storage that controlPoints views (capacity 0) while it holds few points.
  union FewPoints {
    FewPoints() {}
    Vector2 v[kFewPoints];
  };
  FewPoints fewPoints_;
  // sizePoints for more than kFewPoints, or a curve with a buffer of its own.
  void sizePointsInBuffer(int n);

  struct BezierSamples;
  // The Bezier's samples flattened to `flatness` into s.P (and their normals
  // into s.N when asked for), without the closing point.
  void refineBezier(double flatness, BezierSamples& s, bool normals) const;
  double linearLength() const;
  // Arc length from the first point up to point k of a polyline.
  double arcLengthTo(int k) const;
};
