// The inline mesh block: every element form written and read back, unused
// entries dropped with renumbering, and blocks that do not fit their mesh.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/MemCmdIO.h"
#include "geometry/ObjDB.h"
#include "platform/memory/MemoryManager.h"
#include "scene/GeometryCmd.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Returns the block's text, with its "begin" and "end" lines. The handle's 4096 bytes are only a
// start, since the mesh of 5000 corners writes far more than that.
std::string write(ObjDB& mesh) {
  Handle h = NewHandle(4096);
  std::string text;
  {
    // The inner scope ends the io before the handle it writes to is disposed of.
    MemCmdIO io(nullptr);
    io.openOutput(h, 0);
    GeometryCmd block(&mesh);
    block.saveWrappedState(io);
    // The length comes from the output offset, as the buffer is not taken to end in a null; *h is
    // read only after the writing is done.
    text.assign(*h, static_cast<size_t>(io.outputOffset()));
  }
  DisposeHandle(h);
  return text;
}

// Reads the lines of a block (after its "begin" line, up to and with its
// "end" line) into the mesh; the number of lines that failed.
int read(ObjDB& mesh, const std::string& lines) {
  // One byte more than the text, for a newline that ends the last line even when the caller left
  // it off.
  Handle h = NewHandle(lines.size() + 1);
  std::memcpy(*h, lines.data(), lines.size());
  (*h)[lines.size()] = '\n';
  int failed = 0;
  {
    MemCmdIO io(nullptr);
    io.openInput(h, 0);
    GeometryCmd block(&mesh);
    // Pushed by hand because the text starts after the "begin" line that would otherwise have
    // opened the block.
    io.stackPush(&block);
    const int depth = io.stackDepth();
    // The depth was taken with the block on the stack, so the loop ends once the block's own "end"
    // line pops it, or when the input runs out.
    while (io.stackDepth() >= depth && io.hasInput()) {
      const int result = io.processCommand();
      // A result of -3 ends the reading and is not counted as a failed line.
      if (result == -3) break;
      // A line counts once, whether it failed by its result, by a message, or by both.
      if (result != 0 || io.errorMsg[0]) ++failed;
    }
  }
  DisposeHandle(h);
  return failed;
}

std::string body(const std::string& written) {
  // Without a newline, npos + 1 wraps to 0 and the whole text is returned.
  const size_t from = written.find('\n') + 1;  // after "begin GeometryCmd"
  return written.substr(from);
}

// One element of every form, and a vertex no element uses (index 2).
void sample(ObjDB& m) {
  for (int i = 0; i < 12; ++i) m.addVertex(Vector3(i, i * 0.5, -i));
  for (int i = 0; i < 4; ++i) m.addTextureVertex(Vector3(i * 0.25, 1 - i * 0.25, 0));
  for (int i = 0; i < 4; ++i) m.addNormal(Vector3(0, 0, i % 2 ? 1 : -1));
  // The corners skip vertex 2, and the normals run backwards, so that positions and normals both
  // get new numbers when written. The smoothing group 7 is there to be lost.
  const int quad[4] = {0, 1, 3, 4}, qt[4] = {0, 1, 2, 3}, qn[4] = {3, 2, 1, 0};
  m.addElement(0, 4, 4, quad, 4, qt, 4, qn, 7);
  const int tri[3] = {4, 5, 6}, tn[3] = {1, 1, 2};
  m.addElement(0, 1, 3, tri, 0, nullptr, 3, tn, -1);
  const int five[5] = {7, 8, 9, 10, 11};
  m.addElement(0, 2, 5, five, 0, nullptr, 0, nullptr, -1);
  const int line2[2] = {0, 1}, line3[3] = {1, 3, 5}, line5[5] = {5, 6, 7, 8, 9};
  m.addElement(1, 0, 2, line2, 0, nullptr, 0, nullptr, -1);
  m.addElement(1, 0, 3, line3, 0, nullptr, 0, nullptr, -1);
  m.addElement(1, 3, 5, line5, 0, nullptr, 0, nullptr, -1);
  const int one[1] = {11}, three[3] = {9, 10, 11};
  const int t1[1] = {3};
  m.addElement(2, 5, 1, one, 1, t1, 0, nullptr, -1);
  m.addElement(2, 5, 3, three, 0, nullptr, 0, nullptr, -1);
}

// Same elements: types, properties, positions, texture coordinates and
// normals, corner by corner; smoothing groups do not travel.
void expectSameElements(const ObjDB& a, const ObjDB& b) {
  // Counts and types are ASSERTs because the loops below index both meshes by the first one's
  // counts.
  ASSERT_EQ(a.elementCount(), b.elementCount());
  for (int e = 0; e < a.elementCount(); ++e) {
    const ObjElement &x = a.elements.data[e], &y = b.elements.data[e];
    ASSERT_EQ(x.type, y.type) << e;
    ASSERT_EQ(x.property, y.property) << e;
    ASSERT_EQ(x.count, y.count) << e;
    ASSERT_EQ(x.textures != nullptr, y.textures != nullptr) << e;
    ASSERT_EQ(x.normals != nullptr, y.normals != nullptr) << e;
    // Checked on the mesh read back only: it is -1 even for the element that was added with 7.
    EXPECT_EQ(y.smoothingGroup, -1);
    for (int k = 0; k < x.count; ++k) {
      // Positions are compared instead of indices, which writing may renumber. Six decimals put
      // each coordinate off by at most 0.0000005, a distance of under 0.0000009, so the tolerance
      // just covers the rounding.
      EXPECT_LT(distance(a.vertices.data[x.vertices[k]], b.vertices.data[y.vertices[k]]), 1e-6);
      if (x.textures) {
        EXPECT_LT(distance(a.textureVertices.data[x.textures[k]], b.textureVertices.data[y.textures[k]]), 1e-6);
      }
      if (x.normals) {
        EXPECT_LT(distance(a.normals.data[x.normals[k]], b.normals.data[y.normals[k]]), 1e-6);
      }
    }
  }
}

}  // namespace

TEST(GeometryCmd, EveryElementFormRoundTrips) {
  ObjDB mesh;
  sample(mesh);
  const std::string text = write(mesh);
  // Numbers are given in order of first use. The quad names normals 3, 2, 1, 0, which become 0, 1,
  // 2, 3, so the triangle's normals 1, 1, 2 are written as 2, 2, 1. With vertex 2 gone, its
  // corners 4, 5, 6 become 3, 4, 5.
  for (const char* line : {"f4 4 0/0/0 1/1/1 2/2/2 3/3/3", "f3 1 3//2 4//2 5//1", "fn 5 2 6 7 8 9 10", "l2 0 0 1",
                           "l3 0 1 2 4", "ln 5 3 4 5 6 7 8", "p 5 10/3", "pn 3 5 8 9 10",
                           "# 11 vertices  4 texture vertices  4 normals", "# 8 elements", "end GeometryCmd"})
    EXPECT_TRUE(contains(text, line)) << line << "\n" << text;

  ObjDB back;
  EXPECT_EQ(read(back, body(text)), 0);
  EXPECT_EQ(back.vertexCount(), 11);  // the unused vertex is gone
  expectSameElements(mesh, back);
  // Written again, the block is the same text.
  EXPECT_EQ(write(back), text);
}

TEST(GeometryCmd, UnusedEntriesAreDroppedAndTheRestRenumbered) {
  ObjDB mesh;
  for (int i = 0; i < 6; ++i) mesh.addVertex(Vector3(i, 0, 0));
  // Out of order on purpose: first use turns 5, 1, 3 into 0, 1, 2, so the vertex at x = 5 is
  // written first and is read back as vertex 0.
  const int tri[3] = {5, 1, 3};
  mesh.addElement(0, 0, 3, tri, 0, nullptr, 0, nullptr, -1);
  const std::string text = write(mesh);
  EXPECT_TRUE(contains(text, "v 5.000000 0.000000 0.000000\n")) << text;
  EXPECT_TRUE(contains(text, "f3 0 0 1 2")) << text;
  EXPECT_TRUE(contains(text, "# 3 vertices  0 texture vertices  0 normals")) << text;
  ObjDB back;
  EXPECT_EQ(read(back, body(text)), 0);
  EXPECT_EQ(back.vertexCount(), 3);
  EXPECT_EQ(back.vertices.data[0].x, 5);
  expectSameElements(mesh, back);
}

TEST(GeometryCmd, ABlockAfterEntriesRefersToThemFromZero) {
  ObjDB mesh;
  mesh.addVertex(Vector3(7, 7, 7));
  // Indices count from the start of the mesh, not of the block: 0 is the vertex already there,
  // while 1 and 2 are the two the block adds.
  EXPECT_EQ(read(mesh, "v 1 2 3\nv 4 5 6\nf3 0 0 1 2\nend GeometryCmd\n"), 0);
  ASSERT_EQ(mesh.elementCount(), 1);
  EXPECT_EQ(mesh.elements.data[0].vertices[0], 0);
  EXPECT_EQ(mesh.vertices.data[0].x, 7);
}

TEST(GeometryCmd, AnElementOfThousandsOfCornersSpreadsOverLines) {
  ObjDB mesh;
  const int n = 5000;
  std::vector<int> corners(n);
  for (int i = 0; i < n; ++i) {
    // Neighbouring points lie about 0.001 apart and the arc ends near 5 radians, short of a full
    // turn, so no point repeats and a lost or swapped corner exceeds the tolerance.
    mesh.addVertex(Vector3(std::cos(i * 0.001), std::sin(i * 0.001), 0));
    mesh.addTextureVertex(Vector3(i, 0, 0));
    mesh.addNormal(Vector3(0, 0, 1));
    corners[i] = i;
  }
  mesh.addElement(0, 0, n, corners.data(), n, corners.data(), n, corners.data(), -1);
  ObjDB back;
  EXPECT_EQ(read(back, body(write(mesh))), 0);
  expectSameElements(mesh, back);
}

TEST(GeometryCmd, LinesThatDoNotFitTheMeshAddNothing) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"f3 0 0 1 3\n", "a vertex past the last"},
      {"f3 0 0 -1 2\n", "a negative vertex"},
      {"f3 0 0/5 1/0 2/0\n", "a texture vertex past the last"},
      {"f3 0 0//9 1//0 2//0\n", "a normal past the last"},
      {"fn 0 0\n", "no corners"},
      {"fn -3 0 0 1 2\n", "a negative count"},
      {"pn 2000000000 0 0\n", "a count past any element"},
      {"f3 0 0 1 x\n", "a corner that is no number"},
      {"f3 0 0 1 99999999999\n", "a corner too large for an index"},
      {"f4 zero 0 1 2 0\n", "a property that is no number"},
      {"f3 0 0/1/1/1 1 2\n", "too many fields"},
      {"v 1 nan 2\n", "a coordinate that is no number"},
  };
  for (const auto& c : cases) {
    ObjDB mesh;
    // Three vertices make 3 the first index out of range; with one texture vertex and one normal,
    // only 0 is valid for those.
    for (int i = 0; i < 3; ++i) mesh.addVertex(Vector3(i, 0, 0));
    mesh.addTextureVertex(Vector3::zero());
    mesh.addNormal(Vector3(0, 0, 1));
    // The bad line fails; a good element after it is still read.
    EXPECT_GE(read(mesh, std::string(c.line) + "f3 7 0 1 2\nend GeometryCmd\n"), 1) << c.why;
    EXPECT_EQ(mesh.vertexCount(), 3) << c.why;
    // Must stop the test here, since the next check would index element -1 of an empty mesh.
    ASSERT_GE(mesh.elementCount(), 1) << c.why;
    EXPECT_EQ(mesh.elements.data[mesh.elementCount() - 1].property, 7) << c.why;
    // Together with the property of 7, this shows that the good element is the only one and that
    // the bad line left no partial element behind.
    EXPECT_EQ(mesh.elementCount(), 1) << c.why;
    EXPECT_TRUE(mesh.elementIndicesValid(0)) << c.why;
  }
}

TEST(GeometryCmd, ABadBlockFailsItsObjectOnly) {
  ObjectP::registerKind();
  const std::string text =
      "begin ObjectP\nname \"broken\"\nbegin GeometryCmd\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
      "f3 0 0 1 5\nf3 0 0 1 2\n"
      "end ObjectP\n"  // the mesh block's end line is missing
      "begin ObjectP\nname \"whole\"\nprimitiveType CUBE\nend ObjectP\n";
  SceneX scene;
  std::vector<std::string> messages;
  // At least two failures: the triangle naming vertex 5 of three, and the mesh block closed by its
  // object's "end" line.
  EXPECT_GE(scenetest::readScene(scene, text, &messages), 2);
  auto* broken = static_cast<ObjectP*>(scene.object("broken"));
  auto* whole = static_cast<ObjectP*>(scene.object("whole"));
  ASSERT_NE(broken, nullptr);
  ASSERT_NE(whole, nullptr);
  // The triangle after the bad one was kept, so one failed line does not discard the rest of the
  // block.
  EXPECT_EQ(broken->getMesh().elementCount(), 1);
  // The second object is read in full, which shows that the unclosed mesh block did not swallow
  // the lines after it.
  EXPECT_EQ(whole->getPrimitiveType(), ObjectP::kCube);
  EXPECT_EQ(broken->getDirtyFlags() & 3u, 3u);
  // The bounds come from the vertices that were read: the highest y is that of the vertex at (0,
  // 1, 0).
  EXPECT_DOUBLE_EQ(broken->localBounds(0).maxY, 1);
  // The scene's own lines reach the scene again.
  EXPECT_EQ(scene.objectCount(), 2);
}
