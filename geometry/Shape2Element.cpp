/*
 * Builds an element's three index lists, either empty or filled from plain arrays, where a null
 * pointer or a count of zero or less leaves that list empty.
 */
#include "geometry/Shape2Element.h"

Shape2Element::Shape2Element() { vertices.step = textureVertices.step = normals.step = 4; }

Shape2Element::Shape2Element(int type_, int property_, int count, const int* v, int textureCount, const int* t,
                             int normalCount, const int* n)
    : type(type_), property(property_) {
  vertices.step = textureVertices.step = normals.step = 1024;
  if (count > 0 && v) vertices.add(v, count);
  if (textureCount > 0 && t) textureVertices.add(t, textureCount);
  if (normalCount > 0 && n) normals.add(n, normalCount);
}
