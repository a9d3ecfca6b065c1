// Evaluation of a path action for one element at one time, in the pose form
// (the action's own motion, returned as a fresh transform) and in the
// transition form (laid over the element's flight, with a blend-in for the
// follow actions and a blend-out into the end rotation).
#include <cmath>

#include "animation/AnimPathAction.h"
#include "core/Matrix4.h"
#include "core/zRand.h"
#include "scene/DAGNode.h"
#include "scene/Scene.h"

// Everything one evaluation needs, so that both public entry points can share evaluate. t2 is the
// element time, which drives the flight and the blend-out; t3 is the action time, which drives the
// action's own motion and the follow blend-in. The pointers are borrowed for the length of one
// call, and several may be null, so each is tested before use.
struct AnimPathAction::Call {
  Scene* scene;
  double t2, t3;
  int element;
  bool applyCenter, centerRelative;
  Transform* current;
  Transform* own;
  Transform* start;
  Transform* end;
  Transform* frame;
  Vector3* pathAxis;
  Vector3* pathUp;
  Held held;
  int* combineMode;
  bool version3;
};

namespace {

constexpr double kWanderPeak = 0.9973556936366998;

Transform identity() { return Transform("trs", "xyz"); }

bool isFollowOrFace(int type) { return type >= AnimPathAction::eFollow2D && type <= AnimPathAction::eFaceCamera; }
bool isTurn(int type) {
  return (type >= AnimPathAction::ePitch && type <= AnimPathAction::eTwirl) ||
         (type >= AnimPathAction::ePosePitch && type <= AnimPathAction::ePoseTwirl);
}
bool isTumblingWander(int type) {
  return type == AnimPathAction::ePathFreeWanderTumble || type == AnimPathAction::ePathFreeWanderTumble2 ||
         type == AnimPathAction::ePoseFreeWanderTumble || type == AnimPathAction::ePoseFreeWanderTumble2;
}
bool isNone(int type) { return type == AnimPathAction::eNone || type == AnimPathAction::ePoseNone; }
// The types whose blend-out keeps their live rotation.
bool keepsRotationInBlendOut(int type) {
  return AnimPathAction::isWander(type) || AnimPathAction::isTitleAction(type) || isNone(type);
}

// The angle moved by a whole turn towards `towards` where the two lie more
// than half a turn apart, so that a blend between them turns the short way.
double nearTo(double angle, double towards) {
  // Adds or removes at most one turn, so callers first bring both angles into [0, 360). A gap of
  // exactly 180 is left alone. Example: 10 near 350 becomes 370, so a blend from 350 moves 20
  // degrees forward instead of 340 back.
  if (std::fabs(angle - towards) <= 180.0) return angle;
  return angle < towards ? angle + 360.0 : angle - 360.0;
}
Vector3 nearTo(const Vector3& a, const Vector3& towards) {
  return Vector3(nearTo(a.x, towards.x), nearTo(a.y, towards.y), nearTo(a.z, towards.z));
}

// The seeded draws of the random actions: restarted per element, so an
// element tumbles the same way at every frame and after loading.
struct Draws {
  // The 1 keeps element 0 with seed 0 from passing 0, the argument next() uses to draw. Only the
  // sum counts: element 2 with seed 5 draws the same numbers as element 3 with seed 4.
  Draws(int element, int seed) { zRand(static_cast<long>(element) + seed + 1); }
  double next() { return zRand(0); }
  Vector3 signedVector(double scale) {
    // Three separate statements fix the order x, y, z; as arguments of one constructor call the
    // compiler could draw them in any order. A draw of 0.75 with a scale of 90 gives 45.
    const double x = 2.0 * next() - 1.0;
    const double y = 2.0 * next() - 1.0;
    const double z = 2.0 * next() - 1.0;
    return Vector3(x, y, z) * scale;
  }
  Vector3 raw() {
    const double x = next();
    const double y = next();
    return Vector3(x, y, next());
  }
};

Matrix4 rotationMatrix(const Vector3& r) { return Matrix4::rotation(r.x, r.y, r.z, "xyz"); }

}  // namespace

Transform AnimPathAction::applyAction(Scene* scene, double /*overallTime*/, double elementTime, double actionTime,
                                      int element, bool applyCenter, bool centerRelative, Transform& current,
                                      Transform* own, Transform* start, Transform* end, Transform* frame,
                                      Vector3* pathAxis, Vector3* pathUp, const Held& held, Vector3* /*spare*/,
                                      int* combineMode) {
  return evaluate(Call{scene, elementTime, actionTime, element, applyCenter, centerRelative, &current, own, start, end,
                       frame, pathAxis, pathUp, held, combineMode, false});
}

// One time fills both slots, so flight and action advance together, and the null combineMode means
// that a version 3 caller is never asked to compose a matrix.
Transform AnimPathAction::applyAction_V3(Scene* scene, double time, int element, bool applyCenter, bool centerRelative,
                                         Transform& current, Transform* own, Transform* start, Transform* end,
                                         Transform* frame, Vector3* pathAxis, Vector3* pathUp, const Held& held,
                                         Vector3* /*spare*/) {
  return evaluate(Call{scene, time, time, element, applyCenter, centerRelative, &current, own, start, end, frame,
                       pathAxis, pathUp, held, nullptr, true});
}

// Works in three stages: the switch computes a rotation and perhaps a translation for the action
// type, the next block lays them into L according to the form and the phase of the element time,
// and the last block turns L about the common centre if there is one. The phases change at action
// time 0.25 for the follow blend-in and at element time 0.75 for the blend-out.
Transform AnimPathAction::evaluate(const Call& c) {
  Transform L = c.own ? *c.own : identity();
  const bool transition = c.held.rotation != nullptr;
  const int type = actionType;
  const double t2 = c.t2, t3 = c.t3;
  // A transition may keep no state for an element: the blend-out then
  // freezes afresh at every call.
  bool localFlag = false;
  Vector3 localRotation = Vector3::zero(), localEnd = Vector3::zero();
  bool& heldFlag = c.held.flag ? *c.held.flag : localFlag;
  Vector3& heldRotation = transition ? *c.held.rotation : localRotation;
  Vector3& heldEnd = c.held.end ? *c.held.end : localEnd;

  if (!c.version3 && type == eNone && c.held.flag) *c.held.flag = true;
  // An empty or reversed window means no action: a transition gets its own transform back and a
  // pose gets the identity. ePoseNone is not caught here and ends in the default case of the
  // switch.
  if (endTime / 100.0 <= startTime / 100.0 || type == eNone) return transition ? L : identity();
  if (t2 <= 0.0) {
    if (c.start) L.setRotation(c.start->rotation());
    return transition ? L : identity();
  }

  if (c.start) L.setRotation(c.start->rotation());
  const Vector3 base = c.start ? c.start->rotation() : Vector3::zero();
  const Vector3 endRotation = c.end ? c.end->rotation() : Vector3::zero();
  const Vector3 delta = endRotation - base;

  double w = 0.0;
  Vector3 B = Vector3::zero();
  if (type >= ePathWander && type <= ePathFreeWanderTumble2) {
    // A bell over the action time: largest at 0.5 and about 0.002 at 0 and 1, so the element
    // strays from its flight in the middle and is practically back on it at both ends. A pose
    // wander instead grows linearly with t3 and has no flight translation to add to.
    w = std::exp(-25.0 * (t3 - 0.5) * (t3 - 0.5)) * kWanderPeak;
    B = L.translation();
  } else if (type >= ePoseWander && type <= ePoseFreeWanderTumble2) {
    w = t3;
  }

  // The rotation of the flight under the action: the action's own rotation
  // alone in the pose form and about a common centre.
  const bool interpolate = transition && !useCommonCenter;
  // Flight and action run on separate clocks. With a start of 0, an end of 40, an action of 90, t2
  // = 0.5 and t3 = 0.25, the result is 20 + 22.5 = 42.5 degrees.
  auto withAction = [&](const Vector3& action) {
    if (!interpolate) return action * t3;
    return c.version3 ? base + (delta + action) * t2 : base + delta * t2 + action * t3;
  };
  const Vector3 flight = interpolate ? base + delta * t2 : Vector3::zero();
  // Version-3 transitions give the wanders and titles no rotation.
  const Vector3 flightOnly = c.version3 ? Vector3::zero() : flight;

  Vector3 rot = Vector3::zero();
  Vector3 trans = Vector3::zero();
  bool moves = false;
  // Seeds the generator anew on each evaluation that gets this far, before any case draws. The
  // number and order of draws within a case therefore decide the motion; changing them would
  // change how existing animations move.
  Draws draws(c.element, randomSeed);
  switch (type) {
    case ePitch:
    case ePosePitch: rot = withAction(Vector3(amount1, 0.0, 0.0)); break;
    case eSpin:
    case ePoseSpin: rot = withAction(Vector3(0.0, amount1, 0.0)); break;
    case eTwirl:
    case ePoseTwirl: rot = withAction(Vector3(0.0, 0.0, amount1)); break;
    case eFreeTumble:
    case ePoseFreeTumble: rot = withAction(draws.signedVector(amount1)); break;
    case eFollow2D:
    case eFollow3D:
    case eFollow3DTwirl:
    case eFaceCamera:
      // During the blend-in the target is the fixed rotation held for the quarter point, not the
      // live one, so the blend further down heads for a target that stands still. Without a held
      // value the target is zero.
      if (t3 < 0.25) {
        rot = c.held.quarter ? *c.held.quarter : Vector3::zero();
      } else if (type == eFaceCamera) {
        auto* camera = c.scene ? dynamic_cast<DAGNode*>(c.scene->camera(0)) : nullptr;
        if (camera) rot = camera->localTransform().calcOrientTransform(&L, false, true).rotation();
      } else if (c.frame && c.pathAxis && c.pathUp) {
        rot = applyFollow3DTwirl(&L, c.frame, c.pathAxis, c.pathUp, t3, 0.0, type == eFollow3DTwirl ? amount1 : 0.0);
      } else {
        rot = flight;  // no flight path to follow
      }
      break;
    case ePathWander:
    case ePoseWander:
      rot = flightOnly;
      // The amounts run backwards along the axes: amount4 is x, amount3 is y and amount2 is z.
      trans = B + Vector3(amount4, amount3, amount2) * w;
      moves = true;
      break;
    case ePathFreeWander:
    case ePoseFreeWander:
      rot = flightOnly;
      trans = B + draws.signedVector(1.0) * (w * amount2);
      moves = true;
      break;
    case ePathFreeWanderTumble:
    case ePoseFreeWanderTumble: {
      // The tumble is drawn before the direction, even where a version 3 transition then ignores
      // it, so that the direction comes from the same draws in both versions.
      const Vector3 A = draws.signedVector(amount1);
      rot = c.version3 && transition ? Vector3::zero() : withAction(A);
      trans = B + draws.signedVector(1.0) * (w * amount2);
      moves = true;
      break;
    }
    case ePathFreeWanderTumble2:
    case ePoseFreeWanderTumble2: {
      const Vector3 A = draws.signedVector(amount1);
      // Drawn in every call although it is used only in the second half of a transition; skipping
      // it in the first half would give d other draws and make the element jump at the midpoint.
      const Vector3 r = draws.raw();
      const Vector3 d = draws.signedVector(1.0);
      rot = c.version3 && transition ? Vector3::zero() : withAction(A);
      // An extra swing that is zero at t3 = 0.5, largest at 0.75 and zero again at 1, so it starts
      // and ends without a jump. With amount1 = 90 and a draw of 0.4, the angle at 0.75 is 0.4 *
      // 45 = 18 degrees.
      const Vector3 S =
          transition && t3 > 0.5 ? r * (0.5 * amount1 * std::sin((t3 - 0.5) * 6.2831854)) : Vector3::zero();
      // The offset itself is turned by an angle that changes with time, so the element wanders
      // along a curve rather than straight out and back.
      trans = B + rotationMatrix(A * w + S) * (d * (w * amount2));
      moves = true;
      break;
    }
    case ePoseTitleRollUp:
      rot = flightOnly;
      // For titles t3 is elapsed seconds rather than a fraction, so it may exceed 1: 2 units per
      // second after 3 seconds gives a y of 6.
      trans = Vector3(0.0, t3 * amount1, 0.0);
      moves = true;
      break;
    case ePoseTitleRollDown:
      rot = flightOnly;
      trans = Vector3(0.0, -t3 * amount1, 0.0);
      moves = true;
      break;
    case ePoseTitleCrawlRight:
      rot = flightOnly;
      trans = Vector3(t3 * amount1, 0.0, 0.0);
      moves = true;
      break;
    case ePoseTitleCrawlLeft:
      rot = flightOnly;
      trans = Vector3(-t3 * amount1, 0.0, 0.0);
      moves = true;
      break;
    default: rot = transition ? L.rotation() : Vector3::zero(); break;
  }
  // Once the blend-out state is frozen, the tumble stops at the held rotation; otherwise it would
  // go on turning to the end of the segment.
  if (transition && isTumblingWander(type) && heldFlag && t2 >= 0.75) rot = heldRotation;
  if (!c.version3 && isTurn(type) && useCommonCenter && c.combineMode) *c.combineMode = 1;

  // About a common centre the pose transform stays the identity here, because the turn is
  // multiplied in as a matrix below.
  if (!transition) {
    L = identity();
    if (!useCommonCenter) {
      L.setRotation(rot);
      if (moves) L.setTranslation(trans);
    }
  } else if (isFollowOrFace(type) && t3 < 0.25) {
    // Goes from the start rotation at t3 = 0 to the held quarter rotation at 0.25. A start of -30
    // counts as 330; with a target of 350, t3 = 0.125 gives 340.
    L.setRotation(rot * (4.0 * t3) + Mod360(base) * (1.0 - 4.0 * t3));
  } else if (t2 < 0.75 || useCommonCenter) {
    if (!useCommonCenter) {
      L.setRotation(rot);
      if (moves) L.setTranslation(trans);
    }
  } else {
    // Runs at the first evaluation with t2 at or past 0.75. The end is placed relative to the
    // rotation just frozen, so the order of the two assignments matters. Nothing here clears the
    // flag, so a caller that keeps it must do so before the segment is played afresh.
    if (!heldFlag) {
      heldFlag = true;
      heldRotation = Mod360(rot);
      heldEnd = nearTo(Mod360(endRotation), heldRotation);
    }
    if (!keepsRotationInBlendOut(type)) {
      // Version 3 fades out the live rotation, which goes on moving while it fades; the newer form
      // blends from the frozen one.
      if (c.version3) {
        const double k = 4.0 * (1.0 - t2);
        rot = heldEnd * (t2 * (1.0 - k)) + nearTo(Mod360(rot), heldRotation) * k;
      } else {
        // u runs from 0 to 1 over the last quarter and k eases it with zero slope at both ends: t2
        // = 0.8 gives u = 0.2 and k = 0.104, t2 = 0.875 gives 0.5 for both.
        const double u = 4.0 * t2 - 3.0;
        const double k = 3.0 * u * u - 2.0 * u * u * u;
        rot = heldRotation + (heldEnd - heldRotation) * k;
      }
    }
    L.setRotation(rot);
    if (moves) L.setTranslation(trans);
  }

  if (useCommonCenter && c.applyCenter) {
    Vector3 center = commonCenter;
    if (c.centerRelative) center = center - (c.current->origin() + c.current->translation());
    // Read from left to right: the centre moves to the origin, the turn is made, and the centre
    // moves back. A point on the centre therefore stays where it is.
    const Matrix4 turn = Matrix4::translation(-center.x, -center.y, -center.z) * rotationMatrix(rot) *
                         Matrix4::translation(center.x, center.y, center.z);
    L.setMatrix(L.matrix() * turn);
    const bool blendOut = c.version3 ? t2 > 0.75 : t2 >= 0.75;
    if (transition && blendOut && c.end) {
      // On this path heldEnd keeps the rotation the blend-out leaves from, not the one it arrives
      // at as in the block above.
      if (!heldFlag) {
        heldFlag = true;
        heldEnd = L.rotation();
      }
      const double a = 4.0 * (t2 - 0.75), b = 1.0 - a;
      const Vector3 endNormal = Mod360(endRotation);
      // Repeating this on the stored value changes nothing further. A held 350 with an end of 10
      // becomes -10, so the blend passes through 0 and not through 180.
      heldEnd = nearTo(Mod360(heldEnd), endNormal);
      if (!keepsRotationInBlendOut(type)) L.setRotation(heldEnd * b + endNormal * a);
      // Position and origin blend from their live values, so the element still circles the centre
      // while it is drawn to its end place, which it reaches exactly at t2 = 1.
      L.setTranslation(L.translation() * b + c.end->translation() * a);
      L.setOrigin(L.origin() * b + c.end->origin() * a);
    }
  }
  return L;
}

// Builds three directions from the path frame, rearranges them so that the chosen face leads,
// writes them over the rotation part of the element's matrix and reads the angles back from it.
Vector3 AnimPathAction::applyFollow3DTwirl(Transform* element, Transform* frame, Vector3* pathAxis, Vector3* pathUp,
                                           double time, double /*unused*/, double twist) const {
  const Matrix4& f = frame->matrix();
  Vector3 r0 = f * (*pathAxis ^ *pathUp);
  Vector3 r1 = f * *pathAxis;
  Vector3 r2 = f * *pathUp;
  // The cases below exchange directions, so they read from copies; eTop, for one, would otherwise
  // assign r2 from an r1 already overwritten.
  const Vector3 o0 = r0, o1 = r1, o2 = r2;
  // Each case pairs its exchanges and sign changes so that the result is a pure turn and never a
  // mirror image. A new face must keep this, since a mirrored matrix has no matching rotation
  // angles.
  switch (faceValue) {
    case eBack:
      r0 = -o0;
      r2 = -o2;
      break;
    case eTop:
      r0 = -o0;
      r1 = o2;
      r2 = o1;
      break;
    case eBottom:
      r1 = -o2;
      r2 = o1;
      break;
    case eLeft:
      r0 = -o2;
      r2 = o0;
      break;
    case eRight:
      r0 = o2;
      r2 = -o0;
      break;
    default: break;
  }
  Matrix4 m = element->matrix();
  const Vector3 rows[3] = {r0, r1, r2};
  // Components smaller than 1e-5 become exact zeros, which keeps rounding noise out of the angles
  // taken from the matrix.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = std::fabs(rows[i][j]) < 1e-5 ? 0.0 : rows[i][j];
  Vector3 angles;
  m.fastDecompose(&angles.x, &angles.y, &angles.z, "xyz");
  // The twist is added after the decomposition, so it is not wrapped: time 0.5 with a twist of 900
  // adds 450 degrees to z.
  angles.z += time * twist;
  return angles;
}
