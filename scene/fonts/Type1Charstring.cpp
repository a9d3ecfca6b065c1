// The Type 1 charstring interpreter: operands, drawing, flex, subroutines
// and accented characters.
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "core/ScopeGuard.h"
#include "scene/fonts/Type1FontParser.h"

namespace halvoren {

namespace {

// Runs Type 1 charstrings and turns them into glyph outlines. The decoder pushes numbers onto the
// operand stack in CurveState and passes operators to runCommand, which picks the handler for
// moves, drawing, subroutines or metrics. A subroutine re-enters the decoder with the same
// CurveState, so operands, current point and open contour carry across calls. Drawing ends in
// add_curve_point, which moves the current point, appends to the open contour and widens the
// font's bounds. Accented characters are merely queued while decoding, and build_seac_characters
// composes them afterwards, when the glyphs they refer to exist.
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

// This order must match the order of sCharStringCommands, or bsearch misses entries. The escape
// decides between equal codes, so {12, 6} comes before {12, 7} and both before {13, 0}.
int compare_charstring_commands(const void* a, const void* b) {
  const CharStringCommand& x = *static_cast<const CharStringCommand*>(a);
  const CharStringCommand& y = *static_cast<const CharStringCommand*>(b);
  if (x.code != y.code) return x.code < y.code ? -1 : 1;
  return x.escape < y.escape ? -1 : x.escape > y.escape ? 1 : 0;
}

int32_t clamp32(int64_t v) { return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); }

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN becomes 0, and the value
// is brought into range before the cast, because converting a double that does not fit is
// undefined.
int32_t truncate(double v) {
  if (!(v == v)) return 0;
  return clamp32(int64_t(std::trunc(std::fmax(std::fmin(v, 2147483647.0), -2147483648.0))));
}

const char* const kUnderflow = "Type 1 charstring operand stack underflow.";
const char* const kTooLong = "Type 1 charstring runs too long.";
const char* const kFlexMisuse = "Type 1 charstring draws inside a flex.";
const char* const kTooManyPoints = "Type 1 font has too many points.";

}  // namespace

// Decoding begins at start, past any leading bytes the caller wants skipped, and the result is the
// position where it stopped. With a null st the charstring is just traced: numbers and operator
// names are logged, but nothing is run or counted.
int Type1FontParser::decode_charstring(const std::string& bytes, int start, CurveState* st) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
  const int n = int(bytes.size());
  int pos = start < 0 ? 0 : start;
  while (pos < n) {
    // Numbers and operators both count, against a limit for this CurveState and one for the whole
    // font. Subroutines share st, so calls that fan out or repeat use up the same allowance.
    if (st && (++st->operations > kMaxOperations || ++fontOperations > kMaxFontOperations)) {
      error(kTooLong);
      return pos;
    }
    const int v = b[pos++];
    if (v >= 32) {
      int32_t number;
      if (v <= 246) {
        // One byte covers -107 to 107: 32 gives -107, 139 gives 0 and 246 gives 107.
        number = v - 139;
      } else if (v <= 250) {
        if (pos >= n) break;
        // Two bytes cover 108 to 1131: 247 then 0 gives 108, and 250 then 255 gives 3 * 256 + 255
        // + 108 = 1131. A number cut off by the end of the data is dropped and decoding ends there
        // without an error.
        number = (v - 247) * 256 + b[pos++] + 108;
      } else if (v <= 254) {
        if (pos >= n) break;
        // The mirror of the range above: 251 then 0 gives -108, and 254 then 255 gives -1131.
        number = -(v - 251) * 256 - b[pos++] - 108;
      } else {
        if (pos + 4 > n) break;
        // The first byte 255 announces a big-endian 32-bit number. Shifting as unsigned keeps a
        // set top bit from overflowing a signed int; FF FF FF FE comes out as -2.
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

// Checks the number of operands alone. Handlers that draw or set metrics then read from the bottom
// of the stack, p[0] onward, so surplus operands on top are ignored.
bool Type1FontParser::need(CurveState& st, int n) {
  if (st.params.count >= n) return true;
  error(kUnderflow);
  return false;
}

// The operator of a code (and, after 12, its escape byte).
Type1FontParser::Op Type1FontParser::opOf(int code, int escape) {
  // The kEscaped offset keeps two-byte operators apart from one-byte ones: 6 is hlineto, while 12
  // 6 is seac.
  return static_cast<Op>(code == 12 ? kEscaped + escape : code);
}

bool Type1FontParser::runCommand(int code, int escape, CurveState& st) {
  const Op op = opOf(code, escape);
  const bool drawing = op == Op::rlineto || op == Op::hlineto || op == Op::vlineto || op == Op::rrcurveto ||
                       op == Op::closepath || op == Op::endchar || op == Op::vhcurveto || op == Op::hvcurveto ||
                       op == Op::seac;
  // During a flex the stack holds the points gathered so far, and a drawing operator would take
  // them for its own operands.
  if (fParsingFlexCommands && drawing) {
    error(kFlexMisuse);
    return false;
  }
  // Operators that pass values on leave the operand stack as they made it;
  // inside a flex every operand stays for the flex's end.
  bool keep = fParsingFlexCommands;
  bool ok = true;
  switch (op) {
    case Op::hstem:
    case Op::vstem:
    case Op::dotsection:
    case Op::vstem3:
    case Op::hstem3:
    case Op::endchar: break;  // hints, and the end that the decoder sees
    case Op::vmoveto:
    case Op::rmoveto:
    case Op::hmoveto: ok = runMove(op, st); break;
    case Op::rlineto:
    case Op::hlineto:
    case Op::vlineto:
    case Op::rrcurveto:
    case Op::vhcurveto:
    case Op::hvcurveto:
    case Op::closepath: ok = runDraw(op, st); break;
    case Op::callsubr:
      keep = true;
      ok = runCallSubr(st);
      break;
    case Op::return_: keep = true; break;
    case Op::div:
    case Op::callothersubr:
    case Op::pop:
      keep = true;
      ok = runOtherSubr(op, st);
      break;
    case Op::hsbw:
    case Op::sbw:
    case Op::setcurrentpoint:
    case Op::seac: ok = runMetrics(op, st); break;
  }
  if (!ok) return false;
  if (!keep) st.params.count = 0;
  // The font's status is checked as well as the handler's result, because closepath does not pass
  // on a failure of add_curve_point.
  return font.fStatus == 0;
}

// The moves; inside a flex they only gather the flex's points.
bool Type1FontParser::runMove(Op op, CurveState& st) {
  qrArrayClass<int32_t>& p = st.params;
  const int operands = op == Op::rmoveto ? 2 : 1;
  if (!need(st, operands)) return false;
  if (!fParsingFlexCommands) {
    if (op == Op::vmoveto) return add_curve_point(0, p[0], kMove, st, true, true);
    if (op == Op::hmoveto) return add_curve_point(p[0], 0, kMove, st, true, true);
    return add_curve_point(p[0], p[1], kMove, st, true, true);
  }
  // A flex point is a pair on the stack. An rmoveto has already left its pair there; the other two
  // moves leave one number and need a zero added, so hmoveto 7 becomes (7, 0).
  if (op == Op::rmoveto) return true;
  if (p.count >= kMaxOperands) {
    error("Type 1 charstring operand stack overflow.");
    return false;
  }
  if (op == Op::hmoveto) {
    p.add(0);
  } else {  // vmoveto: the point becomes (0, dy)
    const int32_t dy = p[p.count - 1];
    p[p.count - 1] = 0;
    p.add(dy);
  }
  return true;
}

// Lines, curves and the closing of a contour.
bool Type1FontParser::runDraw(Op op, CurveState& st) {
  qrArrayClass<int32_t>& p = st.params;
  switch (op) {
    case Op::rlineto: return need(st, 2) && add_curve_point(p[0], p[1], kLine, st, true, true);
    case Op::hlineto: return need(st, 1) && add_curve_point(p[0], 0, kLine, st, true, true);
    case Op::vlineto: return need(st, 1) && add_curve_point(0, p[0], kLine, st, true, true);
    case Op::rrcurveto:
      // The deltas are relative to the point before, since add_curve_point moves the current point
      // each time. The first two points are off the curve, the third is on it.
      return need(st, 6) && add_curve_point(p[0], p[1], kCurvePoint, st, false, true) &&
             add_curve_point(p[2], p[3], kCurvePoint, st, false, true) &&
             add_curve_point(p[4], p[5], kCurvePoint, st, true, true);
    case Op::vhcurveto:
      // The curve leaves vertically and arrives horizontally, so two deltas are implied zeros: 10
      // 20 30 40 gives (0, 10), (20, 30) and (40, 0).
      return need(st, 4) && add_curve_point(0, p[0], kCurvePoint, st, false, true) &&
             add_curve_point(p[1], p[2], kCurvePoint, st, false, true) &&
             add_curve_point(p[3], 0, kCurvePoint, st, true, true);
    case Op::hvcurveto:
      return need(st, 4) && add_curve_point(p[0], 0, kCurvePoint, st, false, true) &&
             add_curve_point(p[1], p[2], kCurvePoint, st, false, true) &&
             add_curve_point(0, p[3], kCurvePoint, st, true, true);
    default: closepath(st); return true;
  }
}

// callsubr: subroutines 0 to 2 drive a flex, every other one runs.
bool Type1FontParser::runCallSubr(CurveState& st) {
  qrArrayClass<int32_t>& p = st.params;
  if (!need(st, 1)) return false;
  if (subroutineDepth > kMaxSubroutineDepth) {
    error("Type 1 subroutines nest too deeply.");
    return false;
  }
  // The subroutine number is taken from the top; operands beneath it stay for the subroutine to
  // use.
  const int32_t n = p[p.count - 1];
  p.count -= 1;
  if (n == 1) {
    p.count = 0;
    fParsingFlexCommands = true;
    log(" FLEX[");
    return true;
  }
  // Outside a flex, number 0 falls through and is looked up like an ordinary subroutine.
  if (n == 0 && fParsingFlexCommands) {
    fParsingFlexCommands = false;
    const bool ok = add_flex_curve_segments(st);
    p.count = 0;
    log("]FLEX");
    return ok;
  }
  // Subroutine 2 marks a flex point that is already on the stack; outside
  // a flex there is nothing to do.
  if (n == 2) return true;
  const std::string* subr = lookup_subr(n);
  if (!subr) {
    log(" >> ERROR: can't find subr: %d <<", n);
    return true;
  }
  // A subroutine runs quietly and one level deeper, whatever way it ends.
  const Font::QuietLog quiet;
  const ValueSaver<int32_t> depth(subroutineDepth, subroutineDepth + 1);
  // A copy: the interpreter must not read a subroutine that a nested call
  // could move.
  const std::string bytes = *subr;
  decode_charstring(bytes, lenIV < 0 ? 0 : lenIV, &st);
  // The decoder returns a position, not success, so a failure inside the subroutine shows in the
  // font's status.
  return font.fStatus == 0;
}

// div, and the PostScript stack that callothersubr fills and pop empties.
bool Type1FontParser::runOtherSubr(Op op, CurveState& st) {
  qrArrayClass<int32_t>& p = st.params;
  switch (op) {
    case Op::div: {
      if (!need(st, 2)) return false;
      const int64_t a = p[p.count - 2], b = p[p.count - 1];
      p.count -= 1;
      // Integer division: 7 2 div leaves 3. INT32_MIN divided by -1 does not fit 32 bits, hence
      // the 64-bit operands and the clamp.
      p[p.count - 1] = b == 0 ? INT32_MAX : clamp32(a / b);
      return true;
    }
    case Op::callothersubr: {
      if (p.count == 0) return true;
      // The top operand, the other subroutine's number, is dropped unread, and the next one tells
      // how many arguments follow. With 5 6 2 3 on the stack, 3 is dropped, 2 is the count, and
      // psStack receives 6 then 5. Two pops then bring back 5 and 6 in their first order.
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
      return true;
    }
    default:  // pop
      if (p.count >= kMaxOperands) {
        error("Type 1 charstring operand stack overflow.");
        return false;
      }
      if (st.psStack.count > 0) {
        p.add(st.psStack[st.psStack.count - 1]);
        st.psStack.count -= 1;
      } else {
        // With nothing to pop, -1 stands in, so the operators that follow still find an operand.
        p.add(-1);
      }
      return true;
  }
}

// Side bearing and width, the current point, and accented characters.
bool Type1FontParser::runMetrics(Op op, CurveState& st) {
  qrArrayClass<int32_t>& p = st.params;
  switch (op) {
    case Op::hsbw:
      if (!need(st, 2)) return false;
      st.glyph.leftSidebearing = p[0];
      st.glyph.advance = p[1];
      st.x = p[0];
      st.y = 0;
      break;
    case Op::sbw:
      if (!need(st, 4)) return false;
      st.glyph.leftSidebearing = p[0];
      st.glyph.advance = p[2];
      st.x = p[0];
      st.y = p[1];
      break;
    case Op::setcurrentpoint:
      if (!need(st, 2)) return false;
      st.x = p[0];
      st.y = p[1];
      break;
    default: {  // seac: the accent is composed once the font is read
      if (!need(st, 5)) return false;
      // The first seac of a glyph counts and later ones are ignored. It returns early because it
      // sets no current point for the matrix to transform.
      if (st.seacSeen) return true;
      st.seacSeen = true;
      SeacCommand c;
      c.asb = p[0];
      c.adx = p[1];
      c.ady = p[2];
      c.bchar = p[3];
      c.achar = p[4];
      c.code = st.glyph.code;
      accents.add(c);
      return true;
    }
  }
  ApplyMatrixCoord(&st.x, &st.y);
  return true;
}

void Type1FontParser::ApplyMatrixCoord(int* x, int* y) const {
  if (!hasMatrix) return;
  // Both inputs are saved first, since the new y also depends on the old x.
  const double px = *x, py = *y;
  *x = truncate(px * matrix[0] + py * matrix[2] + matrix[4]);
  *y = truncate(px * matrix[1] + py * matrix[3] + matrix[5]);
}

// Follows the current point, which passes through curve control points too, so the box can be
// larger than the visible outline.
void Type1FontParser::growBounds(const CurveState& st) {
  if (st.x < font.fXMin) font.fXMin = st.x;
  if (st.x > font.fXMax) font.fXMax = st.x;
  if (st.y < font.fYMin) font.fYMin = st.y;
  if (st.y > font.fYMax) font.fYMax = st.y;
}

bool Type1FontParser::add_curve_point(int dx, int dy, action a, CurveState& st, bool onCurve, bool applyMatrix) {
  Font::Glyph& g = st.glyph;
  // A contour is opened by the first point that needs it, so after closepath the next move or line
  // starts a new one.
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
  if (applyMatrix) ApplyMatrixCoord(&dx, &dy);
  auto point = [&](uint8_t on) { return Font::Glyph::GlyphPoint{st.x, st.y, on}; };
  switch (a) {
    case kMove:
      st.x = clamp32(int64_t(st.x) + dx);
      st.y = clamp32(int64_t(st.y) + dy);
      // Moves in a row replace the starting point instead of leaving stray points in the contour.
      if (st.lastAction == kMove && pts.count > 0)
        pts[pts.count - 1] = point(1);
      else
        pts.add(point(1));
      break;
    case kLine:
      // A line is stored as a cubic whose control points sit on its ends. From (0, 0) by (10, 0)
      // that is (0, 0) on, (0, 0) off, (10, 0) off, (10, 0) on.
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
        // Closing a contour does not move the Type 1 current point, and the next move is relative
        // to it. The closing line would shift it to the contour's start, so it is saved and put
        // back.
        const int32_t x = st.x, y = st.y;
        // The matrix is left out because these deltas come from points that were already
        // transformed.
        add_curve_point(clamp32(int64_t(first.x) - last.x), clamp32(int64_t(first.y) - last.y), kLine, st, true, false);
        st.x = x;
        st.y = y;
      }
    }
  }
  st.contourOpen = false;
  st.lastAction = kNone;
}

// The 17 operands are seven pairs and three trailing numbers that are not drawn. The first pair is
// a reference point whose offset is added to the second: (50, 0) and (-40, 5) become one step of
// (10, 5). That leaves six points, which make two cubic curves.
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
  // Walking backwards lets lower indexes overwrite higher ones, so the first glyph wins for a
  // duplicate code or name.
  for (int k = font.GlyphCount() - 1; k >= 0; --k) {
    byCode[font.GetIndexedGlyph(k).code] = k;
    byName[font.GetIndexedGlyph(k).name] = k;
  }
  auto glyphAt = [&](auto& map, const auto& wanted) -> Font::Glyph* {
    const auto it = map.find(wanted);
    return it == map.end() ? nullptr : &font.GetIndexedGlyph(it->second);
  };
  for (int i = 0; i < accents.count && font.fStatus == 0; ++i) {
    const SeacCommand c = accents[i];
    Font::Glyph* glyph = glyphAt(byCode, c.code);
    if (!glyph) continue;
    if (const Font::Glyph* base = glyphAt(byCode, c.bchar)) {
      // The points are counted before they are copied, so many composites of one large glyph still
      // meet the font's limit.
      fontPoints += base->pointCount();
      if (fontPoints > kMaxFontPoints) {
        error(kTooManyPoints);
        break;
      }
      // Copied to a local first because base and glyph are the same object when bchar equals the
      // composite's own code.
      const qrArrayClass<Font::Glyph::Curve> curves = base->curves;
      glyph->curves = curves;
    }
    // The accent's code is turned into a glyph name and looked up by that name, while the base is
    // found by code. An accent that cannot be found leaves the composite without one.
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
    // Working on a copy keeps the accent glyph itself in place for other composites.
    qrArrayClass<Font::Glyph::Curve> moved = accent->curves;
    // With adx 120, asb 20 and a side bearing of 50 the accent moves right by 150.
    const int64_t dx = int64_t(c.adx) - c.asb + glyph->leftSidebearing;
    for (int k = 0; k < moved.count; ++k)
      for (int j = 0; j < moved[k].points.count; ++j) {
        Font::Glyph::GlyphPoint& pt = moved[k].points[j];
        pt.x = clamp32(pt.x + dx);
        pt.y = clamp32(int64_t(pt.y) + c.ady);
      }
    for (int k = 0; k < moved.count; ++k) glyph->curves.add(moved[k]);
  }
  // Emptied so that a second call does not add the same accents again.
  accents.count = 0;
}

}  // namespace halvoren
