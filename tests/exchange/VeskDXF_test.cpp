// The DXF reader and writer: faces read whatever the line ends and whatever
// entities stand between them, the text the writer puts out, the palette
// both directions use, files that are refused, and files of other programs
// (ezdxf writes, assimp reads).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "core/Diagnostics.h"
#include "exchange/VeskDXF.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/exchange/ModelFormats.h"

using namespace modeltest;

namespace {

// Makes the text of one face at a constant height. A null layer or colour leaves its group out
// altogether, which is not the same as an empty value. The last two corners are equal, so the
// reader should make a triangle.
std::string face(const char* layer, const char* colour, double z = 0) {
  std::string s = "  0\n3DFACE\n";
  if (layer) s += "  8\n" + std::string(layer) + "\n";
  if (colour) s += " 62\n" + std::string(colour) + "\n";
  const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    // The second digit of each code is the corner's number: corner 2 has its x under 12, its y
    // under 22 and its z under 32.
    s += "1" + std::to_string(k) + "\n" + std::to_string(corners[k][0]) + "\n";
    s += "2" + std::to_string(k) + "\n" + std::to_string(corners[k][1]) + "\n";
    s += "3" + std::to_string(k) + "\n" + std::to_string(z) + "\n";
  }
  return s;
}

// The body must consist of whole pairs of code line and value line. The comment group at the start
// gives the reader something to pass over before the section.
std::string entities(const std::string& body) {
  return "999\na comment\n  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n  0\nEOF\n";
}

// Texts are written here with a line feed and converted as a whole, so one text serves all three
// line ends.
std::string withLineEnd(const std::string& lf, const std::string& end) {
  std::string s;
  for (char c : lf) s += c == '\n' ? end : std::string(1, c);
  return s;
}

// Goes through a real file, written in binary so that the line ends reach the reader unchanged.
// New objects are added after those already in created, which lets a test read twice into one
// list.
int readText(const std::string& text, SceneX& scene, qrArrayClass<SceneMember*>& created) {
  const std::string path = scratchPath("text.dxf");
  writeBytes(path, text);
  keepAsSeed(path, "dxf");
  AFileSpec spec(path.c_str(), 0, 0);
  return VeskReadDXF(spec, scene.DAGRoot(), created);
}

// The cast is unchecked: i must be below created.count and the member must be an object.
ObjectP* objectAt(const qrArrayClass<SceneMember*>& created, int i) { return static_cast<ObjectP*>(created.data[i]); }

// The object's mesh replaced by one triangle of slot 0.
void makeTriangle(ObjectP* o, const Vector3& a, const Vector3& b, const Vector3& c) {
  // Starts from an empty mesh so that no earlier points or faces remain.
  o->getMesh() = ObjDB();
  // The values in braces are evaluated from left to right, so the points are added as a, b, c and
  // the triangle keeps that turning order.
  const int tri[3] = {o->getMesh().addVertex(a), o->getMesh().addVertex(b), o->getMesh().addVertex(c)};
  o->getMesh().addElement(0, 0, 3, tri, 0, nullptr, 0, nullptr, -1);
  // The mesh was changed directly, so the object has to be told that its bounds no longer fit.
  o->makeDirty(Object::kBoundsStale);
}

// The text the writer makes of the object, unbaked.
std::string writtenText(ObjectP* o, const char* file, const char* lineEnd) {
  qrArrayClass<Object*> list;
  list.add(o);
  const std::string path = scratchPath(file);
  AFileSpec spec(path.c_str(), 0, 0);
  // The check is not fatal because a fatal one cannot stand in a function that returns a value.
  // After a failure the text is still read and returned.
  EXPECT_EQ(VeskWriteDXF(spec, list, false, 1, lineEnd), 0);
  return fileBytes(path);
}

}  // namespace

TEST(VeskDXF, FacesAreReadWhateverTheLineEndsAndTheEntitiesBetween) {
  // Four faces on three layers, with a line and a circle between them. The line shares the layer
  // "walls" but has another colour and other coordinates, so anything taken from it by mistake
  // would show in the results.
  const std::string body = face("walls", "1") +
                           "  0\nLINE\n  8\nwalls\n 62\n5\n10\n9\n20\n9\n30\n9\n11\n8\n21\n8\n31\n8\n" +
                           face(nullptr, nullptr, 2) + "  0\nCIRCLE\n  8\nroof\n10\n0\n20\n0\n30\n0\n40\n3\n" +
                           face("walls", nullptr, 5) + face("roof", "256");
  for (const char* end : {"\n", "\r", "\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(end)));
    SceneX scene;
    qrArrayClass<SceneMember*> created;
    ASSERT_EQ(readText(withLineEnd(entities(body), end), scene, created), 0);
    // Layers in order of their first face: the face without a layer goes to "0".
    ASSERT_EQ(created.count, 3);
    const char* names[] = {"walls", "0", "roof"};
    // The two faces of "walls" stand at heights 0 and 5 with other entities between them, so faces
    // are gathered by layer name and not by being neighbours.
    const int faces[] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
      EXPECT_STREQ(objectAt(created, i)->name(), names[i]);
      EXPECT_EQ(objectAt(created, i)->getMesh().elementCount(), faces[i]);
      EXPECT_EQ(objectAt(created, i)->getFileType(), ObjectP::kDXF);
    }
    // The fourth corner repeating the third makes a triangle.
    EXPECT_EQ(objectAt(created, 1)->getMesh().elements.data[0].count, 3);
    // The line's colour does not reach the layer; the last face colour does.
    EXPECT_STREQ(materialOf(objectAt(created, 0), 0)->name(), "DXF color 1");
    const MaterialX* white = materialOf(objectAt(created, 2), 0);
    EXPECT_STREQ(white->name(), "DXF color 256");
    EXPECT_FLOAT_EQ(white->getDiffuse().g, 1.0f);
    // The one face of layer "0" has no colour group, so no material is made for it.
    EXPECT_EQ(materialOf(objectAt(created, 1), 0), nullptr);
  }
}

TEST(VeskDXF, AxesAndCoordinatesAreTheFilesAndBack) {
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  std::string text = "  0\n3DFACE\n  8\nL\n";
  // All four corners are the same point, (1.5, 2, 3), so it does not matter which becomes vertex
  // 0. The blank and the tab before two of the values must not disturb reading the numbers.
  for (int k = 0; k < 4; ++k)
    text += "1" + std::to_string(k) + "\n1.5\n2" + std::to_string(k) + "\n 2\n3" + std::to_string(k) + "\n\t3\n";
  ASSERT_EQ(readText(entities(text), scene, created), 0);
  ASSERT_EQ(created.count, 1);
  ObjectP* o = objectAt(created, 0);
  // The file's z becomes the scene's y, and its y becomes the scene's z with the sign changed:
  // (1.5, 2, 3) comes in as (1.5, 3, -2).
  const Vector3 p = o->worldMatrix() * o->getMesh().getVertex(0);
  EXPECT_NEAR(p.x, 1.5, 1e-12);
  EXPECT_NEAR(p.y, 3, 1e-12);
  EXPECT_NEAR(p.z, -2, 1e-12);

  // Written back unbaked: the file's point again, six decimals.
  o->localTransform().setMatrix(Matrix4::identity());
  // The first corner is the imported point, so the file's values should return. The other two have
  // z = 0, and changing its sign gives the "-0.000000" expected for the file's y.
  makeTriangle(o, Vector3(1.5, 3, -2), Vector3(0, 0, 0), Vector3(1, 0, 0));
  const std::string written = writtenText(o, "point.dxf", "\r\n");
  EXPECT_NE(written.find("10\r\n1.500000\r\n20\r\n2.000000\r\n30\r\n3.000000\r\n"), std::string::npos) << written;
  // A triangle repeats its third corner as the fourth.
  EXPECT_NE(written.find("12\r\n1.000000\r\n22\r\n-0.000000\r\n32\r\n0.000000\r\n13\r\n1.000000\r\n23\r\n-0.000000\r\n"
                         "33\r\n0.000000\r\n"),
            std::string::npos)
      << written;
}

TEST(VeskDXF, TheWriterPutsOutTheHeaderLayersColoursAndEnd) {
  SceneX scene;
  auto* grey = new ObjectP(&scene, "Box 1");
  makeTriangle(grey, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
  const std::string written = writtenText(grey, "layers.dxf", "\n");
  EXPECT_EQ(written.rfind("999\nCREATED_BY_HALVOREN_3D-ORBIXANDREL\n999\nDXF_FILE\n  0\nSECTION\n  2\nENTITIES\n", 0),
            0u);
  // The blank in the object's name becomes an underscore in the layer name. The object has no
  // material of its own and gets number 252, the entry nearest to middle grey.
  EXPECT_NE(written.find("0\n3DFACE\n  8\nBox_1-Sec_1\n62\n   252\n10\n"), std::string::npos) << written;
  // Begins with a line feed so that ENDSEC has to start a line, and the comparison with the tail
  // shows that nothing follows EOF.
  const std::string end = "\n0\nENDSEC\n   0\nEOF\n";
  EXPECT_EQ(written.substr(written.size() - end.size()), end);
}

TEST(VeskDXF, ColoursGoToTheNearestPaletteEntryAndBack) {
  const struct {
    Color colour;
    int number;
  } nearest[] = {{Color(0.5f, 0.5f, 0.5f), 252},
                 {Color(1, 1, 1), 7},
                 {Color(0, 0, 0), 8},
                 {Color(1, 0, 0), 1},
                 {Color(0, 0, 1), 5},
                 {Color(0.9f, 0.1f, 0.2f), 240}};
  // Checks the direction from colour to number. Black goes to 8 and not to 0, which lies outside
  // the palette.
  for (const auto& c : nearest) EXPECT_EQ(getDXFColor(c.colour), c.number);
  // None of these components is 0 or 1, so a change made by a refused call would show. Numbers 1
  // to 256 are accepted; 0, 257 and -1 must return -1 and leave the colour alone.
  Color kept(0.25f, 0.5f, 0.75f, 0.5f);
  for (int outside : {0, 257, -1}) {
    EXPECT_EQ(getRGBColor(outside, kept), -1);
    EXPECT_FLOAT_EQ(kept.g, 0.5f);
  }
  ASSERT_EQ(getRGBColor(256, kept), 0);
  // A sum of 4 stands for all four components at 1. The alpha started at 0.5, so it has been set
  // too.
  EXPECT_FLOAT_EQ(kept.r + kept.g + kept.b + kept.a, 4.0f);

  // Colour numbers outside the palette make transparent black materials.
  for (const char* number : {"0", "257"}) {
    SceneX scene;
    qrArrayClass<SceneMember*> created;
    // A colour number outside the palette does not make the reader refuse the file, although
    // getRGBColor returns -1 for it. The number still appears in the material's name.
    ASSERT_EQ(readText(entities(face("L", number)), scene, created), 0);
    const MaterialX* m = materialOf(objectAt(created, 0), 0);
    EXPECT_EQ(std::string(m->name()), std::string("DXF color ") + number);
    EXPECT_FLOAT_EQ(m->getDiffuse().r + m->getDiffuse().a, 0.0f);
  }
}

TEST(VeskDXF, ReadingTwiceGivesTheSecondObjectsAndMaterialsUniqueNames) {
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  const std::string text = entities(face("part", "3"));
  ASSERT_EQ(readText(text, scene, created), 0);
  // The same scene and list are used again, so the names from the first read are taken and the new
  // object comes second in the list.
  ASSERT_EQ(readText(text, scene, created), 0);
  ASSERT_EQ(created.count, 2);
  EXPECT_STRNE(objectAt(created, 0)->name(), objectAt(created, 1)->name());
  EXPECT_STREQ(objectAt(created, 1)->getOrigName(), "part");
  const std::string second = materialOf(objectAt(created, 1), 0)->name();
  // Only the start of the name is checked, up to the dot. The number after it is left open.
  EXPECT_EQ(second.rfind("DXF color 3.", 0), 0u) << second;
}

TEST(VeskDXF, IncompleteFilesAreRefusedAndCreateNothing) {
  // One corner, three of the twelve coordinates a face needs. The cases end it in two ways, by
  // another complete face and by the end of the section, and both must be refused.
  const std::string incomplete = "  0\n3DFACE\n  8\nL\n10\n0\n20\n0\n30\n0\n";
  const struct {
    const char* what;
    std::string text;
    int result;
    const char* message;
  } cases[] = {
      {"a face without all its corners", entities(incomplete + face("L", nullptr)), -1, "twelve coordinates"},
      {"a face cut short by the end", entities(incomplete), -1, "twelve coordinates"},
      {"entities not closed", entities(face("L", "1")).substr(0, entities(face("L", "1")).find("  0\nENDSEC")), -1,
       "not closed"},
      {"no entities section", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", 0, ""},
      {"an empty file", "", 0, ""},
      {"a value line missing at the end", entities(face("L", "1")) + "  8", 0, ""},
      {"a code line that is no number", entities("junk\nvalue\n" + face("L", "1")), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneX scene;
    qrArrayClass<SceneMember*> created;
    DiagnosticsCapture capture;
    EXPECT_EQ(readText(c.text, scene, created), c.result);
    // A refused file must leave nothing behind, even when a complete face came before the fault,
    // as in the case where the section is not closed. For accepted files the number of objects is
    // not checked here.
    if (c.result != 0) {
      EXPECT_EQ(created.count, 0);
    }
    if (*c.message) {
      EXPECT_TRUE(capture.contains(c.message)) << ::testing::PrintToString(capture.messages());
    }
  }
}

TEST(VeskDXF, AssimpReadsWhatWeWriteWithTheSameCounts) {
  if (!exchangetest::haveAssimp()) GTEST_SKIP() << "assimp (assimp-utils) is not installed";
  SceneX scene;
  ObjDB a;
  exchangetest::grid(a, 9, true);
  ObjectP* object = exchangetest::meshObject(scene, "grid", a);
  qrArrayClass<Object*> list;
  list.add(object);
  const std::string path = scratchPath("oracle_ours.dxf");
  AFileSpec spec(path.c_str(), 0, 0);
  // This export is baked, unlike the ones writtenText makes, and uses the line ends of a DOS file.
  ASSERT_EQ(VeskWriteDXF(spec, list, true, 1, "\r\n"), 0);
  SceneX back;
  qrArrayClass<SceneMember*> created;
  ASSERT_EQ(VeskReadDXF(spec, back.DAGRoot(), created), 0);
  // The grid has two slots and may come back as several objects, so the counts are summed over all
  // of them before they are compared with assimp's single totals.
  int vertices = 0, faces = 0;
  for (int i = 0; i < created.count; ++i) {
    vertices += objectAt(created, i)->getMesh().vertexCount();
    faces += objectAt(created, i)->getMesh().elementCount();
  }
  // Nine points a side make 8 * 8 cells of two triangles, 128 faces.
  EXPECT_EQ(faces, 2 * 8 * 8);
  const exchangetest::AssimpCounts theirs = exchangetest::assimpInfo(path);
  EXPECT_EQ(theirs.faces, faces);
  EXPECT_EQ(theirs.vertices, vertices);
}

// A file of another program: LF line ends, lines and circles among the faces,
// and faces without a layer group.
TEST(VeskDXF, ReadsWhatEzdxfWrites) {
  // The Debian package's module is the system interpreter's.
  const std::string python = std::ifstream("/usr/bin/python3").good() ? "/usr/bin/python3" : "python3";
  // Tries the import alone first, so a machine without the module skips the test and does not fail
  // it.
  if (std::system((python + " -c 'import ezdxf' > /dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string path = scratchPath("ezdxf.dxf");
  const std::string script = scratchPath("ezdxf_write.py");
  // The first loop makes three faces on layer A, each with a line and a circle. The second makes
  // two faces from three points each and names no layer.
  writeBytes(script,
             "import sys, ezdxf\n"
             "doc = ezdxf.new('R2000')\n"
             "msp = doc.modelspace()\n"
             "for i in range(3):\n"
             "    msp.add_3dface([(i, 0, 0), (i + 1, 0, 0), (i + 1, 1, 1), (i, 1, 1)], dxfattribs={'layer': 'A', "
             "'color': 1})\n"
             "    msp.add_line((0, 0, 0), (i, 1, 0), dxfattribs={'layer': 'B'})\n"
             "    msp.add_circle((0, 0), radius=i + 1)\n"
             "for i in range(2):\n"
             "    msp.add_3dface([(0, i, 2), (1, i, 2), (1, i + 1, 2)])\n"
             "doc.saveas(sys.argv[1])\n");
  // The single quotes keep a path with blanks in one piece for the shell.
  ASSERT_EQ(std::system((python + " '" + script + "' '" + path + "'").c_str()), 0);
  const std::string text = fileBytes(path);
  // Confirms that the file has plain line feeds, which is part of what this test is meant to
  // cover.
  ASSERT_EQ(text.find('\r'), std::string::npos);
  keepAsSeed(path, "dxf");
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  AFileSpec spec(path.c_str(), 0, 0);
  ASSERT_EQ(VeskReadDXF(spec, scene.DAGRoot(), created), 0);
  int faces = 0;
  for (int i = 0; i < created.count; ++i) faces += objectAt(created, i)->getMesh().elementCount();
  // Three faces from the first loop and two from the second. The lines on layer B and the circles
  // add neither faces nor objects.
  EXPECT_EQ(faces, 5);
  EXPECT_EQ(created.count, 2);  // layer A and the default layer
}
