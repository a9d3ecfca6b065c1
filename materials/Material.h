// Material: the abstract base of a scene's materials (member kind 7).
//
// It declares the three operations through which the software renderer
// shades surface samples; MaterialX is the one concrete material.
#pragma once

#include "core/Color.h"
#include "scene/SceneMember.h"

struct ShadingInfo;

class Material : public SceneMember {
 public:
  Material(Scene* scene, const char* name) : SceneMember(scene, kMaterial, name) {}
  Material(Scene* scene, const Material* source, int mode) : SceneMember(scene, kMaterial, source, mode) {}

  int memberType() const override { return kMaterial; }

  // Sets the sample's wanted interpolants to what the material reads.
  virtual void optimizeShadingInfo(ShadingInfo* sample) const = 0;
  // The colour of a surface sample, premultiplied by its alpha.
  // premultipliedMaps: the colour map is unpremultiplied and replaces the
  // diffuse colour; middleFrame: maps are sampled at a movie's middle frame;
  // opacityOnly: only the opacity is wanted (a shadow-map render).
  virtual Color evaluate(ShadingInfo* sample, bool premultipliedMaps, bool middleFrame, bool opacityOnly) = 0;
  virtual bool isOpaque() const = 0;
};
