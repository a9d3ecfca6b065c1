// Lights: defaults, the spot cone, falloff, the diffuse and specular terms
// and the shadow lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "scene/LightX.h"
#include "scene/LightXTerms.h"
#include "scene/SceneX.h"
#include "scene/ShadowMap.h"

namespace {

// A map of fixed answer that records the cell it was asked about.
class FixedShadowMap : public ShadowMap {
 public:
  int w = 100, h = 100;
  Matrix4 matrix = Matrix4::identity();
  double box[6] = {0, 0, 0, 10, 10, 10};
  double scale = 1.0;
  // What the map answers for any cell: 0 is wholly shadowed, 1 wholly lit. The light weakens the
  // shadow by its own darkness before returning it.
  double answer = 0.0;
  // Mutable because shadowFactor is const in the interface. The count of asks lets a test show
  // that a lookup returned before it reached the map.
  mutable int askedX = -1, askedY = -1, asks = 0;

  int width() const override { return w; }
  int height() const override { return h; }
  const Matrix4& getMatrix() const override { return matrix; }
  void getBBox(double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax) const override {
    *xmin = box[0];
    *ymin = box[1];
    *zmin = box[2];
    *xmax = box[3];
    *ymax = box[4];
    *zmax = box[5];
  }
  double getProjectionScale() const override { return scale; }
  double shadowFactor(int x, int y, double) const override {
    askedX = x;
    askedY = y;
    ++asks;
    return answer;
  }
};

class Lights : public ::testing::Test {
 protected:
  SceneX scene{"lights"};

  int made = 0;

  // A light at `position` shining down -z (its default aim).
  LightX* light(int type, const Vector3& position) {
    char name[32];
    std::snprintf(name, sizeof name, "light %d", ++made);
    auto* l = new LightX(&scene, name);
    l->setLightType(type);
    l->localTransform().setTranslation(position);
    // Comes after the placement because it refreshes the direction the light caches from its
    // transform. A test that turns the light later has to call it again.
    l->preprocessRender(0);
    return l;
  }
};

}  // namespace

TEST_F(Lights, ANewLightHasTheDocumentedDefaults) {
  LightX l(&scene, "l");
  EXPECT_EQ(l.memberType(), SceneMember::kLight);
  // The constructor enters the light in the scene by itself; no separate call adds it.
  EXPECT_EQ(scene.lightCount(), 1);
  EXPECT_EQ(l.getLightType(), LightX::POINT);
  EXPECT_EQ(l.getColor().r, 1.0f);
  EXPECT_EQ(l.getColor().a, 1.0f);
  EXPECT_EQ(l.getIntensity(), 1.0);
  EXPECT_EQ(l.getFalloffType(), LightX::NONE);
  EXPECT_EQ(l.getDistance(), 5000.0);
  double inner, outer;
  l.getSpotAngles(0, &inner, &outer);
  EXPECT_NEAR(inner, 15, 1e-6);
  EXPECT_NEAR(outer, 30, 1e-6);
  EXPECT_FALSE(l.getCastsShadows());
  EXPECT_EQ(l.getShadowSoftness(), 6);
  EXPECT_EQ(l.getShadowDarkness(), 0.8);
  EXPECT_EQ(l.getShadowMapXRes(), 512);
  EXPECT_EQ(l.getShadowMapYRes(), 512);
  EXPECT_EQ(l.getCameraMode(), Camera::TRANSFORM);
  EXPECT_STREQ(l.localTransform().getRotationPriority(), "zyx");
  // Neither 7 nor -1 is taken over as a setting: the light still reads as a point light without
  // falloff.
  l.setLightType(7);
  l.setFalloffType(-1);
  EXPECT_EQ(l.getLightType(), LightX::POINT);
  EXPECT_EQ(l.getFalloffType(), LightX::NONE);
}

TEST_F(Lights, TheOuterConeIsNeverNarrowerThanTheInnerOne) {
  struct Case {
    int unit;
    double inner, outer;
    double expectInner, expectOuter;
  };
  // An outer angle below the inner one is raised to it (40 and 20 give 40 and 40), and both are
  // capped at 90. The last row goes in as radians and is read back in degrees, so 0.5 comes out as
  // about 28.65 for both angles.
  const Case cases[] = {
      {0, 40, 20, 40, 40},
      {0, 120, 150, 90, 90},
      {0, 10, 50, 10, 50},
      {1, 0.5, 0.25, 0.5 * 57.2957786667, 0.5 * 57.2957786667},  // radians
  };
  for (const Case& c : cases) {
    LightX l(&scene, "l");
    l.setSpotAngles(c.unit, c.inner, c.outer);
    double inner, outer;
    l.getSpotAngles(0, &inner, &outer);
    EXPECT_NEAR(inner, c.expectInner, 1e-4);
    EXPECT_NEAR(outer, c.expectOuter, 1e-4);
    l.getSpotAngles(1, &inner, &outer);
    EXPECT_NEAR(inner, c.expectInner / 57.2957786667, 1e-6);
  }
}

TEST_F(Lights, FalloffDimsTheLightWithDistance) {
  struct Case {
    int falloff;
    double distance;
    float expected;
  };
  // With intensity 2, distance 100 and the surface lit head on, the result is the intensity times
  // the falloff alone. Linear at 50 gives 2 * (1 - 50 / 100) = 1, inverse square at 2 gives 2 / 4
  // = 0.5, and abrupt still gives the full 2 at exactly 100.
  const Case cases[] = {
      {LightX::LINEAR, 50, 1.0f},  {LightX::LINEAR, 101, 0.0f}, {LightX::LINEAR, 100, 0.0f},
      {LightX::ABRUPT, 100, 2.0f}, {LightX::ABRUPT, 101, 0.0f}, {LightX::INVERSE_SQUARE, 2, 0.5f},
      {LightX::NONE, 1e6, 2.0f},
  };
  for (const Case& c : cases) {
    LightX* l = light(LightX::POINT, Vector3(0, 0, c.distance));
    l->setIntensity(2);
    l->setFalloffType(c.falloff);
    l->setDistance(100);
    EXPECT_NEAR(l->diffuseIllumination(Vector3(0, 0, 0), Vector3(0, 0, 1)), c.expected, 1e-6)
        << c.falloff << " at " << c.distance;
    delete l;
  }
}

TEST_F(Lights, APointOnAnInverseSquareLightGetsNoLightInsteadOfADivisionByZero) {
  LightX* l = light(LightX::POINT, Vector3(0, 0, 0));
  l->setFalloffType(LightX::INVERSE_SQUARE);
  EXPECT_EQ(l->diffuseIllumination(Vector3(0, 0, 0), Vector3(0, 0, 1)), 0.0f);
  const Color c = l->specularIllumination(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 0, 1), 10, nullptr);
  EXPECT_EQ(c.r, 0.0f);
  // Very near, the light stays finite.
  const float close = l->diffuseIllumination(Vector3(0, 0, -1e-200), Vector3(0, 0, 1));
  // The square of 1e-200 underflows to zero in a double, so dividing by the squared distance would
  // give infinity although the two points differ. Only finiteness is asked for here, not a certain
  // value.
  EXPECT_TRUE(std::isfinite(close));
}

TEST_F(Lights, TheSpotConeFadesSmoothlyBetweenItsEdges) {
  LightX* l = light(LightX::SPOT, Vector3(0, 0, 10));
  l->setSpotAngles(0, 20, 40);
  EXPECT_NEAR(l->getLightDirection().z, 1.0, 1e-12);
  const double innerCos = std::cos(20 * LightX::kDegreesToRadians);
  const double outerCos = std::cos(40 * LightX::kDegreesToRadians);
  auto at = [&](double cosine) {
    // A point on the plane z = 0 seen from the light at that angle off axis,
    // lit head on.
    const double sine = std::sqrt(1 - cosine * cosine);
    // The light stands 10 above the plane, so the offset is 10 times the tangent of the angle,
    // about 3.64 at 20 degrees. As the normal points at the light, the diffuse cosine is 1 and the
    // cone's factor is all that remains.
    const Vector3 p(10 * sine / cosine, 0, 0);
    return l->diffuseIllumination(p, unit(Vector3(0, 0, 10) - p));
  };
  EXPECT_NEAR(at(1.0), 1.0f, 1e-6);
  // The tiny steps of 1e-9 here and 1e-12 below keep the sample just inside its edge, so that
  // rounding does not put it on the other side.
  EXPECT_NEAR(at(innerCos + 1e-9), 1.0f, 1e-5);
  // The fade runs over the cosine, not the angle: halfway between 0.9397 and 0.7660 is 0.8529,
  // about 31.5 degrees rather than 30.
  EXPECT_NEAR(at((innerCos + outerCos) / 2), 0.5f, 1e-5);
  EXPECT_NEAR(at(outerCos + 1e-12), 0.0f, 1e-5);
  EXPECT_EQ(at(outerCos - 0.01), 0.0f);
}

TEST_F(Lights, DiffuseLightIsNeverNegative) {
  LightX* l = light(LightX::POINT, Vector3(0, 0, 10));
  EXPECT_EQ(l->diffuseIllumination(Vector3(0, 0, 0), Vector3(0, 0, -1)), 0.0f);
  EXPECT_NEAR(l->diffuseIllumination(Vector3(0, 0, 0), unit(Vector3(1, 0, 1))), std::sqrt(0.5), 1e-6);
  // Directional light comes along the cached direction wherever the light is.
  LightX* sun = light(LightX::DIRECTIONAL, Vector3(500, 0, -500));
  // A point light at this place would stand behind the surface and give nothing. Full strength
  // shows that the position plays no part.
  EXPECT_NEAR(sun->diffuseIllumination(Vector3(0, 0, 0), Vector3(0, 0, 1)), 1.0f, 1e-6);
  // An ambient light is left to the material shading.
  LightX* ambient = light(LightX::AMBIENT, Vector3(0, 0, 10));
  EXPECT_EQ(ambient->diffuseIllumination(Vector3(0, 0, 0), Vector3(0, 0, 1)), 0.0f);
}

TEST_F(Lights, SpecularLightFollowsTheHalfwayVector) {
  LightX* l = light(LightX::POINT, Vector3(0, 0, 10));
  l->setColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
  // Mirror direction: h = 1, full strength.
  Color c = l->specularIllumination(Vector3(0, 0, 3), Vector3(0, 0, 0), Vector3(0, 0, 2), 20, nullptr);
  // The normal handed in has length 2, so full strength also shows that its length does not count.
  // The three unequal channels would reveal a swap.
  EXPECT_NEAR(c.r, 1.0f, 1e-6);
  EXPECT_NEAR(c.g, 0.5f, 1e-6);
  EXPECT_NEAR(c.a, 1.0f, 1e-6);
  // Off the mirror direction: h / (e - e h + h).
  const Vector3 eye(10, 0, 10);
  // Worked through, the unit eye (0.7071, 0, 0.7071) plus the light direction gives a half vector
  // with h about 0.9239, and the highlight is 0.9239 / (20 - 18.478 + 0.9239), about 0.378.
  const double h = dot(unit(unit(eye) + Vector3(0, 0, 1)), Vector3(0, 0, 1));
  // A tint takes the place of the light's own colour. If the light's green of 0.5 were multiplied
  // in as well, the result would be half of what is expected below.
  const Color tint(0.0f, 1.0f, 0.0f, 0.0f);
  c = l->specularIllumination(eye, Vector3(0, 0, 0), Vector3(0, 0, 1), 20, &tint);
  EXPECT_NEAR(c.g, h / (20 - 20 * h + h), 1e-6);
  EXPECT_EQ(c.r, 0.0f);
  // Facing away: nothing.
  c = l->specularIllumination(eye, Vector3(0, 0, 0), Vector3(0, 0, -1), 20, nullptr);
  EXPECT_EQ(c.r, 0.0f);
  EXPECT_EQ(c.a, 0.0f);
}

TEST_F(Lights, TheShadowMapDarkensOnlyWhatItCovers) {
  LightX* l = light(LightX::POINT, Vector3(0, 0, 0));
  EXPECT_EQ(l->shadowFactor(Vector3(1, 2, 3)), 1.0f);  // no map

  FixedShadowMap map;
  l->setShadowMap(&map);
  // Identity matrix, scale 1: (0.1, -0.2, -2) is at depth 2 and lands at
  // trunc(100 * 0.05 + 50.5), trunc(100 * -0.1 + 50.5).
  EXPECT_NEAR(l->shadowFactor(Vector3(0.1, -0.2, -2)), 0.2f, 1e-6);
  EXPECT_EQ(map.askedX, 55);
  EXPECT_EQ(map.askedY, 40);
  // The default darkness of 0.8 scales the shadow: an answer of 0 became 1 - 1 * 0.8 = 0.2 above,
  // and 0.5 becomes 1 - 0.5 * 0.8 = 0.6.
  map.answer = 0.5;
  EXPECT_NEAR(l->shadowFactor(Vector3(0, 0, -2)), 0.6f, 1e-6);
  map.answer = 1.0;
  EXPECT_EQ(l->shadowFactor(Vector3(0, 0, -2)), 1.0f);
  // Outside the map, and points that project to nothing, are lit.
  map.answer = 0.0;
  const int before = map.asks;
  // At depth 2 this x lands at 100 * 2.5 + 50.5 = 300.5, far past the 100 cells. NaN and 1e300
  // have to be turned away before the conversion to int, which is undefined for values an int
  // cannot hold.
  EXPECT_EQ(l->shadowFactor(Vector3(5, 0, -2)), 1.0f);
  EXPECT_EQ(l->shadowFactor(Vector3(NAN, 0, -2)), 1.0f);
  EXPECT_EQ(l->shadowFactor(Vector3(1e300, 0, -1)), 1.0f);
  EXPECT_EQ(map.asks, before);
  // A map without pixels shadows nothing.
  map.w = -1;
  EXPECT_EQ(l->shadowFactor(Vector3(0, 0, -2)), 1.0f);
  // The map is a local and the light holds a bare pointer to it, so the pointer is cleared before
  // the map goes out of scope.
  l->setShadowMap(nullptr);
}

TEST_F(Lights, ADirectionalMapLooksUpItsBoxAndAFlatBoxShadowsNothing) {
  LightX* sun = light(LightX::DIRECTIONAL, Vector3(0, 0, 0));
  FixedShadowMap map;
  // Unequal sides make a mix-up of width and height show: x scaled by 20 instead of 10 would land
  // in cell 10, not 5.
  map.w = 10;
  map.h = 20;
  sun->setShadowMap(&map);
  EXPECT_NEAR(sun->shadowFactor(Vector3(5, 2.5, -1)), 0.2f, 1e-6);
  EXPECT_EQ(map.askedX, 5);  // trunc(5 / 10 * 10 + 0.5)
  EXPECT_EQ(map.askedY, 5);  // trunc(2.5 / 10 * 20 + 0.5)
  const int before = map.asks;
  // The box's extent is the divisor of the directional lookup, so a flat box has to be caught
  // before the division. The count below shows that the map was not asked in either case.
  map.box[3] = map.box[0];  // no width
  EXPECT_EQ(sun->shadowFactor(Vector3(5, 2.5, -1)), 1.0f);
  map.box[3] = 10;
  map.box[4] = map.box[1];  // no height
  EXPECT_EQ(sun->shadowFactor(Vector3(5, 2.5, -1)), 1.0f);
  EXPECT_EQ(map.asks, before);
  sun->setShadowMap(nullptr);
}

namespace {

// A map whose answer follows the cell and the depth, which it records.
class HashedShadowMap : public FixedShadowMap {
 public:
  mutable double askedDepth = 0.0;
  double shadowFactor(int x, int y, double depth) const override {
    askedX = x;
    askedY = y;
    askedDepth = depth;
    // The answer depends on all three arguments, so a wrong cell or depth changes the light as
    // well. Depth 2 in cell (3, 4) gives 14.62 + 0.039 + 0.116 = 14.775, of which 0.775 is kept.
    return std::fmod(std::fabs(depth) * 7.31 + x * 0.013 + y * 0.029, 1.0);
  }
};

// The lookup as every answer of the map is asked at the point, the map's
// matrix applied by Matrix4's product.
float lookedUpEachTime(int lightType, double darkness, const ShadowMap& map, const Vector3& point) {
  const Vector3 q = map.getMatrix() * point;
  const double depth = -q.z;
  const int w = map.width(), h = map.height();
  if (w <= 0 || h <= 0) return 1.0f;
  double fx, fy;
  if (lightType == LightX::DIRECTIONAL) {
    double xmin, ymin, zmin, xmax, ymax, zmax;
    map.getBBox(&xmin, &ymin, &zmin, &xmax, &ymax, &zmax);
    // Written as a negated comparison so that a NaN extent is turned away together with a zero or
    // negative one.
    if (!(xmax - xmin > 0.0) || !(ymax - ymin > 0.0)) return 1.0f;
    fx = (q.x - xmin) / (xmax - xmin) * w + 0.5;
    fy = (q.y - ymin) / (ymax - ymin) * h + 0.5;
  } else {
    double s = map.getProjectionScale();
    // Only points clearly in front of the light are divided by their depth. Nearer ones and those
    // behind keep the plain scale, which avoids a division by zero.
    if (depth > 0.001) s /= depth;
    fx = w * q.x * s + w * 0.5 + 0.5;
    fy = h * q.y * s + h * 0.5 + 0.5;
  }
  // The cast below truncates towards zero, so anything above -1 still lands in cell 0: an fx of
  // -0.4 is inside, -1 is not. NaN fails each comparison and leaves here too.
  if (!(fx > -1.0) || !(fx < w) || !(fy > -1.0) || !(fy < h)) return 1.0f;
  double f = map.shadowFactor(static_cast<int>(fx), static_cast<int>(fy), depth);
  if (f < 1.0) f = 1.0 - (1.0 - f) * darkness;
  return static_cast<float>(f);
}

}  // namespace

TEST_F(Lights, AProjectionReadOnceLooksUpTheBitsOfAskingTheMapEveryTime) {
  std::mt19937 random(14);
  // This local hides the vector function unit() for the rest of the test, so vectors cannot be
  // normalised by that name in here.
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // The identity with up to 0.3 added to or taken from columns 0 to 2 of each row; the last column
  // stays as it was. The seed is fixed, so a run can be repeated.
  Matrix4 turned = Matrix4::identity();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) turned.m[i][j] = (i == j ? 1.0 : 0.0) + 0.3 * unit(random);
  // The first three rows have cells to look up; the last two have no width or a negative height
  // and must answer 1 without asking the map.
  const struct {
    int type;
    const Matrix4* matrix;
    double scale;
    int w, h;
  } cases[] = {
      {LightX::POINT, &turned, 1.0, 100, 100},     {LightX::SPOT, &turned, 0.3, 512, 256},
      {LightX::DIRECTIONAL, &turned, 1.0, 64, 80}, {LightX::SPOT, &turned, 0.4, 0, 100},
      {LightX::DIRECTIONAL, &turned, 1.0, 32, -1},
  };
  for (const auto& c : cases) {
    LightX* l = light(c.type, Vector3(0, 0, 0));
    l->setShadowDarkness(0.65);
    HashedShadowMap map;
    map.matrix = *c.matrix;
    map.scale = c.scale;
    map.w = c.w;
    map.h = c.h;
    // Only the x and y bounds are set, since the lookup uses no others. The box is off centre and
    // its sides of 8 and 8.25 differ, so exchanged bounds would show.
    map.box[0] = -3.5, map.box[1] = -2.25, map.box[3] = 4.5, map.box[4] = 6.0;
    l->setShadowMap(&map);
    LightX::RenderState read;
    read.useShadowMap(&map);
    LightX::RenderState unread;  // the map set alone: read at every lookup
    unread.shadowMap = &map;
    HashedShadowMap other;  // the read projection belongs to another map
    // The pointer is replaced by hand after the other map's projection was read. A lookup that
    // used the kept projection without checking whose it is would work with an identity matrix and
    // 100 by 100 cells.
    LightX::RenderState stale;
    stale.useShadowMap(&other);
    stale.shadowMap = &map;
    int looked = 0;
    for (int k = 0; k < 400; ++k) {
      // Every seventh point has z = 0, where the turned depth can fall on either side of 0.001.
      // The order in which the arguments draw their numbers is left to the compiler, but all
      // lookups of a round share the same p.
      const Vector3 p(6 * unit(random), 6 * unit(random), k % 7 == 0 ? 0.0 : -8 * std::fabs(unit(random)));
      // NaN marks a map that was not asked. The comparison is by bytes because NaN is unequal even
      // to itself under ==, while its unchanged bytes still match.
      map.askedDepth = NAN;
      const float expected = lookedUpEachTime(c.type, 0.65, map, p);
      const double depth = map.askedDepth;
      // If the reference did not ask the map, these are still the cell of an earlier lookup, and
      // the lookups below must leave them as they are.
      const int x = map.askedX, y = map.askedY;
      looked += expected != 1.0f;
      const auto same = [&](float got) {
        // The cell and the depth asked of the map, to the bit (or not asked).
        EXPECT_EQ(std::memcmp(&map.askedDepth, &depth, sizeof depth), 0) << map.askedDepth << " against " << depth;
        EXPECT_EQ(map.askedX, x);
        EXPECT_EQ(map.askedY, y);
        return got == expected;
      };
      for (const LightX::RenderState* state : {&read, &unread, &stale}) {
        // Reset before each lookup, or one that wrongly skipped the map would pass on the depth
        // its predecessor left behind.
        map.askedDepth = NAN;
        ASSERT_TRUE(same(l->shadowFactor(*state, p))) << "light " << c.type << ", point " << k;
      }
      map.askedDepth = NAN;
      // The overload without a state goes through the map set on the light itself, which is why
      // setShadowMap was called above as well.
      ASSERT_TRUE(same(l->shadowFactor(p))) << "light " << c.type << ", point " << k;
    }
    // The maps with cells are asked about most points.
    if (c.w > 0 && c.h > 0) {
      // Guards against an empty pass: if nearly all points fell outside the map, every lookup
      // would agree on 1 without testing the projection.
      EXPECT_GT(looked, 40) << "light " << c.type;
    }
    l->setShadowMap(nullptr);
  }
}

namespace {

// Wholly shadowed on some cells, wholly lit on others, between elsewhere.
class PatchyShadowMap : public HashedShadowMap {
 public:
  double shadowFactor(int x, int y, double depth) const override {
    // Cell (1, 3) sums to 4 and is dark; cell (1, 2) gives 1 + 4 = 5 and is lit. Where both rules
    // apply, as in (0, 0), the dark one wins because it is tested first.
    if ((x + y) % 4 == 0) return 0.0;
    if ((x + 2 * y) % 5 == 0) return 1.0;
    return HashedShadowMap::shadowFactor(x, y, depth);
  }
};

bool sameTerms(const LightX::Terms& a, const LightX::Terms& b) {
  // Bytes are compared so that 0 and -0 count as different and equal NaNs as the same. Going field
  // by field keeps any padding in the struct out of it.
  return std::memcmp(&a.shadow, &b.shadow, sizeof a.shadow) == 0 &&
         std::memcmp(&a.diffuse, &b.diffuse, sizeof a.diffuse) == 0 &&
         std::memcmp(&a.specular, &b.specular, sizeof a.specular) == 0;
}

}  // namespace

TEST_F(Lights, TwoSpotsSideBySideGiveTheBitsOfEachAskedAlone) {
  // Each spot with its own cone, intensity, colour, darkness and map; the
  // points reach every branch: inside either cone, between the edges,
  // outside one or both, on a light, wholly shadowed, facing away, and a
  // view whose half vector has no length.
  const struct {
    Vector3 position;
    // A darkness of 1 lets the first spot reach a shadow of exactly 0 from its map; the others
    // stop at 0.4 and 0.2. The third spot has equal angles, so its fade has no width to divide by.
    double inner, outer, intensity, darkness;
    Color color;
  } spots[] = {
      {Vector3(1.5, -1.0, 9.0), 20.0, 35.0, 0.9, 1.0, Color(0.9f, 0.8f, 0.7f, 1.0f)},
      {Vector3(-3.0, 2.0, 7.0), 25.0, 50.0, 0.45, 0.6, Color(0.3f, 1.0f, 0.5f, 0.8f)},
      {Vector3(0.5, 4.0, 12.0), 10.0, 10.0, 1.2, 0.8, Color(1.0f, 1.0f, 1.0f, 1.0f)},
  };
  std::vector<LightX*> lights;
  std::vector<LightX::RenderState> states;
  // Sized once and not resized afterwards, because the states keep pointers to its elements.
  std::vector<PatchyShadowMap> maps(std::size(spots));
  for (std::size_t i = 0; i < std::size(spots); ++i) {
    LightX* l = light(LightX::SPOT, spots[i].position);
    l->setSpotAngles(0, spots[i].inner, spots[i].outer);
    l->setIntensity(spots[i].intensity);
    l->setColor(spots[i].color);
    l->setShadowDarkness(spots[i].darkness);
    maps[i].matrix.m[3][2] = -2.0 - static_cast<double>(i);
    maps[i].w = 64;
    maps[i].h = 48;
    // At depth 2 the factor is 0.15 / 2 = 0.075: x = 5 lands at 64 * 0.375 + 32.5 = 56.5, inside
    // the map, and x = 8 at 70.9, beyond its 64 cells. The points thus fall both on and off the
    // map.
    maps[i].scale = 0.15;
    lights.push_back(l);
    // Taken after all the settings, so that the state is built from the final ones. The map is
    // given to the state alone, so no light has to be cleared of it at the end.
    states.push_back(l->renderState());
    states.back().useShadowMap(&maps[i]);
  }
  std::mt19937 random(24);
  std::uniform_real_distribution<double> spread(-1.0, 1.0);
  const Color white(1.0f, 1.0f, 1.0f, 1.0f);
  int outsideOne = 0, between = 0, dark = 0, sideBySide = 0;
  for (std::size_t i = 0; i < lights.size(); ++i)
    for (std::size_t j = 0; j < lights.size(); ++j) {
      // Both orders of each pair are run, six in all, since a light could be handled differently
      // as the first and as the second.
      if (i == j) continue;
      ASSERT_TRUE(lights[i]->pairsWith(*lights[j]));
      for (int k = 0; k < 600; ++k) {
        Vector3 point(8.0 * spread(random), 8.0 * spread(random), 0.6 * spread(random));
        if (k == 7) point = states[i].position;
        if (k == 8) point = states[j].position;
        // The z part runs from -0.1 to 1.9, so most normals face the lights and a few turn away.
        Vector3 normal(0.7 * spread(random), 0.7 * spread(random), 0.9 + spread(random));
        const Vector3 eye(3.0 * spread(random), 3.0 * spread(random), 14.0 + spread(random));
        Vector3 view = unit(eye - point);
        // Opposite to the cached direction, so the two cancel when added.
        if (k % 97 == 3) view = -states[i].direction;
        const Vector3 unitNormal = unit(normal);
        // Exponents on both sides of 1 are used, and every fifth point carries a tint in place of
        // the lights' own colours.
        const double exponent = k % 3 == 0 ? 0.4 : 23.0;
        const Color* tint = k % 5 == 0 ? &white : nullptr;
        constexpr unsigned kAll = LightX::kWantShadow | LightX::kWantDiffuse | LightX::kWantSpecular;
        LightX::Terms aloneA, aloneB, pairA, pairB;
        lights[i]->termsAt(states[i], point, normal, view, unitNormal, exponent, tint, kAll, &aloneA);
        lights[j]->termsAt(states[j], point, normal, view, unitNormal, exponent, tint, kAll, &aloneB);
        LightX::termsOfPair(*lights[i], states[i], *lights[j], states[j], point, normal, view, unitNormal, exponent,
                            tint, &pairA, &pairB);
        ASSERT_TRUE(sameTerms(pairA, aloneA) && sameTerms(pairB, aloneB))
            << "lights " << i << " and " << j << ", point " << k << ": (" << pairA.shadow << ", " << pairA.diffuse
            << ", " << pairA.specular.r << ") and (" << pairB.shadow << ", " << pairB.diffuse << ", "
            << pairB.specular.r << ") against (" << aloneA.shadow << ", " << aloneA.diffuse << ", " << aloneA.specular.r
            << ") and (" << aloneB.shadow << ", " << aloneB.diffuse << ", " << aloneB.specular.r << ")";
        // What the table reached.
        const bool litA = aloneA.diffuse > 0.0f || aloneA.specular.a > 0.0f;
        const bool litB = aloneB.diffuse > 0.0f || aloneB.specular.a > 0.0f;
        outsideOne += litA != litB;
        sideBySide += litA && litB;
        dark += aloneA.shadow == 0.0f;
        // The cached direction points back to the light while this vector leads away from it, so
        // the sign is turned to get the cosine off the axis.
        const double c = -dot(states[i].direction, unit(point - states[i].position));
        between += c < std::cos(spots[i].inner * LightX::kDegreesToRadians) &&
                   c > std::cos(spots[i].outer * LightX::kDegreesToRadians);
      }
    }
  // These counts keep the test honest: a change to the table or the point ranges that no longer
  // reaches a branch fails here instead of passing unnoticed.
  EXPECT_GT(outsideOne, 100);
  EXPECT_GT(sideBySide, 100);
  EXPECT_GT(dark, 20);
  EXPECT_GT(between, 100);
}

TEST_F(Lights, TheCachedDirectionPointsBackTowardsTheLight) {
  LightX* spot = light(LightX::SPOT, Vector3(1, 2, 3));
  spot->localTransform().setRotation(Vector3(0, 90, 0));
  spot->preprocessRender(0);
  const Vector3 axis = unit(spot->worldMatrix().axis(2));
  EXPECT_NEAR(dot(spot->getLightDirection(), axis), 1.0, 1e-12);
  // The quarter turn about y lays the axis along x. The sign is left open here because the line
  // above already fixes it against the world matrix.
  EXPECT_NEAR(std::fabs(spot->getLightDirection().x), 1.0, 1e-6);
  // Scaled lights still cache a unit direction.
  spot->localTransform().setScale(Vector3(3, 1, 1));
  spot->preprocessRender(0);
  EXPECT_NEAR(spot->getLightDirection().length(), 1.0, 1e-12);
}

TEST_F(Lights, CopiesCarryTheSettingsButNotTheRender) {
  LightX source(&scene, "source");
  source.setLightType(LightX::SPOT);
  source.setIntensity(3);
  source.setCastsShadows(true);
  source.setLensType("7");
  FixedShadowMap map;
  source.setShadowMap(&map);
  LightX copy(&scene, "copy", &source);
  EXPECT_EQ(copy.getLightType(), LightX::SPOT);
  EXPECT_TRUE(copy.getCastsShadows());
  EXPECT_EQ(copy.getShadowMap(), nullptr);
  char lensType[Camera::kLensTypeSize];
  copy.getLensType(lensType);
  EXPECT_STREQ(lensType, "7");

  LightX other(&scene, "other");
  other.setShadowMap(&map);
  // The target holds a map of its own at this point, so the null pointer below shows that
  // assignment drops it and does not merely skip the source's.
  other = source;
  EXPECT_EQ(other.getIntensity(), 3);
  EXPECT_EQ(other.getShadowMap(), nullptr);
  other.getLensType(lensType);
  EXPECT_STREQ(lensType, "3");  // the camera part goes through copyParams
  // The map was declared after the source and is destroyed before it, so the source must let go of
  // it first.
  source.setShadowMap(nullptr);
}

TEST_F(Lights, LooseCompareIgnoresPlacementAndMapSize) {
  LightX a(&scene, "a"), b(&scene, "b");
  b.localTransform().setTranslation(Vector3(100, 0, 0));
  b.setShadowMapXRes(2048);
  // A difference of 0.0009 in intensity still counts as alike, while the 0.01 tried next does not.
  b.setIntensity(1.0009);
  EXPECT_TRUE(a.looseCompare(&b));
  b.setIntensity(1.01);
  EXPECT_FALSE(a.looseCompare(&b));
  // Put back to the default so that the softness alone decides the last comparison.
  b.setIntensity(1);
  b.setShadowSoftness(5);
  EXPECT_FALSE(a.looseCompare(&b));
}
