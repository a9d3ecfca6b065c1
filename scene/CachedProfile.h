// CachedProfile: the profile interface served from a ProfileCache, shared by
// the imported, library and text-character profiles, which differ only in
// where their curves come from and what they store.
#pragma once

#include "scene/Profile.h"
#include "scene/ProfileCache.h"

class CachedProfile : public Profile {
 public:
  unsigned getTimeStamp() const override { return cache.timeStamp(); }
  unsigned forceRebuild() override { return cache.changed(); }
  InputProfile2* profileGeom() override { return &cache.outline(); }
  ProfileGeometry* flattenGeom(double tolerance, double angle, unsigned* stamp) override {
    return cache.flatten(tolerance, angle, stamp);
  }
  Bounds2 localBounds() override { return cache.bounds(); }
  // The build itself: 0, or the flattening's error (-1 when an imported
  // outline kept no loop).
  int rebuildContents(double angle) { return cache.rebuildContents(angle); }
  void determineUsed() override { used = true; }

 protected:
  CachedProfile(Scene* scene, const char* name, ProfileCache::Loops loops, double firstTolerance)
      : Profile(scene, name), cache(loops, firstTolerance) {}
  // Copies take outline, polylines and last tolerance; nothing counts as
  // built and the time stamp starts at 1.
  CachedProfile(Scene* scene, const char* name, const CachedProfile* source)
      : Profile(scene, name, source), cache(source->cache) {}
  CachedProfile(Scene* scene, const CachedProfile* source, int mode)
      : Profile(scene, source, mode), cache(source->cache) {}

  ProfileCache cache;
};
