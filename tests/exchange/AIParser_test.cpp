// PostScript-based artwork becomes outline profiles: one record per
// painted path, group, compound path or layer, with its paint type and
// colours, and the outlines' curves as the path operators drew them.
#include <gtest/gtest.h>

#include "tests/exchange/ArtworkFiles.h"
#include "tests/exchange/ArtworkRead.h"
#include "tests/exchange/ArtworkSamples.h"
#include "core/AFileSpec.h"
#include "exchange/AIParser.h"
#include "geometry/InputProfile2.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"
#include "tests/support/TestPaths.h"

using namespace artwork_test;

namespace {

// GoogleTest appends this name to the generated test's name, so each must be unique in the suite
// and hold only letters, digits and underscores.
template <class T>
std::string caseName(const ::testing::TestParamInfo<T>& param) {
  return param.param.name;
}

struct Case {
  const char* name;
  const char* body;
  ReadMode mode;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PostScriptArtwork : public ::testing::TestWithParam<Case> {};

TEST_P(PostScriptArtwork, BecomesTheExpectedRecords) {
  const Case& c = GetParam();
  const std::string path = writeScratch(std::string("ps_") + c.name + ".ai", postScriptFile(c.body));
  const ReadResult r = readArtwork(path, c.mode);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.errCode, 0);
  EXPECT_EQ(r.records, c.expected);
}

const ReadMode kByLayer{true, nullptr, false, false};

// The paint type follows the operator: 0 for S, 1 for f, 2 for b, and 2 again for a path ended by
// N. A path between the crop marks takes no number, so the one after it is Object 1. kLayers draws
// four paths, but the hidden layer's leaves no record, hence n=3 for the single outline. In the
// last case the layer's end closes the open group with its one path, the two later U operators
// close nothing, and the next path is Object 1.
INSTANTIATE_TEST_SUITE_P(
    Records, PostScriptArtwork,
    ::testing::Values(
        Case{"letter_with_hole", kLetterWithHole, {}, "Object 1 n=2 paint=1 fill=0,1,1 stroke=- []\n"},
        Case{"two_paths",
             kTwoPaths,
             {},
             "Object 1 n=1 paint=2 fill=1,0,0 stroke=0,0,0 []\nObject 2 n=1 paint=1 fill=- stroke=- []\n"},
        Case{"stroked_path", kStrokedPath, {}, "Object 1 n=1 paint=0 fill=- stroke=0.5,0.5,0.5 []\n"},
        Case{"group", kGroups, {}, "Group 1 n=2 paint=1 fill=0.25,0.25,0.25 stroke=- []\n"},
        Case{"group_ignored",
             kGroups,
             {false, nullptr, false, true},
             "Object 1 n=1 paint=1 fill=0.25,0.25,0.25 stroke=- []\nObject 2 n=1 paint=1 fill=- stroke=- []\n"},
        Case{"crop_marks_skipped",
             "%AI3_BeginCrops\n0 0 m\n9 0 l\n9 9 l\nf\n%AI3_EndCrops\n0 0 m\n5 0 l\n5 5 l\nf\n",
             {},
             "Object 1 n=1 paint=1 fill=- stroke=- []\n"},
        Case{
            "unpainted_without_layers", "0 0 m\n10 0 l\n10 10 l\nN\n", {}, "Object 1 n=1 paint=2 fill=- stroke=- []\n"},
        Case{"layers_per_object",
             kLayers,
             {},
             "Object 1 n=1 paint=1 fill=0,0,0 stroke=- []\nObject 2 n=1 paint=1 fill=- stroke=- []\n"
             "Object 3 n=1 paint=0 fill=- stroke=0.5,0.5,0.5 []\n"},
        Case{"layers_by_layer", kLayers, kByLayer,
             "Front n=2 paint=1 fill=0,0,0 stroke=- [Front]\nBack (left) n=1 paint=0 fill=- stroke=0.5,0.5,0.5 [Back "
             "(left)]\n"},
        Case{"one_wanted_layer",
             kLayers,
             {false, "Back (left)", false, false},
             "Back (left) n=1 paint=0 fill=- stroke=0.5,0.5,0.5 [Back (left)]\n"},
        Case{"single_outline", kLayers, {false, nullptr, true, false}, "Input 1 n=3 paint=0 fill=- stroke=- []\n"},
        Case{"end_layer_closes_groups",
             "u\n0 0 m\n10 0 l\n10 10 l\nf\n%AI5_EndLayer--\nU\nU\n0 0 m\n5 0 l\n5 5 l\nf\n",
             {},
             "Group 1 n=1 paint=1 fill=- stroke=- []\nObject 1 n=1 paint=1 fill=- stroke=- []\n"}),
    caseName<Case>);

// Returns the geometry by value, since the scene and parser end with this call. When the import
// gives no record it returns a default InputProfile2, because front() on an empty list is
// undefined.
InputProfile2 firstOutlines(const std::string& body) {
  SceneX scene("artwork");
  AIParser parser(&scene);
  const std::string path = writeScratch("outline.ai", postScriptFile(body));
  AFileSpec spec(path.c_str(), 0, 0);
  parser.setFile(&spec);
  EXPECT_TRUE(parser.processAIFile(false, nullptr, false, false));
  if (parser.getProfileList().empty()) return InputProfile2();
  return *parser.getProfileList().front()->profile->profileGeom();
}

// Coordinates are cut to whole numbers, so the texts compared tell outlines apart only when these
// are drawn on whole points.
std::string points(const Curve2& c) {
  std::string s = c.type == Curve2::kBezier ? "bezier" : "linear";
  for (int i = 0; i < c.points(); ++i)
    s += " " + std::to_string(int(c.getPoint(i).x)) + "," + std::to_string(int(c.getPoint(i).y));
  return s;
}

// Neighbouring lines share one linear curve, and a change of kind starts a new curve at the last
// point of the one before: the c operator ends at 100,100, and the linear curve runs from there to
// 100,0. Filling adds no segment back to the start. The v and y operators, given two points, both
// make a bezier of three.
TEST(PostScriptArtworkCurves, SegmentsBecomeCurvesThatJoin) {
  const struct {
    const char* body;
    std::vector<std::string> curves;
  } cases[] = {
      {"10 10 m\n50 10 l\n30 40 l\nf\n", {"linear 10,10 50,10 30,40"}},
      {"0 0 m\n0 50 50 100 100 100 c\n100 0 l\nf\n", {"bezier 0,0 0,50 50,100 100,100", "linear 100,100 100,0"}},
      {"0 0 m\n20 30 100 100 v\nf\n", {"bezier 0,0 20,30 100,100"}},
      {"0 0 m\n20 30 100 100 y\nf\n", {"bezier 0,0 20,30 100,100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const InputProfile2 outlines = firstOutlines(c.body);
    ASSERT_EQ(outlines.outlines.count, 1);
    const CompositeCurve2& o = outlines.outlines.data[0];
    std::vector<std::string> got;
    for (int i = 0; i < o.curves.count; ++i) got.push_back(points(o.curves.data[i]));
    EXPECT_EQ(got, c.curves);
  }
}

TEST(PostScriptArtworkSetup, OnlyLinesAfterTheSetupRun) {
  // The path before %%EndSetup gives no record. In the second path g stands between the last line
  // and F and still sets the fill, so the colour in force at painting counts.
  const std::string file =
      "%!PS-Adobe-3.0\n0 0 m\n10 0 l\n10 10 l\nf\n%%EndSetup\n0 0 m\n5 0 l\n5 5 l\n0.5 g\nF\n%%PageTrailer\n";
  const ReadResult r = readArtwork(writeScratch("setup.ai", file));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.records, "Object 1 n=1 paint=1 fill=0.5,0.5,0.5 stroke=- []\n");
}

// K comes while no fill is set, and the default fill, red 0.9, becomes the first entry; k then
// adds cyan as the second. Asking again for cyan returns that entry instead of adding a third.
TEST(PostScriptArtworkColors, StrokeBeforeFillEntersTheDefaultFill) {
  SceneX scene("artwork");
  AIParser parser(&scene);
  AFileSpec spec(writeScratch("colors.ai", postScriptFile("0 0 0 1 K\n1 0 0 0 k\n0 0 m\n1 0 l\n1 1 l\nf\n")).c_str(), 0,
                 0);
  parser.setFile(&spec);
  ASSERT_TRUE(parser.processAIFile(false, nullptr, false, false));
  ASSERT_EQ(parser.colorEntryCount(), 2);
  EXPECT_STREQ(parser.colorEntry(0)->name, "AIColor 1");
  EXPECT_FLOAT_EQ(parser.colorEntry(0)->color.r, 0.9f);
  EXPECT_STREQ(parser.colorEntry(1)->name, "AIColor 2");
  EXPECT_FLOAT_EQ(parser.colorEntry(1)->color.g, 1.0f);
  EXPECT_EQ(parser.setColorEntry(Color(0, 1, 1, 1)), parser.colorEntry(1));
}

TEST(PostScriptArtworkNames, UnescapesLayerNames) {
  // Three octal digits after a backslash become one character, so \050 is an opening parenthesis;
  // with only two, \05, just the backslash goes. Double quotes turn into single ones, escaped or
  // not, and a backslash before q or at the end is dropped.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"a\\050b\\051", "a(b)"}, {"it\\\"s", "it's"}, {"say \"x\"", "say 'x'"}, {"\\q\\", "q"}, {"\\05", "05"}};
  for (const auto& c : cases) {
    char name[64];
    std::snprintf(name, sizeof name, "%s", c.in);
    AIParser::massageIncomingFilename(name);
    EXPECT_STREQ(name, c.out) << c.in;
  }
}

// Records and their profiles are counted apart, each going on from the number its prefix already
// has in the scene: Object 7 leads to Object 8, and Input 4 to Input 5.
TEST(PostScriptArtworkNames, NumbersFollowTheScenesNames) {
  SceneX scene("artwork");
  new ProfileI(&scene, "Input 4");
  new ProfileI(&scene, "Object 7");
  AIParser parser(&scene);
  AFileSpec spec(writeScratch("names.ai", postScriptFile(kTwoPaths)).c_str(), 0, 0);
  parser.setFile(&spec);
  ASSERT_TRUE(parser.processAIFile(false, nullptr, false, false));
  ASSERT_EQ(parser.getProfileList().size(), 2u);
  EXPECT_STREQ(parser.getProfileList().front()->name, "Object 8");
  EXPECT_STREQ(parser.getProfileList().front()->profile->name(), "Input 5");
}

TEST(PostScriptArtworkFiles, MissingAndForeignFilesFail) {
  EXPECT_EQ(readArtwork(std::string(HALVOREN_TEST_TMP) + "/no such file.ai").errCode, AIParser::kCannotOpen);
  // This file has the setup marker and is refused all the same, with a different code from a file
  // that cannot be opened.
  EXPECT_EQ(readArtwork(writeScratch("foreign.ai", "GIF89a not artwork\n%%EndSetup\n")).errCode, AIParser::kNoArtwork);
}

}  // namespace
