/*
 * Keeps the flavours in a map and passes text on to the host's clipboard. Each get first compares
 * the host's text with fExported, the text last sent or taken in. A difference drops every flavour
 * held, and host text that isn't empty becomes the new 'TEXT'.
 */
#include "platform/toolbox/ScrapStore.h"

#include "platform/fonts/MacRoman.h"
#include "platform/memory/MacTypes.h"

namespace platform {

namespace {

const uint32_t kText = FourCC("TEXT");

}  // namespace

std::string ScrapStore::textToHost(const std::string& macRoman) {
  std::string utf8 = MacRoman::toUtf8(macRoman);
  for (char& c : utf8)
    if (c == '\r') c = '\n';
  return utf8;
}

std::string ScrapStore::textFromHost(const std::string& utf8) {
  std::string lines;
  lines.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    // The return of a CR LF pair is dropped, so "a\r\nb" gives "a\rb" with one line end; a lone
    // return is kept.
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    lines += utf8[i] == '\n' ? '\r' : utf8[i];
  }
  return MacRoman::fromUtf8(lines);
}

// fExported stays, so the next get doesn't take the same host text in again; reset forgets it too.
void ScrapStore::clear() { fFlavors.clear(); }

void ScrapStore::put(ScreenBackend& host, uint32_t type, std::string data) {
  if (type == kText) {
    fExported = textToHost(data);
    host.setClipboardText(fExported);
  }
  fFlavors[type] = std::move(data);
}

void ScrapStore::takeHostText(ScreenBackend& host) {
  const std::string text = host.clipboardText();
  if (text == fExported) return;
  // Another program put something there: it replaces what we held.
  fExported = text;
  fFlavors.clear();
  if (!text.empty()) fFlavors[kText] = textFromHost(text);
}

bool ScrapStore::get(ScreenBackend& host, uint32_t type, std::string& out) {
  takeHostText(host);
  auto it = fFlavors.find(type);
  if (it == fFlavors.end()) return false;
  out = it->second;
  return true;
}

void ScrapStore::reset() {
  fFlavors.clear();
  fExported.clear();
}

}  // namespace platform
