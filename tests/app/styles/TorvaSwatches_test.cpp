// The swatch records: each kind's record read back into an empty swatch on
// another scene, the member lock, copies onto taken names, the keywords a
// record may hold (thumbnails written by hand among them) and renames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "core/AFileSpec.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/LightX.h"
#include "scene/ObjectXStyle.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/styles/SwatchTestSupport.h"
#include "tests/support/FailureExpect.h"

using namespace apptest;
using swatchtest::copyRecord;
using swatchtest::load;
using swatchtest::save;
using swatchtest::saveStatus;
using swatchtest::Stream;

namespace {

// Fixture shared by the suites below. Its helpers build members with fixed settings, so a test can
// compare a copy against known values. With no scene passed, a member goes into the fixture's own
// `scene`. The pointers are plain `new` results that the tests don't delete.
class SwatchTest : public AppTest {
 protected:
  MaterialX* gold(SceneX* in = nullptr) {
    MaterialX* m = material("Gold", in);
    m->setDiffuse(Color(0.9f, 0.7f, 0.1f));
    m->setSpecular(42, 0.8);
    m->setTransparency(0.25);
    // Sets the whole flag word, so just these two switches are on. The flag checks after a read or
    // a send rely on that exact set.
    m->setFlags(MaterialX::kDiffuseFlag | MaterialX::kTransparencyFlag);
    return m;
  }
  LightX* light(const char* name, bool enabled, SceneX* in = nullptr) {
    auto* l = new LightX(in ? in : &scene, name);
    l->setIntensity(0.7);
    l->setColor(Color(1, 0.5f, 0.25f));
    // The status bit means disabled, so the argument is inverted: enabled true passes 0 and clears
    // the bit, false passes 1 and sets it.
    l->setStatus(enabled ? 0 : 1, DAGNode::kDisabled);
    return l;
  }
  // A colour map "grain" on the material, switched on.
  static ImageMap* addGrain(MaterialX* m) {
    // The map has to be made in the material's own scene, and before setColorMap, because the
    // material refers to it by name.
    auto* map = new ImageMap(m->scene(), "grain");
    AFileSpec file("/maps/wood.jpg", 0L, 0L);
    map->setFSpec(file);
    m->setColorMap("grain");
    // Or-ing keeps the switches the material already has; passing the map flag alone would turn
    // off gold's diffuse and transparency.
    m->setFlags(m->getFlags() | MaterialX::kColorMapFlag);
    return map;
  }
  ObjectXStyle* chrome(SceneX* in = nullptr) {
    auto* s = new ObjectXStyle(in ? in : &scene, "Chrome", ObjectXStyle::kAllParts);
    s->setDepth(12.5);
    return s;
  }
};

// Runs each round trip once through memory and once through a file, so a record may not depend on
// the kind of stream carrying it.
class SwatchStreamTest : public SwatchTest, public ::testing::WithParamInterface<Stream> {};

INSTANTIATE_TEST_SUITE_P(Streams, SwatchStreamTest, ::testing::Values(Stream::Memory, Stream::File),
                         [](const auto& p) { return p.param == Stream::Memory ? "memory" : "file"; });

TEST_P(SwatchStreamTest, MaterialRecordReadsBackIntoAnotherScene) {
  MaterialX* source = gold();
  addGrain(source);
  TorvaMaterialStyle swatch(&scene, source, ePutKeepExisting);
  SceneX target("target");
  std::string saved;
  {
    // The empty swatch lives in this block only. The material is looked up after it is gone, which
    // shows that the read put it into the target scene rather than into something the swatch takes
    // with it.
    TorvaMaterialStyle empty(&target);
    ASSERT_EQ(copyRecord(swatch, empty, GetParam(), &saved), 0);
  }
  // No picture: the record starts with its payload scene.
  EXPECT_EQ(saved.substr(saved.find_first_not_of(' '), 13), "begin SceneX\n") << saved;
  EXPECT_NE(saved.find("name \"Material Swatch\""), std::string::npos);
  auto* read = dynamic_cast<MaterialX*>(target.material("Gold"));
  ASSERT_NE(read, nullptr);
  // The stored ambient colour has no alpha, which looseCompare would weigh.
  read->setAmbient(source->getAmbient());
  EXPECT_TRUE(read->looseCompare(*source));
  EXPECT_EQ(read->getFlags(), source->getFlags());
  // The map came along with its image file.
  ASSERT_NE(read->getColorMap(), nullptr);
  // The map must belong to the target. A pointer back into the source scene would match by image
  // name and still be wrong.
  EXPECT_EQ(read->getColorMap()->scene(), &target);
  EXPECT_STREQ(read->getColorMap()->getImageName(), source->getColorMap()->getImageName());
  // The payload's name line does not rename the scene it is read into.
  EXPECT_STREQ(target.getName(), "target");
}

TEST_P(SwatchStreamTest, LightRecordReadsBackIntoAnotherScene) {
  // Disabled on purpose: the check at the end then shows that the off state travels in the record.
  LightX* source = light("Key", false);
  source->setCastsShadows(true);
  TorvaLightStyle swatch(&scene, source, ePutKeepExisting);
  SceneX target("target");
  std::string saved;
  {
    // As with materials, the swatch is destroyed before the light is looked up, so the light has
    // to be held by the target scene.
    TorvaLightStyle empty(&target);
    ASSERT_EQ(copyRecord(swatch, empty, GetParam(), &saved), 0);
  }
  EXPECT_NE(saved.find("name \"Light Swatch\""), std::string::npos);
  auto* read = dynamic_cast<LightX*>(target.light("Key"));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->looseCompare(source));
  EXPECT_FALSE(read->isEnabled());
}

TEST_P(SwatchStreamTest, ObjectStyleRecordKeepsItsFlagsAndDescription) {
  ObjectXStyle* source = chrome();
  TorvaObjectStyle swatch(&scene, source, false, ePutKeepExisting);
  // The inner quotes check that the writer and reader agree on quoting; a bare quote would end the
  // string after "bright ".
  swatch.SetDescription("bright \"mirror\" edge");
  swatch.SetNeedsUpdate(true);
  SceneX target("target");
  // Not scoped like the material and light swatches, because the description and both flags are
  // kept on the swatch itself and are read after the copy.
  TorvaObjectStyle empty(&target);
  std::string saved;
  ASSERT_EQ(copyRecord(swatch, empty, GetParam(), &saved), 0);
  EXPECT_NE(saved.find("name \"Object Style Swatch\""), std::string::npos);
  EXPECT_STREQ(empty.GetDescription(), "bright \"mirror\" edge");
  EXPECT_FALSE(empty.GetUseDefaultScene());
  EXPECT_TRUE(empty.GetNeedsUpdate());
  auto* read = dynamic_cast<ObjectXStyle*>(target.objectStyle("Chrome"));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->looseCompare(source));
  EXPECT_DOUBLE_EQ(read->getDepth(), 12.5);
}

TEST_P(SwatchStreamTest, LightingStyleKeepsItsLightsAndTheirSwitches) {
  // The lights get a scene of their own, one on and one off, so a read that resets every switch to
  // the same state fails for one of them.
  SceneX lights("lights");
  LightX* key = light("Key", true, &lights);
  light("Fill", false, &lights);
  TorvaLightingStyle style(&scene, &lights);
  style.SetDescription("night");
  SceneX* own = style.GetLightSceneX();
  ASSERT_NE(own, nullptr);
  // The style's light scene carries the style's name, not "lights". The same must hold after the
  // read, where the scene's name and the swatch's name are both compared with the original style.
  EXPECT_STREQ(own->getName(), style.GetName());
  ASSERT_NE(own->light("Fill"), nullptr);
  EXPECT_FALSE(DAGNode::asNode(own->light("Fill"))->isEnabled());
  EXPECT_TRUE(DAGNode::asNode(own->light("Key"))->isEnabled());

  SceneX target("target");
  // A null light scene makes a lighting style with nothing in it, ready to be filled by the read.
  TorvaLightingStyle empty(&target, nullptr);
  ASSERT_EQ(copyRecord(style, empty, GetParam()), 0);
  SceneX* read = empty.GetLightSceneX();
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->getName(), style.GetName());
  EXPECT_STREQ(empty.GetName(), style.GetName());
  EXPECT_STREQ(empty.GetDescription(), "night");
  auto* readKey = dynamic_cast<LightX*>(read->light("Key"));
  ASSERT_NE(readKey, nullptr);
  EXPECT_TRUE(readKey->looseCompare(key));
  ASSERT_NE(read->light("Fill"), nullptr);
  EXPECT_FALSE(DAGNode::asNode(read->light("Fill"))->isEnabled());
}

TEST_F(SwatchTest, SwatchesWithoutAMemberWriteNothing) {
  TorvaMaterialStyle material(&scene);
  TorvaLightStyle light(&scene);
  TorvaObjectStyle style(&scene);
  TorvaLightingStyle lighting(&scene, nullptr);
  for (const TorvaStyle* swatch : std::initializer_list<const TorvaStyle*>{&material, &light, &style, &lighting}) {
    // Both halves matter: the status reports the failure, and the empty output shows that no
    // partial record was left in the stream before it.
    EXPECT_EQ(saveStatus(*swatch), -1) << swatch->className();
    EXPECT_EQ(save(*swatch), "") << swatch->className();
  }
}

TEST_F(SwatchTest, EmptySwatchesTakeUniqueNames) {
  // Takes the first number, so the first swatch has to move on to .2. The second gets .3 because
  // the unbound first swatch already holds .2, though no material has that name.
  material("New Material.1");
  TorvaMaterialStyle first(&scene);
  TorvaMaterialStyle second(&scene);
  EXPECT_STREQ(first.GetName(), "New Material.2");
  EXPECT_STREQ(second.GetName(), "New Material.3");
  // A light swatch's name stays out of the scene's names until it is bound.
  TorvaLightStyle light(&scene);
  EXPECT_STREQ(light.GetName(), "New Light.1");
  EXPECT_EQ(scene.memberRegistry().getThis("New Light.1"), nullptr);
}

TEST_F(SwatchTest, BinPositionLocksTheMemberAndTheDestructorUnlocksIt) {
  MaterialX* m = gold();
  // Held by pointer so that the destructor can be run in the middle of the test and the material
  // examined afterwards.
  auto swatch = std::make_unique<TorvaMaterialStyle>(&scene, m, ePutKeepExisting);
  EXPECT_TRUE(m->locked);  // bound members are locked at once
  struct Case {
    int row, col;
    bool locked;
  };
  // Both row and column must be zero or more for the lock to hold; one negative value releases it.
  // The material starts locked and each case flips the state, so a lock that never changes fails
  // at once. The last case leaves it locked, so the unlocking seen after reset comes from the
  // destructor.
  for (const Case& c : {Case{-1, 0, false}, Case{0, 0, true}, Case{0, -2, false}, Case{2, 3, true}}) {
    swatch->SetBinPosition(c.row, c.col);
    EXPECT_EQ(m->locked, c.locked) << c.row << "," << c.col;
    EXPECT_EQ(swatch->GetRow(), c.row);
    EXPECT_EQ(swatch->GetCol(), c.col);
  }
  swatch.reset();
  EXPECT_FALSE(m->locked);
  // A locked member survives a purge; once unlocked and unused it goes.
  scene.deleteUnusedMembers(1);
  EXPECT_EQ(scene.material("Gold"), nullptr);
}

TEST_F(SwatchTest, SpecialMembersStayLockedWhenTheirSwatchLeaves) {
  MaterialX* special = material("defaultMtl");
  // The lock is in place before the swatch exists. A negative position and the destructor each
  // unlock an ordinary material such as Gold, and here neither may.
  special->locked = true;
  auto swatch = std::make_unique<TorvaMaterialStyle>(&scene, special, ePutKeepExisting);
  swatch->SetBinPosition(-1, -1);
  EXPECT_TRUE(special->locked);
  swatch.reset();
  EXPECT_TRUE(special->locked);
}

TEST_F(SwatchTest, CopiesOntoATakenNameBindOrRenameByMode) {
  SceneX other("other");
  MaterialX* source = gold(&other);
  TorvaMaterialStyle from(&other, source, ePutKeepExisting);
  MaterialX* mine = material("Gold");  // the same name, other settings
  struct Case {
    int mode;
    const char* bound;
    const char* materials;
  };
  // The order counts, since both cases work on the same scene. Keeping adds nothing, so the list
  // is still "Gold"; renaming then finds that name taken and adds "Gold.1". Run the other way
  // round, the keep case would start from a scene already changed.
  for (const Case& c : {Case{ePutKeepExisting, "Gold", "Gold"}, Case{ePutRenamed, "Gold.1", "Gold Gold.1"}}) {
    SCOPED_TRACE(c.mode);
    {
      // The source swatch belongs to the other scene, so the name clash comes only from the
      // material of the same name in this one.
      TorvaMaterialStyle copy(&scene, &from, "Gold", c.mode);
      EXPECT_STREQ(copy.GetName(), c.bound);
      EXPECT_EQ(materialNames(scene), c.materials);
      ASSERT_NE(copy.GetMaterial(), nullptr);
      EXPECT_TRUE(copy.GetMaterial()->locked);
      // Mode 1 binds the scene's own material and leaves it as it was.
      EXPECT_EQ(copy.GetMaterial() == mine, c.mode == ePutKeepExisting);
      EXPECT_EQ(copy.GetMaterial()->looseCompare(*source), c.mode != ePutKeepExisting);
    }
  }
}

TEST_F(SwatchTest, CopyingASwatchWithoutAMemberThrows) {
  TorvaMaterialStyle empty(&scene);
  // The name "x" is free in the scene, which leaves the missing member as the reason for the
  // failure.
  EXPECT_FAILURE(TorvaMaterialStyle(&scene, &empty, "x", ePutRenamed), eFailureKind::kTorvaError);
  TorvaLightStyle emptyLight(&scene);
  EXPECT_FAILURE(TorvaLightStyle(&scene, &emptyLight, "x", ePutRenamed), eFailureKind::kTorvaError);
  TorvaObjectStyle emptyStyle(&scene);
  EXPECT_FAILURE(TorvaObjectStyle(&scene, &emptyStyle, "x", ePutRenamed), eFailureKind::kTorvaError);
}

TEST_F(SwatchTest, NameBindsAMemberOfItsKindOrFails) {
  gold();
  light("Key", true);
  chrome();
  // Holds a unique_ptr and so can't be copied. The cases therefore sit in a named array and are
  // looped over by reference, not listed inside the loop as in other tests.
  struct Case {
    std::unique_ptr<TorvaStyle> swatch;
    const char* present;
  };
  Case cases[] = {{std::make_unique<TorvaMaterialStyle>(&scene), "Gold"},
                  {std::make_unique<TorvaLightStyle>(&scene), "Key"},
                  {std::make_unique<TorvaObjectStyle>(&scene), "Chrome"}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.swatch->className());
    std::string message;
    // A light's name is no material, and so on: each kind looks up its own.
    EXPECT_NE(load(*c.swatch, "Name \"Nothing\"\n", Stream::Memory, &message), 0);
    EXPECT_NE(message, "");
    // Picks a name that exists in the scene but belongs to another kind: the material swatch is
    // given "Key", the light and object style swatches "Gold". The comparison goes through
    // std::string so that it compares text, not pointers.
    const char* wrongKind = std::string(c.present) == "Gold" ? "Key" : "Gold";
    EXPECT_NE(load(*c.swatch, std::string("Name \"") + wrongKind + "\"\n"), 0);
    // After two failed loads the swatch must still be unbound; a failure may not leave it holding
    // the wrong member.
    EXPECT_EQ(c.swatch->GetMember(), nullptr);
  }
}

TEST_F(SwatchTest, NameBindsTheMaterialAndPlacesTheSwatchInTheBin) {
  MaterialX* m = gold();
  // Cleared first, so that the lock seen at the end can only come from the load.
  m->locked = false;
  auto swatch = std::make_unique<TorvaMaterialStyle>(&scene);
  ASSERT_EQ(load(*swatch, "Name \"Gold\"\n"), 0);
  EXPECT_EQ(swatch->GetMaterial(), m);
  EXPECT_STREQ(swatch->GetName(), "Gold");
  // The bin took it at its first free cell, which locks the material.
  ASSERT_EQ(app.materialManager->bin->GetNamedStyle("Gold"), swatch.get());
  EXPECT_EQ(swatch->GetRow(), 0);
  EXPECT_EQ(swatch->GetCol(), 0);
  EXPECT_TRUE(m->locked);
  (void)swatch.release();
}

TEST_F(SwatchTest, WrappingAMemberReplacesTheBinsSwatchOfItsName) {
  MaterialX* m = gold();
  // The bin gets this swatch, and the wrapping further down makes it go. Neither `old` nor
  // `oldStyle` may be used after that.
  auto* old = new TorvaMaterialStyle(&scene, m, ePutKeepExisting);
  ASSERT_TRUE(app.materialManager->bin->AddStyle(old, 0, 0));
  ObjectXStyle* style = chrome();
  auto* oldStyle = new TorvaObjectStyle(&scene, style, true, ePutKeepExisting);
  ASSERT_TRUE(app.objectStyleManager->bin->AddStyle(oldStyle, 0, 0));

  // The new swatches are locals that were never added to the bin, so a lookup by name must find
  // nothing: the old entry is removed, not exchanged for the new one.
  TorvaMaterialStyle material(&scene, m, ePutKeepExisting);
  TorvaObjectStyle object(&scene, style, false, ePutKeepExisting);
  EXPECT_EQ(app.materialManager->bin->GetNamedStyle("Gold"), nullptr);
  EXPECT_EQ(app.objectStyleManager->bin->GetNamedStyle("Chrome"), nullptr);
  // The old swatches unlocked their members as they went; the new ones hold them.
  EXPECT_TRUE(m->locked);
  EXPECT_TRUE(style->locked);
  // The old swatch was made with true and the new one with false; the new one's value counts.
  EXPECT_FALSE(object.GetUseDefaultScene());
}

TEST_F(SwatchTest, EndMustNameTheSwatchsOwnClass) {
  struct Case {
    std::unique_ptr<TorvaStyle> swatch;
    const char* word;
    int status;
  };
  // The swatches hold no member, so the closing line alone decides the status: 0 for the swatch's
  // own class name, -1 for that of another swatch kind.
  Case cases[] = {{std::make_unique<TorvaMaterialStyle>(&scene), "TorvaLightStyle", -1},
                  {std::make_unique<TorvaMaterialStyle>(&scene), "TorvaMaterialStyle", 0},
                  {std::make_unique<TorvaObjectStyle>(&scene), "TorvaObjectStyle", 0},
                  {std::make_unique<TorvaLightingStyle>(&scene, nullptr), "TorvaMaterialStyle", -1}};
  for (Case& c : cases) {
    EXPECT_EQ(load(*c.swatch, std::string("end ") + c.word + "\n"), c.status) << c.swatch->className() << " " << c.word;
  }
}

TEST_F(SwatchTest, BeginTakesOnlyAScene) {
  TorvaMaterialStyle swatch(&scene);
  // The block is complete and properly closed, so it is refused for its class. Nothing of it may
  // reach the scene, hence the search for "Red".
  EXPECT_EQ(load(swatch, "begin MaterialX\n name \"Red\"\nend MaterialX\n"), -1);
  EXPECT_EQ(scene.material("Red"), nullptr);
  // A scene block cut short fails rather than passing for a whole one.
  EXPECT_EQ(load(swatch, "begin SceneX\n name \"x\"\n begin MaterialX\n"), -1);
}

TEST_F(SwatchTest, BinPositionIsReadAndIgnored) {
  TorvaObjectStyle swatch(&scene);
  // Differs from the 3 4 in the record in both numbers, so a read that stored either one would
  // show.
  swatch.SetBinPosition(1, 2);
  EXPECT_EQ(load(swatch, "BinPosition 3 4\n"), 0);
  EXPECT_EQ(swatch.GetRow(), 1);
  EXPECT_EQ(swatch.GetCol(), 2);
}

TEST_F(SwatchTest, FlagsStoreWhetherTheNumberIsNotZero) {
  struct Case {
    const char* text;
    bool useDefault, needsUpdate;
  };
  // Any non-zero number counts as true, negative ones included: 7 and -3 both do. A flag the text
  // leaves out keeps its starting value, so the last row expects needsUpdate to be false.
  for (const Case& c : {Case{"NeedsUpdate 7\n", true, true}, Case{"NeedsUpdate 0\nUseDefaultScene 0\n", false, false},
                        Case{"UseDefaultScene -3\n", true, false}}) {
    TorvaObjectStyle swatch(&scene);
    // Starts from false so that the true expected from "-3" must come from the record.
    swatch.SetUseDefaultScene(false);
    ASSERT_EQ(load(swatch, c.text), 0) << c.text;
    EXPECT_EQ(swatch.GetNeedsUpdate(), c.needsUpdate) << c.text;
    // The first row's text has no such keyword, so its useDefault value is a filler and is not
    // compared.
    if (std::string(c.text).find("UseDefaultScene") != std::string::npos) {
      EXPECT_EQ(swatch.GetUseDefaultScene(), c.useDefault) << c.text;
    }
  }
}

TEST_F(SwatchTest, DescriptionsOfMoreThan254CharactersAreDropped) {
  // 254 is the longest text kept and 255 the first one dropped. A longer text is not cut to fit:
  // the description ends up empty, and the load still returns 0, so the rest of a record would be
  // read.
  for (int length : {254, 255, 600}) {
    TorvaLightingStyle style(&scene, nullptr);
    const std::string text(static_cast<size_t>(length), 'd');
    ASSERT_EQ(load(style, "Description \"" + text + "\"\n"), 0);
    EXPECT_EQ(std::string(style.GetDescription()), length <= 254 ? text : "") << length;
  }
}

// Thumbnail bodies of a 2 x 1 picture as files written with one hold them,
// each followed by a record line that must still be read.
struct ThumbnailCase {
  // Also names the test instance, after spaces have been turned into underscores.
  const char* name;
  int platform;  // the file's platform: 1 rows of 4 bytes a pixel, 0 of 3
  // The keyword line and the data after it. A std::string, because the binary forms contain zero
  // bytes, at which a C string would end.
  std::string body;
};

// Takes ints so that values such as 0xff can be listed without a narrowing error, and appends byte
// by byte so that zeros are kept.
std::string raw(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// The data must match the 2 x 1 size exactly. At four bytes a pixel that is 8 bytes or 16 hex
// digits, at three it is 6 bytes or 12 digits. The JPEG forms state their own count: 6 bytes for
// the binary one, but 6 digits, so 3 bytes, for the hex one. The binary bodies hold newlines,
// spaces and zeros, so a reader that goes by lines or words instead of counts stops in the wrong
// place.
const ThumbnailCase kThumbnails[] = {
    {"binary jpeg", 1, "JPEGBinaryThumbnail\n6\n" + raw({0xff, 0xd8, '\n', 0, ' ', 0xd9})},
    {"hex jpeg", 1, "JPEGThumbnail\n\n6\n  ffd800\n"},
    {"binary rows", 1, "BinaryThumbnail\n" + raw({0, 1, 2, 3, '\n', 0xff, 0, ' '})},
    {"binary rows of three", 0, "BinaryThumbnail\n" + raw({1, 2, 3, '\n', 0xff, 0})},
    {"hex rows", 1, "Thumbnail\n\n 0011223344556677\n"},
    {"hex rows of three", 0, "Thumbnail\n\n 001122334455\n"},
};

// Sets the file platform for each form and puts the old one back afterwards. The value is static,
// so without the restore later tests would read with the platform of the last case.
class ThumbnailTest : public SwatchTest, public ::testing::WithParamInterface<ThumbnailCase> {
 protected:
  void SetUp() override {
    SwatchTest::SetUp();
    // Saved before it is overwritten; TearDown needs the earlier value.
    platform = CommandIO::filePlatform;
    CommandIO::filePlatform = GetParam().platform;
  }
  void TearDown() override {
    CommandIO::filePlatform = platform;
    SwatchTest::TearDown();
  }
  int platform = 1;
};

INSTANTIATE_TEST_SUITE_P(Forms, ThumbnailTest, ::testing::ValuesIn(kThumbnails), [](const auto& p) {
  std::string n = p.param.name;
  // Test names may not contain spaces: "binary rows" becomes "binary_rows".
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

TEST_P(ThumbnailTest, TheRecordReadsPastAThumbnail) {
  TorvaObjectStyle swatch(&scene);
  std::string message;
  // NeedsUpdate follows the body directly, without a separator after the binary forms. The flag is
  // set only if the reader stops exactly behind the last byte of the picture; one byte too many or
  // too few spoils the keyword.
  ASSERT_EQ(load(swatch, "ThumbnailSize 2 1\n\n" + GetParam().body + "NeedsUpdate 1\n", Stream::Memory, &message), 0)
      << message;
  EXPECT_TRUE(swatch.GetNeedsUpdate());
}

TEST_P(ThumbnailTest, ACutOffThumbnailFailsTheRecord) {
  const std::string& body = GetParam().body;
  // Every cut inside the data (after the keyword's line) fails cleanly.
  const size_t dataStart = body.find('\n') + 1;
  // The bound leaves out the last possible cut. A hex body that lacks just its final newline still
  // has all its digits, so it is not cut off in the sense meant here; the longest cut tried also
  // loses a digit.
  for (size_t cut = dataStart; cut + 1 < body.size(); ++cut) {
    TorvaObjectStyle swatch(&scene);
    std::string message;
    EXPECT_NE(load(swatch, "ThumbnailSize 2 1\n\n" + body.substr(0, cut), Stream::Memory, &message), 0) << cut;
  }
}

TEST_F(SwatchTest, ThumbnailCountsThatDoNotFitFail) {
  // In order: a negative size, a count far beyond the two bytes that follow, an odd number of hex
  // digits, letters that are not hex digits, 14 digits where four bytes a pixel need 16, and a
  // size whose 10,000,000,000 pixels exceed a 32-bit int. Each must also give a message.
  for (const char* text :
       {"ThumbnailSize -1 5\n", "ThumbnailSize 2 1\n\nJPEGBinaryThumbnail\n999999999\nab",
        "ThumbnailSize 2 1\n\nJPEGThumbnail\n\n5\n abcde\n", "ThumbnailSize 2 1\n\nJPEGThumbnail\n\n4\n abzz\n",
        "ThumbnailSize 2 1\n\nThumbnail\n\n 00112233445566\n", "ThumbnailSize 100000 100000\n"}) {
    TorvaObjectStyle swatch(&scene);
    std::string message;
    EXPECT_NE(load(swatch, text, Stream::Memory, &message), 0) << text;
    EXPECT_NE(message, "") << text;
  }
}

TEST_F(SwatchTest, ThumbnailBodiesWithoutASizeReadNothing) {
  TorvaObjectStyle swatch(&scene);
  // Without a size, neither a count nor data is expected after the keyword. A reader that still
  // wanted a count would take the NeedsUpdate line for it and lose the flag.
  EXPECT_EQ(load(swatch, "JPEGBinaryThumbnail\nNeedsUpdate 1\n"), 0);
  EXPECT_TRUE(swatch.GetNeedsUpdate());
}

TEST_F(SwatchTest, RenamingMakesTheNameLegalAndRecordsAStep) {
  VeskUndoStacksize(&scene, 5);
  MaterialX* m = gold();
  material("Silver");
  TorvaMaterialStyle swatch(&scene, m, ePutKeepExisting);

  // A writable array rather than a literal, because RenameStyle writes the legal form of the name
  // back into it, as the slashed case shows.
  char taken[SceneMember::kNameSize] = "Silver";
  EXPECT_FALSE(swatch.RenameStyle(taken));
  EXPECT_STREQ(m->name(), "Gold");
  // Started at -1 so that the 0 must come from the call. It shows that the refused rename recorded
  // no step, and neither did making the materials and the swatch.
  int undos = -1, redos = -1;
  VeskUndoState(&scene, &undos, &redos);
  EXPECT_EQ(undos, 0);

  char slashed[SceneMember::kNameSize] = "Gold/Bright";
  ASSERT_TRUE(swatch.RenameStyle(slashed));
  EXPECT_STREQ(slashed, "Gold_Bright");
  EXPECT_STREQ(m->name(), "Gold_Bright");
  EXPECT_STREQ(swatch.GetName(), "Gold_Bright");

  VeskUndo(&scene);
  // Undo renames the same material object instead of putting another in its place, and the
  // swatch's name follows it in both directions.
  EXPECT_EQ(scene.material("Gold"), m);
  EXPECT_STREQ(swatch.GetName(), "Gold");
  VeskRedo(&scene);
  EXPECT_EQ(scene.material("Gold_Bright"), m);
  EXPECT_STREQ(swatch.GetName(), "Gold_Bright");
}

TEST_F(SwatchTest, RenamingAMissingMemberFails) {
  TorvaLightStyle swatch(&scene);
  // No member has this name, so the rename fails for want of a bound light and not because of a
  // clash.
  char name[SceneMember::kNameSize] = "Anything";
  EXPECT_FALSE(swatch.RenameStyle(name));
}

TEST_F(SwatchTest, LightingStylesRenameTheirSceneAndKeepSlashes) {
  SceneX lights("lights");
  light("Key", true, &lights);
  // A material, not a light: a lighting style's new name is checked against the names of other
  // kinds of member in the main scene too.
  material("Taken");
  TorvaLightingStyle style(&scene, &lights);
  char taken[SceneMember::kNameSize] = "Taken";
  EXPECT_FALSE(style.RenameStyle(taken));
  char slashed[SceneMember::kNameSize] = "Dusk/Dawn";
  ASSERT_TRUE(style.RenameStyle(slashed));
  EXPECT_STREQ(style.GetName(), "Dusk/Dawn");
  EXPECT_STREQ(style.GetLightSceneX()->getName(), "Dusk/Dawn");
}

TEST_F(SwatchTest, LightingStyleCopiesTakeATakenNameUniquely) {
  SceneX lights("lights");
  light("Key", true, &lights);
  TorvaLightingStyle style(&scene, &lights);
  style.SetDescription("warm");
  material("Evening");
  // The legal form of "Dusk/Dawn". The unslashed name must be checked after the slash is replaced;
  // checked before, "Dusk/Dawn" would look free and the copy would end up with a name already in
  // use.
  material("Dusk_Dawn");
  TorvaLightingStyle copy(&scene, &style, "Evening", ePutRenamed);
  EXPECT_STREQ(copy.GetName(), "Evening.1");
  // A name taken once made legal is made unique too.
  TorvaLightingStyle legal(&scene, &style, "Dusk/Dawn", ePutRenamed);
  EXPECT_STREQ(legal.GetName(), "Dusk_Dawn.1");
  EXPECT_STREQ(legal.GetLightSceneX()->getName(), "Dusk_Dawn.1");
  EXPECT_STREQ(copy.GetDescription(), "warm");
  ASSERT_NE(copy.GetLightSceneX(), nullptr);
  // The copy has a light scene of its own, so changes to its lights do not reach the style it came
  // from.
  EXPECT_NE(copy.GetLightSceneX(), style.GetLightSceneX());
  EXPECT_NE(copy.GetLightSceneX()->light("Key"), nullptr);
}

TEST_F(SwatchTest, SendingALightKeepsTheTargetsSwitch) {
  VeskUndoStacksize(&scene, 5);
  LightX* bright = light("Bright", true);
  bright->setIntensity(2.5);
  LightX* off = light("Off", false);
  off->setIntensity(0.1);
  TorvaLightStyle from(&scene, bright, ePutKeepExisting);
  TorvaLightStyle to(&scene, off, ePutKeepExisting);
  // Copies the settings of the light but not its identity: the intensity goes from 0.1 to 2.5,
  // while the target keeps its name and stays off although the source is on.
  from.SendStyle(&to);
  EXPECT_DOUBLE_EQ(off->getIntensity(), 2.5);
  EXPECT_FALSE(off->isEnabled());
  EXPECT_STREQ(off->name(), "Off");
  EXPECT_TRUE(to.IsRenderingDirty());
  VeskUndo(&scene);
  // Looked up again by name, so the test does not rely on the old pointer still being the scene's
  // light after the undo.
  auto* undone = dynamic_cast<LightX*>(scene.light("Off"));
  ASSERT_NE(undone, nullptr);
  EXPECT_DOUBLE_EQ(undone->getIntensity(), 0.1);
  VeskRedo(&scene);
  EXPECT_DOUBLE_EQ(dynamic_cast<LightX*>(scene.light("Off"))->getIntensity(), 2.5);
}

TEST_F(SwatchTest, SendingAMaterialCopiesItsValuesAndRecordsOneStep) {
  VeskUndoStacksize(&scene, 5);
  MaterialX* source = gold();
  MaterialX* target = material("Plain");
  target->setStyle(MaterialX::CARTOON);
  target->setBumpHeight(0.3);
  // One flag of each sort: ambient is a value switch and must go, since the source has it off,
  // while the bump map switch must stay, since the source has no bump map.
  target->setFlags(MaterialX::kAmbientFlag | MaterialX::kBumpMapFlag);
  TorvaMaterialStyle from(&scene, source, ePutKeepExisting);
  TorvaMaterialStyle to(&scene, target, ePutKeepExisting);
  from.SendStyle(&to);
  EXPECT_EQ(target->getDiffuse().r, source->getDiffuse().r);
  EXPECT_DOUBLE_EQ(target->getTransparency(), 0.25);
  EXPECT_DOUBLE_EQ(target->getBumpHeight(), source->getBumpHeight());
  // The value switches follow the source; the shading type and the switch of
  // a map the source does not have stay.
  EXPECT_EQ(target->getFlags(), MaterialX::kDiffuseFlag | MaterialX::kTransparencyFlag | MaterialX::kBumpMapFlag);
  EXPECT_EQ(target->getStyle(), MaterialX::CARTOON);
  int undos = -1, redos = -1;
  VeskUndoState(&scene, &undos, &redos);
  // Several values and the flags changed, yet it counts as one step, so a single undo brings all
  // of them back.
  EXPECT_EQ(undos, 1);
  VeskUndo(&scene);
  auto* undone = dynamic_cast<MaterialX*>(scene.material("Plain"));
  ASSERT_NE(undone, nullptr);
  EXPECT_DOUBLE_EQ(undone->getBumpHeight(), 0.3);
  // Plain was never given a transparency, so 0.0 is what it had before the send replaced it with
  // 0.25.
  EXPECT_DOUBLE_EQ(undone->getTransparency(), 0.0);
}

TEST_F(SwatchTest, SendingAMaterialPutsItsMapsIntoTheTargetsScene) {
  SceneX other("other");
  MaterialX* wood = material("Wood", &other);
  addGrain(wood);
  MaterialX* plain = material("Plain");
  // Gives the target a bump map that the source lacks, so the send has a reference to clear as
  // well as one to bring in.
  new ImageMap(&scene, "oldBump");
  plain->setBumpMap("oldBump");
  plain->setFlags(MaterialX::kBumpMapFlag);
  TorvaMaterialStyle from(&other, wood, ePutKeepExisting);
  // Sends straight to a material, with no target swatch in between.
  from.SendAttributes(plain);
  ASSERT_NE(plain->getColorMap(), nullptr);
  // The map named in the other scene has to exist in this one as well; a reference to the source's
  // map would tie the two scenes together.
  EXPECT_EQ(plain->getColorMap()->scene(), &scene);
  EXPECT_STREQ(plain->getColorMap()->name(), "grain");
  EXPECT_STREQ(plain->getColorMap()->getImageName(), wood->getColorMap()->getImageName());
  // The source has no bump map: the reference goes, its switch stays.
  EXPECT_EQ(plain->getBumpMap(), nullptr);
  EXPECT_EQ(plain->getFlags() & (MaterialX::kColorMapFlag | MaterialX::kBumpMapFlag),
            MaterialX::kColorMapFlag | MaterialX::kBumpMapFlag);
}

}  // namespace
