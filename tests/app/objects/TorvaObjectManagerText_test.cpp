// The character objects of text blocks: built from typed text where the
// layout places it, kept through edits (with styles and tracks), rebuilt
// and renumbered for blocks read from files, and taken back by undo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animation/AnimTrack.h"
#include "core/Diagnostics.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/fonts/Font.h"
#include "scene/unionBounds.h"
#include "tests/app/ObjectManagerTestSupport.h"
#include "tests/app/TextObjectTestSupport.h"

using namespace texttest;

namespace {

// Checks that the objects made from a text block stay matched to its characters, through the
// characters' origIndex and the character index stored in each face. A block is typed into the
// scene, laid out and prepared, and then handed to the object manager; later steps edit the same
// block and run the manager again. The helpers flatten names, styles, tracks and indices into
// strings, so one comparison covers content and order. Expected positions come from the layout's
// own figures and the font's outlines, measured the same way as the objects' faces. The last tests
// drive the same work through the dialog, undo and the selection calls.
struct Extent {
  // The range starts inverted so that the first point replaces both ends: after x = 3 alone, minX
  // and maxX are both 3.
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  // Without any control point minX stays above maxX. An outline of zero width is not empty, as
  // both ends are then equal. Testing x is enough because x and y are updated together.
  bool empty() const { return minX > maxX; }
};

class TextObjectsTest : public TextObjectTest {
 protected:
  // A block of the scene with the letters typed in DejaVu Sans at size 100.
  TextBlock* typed(const char* letters, const char* name = "T1") {
    // The scene holds the block as a member under this name, so it is removed with deleteMember
    // and not by the test deleting the pointer.
    auto* block = new TextBlock(&scene, name);
    type(*block, letters, 0, sans());
    return block;
  }
  // What the dialog's OK does around the object manager: the layout, the
  // block's fonts, the objects.
  int build(TextBlock* block, bool whiteSpace) {
    TorvaTextLayout::RecalcBlock(block);
    TorvaTextDialog::SetTextAttrFontIndices(block);
    TorvaTextDialog::PrepareTextBlockForTorva(block);
    // Returns 0 when objects were made. A block left without characters gives -1 and is removed
    // from the scene, so the caller's pointer must not be used after that.
    return app.objectManager.CreateTextBlockObjects(block, defaultStyle, false, whiteSpace, -1, false);
  }
  // Gives null both for an unknown name and for a member that is not an ObjectX. Only styleOf
  // checks for this; other callers must name an object that exists.
  ObjectX* objectX(const char* name) { return dynamic_cast<ObjectX*>(scene.memberData(name)); }
  static ProfileT* face(ObjectX* object) { return dynamic_cast<ProfileT*>(object->getFaceProfile()); }
  static Extent extent(ObjectX* object) { return extent(*face(object)->profileGeom()); }
  // Measures control points, which may lie off the drawn curve. That does no harm to the
  // comparisons, since glyphLeft measures the font's outline by the same rule.
  static Extent extent(const InputProfile2& outline) {
    Extent e;
    for (int o = 0; o < outline.outlines.count; ++o)
      for (int c = 0; c < outline.outlines.data[o].curves.count; ++c) {
        const qrArrayClass<Vector2>& points = outline.outlines.data[o].curves.data[c].controlPoints;
        for (int p = 0; p < points.count; ++p) {
          e.minX = std::min(e.minX, points.data[p].x), e.maxX = std::max(e.maxX, points.data[p].x);
          e.minY = std::min(e.minY, points.data[p].y), e.maxY = std::max(e.maxY, points.data[p].y);
        }
      }
    return e;
  }
  // Where the layout puts character i's glyph (size 100, left aligned, so
  // right of the block's middle): its left edge.
  static double glyphLeft(TextBlock& block, int i) {
    const TextChar* c = block.getChar(i);
    // The font's outline is in units of the size, hence the factor 100 below. With a block 120
    // wide, a character at x = 60 and a glyph starting at 0.05, the left edge is 60 + 60 + 5 =
    // 125.
    const Extent glyph = extent(*block.fontOfChar(i)->GetProfile(c->code));
    return block.GetMaxWidth() / 2.0 + c->x + 100 * glyph.minX;
  }
  // The number of each character's object, in text order. A character without an object shows -1
  // and one typed since the last build shows -100, so "0 -100 1" is a new letter between two known
  // ones.
  static std::string origins(const TextBlock& block) {
    std::string out;
    for (int i = 0; i < block.charCount(); ++i) out += (i ? " " : "") + std::to_string(block.getChar(i)->origIndex);
    return out;
  }
  std::string trackObjects(int track) {
    auto* t = dynamic_cast<AnimTrack*>(scene.animTrack(track));
    // A missing track gives "-", which keeps it apart from a track that exists but lists no
    // objects, the empty string.
    if (!t) return "-";
    std::string out;
    for (int i = 0; i < t->getObjectNameCount(); ++i) out += (i ? " " : "") + std::string(t->getObjectName(i).name());
    return out;
  }
  std::string styleOf(const char* object) {
    ObjectX* x = objectX(object);
    return x && x->getExtrusionStyle() ? x->getExtrusionStyle()->name() : "-";
  }
};

TEST_F(TextObjectsTest, TypedLettersBecomeOneStyledSelectedObjectEachAtTheFrontOnANewTrack) {
  // Made before the text, so that finding it last in the list proves the letters were put in front
  // and not appended.
  object("ball");
  defaultStyle->setDepth(33);
  TextBlock* block = typed("ab");
  ASSERT_EQ(build(block, false), 0);

  EXPECT_EQ(objectNames(scene), "T1 a T1 b ball");
  EXPECT_EQ(selectionNames(scene), "T1 a T1 b");
  EXPECT_EQ(origins(*block), "0 1");
  // rfind with position 0 can match only at the start, which makes this a prefix test: whatever
  // follows the prefix in the generated name is left open.
  EXPECT_EQ(std::string(scene.animTrack(0)->name()).rfind("Object Track", 0), 0u) << scene.animTrack(0)->name();
  EXPECT_EQ(trackObjects(0), "T1 a T1 b");
  for (const char* name : {"T1 a", "T1 b"}) {
    ObjectXStyle* own = objectX(name)->getExtrusionStyle();
    ASSERT_NE(own, nullptr);
    // Each letter gets a style of its own, filled from the default one. The depth of 33 shows the
    // copy, and the differing pointer shows that later changes to a letter leave the default
    // alone.
    EXPECT_NE(own, defaultStyle);
    EXPECT_EQ(std::string(own->name()).rfind(std::string(name) + "-style ", 0), 0u) << own->name();
    EXPECT_EQ(own->getDepth(), 33);
  }
  // Each face is its glyph at the size, one cell of the layout apart, on
  // the first baseline (the top one, so 0); the object's pivot is its middle.
  const Extent a = extent(objectX("T1 a")), b = extent(objectX("T1 b"));
  EXPECT_NEAR(a.minX, glyphLeft(*block, 0), 1e-6);
  EXPECT_NEAR(b.minX, glyphLeft(*block, 1), 1e-6);
  EXPECT_NEAR(block->getChar(1)->x, kCell, 1e-9);
  // The round bottom of an "a" dips a little below the baseline, so its lowest point is expected
  // between -2.5 and -0.5 and not at 0.
  EXPECT_NEAR(a.minY, -1.5, 1.0);
  EXPECT_GT(a.maxY, 40);
  EXPECT_LT(a.maxY, 70);
  EXPECT_EQ(face(objectX("T1 b"))->getCharIndex(), 1);
  EXPECT_EQ(block->getChar(1)->baseY, 0);
  const Vector3 pivot = objectX("T1 a")->localTransform().origin();
  EXPECT_NEAR(pivot.x, (a.minX + a.maxX) / 2, 1.0);
  // The place in the line is carried by the outline and the pivot; the translation stays free for
  // the user's own moves.
  EXPECT_EQ(objectX("T1 a")->localTransform().translation(), Vector3::zero());
}

TEST_F(TextObjectsTest, ALetterInsertedBetweenKeepsTheOthersObjectsAndFollowsItsNeighbourStyle) {
  object("ball");
  TextBlock* block = typed("ab");
  ASSERT_EQ(build(block, false), 0);
  ObjectX* a = objectX("T1 a");
  ObjectX* b = objectX("T1 b");
  // A depth that neither b nor the default style was given, so finding 50 on the new letter can
  // only come from a.
  a->getExtrusionStyle()->setDepth(50);
  const std::string styleA = styleOf("T1 a"), styleB = styleOf("T1 b");

  type(*block, "x", 1, sans());
  // The old letters keep their numbers while the new one has none yet. These numbers let the build
  // find the existing objects again before it renumbers everything to "0 1 2".
  EXPECT_EQ(origins(*block), "0 -100 1");
  ASSERT_EQ(build(block, false), 0);
  EXPECT_EQ(objectNames(scene), "T1 a T1 x T1 b ball");
  // Compares pointers, because an object deleted and made again under the same name would pass the
  // check of the names.
  EXPECT_EQ(objectX("T1 a"), a);
  EXPECT_EQ(objectX("T1 b"), b);
  EXPECT_EQ(styleOf("T1 a"), styleA);
  EXPECT_EQ(styleOf("T1 b"), styleB);
  EXPECT_EQ(origins(*block), "0 1 2");
  EXPECT_EQ(trackObjects(0), "T1 a T1 x T1 b");
  EXPECT_EQ(scene.animTrackCount(), 1);
  // The new letter's style is a copy of the style of the letter it was
  // typed after; its face takes the middle cell and b's moves on.
  ObjectXStyle* x = objectX("T1 x")->getExtrusionStyle();
  ASSERT_NE(x, nullptr);
  EXPECT_NE(styleOf("T1 x"), styleA);
  EXPECT_EQ(x->getDepth(), 50);
  EXPECT_NEAR(extent(objectX("T1 x")).minX, glyphLeft(*block, 1), 1e-6);
  EXPECT_NEAR(extent(b).minX, glyphLeft(*block, 2), 1e-6);
  EXPECT_EQ(face(b)->getCharIndex(), 2);
}

TEST_F(TextObjectsTest, ALetterGoneLosesItsObjectAndAnEmptyBlockGoesWithAllOfThem) {
  TextBlock* block = typed("abc");
  ASSERT_EQ(build(block, false), 0);
  block->DeleteSelectionRange(1, 1);
  ASSERT_EQ(build(block, false), 0);
  EXPECT_EQ(objectNames(scene), "T1 a T1 c");
  // c had number 2 and closes the gap left by b.
  EXPECT_EQ(origins(*block), "0 1");

  block->DeleteSelectionRange(0, 2);
  EXPECT_EQ(build(block, false), -1);
  EXPECT_EQ(objectNames(scene), "");
  EXPECT_EQ(scene.textBlock("T1"), nullptr);
}

// One row of the table: what is typed, the name of its block, and the objects expected in scene
// order. Line feeds and code 1 share the name "Char", so in the last row they are told apart by
// the numbers 1 and 2.
struct WhiteCase {
  const char* text;  // '/' a line feed, '_' the placeholder code 1, '|' a return
  const char* block;
  const char* objects;
};

TEST_F(TextObjectsTest, WhiteSpaceObjectsShowNothingAndStandInTheMiddleOfTheirCellOnTheBaseline) {
  const WhiteCase cases[] = {
      {"a b", "W", "W a W space.1 W b"},
      {"a|b", "R", "R a R Return.1 R b"},
      {"a/_", "C", "C a C Char.1 C Char.2"},
  };
  for (const WhiteCase& c : cases) {
    std::string letters = c.text;
    for (char& ch : letters) ch = ch == '/' ? '\n' : ch == '_' ? '\1' : ch == '|' ? '\r' : ch;
    TextBlock* block = typed(letters.c_str(), c.block);
    ASSERT_EQ(build(block, true), 0) << c.text;
    EXPECT_EQ(objectNames(scene), c.objects) << c.text;
    // The scene is emptied after each row, so object 1 is the one made for the middle character.
    auto* white = dynamic_cast<ObjectX*>(scene.object(1));
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(extent(white).empty()) << c.text;
    // With a block 120 wide and a character at x = 60 of width 60, the pivot's x is 60 + 60 + 30 =
    // 150. The character's y is subtracted, as it counts downwards from the top baseline.
    const TextChar* ch = block->getChar(1);
    // Left aligned lines lie right of the block's middle.
    const Vector3 expected(block->GetMaxWidth() / 2.0 + ch->x + ch->width / 2, block->GetTopBaseline() - ch->y, 0);
    EXPECT_EQ(white->localTransform().origin(), expected) << c.text;
    EXPECT_EQ(origins(*block), "0 1 2");
    scene.deleteMember(block);
    // Runs from the end because each deletion shifts the indices of the objects behind it.
    for (int i = scene.objectCount() - 1; i >= 0; --i) scene.deleteMember(scene.object(i));
  }
}

TEST_F(TextObjectsTest, MissingGlyphsBecomeBoxesAsWideAsTheirAdvanceWithOneAlert) {
  app.SetQuiet(true);
  TextBlock* block = typed("abc");
  // The steps of build() are written out here because the font index has to be spoiled after
  // SetTextAttrFontIndices has run and before the objects are made.
  TorvaTextLayout::RecalcBlock(block);
  TorvaTextDialog::SetTextAttrFontIndices(block);
  TorvaTextDialog::PrepareTextBlockForTorva(block);
  // b and c lose their font.
  block->SplitAttrs(1, 2);
  // The split gave b and c an attribute apart from a's, so only they are affected. The block uses
  // a single font, so index 7 refers to none.
  block->getAttr(block->getChar(1)->attrIndex)->fontIndex = 7;
  DiagnosticsCapture capture;
  ASSERT_EQ(app.objectManager.CreateTextBlockObjects(block, defaultStyle, false, false, -1, false), 0);
  int alerts = 0;
  // Adds 1 for each message that contains the text. Two glyphs are missing, yet the sum must be 1.
  for (const std::string& m : capture.messages()) alerts += m.find("Placeholder objects") != std::string::npos;
  EXPECT_EQ(alerts, 1);
  EXPECT_EQ(objectNames(scene), "T1 a T1 b T1 c");
  const Extent box = extent(objectX("T1 b"));
  // The box starts exactly at the second cell, without the side gap a real glyph has, and fills
  // 0.9 of the cell's width and 0.9 of the size, which is 90 high.
  EXPECT_NEAR(box.minX, block->GetMaxWidth() / 2.0 + kCell, 1e-9);
  EXPECT_NEAR(box.maxX - box.minX, 0.9 * kCell, 1e-9);
  EXPECT_NEAR(box.maxY - box.minY, 0.9 * 100, 1e-9);
  EXPECT_GT(extent(objectX("T1 a")).maxX - extent(objectX("T1 a")).minX, 0);
}

TEST_F(TextObjectsTest, ACentredBlockHasItsCentreAtTheOriginAndKeepsTheFirstCharactersCentre) {
  TextBlock* block = typed("ab");
  block->centerTextBlock = true;
  ASSERT_EQ(build(block, false), 0);
  Bounds3 all;
  // The boxes are joined first, since it is the block as a whole that is centred and not each
  // letter.
  for (const char* name : {"T1 a", "T1 b"}) unionBounds(all, objectX(name)->localTransformBounds(0));
  ASSERT_FALSE(all.isNull());
  EXPECT_NEAR((all.minX + all.maxX) / 2, 0, 1e-6);
  EXPECT_NEAR((all.minY + all.maxY) / 2, 0, 1e-6);
  EXPECT_NEAR((all.minZ + all.maxZ) / 2, 0, 1e-6);
  // Before centring, a's box lay in the first cell (left aligned lines lie
  // right of the block's middle).
  const double left = block->GetMaxWidth() / 2.0;
  const Vector3 first = block->firstCharOffset;
  EXPECT_GT(first.x, left);
  EXPECT_LT(first.x, left + kCell);
  // The stored offset has the opposite sign of the x found in the first character's matrix.
  EXPECT_NEAR(block->lastCenterOffset.x, -objectX("T1 a")->localTransform().matrix().origin().x, 1e-6);
}

TEST_F(TextObjectsTest, ABlockReadFromAFileIsNumberedPastItsWhiteSpaceAndKeepsItsObjects) {
  TextBlock* block = typed("a b");
  ASSERT_EQ(build(block, false), 0);
  ObjectX* a = objectX("T1 a");
  ObjectX* b = objectX("T1 b");
  block->ClearMemoryOfSelf();  // as read: no character knows its object
  // A wrong name on purpose: the rebuild must find the object without it and name it after its
  // character again.
  a->rename("old a");
  ASSERT_EQ(app.objectManager.ReapplyTextBlockObjects(block, true), 0);
  // The space has no object and is passed over, so b gets number 1. Its face below still says 2,
  // because that index counts characters, spaces included.
  EXPECT_EQ(origins(*block), "0 -1 1");
  EXPECT_EQ(objectNames(scene), "T1 a T1 b");
  EXPECT_EQ(objectX("T1 a"), a);
  EXPECT_EQ(objectX("T1 b"), b);
  EXPECT_EQ(face(b)->getCharIndex(), 2);
  EXPECT_NEAR(extent(b).minX, glyphLeft(*block, 2), 1e-6);
}

TEST_F(TextObjectsTest, AnObjectNoCharacterClaimsKeepsItsNameWhenTheBlockIsLaidOutAgain) {
  TextBlock* block = typed("ab");
  ASSERT_EQ(build(block, false), 0);
  // With the renumbering argument false, the -1 stays and b's object belongs to no character. It
  // must be neither deleted nor renamed.
  block->getChar(1)->origIndex = -1;  // b's object is no longer b's
  ASSERT_EQ(app.objectManager.ReapplyTextBlockObjects(block, false), 0);
  EXPECT_EQ(objectNames(scene), "T1 a T1 b");
}

TEST_F(TextObjectsTest, LayingOutAgainResetsThePlacementOfAnimatedCharactersOnly) {
  for (const bool posed : {false, true}) {
    // Both rounds share one scene, so the blocks need different names for their objects to be told
    // apart.
    const std::string name = posed ? "P" : "S";
    TextBlock* block = typed("ab", name.c_str());
    ASSERT_EQ(build(block, false), 0);
    ObjectX* a = objectX((name + " a").c_str());
    const Vector3 pivot = a->localTransform().origin();
    qrArrayClass<SceneMember*> members;
    members.add(a);
    // The posed flag decides whether the track gets segments, and having segments is what makes a
    // character count as animated; the next line makes sure of it.
    app.trackManager.AddTrack("Track", members, 0, true, false, posed, false);
    ASSERT_EQ(app.trackManager.ObjectTrackHasSegments(a), posed);
    a->localTransform().setRotation(Vector3(0, 0, 30));
    a->localTransform().setScale(Vector3(2, 2, 2));
    a->localTransform().setTranslation(Vector3(5, 0, 0));
    ASSERT_EQ(app.objectManager.ReapplyTextBlockObjects(block, false), 0);
    // An animated character goes back to its own centre without a move,
    // keeping its turn and size; any other keeps its placement.
    EXPECT_EQ(a->localTransform().translation(), posed ? Vector3::zero() : Vector3(5, 0, 0)) << name;
    EXPECT_EQ(a->localTransform().rotation(), Vector3(0, 0, 30)) << name;
    EXPECT_EQ(a->localTransform().scale(), Vector3(2, 2, 2)) << name;
    EXPECT_NEAR(a->localTransform().origin().x, pivot.x, 1e-6) << name;
  }
}

// Deleting a character lays its block out anew: the animated characters
// after it move to their new places (with their poses). Undo puts every
// one of them back; redo moves them again.
TEST_F(TextObjectsTest, UndoingADeletionPutsTheAnimatedCharactersItMovedBack) {
  TextBlock* block = typed("abc");
  ASSERT_EQ(build(block, false), 0);
  qrArrayClass<SceneMember*> members;
  for (const char* name : {"T1 a", "T1 b", "T1 c"}) members.add(objectX(name));
  app.trackManager.AddTrack("Track", members, 0, true, false, true, false);
  ASSERT_TRUE(app.trackManager.ObjectTrackHasSegments(objectX("T1 c")));
  // A move away from zero, so that both its loss in the new layout and its return by undo can be
  // seen.
  objectX("T1 c")->localTransform().setTranslation(Vector3(5, 6, 7));
  VeskUndoClear(&scene);
  scene.deselectAll();
  scene.select(objectX("T1 b"));
  app.objectManager.ObjectSelectionChanged();
  scene.deselectAll();  // the selection is no part of what is compared

  // The scene's text includes the selection, so each snapshot needs a known one: b selected for
  // the state before, nothing selected for the state after. The loop sets the same selections
  // again before comparing.
  scene.select(objectX("T1 b"));
  const std::string before = apptest::sceneText(scene);
  app.objectManager.DeleteSelection(false, false);
  const std::string after = apptest::sceneText(scene);
  ASSERT_EQ(objectX("T1 b"), nullptr);
  EXPECT_NE(objectX("T1 c")->localTransform().translation(), Vector3(5, 6, 7));
  EXPECT_EQ(undoState(), "u1 r0");
  // The second round shows that redo leaves a state from which undo works just as well as the
  // first time.
  for (int round = 0; round < 2; ++round) {
    VeskUndo(&scene);
    scene.deselectAll();
    scene.select(objectX("T1 b"));
    EXPECT_EQ(apptest::sceneText(scene), before) << round;
    EXPECT_EQ(objectX("T1 c")->localTransform().translation(), Vector3(5, 6, 7)) << round;
    VeskRedo(&scene);
    scene.deselectAll();
    EXPECT_EQ(apptest::sceneText(scene), after) << round;
  }
}

TEST_F(TextObjectsTest, TheDialogsOkIsOneUndoStepTakenBackAndRedoneExactly) {
  TextBlock* block = typed("ab");
  ASSERT_EQ(build(block, false), 0);
  VeskUndoClear(&scene);
  const std::string before = objectNames(scene) + " / " + styleOf("T1 a") + " / " + trackObjects(0);

  TorvaTextDialog dialog(0, 0, 600, 300, "3D Text", block, nullptr);
  dialog.createWhiteSpaces = false;
  // Queued before DoModal, which runs it in place of a user: the function edits the dialog's
  // working text, and returning true stands for OK.
  TorvaTextDialog::QueueRun([](TorvaTextDialog& d) {
    type(*d.GetWorkingText(), "c", 2, sans());
    return true;
  });
  ASSERT_TRUE(dialog.DoModal());
  const std::string after = objectNames(scene) + " / " + styleOf("T1 a") + " / " + trackObjects(0);
  EXPECT_EQ(after, "T1 a T1 b T1 c / " + styleOf("T1 a") + " / T1 a T1 b T1 c");
  EXPECT_EQ(undoState(), "u1 r0");

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(VeskUndo(&scene), kVeskUndoText);
    EXPECT_EQ(objectNames(scene) + " / " + styleOf("T1 a") + " / " + trackObjects(0), before);
    // The block is looked up by name each time, so the check does not rely on the old pointer
    // surviving undo and redo.
    EXPECT_EQ(text(*dynamic_cast<TextBlock*>(scene.textBlock("T1"))), "ab");
    EXPECT_EQ(VeskRedo(&scene), kVeskUndoText);
    EXPECT_EQ(objectNames(scene) + " / " + styleOf("T1 a") + " / " + trackObjects(0), after);
    EXPECT_EQ(text(*dynamic_cast<TextBlock*>(scene.textBlock("T1"))), "abc");
  }
}

TEST_F(TextObjectsTest, DeletingEveryCharacterInTheDialogDeletesTheBlockAndUndoBringsItBack) {
  TextBlock* block = typed("ab");
  ASSERT_EQ(build(block, false), 0);
  VeskUndoClear(&scene);
  TorvaTextDialog dialog(0, 0, 600, 300, "3D Text", block, nullptr);
  TorvaTextDialog::QueueRun([](TorvaTextDialog& d) {
    d.GetWorkingText()->DeleteSelectionRange(0, 2);
    return true;
  });
  ASSERT_TRUE(dialog.DoModal());
  // The block is gone from the scene, so the dialog must not hand out a pointer to it. The track
  // goes as well, having lost its last object.
  EXPECT_EQ(dialog.GetTextBlock(), nullptr);
  EXPECT_EQ(scene.textBlock("T1"), nullptr);
  EXPECT_EQ(objectNames(scene), "");
  EXPECT_EQ(scene.animTrackCount(), 0);

  EXPECT_EQ(VeskUndo(&scene), kVeskUndoText);
  EXPECT_EQ(objectNames(scene), "T1 a T1 b");
  EXPECT_EQ(trackObjects(0), "T1 a T1 b");
  EXPECT_EQ(VeskRedo(&scene), kVeskUndoText);
  EXPECT_EQ(objectNames(scene), "");
  EXPECT_EQ(scene.textBlock("T1"), nullptr);
}

TEST_F(TextObjectsTest, FindingAndSelectingABlocksObjects) {
  TextBlock* one = typed("ab", "One");
  ASSERT_EQ(build(one, false), 0);
  TextBlock* two = typed("xy", "Two");
  ASSERT_EQ(build(two, false), 0);
  object("ball");

  qrArrayClass<Object*> list;
  app.objectManager.CollectAllTextBlockObjects(one, list);
  app.objectManager.CollectAllTextBlockObjects(two, list);
  EXPECT_EQ(list.count, 4) << "appended";
  EXPECT_EQ(app.objectManager.GetObjectListForTextBlock(one).count, 2);
  // Unlike the collecting call, this one replaces the list, leaving only the block's first object.
  // The return value is the number of objects in the whole scene, here 2 + 2 + 1 = 5.
  EXPECT_EQ(app.objectManager.GetObjectsOf(two, list), scene.objectCount());
  ASSERT_EQ(list.count, 1);
  EXPECT_STREQ(list.data[0]->name(), "Two x");

  scene.deselectAll();
  scene.selectAdd(scene.memberData("One b"));
  scene.selectAdd(scene.memberData("ball"));
  EXPECT_TRUE(app.objectManager.SelectRelatedText());
  // The missing letter of "One" is added behind what was selected. The ball stays selected, and
  // "Two" is untouched because none of its letters was selected.
  EXPECT_EQ(selectionNames(scene), "One b ball One a");
  EXPECT_FALSE(app.objectManager.SelectRelatedText()) << "nothing left to add";
}

}  // namespace
