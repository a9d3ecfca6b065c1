// The silhouette edge set of an object as the camera sees it.
#include <gtest/gtest.h>

#include "geometry/ObjDB.h"
#include "render/software/EdgeHash.h"

namespace {

// A unit square facing the camera (+z) as two triangles whose shared
// diagonal uses separate vertices 0.00005 apart.
struct SplitSquare {
  ObjDB mesh;
  qrArrayClass<Vector3> vertices;
  explicit SplitSquare(bool facing) {
    const Vector3 p[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.00005, 0, 0}, {1, 1.00005, 0}, {0, 1, 0}};
    for (const Vector3& v : p) {
      mesh.addVertex(v);
      vertices.add(v);
    }
    const int a[3] = {0, 1, 2}, b[3] = {3, 4, 5};
    const int ra[3] = {0, 2, 1}, rb[3] = {3, 5, 4};
    mesh.addElement(0, 0, 3, facing ? a : ra, 0, nullptr, 0, nullptr, -1);
    mesh.addElement(0, 0, 3, facing ? b : rb, 0, nullptr, 0, nullptr, -1);
  }
};

}  // namespace

TEST(EdgeHash, WeldedSharedEdgesCancelAndTheOutlineStays) {
  SplitSquare square(true);
  EdgeHash edges(4096);
  edges.build(&square.mesh, square.vertices);
  EXPECT_FALSE(edges.contains(0, 2));  // the diagonal, shared in opposite directions
  EXPECT_FALSE(edges.contains(3, 4));
  EXPECT_TRUE(edges.contains(0, 1));
  EXPECT_TRUE(edges.contains(1, 0));  // either direction
  EXPECT_TRUE(edges.contains(2, 5));
  EXPECT_TRUE(edges.contains(5, 0));
  EXPECT_EQ(edges.edgeCount(), 4);
}

TEST(EdgeHash, FacesTurnedAwayAddNothing) {
  SplitSquare square(false);
  EdgeHash edges(4096);
  edges.build(&square.mesh, square.vertices);
  EXPECT_EQ(edges.edgeCount(), 0);
}

TEST(EdgeHash, AnEdgeAddedTwiceTheSameWayIsHeldTwice) {
  EdgeHash edges(7);
  edges.addEdge(1, 2);
  edges.addEdge(1, 2);
  EXPECT_EQ(edges.edgeCount(), 2);
  edges.addEdge(2, 1);
  EXPECT_EQ(edges.edgeCount(), 1);
  EXPECT_TRUE(edges.contains(2, 1));
  edges.reset();
  EXPECT_FALSE(edges.contains(1, 2));
}
