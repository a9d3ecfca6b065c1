// The Type 1 charstring interpreter: operands, drawing, flex, subroutines
// and accented characters.
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "scene/fonts/Type1FontParser.h"

namespace halvoren {

namespace {

struct CharStringCommand {
  int code;
  int escape;
  const char* name;
};

// Sorted by code, then escape code.
const CharStringCommand sCharStringCommands[] = {
    {1, 0, "hstem"},
    {3, 0, "vstem"},
    {4, 0, "vmoveto"},
    {5, 0, "rlineto"},
    {6, 0, "hlineto"},
    {7, 0, "vlineto"},
    {8, 0, "rrcurveto"},
    {9, 0, "closepath"},
    {10, 0, "callsubr"},
    {11, 0, "return"},
    {12, 0, "dotsection"},
    {12, 1, "vstem3"},
    {12, 2, "hstem3"},
    {12, 6, "seac"},
    {12, 7, "sbw"},
    {12, 12, "div"},
    {12, 16, "callothersubr"},
    {12, 17, "pop"},
    {12, 33, "setcurrentpoint"},
    {13, 0, "hsbw"},
    {14, 0, "endchar"},
    {21, 0, "rmoveto"},
    {22, 0, "hmoveto"},
    {30, 0, "vhcurveto"},
    {31, 0, "hvcurveto"},
};

int compare_charstring_commands(const void* a, const void* b) {
  const CharStringCommand& x = *static_cast<const CharStringCommand*>(a);
  const CharStringCommand& y = *static_cast<const CharStringCommand*>(b);
  if (x.code != y.code) return x.code < y.code ? -1 : 1;
  return x.escape < y.escape ? -1 : x.escape > y.escape ? 1 : 0;
}

int32_t clamp32(int64_t v) { return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); }

int32_t truncate(double v) {
  if (!(v == v)) return 0;
  return clamp32(int64_t(std::trunc(std::fmax(std::fmin(v, 2147483647.0), -2147483648.0))));
}

const char* const kUnderflow = "Type 1 charstring operand stack underflow.";
const char* const kTooLong = "Type 1 charstring runs too long.";
const char* const kFlexMisuse = "Type 1 charstring draws inside a flex.";
const char* const kTooManyPoints = "Type 1 font has too many points.";

}  // namespace

int Type1FontParser::decode_charstring(const std::string& bytes, int start, CurveState* st) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
  const int n = int(bytes.size());
  int pos = start < 0 ? 0 : start;
  while (pos < n) {
    if (st && (++st->operations > kMaxOperations || ++fontOperations > kMaxFontOperations)) {
      error(kTooLong);
      return pos;
    }
    const int v = b[pos++];
    if (v >= 32) {
      int32_t number;
      if (v <= 246) {
        number = v - 139;
      } else if (v <= 250) {
        if (pos >= n) break;
        number = (v - 247) * 256 + b[pos++] + 108;
      } else if (v <= 254) {
        if (pos >= n) break;
        number = -(v - 251) * 256 - b[pos++] - 108;
      } else {
        if (pos + 4 > n) break;
        number =
            int32_t((uint32_t(b[pos]) << 24) | (uint32_t(b[pos + 1]) << 16) | (uint32_t(b[pos + 2]) << 8) | b[pos + 3]);
        pos += 4;
      }
      log(" %d", number);
      if (st) {
        if (st->params.count >= kMaxOperands) {
          error("Type 1 charstring operand stack overflow.");
          return pos;
        }
        st->params.add(number);
      }
      continue;
    }
    int escape = 0;
    if (v == 12) {
      if (pos >= n) break;
      escape = b[pos++];
    }
    const CharStringCommand wanted{v, escape, ""};
    const void* found =
        std::bsearch(&wanted, sCharStringCommands, sizeof sCharStringCommands / sizeof *sCharStringCommands,
                     sizeof *sCharStringCommands, compare_charstring_commands);
    if (!found) {
      log(" UNKNOWN_CMD(%d,%d)", v, escape);
      continue;
    }
    log(" %s", static_cast<const CharStringCommand*>(found)->name);
    if (st && !runCommand(v, escape, *st)) return pos;
  }
  return pos;
}

bool Type1FontParser::need(CurveState& st, int n) {
  if (st.params.count >= n) return true;
  error(kUnderflow);
  return false;
}

bool Type1FontParser::runCommand(int code, int escape, CurveState& st) {
  qrArrayClass<int32_t>& p = st.params;
  const bool drawing = code == 5 || code == 6 || code == 7 || code == 8 || code == 9 || code == 14 || code == 30 ||
                       code == 31 || (code == 12 && escape == 6);
  if (fParsingFlexCommands && drawing) {
    error(kFlexMisuse);
    return false;
  }
  bool keep = fParsingFlexCommands;
  bool ok = true;
  switch (code) {
    case 1:
    case 3: break;  // hints
    case 4:         // vmoveto
      if (!need(st, 1)) return false;
      if (fParsingFlexCommands) {
        const int32_t dy = p[p.count - 1];
        p[p.count - 1] = 0;
        if (p.count >= kMaxOperands) {
          error("Type 1 charstring operand stack overflow.");
          return false;
        }
        p.add(dy);
      } else {
        ok = add_curve_point(0, p[0], kMove, st, true, true);
      }
      break;
    case 5: ok = need(st, 2) && add_curve_point(p[0], p[1], kLine, st, true, true); break;
    case 6: ok = need(st, 1) && add_curve_point(p[0], 0, kLine, st, true, true); break;
    case 7: ok = need(st, 1) && add_curve_point(0, p[0], kLine, st, true, true); break;
    case 8:
      ok = need(st, 6) && add_curve_point(p[0], p[1], kCurvePoint, st, false, true) &&
           add_curve_point(p[2], p[3], kCurvePoint, st, false, true) &&
           add_curve_point(p[4], p[5], kCurvePoint, st, true, true);
      break;
    case 9: closepath(st); break;
    case 10: {  // callsubr
      keep = true;
      if (!need(st, 1)) return false;
      if (subroutineDepth > kMaxSubroutineDepth) {
        error("Type 1 subroutines nest too deeply.");
        return false;
      }
      const int32_t n = p[p.count - 1];
      p.count -= 1;
      if (n == 1) {
        p.count = 0;
        fParsingFlexCommands = true;
        log(" FLEX[");
      } else if (n == 0 && fParsingFlexCommands) {
        fParsingFlexCommands = false;
        ok = add_flex_curve_segments(st);
        p.count = 0;
        log("]FLEX");
      } else if (n == 2) {
        // A flex point is already on the stack; outside a flex there is
        // nothing to do.
      } else {
        const std::string* subr = lookup_subr(n);
        if (!subr) {
          log(" >> ERROR: can't find subr: %d <<", n);
          break;
        }
        const bool logging = Font::LogMessagesEnabled();
        Font::EnableLogMessages(false);
        ++subroutineDepth;
        // A copy: the interpreter must not read a subroutine that a
        // nested call could move.
        const std::string bytes = *subr;
        decode_charstring(bytes, lenIV < 0 ? 0 : lenIV, &st);
        --subroutineDepth;
        Font::EnableLogMessages(logging);
        ok = font.fStatus == 0;
      }
      break;
    }
    case 11: keep = true; break;
    case 12:
      switch (escape) {
        case 0:
        case 1:
        case 2: break;
        case 6: {  // seac
          if (!need(st, 5)) return false;
          if (st.seacSeen) break;
          st.seacSeen = true;
          SeacCommand c;
          c.asb = p[0];
          c.adx = p[1];
          c.ady = p[2];
          c.bchar = p[3];
          c.achar = p[4];
          c.code = st.glyph.code;
          accents.add(c);
          break;
        }
        case 7:  // sbw
          if (!need(st, 4)) return false;
          st.glyph.leftSidebearing = p[0];
          st.glyph.advance = p[2];
          st.x = p[0];
          st.y = p[1];
          ApplyMartixCoord(&st.x, &st.y);
          break;
        case 12: {  // div
          keep = true;
          if (!need(st, 2)) return false;
          const int64_t a = p[p.count - 2], b = p[p.count - 1];
          p.count -= 1;
          p[p.count - 1] = b == 0 ? INT32_MAX : clamp32(a / b);
          break;
        }
        case 16: {  // callothersubr
          keep = true;
          if (p.count == 0) break;
          p.count -= 1;
          st.psStack.count = 0;
          if (!need(st, 1)) return false;
          const int32_t count = p[p.count - 1];
          p.count -= 1;
          if (count < 0 || count > p.count) {
            error(kUnderflow);
            return false;
          }
          for (int i = 0; i < count; ++i) {
            st.psStack.add(p[p.count - 1]);
            p.count -= 1;
          }
          break;
        }
        case 17:  // pop
          keep = true;
          if (p.count >= kMaxOperands) {
            error("Type 1 charstring operand stack overflow.");
            return false;
          }
          if (st.psStack.count > 0) {
            p.add(st.psStack[st.psStack.count - 1]);
            st.psStack.count -= 1;
          } else {
            p.add(-1);
          }
          break;
        case 33:  // setcurrentpoint
          if (!need(st, 2)) return false;
          st.x = p[0];
          st.y = p[1];
          ApplyMartixCoord(&st.x, &st.y);
          break;
      }
      break;
    case 13:  // hsbw
      if (!need(st, 2)) return false;
      st.glyph.leftSidebearing = p[0];
      st.glyph.advance = p[1];
      st.x = p[0];
      st.y = 0;
      ApplyMartixCoord(&st.x, &st.y);
      break;
    case 14: break;
    case 21:  // rmoveto
      if (!need(st, 2)) return false;
      if (!fParsingFlexCommands) ok = add_curve_point(p[0], p[1], kMove, st, true, true);
      break;
    case 22:  // hmoveto
      if (!need(st, 1)) return false;
      if (fParsingFlexCommands) {
        if (p.count >= kMaxOperands) {
          error("Type 1 charstring operand stack overflow.");
          return false;
        }
        p.add(0);
      } else {
        ok = add_curve_point(p[0], 0, kMove, st, true, true);
      }
      break;
    case 30:
      ok = need(st, 4) && add_curve_point(0, p[0], kCurvePoint, st, false, true) &&
           add_curve_point(p[1], p[2], kCurvePoint, st, false, true) &&
           add_curve_point(p[3], 0, kCurvePoint, st, true, true);
      break;
    case 31:
      ok = need(st, 4) && add_curve_point(p[0], 0, kCurvePoint, st, false, true) &&
           add_curve_point(p[1], p[2], kCurvePoint, st, false, true) &&
           add_curve_point(0, p[3], kCurvePoint, st, true, true);
      break;
  }
  if (!keep) p.count = 0;
  return ok && font.fStatus == 0;
}

void Type1FontParser::ApplyMartixCoord(int* x, int* y) const {
  if (!hasMatrix) return;
  const double px = *x, py = *y;
  *x = truncate(px * matrix[0] + py * matrix[2] + matrix[4]);
  *y = truncate(px * matrix[1] + py * matrix[3] + matrix[5]);
}

void Type1FontParser::growBounds(const CurveState& st) {
  if (st.x < font.fXMin) font.fXMin = st.x;
  if (st.x > font.fXMax) font.fXMax = st.x;
  if (st.y < font.fYMin) font.fYMin = st.y;
  if (st.y > font.fYMax) font.fYMax = st.y;
}

bool Type1FontParser::add_curve_point(int dx, int dy, action a, CurveState& st, bool onCurve, bool applyMatrix) {
  Font::Glyph& g = st.glyph;
  if (!st.contourOpen) {
    g.curves.add(Font::Glyph::Curve());
    st.contourOpen = true;
  }
  qrArrayClass<Font::Glyph::GlyphPoint>& pts = g.curves[g.curves.count - 1].points;
  if (pts.count > kMaxGlyphPoints) {
    error(kTooLong);
    return false;
  }
  // A move adds at most one point, anything else at most three.
  fontPoints += a == kLine ? 4 : 1;
  if (fontPoints > kMaxFontPoints) {
    error(kTooManyPoints);
    return false;
  }
  if (applyMatrix) ApplyMartixCoord(&dx, &dy);
  auto point = [&](uint8_t on) { return Font::Glyph::GlyphPoint{st.x, st.y, on}; };
  switch (a) {
    case kMove:
      st.x = clamp32(int64_t(st.x) + dx);
      st.y = clamp32(int64_t(st.y) + dy);
      if (st.lastAction == kMove && pts.count > 0)
        pts[pts.count - 1] = point(1);
      else
        pts.add(point(1));
      break;
    case kLine:
      if (pts.count == 0) pts.add(point(1));
      pts.add(point(0));
      st.x = clamp32(int64_t(st.x) + dx);
      st.y = clamp32(int64_t(st.y) + dy);
      pts.add(point(0));
      pts.add(point(1));
      break;
    case kCurvePoint:
      st.x = clamp32(int64_t(st.x) + dx);
      st.y = clamp32(int64_t(st.y) + dy);
      if (pts.count == 0) pts.add(point(1));
      pts.add(point(onCurve ? 1 : 0));
      break;
    case kNone: break;
  }
  st.lastAction = a;
  growBounds(st);
  return true;
}

void Type1FontParser::closepath(CurveState& st) {
  Font::Glyph& g = st.glyph;
  if (st.contourOpen && g.curves.count > 0) {
    const qrArrayClass<Font::Glyph::GlyphPoint>& pts = g.curves[g.curves.count - 1].points;
    if (pts.count > 1) {
      const Font::Glyph::GlyphPoint first = pts[0], last = pts[pts.count - 1];
      if (first.x != last.x || first.y != last.y) {
        const int32_t x = st.x, y = st.y;
        add_curve_point(clamp32(int64_t(first.x) - last.x), clamp32(int64_t(first.y) - last.y), kLine, st, true, false);
        st.x = x;
        st.y = y;
      }
    }
  }
  st.contourOpen = false;
  st.lastAction = kNone;
}

bool Type1FontParser::add_flex_curve_segments(CurveState& st) {
  const qrArrayClass<int32_t>& p = st.params;
  if (p.count != 17) log(" >> ERROR: expecting 17 flex points, found: %d <<", p.count);
  if (p.count < 17) {
    error("Type 1 flex has too few points.");
    return false;
  }
  const int32_t v[14] = {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13]};
  return add_curve_point(clamp32(int64_t(v[0]) + v[2]), clamp32(int64_t(v[1]) + v[3]), kCurvePoint, st, false, true) &&
         add_curve_point(v[4], v[5], kCurvePoint, st, false, true) &&
         add_curve_point(v[6], v[7], kCurvePoint, st, true, true) &&
         add_curve_point(v[8], v[9], kCurvePoint, st, false, true) &&
         add_curve_point(v[10], v[11], kCurvePoint, st, false, true) &&
         add_curve_point(v[12], v[13], kCurvePoint, st, true, true);
}

// The accent goes where the published format puts it: its own outline
// moved by adx less its side bearing asb, plus the composite's side bearing.
void Type1FontParser::build_seac_characters() {
  // The first glyph of each code and of each name, found once: a font may
  // hold thousands of accented glyphs.
  std::unordered_map<int, int> byCode;
  std::unordered_map<std::string, int> byName;
  for (int k = font.GlyphCount() - 1; k >= 0; --k) {
    byCode[font.GetIndexedGlyph(k).code] = k;
    byName[font.GetIndexedGlyph(k).name] = k;
  }
  auto glyphAt = [&](auto& map, const auto& key) -> Font::Glyph* {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &font.GetIndexedGlyph(it->second);
  };
  for (int i = 0; i < accents.count && font.fStatus == 0; ++i) {
    const SeacCommand c = accents[i];
    Font::Glyph* glyph = glyphAt(byCode, c.code);
    if (!glyph) continue;
    if (const Font::Glyph* base = glyphAt(byCode, c.bchar)) {
      fontPoints += base->pointCount();
      if (fontPoints > kMaxFontPoints) {
        error(kTooManyPoints);
        break;
      }
      const qrArrayClass<Font::Glyph::Curve> curves = base->curves;
      glyph->curves = curves;
    }
    const char* accentName = nullptr;
    for (int k = 0; k < Type1Encoding::kPotentialAccentCount; ++k)
      if (Type1Encoding::sPotentialAccentChars[k].code == c.achar)
        accentName = Type1Encoding::sPotentialAccentChars[k].name;
    const Font::Glyph* accent = accentName ? glyphAt(byName, std::string(accentName)) : nullptr;
    if (!accent) continue;
    fontPoints += accent->pointCount();
    if (fontPoints > kMaxFontPoints) {
      error(kTooManyPoints);
      break;
    }
    qrArrayClass<Font::Glyph::Curve> moved = accent->curves;
    const int64_t dx = int64_t(c.adx) - c.asb + glyph->leftSidebearing;
    for (int k = 0; k < moved.count; ++k)
      for (int j = 0; j < moved[k].points.count; ++j) {
        Font::Glyph::GlyphPoint& pt = moved[k].points[j];
        pt.x = clamp32(pt.x + dx);
        pt.y = clamp32(int64_t(pt.y) + c.ady);
      }
    for (int k = 0; k < moved.count; ++k) glyph->curves.add(moved[k]);
  }
  accents.count = 0;
}

}  // namespace halvoren
