// Baking a pose: the elements' start placements, shuffled and arranged by
// the settings, become entry 0 of every element record.
#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimPose.h"
#include "core/zRand.h"
#include "scene/Group.h"
#include "scene/Object.h"

// Works in place, swapping each entry with one drawn from those before it in its block. With
// shuffleType 3 and seven entries the blocks are indices 0-2, 3-5 and 6; a negative type opens no
// further block, so the whole list mixes.
void AnimPose::shuffle(qrArrayClass<int>& animated) {
  const int type = settings.shuffleType;
  if (type == 0) return;
  // A given seed repeats the same order at every bake. The + 1 turns seed 0 into argument 1,
  // because zRand(0) is the call that draws.
  zRand(static_cast<long>(settings.shuffleSeed) + 1);
  int k = 0;
  for (int i = 0; i < animated.count; ++i) {
    if (type > 0 && k == type) {
      k = 1;  // opens a new block
      continue;
    }
    if (k >= 1) {
      // For a draw below 1, j runs from 0 to k, which keeps the partner inside the block; 0 leaves
      // the entry where it is.
      int j = static_cast<int>(static_cast<float>(k + 1) * zRand(0));
      if (j > i) j = i;
      if (j != 0) {
        const int keep = animated.data[i];
        animated.data[i] = animated.data[i - j];
        animated.data[i - j] = keep;
      }
    }
    ++k;
  }
}

void AnimPose::calculateCache(qrArrayClass<AnimTrackSegment*>& segments, int index, bool) {
  // A pose without frames returns with cacheDirty still set, so it bakes once it has a length.
  if (!cacheDirty || frameCount < 1) return;
  clearPositionLists();
  evaluate(frameStart, false);

  if (isCameraPose()) {
    for (int i = 0; i < elems.count; ++i) {
      AnimElementCache* e = elems.data[i];
      Transform now = e->getLocalTransform();
      e->clearTransforms();
      e->addTransform(now);
    }
    cacheDirty = false;
    return;
  }

  qrArrayClass<bool> moves;
  qrArrayClass<int> animated;
  for (int i = 0; i < elems.count; ++i) {
    const bool m = elems.data[i]->getIsAnimated(segments, index);
    moves.add(m);
    // Groups stay out of this list, so the counter c in the loops below advances for animated
    // objects only.
    if (m && elems.data[i]->getObject()) animated.add(i);
  }
  shuffle(animated);
  // The arrangement works on placements under the scene root; setUpGroupHierarchy restores the
  // groups before the entries are baked.
  flatten();

  // Shuffling exchanges the start pivots of the animated objects; each keeps
  // its own origin, rotation and scale.
  int c = 0;
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    if (!moves.data[i]) {
      e->getLocalTransform() = e->startTransform;
      continue;
    }
    AnimElementCache* s = e->getObject() && c < animated.count ? elems.data[animated.data[c++]] : e;
    Transform S = s->startTransform;
    // Puts the pivot of s on the start pivot of e: with that pivot at x = 10 and an origin of x =
    // 2 in S, the translation becomes 8.
    if (s != e) S.setTranslation(e->startTransform.origin() + e->startTransform.translation() - S.origin());
    s->getLocalTransform() = S;
  }

  qrArrayClass<SceneMember*> members;
  qrArrayClass<AnimElementCache*> caches;
  c = 0;
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    if (Group* node = e->getGroup()) node->localTransform() = Transform("trs", "xyz");
    if (!e->getObject()) continue;
    // Repeats the pairing of the loop above, so members are listed by the slot they now occupy,
    // which is the order the distributions place them in.
    AnimElementCache* s = moves.data[i] && c < animated.count ? elems.data[animated.data[c++]] : e;
    caches.add(s);
    members.add(s->getObject());
  }
  applyPoseSettings(members, caches, animated);
  setUpGroupHierarchy(elems, groups, nullptr);
  bakeEntries();
  cacheDirty = false;
}

void AnimPose::bakeEntries() {
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    if (!e->getObject()) continue;
    Transform now = e->getLocalTransform();
    e->clearTransforms();
    e->addTransform(now);
  }
  // Runs after the object entries are stored, so those stay free of the tweak that
  // calcFinalTransform adds at each evaluation.
  for (int i = 0; i < elems.count; ++i) elems.data[i]->applyTweak(elems.data[i]->getLocalTransform());

  // Groups carry the global scale and turn for their objects.
  const Matrix4 turn = calcRotationTransform(true, &globalCenter).matrix();
  const Vector3 scale = AnimPoseSettings::usableScale(settings.globalScale);
  for (int i = 0; i < elems.count; ++i) {
    Group* node = elems.data[i]->getGroup();
    AnimGroup* group = node ? findGroup(groups, node, nullptr) : nullptr;
    if (!group) continue;
    group->calcAndStoreGroupCenter(true);
    Transform& G = node->localTransform();
    const Vector3 origin = G.origin();
    // Turns the pivot, translation plus origin, and then takes the origin out again.
    // applyPoseSettings must have set globalCenter before this.
    G.setTranslation(turn * (G.translation() + origin) - origin);
    G.setRotation(G.rotation() + settings.globalCenterRotation);
    G.setScale(AnimPoseSettings::timesPercent(G.scale(), scale));
  }
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    Group* node = e->getGroup();
    if (!node) continue;
    Transform now = node->localTransform();
    e->clearTransforms();
    e->addTransform(now);
  }
}
