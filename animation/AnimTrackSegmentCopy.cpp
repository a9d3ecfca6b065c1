// Copying a segment's groups and records: into a new segment (possibly of
// another scene), within one scene, and onto new objects after a track copy.
#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrackSegment.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace {

// A new group of this scene assigned from `src`: made under the source's
// name in its node's scene when that node is there, else without a node
// of its own so that copying never makes a stray one.
AnimGroup* copyOfGroup(Scene* fallback, AnimGroup* src) {
  Group* node = src->getGroup();
  AnimGroup* copy = node ? new AnimGroup(node->scene(), node->name(), src->groupType)
                         : new AnimGroup(fallback, AnimGroup::ForReading{});
  *copy = *src;
  return copy;
}

}  // namespace

void AnimTrackSegment::copyGroupAndElemListFrom(AnimTrackSegment* src) {
  copyGroupAndElemListFrom(src->elems, src->groups, elems, groups);
}

// Replaces the destination lists rather than adding to them. The new records are built for this
// segment's scene and version, whichever lists are passed as the destination.
void AnimTrackSegment::copyGroupAndElemListFrom(qrArrayClass<AnimElementCache*>& srcElems,
                                                qrArrayClass<AnimGroup*>& srcGroups,
                                                qrArrayClass<AnimElementCache*>& dstElems,
                                                qrArrayClass<AnimGroup*>& dstGroups) {
  // Without this test the loops below would delete the very entries they are about to copy from.
  if (&srcElems == &dstElems || &srcGroups == &dstGroups) return;
  for (int i = dstGroups.count - 1; i >= 0; --i) delete dstGroups.data[i];
  for (int i = dstElems.count - 1; i >= 0; --i) delete dstElems.data[i];
  dstGroups.count = 0;
  dstElems.count = 0;
  for (int i = 0; i < srcElems.count; ++i) {
    AnimElementCache* from = srcElems.data[i];
    // Only the two flags, the three references and the start placement are carried over; anything
    // else stays as the constructor set it.
    auto* record = new AnimElementCache(scene, versionMajor, versionMinor);
    record->setIsInherited(this, from->isInherited);
    record->isAnimated = from->isAnimated;
    record->setObject(from->getObject());
    record->setGroup(from->getGroup());
    record->camera = animrefs::to(from->getCameraNode());
    record->startTransform = from->startTransform;
    dstElems.add(record);
  }
  for (int i = 0; i < srcGroups.count; ++i) dstGroups.add(copyOfGroup(scene, srcGroups.data[i]));
}

// Pairs records by position, not by the element they stand for, and lets the source's last record
// serve any that are left over. With five records here and three in the source, records 0, 1 and 2
// take 0, 1 and 2, while 3 and 4 both take 2.
void AnimTrackSegment::copyElemInfo(AnimTrackSegment* src) {
  setDescription(src->description);
  // The fallback to the last record needs at least one, since an empty source would give index -1.
  if (src->elems.count == 0) return;
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* from = src->elems.data[i < src->elems.count ? i : src->elems.count - 1];
    // Saved around copyInfo so that the record keeps its own start placement whatever the copy
    // writes there.
    const Transform keep = elems.data[i]->startTransform;
    elems.data[i]->copyInfo(*from);
    elems.data[i]->startTransform = keep;
  }
}

AnimTrackSegment& AnimTrackSegment::operator=(AnimTrackSegment& src) {
  if (&src == this) return *this;
  cacheDirty = src.cacheDirty;
  // Set before the loops, which build the new groups and records for this scene.
  scene = src.scene;
  frameStart = src.frameStart;
  frameCount = src.frameCount;
  selected = src.selected;
  primarySelected = src.primarySelected;
  setDescription(src.description);
  for (int i = 0; i < src.groups.count; ++i) {
    auto* group = new AnimGroup(scene, AnimGroup::ForReading{});
    *group = *src.groups.data[i];
    groups.add(group);
  }
  for (int i = 0; i < src.elems.count; ++i) {
    auto* record = new AnimElementCache(scene, versionMajor, versionMinor);
    *record = *src.elems.data[i];
    elems.add(record);
  }
  return *this;
}

// Adds no groups or records but walks those already here, so the lists have to be filled before
// the call.
void AnimTrackSegment::clone(AnimTrack*, AnimTrackSegment* src, qrArrayClass<Object*>& oldObjects,
                             qrArrayClass<Object*>& newObjects, qrArrayClass<AnimGroup*>& oldGroups,
                             qrArrayClass<NameTag>& newGroupNames) {
  setDescription(src->description);
  // Groups are paired with the source's by index; one past the end of the source list gets null.
  for (int i = 0; i < groups.count; ++i)
    groups.data[i]->clone(i < src->groups.count ? src->groups.data[i] : nullptr, oldObjects, newObjects, oldGroups,
                          newGroupNames);
  for (int i = 0; i < elems.count; ++i) elems.data[i]->clone(oldObjects, newObjects, oldGroups, newGroupNames);
}
