/*
 * Small artwork texts are written to files, read through the object manager, and checked as the
 * extruded objects, styles, materials and outlines they become in the scene. ReplaceArtworkTest
 * starts from such a read, of the layered artwork with the undo list emptied, and then replaces or
 * reloads the outline. Result codes, alerts and undo steps are checked together, because a failed
 * operation has to leave the scene and the undo list as they were. Dialog answers have to be
 * queued before the call that asks for them. The last tests make primitive spheres and text blocks
 * through the same manager.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/objects/TorvaObjectManager.h"
#include "core/Diagnostics.h"
#include "materials/MaterialX.h"
#include "scene/CompCurveProperty.h"
#include "scene/ObjectX.h"
#include "scene/ProfileI.h"
#include "scene/ProfileM.h"
#include "scene/TextBlock.h"
#include "tests/app/ObjectManagerFilesTestSupport.h"
#include "tests/app/ObjectManagerTestSupport.h"
#include "tests/app/PrimitiveTestSupport.h"

namespace apptest {
namespace {

// A red filled and black stroked path, then a filled path of no colour of
// its own; a stroked-only path; two paths of one grey; nothing usable; and
// three layers, the middle one without paths.
const char* const kFilledAndUnset = "1 0 0 Xa\n0 G\n0 0 m\n10 0 l\n10 10 l\nb\n20 0 m\n30 0 l\n30 10 l\nf\n";
// G sets the grey of the stroke and s closes and strokes the path, so this artwork never names a
// fill.
const char* const kStrokedOnly = "0.5 G\n0 0 m\n40 0 l\n40 40 l\n0 40 l\ns\n";
// The fill grey is set once and stays in force for the second path, so both ask for the same
// colour.
const char* const kSameGrey = "0.25 g\n0 0 m\n10 0 l\n10 10 l\nf\n20 0 m\n30 0 l\n30 10 l\nf\n";
// A single move without a segment: there is a path operator but nothing to outline.
const char* const kNothing = "0 0 m\nS\n";
const char* const kLayers =
    "%AI5_BeginLayer\n1 1 1 1 0 0 0 79 128 255 Lb\n(Front) Ln\n0 g\n0 0 m\n10 0 l\n10 10 l\nf\nLB\n%AI5_EndLayer--\n"
    "%AI5_BeginLayer\n1 1 1 1 0 0 1 79 128 255 Lb\n(Empty) Ln\nLB\n%AI5_EndLayer--\n"
    "%AI5_BeginLayer\n1 1 1 1 0 0 2 79 128 255 Lb\n(Back) Ln\n0 g\n0 0 m\n20 0 l\n20 20 l\nf\nLB\n%AI5_EndLayer--\n";
// A layer whose only path is too small to give an outline.
const char* const kSliverLayer =
    "%AI5_BeginLayer\n1 1 1 1 0 0 0 79 128 255 Lb\n(Front) Ln\n0 g\n0 0 m\n0.0001 0 l\n0.0001 0.0001 l\nf\nLB\n%AI5_"
    "EndLayer--\n";

class ArtworkObjectTest : public ObjectCreationTest {
 protected:
  // Reads the artwork by path (or by layer, or cycling) into the scene.
  int load(const char* body, bool byLayer, bool cycle, bool colours, bool undo = false) {
    // Each call writes the same "art.ai" again. The objects remember that file, so a test can
    // change what a later reload finds by writing it once more.
    AFileSpec file = spec(artwork("art.ai", body));
    // A fresh list, so that made.count tells about this read alone.
    made = qrArrayClass<SceneMember*>();
    return manager().LoadAIFile(file, byLayer, cycle, colours, false, true, undo, &made);
  }
  ObjectX* extruded(int i) { return dynamic_cast<ObjectX*>(scene.object(i)); }
  static ObjectXStyle* styleOf(ObjectX* object) { return dynamic_cast<ObjectXStyle*>(object->getStyle()); }
  // Goes from the style's slot to a name and from the name to the scene's material. Two slots that
  // share a material therefore give the same pointer, and an unset slot gives null.
  MaterialX* slot(ObjectX* object, int i) {
    NameTag* tag = styleOf(object)->getMtlListName(i, true);
    return tag ? dynamic_cast<MaterialX*>(scene.material(tag->name())) : nullptr;
  }
  // Answers -1 unless the perimeter has exactly one interval, so an expected slot number also says
  // that one material runs all the way round.
  static int perimeterSlot(ObjectX* object) {
    CompCurveProperty* property = styleOf(object)->getPerimeterProperty(0);
    return property && property->intervals.count == 1 ? property->intervals[0].mtlIdx : -1;
  }

  qrArrayClass<SceneMember*> made;
};

TEST_F(ArtworkObjectTest, EachPathBecomesAnObjectWithItsStyleAndTheArtworksColoursAsMaterials) {
  DiagnosticsCapture quiet;
  ASSERT_EQ(load(kFilledAndUnset, false, false, true), 0);
  ASSERT_EQ(scene.objectCount(), 2);
  EXPECT_EQ(made.count, 2);
  EXPECT_EQ(selectionNames(scene), objectNames(scene)) << "the new objects are the selection, in order";
  ObjectX* first = extruded(0);
  ObjectX* second = extruded(1);
  EXPECT_EQ(std::string(styleOf(first)->name()), std::string(first->name()) + "-style");
  EXPECT_EQ(styleOf(first)->getParts(), ObjectXStyle::kAllParts);

  // Filled and stroked: the fill in slot 0 on both faces, the stroke in slot 1 round the perimeter.
  ASSERT_NE(slot(first, 0), nullptr);
  ASSERT_NE(slot(first, 1), nullptr);
  EXPECT_FLOAT_EQ(slot(first, 0)->getDiffuse().r, 1.0f);
  EXPECT_FLOAT_EQ(slot(first, 0)->getDiffuse().g, 0.0f);
  EXPECT_FLOAT_EQ(slot(first, 1)->getDiffuse().r, 0.0f);
  EXPECT_EQ(styleOf(first)->getFrontFaceMtlidx(), 0);
  EXPECT_EQ(styleOf(first)->getBackFaceMtlidx(), 0);
  EXPECT_EQ(perimeterSlot(first), 1);
  // A fill left unset takes the fill of the path before it.
  EXPECT_EQ(slot(second, 0), slot(first, 0));
  // One red and one black: the second path's inherited fill must not add a third.
  EXPECT_EQ(scene.materialCount(), 2);
}

TEST_F(ArtworkObjectTest, EqualColoursShareAMaterialAndAStrokedPathShowsOnlyItsBevels) {
  DiagnosticsCapture quiet;
  ASSERT_EQ(load(kSameGrey, false, false, true), 0);
  ASSERT_EQ(scene.objectCount(), 2);
  EXPECT_EQ(scene.materialCount(), 1);
  EXPECT_EQ(slot(extruded(0), 0), slot(extruded(1), 0));

  ASSERT_EQ(load(kStrokedOnly, false, false, true), 0);
  ASSERT_EQ(scene.objectCount(), 3);
  ObjectX* stroked = extruded(2);
  // Without a fill the faces are left out, and the stroke's colour moves up to slot 0 because no
  // fill takes that place.
  EXPECT_EQ(styleOf(stroked)->getParts(), ObjectXStyle::kPerimeter | ObjectXStyle::kHole);
  ASSERT_NE(slot(stroked, 0), nullptr);
  EXPECT_FLOAT_EQ(slot(stroked, 0)->getDiffuse().r, 0.5f);
  EXPECT_EQ(perimeterSlot(stroked), 0);
  EXPECT_EQ(selectionNames(scene), stroked->name()) << "a new read selects only its own objects";
}

TEST_F(ArtworkObjectTest, NamesAlreadyTakenAreMadeUnique) {
  DiagnosticsCapture quiet;
  ASSERT_EQ(load(kSameGrey, false, false, false), 0);
  ASSERT_EQ(load(kSameGrey, false, false, false), 0);
  ASSERT_EQ(scene.objectCount(), 4);
  for (int i = 0; i < 4; ++i) {
    // rfind with position 0 only matches at the start, so this asks whether the style's name
    // begins with the name of its own object. A style still named after the first read's object
    // would fail.
    EXPECT_EQ(std::string(styleOf(extruded(i))->name()).rfind(extruded(i)->name(), 0), 0u) << i;
    for (int j = 0; j < i; ++j) EXPECT_STRNE(extruded(i)->name(), extruded(j)->name());
  }
  // One style for each of the four objects, and one that the scene has besides.
  EXPECT_EQ(scene.objectStyleCount(), 5);
}

TEST_F(ArtworkObjectTest, ByLayerGivesAnObjectPerLayerAndCyclingOneObjectOverEveryLayer) {
  DiagnosticsCapture quiet;
  ASSERT_EQ(load(kLayers, true, false, false), 0);
  // Three layers but two objects: the one without paths is passed over.
  EXPECT_EQ(scene.objectCount(), 2) << objectNames(scene);
  auto* layered = dynamic_cast<ProfileI*>(extruded(0)->getFaceProfile());
  ASSERT_NE(layered, nullptr);
  EXPECT_STREQ(layered->getLayer(), "Front");

  const int profilesBefore = scene.profileCount();
  ASSERT_EQ(load(kLayers, true, true, false), 0);
  ASSERT_EQ(scene.objectCount(), 3);
  EXPECT_EQ(made.count, 1);
  auto* cycle = dynamic_cast<ProfileM*>(extruded(2)->getFaceProfile());
  ASSERT_NE(cycle, nullptr);
  EXPECT_EQ(std::string(cycle->name()).rfind("Layer Cycle ", 0), 0u);
  // The read added the layer outlines and the cycle that holds them. Taking one off for the cycle
  // itself leaves exactly the outlines it must list.
  EXPECT_EQ(cycle->profileList().count, scene.profileCount() - profilesBefore - 1);
  EXPECT_GE(cycle->profileList().count, 2);
}

TEST_F(ArtworkObjectTest, ArtworkWithoutUsablePathsFailsWithTheAlertAndAddsNothing) {
  // Counted beforehand because a scene without objects already has a style.
  const int styles = scene.objectStyleCount();
  DiagnosticsCapture capture;
  EXPECT_EQ(load(kNothing, false, false, true, true), -1);
  EXPECT_TRUE(capture.contains("There were no usable vector paths in this file."));
  EXPECT_EQ(scene.objectCount(), 0);
  EXPECT_EQ(scene.objectStyleCount(), styles);
  EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ArtworkObjectTest, ReadingRecordsOneCreationThatIsUndoneAndRedone) {
  DiagnosticsCapture quiet;
  ASSERT_EQ(load(kFilledAndUnset, false, false, true, true), 0);
  const std::string names = objectNames(scene);
  EXPECT_EQ(undoSteps(), 1);
  VeskUndo(&scene);
  EXPECT_EQ(objectNames(scene), "");
  VeskRedo(&scene);
  EXPECT_EQ(objectNames(scene), names);
  // Looked up again after the redo. The names alone would also match objects that came back
  // without their outlines.
  EXPECT_NE(extruded(0)->getFaceProfile(), nullptr);
}

TEST_F(ArtworkObjectTest, TheCreationStepCarriesTheStylesMaterialsAndOutlinesTheReadMade) {
  DiagnosticsCapture quiet;
  // Remembers the other members by name, so that whatever the read adds can be compared with what
  // its undo step holds. A member missing from the step would not go and come back with the
  // objects.
  const std::set<std::string> before = otherMemberNames(scene);
  ASSERT_EQ(load(kFilledAndUnset, false, false, true, true), 0);
  int gained = 0;
  EXPECT_EQ(gainedButNotInStep(scene, before, &gained), "");
  EXPECT_GE(gained, 5);  // two styles, two outlines, a material at least
}

TEST_F(ArtworkObjectTest, TheArtworkDialogAsksInteractivelyAndCentresTheObjects) {
  const std::string path = artwork("offset.ai", "0 g\n100 100 m\n140 100 l\n140 140 l\n100 140 l\nf\n");
  answerDialog(path);
  EXPECT_EQ(manager().CreateAIObject(true, false, nullptr), 209) << "quiet use asks nobody";
  // The queued answer is still there, which proves that no dialog was opened. It is cleared next
  // so that the interactive part starts with its own answers.
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 1u);
  platform::clearFileDialogAnswers();

  interactive();
  // The second argument makes the dialog answer a cancel, which gives the same 209 as quiet use
  // and adds nothing.
  answerDialog(path, true);
  EXPECT_EQ(manager().CreateAIObject(true, false, nullptr), 209);
  EXPECT_EQ(scene.objectCount(), 0);

  CountingOptionsWindow window;
  app.optionsWindow = &window;
  answerDialog(path);
  DiagnosticsCapture quiet;
  ASSERT_EQ(manager().CreateAIObject(true, false, nullptr), 0);
  app.optionsWindow = nullptr;
  ASSERT_EQ(scene.objectCount(), 1);
  EXPECT_EQ(selectionNames(scene), objectNames(scene));
  EXPECT_EQ(window.reloads, 1);
  // The square runs from 100 to 140 both ways, so its centre lies at 120, 120 in the file and must
  // have been moved to the origin.
  qrArrayClass<Object*> objects;
  objects.add(extruded(0));
  const Vector3 centre = SceneX::objectCenter(objects, nullptr);
  EXPECT_NEAR(centre.x, 0, 1e-6);
  EXPECT_NEAR(centre.y, 0, 1e-6);
  // One step holds the centred objects.
  EXPECT_EQ(undoSteps(), 1);
  VeskUndo(&scene);
  EXPECT_EQ(scene.objectCount(), 0);
  VeskRedo(&scene);
  ASSERT_EQ(scene.objectCount(), 1);
  // The object is fetched from the scene again, since the pointer in the list dates from before
  // the undo. The centred place must come back with it.
  objects[0] = extruded(0);
  EXPECT_NEAR(SceneX::objectCenter(objects, nullptr).x, 0, 1e-6);
}

class ReplaceArtworkTest : public ArtworkObjectTest {
 protected:
  void SetUp() override {
    ArtworkObjectTest::SetUp();
    DiagnosticsCapture quiet;
    ASSERT_EQ(load(kLayers, true, false, false), 0);
    object = extruded(0);
    oldFace = object->getFaceProfile()->name();
    // Starts the count at zero, so a single step found later belongs to the operation under test.
    VeskUndoClear(&scene);
  }
  // Undo gives the object its old face back, redo the new one.
  void expectUndoneAndRedone(const std::string& newFace) {
    EXPECT_EQ(undoSteps(), 1);
    VeskUndo(&scene);
    EXPECT_EQ(extruded(0)->getFaceProfile()->name(), oldFace);
    VeskRedo(&scene);
    EXPECT_EQ(extruded(0)->getFaceProfile()->name(), newFace);
  }

  ObjectX* object = nullptr;
  std::string oldFace;
};

TEST_F(ReplaceArtworkTest, AWholeFileBecomesTheNewFaceOrFailsWith207) {
  DiagnosticsCapture capture;
  EXPECT_EQ(manager().ReplaceObject(spec(artwork("none.ai", kNothing)), object), 207);
  EXPECT_TRUE(capture.contains("There were no usable vector paths"));
  EXPECT_EQ(object->getFaceProfile()->name(), oldFace);
  EXPECT_EQ(undoSteps(), 0);

  ASSERT_EQ(manager().ReplaceObject(spec(artwork("grey.ai", kSameGrey)), object), 0);
  const std::string face = object->getFaceProfile()->name();
  // Replacing a given object leaves the new outline with a name of its own, which is how undo and
  // redo are told apart below. ReplaceSelection differs: there the old name is kept.
  EXPECT_NE(face, oldFace);
  expectUndoneAndRedone(face);
}

// A layer that is gone and a layer that yields nothing usable both fail:
// neither answers success with the old face left in place.
TEST_F(ReplaceArtworkTest, ALayerThatIsGoneOrUnusableFails) {
  struct Case {
    const char* body;
    const char* layer;
    int result;
    const char* alert;
  } cases[] = {
      {kLayers, "Gone", 205, "The original layer is no longer available."},
      {kSliverLayer, "Front", 207, "There were no usable vector paths"},
  };
  for (const Case& c : cases) {
    DiagnosticsCapture capture;
    EXPECT_EQ(manager().ReplaceWithLayer(spec(artwork("layers.ai", c.body)), object, c.layer), c.result) << c.layer;
    EXPECT_TRUE(capture.contains(c.alert)) << c.layer;
    EXPECT_EQ(object->getFaceProfile()->name(), oldFace);
    EXPECT_EQ(undoSteps(), 0);
  }
  DiagnosticsCapture quiet;
  ASSERT_EQ(manager().ReplaceWithLayer(spec(artwork("layers.ai", kLayers)), object, "Back"), 0);
  auto* face = dynamic_cast<ProfileI*>(object->getFaceProfile());
  ASSERT_NE(face, nullptr);
  EXPECT_STREQ(face->getLayer(), "Back");
  expectUndoneAndRedone(face->name());
}

TEST_F(ReplaceArtworkTest, ALayerCycleIsRefilledWithEveryLayerOfTheFile) {
  DiagnosticsCapture quiet;
  // A cycle built by hand with a single outline, so that a refill from the file shows as a longer
  // list and an undo as a list of one again.
  auto* cycle = new ProfileM(&scene, "Layer Cycle 1");
  cycle->addProfileI(dynamic_cast<ProfileI*>(object->getFaceProfile()));
  object->setFaceProfile(cycle->name());
  // A file without layers fails before the cycle is touched: its one outline stays and no step is
  // recorded.
  EXPECT_EQ(manager().ReloadLayerCycle(spec(artwork("none.ai", "")), cycle), 205);
  EXPECT_EQ(cycle->profileList().count, 1);
  EXPECT_EQ(undoSteps(), 0);
  ASSERT_EQ(manager().ReloadLayerCycle(spec(artwork("layers.ai", kLayers)), cycle), 0);
  EXPECT_GE(cycle->profileList().count, 2);
  EXPECT_EQ(undoSteps(), 1);
  VeskUndo(&scene);
  EXPECT_EQ(dynamic_cast<ProfileM*>(scene.profile("Layer Cycle 1"))->profileList().count, 1);
}

// Without a selection (and before the selection is known) the replacing
// operations answer "nothing is selected" without asking for a file.
TEST_F(ReplaceArtworkTest, NothingSelectedIsAnsweredWithoutADialog) {
  interactive();
  // The scene's selection and the manager's own record of it are separate, so both are emptied.
  scene.deselectAll();
  manager().ClearSelection();
  AFileSpec file;
  EXPECT_EQ(manager().ReplaceAIObject(), 203);
  EXPECT_EQ(manager().ReplaceSelection(file), 203);
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);
}

// The selected object's outline replaced from a whole file: the old outline
// goes and the new one takes its name, as one step that undo takes back to
// the scene as it was.
TEST_F(ReplaceArtworkTest, TheSelectedObjectsOutlineIsReplacedUnderItsOldName) {
  DiagnosticsCapture quiet;
  scene.select(object);
  const std::string before = sceneText(scene);
  const int profiles = scene.profileCount();
  AFileSpec grey = spec(artwork("grey.ai", kSameGrey));
  ASSERT_EQ(manager().ReplaceSelection(grey), 0);
  EXPECT_EQ(object->getFaceProfile()->name(), oldFace);
  // The name no longer tells the outlines apart, but the layer does: the old one came from
  // "Front", while a file read whole leaves the layer empty.
  EXPECT_EQ(dynamic_cast<ProfileI*>(object->getFaceProfile())->getLayer()[0], 0) << "the outline of the new file";
  // Unchanged only if the old outline was removed; left behind, it would make one more.
  EXPECT_EQ(scene.profileCount(), profiles);
  EXPECT_EQ(undoSteps(), 1);
  VeskUndo(&scene);
  EXPECT_EQ(sceneText(scene), before);

  // Two selected objects, or one that is no extruded object, ask for nothing.
  interactive();
  // The three refusals have codes of their own: 203 for an empty selection, 202 for more than one
  // object and 204 for one that is not extruded.
  scene.selectAdd(extruded(1));
  EXPECT_EQ(manager().ReplaceAIObject(), 202);
  scene.select(builtPrimitive(scene, "ball", ObjectP::kSphere, 5));
  EXPECT_EQ(manager().ReplaceAIObject(), 204);
  EXPECT_EQ(manager().ReplaceSelection(grey), 204);
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);
}

TEST_F(ReplaceArtworkTest, TheArtworkDialogReplacesTheLayerOfTheSelectedObject) {
  interactive();
  scene.select(object);
  // A cancel first: it must use up its answer and change nothing, so that the next call gets the
  // second answer and records the only step.
  answerDialog(artwork("grey.ai", kSameGrey), true);
  EXPECT_EQ(manager().ReplaceAIObject(), 209);
  answerDialog(artwork("grey.ai", kSameGrey));
  DiagnosticsCapture quiet;
  ASSERT_EQ(manager().ReplaceAIObject(), 0);
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);
  EXPECT_EQ(undoSteps(), 1);
  char name[80];
  // The source is reported as a bare file name, without its folder.
  ASSERT_TRUE(manager().GetSelectionSourceFile(name));
  EXPECT_STREQ(name, "grey.ai");
}

// Reloading by layer reads the layer again; a layer that is gone from the
// file is a failure of the reload, not a success with the old outline.
TEST_F(ReplaceArtworkTest, ReloadingReadsTheLayerAgainAndReportsALayerThatIsGone) {
  const std::string path = folder + "/art.ai";
  scene.select(object);
  const std::string before = sceneText(scene);
  // Renames the layer inside the file that the selected object came from. The file is found, but
  // "Front" is no longer in it, so the reload has to fail with 205 and leave the scene's text
  // unchanged.
  artwork("art.ai", std::string(kLayers).replace(std::string(kLayers).find("(Front)"), 7, "(Moved)"));
  DiagnosticsCapture capture;
  EXPECT_EQ(manager().ReloadObjects(), 205);
  EXPECT_TRUE(capture.contains("The original layer is no longer available."));
  EXPECT_EQ(sceneText(scene), before);

  artwork("art.ai", kLayers);
  ASSERT_EQ(manager().ReloadObjects(), 0);
  EXPECT_EQ(undoSteps(), 1);
  // Unlike a replaced selection, a reloaded outline gets a new name, so a changed name shows that
  // the layer was really read again.
  EXPECT_NE(object->getFaceProfile()->name(), oldFace);
  VeskUndo(&scene);
  EXPECT_EQ(extruded(0)->getFaceProfile()->name(), oldFace);

  // A file that cannot be found is passed over when nobody can be asked.
  std::filesystem::remove(path);
  // Selected afresh after the undo, so that the answer 204 comes from the missing file and not
  // from an empty or outdated selection.
  scene.select(extruded(0));
  EXPECT_EQ(manager().ReloadObjects(), 204);
}

TEST_F(ArtworkObjectTest, AnOutlineReadWithoutLayersCannotBeReloaded) {
  DiagnosticsCapture quiet;
  ASSERT_EQ(load(kSameGrey, false, false, false), 0);
  scene.select(extruded(0));
  // The object remembers no layer, so there is nothing to read again although its file is still
  // there.
  EXPECT_EQ(manager().ReloadObjects(), 204);
  EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ObjectCreationTest, APrimitiveSphereIsMadeSelectedAndRecorded) {
  CountingOptionsWindow window;
  app.optionsWindow = &window;
  const std::set<std::string> before = otherMemberNames(scene);
  ASSERT_EQ(manager().CreatePrimitive(nullptr, true), 0);
  int gained = 0;
  EXPECT_EQ(gainedButNotInStep(scene, before, &gained), "") << "a track made for the sphere goes with the step";
  ASSERT_EQ(manager().CreatePrimitive(nullptr, true), 0);
  app.optionsWindow = nullptr;
  EXPECT_EQ(objectNames(scene), "Primitive.1 Primitive.2");
  EXPECT_EQ(selectionNames(scene), "Primitive.2");
  auto* sphere = dynamic_cast<ObjectP*>(scene.object(1));
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->getPrimitiveType(), ObjectP::kSphere);
  EXPECT_DOUBLE_EQ(sphere->getPrimVal1(), 50.0);
  EXPECT_STREQ(sphere->getOrigName(), "");
  // One reload and one redraw for each of the two spheres. The window is detached before the undo,
  // so that adds nothing to the counts.
  EXPECT_EQ(window.reloads, 2);
  EXPECT_EQ(window.redraws, 2);
  EXPECT_EQ(undoSteps(), 2);
  VeskUndo(&scene);
  EXPECT_EQ(objectNames(scene), "Primitive.1");
  VeskRedo(&scene);
  EXPECT_EQ(objectNames(scene), "Primitive.1 Primitive.2");

  // Into another scene, not interactively: no selection, no undo step.
  SceneX other("other");
  ASSERT_EQ(manager().CreatePrimitive(&other, false), 0);
  // Numbering goes by the scene the sphere is put in: the first one here is "Primitive.1" although
  // the other scene already has two.
  EXPECT_EQ(objectNames(other), "Primitive.1");
  EXPECT_EQ(other.selectedCount(), 0);
  EXPECT_EQ(undoSteps(), 2);
}

class TextObjectTest : public ObjectCreationTest {
 protected:
  // These settings are static and outlive the test. A lock noticed in one test would otherwise
  // turn centring on in the next.
  void TearDown() override {
    TorvaObjectManager::centerTextBlock = false;
    TorvaObjectManager::lockTopBaselineParamDetected = false;
    TorvaObjectManager::setCreateWhiteSpaces = true;
    ObjectCreationTest::TearDown();
  }
};

TEST_F(TextObjectTest, ACancelledNewBlockLeavesNothingAndPlaybackResumes) {
  CountingOptionsWindow window;
  window.playing = true;
  window.workArea = true;
  app.optionsWindow = &window;
  // A null block asks for a new one. Cancelling is not an error: the answer is 0, and the block
  // made for the dialog is gone again without an undo step.
  EXPECT_EQ(manager().CreateTextObject(nullptr, false), 0);
  app.optionsWindow = nullptr;
  EXPECT_EQ(scene.textBlockCount(), 0);
  EXPECT_EQ(window.commands, "10085 ");
  EXPECT_EQ(window.focus, 1);
  EXPECT_EQ(undoSteps(), 0);
}

TEST_F(TextObjectTest, ABlockThatLocksItsTopBaselineTurnsCentringOnForLaterDialogs) {
  auto* locked = new TextBlock(&scene, "Title");
  locked->lockTopBaseline = true;
  ASSERT_EQ(manager().CreateTextObject(locked, false), 0);
  EXPECT_TRUE(locked->centerTextBlock);
  EXPECT_TRUE(TorvaObjectManager::lockTopBaselineParamDetected);
  // This block locks nothing itself. It is centred only because the lock found in the first block
  // was remembered in the manager's static flag.
  auto* later = new TextBlock(&scene, "Later");
  ASSERT_EQ(manager().CreateTextObject(later, false), 0);
  EXPECT_TRUE(later->centerTextBlock);
  EXPECT_EQ(scene.textBlockCount(), 2) << "existing blocks stay";
}

}  // namespace
}  // namespace apptest
