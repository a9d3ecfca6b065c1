// Scenes that were read write out as what they read: every value a reader
// accepts is written so that it reads back as itself, and ordinary values
// are written as files have always held them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "scene/DAGNode.h"
#include "scene/RealText.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"
#include "tests/support/TestPaths.h"

using namespace scenetest;

namespace {

// The keyword lines of the text, without indentation or blank lines.
std::string unindented(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (c == '\r' || (lineStart && (c == ' ' || c == '\n'))) continue;
    out += c;
    lineStart = c == '\n';
  }
  return out;
}

struct Case {
  const char* block;    // one member block as a hostile or hand-made file holds it
  const char* written;  // lines the first write holds, without indentation
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.block; }

class SceneRoundTrip : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SceneRoundTrip, ASaveAndALoadChangeNothing) {
  const Case& c = GetParam();
  SceneX read;
  const std::string first = readAndWriteAgain(read, c.block);
  EXPECT_NE(unindented(first).find(c.written), std::string::npos) << first;
  SceneX again;
  EXPECT_EQ(readAndWriteAgain(again, first), first);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SceneRoundTrip,
    ::testing::Values(
        // "%f" wrote "0.000000", which the next read refused.
        Case{"begin CameraX\nname c\naspect 1e-7\nend CameraX\n", "aspect 1e-07\n"},
        // "%f" wrote 308 characters, cut by the reader's token limit.
        Case{"begin Group\nname g\ntranslate 1e300 -2.5e299 1.5\nend Group\n", "translate 1e+300 -2.5e+299 1.500000\n"},
        // More decimals than "%f" keeps.
        Case{"begin CameraX\nname c\nlens 35.1234567\nend CameraX\n", "lens 35.1234567\n"},
        Case{"begin LightX\nname l\ncolor 1e-7 0.1 0.25 1\nintensity 0.3\nend LightX\n",
             "color 1e-07 0.100000 0.250000 1.000000\nintensity 0.300000\n"},
        // A negative zero read, or derived, is written as zero.
        Case{"begin Group\nname g\nrotate -0 -0.0 -1e-400\nend Group\n", "rotate 0.000000 0.000000 0.000000\n"},
        // Sizes read before the kind couple as sizes read after it do.
        Case{"begin ObjectP\nname p\nprimVal1 50\nprimVal2 10\nprimVal3 20\nprimitiveType CYLINDER\nend ObjectP\n",
             "primVal1 50.000000\nprimVal2 10.000000\nprimVal3 50.000000\n"},
        Case{"begin ObjectP\nname p\nprimVal2 10\nprimVal3 20\nprimitiveType SPHERE\nend ObjectP\n",
             "primVal1 200.000000\nprimVal2 200.000000\nprimVal3 200.000000\n"},
        // A backslash before a quote in a file name keeps both.
        Case{"begin ObjectP\nname p\nfilename \"a\\\\\\\"b.obj,0,0\"\nend ObjectP\n",
             "filename \"a\\\\\\\"b.obj,0,0\"\n"},
        // A name that a reference waited for, taken and then given up by a
        // member of another kind: the reference is written as what it reads
        // back as, the default.
        Case{"begin ObjectXStyle\nname s\nend ObjectXStyle\nbegin ObjectP\nname defaultMtl\nname p\nend ObjectP\n"
             "begin ObjectX\nname x\nstyle s\nend ObjectX\n",
             "material 0 \"defaultMtl\"\n"},
        Case{"begin ObjectX\nname x\nend ObjectX\nbegin ObjectP\nname defaultObjXStyle\nname p\nend ObjectP\n",
             "style \"defaultObjXStyle\"\n"},
        // Backslashes beside quotes in a path: the line reads back whole.
        Case{"begin ProfileI\nname q\nfilename \"a\\\\\\\"b.ai,0,0\"\nend ProfileI\n",
             "filename \"a\\\\\\\"b.ai,0,0\"\n"},
        Case{"begin ProfileI\nname q\nfilename \"/tmp/\\\\\\\"\\\\\\\"x\\\\.ai,0,0\"\nend ProfileI\n",
             "filename \"/tmp/\\\\\\\"\\\\\\\"x\\\\.ai,0,0\"\n"},
        Case{"begin ObjectP\nname p\nfilename \"/tmp/\\\\\\\"\\\\\\\"x\\\\.obj,0,0\"\nend ObjectP\n",
             "filename \"/tmp/\\\\\\\"\\\\\\\"x\\\\.obj,0,0\"\n"},
        // Ordinary values stay as they were written.
        Case{"begin CameraX\nname c\naspect 1.7777\nclip 0.5 45000\nend CameraX\n",
             "aspect 1.777700\nlens 50.000000\naperture 35.000000\nclip 0.500000 45000.000000\n"}));

namespace {

// Read, build and write, as a load, a render and a save do.
std::string loadBuildAndSave(const std::string& text) {
  SceneX scene;
  readScene(scene, text);
  buildSceneGeometry(scene);
  scene.determineUsedMembers(1);
  return writeScene(scene);
}

}  // namespace

// Scenes the scene fuzzer found: the second save equals the first, and
// reading them ends well.
TEST(SceneFixtures, ASecondSaveWritesWhatTheFirstWrote) {
  const std::filesystem::path folder = std::filesystem::path(HALVOREN_FIXTURES) / "scenes";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".scene") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string first = loadBuildAndSave(text);
    EXPECT_EQ(loadBuildAndSave(first), first) << entry.path().filename();
  }
  EXPECT_GT(files, 0);
}

// Past a million degrees an angle keeps no fraction of a turn worth having:
// it is read modulo a turn (exactly, by fmod) and the reader says so. A
// camera placed by its orbit then derives and saves the same rotation every
// time (6.7e105 degrees used to drift from save to save).
TEST(SceneFixtures, EnormousRotationAnglesAreReadModuloATurn) {
  const struct {
    double angle;
    bool reduced;
  } cases[] = {{6.7e105, true}, {-2.5e300, true}, {-1.5e7, true}, {720000.0, false}, {-999999.5, false}};
  for (const auto& c : cases) {
    char text[160];
    std::snprintf(text, sizeof text, "begin Group\nname g\nrotate 0 %.17g 0\nend Group\n", c.angle);
    SceneX scene;
    std::vector<std::string> messages;
    readScene(scene, text, &messages);
    EXPECT_EQ(messages.size(), c.reduced ? 1u : 0u) << c.angle;
    auto* g = DAGNode::asNode(scene.group("g"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->localTransform().rotation().y, c.reduced ? std::fmod(c.angle, 360.0) : c.angle) << c.angle;

    std::snprintf(text, sizeof text,
                  "begin CameraX\nname c\nmode ORBIT\nrotate 0 %.17g 0\ntumble-left-right 33.5\nend CameraX\n",
                  c.angle);
    const std::string first = loadBuildAndSave(text);
    EXPECT_EQ(loadBuildAndSave(first), first) << c.angle;
  }
}

// A scene file may name the keywords that answer on an interactive stream;
// a file has nowhere to answer, and the line fails without ending the read.
TEST(SceneFixtures, AnsweringKeywordsFailTheirLineInAFile) {
  SceneX scene;
  std::vector<std::string> messages;
  EXPECT_EQ(readScene(scene, "begin SceneX\nquery\ndump\nbegin Group\nname g\nend Group\nend SceneX\n", &messages), 2);
  EXPECT_NE(scene.group("g"), nullptr);
}

// A file name longer than a location keeps is cut once, and said so.
TEST(SceneFixtures, ALongFileNameIsCutOnceAndReported) {
  const std::string name(300, 'n');
  SceneX read;
  std::vector<std::string> messages;
  readScene(read, "begin ObjectP\nname p\nfilename \"" + name + ".obj,0,0\"\nend ObjectP\n", &messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("cut to"), std::string::npos) << messages[0];
  read.determineUsedMembers(1);
  const std::string first = writeScene(read);
  SceneX again;
  EXPECT_EQ(readAndWriteAgain(again, first), first);
}

TEST(RealText, WritesTheShortestExactTextWhereFixedDecimalsLoseTheValue) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.0, "0.000000"}, {-0.0, "0.000000"},
               {1.5, "1.500000"}, {-2.25, "-2.250000"},
               {0.1, "0.100000"}, {1e-7, "1e-07"},
               {-1e-9, "-1e-09"}, {1.0 / 3, "0.3333333333333333"},
               {1e300, "1e+300"}, {123456789.0, "123456789.000000"},
               {1e40, "1e+40"}};
  for (const auto& c : cases) EXPECT_STREQ(RealText(c.value).str(), c.text) << c.value;
  EXPECT_STREQ(RealText(0.1f).str(), "0.100000");
  EXPECT_STREQ(RealText(1.0f / 3).str(), "0.33333334");
  EXPECT_STREQ(RealText(-0.0f).str(), "0.000000");
  // Channels keep six decimals, which hide the noise of deriving them again.
  const struct {
    double value;
    const char* text;
  } channels[] = {
      {-1e-9, "0.000000"}, {-0.0, "0.000000"}, {0.1234567, "0.123457"}, {1e300, "1e+300"}, {-2.5, "-2.500000"}};
  for (const auto& c : channels) EXPECT_STREQ(RealText::channel(c.value).str(), c.text) << c.value;
}

// A location longer than a location keeps (a leaf past 255 characters, a
// path past the text form's room) is cut once, on the first read, and then
// every save writes what the read before it gave.
TEST(SceneLocations, ALongLocationIsCutOnceThenKept) {
  for (const char* kind : {"ObjectP", "ProfileI"}) {
    for (size_t folder : {size_t(10), size_t(9000)}) {
      for (const char* leafStart : {"n", "\\\\\\\"q"}) {
        const std::string path = "/" + std::string(folder, 'd') + "/" + leafStart + std::string(300, 'n') + ".obj";
        const std::string block =
            std::string("begin ") + kind + "\nname m\nfilename \"" + path + ",0,0\"\nend " + kind + "\n";
        SCOPED_TRACE(std::string(kind) + " " + std::to_string(folder) + " " + leafStart);
        SceneX first;
        readScene(first, block);  // the cut may be reported
        first.determineUsedMembers(1);
        const std::string once = writeScene(first);
        EXPECT_LT(once.find("filename"), once.size());
        EXPECT_LT(once.size(), block.size() + 2000);  // cut, beside the lines of a whole member
        SceneX second;
        EXPECT_EQ(readAndWriteAgain(second, once), once);
      }
    }
  }
}
