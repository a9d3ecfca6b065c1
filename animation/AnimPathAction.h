// AnimPathAction: the continuous motion a segment adds to each element while
// it plays: a steady turn about one axis, a random tumble, following the
// flight path, facing the camera, a title roll or crawl, or a wander. The
// action moves nothing itself: applyAction answers a transform that the
// owning pose or transition combines with the element's own.
#pragma once

#include <iosfwd>

#include "core/CommandEnabler.h"
#include "core/Vector3.h"
#include "scene/Transform.h"

class Scene;

class AnimPathAction : public CommandEnabler {
 public:
  // Action codes (also the animation editor's menu commands): the transition
  // variants, then the pose variants.
  enum eActionType : int {
    eNone = 10145,
    ePitch = 10146,
    eSpin = 10147,
    eTwirl = 10148,
    eFreeTumble = 10149,
    eFollow2D = 10150,
    eFollow3D = 10151,
    eFollow3DTwirl = 10152,
    eFaceCamera = 10153,
    ePathWander = 10167,
    ePathFreeWander = 10168,
    ePathFreeWanderTumble = 10169,
    ePathFreeWanderTumble2 = 10170,
    ePoseNone = 10231,
    ePoseTitleRollUp = 10232,
    ePoseTitleRollDown = 10233,
    ePoseTitleCrawlRight = 10234,
    ePoseTitleCrawlLeft = 10235,
    ePosePitch = 10236,
    ePoseSpin = 10237,
    ePoseTwirl = 10238,
    ePoseFreeTumble = 10239,
    ePoseWander = 10240,
    ePoseFreeWander = 10241,
    ePoseFreeWanderTumble = 10242,
    ePoseFreeWanderTumble2 = 10243,
  };
  // The face of the element that a follow action keeps forward.
  enum eFace : int { eFront = 10161, eBack = 10162, eTop = 10163, eBottom = 10164, eLeft = 10165, eRight = 10166 };

  // The evaluation state a transition keeps per element across frames; a
  // pose passes none.
  struct Held {
    Vector3* rotation = nullptr;  // the action's rotation frozen when the blend-out begins
    Vector3* quarter = nullptr;   // the follow rotation at the window's quarter point
    Vector3* end = nullptr;       // the end rotation frozen when the blend-out begins
    bool* flag = nullptr;         // the blend-out state has been frozen
  };

  AnimPathAction();
  AnimPathAction(const AnimPathAction& other) : AnimPathAction() { *this = other; }
  // Copies the stored settings but the common centre; the seed only when
  // the source has one, and a target seed of 1 then becomes a fresh one.
  AnimPathAction& operator=(const AnimPathAction& other);

  void Initialize();
  void clearSettings() { Initialize(); }
  void clearAction() { Initialize(); }

  // The angle brought into [0, 360); any double finishes (a value that is
  // not finite gives 0).
  static double Mod360(double angle);
  static Vector3 Mod360(const Vector3& angles);

  static bool isTitleAction(int type) { return type >= ePoseTitleRollUp && type <= ePoseTitleCrawlLeft; }
  static bool isWander(int type) {
    return (type >= ePathWander && type <= ePathFreeWanderTumble2) ||
           (type >= ePoseWander && type <= ePoseFreeWanderTumble2);
  }
  // The time a pose hands to a title action: the window fraction as elapsed
  // seconds of a segment of `frameCount` frames at `fps` (0 for a rate that
  // is not positive).
  static double titleActionTime(double fraction, int frameCount, double fps);

  // The action's transform for one element at one time (see the class
  // comment). `held.rotation` given marks the transition form; a pose
  // passes its cached transform as own and start transform, and may get
  // *combineMode set to 1 when the result must be composed as a matrix.
  Transform applyAction(Scene* scene, double overallTime, double elementTime, double actionTime, int element,
                        bool applyCenter, bool centerRelative, Transform& current, Transform* own, Transform* start,
                        Transform* end, Transform* frame, Vector3* pathAxis, Vector3* pathUp, const Held& held,
                        Vector3* spare, int* combineMode);
  // The evaluation of segments older than animation version 4: one time
  // serves as element and action time.
  Transform applyAction_V3(Scene* scene, double time, int element, bool applyCenter, bool centerRelative,
                           Transform& current, Transform* own, Transform* start, Transform* end, Transform* frame,
                           Vector3* pathAxis, Vector3* pathUp, const Held& held, Vector3* spare);
  // The rotation (degrees) that turns the element's face along the path
  // frame, twisted about z by time × twist.
  Vector3 applyFollow3DTwirl(Transform* element, Transform* frame, Vector3* pathAxis, Vector3* pathUp, double time,
                             double unused, double twist) const;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimPathAction"; }

  int actionType = eNone;
  int randomSeed = 0;                   // 1 asks for a fresh seed whenever the action is copied
  double startTime = 0.0;               // percent of the segment
  double endTime = 100.0;               // percent of the segment
  double amount1 = 0.0;                 // degrees, or units per second for the title actions
  double amount2 = 0.0;                 // wander distance, or the path slope percentage of the follows
  double amount3 = 0.0;                 // y distance of a wander
  double amount4 = 0.0;                 // x distance of a wander
  Vector3 commonCenter{0.0, 0.0, 0.0};  // not stored, not copied, not cleared
  bool useCommonCenter = false;
  int faceValue = eFront;

 private:
  struct Call;
  Transform evaluate(const Call& call);
};

void PrintTo(const AnimPathAction& action, std::ostream* os);
