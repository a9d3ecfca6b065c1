/*
 * Fixes the element type at construction, so code that builds a polygon, line or point only
 * supplies the target. The subclasses add nothing but their type constant; all the collecting
 * happens in ElementBuilder.
 */
#pragma once

#include "geometry/ElementBuilder.h"
#include "geometry/GeometryInterface.h"

// Collects one element for a GeometryInterface (see ElementBuilder).
class GI_Element : public ElementBuilder<GeometryInterface> {
 public:
  GI_Element(GeometryInterface* target, int type) : ElementBuilder(target, type) {}
};

class GI_Polygon : public GI_Element {
 public:
  explicit GI_Polygon(GeometryInterface* target) : GI_Element(target, GeometryInterface::kPolygon) {}
};

class GI_Line : public GI_Element {
 public:
  explicit GI_Line(GeometryInterface* target) : GI_Element(target, GeometryInterface::kLine) {}
};

class GI_Point : public GI_Element {
 public:
  explicit GI_Point(GeometryInterface* target) : GI_Element(target, GeometryInterface::kPoint) {}
};
