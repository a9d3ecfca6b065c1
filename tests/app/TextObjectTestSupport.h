// A current application object over a scene with its default members, the
// installed DejaVu faces as the application's font list and a small fake
// text layout, for the tests of text blocks and their character objects.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "animation/AnimTrack.h"
#include "app/objects/TorvaTextDialog.h"
#include "app/objects/TorvaTextLayout.h"
#include "app/undo/VeskUndo.h"
#include "materials/MaterialX.h"
#include "platform/fonts/FontManager.h"
#include "scene/ObjectXStyle.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "tests/app/AppTestSupport.h"

namespace texttest {

constexpr double kCell = 50;       // the fake layout's advance of every character
constexpr double kLineStep = 100;  // and its line distance

constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSerifPath = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
constexpr const char* kType1Path = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// The application's font list: DejaVu Sans and DejaVu Serif (in that
// order; false when they are not installed), then the Type 1 Nimbus Sans
// when it is installed.
inline bool useDejaVuFontList() {
  if (!std::filesystem::exists(kSansPath) || !std::filesystem::exists(kSerifPath)) return false;
  std::vector<platform::FontFace> faces(2);
  faces[0].families = {"DejaVu Sans"};
  faces[0].path = kSansPath;
  faces[1].families = {"DejaVu Serif"};
  faces[1].path = kSerifPath;
  if (std::filesystem::exists(kType1Path)) {
    platform::FontFace type1;
    type1.families = {"Nimbus Sans"};
    type1.path = kType1Path;
    type1.format = platform::FontFace::kType1;
    faces.push_back(type1);
  }
  TorvaTextManager::shared().LoadFontList(platform::FontManager(faces));
  return true;
}

inline void clearFontList() { TorvaTextManager::shared().LoadFontList(platform::FontManager({})); }

// One character per cell of kCell units, a new line after a return or a
// line feed; the first line's baseline lies at kLineStep.
inline void fakeLayout(TextBlock* text, qrArrayClass<LineInfo>& lines, int, TextAttr&, bool, int, int, int) {
  lines = qrArrayClass<LineInfo>();
  int column = 0, line = 0;
  LineInfo first;
  lines.add(first);
  for (int i = 0; i < text->charCount(); ++i) {
    TextChar* c = text->getChar(i);
    c->x = kCell * column;
    c->y = kLineStep * (line + 1);
    c->width = c->code == 13 || c->code == 10 ? 0 : kCell;
    ++column;
    if ((c->code == 13 || c->code == 10) && i + 1 < text->charCount()) {
      column = 0;
      ++line;
      LineInfo next;
      next.firstChar = i + 1;
      lines.add(next);
    }
  }
}

class TextObjectTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AnimTrack::registerKind();
    TextBlock::registerKind();
    if (!useDejaVuFontList()) GTEST_SKIP() << "the DejaVu fonts are not installed";
    (new MaterialX(&scene, "defaultMtl"))->locked = true;
    defaultStyle = new ObjectXStyle(&scene, "defaultObjXStyle", ObjectXStyle::kAllParts);
    defaultStyle->locked = true;
    TorvaTextLayout::Install(fakeLayout);
  }
  void TearDown() override {
    TorvaTextLayout::Install(nullptr);
    TorvaTextDialog::ClearQueuedRuns();
    clearFontList();
    AppTest::TearDown();
  }

  // Types the text at position `at` of the block with the attribute, as the
  // text box does: a new character's origin is encoded from the one before
  // the caret (from character 0 at the start; -1 in an empty text).
  static void type(TextBlock& text, const char* letters, int at, const TextAttr& attr) {
    for (int i = 0; letters[i]; ++i) {
      const int caret = at + i;
      const TextChar* before = text.getChar(caret > 0 ? caret - 1 : 0);
      const int origin = before ? before->origIndex : -1;
      text.InsertChar(caret, static_cast<unsigned char>(letters[i]), &attr, false);
      text.getChar(caret)->origIndex = origin >= -1 ? -100 - origin : origin;
    }
  }
  // An attribute of the DejaVu Sans face at that size.
  static TextAttr sans(double size = 100) {
    TextAttr attr;
    attr.setFontName("DejaVu Sans");
    attr.size = size;
    return attr;
  }
  std::string undoState() {
    int u = -1, r = -1;
    VeskUndoState(&scene, &u, &r);
    return "u" + std::to_string(u) + " r" + std::to_string(r);
  }
  static std::string text(const TextBlock& block) {
    std::string out;
    for (int i = 0; i < block.charCount(); ++i) out += static_cast<char>(block.getChar(i)->code);
    return out;
  }

  ObjectXStyle* defaultStyle = nullptr;
};

}  // namespace texttest
