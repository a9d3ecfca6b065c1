// ProfileCopy: how a member that refers to a profile (an extrusion style's
// bevel profiles) settles that reference when it is copied into a scene.
#pragma once

#include "core/NameTag.h"

class Profile;
class Scene;

class ProfileCopy {
 public:
  // operator= and replaceRef settle like modes 0 and 4 but make missing
  // profiles with modes 0 and 1.
  static constexpr int kAssign = -1;
  static constexpr int kReplaceRef = -2;

  // A copy of the profile in the target by its own class's cross-scene copy.
  static Profile* copyInto(Scene* target, const Profile* source, int mode);
  // Overwrites `to` from `from` when both are of one class: false otherwise.
  static bool assign(Profile* to, const Profile* from);
  // The profile the reference leads to, or none.
  static Profile* resolve(const NameTag& ref);

  // The reference in the target scene for a source reference that leads to
  // a profile (a caller handles references that lead nowhere).
  static NameTag settle(Scene* target, Scene* source, const NameTag& ref, int mode);
};
