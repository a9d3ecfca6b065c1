/*
 * Writes short OBJ texts to a scratch file, reads them back with read_obj and compares the
 * elements, positions and properties the mesh ends up with. A file counts its vertices from 1 and
 * a mesh from 0, so an expected index is the file's number less 1, plus the vertices the mesh held
 * before the read. Malformed content is expected to cost a corner, an index list or an element
 * while the read still returns 0; a file that isn't there returns -1. The tests share one file
 * name, and each readText overwrites what the last one wrote.
 */
#include "geometry/read_obj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "geometry/ObjDB.h"
#include "geometry/PropertyInterface.h"
#include "geometry/PropertySet.h"
#include "tests/support/TestPaths.h"

namespace {

// Writes the text to a scratch file and reads it into the mesh.
int readText(ObjDB& mesh, const std::string& text, PropertySet* properties = nullptr, const Matrix4* matrix = nullptr) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/read_obj_test.obj";
  // Binary mode and an explicit size put the text down byte for byte. The tests contain lone \r,
  // \r\n and zero bytes, which text mode may translate and a string function would stop at.
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  AFileSpec location(path.c_str(), 0, 0);
  return read_obj(mesh, properties, location, matrix);
}

std::vector<int> run(const int* list, int count) {
  // An element without textures or normals has a null list although its corner count is above 0,
  // so null has to become an empty vector before the count is used.
  return list ? std::vector<int>(list, list + count) : std::vector<int>();
}

std::vector<int> corners(const ObjDB& mesh, int i) {
  return run(mesh.elements.data[i].vertices, mesh.elements.data[i].count);
}

const char* kEightVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n";

}  // namespace

TEST(read_obj, AppendsToWhatTheMeshHolds) {
  ObjDB mesh;
  for (int i = 0; i < 10; ++i) mesh.addVertex(Vector3(-i, 0, 0));
  EXPECT_EQ(readText(mesh, "# a square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n\nf 1 2 3 4\n"), 0);
  ASSERT_EQ(mesh.elementCount(), 1);
  // The file's vertex 1 lands behind the ten already there, at index 10.
  EXPECT_EQ(corners(mesh, 0), (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(mesh.elements.data[0].property, -1);
  EXPECT_EQ(mesh.vertices.data[12], Vector3(1, 1, 0));
}

TEST(read_obj, CornerReferences) {
  struct Case {
    const char* line;
    std::vector<int> v, t, n;
  };
  // The text around each line gives 8 vertices, 2 texture vertices and 4 normals. A negative
  // number counts back from the latest, so -1 is vertex 8, index 7. A bad vertex reference drops
  // that corner alone, while a missing or bad texture reference on one corner drops the element's
  // whole texture list and keeps the corners.
  const Case cases[] = {
      {"f -1 -2 -3", {7, 6, 5}, {}, {}},
      {"f 1//4 2//4 3//1", {0, 1, 2}, {}, {3, 3, 0}},
      {"f 1/1/1 2/2/2 3/1/3", {0, 1, 2}, {0, 1, 0}, {0, 1, 2}},
      {"f 1/1 2/2 3", {0, 1, 2}, {}, {}},    // one corner without: no texture list
      {"f 1/3 2/1 3/2", {0, 1, 2}, {}, {}},  // texture 3 does not exist
      {"f 0 1 2 3", {0, 1, 2}, {}, {}},      // 0 refers to nothing
      {"f 1 9 2 -9 3 99999999999 x 1.5", {0, 1, 2}, {}, {}},
      {"l 1 2 3 4 5", {0, 1, 2, 3, 4}, {}, {}},
      {"p 8", {7}, {}, {}},
      {"fo 4 3 2", {3, 2, 1}, {}, {}},
  };
  for (const Case& c : cases) {
    ObjDB mesh;
    const std::string text =
        std::string(kEightVertices) + "vt 0 0\nvt 1 0\nvn 0 0 1\nvn 0 1 0\nvn 1 0 0\nvn 0 0 -1\n" + c.line + "\n";
    EXPECT_EQ(readText(mesh, text), 0);
    ASSERT_EQ(mesh.elementCount(), 1) << c.line;
    const ObjElement& e = mesh.elements.data[0];
    EXPECT_EQ(corners(mesh, 0), c.v) << c.line;
    EXPECT_EQ(run(e.textures, e.count), c.t) << c.line;
    EXPECT_EQ(run(e.normals, e.count), c.n) << c.line;
  }
}

TEST(read_obj, ReferencesReachOnlyWhatTheFileGaveSoFar) {
  ObjDB mesh;
  for (int i = 0; i < 3; ++i) mesh.addVertex(Vector3(i, i, i));
  // Relative references before the file's first vertex, and forward ones,
  // point at nothing the file has given.
  EXPECT_EQ(readText(mesh, "f -1 -2 -3\nf 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\nf 1 2 4\n"), 0);
  ASSERT_EQ(mesh.elementCount(), 2);
  // The file's first vertex is index 3, after the three held before. The first two faces leave no
  // corner and so add no element, though the mesh already had vertices they could have hit by
  // mistake.
  EXPECT_EQ(corners(mesh, 0), (std::vector<int>{3, 4, 5}));
  // Vertex 4 was never given; the face stays with the two corners that remain.
  EXPECT_EQ(corners(mesh, 1), (std::vector<int>{3, 4}));
}

TEST(read_obj, LongLinesAreReadWhole) {
  const std::string pad(5000, 'x');
  const std::string longFace = "f" + std::string(3000, ' ') + "1 2 3" + std::string(3000, ' ') + "\n";
  std::string hugeFace = "f";
  for (int k = 0; k < 40000; ++k) hugeFace += " " + std::to_string(k % 8 + 1);
  ObjDB mesh;
  // A long comment whose tail looks like a face stays a comment; long faces
  // are read whole, a face of ones with the rest.
  EXPECT_EQ(readText(mesh, std::string(kEightVertices) + "# " + pad + " f 4 5 6\r\n" + longFace + "f 1 2 3\r\nf " +
                               std::string(4093, '1') + "\n" + hugeFace + "\nf 6 7 8\n"),
            0);
  // Of the five faces the one made of 4093 ones is absent: read whole, it is a single number far
  // beyond the eight vertices, which leaves no corner. Read in parts, it could have yielded
  // smaller numbers that do exist.
  ASSERT_EQ(mesh.elementCount(), 4);
  EXPECT_EQ(corners(mesh, 0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(corners(mesh, 1), (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(mesh.elements.data[2].count, 40000);
  // The last k is 39999, and 39999 % 8 + 1 is vertex 8, index 7.
  EXPECT_EQ(mesh.elements.data[2].vertices[39999], 7);
  EXPECT_EQ(corners(mesh, 3), (std::vector<int>{5, 6, 7}));

  // A line of exactly 4096 characters is read as before.
  ObjDB exact;
  std::string line = "f 1 2 3";
  line += std::string(4096 - line.size(), ' ');
  EXPECT_EQ(readText(exact, std::string(kEightVertices) + line + "\n"), 0);
  EXPECT_EQ(exact.elementCount(), 1);
}

TEST(read_obj, ElementsGoOnOverBackslashedLines) {
  struct Case {
    const char* text;
    std::vector<std::vector<int>> elements;
  };
  // In the second case an empty line follows the first backslash, and the element still goes on to
  // the 3 after it. In the third, the v line is used up as corners: v is no number and 9 is out of
  // range, so only the first corner is left.
  const Case cases[] = {
      {"f 1 2 \\\n3 4\n", {{0, 1, 2, 3}}},
      {"f 1 2\\\n\n  3\\\r\n4\nf 5 6 7\n", {{0, 1, 2, 3}, {4, 5, 6}}},
      {"l 1 \\\nv 9 9 9\n", {{0}}},                              // the next line gives corners, whatever it says
      {"f 1 2 \\", {{0, 1}}},                                    // the file ends inside the element
      {"f 1 2 \\\n# long ...\nf 3 4 5\n", {{0, 1}, {2, 3, 4}}},  // a long line goes on with it too
  };
  for (const Case& c : cases) {
    std::string text = std::string(kEightVertices) + c.text;
    const size_t pad = text.find("...");
    // The dots stand for a run of 5000, which keeps the table and the failure messages readable.
    if (pad != std::string::npos) text.replace(pad, 3, std::string(5000, '.'));
    ObjDB mesh;
    EXPECT_EQ(readText(mesh, text), 0);
    // Has to stop the test on a mismatch, because the loop below indexes the expected elements by
    // the mesh's count.
    ASSERT_EQ(mesh.elementCount(), static_cast<int>(c.elements.size())) << c.text;
    for (int i = 0; i < mesh.elementCount(); ++i) EXPECT_EQ(corners(mesh, i), c.elements[i]) << c.text;
  }
}

TEST(read_obj, NumbersAndLineEnds) {
  ObjDB mesh;
  const Matrix4 move = Matrix4::translation(10, 20, 30);
  // The text mixes all three line ends: a lone \r, \r\n and \n.
  EXPECT_EQ(
      readText(mesh, "v 1 2\rvt 0.5 0.25\r\nvn 0 0 1\nv +1e2 -2.5E-1 3\nv nonsense 1 1\nvt 1 2 3 4\n", nullptr, &move),
      0);
  ASSERT_EQ(mesh.vertexCount(), 3);
  EXPECT_EQ(mesh.vertices.data[0], Vector3(11, 22, 30));  // the missing z is 0
  // 100 + 10, -0.25 + 20 and 3 + 30.
  EXPECT_EQ(mesh.vertices.data[1], Vector3(110, 19.75, 33));
  // A coordinate that is no number counts as 0, and the other two are still read: (0, 1, 1) before
  // the move.
  EXPECT_EQ(mesh.vertices.data[2], Vector3(10, 21, 31));
  ASSERT_EQ(mesh.textureVertexCount(), 2);
  EXPECT_EQ(mesh.textureVertices.data[0], Vector3(0.5, 0.25, 0));
  // The fourth value is ignored.
  EXPECT_EQ(mesh.textureVertices.data[1], Vector3(1, 2, 3));
  EXPECT_EQ(mesh.normals.data[0], Vector3(0, 0, 1));  // normals are not moved
}

TEST(read_obj, PropertySetNumbersTheFaces) {
  PropertySet set;
  ObjDB mesh;
  EXPECT_EQ(readText(mesh,
                     std::string(kEightVertices) +
                         "f 1 2 3\ng b a\nusemtl wood\ns 4\nf 1 2 3\ng a b\nusemtl wood\ns off\nf 4 5 6\n"
                         "s huge\nf 1 2 3\n",
                     &set),
            0);
  ASSERT_EQ(mesh.elementCount(), 4);
  // With a property set, even a face ahead of any g, usemtl or s line gets a property, 0, rather
  // than the -1 used without a set.
  EXPECT_EQ(mesh.elements.data[0].property, 0);
  PropertyInterface cursor(set);
  cursor.setProperty(mesh.elements.data[1].property);
  CString material;
  cursor.getMaterial(material);
  EXPECT_EQ(material, CString("wood"));
  EXPECT_EQ(cursor.getSmoothGroup(), 4);
  qrArrayClass<CString> groups;
  cursor.getGroupSet(groups);
  EXPECT_EQ(groups.count, 2);
  // The order of the setProperty calls matters: the questions below compare this face with the one
  // the cursor stood on before.
  cursor.setProperty(mesh.elements.data[2].property);
  // The groups form a set, so "g a b" is no change from "g b a".
  EXPECT_FALSE(cursor.groupSetHasChanged());
  EXPECT_FALSE(cursor.materialHasChanged());
  EXPECT_TRUE(cursor.smoothGroupHasChanged());
  // "s huge" after "s off" leads to no new property.
  EXPECT_EQ(mesh.elements.data[3].property, mesh.elements.data[2].property);

  // Without a property set those lines change nothing.
  ObjDB plain;
  readText(plain, std::string(kEightVertices) + "g a\nusemtl x\nf 1 2 3\n");
  EXPECT_EQ(plain.elements.data[0].property, -1);
}

TEST(read_obj, ScrambledFilesGiveOnlyIndicesInRange) {
  // Lines made of OBJ keywords and odd tokens in a reproducible jumble.
  const char* words[] = {"v",           "vt",         "vn",    "f",      "l",
                         "p",           "g",          "s",     "usemtl", "\\",
                         "1",           "-1",         "0",     "3/",     "2//1",
                         "-2/-1/-1",    "1/1/1/1",    "/",     "//",     "99999999999999999999",
                         "-2147483648", "2147483647", "1e308", "nan",    "-inf",
                         "x/y/z",       "4/\\",       "\t",    "#"};
  const int wordCount = sizeof words / sizeof words[0];
  unsigned state = 12345;
  // A linear congruential generator with a fixed seed, so each run sees the same files. The shift
  // discards the low bits, which repeat after short periods.
  auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
  int elements = 0;
  for (int round = 0; round < 20; ++round) {
    std::string text;
    for (int line = 0; line < 300; ++line) {
      const int n = next() % 8;
      for (int k = 0; k < n; ++k) text += std::string(words[next() % wordCount]) + " ";
      text += (next() % 5 == 0) ? "\r" : "\n";
    }
    ObjDB mesh;
    PropertySet set;
    // Odd rounds read with a property set, even ones without, so the g, s and usemtl lines are
    // tried both ways.
    EXPECT_EQ(readText(mesh, text, round % 2 ? &set : nullptr), 0);
    for (int i = 0; i < mesh.elementCount(); ++i)
      ASSERT_TRUE(mesh.elementIndicesValid(i)) << "round " << round << " element " << i;
    elements += mesh.elementCount();
  }
  EXPECT_GT(elements, 100);  // the jumble does make elements
}

TEST(read_obj, MissingFileAndEmptyFile) {
  ObjDB mesh;
  AFileSpec missing((std::string(HALVOREN_TEST_TMP) + "/no such file.obj").c_str(), 0, 0);
  EXPECT_EQ(read_obj(mesh, nullptr, missing, nullptr), -1);
  EXPECT_EQ(readText(mesh, ""), 0);
  // The length must be given: built from the literal alone, the string would end at its first zero
  // byte and be empty. The 8 takes in the literal's own closing zero.
  EXPECT_EQ(readText(mesh, std::string("\0\0\0f\n\xff\xfe", 8)), 0);
  EXPECT_EQ(mesh.vertexCount() + mesh.elementCount(), 0);
}
