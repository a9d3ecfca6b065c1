// The scene API's shared data (presets scene, bevel-profile library, swatch
// backgrounds), its start-up, interruption and whole-scene reads and writes.
#include "app/api/VeskApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/api/SceneInitPresets.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskSceneInit.h"
#include "app/api/VeskSwatchScenes.h"
#include "app/presets/PresetTexts.h"
#include "app/presets/SwatchBackgrounds.h"
#include "core/AFileIO.h"
#include "core/Diagnostics.h"
#include "core/StringsIO.h"
#include "geometry/GeometryInterface.h"
#include "materials/Image.h"
#include "materials/ImageFile.h"
#include "materials/PixelTypes.h"
#include "materials/pixelStorageClass.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/software/SceneRenderHooks.h"
#include "scene/ObjectX.h"
#include "scene/Transform.h"
#include "scene/ObjectXStyle.h"
#include "scene/PresetProfiles.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/VeskInterrupt.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestPaths.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrServiceHooks.h"

using namespace apptest;

namespace {

// Exercises the scene API around one piece of shared state: VeskApiStart builds the presets scene,
// its profile library and the swatch images, and VeskApiFree takes them away. One group of tests
// starts the API, looks presets up by index or name, and checks what is copied into another scene.
// A second group reads built-in texts or small files through a stream into a scene and needs no
// start-up. TearDown frees the shared data after each test, because a start while it still exists
// answers -1 and builds nothing.
class VeskApiTest : public AppTest {
 protected:
  void TearDown() override {
    // This also runs after tests that never started the API or have already freed it, so a free
    // with nothing to free has to be harmless.
    VeskApiFree();
    AppTest::TearDown();
  }
};

// Reads a built-in text into the scene; the stream's status.
int readText(SceneX& into, const char* const* text) {
  // The stream is bound to the scene, so the commands it processes put their objects straight into
  // it.
  StringsIO io(&into);
  int status = io.openInput(text);
  while (status == 0 && io.hasInput()) status = io.processCommand();
  // The first non-zero status, from opening the text or from a command, ends the loop and is the
  // answer; 0 means the text was read to its end.
  return status;
}

std::string scratch(const char* leaf) { return std::string(HALVOREN_TEST_TMP) + "/" + leaf; }

// Binary mode keeps the line ends as given. The temporary stream is closed when the statement
// ends, so the file is complete before a test opens it.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened gives an empty string and no failure, so a caller comparing two
// files must also check that there is text in them.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The order of the arguments sets the direction: (1,0,0) with (0,1,0) gives (0,0,1), and swapped
// it gives (0,0,-1). The winding check on the meshes depends on this.
Vector3 cross(const Vector3& a, const Vector3& b) {
  return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// --- the bevel-profile library ---------------------------------------------

TEST_F(VeskApiTest, TheLibraryListsTheBevelsThenTheSamplesTwoProfiles) {
  ASSERT_EQ(VeskApiStart(), 0);
  // Indexes 0 to 106 are the bevels and 107 and 108 the sample's two profiles, which makes 107 + 2
  // = 109.
  EXPECT_EQ(VeskLibNbProfiles(), 109);
  struct Entry {
    int index;
    const char* name;
  };
  // "Bevel, Medium" stands in the list twice, at 8 with its own outline and at 107 as a library
  // profile that refers to 8. The last two rows lie one past the end and one before the start.
  const Entry entries[] = {
      {0, "Basic, Flat Sides"},         {8, "Bevel, Medium"}, {106, "Wavey"}, {107, "Bevel, Medium"},
      {108, "defaultObjXStyleProfile"}, {109, nullptr},       {-1, nullptr}};
  for (const Entry& e : entries) {
    if (e.name)
      EXPECT_STREQ(VeskLibProfileName(e.index), e.name) << e.index;
    else
      EXPECT_EQ(VeskLibProfileName(e.index), nullptr) << e.index;
  }
  EXPECT_NE(dynamic_cast<ProfileI*>(presetProfile(8)), nullptr);
  auto* library = dynamic_cast<ProfileL*>(presetProfile(107));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->getLibidx(), 8);
  // The name now leads to the library profile, which holds index 8's outline.
  EXPECT_EQ(getPresetsScene()->profile("Bevel, Medium"), library);
  const CompositeCurve2& copied = library->profileGeom()->outlines.data[0];
  const CompositeCurve2& original = presetProfile(8)->profileGeom()->outlines.data[0];
  ASSERT_EQ(copied.curves.count, original.curves.count);
  // The comparison is exact, so the outline has to arrive with the same numbers and no rescaling.
  EXPECT_EQ(copied.curves.data[0].getPoint(1).x, original.curves.data[0].getPoint(1).x);
}

TEST_F(VeskApiTest, ProfileLookUpsFallBackToTheMediumBevel) {
  ASSERT_EQ(VeskApiStart(), 0);
  // The name stands at 8 and at 107, and the lower index is the answer. As 8 is also the fallback,
  // this line cannot tell a hit from a miss; the look-ups of 106 and 108 below do that.
  EXPECT_EQ(VeskLibProfileIdx("Bevel, Medium"), 8);
  EXPECT_EQ(VeskLibProfileIdx("No Such Bevel"), 8);
  EXPECT_EQ(VeskLibProfileIdx(nullptr), 8);
  EXPECT_EQ(VeskLibProfileIdx("Wavey"), 106);
  EXPECT_EQ(VeskLibProfileIdx("defaultObjXStyleProfile"), 108);
  VeskApiFree();
  // Without a library there is no medium bevel to fall back to, so the answer is -1 and not 8.
  EXPECT_EQ(VeskLibProfileIdx("Bevel, Medium"), -1);
  EXPECT_EQ(VeskLibNbProfiles(), 0);
  EXPECT_EQ(VeskLibProfileName(0), nullptr);
}

TEST_F(VeskApiTest, ALibraryProfileIsMadeOnceAndAnExistingOneIsReused) {
  ASSERT_EQ(VeskApiStart(), 0);
  // The constructor enters the profile in the scene, so the count below is 1 although
  // VeskLibProfile has made nothing yet.
  auto* mine = new ProfileI(&scene, VeskLibProfileName(3));
  // The scene is searched by name first: a profile with the name of index 3 is handed back even
  // though it is a plain ProfileI and not a library profile.
  EXPECT_EQ(VeskLibProfile(&scene, 3), mine);
  EXPECT_EQ(scene.profileCount(), 1);

  Profile* made = VeskLibProfile(&scene, 5);
  auto* library = dynamic_cast<ProfileL*>(made);
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library->name(), VeskLibProfileName(5));
  EXPECT_EQ(library->getLibidx(), 5);
  EXPECT_EQ(library->profileGeom()->outlines.count, presetProfile(5)->profileGeom()->outlines.count);
  EXPECT_EQ(VeskLibProfile(&scene, 5), made);
  // One profile made by the test and one by the library call; asking for index 5 again added
  // nothing.
  EXPECT_EQ(scene.profileCount(), 2);
  EXPECT_EQ(VeskLibProfile(&scene, 109), nullptr);
  EXPECT_EQ(VeskLibProfile(nullptr, 5), nullptr);
}

// --- start-up and the shared data's life ---------------------------------

TEST_F(VeskApiTest, ASecondStartChangesNothingAndAStartAfterFreeBuildsAgain) {
  ASSERT_EQ(VeskApiStart(), 0);
  SceneX* presets = getPresetsScene();
  // The pointers are kept so that the refused start can be shown to leave the very same images in
  // place, not equal new ones.
  Image* backgrounds[] = {VeskMaterialSwatchBackground(), VeskLightSwatchBackground(), VeskDirectionSwatchBackground()};
  ASSERT_NE(presets, nullptr);
  EXPECT_EQ(PresetProfiles::presetsScene(), presets);
  const int profiles = presets->profileCount(), objects = presets->objectCount();

  // Both entry points refuse while the presets exist. The unchanged pointer shows that the scene
  // was not replaced, and the unchanged counts that the presets were not read into it a second
  // time.
  EXPECT_EQ(VeskApiStart(), -1);
  EXPECT_EQ(presetsInit(), -1);
  EXPECT_EQ(getPresetsScene(), presets);
  EXPECT_EQ(presets->profileCount(), profiles);
  EXPECT_EQ(presets->objectCount(), objects);
  EXPECT_EQ(VeskMaterialSwatchBackground(), backgrounds[0]);
  EXPECT_EQ(VeskLightSwatchBackground(), backgrounds[1]);
  EXPECT_EQ(VeskDirectionSwatchBackground(), backgrounds[2]);

  VeskApiFree();
  EXPECT_EQ(getPresetsScene(), nullptr);
  // PresetProfiles holds a pointer of its own to the presets scene. If it were not cleared
  // together with the API's, profile look-ups would still lead to the old scene.
  EXPECT_EQ(PresetProfiles::presetsScene(), nullptr);
  EXPECT_EQ(VeskMaterialSwatchBackground(), nullptr);
  EXPECT_EQ(VeskDirectionSwatchBackground(), nullptr);
  ASSERT_EQ(VeskApiStart(), 0);
  ASSERT_NE(getPresetsScene(), nullptr);
  // The same count as after the first start: nothing is left over from the freed data and nothing
  // is missing.
  EXPECT_EQ(getPresetsScene()->profileCount(), profiles);
  EXPECT_NE(VeskLightSwatchBackground(), nullptr);
}

TEST_F(VeskApiTest, ThePresetsAreFoundByName) {
  ASSERT_EQ(VeskApiStart(), 0);
  // The look-ups go by kind as well as by name, so a name that belongs to an ObjectP answers null
  // when an ObjectX is asked for.
  for (const char* name : {"sphere", "lightIcon", "directionIcon"}) {
    EXPECT_NE(presetObjectP(name), nullptr) << name;
    EXPECT_EQ(presetObjectX(name), nullptr) << name;
  }
  ObjectX* sample = presetObjectX("defaultObjXStyleObject");
  ASSERT_NE(sample, nullptr);
  // The sample's style reaches the library's bevel through its own copy.
  EXPECT_EQ(sample->getExtrusionStyle()->getPerimeterProfile(), presetProfile(107));
  unsigned stamp = 0;
  GeometryInterface* mesh = sample->geometry(1, &stamp);
  ASSERT_NE(mesh, nullptr);
  // The sample's face outline has 47 curves, so a count above 47 means more than one element for
  // each curve.
  EXPECT_GT(mesh->elementCount(), 47);
  EXPECT_EQ(presetObjectP("nothing"), nullptr);

  ObjectP* ball = VeskLibObject(&scene, "sphere");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(scene.object("sphere"), ball);
  EXPECT_EQ(ball->getMesh().vertexCount(), presetObjectP("sphere")->getMesh().vertexCount());
  // A name that is not among the presets adds nothing, so the count below still shows the sphere
  // alone.
  EXPECT_EQ(VeskLibObject(&scene, "nothing"), nullptr);
  EXPECT_EQ(scene.objectCount(), 1);
}

TEST_F(VeskApiTest, SceneSetUpAndSwatchScenesFindThePresetsAfterStart) {
  ASSERT_EQ(VeskApiStart(), 0);
  // The caller owns the scenes these functions return. The pointers go out of scope at the end of
  // the test body, before TearDown frees the presets.
  std::unique_ptr<SceneX> bevelled(VeskSceneInit("bevelled", true));
  auto* bevel = dynamic_cast<ProfileL*>(bevelled->profile("Bevel, Medium"));
  ASSERT_NE(bevel, nullptr);
  EXPECT_EQ(bevel->getLibidx(), 8);
  std::unique_ptr<SceneX> ball(VeskRenderballSceneInit("ball", nullptr));
  EXPECT_NE(ball->object("ball"), nullptr);
  std::unique_ptr<SceneX> sample(VeskObjectStyleObjectSceneInit("sample", nullptr));
  auto* sampleObject = dynamic_cast<ObjectX*>(sample->object("oStyleObject"));
  ASSERT_NE(sampleObject, nullptr);
  // The sample brought its face outline and its style along: it has a shape
  // of its own, centred on the world origin.
  ASSERT_NE(sampleObject->getFaceProfile(), nullptr);
  ASSERT_NE(sampleObject->getExtrusionStyle(), nullptr);
  // The copied outline must belong to the new scene. One still belonging to the presets scene
  // would be lost to this scene as soon as VeskApiFree runs.
  EXPECT_EQ(sampleObject->getFaceProfile()->scene(), sample.get());
  const Bounds3 shape = sampleObject->worldBounds();
  ASSERT_FALSE(shape.isNull());
  const Vector3 middle = (shape.minCorner() + shape.maxCorner()) * 0.5;
  EXPECT_NEAR(middle.x, 0, 1e-6);
  EXPECT_NEAR(middle.y, 0, 1e-6);
  EXPECT_NEAR(middle.z, 0, 1e-6);
  // A shape shrunk to a point at the origin would pass the three checks on its middle, so its
  // width is asked for too.
  EXPECT_GT(shape.maxCorner().x - shape.minCorner().x, 80);
  // What came along with it leaves the scene's own grey material alone.
  EXPECT_EQ(materialNames(*sample), "defaultMtl");
  auto* grey = dynamic_cast<MaterialX*>(sample->material("defaultMtl"));
  ASSERT_NE(grey, nullptr);
  EXPECT_TRUE(grey->locked);
  EXPECT_FLOAT_EQ(grey->getDiffuse().g, 0.8f);
  std::unique_ptr<SceneX> arrow(VeskDirectionSceneInit("arrow", nullptr));
  EXPECT_NE(arrow->object("arrow"), nullptr);
}

TEST_F(VeskApiTest, TheStartUpFillsTheApplicationsHooks) {
  // VeskApiStart is not called here: the application's start-up has to do it, as the check for a
  // presets scene further down shows.
  HalvorenStartUp();
  ASSERT_NE(GetAppStringTable(), nullptr);
  EXPECT_STREQ(GetAppStringPtr(71), "Front");
  EXPECT_STREQ(GetAppStringPtr(81), "Save View...");
  EXPECT_STREQ(GetAppStringPtr(247),
               "This %s file was unable to be imported.\rPerhaps the wrong format was selected,\ror the file is of an "
               "unsupported version.");
  EXPECT_EQ(GetAppStringPtr(260), nullptr);

  static int stops = 0;
  // The static lets the callback count without capturing anything. It is set back because it would
  // keep its value if the test ran again in the same process.
  stops = 0;
  app.stopPlaying = [] { ++stops; };
  GlobalGetReadyForModalDialog();
  AdjustMenusForContext();
  // The count runs over both calls above, one stop for each.
  EXPECT_EQ(stops, 2);

  const SceneRenderHooks& hooks = GetSceneRenderHooks();
  ASSERT_NE(hooks.swatchBackground, nullptr);
  // The renderer's hook must hand out the API's own image and not a copy, so the pointers are
  // compared.
  EXPECT_EQ(hooks.swatchBackground(eSwatchBackground::kMaterial), VeskMaterialSwatchBackground());
  EXPECT_EQ(hooks.swatchBackground(eSwatchBackground::kDirection), VeskDirectionSwatchBackground());
  EXPECT_NE(getPresetsScene(), nullptr);
  EXPECT_EQ(GetGLRenderHooks().presetObject("sphere"), presetObjectP("sphere"));
}

// --- the built-in objects --------------------------------------------------

struct MeshRow {
  const char* const* text;
  const char* name;
  // Elements are counted by their number of corners: the sphere's 720 quads and 80 triangles make
  // 800 elements. The property is the one value that the row's elements all have to carry.
  int vertices, textureVertices, normals, quads, triangles, property;
  double low, high, radius;  // the extent in y and the largest distance from the y axis
  bool onUnitSphere;
};

TEST_F(VeskApiTest, TheSphereAndIconsHaveTheirCountsExtentsAndOutwardFaces) {
  const MeshRow rows[] = {
      {presetSphere, "sphere", 762, 781, 762, 720, 80, 0, -1, 1, 1, true},
      {presetLightIcon, "lightIcon", 110, 0, 110, 26, 26, -1, 126.875, 232.5, 19.3, false},
      {presetDirectionIcon, "directionIcon", 110, 0, 110, 26, 26, -1, 126.875, 232.5, 19.3, false},
  };
  for (const MeshRow& row : rows) {
    // A new scene for each row, so that the count of 1 shows the text made its object and nothing
    // else.
    SceneX into("presets");
    ASSERT_EQ(readText(into, row.text), 0) << row.name;
    ASSERT_EQ(into.objectCount(), 1) << row.name;
    auto* object = dynamic_cast<ObjectP*>(into.object(row.name));
    ASSERT_NE(object, nullptr) << row.name;
    EXPECT_EQ(object->getPrimitiveType(), ObjectP::kCustom) << row.name;
    EXPECT_TRUE(object->isEnabled()) << row.name;
    for (int slot = 0; slot < ObjectP::kSlots; ++slot)
      EXPECT_STREQ(object->getMtlListName(slot, true)->name(), "defaultMtl") << row.name;
    const ObjDB& mesh = object->getMesh();
    EXPECT_EQ(mesh.vertexCount(), row.vertices) << row.name;
    EXPECT_EQ(mesh.textureVertexCount(), row.textureVertices) << row.name;
    EXPECT_EQ(mesh.normalCount(), row.normals) << row.name;
    EXPECT_EQ(mesh.elementCount(), row.quads + row.triangles) << row.name;

    // The start values lie far outside the meshes, so the first vertex replaces both. The radius
    // can start at 0 because a distance is not negative.
    double low = 1e9, high = -1e9, radius = 0;
    int offSphere = 0;
    for (int i = 0; i < mesh.vertexCount(); ++i) {
      const Vector3& v = mesh.getVertex(i);
      low = std::min(low, v.y);
      high = std::max(high, v.y);
      radius = std::max(radius, std::hypot(v.x, v.z));
      // The comparison adds 1 for a vertex whose distance from the origin differs from 1 by more
      // than 1e-5. The icons are counted too, but the result is checked for the sphere alone.
      offSphere += std::fabs(v.length() - 1) > 1e-5;
    }
    EXPECT_NEAR(low, row.low, 1e-5) << row.name;
    EXPECT_NEAR(high, row.high, 1e-5) << row.name;
    EXPECT_NEAR(radius, row.radius, 1e-5) << row.name;
    if (row.onUnitSphere) {
      EXPECT_EQ(offSphere, 0) << row.name;
    }

    int quads = 0, triangles = 0, inward = 0, wrongProperty = 0;
    for (int e = 0; e < mesh.elementCount(); ++e) {
      int type, property, nv, nt, nn, group;
      // There is room for eight corners; the elements expected here use three or four.
      int v[8], t[8], n[8];
      mesh.getElement(e, &type, &property, &nv, v, &nt, t, &nn, n, &group);
      quads += nv == 4;
      triangles += nv == 3;
      wrongProperty += property != row.property;
      // The face's winding agrees with the normals its corners carry.
      const Vector3 face =
          cross(mesh.getVertex(v[1]) - mesh.getVertex(v[0]), mesh.getVertex(v[2]) - mesh.getVertex(v[0]));
      Vector3 normals(0, 0, 0);
      for (int c = 0; c < nn; ++c) normals = normals + mesh.getNormal(n[c]);
      // The sign alone matters, so the normals are summed and not averaged. A face vector (0,0,2)
      // with normals adding up to (0,0,3) gives 6 and passes; wound the other way it gives -6.
      // Zero counts as wrong too, which catches faces without area and elements without normals.
      inward += dot(face, normals) <= 0;
    }
    // An element with neither three nor four corners is in neither count, so one of the two would
    // fall short of its row.
    EXPECT_EQ(quads, row.quads) << row.name;
    EXPECT_EQ(triangles, row.triangles) << row.name;
    EXPECT_EQ(wrongProperty, 0) << row.name;
    EXPECT_EQ(inward, 0) << row.name;
  }
}

// A library whose index 8 is the medium bevel, as the sample's library
// profile expects.
class VeskApiSampleTest : public VeskApiTest {
 protected:
  void SetUp() override {
    VeskApiTest::SetUp();
    // A profile's index is its place in the order of creation, so eight others have to be made
    // before the medium bevel to put it at index 8.
    for (int i = 0; i < 9; ++i) {
      auto* profile = new ProfileI(&library, i == 8 ? "Bevel, Medium" : ("bevel " + std::to_string(i)).c_str());
      CompositeCurve2 outline;
      Curve2 piece;
      // The outline climbs from y = 0 to 100 and stands out to x = 17.5 between. Its point 2 is
      // (17.5, 82.5), which the test looks for later in the library profile.
      for (const Vector2& p : {Vector2(0, 0), Vector2(17.5, 17.5), Vector2(17.5, 82.5), Vector2(0, 100)})
        piece.appendPoint(p);
      outline.curves.add(piece);
      outline.verifyFlags();
      profile->profileGeom()->outlines.add(outline);
    }
    // This takes the place that the presets scene has after VeskApiStart, so the sample's text can
    // be read without starting the API.
    PresetProfiles::install(&library);
  }
  void TearDown() override {
    // The library is a member of the fixture and goes when the fixture does. The installed pointer
    // has to be cleared before that, or it would lead later tests to a destroyed scene.
    PresetProfiles::install(nullptr);
    VeskApiTest::TearDown();
  }
  SceneX library{"library"};
};

TEST_F(VeskApiSampleTest, TheObjectStyleSampleReadsWithItsSettingsAndBuildsAMesh) {
  // The start-up puts the library's default bevel in before the text.
  ASSERT_NE(VeskLibProfile(&scene, 8), nullptr);
  ASSERT_EQ(readText(scene, presetObjectStyleObject), 0);
  auto* style = dynamic_cast<ObjectXStyle*>(scene.objectStyle("defaultObjXStyle"));
  ASSERT_NE(style, nullptr);
  EXPECT_STREQ(style->perimeterProfileTag().name(), "Bevel, Medium");
  EXPECT_EQ(style->getParts(), ObjectXStyle::kAllParts);
  EXPECT_DOUBLE_EQ(style->getDepth(), 20);
  EXPECT_DOUBLE_EQ(style->getPullBackDistance(), 0.1);
  EXPECT_DOUBLE_EQ(style->getPerimeterXScale(), 1);
  EXPECT_TRUE(style->getTrackProfile() && style->getTrackProperties() && style->getTrackXScale());
  EXPECT_EQ(style->getMitreMethod(), ObjectXStyle::kFast);
  ASSERT_NE(style->getPerimeterProperty(0), nullptr);

  auto* bevel = dynamic_cast<ProfileL*>(scene.profile("Bevel, Medium"));
  ASSERT_NE(bevel, nullptr);
  EXPECT_EQ(bevel->getLibidx(), 8);
  // The value 82.5 comes from the fixture's index 8, so the library profile took its outline from
  // the installed library.
  EXPECT_EQ(bevel->profileGeom()->outlines.data[0].curves.data[0].getPoint(2).y, 82.5);
  auto* face = dynamic_cast<ProfileI*>(scene.profile("defaultObjXStyleProfile"));
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->profileGeom()->outlines.count, 1);
  const CompositeCurve2& outline = face->profileGeom()->outlines.data[0];
  // The field holds flag bits; the mask leaves other bits out of the comparison.
  EXPECT_EQ(outline.closed & CompositeCurve2::kClosed, CompositeCurve2::kClosed);
  ASSERT_EQ(outline.curves.count, 47);
  for (int i = 0; i < outline.curves.count; ++i) EXPECT_EQ(outline.curves.data[i].type, Curve2::kBezier) << i;
  // The outline is centred where the object's origin is.
  Bounds2 box;
  // The box takes in the control points of the Bezier curves, which may lie outside the drawn
  // line. It can therefore be larger than the outline, and its middle has to agree within 0.5 and
  // no closer.
  for (int i = 0; i < outline.curves.count; ++i)
    for (int k = 0; k < outline.curves.data[i].points(); ++k)
      box.expand(outline.curves.data[i].getPoint(k).x, outline.curves.data[i].getPoint(k).y);
  EXPECT_NEAR((box.minX + box.maxX) / 2, 1.028885, 0.5);
  EXPECT_NEAR((box.minY + box.maxY) / 2, 6.9482, 0.5);

  auto* object = dynamic_cast<ObjectX*>(scene.object("defaultObjXStyleObject"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getExtrusionStyle(), style);
  EXPECT_EQ(object->getFaceProfile(), face);
  EXPECT_DOUBLE_EQ(object->getFlatnessPreview(), 3);
  EXPECT_DOUBLE_EQ(object->getFlatnessRender(), 0.5);
  EXPECT_DOUBLE_EQ(object->getHardShadingAngle(), 40);
  EXPECT_EQ(scene.selectedCount(), 1);
  EXPECT_EQ(scene.selected(0), object);
  Transform& t = object->localTransform();
  // The translation is the outline's middle in x with its sign turned: 1.028885 - 1.028885 = 0,
  // which centres the shape on the origin.
  EXPECT_NEAR(t.translation().x, -1.028885, 1e-9);
  EXPECT_NEAR(t.origin().y, 6.9482, 1e-9);
  // Close to half of the style's depth of 20, on the negative side.
  EXPECT_NEAR(t.origin().z, -9.99951, 1e-9);

  unsigned stamp = 0;
  GeometryInterface* mesh = object->geometry(1, &stamp);
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->elementCount(), 47);
  const Bounds3 bounds = object->localBounds(1);
  ASSERT_FALSE(bounds.isNull());
  // The extent in z matches the depth of 20 set in the style, so the bevel adds nothing to the
  // thickness.
  EXPECT_NEAR(bounds.maxCorner().z - bounds.minCorner().z, 20, 0.5);
}

// --- the swatch backgrounds ------------------------------------------------

TEST_F(VeskApiTest, TheSwatchBackgroundsAreGreyPicturesOfTheirSizes) {
  struct Row {
    eSwatchBackground kind;
    int size;
    // A pixel and what it shows.
    int x, y, low, high;
  };
  const Row rows[] = {
      {eSwatchBackground::kMaterial, 50, 25, 28, 230, 255},   // the window in the back wall
      {eSwatchBackground::kMaterial, 50, 25, 2, 60, 140},     // the floor
      {eSwatchBackground::kLight, 50, 0, 49, 0, 60},          // the dark backdrop
      {eSwatchBackground::kDirection, 45, 22, 22, 255, 255},  // the disc
      {eSwatchBackground::kDirection, 45, 0, 0, 200, 230},    // the ground
  };
  for (const Row& row : rows) {
    const SwatchBackgroundTable table = swatchBackgroundTable(row.kind);
    ASSERT_EQ(table.size, row.size);
    ASSERT_EQ(table.bytes.size(), static_cast<size_t>(row.size * row.size));
    // The table is stored row after row: for the window, x 25 and y 28 give 28 * 50 + 25 = 1425.
    // Row 0 is the bottom of the picture, as the floor is found at row 2 and the window above it
    // at row 28.
    const int grey = table.bytes[row.y * row.size + row.x];
    EXPECT_GE(grey, row.low) << static_cast<int>(row.kind) << " " << row.x << "," << row.y;
    EXPECT_LE(grey, row.high) << static_cast<int>(row.kind) << " " << row.x << "," << row.y;
  }
  // The light backdrop has its bright bands.
  const SwatchBackgroundTable light = swatchBackgroundTable(eSwatchBackground::kLight);
  EXPECT_GT(*std::max_element(light.bytes.begin(), light.bytes.end()), 180);

  ASSERT_EQ(VeskApiStart(), 0);
  const std::pair<Image*, eSwatchBackground> images[] = {
      {VeskMaterialSwatchBackground(), eSwatchBackground::kMaterial},
      {VeskLightSwatchBackground(), eSwatchBackground::kLight},
      {VeskDirectionSwatchBackground(), eSwatchBackground::kDirection}};
  for (const auto& [image, kind] : images) {
    ASSERT_NE(image, nullptr);
    const SwatchBackgroundTable table = swatchBackgroundTable(kind);
    ASSERT_EQ(image->format(), Image::kRGB8Bit);
    ASSERT_EQ(image->width, table.size);
    ASSERT_EQ(image->height, table.size);
    std::vector<RGB8Bit> scan(table.size);
    int mismatches = 0;
    for (int y = 0; y < table.size; ++y) {
      // The image's scan y is compared with the table's row y, so both must count their rows from
      // the same side; a picture turned upside down would show up as mismatches.
      image->storageAs<RGB8Bit>()->getScan(y, scan.data());
      for (int x = 0; x < table.size; ++x) {
        const unsigned char g = table.bytes[y * table.size + x];
        // One grey byte has to come back in all three channels, 200 as (200,200,200). Mismatches
        // are counted so that a wrong picture gives one failure and not thousands.
        mismatches += !(scan[x] == RGB8Bit{g, g, g});
      }
    }
    EXPECT_EQ(mismatches, 0) << static_cast<int>(kind);
  }
  SceneX* unusedScene = nullptr;
  Image *material = nullptr, *light2 = nullptr;
  getAPIGlobals(&unusedScene, &material, &light2);
  EXPECT_EQ(material, VeskMaterialSwatchBackground());
  EXPECT_EQ(light2, VeskLightSwatchBackground());
}

// --- interruption ----------------------------------------------------------

TEST_F(VeskApiTest, InterruptionAsksTheYieldFunctionWhenThereIsOne) {
  // The yield function is state shared beyond this test, so one left installed would be called
  // here and blur the check of the plain flag.
  VeskSetYieldFunction(nullptr, nullptr);
  VeskSetInterrupted(true, 7);
  // Without a yield function the two numbers have no effect and the answer is the flag itself.
  EXPECT_TRUE(VeskIsInterrupted(3, 4));
  EXPECT_EQ(VeskInterruptError(), 7);
  VeskSetInterrupted(false, 0);
  EXPECT_FALSE(VeskIsInterrupted(0, 0));

  struct Seen {
    int calls = 0, a = 0, b = 0;
  } seen;
  {
    // The callback captures nothing and reaches the record through the data pointer given to the
    // scope. It raises the interrupt in its second call.
    VeskYieldScope scope(
        [](void* data, int a, int b) {
          auto* s = static_cast<Seen*>(data);
          *s = {s->calls + 1, a, b};
          if (s->calls == 2) VeskSetInterrupted(true, -10000);
        },
        &seen);
    EXPECT_FALSE(VeskIsInterrupted(5, 9));
    // The flag is read after the yield function has run, so an interrupt raised during a call is
    // already the answer of that same call. The first call, with 5 and 9, found it still down.
    EXPECT_TRUE(VeskIsInterrupted(6, 9));
  }
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(seen.a, 6);
  EXPECT_EQ(seen.b, 9);
  EXPECT_EQ(VeskInterruptError(), -10000);
  // The end of the scope has put back what was there before, which was no function.
  EXPECT_EQ(VeskGetYieldFunction(), nullptr);
  // The flag stays raised until someone clears it.
  EXPECT_TRUE(VeskIsInterrupted(0, 0));
  // The flag outlives the test, so leaving it up would make later work look interrupted.
  VeskSetInterrupted(false, 0);
}

// --- whole scenes ----------------------------------------------------------

const char kCutShortBlock[] =
    "name \"cut\"\n"
    "begin MaterialX\n name \"defaultMtl\"\nend MaterialX\n"
    "begin ObjectXStyle\n name \"defaultObjXStyle\"\nend ObjectXStyle\n"
    "begin ObjectP\n name \"ball\"\n parent \"holder\"\n primitiveType SPHERE\nend ObjectP\n"
    "begin Group\n name \"holder\"\n";

TEST_F(VeskApiTest, ABlockWithoutItsEndLineReadsWithItsSpecialMembersLocked) {
  const std::string path = scratch("cut-short.scene");
  writeFile(path, kCutShortBlock);
  for (const bool given : {false, true}) {
    // A new file stream for each pass, because the first pass has used up its input.
    AFileSpec file(path.c_str(), 0, 0);
    AFileIO io(nullptr, false);
    ASSERT_EQ(io.openInput(&file), 0);
    auto mine = std::make_unique<SceneX>("mine");
    SceneX* read = VeskSceneRead(io, given ? mine.get() : nullptr);
    ASSERT_NE(read, nullptr) << given;
    // A scene made by the read belongs to the caller. In the other pass the read answers the scene
    // that mine already owns, and a second owner would delete it twice.
    std::unique_ptr<SceneX> owned(given ? nullptr : read);
    EXPECT_EQ(read == mine.get(), given);
    EXPECT_EQ(io.stackDepth(), 1) << "the stream keeps nothing of the scene";
    // The name line applies to a scene handed in as well, so "mine" has become "cut".
    EXPECT_STREQ(read->getName(), "cut");
    EXPECT_TRUE(read->material("defaultMtl")->locked);
    EXPECT_TRUE(read->objectStyle("defaultObjXStyle")->locked);
    auto* ball = dynamic_cast<ObjectP*>(read->object("ball"));
    ASSERT_NE(ball, nullptr);
    // The parent read after its child is attached although the block never closed.
    auto* holder = dynamic_cast<DAGNode*>(read->group("holder"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(ball->parent(), holder);
  }
}

TEST_F(VeskApiTest, AClosedBlockEndsTheReadWhereItCloses) {
  const std::string path = scratch("closed-block.scene");
  writeFile(path, "name \"first\"\nbegin ObjectP\n name \"a\"\nend ObjectP\nend SceneX\nname \"second\"\n");
  AFileSpec file(path.c_str(), 0, 0);
  AFileIO io(nullptr, false);
  ASSERT_EQ(io.openInput(&file), 0);
  std::unique_ptr<SceneX> read(VeskSceneRead(io, nullptr));
  ASSERT_NE(read, nullptr);
  // Had the read gone on past the closing line, the next name line would have changed this to
  // "second".
  EXPECT_STREQ(read->getName(), "first");
  EXPECT_TRUE(io.hasInput());
  // No special members: nothing to lock, nothing made.
  EXPECT_EQ(read->materialCount(), 0);
}

TEST_F(VeskApiTest, AFailingLineAlertsAnswersNullAndDeletesOnlyASceneItMade) {
  app.SetQuiet(true);  // the alerts go to the diagnostics
  const std::string path = scratch("bad-block.scene");
  writeFile(path, "name \"bad\"\nbegin ObjectP\n name \"a\"\nend ObjectP\nbegin NoSuchKind\n x 1\nend NoSuchKind\n");
  for (const bool given : {false, true}) {
    AFileSpec file(path.c_str(), 0, 0);
    AFileIO io(nullptr, false);
    ASSERT_EQ(io.openInput(&file), 0);
    SceneX mine("mine");
    DiagnosticsCapture capture;
    // The answer is null even when the caller gave a scene, so the caller has to keep its own
    // pointer to it.
    EXPECT_EQ(VeskSceneRead(io, given ? &mine : nullptr), nullptr) << given;
    EXPECT_EQ(io.stackDepth(), 1);
    // The stream's own message first, then the file's.
    ASSERT_EQ(capture.messages().size(), 2u) << given;
    EXPECT_NE(capture.messages()[0].find("<<begin>>"), std::string::npos) << capture.messages()[0];
    // The alert shows the file's leaf name and not the whole path it was opened with.
    EXPECT_EQ(capture.messages()[1], "Error loading scene data in file:\r  bad-block.scene") << given;
    // The caller's scene is still whole (the sanitizer would see it freed).
    if (given) {
      // Object "a" was complete before the unknown block began and stays in the scene: a failed
      // read does not undo what it has already added.
      EXPECT_NE(mine.object("a"), nullptr);
    }
  }
}

TEST_F(VeskApiTest, ASceneFileWrittenReadsBackTheSame) {
  auto* style = new ObjectXStyle(&scene, "defaultObjXStyle", ObjectXStyle::kAllParts);
  style->setDepth(35);
  material("defaultMtl");
  new Group(&scene, "holder");
  ObjectP* ball = object("ball");
  ball->setPrimitiveType(ObjectP::kSphere);
  ball->updatePrimValsBasedOnStupidParameterMismatch();
  // The parent is given by name, and the group of that name has been made above.
  ball->setParent("holder");
  ball->localTransform().setTranslation(Vector3(1.5, -2, 40));
  scene.determineUsedMembers(1);

  const std::string first = scratch("round-trip-1.scene"), second = scratch("round-trip-2.scene");
  AFileSpec firstFile(first.c_str(), 0, 0), secondFile(second.c_str(), 0, 0);
  ASSERT_EQ(VeskSceneWrite(&firstFile, &scene), 0);
  std::unique_ptr<SceneX> read(VeskSceneRead(&firstFile));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->material("defaultMtl")->locked);
  EXPECT_TRUE(read->objectStyle("defaultObjXStyle")->locked);
  EXPECT_DOUBLE_EQ(dynamic_cast<ObjectXStyle*>(read->objectStyle("defaultObjXStyle"))->getDepth(), 35);
  // Repeats on the scene read back the step that came before the first write, so both files are
  // written from scenes prepared in the same way.
  read->determineUsedMembers(1);
  ASSERT_EQ(VeskSceneWrite(&secondFile, read.get()), 0);
  const std::string text = readFile(first);
  // Two unreadable files would both come back as empty strings and compare equal, so the text has
  // to hold something known first.
  EXPECT_NE(text.find("ball"), std::string::npos);
  // The files must agree byte for byte, so numbers have to survive being written, read and written
  // again.
  EXPECT_EQ(readFile(second), text);

  // The stream form writes the same lines.
  const std::string third = scratch("round-trip-3.scene");
  AFileSpec thirdFile(third.c_str(), 0, 0);
  {
    // The file form opens and closes for itself, while here the caller does both. The output is
    // closed before the file is read back, so the comparison sees it complete.
    AFileIO io(read.get(), false);
    ASSERT_EQ(io.openOutput(&thirdFile), 0);
    EXPECT_EQ(VeskSceneWrite(io, read.get()), 0);
    EXPECT_EQ(io.closeOutput(), 0);
  }
  EXPECT_EQ(readFile(third), text);
}

TEST_F(VeskApiTest, AFileReadStopsAtItsEndMarker) {
  const std::string path = scratch("end-marker.scene");
  // What follows the marker is no scene line, so it shows whether the read went on too far.
  writeFile(path, "name \"marked\"\nbegin MaterialX\n name \"defaultMtl\"\nend MaterialX\n**EndOfStream**\nrubbish\n");
  AFileSpec file(path.c_str(), 0, 0);
  std::unique_ptr<SceneX> read(VeskSceneRead(&file));
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->getName(), "marked");
  EXPECT_TRUE(read->material("defaultMtl")->locked);
}

TEST_F(VeskApiTest, AFileThatCannotBeReadOrWrittenAnswersFailure) {
  const std::string bad = scratch("bad-file.scene");
  writeFile(bad, "name \"x\"\nbegin NoSuchKind\nend NoSuchKind\n");
  AFileSpec badFile(bad.c_str(), 0, 0);
  EXPECT_EQ(VeskSceneRead(&badFile), nullptr);
  const std::string missing = scratch("no-such-folder/missing.scene");
  AFileSpec missingFile(missing.c_str(), 0, 0);
  EXPECT_EQ(VeskSceneRead(&missingFile), nullptr);
  EXPECT_EQ(VeskSceneRead(nullptr), nullptr);
  // The folder does not exist, so the file cannot be created and the status has to be non-zero.
  EXPECT_NE(VeskSceneWrite(&missingFile, &scene), 0);
  EXPECT_NE(VeskSceneWrite(&badFile, nullptr), 0);
  // Null is accepted and does nothing; the next line hands over a scene from the heap, which the
  // call then frees.
  VeskSceneDispose(nullptr);
  VeskSceneDispose(new SceneX("gone"));
}

TEST_F(VeskApiTest, MissingImagesAreNotSearchedForWhileTheSceneManagerIsQuiet) {
  auto* file = new ImageFile(&scene, "lost");
  // The image's path lies in a folder that is not there, so the file is certain to be missing.
  const std::string path = scratch("no-such-folder/lost.jpg");
  file->setFSpec(AFileSpec(path.c_str(), 0, 0));
  static int searches = 0;
  searches = 0;
  const MaterialServices::LocateFn locate = [](char*, AFileSpec&, qrPicture**) {
    ++searches;
    return -3;  // the user gives up the search
  };
  app.AdoptSceneManager(new TorvaSceneManager);
  app.SetQuiet(true);
  // Starts as true, so the false found at the end must have been written by the check.
  bool located = true;
  // A quiet check answers 0 although the image is still missing, so 0 does not mean that the
  // images were found.
  EXPECT_EQ(VeskCheckImageMaps(&scene, locate, &located, true, nullptr), 0);
  EXPECT_EQ(searches, 0);
  app.SetQuiet(false);
  // The locator's -3 reaches the caller as -1, after a single search.
  EXPECT_EQ(VeskCheckImageMaps(&scene, locate, &located, true, nullptr), -1);
  EXPECT_EQ(searches, 1);
  EXPECT_FALSE(located);
}

}  // namespace
