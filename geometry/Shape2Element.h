#pragma once

#include "core/qrArrayClass.h"

// One element of a Shape2DB: its type, property, arc length and the index
// lists of its corners (vertex, texture vertex, normal).
struct Shape2Element {
  double length = 0;  // arc length; 0 until the store's elemUpdateArclen
  int type = 0;       // Geo2Interface element type
  int property = 0;
  qrArrayClass<int> vertices;
  qrArrayClass<int> textureVertices;
  qrArrayClass<int> normals;

  Shape2Element();
  Shape2Element(int type, int property, int count, const int* v, int textureCount, const int* t, int normalCount,
                const int* n);
  Shape2Element(const Shape2Element& other) = default;
  Shape2Element& operator=(const Shape2Element& other) = default;
};
