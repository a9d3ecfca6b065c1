// AnimTrack: the scene member that animates one set of objects, the camera
// or a light over time.
//
// It names the members it animates and owns an ordered list of segments,
// poses and transitions, that tile the timeline without overlapping (gaps
// are allowed). Given a frame, also a fractional one, it picks the segment
// that governs it and has that segment set its elements' live transforms
// from their baked caches. It adds, finds and deletes segments, rebakes
// them in dependency order, carries inheritance from segment to segment,
// copies itself onto other objects and streams itself.
#pragma once

#include <iosfwd>

#include "core/NameTag.h"
#include "core/qrArrayClass.h"
#include "scene/SceneMember.h"

class AnimGroup;
class AnimPose;
class AnimTrackSegment;
class AnimTransition;
class Camera;
class Group;
class Object;

class AnimTrack : public SceneMember {
 public:
  static constexpr char kClassWord[] = "AnimTrack";
  static constexpr char kNamePrefix[] = "animTrack";
  // The name a track read with an empty name is given (made unique).
  static constexpr char kMissingName[] = "Missing Track Name.1";
  enum TrackType { kObjectTrack = 0, kCameraTrack = 1, kLightTrack = 2 };
  // Segment kinds of addSegment, as getType answers them.
  enum SegmentType { kPose = 0, kTransition = 1 };

  AnimTrack(Scene* scene, const char* name, int trackType);
  // A copy of `other`, flags, names and segments, under a new name.
  AnimTrack(Scene* scene, const char* name, const AnimTrack* other);
  // The member copy of `other` into `scene` (mode as SceneMember's).
  AnimTrack(Scene* scene, const AnimTrack* other, int mode);
  // Takes apart the group nodes its animation groups made, then its segments.
  ~AnimTrack() override;

  // Lets scene blocks make tracks from their "begin AnimTrack" lines.
  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return kClassWord; }
  int memberType() const override { return kAnimTrack; }
  // A track is never purged as unused.
  void determineUsed() override { used = true; }
  SceneMember* copyNamed(Scene* target) const override;

  // Takes this track apart, then copies type, selection, names and
  // segments; vis, solo and lock keep their values.
  AnimTrack& operator=(AnimTrack& other);
  void replaceRef(AnimTrack& other) { *this = other; }
  // On a track just copied from `src`: objects renamed from the old ones to
  // the new ones at the same index, and fresh group nodes for src's groups.
  void cloneTrack(AnimTrack* src, qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects);

  // Segments.
  int getSegmentCount() const { return segments.count; }
  // Segment i, or null out of range.
  AnimTrackSegment* getSegment(int i) const;
  // The list itself, as the segments' bakers and editors take it.
  qrArrayClass<AnimTrackSegment*>& getSegmentList() { return segments; }
  // Append a new empty segment of the track's scene.
  AnimPose* addPose();
  AnimTransition* addTransition();
  // A new pose (type 0) or transition (1) from `start` to `end`, clipped to
  // end before the next segment; its index, or -1 (nothing changed) when
  // `start` lies inside a segment or the clipped range holds no frame.
  int addSegment(qrArrayClass<Object*>& objects, qrArrayClass<Camera*>& cameras, int type, int start, int end);
  // Destroys segment i; 0 (also for an index out of range).
  int deleteSegment(int i);
  // The first segment whose range holds the frame, or null (index -1).
  AnimTrackSegment* findSegment(int frame, int* index) const;
  // Backward: the segment holding the frame, else the last one that ended
  // before it. Forward: the segment holding the frame, else the first one
  // that starts after it. `skip` counts as absent; index -1 with no answer.
  AnimTrackSegment* findClosestSegment(int frame, bool backward, int* index, AnimTrackSegment* skip = nullptr) const;
  // The first segment's version, 0 without segments.
  int getVersionMajor() const;
  int getVersionMinor() const;

  // Baking and evaluation; each answers 0.
  // -1 bakes every dirty segment, poses before the transitions between
  // them; a valid index rebakes that segment alone; any other does nothing.
  int calculateCache(int index);
  // Sets the live transforms for the frame from the governing segment.
  int evaluate(double frame);
  // Carries inheritance forward from after `index` (-1: from the start)
  // until a segment reports no change.
  int updateBasedOnInheritance(int index);
  int removeEmptyGroups();
  // The track's element reset from segment `index` on, for those groups and
  // objects (both lists extended with what later segments tie to them).
  void resetAffectedElements(int index, qrArrayClass<Group*>& groups, qrArrayClass<Object*>& objects);
  // Whether some pose record carries a tweak (of those objects only).
  bool anythingHaveTweaks();
  bool anyObjectsHaveTweaks(qrArrayClass<Object*>& objects);

  // Members, by name; null for a name that leads to nothing.
  qrArrayClass<Object*> getObjectList() const;
  qrArrayClass<Camera*> getCameraList() const;
  void setObjectList(qrArrayClass<Object*>& objects);
  void setCameraList(qrArrayClass<Camera*>& cameras);
  // Each object not yet named goes next to the last entry for `after`
  // (after it with `placeAfter`), or at the end without one.
  void addToObjectList(qrArrayClass<Object*>& objects, Object* after, bool placeAfter);
  bool findObject(Object* object, int* index) const;
  void removeObject(int i);
  int getObjectNameCount() const { return objectNames.count; }
  const NameTag& getObjectName(int i) const { return objectNames.data[i]; }
  // The segment list as text, for diagnosis: shown in an alert.
  void dumpMe();
  // The same text (at most kDumpSize - 1 characters).
  static constexpr int kDumpSize = 512;
  void dumpText(char (&out)[kDumpSize]) const;

  int trackType = kObjectTrack;
  bool selected = false;  // set by the editor's track lane; never written
  int vis = 0;            // 0 shown ("on"), 1 hidden ("off")
  int solo = 1;           // 0 soloing, 1 plain, 2 soloing with every object ("ghost")
  int lock = 1;           // 0 locked, 1 unlocked; 2 while the host's camera drives it

 private:
  friend struct AnimTrackCommands;

  void registerCommands();
  // Copies type, selection, both name lists and every segment.
  void copyContents(const AnimTrack& other);
  void copyFlags(const AnimTrack& other);
  // Dismantles and deletes the group nodes, deletes the segments, empties the names.
  void takeApart();
  // A new segment of the kind, made in this track's scene; not yet listed.
  AnimTrackSegment* makeSegment(int type);
  // The distinct group nodes of every segment's animation groups, in
  // first-seen order, with the first animation group found for each.
  void collectGroupNodes(qrArrayClass<Group*>& nodes, qrArrayClass<AnimGroup*>& firsts) const;
  // Sorts the segments read so far by first frame and clips overlaps, so
  // that a file cannot break the list's order; reports what it changed.
  void repairSegmentOrder();

  qrArrayClass<NameTag> objectNames;
  qrArrayClass<NameTag> cameraNames;
  qrArrayClass<AnimTrackSegment*> segments;
};

void PrintTo(const AnimTrack& track, std::ostream* os);
