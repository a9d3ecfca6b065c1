// Materials as scene members: defaults and setters, the scene-file block,
// map references, the hidden-line fill material, comparison, the missing-map
// queries and copying between scenes.
#include <gtest/gtest.h>

#include <string>

#include "core/Registry.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "materials/PixelTypes.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrColor.h"

namespace {

// MaterialX is registered before each test, so scene text holding a MaterialX block can be read
// whichever test runs first.
class MaterialXTest : public ::testing::Test {
 protected:
  void SetUp() override { MaterialX::registerKind(); }

  // Reads a material's block into a scene and answers the material.
  static MaterialX* readInto(SceneX& scene, const std::string& block, int* problems = nullptr) {
    // The material is looked up as the last one in the scene, so a block should hold one material.
    // A last material of another class gives null through the cast, which is why callers check the
    // result.
    const int n = readSceneText(scene, block, nullptr);
    if (problems) *problems = n;
    return dynamic_cast<MaterialX*>(scene.material(scene.materialCount() - 1));
  }

  // The scene belongs to the fixture and outlives the test body, so materials declared as locals
  // are destroyed before it. Members made with new are left to the scene unless a test deletes
  // them.
  SceneX scene;
};

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST_F(MaterialXTest, DefaultsAndSetters) {
  MaterialX m(&scene, "m");
  // 14 is the bits 2, 4 and 8. Other tests start from this value and turn bits on or off from
  // there.
  EXPECT_EQ(m.getFlags(), 14u);
  EXPECT_EQ(m.getStyle(), MaterialX::STANDARD);
  double e, s;
  m.getSpecular(&e, &s);
  EXPECT_EQ(e, 80.0);
  EXPECT_EQ(s, 0.2);
  EXPECT_FLOAT_EQ(m.getDiffuse().r, 0.8f);
  EXPECT_FLOAT_EQ(m.getAmbient().a, 1.0f);
  EXPECT_FLOAT_EQ(m.getDiffuse2().a, 0.0f);
  EXPECT_FALSE(m.isOpaque());
  m.setLineWidth(3.0);
  m.setLineWidth2(5.0);
  // The half widths are derived from the full widths: 3 gives 1.5 and 5 gives 2.5.
  EXPECT_EQ(m.getHalfLineWidth(), 1.5);
  EXPECT_EQ(m.getHalfLineWidth2(), 2.5);
  // A name binds and leaves the switch; null unbinds and clears it.
  m.setFlags(m.getFlags() | MaterialX::kColorMapFlag);
  m.setColorMap("tex");
  EXPECT_TRUE(m.getFlags() & MaterialX::kColorMapFlag);
  m.setColorMap(nullptr);
  EXPECT_FALSE(m.getFlags() & MaterialX::kColorMapFlag);
  m.setFlags(m.getFlags() | MaterialX::kSpecularMapFlag);
  m.setSpecularMap(nullptr);
  EXPECT_FALSE(m.getFlags() & MaterialX::kSpecularMapFlag);
  m.setHiddenFillColor(qrColor(65535, 0, 32768, qrColor::eRGB));
  // The channels of qrColor are 16 bits wide and are divided by 65535, not 65536, so 32768 becomes
  // 0.5000076 rather than 0.5. Alpha comes out as 1.
  EXPECT_FLOAT_EQ(m.getHiddenFillColor().b, static_cast<float>(32768 / 65535.0));
  EXPECT_FLOAT_EQ(m.getHiddenFillColor().a, 1.0f);
  EXPECT_EQ(SurfaceMaterial::of(&m), &m);
  EXPECT_EQ(m.materialStyle(), 0);
}

// Values are chosen away from the defaults, so a setting the writer leaves out or the reader skips
// shows up as a default in the second scene.
TEST_F(MaterialXTest, BlockRoundTripsEverySetting) {
  auto* m = new MaterialX(&scene, "shiny one");
  // The maps exist under these names before the material refers to them, so its references are
  // bound when the block is written. An unbound map would leave its lines out.
  for (const char* n : {"c", "s", "r", "t", "b"}) new ImageMap(&scene, n);
  m->setColorMap("c");
  m->setSpecularMap("s");
  m->setReflectionMap("r");
  m->setTransparencyMap("t");
  m->setBumpMap("b");
  // The sum is 1267. Bits 4 and 8, which are on in the default 14, are left out, so the reader has
  // to turn them off and cannot pass by keeping its defaults.
  m->setFlags(1 | 2 | 16 | 32 | 64 | 128 | 1024);
  m->setStyle(MaterialX::HIDDENLINE);
  m->setAmbient(Color(0.1f, 0.2f, 0.3f, 0.0f));
  m->setDiffuse(Color(0.4f, 0.5f, 0.6f, 1.0f));
  m->setSpecular(12.5, 0.75);
  m->setTransparency(0.25);
  m->setReflectivity(0.5);
  m->setBumpHeight(2.0);
  m->setLineWidth(3.0);
  m->setLineWidth2(4.0);
  m->setRespondToLighting(false);
  m->setThickenSilhouette(false);
  m->setUseHiddenFillMaterial(true);
  m->setHiddenFillColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
  const std::string text = stateText(*m, true);

  SceneX back;
  // The second scene gets maps of the same names, so the references in the block have something to
  // bind to there.
  for (const char* n : {"c", "s", "r", "t", "b"}) new ImageMap(&back, n);
  int problems = -1;
  MaterialX* r = readInto(back, text, &problems);
  EXPECT_EQ(problems, 0) << text;
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->name(), "shiny one");
  EXPECT_EQ(r->getFlags(), m->getFlags()) << text;
  EXPECT_EQ(r->getStyle(), MaterialX::HIDDENLINE);
  EXPECT_FLOAT_EQ(r->getDiffuse().g, 0.5f);
  EXPECT_FLOAT_EQ(r->getAmbient().b, 0.3f);
  double e, s;
  r->getSpecular(&e, &s);
  EXPECT_EQ(e, 12.5);
  EXPECT_EQ(s, 0.75);
  EXPECT_EQ(r->getTransparency(), 0.25);
  EXPECT_EQ(r->getReflectivity(), 0.5);
  EXPECT_EQ(r->getBumpHeight(), 2.0);
  EXPECT_EQ(r->getLineWidth(), 3.0);
  EXPECT_EQ(r->getHalfLineWidth2(), 2.0);
  EXPECT_FALSE(r->getRespondToLighting());
  EXPECT_FALSE(r->getThickenSilhouette());
  EXPECT_TRUE(r->getUseHiddenFillMaterial());
  EXPECT_FLOAT_EQ(r->getHiddenFillColor().a, 0.4f);
  // The maps are compared by address with those of the second scene: a reference is written as a
  // name and bound again where it is read, so it must not lead back to the first scene.
  EXPECT_EQ(r->getColorMap(), back.imageMap("c"));
  EXPECT_EQ(r->getSpecularMap(), back.imageMap("s"));
  EXPECT_EQ(r->getReflectionMap(), back.imageMap("r"));
  EXPECT_EQ(r->getTransparencyMapMember(), back.imageMap("t"));
  EXPECT_EQ(r->getBumpMap(), back.imageMap("b"));
  // Written again, the block is the same text.
  EXPECT_EQ(stateText(*r, true), text);
}

// A lower-case word, an unknown word and a word with a trailing space all fail to match, so the
// lookup is exact. The material is still made, with the standard style.
TEST_F(MaterialXTest, StyleWordsOutsideTheTableReadAsStandard) {
  for (const char* word : {"cartoon", "SPARKLY", "ABSOLUTE "}) {
    SceneX back;
    const std::string block = std::string("begin MaterialX\n style \"") + word + "\"\nend MaterialX\n";
    MaterialX* r = readInto(back, block);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getStyle(), MaterialX::STANDARD) << word;
  }
  // A word from the table must still take effect. Without this half, a reader that ignored the
  // style line would pass.
  SceneX back;
  MaterialX* r = readInto(back, "begin MaterialX\n style \"SHADOW_CATCHER\"\nend MaterialX\n");
  EXPECT_EQ(r->getStyle(), MaterialX::SHADOW_CATCHER);
}

// Reflectivity and bump height are written together with their maps. Here neither map is bound, so
// 0.7 and 3.0 are lost on the way through the text and read back as 0.
TEST_F(MaterialXTest, UnboundMapsWriteOnlyTheirSwitches) {
  auto* m = new MaterialX(&scene, "m");
  m->setFlags(m->getFlags() | MaterialX::kColorMapFlag);
  m->setReflectivity(0.7);
  m->setBumpHeight(3.0);
  // The scene holds no map of this name. The reference keeps the name but counts as unbound, just
  // like one that was not set.
  m->setReflectionMap("nowhere");
  const std::string text = stateText(*m, true);
  EXPECT_FALSE(contains(text, "colorMap \""));
  EXPECT_TRUE(contains(text, "colorMapFlag 1"));
  EXPECT_FALSE(contains(text, "reflectivity"));
  EXPECT_FALSE(contains(text, "bumpMap \""));
  SceneX back;
  MaterialX* r = readInto(back, text);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->getFlags() & MaterialX::kColorMapFlag);
  EXPECT_EQ(r->getColorMap(), nullptr);
  EXPECT_EQ(r->getReflectivity(), 0.0);
  EXPECT_EQ(r->getBumpHeight(), 0.0);
}

// Lines take effect in the order they stand. From the default 14, three switch lines clear their
// bits, the ambient line turns its own switch on, and colorMapFlag 0 follows the colorMap line, so
// the ambient switch alone is left.
TEST_F(MaterialXTest, ValueLinesSetSwitchesAndSwitchLinesHaveTheLastWord) {
  SceneX back;
  MaterialX* r = readInto(back,
                          "begin MaterialX\n diffuseFlag 0\n specularFlag 0\n transparencyFlag 0\n"
                          " ambient 0.5 0.5 0.5\n colorMap \"later\"\n colorMapFlag 0\n end MaterialX\n");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getFlags(), static_cast<unsigned>(MaterialX::kAmbientFlag));
  // The ambient line holds three numbers, and the alpha read with them is 0, not the default 1.
  EXPECT_FLOAT_EQ(r->getAmbient().a, 0.0f);
  // The map keyword bound forward; the later switch line turned the map off.
  EXPECT_EQ(r->getColorMap(), nullptr);
  // The name read earlier waits in the scene's registry. A map made later under that name is bound
  // at once, the binding follows the map through a rename, and deleting the map leaves null rather
  // than a dangling pointer.
  auto* later = new ImageMap(&back, "later");
  EXPECT_EQ(r->getColorMap(), later);
  later->rename("renamed");
  EXPECT_EQ(r->getColorMap(), later);
  delete later;
  EXPECT_EQ(r->getColorMap(), nullptr);
}

// Neither nan nor a word is accepted as a number, so transparency and line width keep their
// defaults of 0 and 1. A line cut short is used as far as it goes: specular 5 sets the first value
// and leaves the second at 0.2.
TEST_F(MaterialXTest, BadNumbersAreReportedAndLeaveTheValue) {
  SceneX back;
  int problems = 0;
  MaterialX* r =
      readInto(back, "begin MaterialX\n transparency nan\n lineWidth x\n specular 5\nend MaterialX\n", &problems);
  ASSERT_NE(r, nullptr);
  // Each bad line is reported (a word left on it may be reported too).
  EXPECT_GE(problems, 3);
  EXPECT_EQ(r->getTransparency(), 0.0);
  EXPECT_EQ(r->getLineWidth(), 1.0);
  double e, s;
  r->getSpecular(&e, &s);
  EXPECT_EQ(e, 5.0);
  EXPECT_EQ(s, 0.2);
}

// A new material has ambient alpha 1, but reading its block gives 0. That one channel makes the
// loose comparison fail, and putting it back to 1 is enough to make the two alike again.
TEST_F(MaterialXTest, ReadAmbientAlphaSetsADefaultMaterialApart) {
  MaterialX fresh(&scene, "fresh");
  SceneX back;
  MaterialX* r = readInto(back, stateText(fresh, true));
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->looseCompare(fresh));
  Color a = r->getAmbient();
  a.a = 1.0f;
  r->setAmbient(a);
  EXPECT_TRUE(r->looseCompare(fresh));
}

// The map references of a new material carry the name "unnamed" in the scene's registry, so a map
// really called that is bound to them. Setting a map to null gives a reference outside that
// registry, which stays unbound. The null has to be set before the map is made for the test to
// show this.
TEST_F(MaterialXTest, AMapNamedUnnamedBindsOnlyTheScenesOwnUnnamedReferences) {
  MaterialX m(&scene, "m");
  m.setSpecularMap(nullptr);
  auto* unnamed = new ImageMap(&scene, "unnamed");
  EXPECT_EQ(m.getColorMap(), unnamed);
  EXPECT_EQ(m.getBumpMap(), unnamed);
  EXPECT_EQ(m.getSpecularMap(), nullptr);
}

// A fill material is handed out when the style is HIDDENLINE and the use switch is on; either one
// alone gives null. It is made on the first request as a second member of the scene and returned
// again on later requests.
TEST_F(MaterialXTest, FillMaterialIsMadeOnceAndDroppedWithTheColour) {
  auto* m = new MaterialX(&scene, "ink");
  m->setStyle(MaterialX::HIDDENLINE);
  m->setHiddenFillColor(Color(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(m->getFillMaterial(), nullptr);
  m->setUseHiddenFillMaterial(true);
  MaterialX* fill = m->getFillMaterial();
  ASSERT_NE(fill, nullptr);
  // The name is the owner's name with a suffix. The fill takes the ABSOLUTE style and the fill
  // colour as its diffuse colour, but with alpha 0 even though the colour was set with alpha 1.
  EXPECT_STREQ(fill->name(), "ink_fill_HALVOREN");
  EXPECT_EQ(fill->getStyle(), MaterialX::ABSOLUTE);
  EXPECT_FLOAT_EQ(fill->getDiffuse().g, 0.5f);
  EXPECT_FLOAT_EQ(fill->getDiffuse().a, 0.0f);
  EXPECT_EQ(m->getFillMaterial(), fill);
  EXPECT_EQ(scene.materialCount(), 2);
  // Changing the style keeps it; the same colour again still drops it.
  m->setStyle(MaterialX::STANDARD);
  EXPECT_EQ(m->getFillMaterial(), nullptr);
  EXPECT_EQ(scene.materialCount(), 2);
  m->setStyle(MaterialX::HIDDENLINE);
  // The setter drops the fill without comparing colours. Pointers from an earlier getFillMaterial
  // call are dangling after this, and the next call makes a new fill under the same name, which is
  // free again.
  m->setHiddenFillColor(Color(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(scene.materialCount(), 1);
  MaterialX* again = m->getFillMaterial();
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(again->name(), "ink_fill_HALVOREN");
  // The fill is not marked used, so a purge takes it.
  scene.deleteUnusedMembers(0);
  EXPECT_EQ(scene.materialCount(), 0);
}

// The suffix is 14 characters long, so the 255 letters of the owner's name are cut to 241 before
// it is added, and the result is again 255 long.
TEST_F(MaterialXTest, FillNameNeverTakesAnotherMembersName) {
  const std::string longName(255, 'm');
  auto* m = new MaterialX(&scene, longName.c_str());
  auto* taken = new MaterialX(&scene, "x_fill_HALVOREN");
  m->setStyle(MaterialX::HIDDENLINE);
  m->setUseHiddenFillMaterial(true);
  MaterialX* fill = m->getFillMaterial();
  ASSERT_NE(fill, nullptr);
  EXPECT_STRNE(fill->name(), m->name());
  EXPECT_EQ(std::string(fill->name()).substr(241), "_fill_HALVOREN");
  // The fill of "x" would be called like the material made above. It must get another name, and
  // the older material must keep its own and not be taken for the fill.
  auto* x = new MaterialX(&scene, "x");
  x->setStyle(MaterialX::HIDDENLINE);
  x->setUseHiddenFillMaterial(true);
  MaterialX* xFill = x->getFillMaterial();
  EXPECT_NE(xFill, taken);
  EXPECT_STREQ(taken->name(), "x_fill_HALVOREN");
  // Deleting the owners deletes their fills.
  delete x;
  delete m;
  // Five materials existed: two owners, their two fills and the one whose name was taken. The last
  // remains.
  EXPECT_EQ(scene.materialCount(), 1);
}

// The index is part of the map's name. It has to match as a whole number, so 3 does not answer for
// 30. No map of that name is bound when the material is first asked, and no switch is set for it.
TEST_F(MaterialXTest, ExternalMapIndexIgnoresSwitches) {
  MaterialX m(&scene, "m");
  m.setSpecularMap("|ExtMap3");
  EXPECT_TRUE(m.usesExternalMapIndex(3));
  EXPECT_FALSE(m.usesExternalMapIndex(30));
  EXPECT_FALSE(m.usesExternalMapIndex(4));
  EXPECT_TRUE(MaterialX::memberUsesExternalMapIndex(&m, 3));
  // The static form takes any member. A map that itself bears the name is not a material and gives
  // false, as does null.
  ImageMap map(&scene, "|ExtMap3");
  EXPECT_FALSE(MaterialX::memberUsesExternalMapIndex(&map, 3));
  EXPECT_FALSE(MaterialX::memberUsesExternalMapIndex(nullptr, 3));
}

TEST_F(MaterialXTest, MissingComponentsFollowTheEnablingRules) {
  MaterialX m(&scene, "m");
  EXPECT_FALSE(m.hasMissingComponents());
  // An enabled map whose reference is unbound cannot be shown.
  m.setFlags(m.getFlags() | MaterialX::kBumpMapFlag);
  EXPECT_TRUE(m.hasMissingComponents());
  // A bound map without an image file cannot either.
  new ImageMap(&scene, "bumps");
  m.setBumpMap("bumps");
  EXPECT_TRUE(m.hasMissingComponents());
  // setFlags replaces the whole set, so this also turns the bump map off, and its missing image no
  // longer counts.
  m.setFlags(MaterialX::kColorMapFlag);
  // Without the ambient and diffuse switches the colour map is not examined.
  EXPECT_FALSE(m.hasMissingComponents());
  // With the ambient switch on, the colour map is examined. Nothing is bound to it, so it counts
  // as missing.
  m.setFlags(MaterialX::kColorMapFlag | MaterialX::kAmbientFlag);
  EXPECT_TRUE(m.hasMissingComponents());
  // Only files marked missing are listed; the list is added to, not emptied.
  qrArrayClass<SceneMember*> files;
  // The material stands in as an entry that was there before the call. A count of 1 afterwards
  // shows that it was kept and that nothing was added.
  files.add(&m);
  m.getMissingImageFiles(files);
  EXPECT_EQ(files.count, 1);
}

// Line width, lighting response and fill colour may differ without effect. Red 0.8005 against the
// default 0.8 is 0.0005 apart and still passes, so colours are compared with a tolerance.
TEST_F(MaterialXTest, LooseCompareLooksAtAppearanceOnly) {
  MaterialX a(&scene, "a");
  MaterialX b(&scene, "b");
  b.setLineWidth(9);
  b.setRespondToLighting(false);
  b.setHiddenFillColor(Color(0, 0, 0, 0));
  b.setDiffuse(Color(0.8005f, 0.8f, 0.8f, 0.0f));
  EXPECT_TRUE(a.looseCompare(b));
  struct Change {
    const char* what;
    void (*apply)(MaterialX&);
  };
  // Each row makes one change to a default material, and that change alone must make it differ.
  // The switches row sets 15, which is the default 14 with bit 1 added.
  const Change changes[] = {
      {"diffuse", [](MaterialX& m) { m.setDiffuse(Color(0.8f, 0.81f, 0.8f)); }},
      {"specular", [](MaterialX& m) { m.setSpecular(80.0, 0.25); }},
      {"switches", [](MaterialX& m) { m.setFlags(15); }},
      {"transparency", [](MaterialX& m) { m.setTransparency(0.1); }},
      {"bump", [](MaterialX& m) { m.setBumpHeight(1.0); }},
      {"reflectivity", [](MaterialX& m) { m.setReflectivity(0.01); }},
      {"map bound", [](MaterialX& m) { m.setColorMap("tex"); }},
      {"ambient alpha", [](MaterialX& m) { m.setAmbient(Color(0.15f, 0.15f, 0.15f, 0.0f)); }},
      {"style", [](MaterialX& m) { m.setStyle(MaterialX::CARTOON); }},
  };
  // The map has to exist before the "map bound" row is applied, or its reference would stay
  // unbound.
  new ImageMap(&scene, "tex");
  for (const Change& c : changes) {
    // The material is local to the loop, so it leaves the scene before the next one is made under
    // the same name.
    MaterialX other(&scene, "other");
    c.apply(other);
    EXPECT_FALSE(a.looseCompare(other)) << c.what;
  }
  // Two bound maps without image files do not compare alike.
  MaterialX m1(&scene, "m1"), m2(&scene, "m2");
  m1.setColorMap("tex");
  m2.setColorMap("tex");
  EXPECT_FALSE(m1.looseCompare(m2));
}

TEST_F(MaterialXTest, DetermineUsedMarksTheBoundMaps) {
  MaterialX m(&scene, "m");
  auto* map = new ImageMap(&scene, "tex");
  m.setReflectionMap("tex");
  // The marks are cleared first, so the two true values below can come from determineUsed alone.
  // The map is marked through the material's reference to it.
  scene.clearUsedFlags();
  m.determineUsed();
  EXPECT_TRUE(m.used);
  EXPECT_TRUE(map->used);
}

// Copies into another scene by copy mode: which map the copy names.
struct CopyCase {
  int mode;
  bool targetHasMap;       // the target holds an image map named "tex"
  bool targetHasOnlyName;  // the target only refers to "tex"
  // The name held by the copy's colour-map reference. It is "tex.1" where a second map had to be
  // made beside an existing "tex".
  const char* expectedName;
  bool newMap;            // a map was made in the target
  bool namesSourceScene;  // the reference leads into the source's registry
};

// GoogleTest finds this overload and uses it to print a failing case readably instead of as raw
// bytes.
void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << "mode " << c.mode << (c.targetHasMap ? " with map" : c.targetHasOnlyName ? " with name" : " empty");
}

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second copy of the Test base class.
class MaterialXCopy : public MaterialXTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(MaterialXCopy, MapsFollowTheMode) {
  const CopyCase& c = GetParam();
  auto* sourceMap = new ImageMap(&scene, "tex");
  // These bounds differ from the default maxX of 1, so the checks at the end can tell whether an
  // existing map in the target was overwritten.
  sourceMap->setBounds(Bounds2(0, 0, 0.5, 0.25));
  auto* source = new MaterialX(&scene, "gold");
  source->setColorMap("tex");
  source->setDiffuse(Color(1, 0.8f, 0));

  SceneX target;
  ImageMap* existing = c.targetHasMap ? new ImageMap(&target, "tex") : nullptr;
  NameTag reference;
  // The tag stays alive through the copy, so the name "tex" is known to the target's registry
  // while no map bears it.
  if (c.targetHasOnlyName) reference = NameTag(&target.memberRegistry(), "tex");
  const int mapsBefore = target.imageMapCount();
  MaterialX copy(&target, source, c.mode);
  EXPECT_FLOAT_EQ(copy.getDiffuse().g, 0.8f);
  EXPECT_STREQ(copy.getMapTag(MaterialX::kColorMap).name(), c.expectedName);
  EXPECT_EQ(target.imageMapCount() - mapsBefore, c.newMap ? 1 : 0);
  EXPECT_EQ(copy.getMapTag(MaterialX::kColorMap).registry() == &scene.memberRegistry(), c.namesSourceScene);
  // Mode 0 reuses a map of the same name but gives it the source map's settings, so maxX goes from
  // 1 to 0.5. The other modes leave an existing map as it was.
  if (c.mode == 0 && existing) {
    EXPECT_EQ(existing->getBounds().maxX, 0.5);
  }
  if (c.mode != 0 && existing) {
    EXPECT_EQ(existing->getBounds().maxX, 1.0);
  }
}

// The cases differ most where "tex" is already known. With a map there, mode 2 makes a second one
// and modes 0, 1, 3 and 4 use the existing one. With just the name there, mode 0 makes the map and
// mode 1 leaves the reference unbound. Mode 5 makes nothing and refers into the source scene.
INSTANTIATE_TEST_SUITE_P(
    Modes, MaterialXCopy,
    ::testing::Values(CopyCase{0, false, false, "tex", true, false}, CopyCase{0, true, false, "tex", false, false},
                      CopyCase{0, false, true, "tex", true, false}, CopyCase{1, false, false, "tex", true, false},
                      CopyCase{1, true, false, "tex", false, false}, CopyCase{1, false, true, "tex", false, false},
                      CopyCase{2, false, false, "tex", true, false}, CopyCase{2, true, false, "tex.1", true, false},
                      CopyCase{3, true, false, "tex", false, false}, CopyCase{4, true, false, "tex", false, false},
                      CopyCase{5, false, false, "tex", false, true}));

TEST_F(MaterialXTest, CopyWithinTheSceneAndNamedCopies) {
  new ImageMap(&scene, "tex");
  auto* source = new MaterialX(&scene, "gold");
  source->setBumpMap("tex");
  source->setStyle(MaterialX::HIDDENLINE);
  source->setUseHiddenFillMaterial(true);
  ASSERT_NE(source->getFillMaterial(), nullptr);
  // A copy within the scene cannot have its source's name, so it becomes "gold.1". The map is
  // shared rather than copied.
  MaterialX same(&scene, source, 1);
  EXPECT_STREQ(same.name(), "gold.1");
  EXPECT_EQ(same.getBumpMap(), scene.imageMap("tex"));
  MaterialX named(&scene, "silver", source);
  EXPECT_EQ(named.getBumpMap(), scene.imageMap("tex"));
  // The named copy does not share the source's fill. It makes its own on request, named after
  // itself, and hands the same one out again.
  EXPECT_EQ(named.getFillMaterial(), named.getFillMaterial());
  EXPECT_STREQ(named.getFillMaterial()->name(), "silver_fill_HALVOREN");

  SceneX other;
  auto* otherMap = new ImageMap(&other, "tex");
  SceneMember* copied = source->copyNamed(&other);
  auto* c = dynamic_cast<MaterialX*>(copied);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getBumpMap(), otherMap);
  // The colour map was not set, yet its reference must belong to the new scene's registry, or a
  // map made there later could not bind to it.
  EXPECT_EQ(c->getMapTag(MaterialX::kColorMap).registry(), &other.memberRegistry());
  // The first copy already holds "gold", so this one becomes "gold.1". Mode 2 also makes a second
  // map beside "tex", which brings the count to 2.
  SceneMember* viaInterface = source->copyInto(&other, 2);
  EXPECT_STREQ(viaInterface->name(), "gold.1");
  EXPECT_EQ(other.imageMapCount(), 2);
}

TEST_F(MaterialXTest, AssignAndReplaceRefBetweenScenes) {
  auto* map = new ImageMap(&scene, "tex");
  map->setBounds(Bounds2(0, 0, 2, 2));
  auto* source = new MaterialX(&scene, "gold");
  source->setColorMap("tex");
  source->setHiddenFillColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
  source->setTransparency(0.3);

  SceneX target;
  auto* mine = new MaterialX(&target, "gold");
  mine->setStyle(MaterialX::HIDDENLINE);
  mine->setUseHiddenFillMaterial(true);
  // No map bears this name. It is set so that the test can see the reference replaced by the
  // source's "unnamed".
  mine->setBumpMap("old");
  ASSERT_NE(mine->getFillMaterial(), nullptr);
  EXPECT_EQ(target.materialCount(), 2);

  // replaceRef keeps the fill colour and the fill material.
  mine->replaceRef(*source);
  EXPECT_EQ(mine->getTransparency(), 0.3);
  // The source's fill colour is 0.5, so 1 shows that the target kept its own. Since the colour is
  // not set, the existing fill material stays valid and the count remains 2.
  EXPECT_FLOAT_EQ(mine->getHiddenFillColor().r, 1.0f);
  EXPECT_EQ(target.materialCount(), 2);
  ASSERT_NE(mine->getColorMap(), nullptr);
  EXPECT_EQ(mine->getColorMap()->getBounds().maxX, 2.0);
  EXPECT_STREQ(mine->getMapTag(MaterialX::kBumpMap).name(), "unnamed");

  // operator= takes the fill colour and drops the fill material; the map of
  // that name here takes the source map's settings.
  map->setBounds(Bounds2(0, 0, 3, 3));
  *mine = *source;
  EXPECT_FLOAT_EQ(mine->getHiddenFillColor().r, 0.5f);
  EXPECT_EQ(target.materialCount(), 1);
  EXPECT_EQ(mine->getColorMap()->getBounds().maxX, 3.0);
  // The assignment found the map made by replaceRef under the same name and updated it, so there
  // is still one map, now with maxX 3.
  EXPECT_EQ(target.imageMapCount(), 1);

  // takeSettingsOf is the assignment.
  source->setTransparency(0.6);
  // The call goes through the base class and still has to reach the full MaterialX assignment:
  // transparency moves from 0.3 to 0.6.
  static_cast<SurfaceMaterial*>(mine)->takeSettingsOf(*source);
  EXPECT_EQ(mine->getTransparency(), 0.6);
}

// With 0, unmarked members go whatever they are called, "defaultMtl" included. The spare
// material's reference does not save the map, because the material itself is unused.
TEST_F(MaterialXTest, PurgeKeepsMaterialsAndMapsInUse) {
  new MaterialX(&scene, "defaultMtl");
  auto* unused = new MaterialX(&scene, "spare");
  unused->setColorMap("tex");
  new ImageMap(&scene, "tex");
  scene.deleteUnusedMembers(0);
  EXPECT_EQ(scene.materialCount(), 0);
  EXPECT_EQ(scene.imageMapCount(), 0);
  auto* kept = new MaterialX(&scene, "kept");
  new ImageMap(&scene, "tex");
  kept->setColorMap("tex");
  // With 4 the material stays although nothing marked it, and the map it refers to stays with it.
  scene.deleteUnusedMembers(4);
  EXPECT_EQ(scene.materialCount(), 1);
  EXPECT_EQ(scene.imageMapCount(), 1);
}

}  // namespace
