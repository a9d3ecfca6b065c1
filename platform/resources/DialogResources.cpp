/*
 * Reads dialog templates and item lists from line-based text. eachLine splits the text and hands
 * each keyword to the parser's callback, which takes the remaining fields from the LineReader in
 * their written order. A line counts only when it has been used up completely, and the first bad
 * one ends the parse. The two read functions load a resource file and pass its text to the
 * parsers, which also work on text from elsewhere.
 */
#include "platform/resources/DialogResources.h"

#include <cstdlib>
#include <sstream>

#include "platform/fonts/MacRoman.h"
#include "platform/resources/DeliverableResources.h"

namespace platform {
namespace {

// A cursor over one line: words, numbers and quoted texts.
class LineReader {
 public:
  // Keeps a reference, so the line must outlive the reader.
  explicit LineReader(const std::string& line) : fLine(line) {}

  // A quote ends a word as a blank does, so title"Hi" splits into title and the quoted text.
  bool word(std::string& out) {
    skipSpace();
    const size_t start = fPos;
    while (fPos < fLine.size() && fLine[fPos] != ' ' && fLine[fPos] != '\t' && fLine[fPos] != '"') ++fPos;
    out = fLine.substr(start, fPos - start);
    return !out.empty();
  }
  // A whole number that a coordinate or resource number can hold.
  bool number(int16_t& out) {
    std::string w;
    if (!word(w)) return false;
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    // The whole word has to be a number, so "12x" fails. A value too big for long comes back from
    // strtol as its largest or smallest and fails the range test; -32768 is refused as well.
    if (*end != 0 || v < -32767 || v > 32767) return false;
    out = int16_t(v);
    return true;
  }
  // A double-quoted text (a backslash escapes the next character), at most
  // 255 bytes once in Mac OS Roman.
  bool quoted(std::string& out) {
    skipSpace();
    // Without an opening quote nothing but blanks has been passed, so the caller can try another
    // kind of field at the same place.
    if (fPos >= fLine.size() || fLine[fPos] != '"') return false;
    std::string utf8;
    for (++fPos; fPos < fLine.size() && fLine[fPos] != '"'; ++fPos) {
      // Steps over the backslash so that an escaped quote is added as text and does not end the
      // loop.
      if (fLine[fPos] == '\\' && fPos + 1 < fLine.size()) ++fPos;
      utf8 += fLine[fPos];
    }
    // The line ran out before a closing quote.
    if (fPos >= fLine.size()) return false;
    ++fPos;
    out = MacRoman::fromUtf8(utf8);
    return out.size() <= 255;
  }
  bool rect(Rect& r) {
    int16_t l, t, rt, b;
    // Edges may be equal, so an empty rectangle is accepted. r is written only after all four
    // numbers are good.
    if (!number(l) || !number(t) || !number(rt) || !number(b) || rt < l || b < t) return false;
    // The file gives left, top, right, bottom, while Rect wants top, left, bottom, right.
    r = Rect{t, l, b, rt};
    return true;
  }
  bool atEnd() {
    skipSpace();
    return fPos >= fLine.size();
  }

 private:
  void skipSpace() {
    while (fPos < fLine.size() && (fLine[fPos] == ' ' || fLine[fPos] == '\t' || fLine[fPos] == '\r')) ++fPos;
  }
  const std::string& fLine;
  size_t fPos = 0;
};

// Calls take(reader, keyword) for every line that is not blank or a
// comment; stops at the first line it refuses, with a message.
template <typename Take>
bool eachLine(const std::string& text, std::string* error, Take take) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Skipped lines are counted too, so the number in a message matches the file.
    ++number;
    LineReader reader(line);
    std::string keyword;
    // Blank lines drop out first. For the others the two positions are equal only when "#" is the
    // first thing on the line, so a later "#" starts no comment.
    if (reader.atEnd() || line.find_first_not_of(" \t") == line.find('#')) continue;
    if (!reader.word(keyword) || !take(reader, keyword) || !reader.atEnd()) {
      if (error) *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  return true;
}

bool readText(ResType type, int16_t id, std::string& text, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!readDeliverableResource(type, id, "txt", bytes, error)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

struct KindName {
  const char* name;
  DialogItemKind kind;
};
const KindName kKindNames[] = {
    {"button", DialogItemKind::Button},   {"checkbox", DialogItemKind::CheckBox}, {"radio", DialogItemKind::Radio},
    {"text", DialogItemKind::StaticText}, {"field", DialogItemKind::EditText},    {"icon", DialogItemKind::Icon},
    {"popup", DialogItemKind::PopUp},     {"user", DialogItemKind::User},
};

}  // namespace

bool parseDialogTemplate(const std::string& text, DialogTemplate& out, std::string* error) {
  out = DialogTemplate{};
  bool haveBounds = false;
  const bool ok = eachLine(text, error, [&](LineReader& r, const std::string& keyword) {
    // A repeated keyword overwrites the earlier value. title and items may be missing; bounds may
    // not.
    if (keyword == "bounds") return haveBounds = r.rect(out.bounds);
    if (keyword == "title") return r.quoted(out.title);
    if (keyword == "items") return r.number(out.itemList);
    return false;
  });
  // Set only when every line was accepted, so it never replaces a message that names a line.
  if (ok && !haveBounds && error) *error = "no bounds";
  return ok && haveBounds;
}

bool parseItemList(const std::string& text, std::vector<DialogItemTemplate>& out, std::string* error) {
  out.clear();
  const bool ok = eachLine(text, error, [&](LineReader& r, const std::string& keyword) {
    // An item past the limit makes its line fail, and with it the whole list; nothing is silently
    // cut off.
    if (out.size() >= kMaxDialogItems) return false;
    DialogItemTemplate item;
    const KindName* kind = nullptr;
    for (const KindName& k : kKindNames)
      if (keyword == k.name) kind = &k;
    if (!kind || !r.rect(item.box)) return false;
    item.kind = kind->kind;
    if (item.kind == DialogItemKind::Icon) {
      // A quoted name is tried first; an unquoted word is then still unread and is taken as the
      // number.
      if (!r.quoted(item.text) && !r.number(item.resourceID)) return false;
    } else if (item.kind != DialogItemKind::User) {
      if (!r.quoted(item.text)) return false;
    }
    out.push_back(item);
    return true;
  });
  // Drops the items read before the bad line, so a failure leaves an empty list.
  if (!ok) out.clear();
  return ok;
}

bool readDialogTemplate(ResType type, int16_t id, DialogTemplate& out, std::string* error) {
  std::string text;
  // If the file cannot be read the parser is not run, and out keeps its old contents.
  return readText(type, id, text, error) && parseDialogTemplate(text, out, error);
}

bool readItemList(int16_t id, std::vector<DialogItemTemplate>& out, std::string* error) {
  std::string text;
  return readText(makeResType("DITL"), id, text, error) && parseItemList(text, out, error);
}

}  // namespace platform
