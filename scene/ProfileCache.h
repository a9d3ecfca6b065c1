// ProfileCache: the source curves of an imported, library or text-character
// profile with their flattened polylines, rebuilt only when the outline
// changed or a new flatness is asked for.
//
// Several flatnesses are kept at once: two objects whose styles share a bevel
// profile at different flatnesses would otherwise rebuild it for each other
// on every draw. Every build still advances the time stamp, so a holder of an
// older stamp sees that something was built; it then finds its own
// polylines current and settles on the new stamp.
#pragma once

#include "core/Bounds2.h"
#include "geometry/InputProfile2.h"
#include "scene/ProfileGeometry.h"

class ProfileCache {
 public:
  // What a build does with loops that enclose (almost) nothing.
  enum class Loops {
    kKeep,         // every loop stays; no loop at all is a success
    kDropSlivers,  // loops of 3 or more points under kMinArea go; none left fails
  };
  static constexpr double kMinArea = 0.001;
  static constexpr int kFlatnesses = 4;

  ProfileCache(Loops loops, double firstTolerance);
  // Takes outline, polylines and last tolerance; built stamp 0, time stamp 1.
  ProfileCache(const ProfileCache& source);
  // Takes outline, polylines and last tolerance; nothing counts as built and
  // the time stamp advances.
  void assign(const ProfileCache& source);
  ProfileCache& operator=(const ProfileCache&) = delete;

  InputProfile2& outline() { return curves; }
  const InputProfile2& outline() const { return curves; }
  unsigned timeStamp() const { return stamp; }
  // A change of what the outline produces: the next request builds.
  unsigned changed();
  double lastTolerance() const { return tolerance; }

  ProfileGeometry* flatten(double tolerance, double angle, unsigned* stampOut);
  // The build itself: 0, the flattening's error, or -1 when kDropSlivers
  // left no loop.
  int rebuildContents(double angle);
  Bounds2 bounds() const;

 private:
  struct Slot {
    ProfileGeometry geometry;
    double tolerance = 0;
    unsigned version = 0;  // the outline version it was built from; 0 none
    unsigned lastUse = 0;
  };
  Slot& slotFor(double tolerance);
  void forgetBuilds();

  Loops loops;
  InputProfile2 curves;
  Slot slots[kFlatnesses];
  int current = -1;  // the slot of the last build or request
  double tolerance;
  unsigned stamp = 1;
  unsigned version = 1;
  unsigned clock = 0;
};
