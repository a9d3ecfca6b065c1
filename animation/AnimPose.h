// AnimPose: the track segment that holds an arrangement. Over its frames the
// elements stand where the pose's settings arrange them from their recorded
// start placements, plus the user's tweaks, while the pose's action may turn
// or move them and its visibility record may fade them. The arrangement is
// baked once into entry 0 of every element record; evaluation at a frame
// only adds the action, the tweak and the fade.
#pragma once

#include "animation/AnimPathAction.h"
#include "animation/AnimPoseSettings.h"
#include "animation/AnimTrackSegment.h"
#include "animation/AnimVis.h"
#include "core/Bounds3.h"

class AnimPose : public AnimTrackSegment {
 public:
  AnimPose(Scene* scene, AnimTrack* track);
  ~AnimPose() override = default;
  using AnimTrackSegment::operator=;

  // Origin at (0, 0, 0), settings, visibility and action at their defaults.
  void Initialize();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimPose"; }
  int getType() override { return 0; }
  void setObjects(qrArrayClass<Object*>& objects) override;
  void setCameras(qrArrayClass<Camera*>& cameras) override;
  void calculateCache(qrArrayClass<AnimTrackSegment*>& segments, int index, bool force) override;
  void copyFrom(int mode, AnimTrackSegment* src) override;
  void copyValuesFrom(AnimTrackSegment* src) override;
  void calculateTweakTransforms(int frame, qrArrayClass<SceneMember*>& members,
                                qrArrayClass<Transform>* transforms) override;
  void evaluate(double frame, bool useStart) override;
  Transform calcFinalTransform(double frame, AnimElementCache* elem, int index, bool useStart,
                               bool applyVisibility) override;

  // Records.
  void clearSettings(bool flag);
  void setSettings(AnimPoseSettings* s) { settings = *s; }
  void setPoseAction(AnimPathAction* a) { poseAction = *a; }
  void setPoseVis(AnimVis* v) { poseVis = *v; }
  AnimPoseSettings& getSettings() { return settings; }
  AnimPathAction& getPoseAction() { return poseAction; }
  AnimVis& getPoseVis() { return poseVis; }

  // The pose's progress at the frame: 0 at its first frame, 1 at its last
  // (and for a pose of one frame).
  double progress(double frame) const;
  // Scales by percent about the centre; both values of `global` agree.
  Transform calcScaleTransform(bool global, Vector3 scalePercent, Vector3* center);
  // Turns by the global or local centre rotation about the centre.
  Transform calcRotationTransform(bool global, Vector3* center);
  // Moves the members into the arrangement (see AnimPoseSettings).
  void applyPoseSettings(qrArrayClass<SceneMember*>& members, qrArrayClass<AnimElementCache*>& caches,
                         qrArrayClass<int>& order);

  // Editing.
  int setKey();
  int updateKey();
  void resetTransforms();
  int compensateNonDefaultTransforms();
  void resetEditedTextObject(Object* object, Transform& transform, bool clearTweak, bool recenterGroup);

  // Copies.
  void copyNonLists(AnimPose& src);
  AnimPose& operator=(AnimPose& src);
  AnimPose& almostEqualOp(AnimPose& src);

  Vector3 startCenter{0.0, 0.0, 0.0};
  Bounds3 startBounds;
  // The arrangement centre of the last bake; not stored, not copied.
  Vector3 globalCenter{0.0, 0.0, 0.0};

 private:
  // Element and group lists rebuilt from the source's; groups keep the
  // source node's name when `named`, elements copy whole or within the scene.
  void copyListsFrom(AnimPose& src, bool named, bool almost);
  // Records the nodes' placements as start transforms; with cameras the
  // camera elements take snapshots too.
  void recordStart(bool grouped, bool cameras);
  bool isCameraPose() const;
  // Deletes the records when a list of `replacing` members replaces them.
  void dropElems(int replacing);
  // Every node under the scene root.
  void flatten();
  // Steps of the bake between the start placement and the entries.
  void placeStarts(qrArrayClass<int>& animated);
  void bakeEntries();
  void shuffle(qrArrayClass<int>& animated);
  CommandEnabler* nestedRecord(const char* word) override;

  static int startCenterCommand(CommandIO& io, CommandEnabler* object);
  static int startBoundsCommand(CommandIO& io, CommandEnabler* object);
  static int animateTextByCommand(CommandIO& io, CommandEnabler* object);

  AnimPoseSettings settings;
  AnimPathAction poseAction;
  AnimVis poseVis;
};
