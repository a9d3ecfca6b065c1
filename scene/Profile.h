// Profile: an outline member (kind 8).
//
// The extruded object, its mesh builder and the extrusion style use every
// outline through this interface without knowing where it came from: the
// source curves, their flattened polylines on demand, and a time stamp that
// moves whenever what the polylines would be changes.
#pragma once

#include "core/Bounds2.h"
#include "scene/SceneMember.h"

class InputProfile2;
class ProfileGeometry;

class Profile : public SceneMember {
 public:
  Profile(Scene* scene, const char* name) : SceneMember(scene, kProfile, name) {}
  // The named copy: nothing of the source's base is taken; path type 2.
  Profile(Scene* scene, const char* name, const Profile*) : SceneMember(scene, kProfile, name), pathType(2) {}
  // The cross-scene copy under a member copy mode; path type 2.
  Profile(Scene* scene, const Profile* source, int mode) : SceneMember(scene, kProfile, source, mode), pathType(2) {}

  int memberType() const override { return kProfile; }

  // The stamp of the current geometry.
  virtual unsigned getTimeStamp() const = 0;
  // Advances the time stamp, so the next flattening builds; the new stamp.
  virtual unsigned forceRebuild() = 0;
  // The source curves themselves. An edit through them does not move the
  // stamp: the editor calls forceRebuild afterwards.
  virtual InputProfile2* profileGeom() = 0;
  // The polylines at this flatness (built when needed), or none when the
  // build fails; `stamp`, when given, receives the time stamp they carry.
  virtual ProfileGeometry* flattenGeom(double tolerance, double angle, unsigned* stamp) = 0;
  // The bounds of the polylines in hand, without building.
  virtual Bounds2 localBounds() = 0;

  // The kind of path the artwork reader saw (0, 1 or 2).
  int getPathType() const { return pathType; }
  void setPathType(int type) { pathType = type; }

 private:
  int pathType = 0;
};
