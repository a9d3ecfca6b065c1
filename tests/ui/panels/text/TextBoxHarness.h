// A text box on a headless screen, driven by a small key script, with the
// text it edits written back as a string ('|' a return).
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scene/SceneX.h"
#include "tests/ui/panels/text/TextLayoutTestSupport.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/panels/text/TorvaTextEdit.h"

namespace textboxtest {

constexpr int kBoxLeft = 10, kBoxTop = 10, kBoxWidth = 420, kBoxHeight = 200;
constexpr int kWindowLeft = 20, kWindowTop = 40;

// The text of a block, a return shown as '|', a line feed as '/', the
// placeholder 1 as '_'.
std::string textOf(const TextBlock* block);

// What a script leaves: the text, the caret and the selection.
struct BoxState {
  std::string text;
  int caret = 0;
  int selSize = 0;
  bool operator==(const BoxState&) const = default;
};
void PrintTo(const BoxState& s, std::ostream* os);

class BoxPanel {
 public:
  // The box edits a copy of the block written as in the layout tests, in
  // the mono face at size 20 unless the attributes say otherwise; it has
  // the focus and is painted once.
  BoxPanel(const std::string& text, int maxWidth, std::vector<layouttest::AttrSpec> attrs = {{}},
           const std::string& runs = "");

  // Plays a script: plain characters are typed; <NAME> presses a key, with
  // any of the modifiers ^ Command, ~ Option, + Shift before the name
  // (L R U D arrows, H Home, E End, PU PD pages, BS Backspace, CR Return,
  // ENT Enter, TAB, or one letter).
  void play(const std::string& script);
  void click(int x, int y);  // box coordinates
  void doubleClick(int x, int y);
  void drag(int x0, int y0, int x1, int y1);
  void doubleClickDrag(int x0, int y0, int x1, int y1);
  void run() { s.run(); }

  BoxState state() const;
  // A pixel of the box as the screen shows it (box coordinates).
  uint32_t pixel(int x, int y);

  // The mono face's numbers at size 20.
  layouttest::FontMetrics mono;

  toolkittest::Screen s;
  toolkittest::CallLog log;
  toolkittest::TopWindow top;
  SceneX scene;
  TextBlock* source = nullptr;
  std::unique_ptr<TorvaTextEdit> box;
  std::vector<long> messages;

 private:
  int screenX(int x) const { return kWindowLeft + kBoxLeft + x; }
  int screenY(int y) const { return kWindowTop + kBoxTop + y; }
};

}  // namespace textboxtest
