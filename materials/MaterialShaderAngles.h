// Small angle functions kept with the material shader: a fast arc tangent
// and arc sine, and the bearing of a direction in the x-y plane.
#pragma once

struct Vector3;

// An approximation of atan2(y, x) in radians (y = x = 0 is not defined).
double FastArcTan2(double y, double x);
// asin(x) from a table of 1001 values, linear between them; |x| at most 1
// (larger magnitudes are held at 1).
double FastArcSin(double x);
// The bearing in degrees of the direction from a to b, from +Y (0) through
// +X (90), in [0, 360).
double CalcAngleFrom2PointsM(const Vector3& a, const Vector3& b);
// The bearing of p seen from the origin.
double CalcAngleFrom1PointM(const Vector3& p);
