// Shading the coverage records of one pixel: shares, hold-outs, surfaces
// laid over what lies behind them, fading objects and the interpolants a
// sample receives.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "materials/MaterialX.h"
#include "render/software/Shade.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"
#include "tests/render/RenderTestFrame.h"

namespace {

// A material that counts how often it shades.
class CountingMaterial : public MaterialX {
 public:
  CountingMaterial(Scene* scene, const char* name) : MaterialX(scene, name) {}
  Color evaluate(ShadingInfo* sample, bool premultipliedMaps, bool middleFrame, bool opacityOnly) override {
    ++evaluations;
    return MaterialX::evaluate(sample, premultipliedMaps, middleFrame, opacityOnly);
  }
  int evaluations = 0;
};

// Triangles whose materials answer fixed colours (no lights: ABSOLUTE
// shading gives the diffuse colour at 1 − transparency, premultiplied).
struct Palette {
  SceneX scene;
  ObjectP* object;
  ObjectP* faded;
  qrArrayClass<ShadingInterpTriangle> tris;
  std::vector<CountingMaterial*> materials;

  Palette() {
    object = new ObjectP(&scene, "shape");
    faded = new ObjectP(&scene, "ghost");
    faded->setVisibility(0.5);
    add("red", Color(1, 0, 0), 0.0);                               // 0
    add("blue", Color(0, 0, 1), 0.0);                              // 1
    add("halfRed", Color(0.5f, 0, 0), 0.5);                        // 2: (0.25, 0, 0, 0.5)
    add("white", Color(1, 1, 1), 0.0, faded);                      // 3
    add("matte", Color(1, 1, 1), 0.0).setStyle(MaterialX::MATTE);  // 4
    MaterialX& lines = add("lines", Color(1, 1, 1), 0.0);          // 5
    lines.setStyle(MaterialX::HIDDENLINE);
    lines.setUseHiddenFillMaterial(true);
    lines.setHiddenFillColor(Color(0, 1, 0));
  }

  MaterialX& add(const char* name, Color diffuse, double transparency, ObjectP* on = nullptr) {
    auto* m = new CountingMaterial(&scene, name);
    m->setStyle(MaterialX::ABSOLUTE);
    m->setDiffuse(diffuse);
    m->setTransparency(transparency);
    materials.push_back(m);
    ShadingInterpTriangle t;
    t.material = m;
    t.object = on ? on : object;
    tris.add(t);
    return *m;
  }
  int evaluations() const {
    int n = 0;
    for (const CountingMaterial* m : materials) n += m->evaluations;
    return n;
  }
};

// Coverage records built from a short text: "id:share" per record, "," for
// the next record beside, ">" opens the list behind the record before it,
// "<" closes it. "2:1>1:1<" is surface 2 over surface 1, both whole.
class Records {
 public:
  explicit Records(const std::string& text) {
    std::size_t i = 0;
    first = parseList(text, i);
  }
  const PixelCoverage* first;

 private:
  PixelCoverage* parseList(const std::string& text, std::size_t& i) {
    PixelCoverage* head = nullptr;
    PixelCoverage** link = &head;
    while (i < text.size() && text[i] != '<') {
      if (text[i] == ',') {
        ++i;
        continue;
      }
      std::size_t used = 0;
      PixelCoverage& r = pool.emplace_back();
      r.id = std::stoi(text.substr(i), &used);
      i += used + 1;  // the colon
      r.coverage = std::stod(text.substr(i), &used);
      i += used;
      if (i < text.size() && text[i] == '>') {
        ++i;
        r.behind = parseList(text, i);
        ++i;  // the closing '<'
      }
      *link = &r;
      link = &r.next;
    }
    return head;
  }
  std::deque<PixelCoverage> pool;  // keeps the records in place
};

struct ShadeCase {
  const char* name;
  const char* records;
  Color colour;
  double holdout;
  int evaluations;  // of the counting materials (a fill material is not one)
  bool shaded;
};

void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name << " [" << c.records << "]"; }

class ShadeTable : public ::testing::TestWithParam<ShadeCase> {};

}  // namespace

TEST_P(ShadeTable, ColourAndHoldout) {
  const ShadeCase& c = GetParam();
  Palette palette;
  Records records(c.records);
  double holdout = 0;
  bool shadedAny = false;
  const Color got = shade(records.first, ShadingInfo(), palette.tris, false, &holdout, shadedAny);
  EXPECT_NEAR(got.r, c.colour.r, 1e-6);
  EXPECT_NEAR(got.g, c.colour.g, 1e-6);
  EXPECT_NEAR(got.b, c.colour.b, 1e-6);
  EXPECT_NEAR(got.a, c.colour.a, 1e-6);
  EXPECT_NEAR(holdout, c.holdout, 1e-9);
  EXPECT_EQ(palette.evaluations(), c.evaluations);
  EXPECT_EQ(shadedAny, c.shaded);
}

INSTANTIATE_TEST_SUITE_P(
    Shade, ShadeTable,
    ::testing::Values(
        ShadeCase{"half a pixel of an opaque surface", "0:0.5", Color(0.5f, 0, 0, 0.5f), 0.0, 1, true},
        ShadeCase{"a whole pixel held out", "4:1", Color(0, 0, 0, 0), 1.0, 0, false},
        ShadeCase{"a quarter held out, first in the list", "4:0.25,0:0.75", Color(0.75f, 0, 0, 0.75f), 0.25, 1, true},
        ShadeCase{"a quarter held out, last in the list", "0:0.75,4:0.25", Color(0.75f, 0, 0, 0.75f), 0.25, 1, true},
        ShadeCase{"transparent over opaque blue", "2:1>1:1<", Color(0.25f, 0, 0.5f, 1), 0.0, 2, true},
        ShadeCase{"transparent over a hold-out", "2:1>4:1<", Color(0.25f, 0, 0, 0.5f), 0.5, 1, true},
        // What lies behind is taken per unit of the front surface's share,
        // the hold-out as much as the colour.
        ShadeCase{"half a pixel transparent over a hold-out", "2:0.5>4:0.5<", Color(0.125f, 0, 0, 0.25f), 0.25, 1,
                  true},
        ShadeCase{"half a pixel transparent over blue", "2:0.5>1:0.5<", Color(0.125f, 0, 0.25f, 0.5f), 0.0, 2, true},
        ShadeCase{"an opaque surface hides its list unshaded", "0:1>1:1,4:1<", Color(1, 0, 0, 1), 0.0, 1, true},
        ShadeCase{"a fading object", "3:1", Color(0.5f, 0.5f, 0.5f, 0.5f), 0.0, 1, true},
        ShadeCase{"a hidden-line interior shades as nothing", "-1:1", Color(0, 0, 0, 0), 0.0, 0, false},
        ShadeCase{"a fill record takes the fill material", "-7:1", Color(0, 1, 0, 1), 0.0, 0, true},
        ShadeCase{"two levels behind", "2:1>2:1>1:1<<", Color(0.375f, 0, 0.25f, 1), 0.0, 3, true},
        ShadeCase{"nothing behind a share too small to divide by", "2:1e-12>1:1e-12<", Color(0, 0, 0, 0), 0.0, 2,
                  true}),
    [](const ::testing::TestParamInfo<ShadeCase>& param) {
      std::string n;
      for (const char* p = param.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
      return n;
    });

TEST(Shade, ListsThousandsDeepAreWalkedWithoutRecursion) {
  Palette palette;
  // Half-transparent red over half-transparent red, 20000 deep, over blue.
  constexpr int kDepth = 20000;
  std::vector<PixelCoverage> chain(kDepth + 1);
  for (int i = 0; i < kDepth; ++i) {
    chain[i].id = 2;
    chain[i].coverage = 1.0;
    chain[i].behind = &chain[i + 1];
  }
  chain[kDepth].id = 1;
  chain[kDepth].coverage = 1.0;
  double holdout = 0;
  bool shadedAny = false;
  ShadeStack stack;
  const Color c = shade(&chain[0], ShadingInfo(), palette.tris, false, &holdout, shadedAny, &stack);
  EXPECT_NEAR(c.a, 1.0, 1e-6);
  EXPECT_NEAR(c.r, 0.5, 1e-4);  // 0.25 + 0.125 + ... tends to 0.5
  EXPECT_NEAR(c.b, 0.0, 1e-6);
  EXPECT_EQ(palette.evaluations(), kDepth + 1);
}

TEST(Shade, AHalfCoveredPixelOfTwoByTwoSamplesFromTheTile) {
  // Two of the four samples of pixel (0, 0) lie under the triangle.
  rendertest::Frame f(4, 4, 2);
  ASSERT_TRUE(f.add(Vector2(-2, -2), Vector2(0.5, -2), Vector2(0.5, 4), 10.0, Origins::kOpaque));
  Tile* tile = f.visibility->getTile(0);
  ASSERT_NE(tile, nullptr);
  const PixelCoverage* records = tile->getPixelCoverage(0, 0);
  ASSERT_NE(records, nullptr);
  Palette palette;  // triangle 0 is red
  double holdout = 0;
  bool shadedAny = false;
  const Color c = shade(records, ShadingInfo(), palette.tris, false, &holdout, shadedAny);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  EXPECT_EQ(holdout, 0.0);
}

TEST(Shade, AnElementWithoutMaterialShadesWithTheDefaultMaterial) {
  Palette palette;
  auto* fallback = new MaterialX(&palette.scene, "defaultMtl");
  fallback->setStyle(MaterialX::ABSOLUTE);
  fallback->setDiffuse(Color(0, 0, 1));
  palette.tris.data[0].material = nullptr;
  Records records("0:1");
  double holdout = 0;
  bool shadedAny = false;
  const Color c = shade(records.first, ShadingInfo(), palette.tris, false, &holdout, shadedAny);
  EXPECT_FLOAT_EQ(c.b, 1.0f);
  EXPECT_FLOAT_EQ(c.r, 0.0f);
  EXPECT_TRUE(shadedAny);
}

TEST(ShadingInterpTriangle, WantingNothingChangesOnlyPositionNormalAndFacing) {
  ShadingInterpTriangle t;
  t.posEdge0 = Vector3(1, 0, 0);
  t.posEdge1 = Vector3(0, 1, 0);
  t.posBase = Vector3(0, 0, 5);
  t.normBase = Vector3(0, 0, 2);
  t.uvEdge0 = Vector3(1, 0, 0);
  t.uGradBase = Vector3(1, 1, 1);
  t.backFacing = true;
  t.wanted = 0;
  ShadingInfo s;
  const Vector3 mark(7, 8, 9);
  s.uvMin = s.uvMax = s.texCoord = s.texCoord2 = mark;
  for (int c = 0; c < 4; ++c) s.cornerPositions[c] = s.cornerNormals[c] = mark;
  const double corners[4] = {0, 0, 1, 1};
  t.getInfo(s, 0.25, 0.5, corners, corners);
  EXPECT_EQ(s.position, Vector3(0.25, 0.5, 5));
  EXPECT_EQ(s.normal, Vector3(0, 0, 1));
  EXPECT_EQ(s.backFacing, 1);
  for (const Vector3& v : {s.uvMin, s.uvMax, s.texCoord, s.texCoord2}) EXPECT_EQ(v, mark);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(s.cornerPositions[c], mark);
    EXPECT_EQ(s.cornerNormals[c], mark);
  }
}

TEST(ShadingInterpTriangle, AFlatNormalIsTheBitsEverySampleMakesOfIt) {
  // A triangle's normal kept once against the same triangle's made per
  // sample: the same bits at every weight, and what the shading then makes
  // of the unit normal the same too. A -0 in the base, edges that are not
  // zeros or a base not finite keep the triangle to its samples' own way;
  // weights that are not finite take that way too.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    Vector3 base, edge0, edge1;
    bool flat;
  } triangles[] = {
      {{0, 0, 2}, {0, 0, 0}, {0, 0, 0}, true},           {{0.3, -0.4, 1.2}, {-0.0, 0, -0.0}, {0, -0.0, 0}, true},
      {{1e-300, 3e-310, 0}, {0, 0, 0}, {0, 0, 0}, true}, {{0, -0.0, 1}, {0, 0, 0}, {0, 0, 0}, false},
      {{-0.0, 0.6, 0.8}, {0, 0, 0}, {0, 0, 0}, false},   {{0.3, 0.4, kInf}, {0, 0, 0}, {0, 0, 0}, false},
      {{0.3, kNaN, 1}, {0, 0, 0}, {0, 0, 0}, false},     {{0, 0, 1}, {0, 1e-300, 0}, {0, 0, 0}, false},
  };
  const double weights[][2] = {{0.25, 0.5},     {-0.3, 1.7}, {0, 0},      {-0.0, -0.0},
                               {1e300, -1e300}, {kNaN, 0.5}, {0.5, kInf}, {-kInf, 0}};
  SceneX scene;
  MaterialX material(&scene, "shiny");
  material.setFlags(MaterialX::kDiffuseFlag | MaterialX::kSpecularFlag);
  auto* light = new LightX(&scene, "light");
  light->setLightType(LightX::POINT);
  light->localTransform().setTranslation(Vector3(2, 3, 6));
  const auto sameBits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const double corners[4] = {0, 1, 0, 1};
  for (const auto& t : triangles) {
    ShadingInterpTriangle kept;
    kept.posEdge0 = Vector3(1, 0, 0);
    kept.posEdge1 = Vector3(0, 1, 0);
    kept.normBase = t.base;
    kept.normEdge0 = t.edge0;
    kept.normEdge1 = t.edge1;
    ShadingInterpTriangle made = kept;
    kept.keepFlatNormal();
    EXPECT_EQ(kept.flatNormal, t.flat) << t.base.x << " " << t.base.y << " " << t.base.z;
    for (const auto& w : weights) {
      const std::string what = "base (" + std::to_string(t.base.x) + ", " + std::to_string(t.base.y) + ", " +
                               std::to_string(t.base.z) + ") at " + std::to_string(w[0]) + ", " + std::to_string(w[1]);
      ShadingInfo fromKept, fromMade;
      fromKept.eye = fromMade.eye = Vector3(0, 0, 10);
      kept.getInfo(fromKept, w[0], w[1], corners, corners);
      made.getInfo(fromMade, w[0], w[1], corners, corners);
      EXPECT_TRUE(sameBits(fromKept.normal, fromMade.normal)) << what;
      EXPECT_TRUE(sameBits(fromKept.position, fromMade.position)) << what;
      if (sameBits(fromKept.normal, fromKept.normalOfUnit))
        EXPECT_TRUE(sameBits(fromKept.unitOfNormal, unit(fromKept.normal))) << what;
      // The material reads the kept unit normal where the sample brings it.
      const Color fromKeptColor = material.evaluate(&fromKept, false, false, false);
      const Color fromMadeColor = material.evaluate(&fromMade, false, false, false);
      EXPECT_TRUE(sameBits(fromKeptColor, fromMadeColor)) << what;
    }
  }
}

namespace {

// A material that keeps every sample it is handed, as it comes.
class RecordingMaterial : public MaterialX {
 public:
  RecordingMaterial(Scene* scene, const char* name, std::vector<ShadingInfo>* record)
      : MaterialX(scene, name), seen(record) {}
  Color evaluate(ShadingInfo* sample, bool premultipliedMaps, bool middleFrame, bool opacityOnly) override {
    seen->push_back(*sample);
    const Color c = MaterialX::evaluate(sample, premultipliedMaps, middleFrame, opacityOnly);
    // As a bump map with a reflection map does: the corners' normals tilt.
    if (getFlags() & MaterialX::kBumpMapFlag)
      for (Vector3& n : sample->cornerNormals) n = n + Vector3(0.25, -0.5, 1);
    return c;
  }
  std::vector<ShadingInfo>* seen;
};

std::vector<std::uint64_t> bitsOf(const ShadingInfo& s) {
  std::vector<std::uint64_t> out = {std::uint64_t(s.element), std::uint64_t(s.subTriangle), std::uint64_t(s.backFacing),
                                    std::uint64_t(s.wanted), std::uint64_t(s.cameraSet)};
  const auto add = [&](const Vector3& v) {
    for (double d : {v.x, v.y, v.z}) out.push_back(std::bit_cast<std::uint64_t>(d));
  };
  for (const Vector3& v : {s.eye, s.position, s.normal, s.uvMin, s.uvMax, s.texCoord, s.texCoord2}) add(v);
  for (int c = 0; c < 4; ++c) {
    add(s.cornerPositions[c]);
    add(s.cornerNormals[c]);
  }
  for (const auto& row : s.cameraMatrix.m)
    for (double d : row) out.push_back(std::bit_cast<std::uint64_t>(d));
  return out;
}

}  // namespace

TEST(ShadingInterpTriangle, CornerWeightsReachTheSampleOnlyWhereItSaysItReadsThem) {
  // Every set of wants: a record whose corners were left 0 must give the
  // sample of one with its corners weighed, to the bit, wherever the
  // triangle says it does not read them.
  ShadingInterpTriangle t;
  t.posEdge0 = Vector3(1, 0.5, 0);
  t.posEdge1 = Vector3(0, 1, 0.25);
  t.posBase = Vector3(0, 0, 5);
  t.normEdge0 = Vector3(0.5, 0, 0);
  t.normBase = Vector3(0, 0.2, 2);
  t.uvEdge0 = Vector3(1, 0.3, 0);
  t.uvEdge1 = Vector3(0.2, 1, 0);
  t.uGradBase = Vector3(1, 1, 1);
  t.vGradEdge0 = Vector3(0, 2, 1);
  const double a[4] = {0.1, 0.2, 0.35, 0.4}, b[4] = {0.5, 0.45, 0.3, 0.25}, none[4] = {0, 0, 0, 0};
  int reading = 0;
  for (int wanted = 0; wanted < 8; ++wanted) {
    t.wanted = wanted;
    ShadingInfo weighed, left;
    t.getInfo(weighed, 0.25, 0.375, a, b);
    t.getInfo(left, 0.25, 0.375, none, none);
    if (t.readsCorners()) {
      ++reading;
      EXPECT_NE(bitsOf(weighed), bitsOf(left)) << "wanted " << wanted;
    } else {
      EXPECT_EQ(bitsOf(weighed), bitsOf(left)) << "wanted " << wanted;
    }
  }
  // The footprint, the corners and both, with or without gradients.
  EXPECT_EQ(reading, 6);
}

TEST(Shade, PixelsShadedFromAHeldSampleSeeWhatAFreshCopyOfItGives) {
  // Triangles that want each set of interpolants, over the sample's own
  // marked values: a record that wants fewer than the pixel's before must
  // see the sample's values, not the ones the pixel before set.
  SceneX scene;
  ObjectP* object = new ObjectP(&scene, "shape");
  std::vector<ShadingInfo> seen;
  const int wants[] = {ShadingInfo::kWantFootprint | ShadingInfo::kWantGradients | ShadingInfo::kWantCorners,
                       0,
                       ShadingInfo::kWantGradients,
                       ShadingInfo::kWantFootprint,
                       ShadingInfo::kWantCorners,
                       0};
  qrArrayClass<ShadingInterpTriangle> tris;
  for (int k = 0; k < 6; ++k) {
    auto* m = new RecordingMaterial(&scene, ("m" + std::to_string(k)).c_str(), &seen);
    m->setStyle(MaterialX::ABSOLUTE);
    m->setDiffuse(Color(0.1f * k, 0.2f, 0.3f));
    m->setTransparency(k % 2 ? 0.5 : 0.0);
    if (k == 5) m->setFlags(m->getFlags() | MaterialX::kBumpMapFlag);
    ShadingInterpTriangle t;
    t.material = m;
    t.object = object;
    t.wanted = wants[k];
    t.backFacing = k % 2 == 0;
    const double v = k + 1;
    t.posBase = Vector3(v, 2 * v, 3 * v);
    t.normBase = Vector3(0.1 * v, 1, 0.2);
    t.uvBase = Vector3(0.3 * v, 0.7, 0);
    t.uvEdge0 = Vector3(0.01, 0.02 * v, 0);
    t.uGradBase = Vector3(v, 0, 1);
    t.vGradBase = Vector3(0, v, 1);
    tris.add(t);
  }
  ShadingInfo frame;
  frame.eye = Vector3(1, 2, 30);
  frame.backFacing = 1;
  frame.position = frame.normal = Vector3(-1, -2, -3);
  frame.uvMin = frame.uvMax = frame.texCoord = frame.texCoord2 = Vector3(7, 8, 9);
  for (int c = 0; c < 4; ++c) frame.cornerPositions[c] = frame.cornerNormals[c] = Vector3(c, -c, 5);
  const char* pixels[] = {"0:1", "1:1", "2:0.5,5:0.5", "3:1>0:1<",     "1:1>4:1>2:1<<",
                          "4:1", "5:1", "0:0.5,1:0.5", "3:1>1:1,2:1<", "2:1"};
  const auto shadeAll = [&](ShadeStack* stack) {
    seen.clear();
    std::vector<std::uint64_t> out;
    const ShadingInfo& sample = stack ? stack->hold(frame) : frame;
    for (const char* text : pixels) {
      Records records(text);
      double holdout = 0;
      bool shadedAny = false;
      const Color c = shade(records.first, sample, tris, false, &holdout, shadedAny, stack);
      for (float v : {c.r, c.g, c.b, c.a}) out.push_back(std::bit_cast<std::uint32_t>(v));
    }
    for (const ShadingInfo& s : seen) {
      const std::vector<std::uint64_t> bits = bitsOf(s);
      out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
  };
  const std::vector<std::uint64_t> fresh = shadeAll(nullptr);
  ShadeStack stack;
  EXPECT_EQ(shadeAll(&stack), fresh);
  // Again on the same stack, its sample held anew.
  EXPECT_EQ(shadeAll(&stack), fresh);
  EXPECT_EQ(seen.size(), 16u);
}

namespace {

struct WalkCase {
  const char* name;
  const char* plain;   // records beside one another, nothing behind any
  const char* behind;  // the same, one transparent record over a list that adds nothing
};

class ShadeWalkTable : public ::testing::TestWithParam<WalkCase> {};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name << " [" << c.plain << "]"; }

}  // namespace

TEST_P(ShadeWalkTable, AListWithoutSurfacesBehindSumsAsTheLevelsDoToTheBit) {
  // A transparent record over a list of one hidden interior opens a level
  // that adds nothing: the pixel must come out bit for bit as the same
  // records with nothing behind them, whose sums never leave the first
  // list's walk. Shares and colours are chosen so that the sums round.
  const WalkCase& c = GetParam();
  const auto shadeText = [](const char* text, ShadeStack* stack, const ShadingInfo& sample,
                            qrArrayClass<ShadingInterpTriangle>& tris) {
    Records records(text);
    double holdout = 0.1;  // added to, not set
    bool shadedAny = false;
    const Color got = shade(records.first, sample, tris, false, &holdout, shadedAny, stack);
    return std::vector<std::uint64_t>{std::bit_cast<std::uint32_t>(got.r),   std::bit_cast<std::uint32_t>(got.g),
                                      std::bit_cast<std::uint32_t>(got.b),   std::bit_cast<std::uint32_t>(got.a),
                                      std::bit_cast<std::uint64_t>(holdout), shadedAny ? 1u : 0u};
  };
  Palette palette;
  palette.add("thirds", Color(1.0f / 3, 0.7f, 0.1f), 0.3);                      // 6
  palette.add("sevenths", Color(1.0f / 7, 0.2f, 0.9f), 0.0);                    // 7
  palette.add("fadedThirds", Color(0.9f, 1.0f / 3, 0.3f), 0.6, palette.faded);  // 8
  const ShadingInfo frame;
  const std::vector<std::uint64_t> plain = shadeText(c.plain, nullptr, frame, palette.tris);
  EXPECT_EQ(shadeText(c.behind, nullptr, frame, palette.tris), plain);
  // And on a held sample, after pixels of each kind.
  ShadeStack stack;
  const ShadingInfo& held = stack.hold(frame);
  shadeText(c.behind, &stack, held, palette.tris);
  EXPECT_EQ(shadeText(c.plain, &stack, held, palette.tris), plain);
  EXPECT_EQ(shadeText(c.behind, &stack, held, palette.tris), plain);
}

INSTANTIATE_TEST_SUITE_P(
    Shade, ShadeWalkTable,
    ::testing::Values(WalkCase{"one record", "6:0.3", "6:0.3>-1:1<"},
                      WalkCase{"first of three", "6:0.3,7:0.3,8:0.4", "6:0.3>-1:1<,7:0.3,8:0.4"},
                      WalkCase{"middle of three", "7:0.3,6:0.3,8:0.4", "7:0.3,6:0.3>-1:1<,8:0.4"},
                      WalkCase{"last of three", "7:0.3,8:0.4,6:0.3", "7:0.3,8:0.4,6:0.3>-1:1<"},
                      WalkCase{"hold-outs either side", "4:0.15,8:0.35,7:0.2,4:0.3", "4:0.15,8:0.35>-1:1<,7:0.2,4:0.3"},
                      WalkCase{"two opened", "8:0.1,6:0.2,7:0.3,8:0.4", "8:0.1>-1:1<,6:0.2,7:0.3,8:0.4>-1:1<"},
                      WalkCase{"fill and interior beside", "-7:0.25,6:0.35,-1:0.4", "-7:0.25,6:0.35>-1:1<,-1:0.4"}),
    [](const ::testing::TestParamInfo<WalkCase>& param) {
      std::string n;
      for (const char* p = param.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
      return n;
    });
