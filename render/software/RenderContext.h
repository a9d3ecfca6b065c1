// RenderContext: what one software render reads while its tiles run.
//
// The frame render makes it on the calling thread before any tile: the
// thread count, the sampling time of the maps and, as the visibility set-up
// files each object, the material of every element of it with that
// material's maps resolved to the tables of their images. While the tiles
// run on their threads nothing in it changes, and what they read is neither
// found by name nor taken from a process-wide setting.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "materials/MaterialX.h"

class Object;
class SurfaceMaterial;
struct Origins;
struct RenderParams;

// A material as the tiles of one render use it.
struct RenderMaterial {
  MaterialX* material = nullptr;
  int style = 0;
  MaterialX::ResolvedMaps maps;
  // The fill of a hidden-line material that has one, else none.
  const RenderMaterial* fill = nullptr;
};

class RenderContext {
 public:
  // swatch: maps are sampled at a movie's middle frame, else at the scene's
  // current time as it stands now.
  RenderContext(const RenderParams& params, bool swatch);
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // The threads the tiles run on.
  int threads() const { return threadCount; }
  bool isSwatch() const { return swatch; }

  // Resolves the materials of the object's `elements` elements, filed under
  // its position in the scene's object list, and readies its shading
  // arrays. Again for an object already filed, it is resolved afresh.
  void addObject(Object* object, int index, int elements);

  // The material a filed triangle's element names (the lines of line
  // styles come from it), and the one that shades it: its own, else the
  // scene's default. None when there is none, or the triangle's object was
  // never filed here.
  const RenderMaterial* ownMaterial(const Origins& origins) const;
  const RenderMaterial* shadingMaterial(const Origins& origins) const;

 private:
  struct ObjectMaterials {
    const Object* object = nullptr;
    std::vector<const RenderMaterial*> elements;
    const RenderMaterial* sceneDefault = nullptr;
  };
  const ObjectMaterials* objectOf(const Origins& origins) const;
  // The entry of a material, made on first use; none for anything that is
  // not a MaterialX.
  const RenderMaterial* resolve(SurfaceMaterial* surface);
  const RenderMaterial* resolve(MaterialX* material);

  int threadCount;
  bool swatch;
  double time;
  std::vector<std::unique_ptr<RenderMaterial>> materials;
  std::unordered_map<const MaterialX*, const RenderMaterial*> byMaterial;
  std::vector<ObjectMaterials> objects;  // by position in the scene's object list
};
