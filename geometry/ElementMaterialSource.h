#pragma once

// What the packed mesh asks of the objects and materials of the scene, which
// come later in the build: an object answers the material of each element of
// its mesh, a material its style code.

// Implemented by the scene's materials.
class MaterialStyleSource {
 public:
  // The style code of a material; the cartoon style gets generated texture
  // coordinates when a mesh is packed for drawing.
  static constexpr int kCartoonStyle = 2;

  virtual int materialStyle() const = 0;

 protected:
  ~MaterialStyleSource() = default;
};

// Implemented by the scene's objects.
class ElementMaterialSource {
 public:
  // The material with which element `element` of the object's mesh is
  // drawn; with resolve set the element's property goes through the
  // object's material names, falling back to the scene's default material.
  // Null only when no material at all can be found.
  virtual MaterialStyleSource* getElementMtl(int element, bool resolve) = 0;

 protected:
  ~ElementMaterialSource() = default;
};
