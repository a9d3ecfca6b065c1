/*
 * Turns the lines of an OBJ file into geometry. readFile() hands each line to line(), which splits
 * it into m_fields and adds coordinates at once, while an element gathers its corners in m_corners
 * until a line does not end in a backslash; endElement() then resolves the references and builds
 * it. m_pendingType carries the state between lines: while it is not -1, the next line holds
 * corners and no keyword. A refusal sets m_outcome, which stops the loop. The outcome and the base
 * counts are not reset, so a reader serves one file.
 */
#include "geometry/ObjStatementReader.h"

#include <clocale>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/AFile.h"
#include "core/Diagnostics.h"
#include "core/parse_separator.h"
#include "core/parse_space.h"
#include "geometry/ObjLineReader.h"

namespace {

// Beyond this many problem lines a file is plainly not an OBJ file worth
// describing line by line.
constexpr int kMaxReports = 20;

// The statements of the format, read here or passed over by name; a file
// must begin with one of them (after blank lines and comments).
constexpr const char* kStatements[] = {
    "v",    "vt",   "vn",       "vp",       "f",          "fo",        "l",     "p",     "g",      "o",
    "s",    "mg",   "usemtl",   "mtllib",   "usemap",     "maplib",    "lod",   "bevel", "trim",   "hole",
    "scrv", "sp",   "c_interp", "d_interp", "shadow_obj", "trace_obj", "ctech", "stech", "cstype", "deg",
    "bmat", "step", "curv",     "curv2",    "surf",       "parm",      "end",   "con",   "call",   "csh",
};

// What a coordinate's token holds.
enum class NumberText { kNumber, kNotNumber, kNotFinite };

// Made on the first call and kept for the life of the program, so a read that never meets an
// out-of-range number does not create it.
locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// The whole token as a number in the C locale.
NumberText toNumber(const CString& token, double* value) {
  const char* p = token.data;
  const char* end = token.data + token.count;
  // from_chars takes a minus sign but no plus sign, so a leading "+" is stepped over here.
  if (p != end && *p == '+') ++p;
  double v = 0.0;
  const auto [stop, error] = std::from_chars(p, end, v);
  // Both tests are needed: the first catches a token with no number at its start, the second one
  // with something after it, such as "1.5x". An out-of-range number still has its end reported, so
  // it passes on to the next step.
  if (stop == p || stop != end) return NumberText::kNotNumber;
  if (error == std::errc::result_out_of_range) {
    // Beyond a double: the C conversion tells an overflow (infinite) from
    // an underflow (near 0).
    const std::string copy(p, end);
    // "1e999" becomes infinite here and is turned down below, while "1e-999" becomes 0 or close to
    // it and is taken as a number. The copy gives the C function the terminating zero that the
    // token's range need not have.
    v = strtod_l(copy.c_str(), nullptr, cLocale());
  }
  *value = v;
  // from_chars also accepts "inf" and "nan", so the test is needed even when no range error
  // occurred.
  return std::isfinite(v) ? NumberText::kNumber : NumberText::kNotFinite;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// "reader: line N: what." through the diagnostics.
void reportLine(const char* reader, int line, const char* format, va_list args) {
  char text[512];
  // A message longer than the buffer is cut to 511 characters.
  std::vsnprintf(text, sizeof text, format, args);
  Diagnostics::report("%s: line %d: %s.", reader, line, text);
}

}  // namespace

// The base counts are taken here, before the file adds anything: with 8 vertices already in the
// geometry, the file's vertex 1 is index 8. Create the reader after earlier content is in place
// and before the file is read.
ObjStatementReader::ObjStatementReader(GeometryInterface& mesh, const Matrix4* matrix, const char* what)
    : m_mesh(mesh),
      m_matrix(matrix),
      m_what(what),
      m_builder(&mesh, GeometryInterface::kPolygon),
      m_vertexBase(mesh.vertexCount()),
      m_textureBase(mesh.textureVertexCount()),
      m_normalBase(mesh.normalCount()) {}

// Comparing the length first keeps "v" from matching "vt" and keeps memcmp inside the token.
bool ObjStatementReader::is(const CString& token, const char* word) {
  const int n = static_cast<int>(std::strlen(word));
  return token.count == n && std::memcmp(token.data, word, n) == 0;
}

bool ObjStatementReader::toInteger(const CString& token, long long* value) {
  const char* p = token.data;
  const char* end = token.data + token.count;
  if (p != end && *p == '+') ++p;
  const auto result = std::from_chars(p, end, *value);
  // A number too large for a long long fails through ec, and trailing characters, as in "7x", fail
  // through ptr.
  return result.ec == std::errc() && result.ptr == end && p != end;
}

void ObjStatementReader::report(int line, const char* what, ...) {
  // Counting goes on past the limit so that finish() can tell how many were held back: of 25
  // problems, 20 are shown and 5 counted.
  if (++m_reports > kMaxReports) return;
  va_list args;
  va_start(args, what);
  reportLine(m_what, line, what, args);
  va_end(args);
}

void ObjStatementReader::refuse(Outcome outcome, int line, const char* what, ...) {
  m_outcome = outcome;
  va_list args;
  va_start(args, what);
  reportLine(m_what, line, what, args);
  va_end(args);
}

ObjStatementReader::Outcome ObjStatementReader::readFile(AFile& file, void (*onLine)(int, void*), void* context) {
  ObjLineReader lines(file);
  CString text;
  bool longLine = false;
  // The outcome is tested before the next line is fetched, so nothing after a refused line reaches
  // the geometry.
  while (m_outcome == Outcome::kRead && lines.next(text, &longLine)) {
    if (onLine) onLine(lines.lineNumber(), context);
    if (lines.lineNumber() == 1 && text.count >= 3 && std::memcmp(text.data, kByteOrderMark, 3) == 0)
      text = text.subString(3, text.count - 1);
    // Asked only until the first statement is seen; after that an unknown keyword no longer ends a
    // strict read. This comes before line(), so a foreign file is turned away before any of it is
    // taken.
    if (m_strict && !m_sawStatement && !recognised(text, lines.lineNumber())) break;
    if (longLine)
      tooLong(lines.lineNumber());
    else
      line(text, lines.lineNumber());
  }
  // Reached after a refusal too; finish() itself tells the two cases apart.
  finish();
  return m_outcome;
}

bool ObjStatementReader::recognised(const CString& text, int number) {
  if (parse_space(text, m_fields) == 0) return true;
  const CString& keyword = m_fields.data[0];
  // Looking at the first character alone also accepts "#text" without a space. m_sawStatement
  // stays false, so the line after a comment is still checked.
  if (keyword.count > 0 && keyword.data[0] == '#') return true;
  for (const char* statement : kStatements) {
    if (is(keyword, statement)) {
      m_sawStatement = true;
      return true;
    }
  }
  // The keyword is cut to 40 characters, since the first field of a foreign file can be very long.
  refuse(Outcome::kNotObj, number, "\"%.*s\" is no OBJ statement: not an OBJ file",
         keyword.count > 40 ? 40 : keyword.count, keyword.data);
  return false;
}

void ObjStatementReader::finish() {
  if (m_outcome != Outcome::kRead) return;  // nothing of a refused file is kept
  // This must come before the total below, because ending the element can add reports of its own.
  if (m_pendingType >= 0) endElement();     // the file ends inside a continued element
  if (m_reports > kMaxReports)
    Diagnostics::report("%s: %d further problems not shown.", m_what, m_reports - kMaxReports);
  // This catches a strict read of an empty file or one of blank lines and comments, where
  // recognised() had nothing to refuse.
  if (m_strict && !m_sawStatement) {
    m_outcome = Outcome::kNotObj;
    Diagnostics::report("%s: the file holds no OBJ statement: not an OBJ file.", m_what);
  }
}

bool ObjStatementReader::numbers(const char* keyword, int line, bool wOptional, Vector3* out) {
  double c[3] = {0.0, 0.0, 0.0};
  const int given = m_fields.count - 1;
  // Fields after the third number are ignored, so "v 1 2 3 0.5" gives (1, 2, 3).
  for (int k = 0; k < 3 && k < given; ++k) {
    const CString& token = m_fields.data[k + 1];
    const NumberText read = toNumber(token, &c[k]);
    if (read == NumberText::kNumber) continue;
    // toNumber() has already stored the infinite or NaN value in the not-finite case, so it is
    // cleared again.
    c[k] = 0.0;
    const char* what = read == NumberText::kNotFinite ? "not a finite number" : "not a number";
    const int shown = token.count > 40 ? 40 : token.count;
    if (m_strict) {
      refuse(Outcome::kRefused, line, "\"%.*s\" in a \"%s\" line is %s", shown, token.data, keyword, what);
      return false;
    }
    report(line, "\"%.*s\" in a \"%s\" line is %s, taken as 0", shown, token.data, keyword, what);
  }
  // "vt 0.5 0.5" passes without a report and gets 0 as its third number, while "v 1 2" is
  // reported. Missing numbers do not end a strict read.
  if (given < (wOptional ? 2 : 3))
    report(line, "\"%s\" with %d of 3 numbers, the rest taken as 0", keyword, given < 0 ? 0 : given);
  *out = Vector3(c[0], c[1], c[2]);
  return true;
}

// With base 8 and count 12, "1" gives 8 and "-1" gives 11. "5" gives 12, past the end, and "-5"
// gives 7, which was there before the file, so both give -1.
int ObjStatementReader::resolve(const CString& token, int base, int count) {
  long long r = 0;
  if (!toInteger(token, &r) || r == 0) return -1;
  // 1 and up count from the geometry's count on entry; negative numbers
  // count back from the last one read so far.
  const long long index = r > 0 ? base + r - 1 : count + r;
  if (index < base || index >= count) return -1;
  return static_cast<int>(index);
}

void ObjStatementReader::beginElement(int type, int line) {
  m_pendingType = type;
  m_pendingLine = line;
  // Asked for once, as the element begins, and kept until endElement() builds it, however many
  // lines it covers.
  m_pendingProperty = elementProperty();
  m_corners.count = 0;
  // Field 0 is the keyword here; on a continuation line it is already a corner, so line() passes 0
  // there.
  takeCorners(1);
}

void ObjStatementReader::takeCorners(int first) {
  bool goesOn = false;
  for (int k = first; k < m_fields.count; ++k) {
    CString corner = m_fields.data[k];
    // Only the last field of a line can carry the element on; a backslash at the end of an earlier
    // field stays part of that corner.
    if (k + 1 == m_fields.count && corner.count > 0 && corner.data[corner.count - 1] == '\\') {
      goesOn = true;
      corner.count--;  // "12\" still gives its corner; a lone "\" none
    }
    if (corner.count > 0) m_corners.add(corner);
  }
  if (!goesOn) endElement();
}

void ObjStatementReader::tooLong(int number) {
  if (m_strict) {
    // A model that silently lacks a statement is worse than none.
    refuse(Outcome::kRefused, number, "longer than %d characters, cannot be read", ObjLineReader::kMaxLine);
    return;
  }
  report(number, "longer than %d characters, left out", ObjLineReader::kMaxLine);
  if (m_pendingType >= 0) {
    // Its corners are lost with the line: better no element than a wrong one.
    report(m_pendingLine, "element cut short by the line left out");
    // With no element pending, the next line is read as a statement again.
    m_pendingType = -1;
  }
}

void ObjStatementReader::endElement() {
  const int type = m_pendingType, line = m_pendingLine;
  // The element counts as ended from here on, also when it turns out to have no valid corner and
  // is left out below.
  m_pendingType = -1;
  m_v.count = m_t.count = m_n.count = 0;
  bool textures = true, normals = true;
  // The counts can be read once for all corners: while an element is pending its lines go to
  // takeCorners(), so no vertex, texture vertex or normal is added meanwhile. Negative references
  // therefore count back from the element's own place in the file.
  const int vertexCount = m_mesh.vertexCount();
  const int textureCount = m_mesh.textureVertexCount();
  const int normalCount = m_mesh.normalCount();
  for (int k = 0; k < m_corners.count; ++k) {
    const CString& corner = m_corners.data[k];
    parse_separator(corner, m_parts, m_slash);
    const int v = resolve(m_parts.data[0], m_vertexBase, vertexCount);
    if (v < 0) {
      report(line, "vertex reference \"%.*s\" out of range, corner left out", corner.count, corner.data);
      continue;
    }
    m_v.add(v);
    int t = -1, n = -1;
    // The normal is resolved before the texture vertex because the fallback below depends on
    // whether the corner already has one. An empty part, as in "7//3", is no error and leaves its
    // index at -1.
    if (m_parts.count > 2 && !m_parts.data[2].isEmpty()) {
      n = resolve(m_parts.data[2], m_normalBase, normalCount);
      if (n < 0) report(line, "normal reference in \"%.*s\" out of range", corner.count, corner.data);
    }
    if (m_parts.count > 1 && !m_parts.data[1].isEmpty()) {
      t = resolve(m_parts.data[1], m_textureBase, textureCount);
      // With 4 texture vertices and 10 normals in the file, "3/7" gives the corner normal 7, while
      // "3/2" stays texture vertex 2. A negative reference is not tried as a normal.
      if (t < 0 && m_textureMayNameNormal && n < 0) {
        long long r = 0;
        // Past the texture vertices, counted as they are, but within the normals.
        if (toInteger(m_parts.data[1], &r) && r > 0 && r <= normalCount - m_normalBase)
          n = resolve(m_parts.data[1], m_normalBase, normalCount);
        else
          report(line, "texture vertex reference in \"%.*s\" out of range", corner.count, corner.data);
      } else if (t < 0) {
        report(line, "texture vertex reference in \"%.*s\" out of range", corner.count, corner.data);
      }
    }
    textures = textures && t >= 0;
    normals = normals && n >= 0;
    // The -1 of a missing index is stored as well, so that entry k of the three arrays belongs to
    // the same corner. It never reaches the builder, since it has cleared the flag for the whole
    // element.
    m_t.add(t);
    m_n.add(n);
  }
  if (m_v.count == 0) {
    report(line, "element without a valid corner left out");
    return;
  }
  m_builder.setType(type);
  m_builder.begin();
  m_builder.setProperty(m_pendingProperty);
  for (int k = 0; k < m_v.count; ++k) {
    m_builder.addVertex(m_v.data[k]);
    if (textures) m_builder.addTextureVertex(m_t.data[k]);
    if (normals) m_builder.addNormal(m_n.data[k]);
  }
  m_builder.end();
}

void ObjStatementReader::line(const CString& text, int number) {
  if (parse_space(text, m_fields) == 0) return;
  // This test must come before the keyword is looked at, since the first field of a continuation
  // line is a corner. A blank line has already returned and leaves the element open.
  if (m_pendingType >= 0) {
    takeCorners(0);
    return;
  }
  const CString& keyword = m_fields.data[0];
  Vector3 p;
  if (is(keyword, "v")) {
    if (numbers("v", number, false, &p)) m_mesh.addVertex(m_matrix ? *m_matrix * p : p);
  } else if (is(keyword, "vt")) {
    if (numbers("vt", number, true, &p)) m_mesh.addTextureVertex(p);
  } else if (is(keyword, "vn")) {
    if (numbers("vn", number, false, &p)) m_mesh.addNormal(p);
  } else if (is(keyword, "f") || is(keyword, "fo")) {
    beginElement(GeometryInterface::kPolygon, number);
  } else if (is(keyword, "l")) {
    beginElement(GeometryInterface::kLine, number);
  } else if (is(keyword, "p")) {
    beginElement(GeometryInterface::kPoint, number);
  } else {
    // Comment lines arrive here too, with "#" at the start of field 0, so a subclass must pass
    // over what it does not know.
    statement(m_fields, number);
  }
}
