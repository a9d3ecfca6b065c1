/*
 * Gives each 2D element type its own class, differing only in the constant handed down to
 * ElementBuilder. The constants come from Geo2Interface, whose numbering differs from
 * GeometryInterface: a line is 2 here but 1 there, so the two families' type numbers must not be
 * mixed.
 */
#pragma once

#include "geometry/ElementBuilder.h"
#include "geometry/Geo2Interface.h"

// Collects one element for a Geo2Interface (see ElementBuilder).
class Geo2Element : public ElementBuilder<Geo2Interface> {
 public:
  Geo2Element(Geo2Interface* target, int type) : ElementBuilder(target, type) {}
};

class Geo2Polygon : public Geo2Element {
 public:
  explicit Geo2Polygon(Geo2Interface* target) : Geo2Element(target, Geo2Interface::kPolygon) {}
};

class Geo2PolyHole : public Geo2Element {
 public:
  explicit Geo2PolyHole(Geo2Interface* target) : Geo2Element(target, Geo2Interface::kPolyHole) {}
};

class Geo2Line : public Geo2Element {
 public:
  explicit Geo2Line(Geo2Interface* target) : Geo2Element(target, Geo2Interface::kLine) {}
};

class Geo2Point : public Geo2Element {
 public:
  explicit Geo2Point(Geo2Interface* target) : Geo2Element(target, Geo2Interface::kPoint) {}
};
