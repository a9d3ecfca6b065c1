// AnimTransition: the track segment that flies the elements from the
// arrangement of the pose before it to that of the pose after it.
//
// Each element flies its own window of the transition's time, placed by the
// launch order and the sequencing record, along a shaped path or a curve
// smoothed through the neighbouring poses; an action may turn it on its way
// and a visibility record may fade it. The records and the launch order are
// stored; everything below "Baked" is rebuilt by calculateCache and read by
// evaluate.
#pragma once

#include <vector>

#include "animation/AnimPath.h"
#include "animation/AnimPathAction.h"
#include "animation/AnimSequenceParams.h"
#include "animation/AnimSmoothingParams.h"
#include "animation/AnimTrackSegment.h"
#include "animation/AnimVis.h"
#include "animation/SmoothCurve.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "geometry/Curve2.h"
#include "scene/Transform.h"

class AnimTransition : public AnimTrackSegment {
 public:
  AnimTransition(Scene* scene, AnimTrack* track);
  ~AnimTransition() override;
  using AnimTrackSegment::operator=;

  // No auto-smoothing, an empty launch order.
  void Initialize();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimTransition"; }
  int getType() override { return 1; }
  void setObjects(qrArrayClass<Object*>& objects) override;
  void setCameras(qrArrayClass<Camera*>& cameras) override;
  // Bakes the transition between the poses at index - 1 and index + 1.
  void calculateCache(qrArrayClass<AnimTrackSegment*>& segments, int index, bool force) override;
  void copyFrom(int mode, AnimTrackSegment* src) override;
  void copyValuesFrom(AnimTrackSegment* src) override;
  void evaluate(double frame, bool useStart) override;
  Transform calcFinalTransform(double frame, AnimElementCache* elem, int index, bool useStart,
                               bool applyVisibility) override;

  // Records. The setters copy and leave marking the cache dirty to the caller.
  void setPath(AnimPath* p) { path = *p; }
  void setSequenceParams(AnimSequenceParams* p) { sequenceParams = *p; }
  void setSmoothingParams(AnimSmoothingParams* p) { smoothingParams = *p; }
  void setPathAction(AnimPathAction* a) { pathAction = *a; }
  void setTransVis(AnimVis* v) { transVis = *v; }
  AnimPath& getPath() { return path; }
  AnimSequenceParams& getSequenceParams() { return sequenceParams; }
  AnimSmoothingParams& getSmoothingParams() { return smoothingParams; }
  AnimPathAction& getPathAction() { return pathAction; }
  AnimVis& getTransVis() { return transVis; }

  void clearSettings();
  bool reverseArchDirections(qrArrayClass<SceneMember*>& members);

  // Launch order.
  void clearLaunchOrder();
  void reverseLaunchOrder();
  void calcLaunchOrder();

  // Timing: the ease curve from the sequencing record (the arguments are
  // not read), and the times of element k at a frame or from a progress.
  void calcEaseCurve(double startEase, double endEase, double easeAmount);
  void calcEvalTimes(double frame, int k, double& t, double& p, double& a, double& v, bool fromProgress);

  // Rebuilds smoothCurves from the poses around the transition.
  void calcAutoSmoothPath(qrArrayClass<AnimTrackSegment*>& segments, int index);

  // The path point at progress p in path space, with the path's axis and up.
  Transform calculate(AnimPath& elemPath, SmoothCurve& curve, double p, Vector3* axis, Vector3* up, bool follow2D,
                      double follow, bool moving, int slot, int slots, bool reverse, Transform* frame);

  // Copies.
  void copyNonLists(AnimTransition& src);
  AnimTransition& operator=(AnimTransition& src);

  // Stored state.
  bool doAutoSmooth = false;
  AnimSmoothingParams smoothingParams;
  AnimPath path;
  AnimSequenceParams sequenceParams;
  AnimPathAction pathAction;
  AnimVis transVis;
  qrArrayClass<int> launchOrder;

  // Baked.
  Curve2 easeCurve;
  qrArrayClass<SmoothCurve> smoothCurves;
  double followAmount = 1.0;
  int slotCount = 0;
  qrArrayClass<AnimPath> elemPaths;
  qrArrayClass<int> evalOrder;
  qrArrayClass<double> launchStart;
  qrArrayClass<double> launchEnd;
  qrArrayClass<Transform> startTransforms;
  qrArrayClass<Transform> endTransforms;
  qrArrayClass<bool> moves;
  qrArrayClass<int> launchSlots;
  qrArrayClass<Transform> pathFrames;
  qrArrayClass<Transform> frameTransforms;
  qrArrayClass<Vector3> heldRotations;
  qrArrayClass<Vector3> quarterRotations;
  qrArrayClass<Vector3> heldEnds;
  qrArrayClass<bool> heldFlags;

 private:
  CommandEnabler* nestedRecord(const char* word) override;

  // Record, launch-order and timing helpers.
 public:
  // True for a group element, or an object element whose object hangs
  // directly under the scene root: the elements that launch on their own.
  bool isTopLevelElement(int i);
  // evalOrder, launchSlots and slotCount from launchOrder and moves (which
  // the caller fills first, one entry per element), with the scene in the
  // transition's grouping. evalOrder names every element exactly once,
  // whatever the stored order holds; an element's slot is -1 when it has none.
  void calcEvalOrder();
  // The clump that consecutive launch windows fill: one per bake, handed to
  // every calcLaunchWindow of that bake in evalOrder order.
  struct LaunchClump {
    int counter = -1;
    double start = 0.0;
  };
  // Sets launchStart[k] and launchEnd[k] (both lists already hold an entry
  // for k) for element k at `position` of evalOrder, with launchSlots[k] its
  // slot among `movingCount` moving elements.
  void calcLaunchWindow(int k, int position, int movingCount, LaunchClump& clump);

 private:
  // Deletes this transition's groups and records and copies the source's.
  void replaceListsFrom(AnimTransition& src);
  // The source's order fitted to this transition's element count.
  void copyLaunchOrderFrom(const AnimTransition& src);
  // Drops stored entries that name no element or repeat one; true when any went.
  bool dropInvalidLaunchEntries();
  // The stored entries that name an element, each once, in their order.
  std::vector<int> validLaunchEntries() const;
  static int launchOrderCommand(CommandIO& io, CommandEnabler* object);
  static int doAutoSmoothCommand(CommandIO& io, CommandEnabler* object);
  static int animateTextByCommand(CommandIO& io, CommandEnabler* object);
  static int endCommand(CommandIO& io, CommandEnabler* object);

 private:
  // Baking helpers.
  // An element flies on its own unless it is an object of a hard group.
  bool isFree(AnimElementCache* e);
  // Animated and not an object of any of the transition's groups.
  bool elementMoves(AnimElementCache* e);
  // The placements of the elements as `pose` leaves them, into the
  // records' start transforms (no `ends`) or into `ends`.
  void captureArrangement(AnimTrackSegment* pose, qrArrayClass<Transform>* ends);
  // The launch windows of the animated free elements in evaluation order;
  // every other element takes its group's window or the whole transition.
  void placeLaunchWindows(int moving);
  // The follow rotations of element k (quarter and three-quarter points).
  void calcFollowRotations(int k);
  // The follow rotation at progress q, where the action's fraction is `time`.
  Vector3 followRotationAt(int k, double q, double time);

  // Evaluation helpers.
  // calcFinalTransform with the transition's grouping already in place.
  Transform finalTransform(double frame, AnimElementCache* elem, int k, bool useStart, bool applyVisibility);
  // The element times of one evaluation pass: the priming pass takes the
  // state at progress 0.75, the other the frame's.
  void passTimes(double frame, int k, bool priming, double& t, double& p, double& a, double& v);
  // The action over `current` for element k at the times, about the common
  // centre with `centre`.
  Transform actionFor(int k, double t, double p, double a, bool centre, Transform& current, Vector3* axis, Vector3* up);
  // Whether element k's bow turns the other way round its line of flight.
  bool flightReversed(int k);
  // Whether element k has an entry in every baked list.
  bool isBaked(int k) const;
  // Whether evaluation leaves element k where it is (its node is neither
  // selected nor enabled).
  bool isSkipped(AnimElementCache* e) const;
  // Turns the moving elements about the common centre of all objects.
  void applyCommonCentre(double frame);
};
