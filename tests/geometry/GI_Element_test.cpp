/*
 * Checks how element builders collect indices between begin and end and hand them to a geometry
 * interface. Recording interfaces stand in for real geometry and keep what end passes on, so type,
 * property and lists can be compared afterwards. The plain base interfaces are tested as geometry
 * that stays empty and accepts nothing.
 */
#include "geometry/GI_Element.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/Geo2Element.h"

namespace {

// Records every element handed to it, as given.
struct Recorder : GeometryInterface {
  struct Call {
    int type, property, smoothingGroup;
    std::vector<int> v, t, n;
  };
  std::vector<Call> calls;

  int addElement(int type, int property, int nv, const int* v, int nt, const int* t, int nn, const int* n,
                 int smoothingGroup) override {
    // The lists are copied because the pointers lead into the builder's arrays, which the next
    // begin empties.
    calls.push_back({type, property, smoothingGroup, std::vector<int>(v, v + nv), std::vector<int>(t, t + nt),
                     std::vector<int>(n, n + nn)});
    // The result is the element's index, so the first end on a fresh recorder returns 0 and the
    // next one 1.
    return static_cast<int>(calls.size()) - 1;
  }
};

struct Recorder2 : Geo2Interface {
  // The starting values can't come from a real call, so a builder that never reaches addElement is
  // noticed.
  int calls = 0, lastType = -9, lastCount = -1;
  int addElement(int type, int, int nv, const int*, int, const int*, int, const int*) override {
    lastType = type;
    lastCount = nv;
    return calls++;
  }
};

}  // namespace

TEST(GeometryInterface, PlainInterfaceIsEmptyGeometry) {
  GeometryInterface g;
  EXPECT_EQ(g.addVertex(Vector3(1, 2, 3)), -1);
  EXPECT_EQ(g.addElement(0, 0, 0, nullptr, 0, nullptr, 0, nullptr, -1), -1);
  EXPECT_EQ(g.vertexCount() + g.textureVertexCount() + g.normalCount() + g.elementCount(), 0);
  // Comparing addresses shows that any bad index leads to the one shared null vertex, not to a
  // copy of it.
  EXPECT_EQ(&g.getVertex(5), &GeometryInterface::NullVertex);
  EXPECT_EQ(g.getNormal(-1), Vector3::zero());
  // Starting at 7 proves that each output is written; the list pointers may be null.
  int type = 7, property = 7, nv = 7, nt = 7, nn = 7, group = 42;
  g.getElement(0, &type, &property, &nv, nullptr, &nt, nullptr, &nn, nullptr, &group);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(property, -1);
  EXPECT_EQ(nv + nt + nn, 0);
  EXPECT_EQ(group, 42);  // untouched

  Geo2Interface g2;
  EXPECT_EQ(g2.addVertex(Vector2(1, 2)), -1);
  EXPECT_EQ(g2.getTextureVertex(3), Vector2::zero());
}

TEST(GI_Element, BuildersHandTheirListsOnUnchanged) {
  Recorder r;
  GI_Polygon polygon(&r);
  polygon.begin();
  polygon.setProperty(4);
  for (int i = 0; i < 4; ++i) polygon.addVertex(i);
  for (int i = 0; i < 3; ++i)  // one short: passed on as it is
    polygon.addTextureVertex(10 + i);
  EXPECT_EQ(polygon.end(), 0);
  // end leaves the lists and the property in place; only begin clears them.
  EXPECT_EQ(polygon.end(), 1);  // a second end adds the same element again

  ASSERT_EQ(r.calls.size(), 2u);
  for (const auto& c : r.calls) {
    EXPECT_EQ(c.type, 0);
    EXPECT_EQ(c.property, 4);
    EXPECT_EQ(c.smoothingGroup, -1);
    EXPECT_EQ(c.v, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(c.t, (std::vector<int>{10, 11, 12}));
    EXPECT_TRUE(c.n.empty());
  }
}

TEST(GI_Element, BeginResetsPropertyAndLists) {
  Recorder r;
  GI_Line line(&r);
  line.setProperty(9);  // before begin: forgotten
  line.begin();
  line.addVertex(1);
  line.addNormal(2);
  line.end();
  line.begin();
  line.addVertex(5);
  line.end();
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[0].type, 1);
  // begin sets the property back to -1, so setProperty has to come after it.
  EXPECT_EQ(r.calls[0].property, -1);
  EXPECT_EQ(r.calls[1].v, (std::vector<int>{5}));
  EXPECT_TRUE(r.calls[1].n.empty());

  GI_Point point(&r);
  point.begin();
  point.end();
  EXPECT_EQ(r.calls.back().type, 2);
}

TEST(GI_Element, Geo2BuildersCarryTheirTypes) {
  Recorder2 r;
  Geo2Polygon a(&r);
  Geo2PolyHole b(&r);
  Geo2Line c(&r);
  Geo2Point d(&r);
  // The order matters: each position is the type expected of that builder. Line is 2 and point 3
  // here, while the GI_ builders use 1 and 2.
  Geo2Element* builders[] = {&a, &b, &c, &d};
  for (int type = 0; type < 4; ++type) {
    builders[type]->begin();
    builders[type]->addVertex(0);
    builders[type]->addVertex(1);
    // end returns the recorder's running count, which equals the type only because each builder
    // ends once, in this order.
    EXPECT_EQ(builders[type]->end(), type);
    EXPECT_EQ(r.lastType, type);
    EXPECT_EQ(r.lastCount, 2);
  }
}
