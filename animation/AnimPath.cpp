/*
 * Shapes a four-point Bezier profile from the bow settings and evaluates it as a 3D path. calcPath
 * starts from a straight profile, brings the random orders up to date, and then applies bow,
 * centre, overshoot and pinch, each working on the inner points the step before left. evaluate
 * reads the finished profile and turns the result about the x axis by twist and bow direction.
 * Changing a setting does not reshape the profile, so calcPath must run again before evaluate
 * shows it, except for twist and bow direction, which evaluate reads directly.
 */
#include "animation/AnimPath.h"

#include <algorithm>
#include <climits>

#include "core/Matrix4.h"
#include "core/zRand.h"
#include "platform/toolbox/EventManager.h"

namespace {

// Degrees to radians as stored paths have always been shaped: not exactly
// pi/180, so a flat bow is flat only to within about 4e-9.
constexpr double kDegreesToRadians = 0.01745329278;
// The angle whose sine is 0.25: a bow amount of 0 lies flat.
constexpr double kFlatBowAngle = 14.47751218403955;

double single(double v) { return static_cast<float>(v); }

// v turned about the z axis, +x towards +y for positive degrees.
Vector2 turnAboutZ(const Vector2& v, double degrees) {
  const Vector3 r = Matrix4::rotation(Vector3(0, 0, 1), degrees * kDegreesToRadians) * Vector3(v.x, v.y, 0);
  return Vector2(r.x, r.y);
}

// v turned about the x axis, +y towards -z for positive degrees.
Vector3 turnAboutX(const Vector3& v, double degrees) {
  // With the vector on the left the matrix turns the opposite way from turnAboutZ; swapping the
  // operands would mirror every bow direction and twist.
  return v * Matrix4::rotation(Vector3(1, 0, 0), degrees * kDegreesToRadians);
}

void makeDefaultProfile(Curve2& profile) {
  profile.clearPoints();
  profile.type = Curve2::kBezier;
  for (const Vector2& p : {Vector2(0, 0), Vector2(0.25, 0), Vector2(0.75, 0), Vector2(1, 0)}) profile.appendPoint(p);
}

// The identity order 0 .. count-1 shuffled by the seed; the same seed and
// count give the same order.
void shuffledOrder(qrArrayClass<int>& order, int seed, int count) {
  // The argument 0 is used below to draw a number, so seed 0 is passed as 1.
  zRand(static_cast<long>(seed) + 1);
  order.count = 0;
  order.expandTo(count);
  for (int i = 0; i < count; ++i) order.data[i] = i;
  for (int i = 1; i < count; ++i) {
    const float r = zRand(0);
    const int j = static_cast<int>(static_cast<float>(i + 1) * r);
    // With i = 3 and r = 0.5, j is 2 and entries 3 and 1 swap. An r of 1 would give j = i + 1 and
    // an index of -1, which the test keeps out.
    if (j != 0 && j <= i) std::swap(order.data[i], order.data[i - j]);
  }
}

// One random order: rebuilt when asked for, when missing, or when it was
// made for another element count (so that no element reads beyond it). A
// new order that replaces an existing one asks for a fresh seed; a resize
// keeps the seed, so the order for a count repeats.
void reseedOrder(qrArrayClass<int>& order, int& seed, bool fresh, int count) {
  const bool resized = count >= 0 && order.count != 0 && order.count != count;
  if (!fresh && order.count != 0 && !resized) return;
  // The order itself is kept; only the seed is cleared.
  if (count == -1) {
    seed = 0;
    return;
  }
  // A first order uses the stored seed, so a path that was read or copied can repeat its shuffle.
  if (fresh && order.count != 0) seed = static_cast<int>(TickCount());
  shuffledOrder(order, seed, std::max(count, 0));
}

}  // namespace

AnimPath& AnimPath::operator=(const AnimPath& o) {
  if (this == &o) return *this;
  // Values pass through float, so a copy can differ from its source in the last digits.
  bowAmount = single(o.bowAmount);
  bowAmount2 = single(o.bowAmount2);
  bowAmountStyle = o.bowAmountStyle;
  bowAmountStyleSeed = o.bowAmountStyleSeed;
  bowCenter = single(o.bowCenter);
  bowDirection = single(o.bowDirection);
  bowDirection2 = single(o.bowDirection2);
  bowDirectionStyle = o.bowDirectionStyle;
  bowDirectionStyleSeed = o.bowDirectionStyleSeed;
  startOvershoot = single(o.startOvershoot);
  endOvershoot = single(o.endOvershoot);
  startPinch = single(o.startPinch);
  endPinch = single(o.endPinch);
  twist = single(o.twist);
  profile = o.profile;
  pathTransform = o.pathTransform;
  return *this;
}

void AnimPath::Initialize() {
  bowAmount = 0.0;
  bowAmount2 = 100.0;
  bowAmountStyle = eSame;
  bowAmountStyleSeed = 0;
  bowCenter = 0.0;
  bowDirection = 0.0;
  bowDirection2 = 360.0;
  bowDirectionStyle = eSame;
  bowDirectionStyleSeed = 0;
  startOvershoot = endOvershoot = 0.0;
  startPinch = endPinch = 0.0;
  twist = 0.0;
}

void AnimPath::setPathParams(float amount, float amount2, int amountStyle, float centre, float direction,
                             float direction2, int directionStyle, float overshootStart, float overshootEnd,
                             float pinchStart, float pinchEnd, float twistDegrees) {
  // Seeds, orders and profile are left as they are.
  bowAmount = amount;
  bowAmount2 = amount2;
  bowAmountStyle = amountStyle;
  bowCenter = centre;
  bowDirection = direction;
  bowDirection2 = direction2;
  bowDirectionStyle = directionStyle;
  startOvershoot = overshootStart;
  endOvershoot = overshootEnd;
  startPinch = pinchStart;
  endPinch = pinchEnd;
  twist = twistDegrees;
}

void AnimPath::getPathParams(float& amount, float& amount2, int& amountStyle, float& centre, float& direction,
                             float& direction2, int& directionStyle, float& overshootStart, float& overshootEnd,
                             float& pinchStart, float& pinchEnd, float& twistDegrees) const {
  amount = static_cast<float>(bowAmount);
  amount2 = static_cast<float>(bowAmount2);
  amountStyle = bowAmountStyle;
  centre = static_cast<float>(bowCenter);
  direction = static_cast<float>(bowDirection);
  direction2 = static_cast<float>(bowDirection2);
  directionStyle = bowDirectionStyle;
  overshootStart = static_cast<float>(startOvershoot);
  overshootEnd = static_cast<float>(endOvershoot);
  pinchStart = static_cast<float>(startPinch);
  pinchEnd = static_cast<float>(endPinch);
  twistDegrees = static_cast<float>(twist);
}

double AnimPath::CalcStyleValue(int style, int index, int count, double first, double second,
                                const qrArrayClass<int>& order) {
  // Fewer than two elements have no spread, and the divisions below would be by zero.
  if (count < 2 || style > eRandom || style <= eSame) return first;
  const double d = second - first;
  const double last = count - 1;
  // From 0 to 100 over five elements, eEven gives 0, 25, 50, 75, 100, eReverse the same backwards,
  // and eThreePoint 0, 50, 100, 0, 50.
  switch (style) {
    case eEven: return first + d * index / last;
    case eReverse: return first + d * (last - index) / last;
    case eTwoPoint: return index % 2 == 0 ? first : second;
    case eThreePoint: {
      // The second remainder brings a negative index into 0..2: -1 gives 2.
      const int k = ((index % 3) + 3) % 3;
      return k == 0 ? first : k == 1 ? first + d * 0.5 : second;
    }
    default: {
      // An element outside the order keeps its own place in the spread.
      const int place = index >= 0 && index < order.count ? order.data[index] : index;
      return first + d * place / last;
    }
  }
}

void AnimPath::MakeDefault() { makeDefaultProfile(profile); }

void AnimPath::ApplyBow(float first, float second, int, int index, int count, bool flat) {
  if (profile.points() < 4) MakeDefault();
  const double a = CalcStyleValue(bowAmountStyle, index, count, first, second, amountOrder);
  // An amount of 100 turns by 90 degrees less the flat angle, to about (0.25, 0.97). The style
  // comes from the member, not from the unnamed parameter.
  Vector2 p = turnAboutZ(Vector2(1, 0), 0.9 * a - kFlatBowAngle);
  if (p.x < 0.75) {
    // What x lacks to 0.75 is added to the height, so the inner point never goes left of the
    // start: (0.25, 0.97) becomes (0.75, 1.47).
    p.y += 0.75 - p.x;
    p.x = 0.75;
  }
  if (flat) {
    // The flat form puts the points straight above the two ends, at the amount itself as height.
    profile.replacePoint(Vector2(0, a), 1);
    profile.replacePoint(Vector2(1, a), 2);
    return;
  }
  profile.replacePoint(Vector2(p.x - 0.75, p.y + 0.25), 1);
  profile.replacePoint(Vector2(1 - (p.x - 0.75), p.y + 0.25), 2);
}

void AnimPath::ApplyBowCenter(float centre) {
  if (profile.points() < 4) MakeDefault();
  Vector2& p1 = profile.getPointRef(1);
  Vector2& p2 = profile.getPointRef(2);
  // The centre is a percentage of the room on the side it moves to: at 100 the first inner point
  // reaches x = 1, at -100 the second reaches 0. The clamp holds the other point inside.
  const double room = centre >= 0 ? 1 - p1.x : p2.x;
  const double shift = single(room * centre * 0.01);
  p1.x = std::clamp(p1.x + shift, 0.0, 1.0);
  p2.x = std::clamp(p2.x + shift, 0.0, 1.0);
}

void AnimPath::ApplyOvershoot(float start, float end) {
  if (profile.points() < 4) MakeDefault();
  profile.replacePoint(turnAboutZ(profile.getPoint(1), start), 1);
  // The second point turns about (1, 0), and the angle is negated so that a positive overshoot
  // lifts either end of a flat path.
  const Vector2 fromEnd = turnAboutZ(profile.getPoint(2) - Vector2(1, 0), -end);
  profile.replacePoint(fromEnd + Vector2(1, 0), 2);
}

void AnimPath::ApplyPinch(float start, float end) {
  if (profile.points() < 4) MakeDefault();
  Vector2& p1 = profile.getPointRef(1);
  Vector2& p2 = profile.getPointRef(2);
  // A percentage of the height: 25 takes 0.8 to 0.6, and 100 puts the point on the axis.
  p1.y -= single(p1.y * start * 0.01);
  p2.y -= single(p2.y * end * 0.01);
}

void AnimPath::reseed(bool newAmountOrder, bool newDirectionOrder, int count) {
  if (bowAmountStyle == eRandom) reseedOrder(amountOrder, bowAmountStyleSeed, newAmountOrder, count);
  reseedOrder(directionOrder, bowDirectionStyleSeed, newDirectionOrder, count);
}

void AnimPath::calcPath(int index, int count, bool flat) {
  // Starting afresh keeps repeated calls from adding up. ApplyBow sets both inner points outright,
  // so it has to come before the steps that adjust them.
  MakeDefault();
  reseed(bowAmountStyleSeed == 0, bowDirectionStyleSeed == 0, count);
  ApplyBow(bowAmount, bowAmount2, bowAmountStyle, index, count, flat);
  ApplyBowCenter(bowCenter);
  ApplyOvershoot(startOvershoot, endOvershoot);
  ApplyPinch(startPinch, endPinch);
}

void AnimPath::shapeAfterRead() {
  MakeDefault();
  // A count of 0 makes CalcStyleValue return the first amount, so no random order is needed here.
  ApplyBow(bowAmount, bowAmount2, bowAmountStyle, 0, 0, false);
  ApplyBowCenter(bowCenter);
  ApplyOvershoot(startOvershoot, endOvershoot);
  ApplyPinch(startPinch, endPinch);
}

Vector3 AnimPath::EvalTwist(float t, float twistDegrees, Vector3 v) const {
  return turnAboutX(v, static_cast<float>(t * twistDegrees));
}

Vector3 AnimPath::EvalBowDirection(float first, float second, int, int index, int count, Vector3 v) const {
  return turnAboutX(v, CalcStyleValue(bowDirectionStyle, index, count, first, second, directionOrder));
}

Vector3 AnimPath::evaluate(float t, int index, int count, Vector3* firstVector, Vector3* secondVector,
                           bool planarVectors, double slopeScale, bool reverse, double heightScale) const {
  // A path not yet shaped flies straight.
  Curve2 straight;
  const Curve2* shape = &profile;
  if (profile.points() < 2) {
    makeDefaultProfile(straight);
    shape = &straight;
  }
  Vector2 n(0, 1);
  const Vector2 p = shape->evaluate(t, &n);
  // Stretching a curve's height scales its normal's x by the same factor, after which the normal
  // needs its unit length back. The returned point follows heightScale alone.
  if (slopeScale != 1.0) n = unit(Vector2(n.x * slopeScale, n.y));
  const float first = static_cast<float>(reverse ? -bowDirection : bowDirection);
  const float second = static_cast<float>(reverse ? -bowDirection2 : bowDirection2);
  auto turn = [&](const Vector3& v) {
    // Both turns are about x, so their angles add: at t = 0.5 a twist of 90 and a direction of 30
    // turn by 75 degrees. `reverse` negates only the direction.
    return EvalBowDirection(first, second, bowDirectionStyle, index, count, EvalTwist(t, static_cast<float>(twist), v));
  };
  if (firstVector) *firstVector = planarVectors ? Vector3(n.x, n.y, 0) : turn(Vector3(n.x, n.y, 0));
  // The normal given a quarter turn clockwise is the direction of travel: (0, 1) gives (1, 0),
  // along the flight.
  if (secondVector) *secondVector = planarVectors ? Vector3(n.y, -n.x, 0) : turn(Vector3(n.y, -n.x, 0));
  return turn(Vector3(p.x, heightScale * p.y, 0));
}
