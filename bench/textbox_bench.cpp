// Paints the 3D-text editor's box around a 2,000-character block on the
// headless screen: every paint lays the whole text out again and draws it.
// Prints the milliseconds per paint.
//   textbox_bench [paints]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/ProgramEntry.h"
#include "platform/fonts/FontManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/SceneX.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "ui/panels/text/TorvaTextEdit.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchWindow : public qrWindow {
 public:
  explicit BenchWindow(qrRect rect) : qrWindow(rect, nullptr, "bench", true, false) { DoWindowCreate(); }
};

// Builds a block of count characters sharing one attribute, repeating the 42 characters of kWords.
// The font list must be loaded before the call, since the font index is looked up by name here.
TextBlock* longBlock(SceneX& scene, int count) {
  auto* block = new TextBlock(&scene, "Bench");
  TextAttr* attr = block->AddAttr();
  attr->setFontName("DejaVu Sans");
  attr->size = 20;
  attr->fontIndex = TorvaTextManager::shared().GetIndexOfFontWithName(attr->fontName);
  // Computed last, once the font name, size and index are in place.
  attr->emWidth = attr->CalcEmWidth();
  static const char kWords[] = "the quick brown fox jumps over a lazy dog ";
  for (int i = 0; i < count; ++i) {
    TextChar* c = block->AddChar();
    // Every 400th character is a carriage return: for 2,000 characters, those at 399, 799, 1199,
    // 1599 and 1999. The sizeof less one keeps the string's closing zero out of the text.
    c->code = (i + 1) % 400 == 0 ? 13 : static_cast<unsigned char>(kWords[i % (sizeof kWords - 1)]);
  }
  return block;
}

int programMain(int argc, char** argv) {
  const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  platform::HeadlessScreen screen(800, 700);
  qrEvent::ResetDispatcherState();
  TorvaTextManager::shared().LoadFontList(platform::FontManager::installed());
  SceneX scene("bench");
  TextBlock* block = longBlock(scene, 2000);
  BenchWindow top(qrRect(0, 40, 760, 680));
  qrRect rect(0, 0, 740, 620);
  TextAttr fallback;
  auto* box = new TorvaTextEdit(rect, &top, 27, 525, block, &fallback);
  box->SetFocusWindow(box);
  const auto dispatch = [](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); };
  // Handles whatever creating the window and box has queued, so that this work is not timed.
  screen.runUntilIdle(dispatch);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < paints; ++i) {
    // Each update request is dispatched until the screen is idle before the next is made, so
    // requests cannot pile up and merge into fewer paints.
    box->ForceWindowUpdate();
    screen.runUntilIdle(dispatch);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / paints;
  std::printf("characters: %d, lines: %d\n", box->GetTextBlock()->charCount(), box->GetLines().count);
  std::printf("box paint: %.2f ms per paint (%d paints)\n", ms, paints);
  // The box holds pointers to top and fallback, which are locals, so it is deleted before they go
  // out of scope.
  delete box;
  qrEvent::ResetDispatcherState();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return runProgram("textbox_bench", [&] { return programMain(argc, argv); });
}
