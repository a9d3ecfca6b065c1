// EdgeHash: the set of an object's silhouette edges as the camera sees it,
// which thickened wireframe and hidden-line edges ask about.
//
// Edges are kept by the welded indices of their ends; an edge added in both
// directions (shared by two camera-facing faces) cancels out, so what stays
// is the outline of the camera-facing side.
#pragma once

#include <vector>

#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "scene/Object.h"

class GeometryInterface;

class EdgeHash : public ObjectEdgeSet {
 public:
  // Vertices closer than this (squared distance) are one place.
  static constexpr double kWeldDistance2 = 1e-8;

  explicit EdgeHash(int buckets);

  // Forgets every edge and the vertex welding.
  void reset();
  // Adds the directed edge (i, j), or cancels the edge (j, i) when held.
  int addEdge(int i, int j);
  // Whether (i, j) is held in either direction.
  bool contains(int i, int j) const;
  // The silhouette of the mesh whose vertices, in camera space, are given.
  void build(const GeometryInterface* mesh, const qrArrayClass<Vector3>& cameraVertices);

  int edgeCount() const;

 private:
  struct Entry {
    int a, b;
    int next;  // index of the next entry of the bucket; -1 ends it
  };
  int mapped(int i) const { return i >= 0 && i < static_cast<int>(vertexMap.size()) ? vertexMap[i] : i; }
  int bucketOf(int a, int b) const;

  std::vector<Entry> entries;  // the pool; entries are found by index
  std::vector<int> buckets;    // list heads; -1 for none
  int freeList = -1;
  int bucketCount;
  std::vector<int> vertexMap;  // vertex to the first vertex at its place
};
