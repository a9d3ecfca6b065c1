/*
 * Puts a TorvaTextEdit in a window on the test screen, lets tests drive it and reads back its
 * state. The BoxPanel constructor builds the text block, gives the box focus and lets the screen
 * settle. play() turns a script into key strokes, while the pointer methods take positions in the
 * box and convert them to screen ones. state() writes the text with visible signs for control
 * characters, so expected texts can be plain strings.
 */
#include "tests/ui/panels/text/TextBoxHarness.h"

#include <stdexcept>

#include "platform/fonts/FontManager.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"

using platform::HostKey;

namespace textboxtest {

std::string textOf(const TextBlock* block) {
  std::string out;
  // A null block ends the loop at once and gives an empty string.
  for (int i = 0; block && i < block->charCount(); ++i) {
    const unsigned short c = block->getChar(i)->code;
    out += c == 13 ? '|' : c == 10 ? '/' : c == 1 ? '_' : char(c & 0xFF);
  }
  return out;
}

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// BoxState.
void PrintTo(const BoxState& s, std::ostream* os) {
  *os << "{\"" << s.text << "\" caret " << s.caret << " selection " << s.selSize << "}";
}

namespace {

TextBlock* loadedBlock(SceneX& scene, const std::string& text, const std::string& runs,
                       const std::vector<layouttest::AttrSpec>& attrs) {
  // The font list must be loaded before names can be turned into indexes, both below and later in
  // the BoxPanel constructor.
  TorvaTextManager::shared().LoadFontList(platform::FontManager::installed());
  TextBlock* block = layouttest::makeBlock(scene, text, runs, attrs);
  for (int k = 0; k < block->attrCount(); ++k)
    block->getAttr(k)->fontIndex = TorvaTextManager::shared().GetIndexOfFontWithName(block->getAttr(k)->fontName);
  return block;
}

HostKey keyNamed(const std::string& name) {
  static const std::pair<const char*, HostKey> kNames[] = {
      {"L", HostKey::Left},          {"R", HostKey::Right},   {"U", HostKey::Up},      {"D", HostKey::Down},
      {"H", HostKey::Home},          {"E", HostKey::End},     {"PU", HostKey::PageUp}, {"PD", HostKey::PageDown},
      {"BS", HostKey::Backspace},    {"CR", HostKey::Return}, {"TAB", HostKey::Tab},   {"SP", HostKey::Space},
      {"ENT", HostKey::KeypadEnter},
  };
  // The table is searched before the single letters, so L, R, U, D, H and E name movement keys and
  // cannot stand for letters here.
  for (const auto& [n, k] : kNames)
    if (name == n) return k;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<HostKey>(static_cast<int>(HostKey::A) + (name[0] - 'A'));
  throw std::invalid_argument("no key named " + name);
}

}  // namespace

BoxPanel::BoxPanel(const std::string& text, int maxWidth, std::vector<layouttest::AttrSpec> attrs,
                   const std::string& runs)
    : top(log, "top", qrRect(kWindowLeft, kWindowTop, kWindowLeft + 460, kWindowTop + 240)) {
  source = loadedBlock(scene, text, runs, attrs);
  mono = layouttest::metricsOf(layouttest::kMono, 20);
  qrRect rect(kBoxLeft, kBoxTop, kBoxLeft + kBoxWidth, kBoxTop + kBoxHeight);
  TextAttr fallback;
  // Without specs the fallback takes the default one, otherwise the first.
  layouttest::apply(attrs.empty() ? layouttest::AttrSpec{} : attrs[0], fallback);
  fallback.fontIndex = TorvaTextManager::shared().GetIndexOfFontWithName(fallback.fontName);
  box = std::make_unique<TorvaTextEdit>(rect, &top, 27, maxWidth, source, &fallback);
  top.onCommand = [this](qrEvent& e) {
    // Keeps messages sent under 27, the id the box was created with.
    if (e.m_SenderID == 27) messages.push_back(e.m_Message);
  };
  box->SetFocusWindow(box.get());
  box->ForceWindowUpdate();
  s.run();
}

void BoxPanel::play(const std::string& script) {
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '<') {
      s.screen.typeText(std::string(1, script[i]));
      continue;
    }
    const size_t end = script.find('>', i);
    std::string name = script.substr(i + 1, end - i - 1);
    // Moves to the closing bracket, so the loop goes on after it.
    i = end;
    std::vector<HostKey> held;
    while (!name.empty() && (name[0] == '^' || name[0] == '~' || name[0] == '+')) {
      // For <^~R> this holds Ctrl and Alt and leaves R, which keyNamed turns into the right arrow.
      held.push_back(name[0] == '^' ? HostKey::LeftCtrl : name[0] == '~' ? HostKey::LeftAlt : HostKey::LeftShift);
      name.erase(0, 1);
    }
    for (HostKey k : held) s.screen.keyDown(k);
    s.screen.typeKey(keyNamed(name));
    for (HostKey k : held) s.screen.keyUp(k);
  }
  s.run();
}

void BoxPanel::click(int x, int y) {
  s.screen.click(screenX(x), screenY(y));
  s.run();
  s.screen.wait(60);  // the next press is no double click
}

void BoxPanel::doubleClick(int x, int y) {
  s.screen.click(screenX(x), screenY(y));
  // No wait between the two clicks, so they count as a double click.
  s.screen.click(screenX(x), screenY(y));
  s.run();
  s.screen.wait(60);
}

void BoxPanel::drag(int x0, int y0, int x1, int y1) {
  // Point takes the vertical coordinate first.
  s.screen.drag(Point{int16_t(screenY(y0)), int16_t(screenX(x0))}, Point{int16_t(screenY(y1)), int16_t(screenX(x1))},
                4);
  s.run();
  s.screen.wait(60);
}

void BoxPanel::doubleClickDrag(int x0, int y0, int x1, int y1) {
  // This click and the press that begins the drag make up the double click.
  s.screen.click(screenX(x0), screenY(y0));
  s.screen.drag(Point{int16_t(screenY(y0)), int16_t(screenX(x0))}, Point{int16_t(screenY(y1)), int16_t(screenX(x1))},
                4);
  s.run();
  s.screen.wait(60);
}

BoxState BoxPanel::state() const {
  return BoxState{textOf(box->GetTextBlock()), box->GetCaretPos(), box->GetSelSize()};
}

uint32_t BoxPanel::pixel(int x, int y) { return s.screen.screen().rgb(screenX(x), screenY(y)); }

}  // namespace textboxtest
