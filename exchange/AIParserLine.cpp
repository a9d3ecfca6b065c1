// The artwork's lines: comment lines that mark layers, crops and the end of
// the page, and operator lines whose operands go on the shared stack before
// the operator (the last token) runs.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "exchange/AIParser.h"
#include "scene/ProfileI.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The operators that build and paint paths, in the forms other programs'
// PostScript uses as well ("h" closes, "re" is a rectangle).
bool isPathOperator(const char* token) {
  static const char* const kOperators[] = {"m", "l", "L", "c", "C", "v", "V", "y", "Y", "f",
                                           "F", "s", "S", "b", "B", "n", "N", "h", "re"};
  for (const char* op : kOperators)
    if (!std::strcmp(token, op)) return true;
  return false;
}

}  // namespace

// Markers match only as the whole line, so one with trailing text falls through to 29, the code
// for a line that is none of these.
int AIParser::IDLineType(const char* line) {
  if (!std::strcmp(line, "%AI3_Note:") || !std::strcmp(line, "%%Note:")) return 0;
  if (!std::strcmp(line, "%AI5_BeginLayer")) {
    // This must come before the layer flags are cleared: layerPaintKind reads them, and would
    // otherwise lose the paint of the layer that just ended.
    if (byLayer) FinishProfile(ePathType(layerPaintKind()));
    flagsFS[int(Paint::kLayer)] = flagsF[int(Paint::kLayer)] = false;
    return 1;
  }
  if (!std::strcmp(line, "%AI5_EndLayer--")) {
    if (byLayer) {
      FinishedPath(ePathType(layerPaintKind()), true);
    } else {
      // Groups still open at the layer's end are closed one by one, with depth lowered before
      // FinishedPath as in ParseLine. Depth ends at 0, so the next group start counts as outermost
      // again.
      while (depth > 0) {
        LogData(18, "End group");
        --depth;
        FinishedPath(kPathEndGroup, false);
      }
    }
    // layerNameLine can only turn skipping on, so without this reset a skipped layer would hide
    // the ones after it.
    skipLayer = false;
    return 2;
  }
  if (!std::strcmp(line, "%%PageTrailer")) return 3;
  if (!std::strcmp(line, "%AI3_BeginCrops")) {
    // While this is set, ParseLine returns 29 before it touches the stack, so crop mark paths
    // build no outline.
    inCropMarks = true;
    return 21;
  }
  if (!std::strcmp(line, "%AI3_EndCrops")) {
    inCropMarks = false;
    return 22;
  }
  return 29;
}

// Filled and stroked wins over filled, and stroked is what remains. With one "F" path and one "B"
// path in a layer both flags are set, and the result is kPathFilledStroked. The group's flags
// count only while a group is open.
int AIParser::layerPaintKind() const {
  const bool group = depth != 0;
  if ((group && paintFS(Paint::kGroup)) || paintFS(Paint::kLayer)) return kPathFilledStroked;
  if ((group && paintF(Paint::kGroup)) || paintF(Paint::kLayer)) return kPathFilled;
  return kPathStroked;
}

void AIParser::clearStack() { stack.curStackItem = 0; }

// Leaves *value untouched on failure, which the colour readers rely on to keep a channel. Only the
// start of the entry has to be a number: "12pt" gives 12.
bool AIParser::entryNumber(int i, float* value) {
  if (i < 0 || i >= stack.curStackItem) return false;
  const char* s = stack.entries[i];
  // std::from_chars accepts a minus sign but no leading plus.
  if (*s == '+') ++s;
  const char* end = s + std::strlen(s);
  float v = 0;
  const auto result = std::from_chars(s, end, v);
  if (result.ec != std::errc()) return false;
  *value = v;
  return true;
}

float AIParser::entryOrZero(int i) const {
  float v = 0;
  return entryNumber(i, &v) ? v : 0.0f;
}

// Operands are addressed from the bottom of the stack, so entry 0 is the first token of the line.
// The type is returned even when a skipped layer keeps the operator from running.
int AIParser::ParseLine(const char* line) {
  if (inCropMarks) return 29;
  clearStack();
  const char* p = line;
  for (;;) {
    while (isBlank(*p)) ++p;
    if (!*p) break;
    int n = 0;
    // When the stack is full the top entry takes every further token, so
    // that the operator stays last.
    const int slot = stack.curStackItem < qrParseStack::kEntries ? stack.curStackItem++ : qrParseStack::kEntries - 1;
    char* entry = stack.entries[slot];
    while (*p && !isBlank(*p)) {
      // A token longer than 259 characters is cut, but its remaining characters are still consumed
      // so that they don't become a second token.
      if (n < qrParseStack::kEntrySize - 1) entry[n++] = *p;
      ++p;
    }
    entry[n] = 0;
  }
  if (stack.curStackItem == 0) return 29;
  // The last token is left out because it is the line's own operator. In "0 0 m 10 0 l" the "m" at
  // index 2 sets the flag, and once set it ends this search for later lines too.
  for (int i = 0; i + 1 < stack.curStackItem && !severalOperatorsOnALine; ++i)
    severalOperatorsOnALine = isPathOperator(stack.entries[i]);
  const char* op = stack.entries[stack.curStackItem - 1];
  const size_t length = std::strlen(op);
  if (length > 2) return 29;
  const char a = op[0];
  const char b = length == 2 ? op[1] : 0;

  // Bookkeeping that runs in skipped layers too.
  if (length == 1 && a == 'q') inClipGroup = true;
  if (length == 1 && a == 'Q') inClipGroup = false;
  if ((a == 'L' || a == 'l') && b == 'n') {
    layerNameLine(line);
    return 29;
  }
  if ((a == 'L' || a == 'l') && b == 'b') {
    // Lb sets the flag outright while layerNameLine only adds to it, so the name filter holds only
    // if a layer's Lb comes before its Ln.
    skipLayer = !std::strcmp(stack.entries[0], "0");
    return 29;
  }

  int type = 29;
  if (length == 1) {
    switch (a) {
      case 'm': type = 6; break;
      case 'l':
      case 'L': type = 5; break;
      case 'c':
      case 'C': type = 4; break;
      case 'v':
      case 'V': type = 13; break;
      case 'y':
      case 'Y': type = 14; break;
      case 's': type = 7; break;
      case 'S': type = 8; break;
      case 'F': type = 9; break;
      case 'f': type = 10; break;
      case 'B': type = 11; break;
      case 'b': type = 12; break;
      // An unpainted path is normally dropped as 16 or 15. Inside q and Q, or when no layer name
      // had been seen at the last "m", it is kept and treated like "B" or "b".
      case 'N': type = (unpaintedCountsAsPainted || inClipGroup) ? 11 : 16; break;
      case 'n': type = (unpaintedCountsAsPainted || inClipGroup) ? 12 : 15; break;
      case '*': type = 16; break;
      case 'u': type = 17; break;
      case 'U': type = 18; break;
      case 'g': type = 23; break;
      case 'G': type = 24; break;
      case 'k':
      case 'x': type = 25; break;
      case 'K':
      case 'X': type = 26; break;
      default: break;
    }
  } else if (a == '*' && b == 'u') {
    type = 19;
  } else if (a == '*' && b == 'U') {
    type = 20;
  } else if (a == 'X' && (b == 'a' || b == 'x')) {
    type = 27;
  } else if (a == 'X' && (b == 'A' || b == 'X')) {
    type = 28;
  }
  if (skipLayer) return type;

  switch (type) {
    case 6:
      unpaintedCountsAsPainted = !layerNameSeen;
      DoMoveTo(0, 1, false);
      break;
    case 5: DoLinearCurve(); break;
    case 4: DoBezierCurve(); break;
    case 13: InsertBezierCurve(); break;
    case 14: AppendBezierCurve(); break;
    case 7:
      ClosePath(true);
      FinishedPath(kPathStroked, false);
      break;
    case 8:
      FinishPath(true);
      FinishedPath(kPathStroked, false);
      break;
    case 9:
    case 10:
      if (type == 9)
        FinishPath(true);
      else
        ClosePath(true);
      FinishedPath(kPathFilled, false);
      // The flags are set after FinishedPath, which therefore still sees them as the earlier paths
      // left them.
      setPaint(false);
      break;
    case 11:
    case 12:
      if (type == 11)
        FinishPath(true);
      else
        ClosePath(true);
      FinishedPath(kPathFilledStroked, false);
      setPaint(true);
      break;
    case 15:
      ClosePath(false);
      FinishedPath(kPathStroked, false);
      break;
    case 16:
      FinishPath(false);
      FinishedPath(kPathStroked, false);
      break;
    case 17:
    case 19:
      // The end operators make the same test, which keeps depth balanced. With ignoreGroups, "u *u
      // *U U" takes depth to 1 and back to 0 through the compound alone.
      if (byLayer || (type == 17 && ignoreGroups)) break;
      LogData(type, type == 17 ? "Start group" : "Start compound");
      // Only the outermost start resets the group's paint and opens a profile; nested groups and
      // compounds add to that one.
      if (++depth == 1) {
        paintedPaths = 0;
        flagsFS[int(Paint::kGroup)] = flagsF[int(Paint::kGroup)] = false;
        if (!singleOutline) NewProfile();
      }
      break;
    case 18:
    case 20:
      if (byLayer || (type == 18 && ignoreGroups)) break;
      // More ends than starts: the extra ones end nothing.
      if (depth == 0) break;
      LogData(type, type == 18 ? "End group" : "End compound");
      // Depth is lowered first, so FinishedPath finds 0 when the outermost group has ended.
      --depth;
      FinishedPath(type == 18 ? kPathEndGroup : kPathEndCompound, false);
      break;
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28: colorOperator(type); break;
    default: break;
  }
  return type;
}

// 23, 25, 27: gray, CMYK and RGB fill colours; 24, 26, 28: the same for the stroke.
void AIParser::colorOperator(int type) {
  // Stroke types are even and one above their fill type: 26 selects strokeColor and model 25,
  // CMYK.
  const bool stroke = type % 2 == 0;
  const int model = stroke ? type - 1 : type;
  Color& color = stroke ? strokeColor : fillColor;
  if (model == 27 && stack.curStackItem == 4) {
    // "r g b Xa": the RGB operands stand where the longer forms keep them.
    for (int i = 0; i < 3; ++i) std::memcpy(stack.entries[4 + i], stack.entries[i], qrParseStack::kEntrySize);
    // entryNumber refuses an index at or past the count, so the count has to cover the copies in
    // entries 4 to 6. For "1 0 0 Xa", GrabRGBColor then reads 1, 0 and 0 there.
    stack.curStackItem = 7;
  }
  if (model == 23) GrabGrayColor(color);
  if (model == 25) GrabCMYKColor(color);
  if (model == 27) GrabRGBColor(color);
  (stroke ? strokeSet : fillSet) = true;
  // Both register the fill colour: the table lists the fill materials.
  recordColor(fillColor);
}

// Marks the group, the layer and the kEver scope together. A layer start and an outermost group
// start each clear just their own flag.
void AIParser::setPaint(bool filledAndStroked) {
  bool* flags = filledAndStroked ? flagsFS : flagsF;
  for (int i = 0; i < 3; ++i) flags[i] = true;
}

void AIParser::layerNameLine(const char* line) {
  layerNameSeen = true;
  if (byLayer) {
    // "(name) Ln": the name stands between the first character and the last four.
    const size_t length = std::strlen(line);
    // "(Ink) Ln" has 8 characters, so 3 are copied from index 1: "Ink". A line of at most 259
    // characters gives at most 254, which fits layerName with its terminator.
    const size_t n = length > 5 ? length - 5 : 0;
    std::memcpy(layerName, line + (length > 0 ? 1 : 0), n);
    layerName[n] = 0;
    massageIncomingFilename(layerName);
  }
  // The name is compared exactly, after unescaping. A layer already hidden by Lb stays skipped
  // even if its name is the wanted one.
  skipLayer = skipLayer || (filter && std::strcmp(layerName, wantedLayer) != 0);
  if (byLayer && !skipLayer) {
    if (!curProfile && !singleOutline) NewProfile();
    if (applyLayer && curProfile) curProfile->setLayer(layerName);
  }
}

// Working in place is possible because each escape shrinks to one character, so the write position
// can't overtake the read position. "\101" becomes (1*8+0)*8+1 = 65, "A", and double quotes become
// single ones.
void AIParser::massageIncomingFilename(char* name) {
  char* out = name;
  for (const char* p = name; *p;) {
    if (*p == '\\' && p[1]) {
      // The tests run left to right and stop at the terminator, so a short escape at the end isn't
      // read past.
      if (isDigit(p[1]) && isDigit(p[2]) && isDigit(p[3])) {
        *out++ = char(((p[1] - '0') * 8 + (p[2] - '0')) * 8 + (p[3] - '0'));
        p += 4;
      } else {
        *out++ = p[1] == '"' ? '\'' : p[1];
        p += 2;
      }
    } else if (*p == '\\') {
      ++p;  // a backslash at the very end escapes nothing
    } else {
      *out++ = *p == '"' ? '\'' : *p;
      ++p;
    }
  }
  *out = 0;
}

// Without a readable number the previous gray or colour stays, but alpha is still set to 1.
void AIParser::GrabGrayColor(Color& color) {
  float v;
  if (entryNumber(0, &v)) color.r = color.g = color.b = v;
  color.a = 1.0f;
}

// Black is added to each ink and the sum capped at 1: cyan 0.2 with black 0.3 gives red 0.5, and
// 0.8 with 0.5 gives 0. Without a readable black all three channels keep their values.
void AIParser::GrabCMYKColor(Color& color) {
  float c, m, y, k;
  const bool hasK = entryNumber(3, &k);
  auto channel = [](float ink, float black) { return ink + black >= 1.0f ? 0.0f : 1.0f - (ink + black); };
  if (hasK && entryNumber(0, &c)) color.r = channel(c, k);
  if (hasK && entryNumber(1, &m)) color.g = channel(m, k);
  if (hasK && entryNumber(2, &y)) color.b = channel(y, k);
  color.a = 1.0f;
}

// Entries 0 to 3 are skipped because the RGB values come after four other operands in the longer
// forms; colorOperator moves the short form here.
void AIParser::GrabRGBColor(Color& color) {
  float v;
  if (entryNumber(4, &v)) color.r = v;
  if (entryNumber(5, &v)) color.g = v;
  if (entryNumber(6, &v)) color.b = v;
  color.a = 1.0f;
}

void AIParser::LogData(int type, const char* line) {
  // The longest prefix has 35 characters, so with a 259-character line and the terminator 295
  // bytes are needed of the 308.
  char text[kLineSize + 48];
  switch (type) {
    case 0: std::snprintf(text, sizeof text, "Data begin"); break;
    case 1: std::snprintf(text, sizeof text, "Layer begin"); break;
    case 2: std::snprintf(text, sizeof text, "Layer end"); break;
    case 3: std::snprintf(text, sizeof text, "Page end"); break;
    case 7: std::snprintf(text, sizeof text, "Fill"); break;
    case 4: std::snprintf(text, sizeof text, "Curve to--"); break;
    case 5: std::snprintf(text, sizeof text, "Line to--"); break;
    case 6: std::snprintf(text, sizeof text, "Move to--"); break;
    case 29: std::snprintf(text, sizeof text, "Unknown-- %s", line); break;
    default: std::snprintf(text, sizeof text, "Implemented (but no description)-- %s", line); break;
  }
  LogRawData(text);
}
