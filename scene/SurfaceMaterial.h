// SurfaceMaterial: what objects ask of the materials their slots name.
//
// Materials belong to the materials library, which comes later in the build;
// its material class implements this interface beside being a scene member
// of kind 7, and objects reach it from a slot's member with a cross-cast.
#pragma once

#include "core/qrArrayClass.h"
#include "geometry/ElementMaterialSource.h"

class Scene;
class SceneMember;
struct ShadingInfo;

class SurfaceMaterial : public MaterialStyleSource {
 public:
  // The share of light the material lets through: 0.0 opaque.
  virtual double getTransparency() const = 0;
  // The image map of the transparency-map reference, or none.
  virtual SceneMember* getTransparencyMap() = 0;
  // Sets the sample's `wanted` to the interpolants the material's maps need.
  virtual void optimizeShadingInfo(ShadingInfo* sample) const = 0;
  // A copy of this material in another scene under the member copy mode
  // (the material's cross-scene copy constructor).
  virtual SceneMember* copyInto(Scene* target, int mode) const = 0;
  // Takes over every setting and map reference of another material.
  virtual void takeSettingsOf(SurfaceMaterial& source) = 0;
  // Whether an image file one of its maps needs is missing, and those files.
  virtual bool hasMissingComponents() { return false; }
  virtual void getMissingImageFiles(qrArrayClass<SceneMember*>& out) { (void)out; }

  // The material a scene member is, or none.
  static SurfaceMaterial* of(void* memberData);

 protected:
  ~SurfaceMaterial() = default;
};
