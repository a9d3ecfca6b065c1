#pragma once

#include "core/CommandEnabler.h"
#include "core/qrArrayClass.h"
#include "geometry/Curve2.h"

class Geo2Interface;
class Registry;

// One outline: a chain of Curve2 pieces that run end to end, open or closed.
// Stored as a "CompositeCurve2" block holding its curves' blocks.
class CompositeCurve2 : public CommandEnabler {
 public:
  enum { kClosed = 1 };

  int closed = 0;  // flags: kClosed
  qrArrayClass<Curve2> curves;

  CompositeCurve2();
  CompositeCurve2(const CompositeCurve2& other);
  CompositeCurve2& operator=(const CompositeCurve2& other);
  ~CompositeCurve2() override = default;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "CompositeCurve2"; }
  static Registry& commands();

  void reset();
  void append(const CompositeCurve2& other, double dx, double dy);
  void reverseDirection();
  void verifyFlags();
  // Flags as attached every piece that ends where the next one begins
  // (coincide), keeping the flags already set. An outline put together piece
  // by piece without its flags is then one chain, as verifyFlags would make
  // it, while pieces flagged as attached stay so.
  void attachMeetingPieces();
  // True when attachMeetingPieces would change a flag.
  bool hasUnattachedJoints() const;
  // Two piece ends that meet: within 0.0001 on each axis.
  static bool coincide(const Vector2& a, const Vector2& b);
  void cleanMe();

  Vector2 evaluate(double u, Vector2* normal) const;
  double evaluateX(double x, Vector2* normal) const;
  void anchorUvals(qrArrayClass<double>& list) const;
  bool SnapToAnchorPnt(Vector2* point, double tolerance, double* u) const;
  void normalize();

  // Flattens every chain of curves into one polygon (closed) or line
  // element of output, with a normal and a running texture coordinate per
  // corner; joints turning less than the crease angle (degrees) are smooth.
  int polylineFlatten(double flatness, double crease, Geo2Interface* output) const;

  // True when curve i ends a chain of attached curves.
  bool endsChain(int i) const;
  double totalLength() const;

 private:
  // Piece i ends where piece i + 1 begins, and the two are not flagged so.
  bool meetsUnattached(int i) const;
};
