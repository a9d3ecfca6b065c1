// The built-in bevel profiles: the texts read into a scene, in library
// order, each one open outline from the front cap to the back cap that
// never cuts into the letter, and every one sweeps a face with a hole into
// a closed solid.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/presets/PresetTexts.h"
#include "core/Diagnostics.h"
#include "core/StringsIO.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileGeometry.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"
#include "tests/scene/ClosedSolid.h"
#include "tests/support/TestPaths.h"

namespace {

const char* const kNames[] = {"Basic, Flat Sides",
                              "Basic, Highlight Edges",
                              "Bead, Double Edge",
                              "Bead, Medium",
                              "Bead, Small",
                              "Bevel, Small Front",
                              "Bevel, Small",
                              "Bevel, Medium Front",
                              "Bevel, Medium",
                              "Bevel, Large Front",
                              "Bevel, Large",
                              "Bevel, Power",
                              "Bevel, Power Grooves",
                              "Bevel, Flat",
                              "Bevel, Flatter",
                              "Bevel with In-Point",
                              "Bevel with Point",
                              "Bevel with Scoop",
                              "Bowl, Crescent",
                              "Bowl, L",
                              "Bowl, T",
                              "Bulb, Holiday",
                              "Bulb, Light",
                              "Chiseled",
                              "Chiseled, Beveled",
                              "Chiseled, Double",
                              "Chiseled, Small Lip",
                              "Chiseled, Medium Lip",
                              "Chiseled, Large Lip",
                              "Chiseled, Rounded",
                              "Chiseled, Steps",
                              "Circle, Rim",
                              "Circle, Shallow",
                              "Circle, Shallow Flanged",
                              "Circle, Shallow Scooped",
                              "Constructionist 1",
                              "Constructionist 2",
                              "Corrugated",
                              "Deco 1",
                              "Deco 2",
                              "Fins, Thin",
                              "Fins, Thin Stepped",
                              "Fins, Medium",
                              "Fins, Medium Stepped",
                              "Fins, Large",
                              "Fins, Large Stepped",
                              "Flare, Curved",
                              "Flare, Straight",
                              "Grooves, Beveled",
                              "Grooves, Small",
                              "Grooves, Large",
                              "Grooves, 3 Inlaid",
                              "Halo",
                              "Heart",
                              "Heart, Clipped",
                              "Outline",
                              "Outline, Box",
                              "Outline, Pressed Box",
                              "Outline, Rounded Box",
                              "Pipe, Full",
                              "Piping, Small",
                              "Piping, Large",
                              "Pleats, 2",
                              "Pleats, 3",
                              "Pleats, 4",
                              "Pleats, 10",
                              "Point, Small",
                              "Point, Medium",
                              "Point, Wide",
                              "Point, Full",
                              "Round & Grooved",
                              "Round Edges, Small",
                              "Round Edges, Large",
                              "Round Edges + 3 Grooves",
                              "Round, Bubble Rims",
                              "Round, Bumper",
                              "Round, Butterfly Rims",
                              "Round, Double",
                              "Round, Half",
                              "Round, Mushroom Cap",
                              "Round, Quarter",
                              "Scallops, 2 Point",
                              "Scallops, 3 Point",
                              "Scoop, Full",
                              "Scoop, Half",
                              "Semicircle",
                              "Semicircle, 4 Stripe",
                              "Semicircle, 6 Stripe",
                              "Semicircle, Grooved",
                              "Semicircle, Scooped",
                              "Shrinkwrap",
                              "Star, Overhang",
                              "Star, Overhanging",
                              "Star, Shallow",
                              "Star, Sharp",
                              "Steps",
                              "Thrashed",
                              "Threads",
                              "Tiers, Beveled",
                              "Tiers, Rounded",
                              "Tongue, Beveled",
                              "Tongue, Small",
                              "Tongue, Large",
                              "VexCave",
                              "VexCave, Pouting",
                              "Wacko",
                              "Wavey"};
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

// Reads the library texts into the scene, one command at a time; answers the
// first failing command's status and message, or an empty string.
std::string readLibrary(SceneX& scene) {
  StringsIO io(&scene);
  if (io.openInput(presetProfiles) != 0) return "the texts do not open";
  while (io.hasInput())
    if (const int status = io.processCommand(); status != 0)
      return "status " + std::to_string(status) + ": " + io.errorMsg;
  return io.stackDepth() == 1 ? "" : "a block is left open";
}

class PresetProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DiagnosticsCapture capture;
    ASSERT_EQ(readLibrary(library), "");
    EXPECT_TRUE(capture.messages().empty()) << capture.messages().front();
  }

  ProfileI* at(int i) const { return dynamic_cast<ProfileI*>(library.profile(i)); }

  // The outline's points in order, each joint once.
  static std::vector<Vector2> chainPoints(const CompositeCurve2& outline) {
    std::vector<Vector2> points;
    for (int c = 0; c < outline.curves.count; ++c) {
      const Curve2& curve = outline.curves.data[c];
      for (int k = c == 0 ? 0 : 1; k < curve.points(); ++k) points.push_back(curve.getPoint(k));
    }
    return points;
  }

  SceneX library{"presets"};
};

TEST_F(PresetProfilesTest, ReadIntoAllTheProfilesByNameInLibraryOrder) {
  ASSERT_EQ(kCount, 107);
  ASSERT_EQ(library.profileCount(), kCount);
  for (int i = 0; i < kCount; ++i) {
    ProfileI* p = at(i);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_STREQ(p->name(), kNames[i]) << i;
    EXPECT_STREQ(p->getLayer(), "") << kNames[i];
  }
  // No name is taken twice, so no profile was renamed on the way in.
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(library.profile(kNames[i]), library.profile(i)) << kNames[i];
}

TEST_F(PresetProfilesTest, EachIsOneOpenChainFromTheFrontCapToTheBackCap) {
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(kNames[i]);
    const InputProfile2& geom = *at(i)->profileGeom();
    ASSERT_EQ(geom.outlines.count, 1);
    const CompositeCurve2& outline = geom.outlines.data[0];
    EXPECT_EQ(outline.closed & CompositeCurve2::kClosed, 0);
    ASSERT_GE(outline.curves.count, 1);
    EXPECT_LE(outline.curves.count, 48);
    for (int c = 0; c < outline.curves.count; ++c) {
      const Curve2& curve = outline.curves.data[c];
      SCOPED_TRACE("piece " + std::to_string(c));
      EXPECT_TRUE(curve.type == Curve2::kLinear || (curve.type == Curve2::kBezier && curve.points() == 4));
      EXPECT_GE(curve.points(), 2);
      EXPECT_GT(curve.length, 0);
      // Attached end to end, so that the outline flattens into one path.
      EXPECT_EQ((curve.flags & Curve2::kAttachedHead) != 0, c > 0);
      EXPECT_EQ((curve.flags & Curve2::kAttachedTail) != 0, c + 1 < outline.curves.count);
      EXPECT_EQ(curve.flags & Curve2::kClosed, 0);
      if (c > 0) {
        const Curve2& prev = outline.curves.data[c - 1];
        EXPECT_EQ(prev.getPoint(prev.points() - 1), curve.getPoint(0));
      }
    }
    const std::vector<Vector2> points = chainPoints(outline);
    EXPECT_EQ(points.front(), Vector2(0, 0));
    EXPECT_EQ(points.back(), Vector2(0, 100));
    // Nothing cuts into the letter: inward offsets would pinch thin strokes.
    const ProfileGeometry* flat = at(i)->flattenGeom(0.5, 40, nullptr);
    ASSERT_NE(flat, nullptr);
    for (int k = 0; k < flat->vertices.count; ++k) EXPECT_GE(flat->vertices.data[k].x, -1e-9) << k;
  }
}

// The texts are laid out exactly as the scene writes its profiles, so a
// profile read from them writes back line for line.
TEST_F(PresetProfilesTest, WriteBackLineForLine) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/preset_profiles.txt";
  {
    StringsIO io(&library);
    ASSERT_EQ(io.openOutput(path.c_str()), 0);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(at(i)->saveWrappedState(io), 0) << kNames[i];
  }
  // Each written line is an indented C string literal followed by a comma.
  std::ifstream in(path);
  std::vector<std::string> written;
  for (std::string line; std::getline(in, line);) {
    const size_t open = line.find('"');
    ASSERT_NE(open, std::string::npos) << line;
    ASSERT_GE(line.size(), open + 3) << line;
    std::string text;
    for (size_t k = open + 1; k + 2 < line.size(); ++k) text += line[k] == '\\' ? line[++k] : line[k];
    written.push_back(text);
  }
  std::vector<std::string> source;
  for (const char* const* line = presetProfiles; *line; ++line) source.emplace_back(*line);
  ASSERT_EQ(written.size(), source.size());
  for (size_t k = 0; k < source.size(); ++k) EXPECT_EQ(written[k], source[k]) << "line " << k;
}

TEST_F(PresetProfilesTest, TheDefaultBevelIsTheMediumBevelPointForPoint) {
  const CompositeCurve2& outline = at(8)->profileGeom()->outlines.data[0];
  for (int c = 0; c < outline.curves.count; ++c) EXPECT_EQ(outline.curves.data[c].type, Curve2::kLinear);
  const std::vector<Vector2> expected = {{0, 0}, {17.5, 17.5}, {17.5, 82.5}, {0, 100}};
  EXPECT_EQ(chainPoints(outline), expected);
}

// Every profile as the bevel of both edges of a square with a square hole,
// at preview and at render flatness: a closed solid whose depth reaches as
// far forward and back as the flattened profile does.
TEST_F(PresetProfilesTest, EachSweepsAFaceWithAHoleIntoAClosedSolid) {
  constexpr double kDepth = 20;
  auto* face = new ProfileI(&library, "face");
  InputProfile2& faceGeom = *face->profileGeom();
  for (const std::vector<Vector2>& ring : {std::vector<Vector2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                                           std::vector<Vector2>{{30, 30}, {30, 70}, {70, 70}, {70, 30}}}) {
    Curve2 c;
    c.flags = Curve2::kClosed;
    for (const Vector2& p : ring) c.appendPoint(p);
    c.appendPoint(ring.front());
    c.computeLength();
    CompositeCurve2 loop;
    loop.closed = CompositeCurve2::kClosed;
    loop.curves.add(c);
    faceGeom.outlines.add(loop);
  }
  auto* style = new ObjectXStyle(&library, "style", ObjectXStyle::kAllParts);
  style->setDepth(kDepth);
  auto* object = new ObjectX(&library, "object");
  object->setFaceProfile("face");
  object->setStyle("style");
  for (int level : {0, 1}) {
    {
      // The caps are built once per level, with their own notes; a bevel
      // change reuses them.
      DiagnosticsCapture caps;
      ASSERT_NE(object->geometry(level, nullptr), nullptr);
    }
    const double flatness = level == 0 ? object->getFlatnessPreview() : object->getFlatnessRender();
    for (int i = 0; i < kCount; ++i) {
      SCOPED_TRACE(std::string(kNames[i]) + (level == 0 ? ", preview" : ", render"));
      style->setPerimProfile(kNames[i]);
      style->setHoleProfile(kNames[i]);
      DiagnosticsCapture capture;
      const auto* mesh = static_cast<const ObjDB*>(object->geometry(level, nullptr));
      ASSERT_NE(mesh, nullptr);
      EXPECT_TRUE(capture.messages().empty()) << capture.messages().front();
      ASSERT_GT(mesh->elementCount(), 0);
      meshtest::expectClosedManifold(*mesh, kNames[i]);
      EXPECT_GT(meshtest::signedVolume(*mesh), 0);
      const ProfileGeometry* flat = style->getPerimeterFlattened(flatness, object->getHardShadingAngle());
      ASSERT_NE(flat, nullptr);
      double minY = 0, maxY = 0;
      for (int k = 0; k < flat->vertices.count; ++k) {
        minY = std::min(minY, flat->vertices.data[k].y);
        maxY = std::max(maxY, flat->vertices.data[k].y);
      }
      const Bounds3 box = object->localBounds(level);
      EXPECT_NEAR(box.maxZ - box.minZ, kDepth * (maxY - minY) / 100, 1e-6);
    }
  }
}

}  // namespace
