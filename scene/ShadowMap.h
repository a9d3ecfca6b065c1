// ShadowMap: the depth map a software render builds for a shadow-casting light.
//
// The renderer owns and fills it; a light only consults it while shading.
// Declared here so that lights can ask it; the renderer supplies the class
// that implements it.
#pragma once

#include "core/Matrix4.h"

class ShadowMap {
 public:
  virtual ~ShadowMap() = default;

  // The map's size in cells (the image's); 0 or less when it holds none.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Takes a world point (as a row vector) into the map's light space.
  virtual const Matrix4& getMatrix() const = 0;
  // The light-space box a directional light's map covers.
  virtual void getBBox(double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax) const = 0;
  // The perspective scale of a point or spot light's map.
  virtual double getProjectionScale() const = 0;
  // The share of light at cell (x, y) for a point at light-space depth
  // `depth`: 1 fully lit, 0 fully shadowed, filtered over nearby cells.
  virtual double shadowFactor(int x, int y, double depth) const = 0;
};
