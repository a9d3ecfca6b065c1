#include "geometry/ObjStatementReader.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/AFile.h"
#include "core/Diagnostics.h"
#include "core/parse_separator.h"
#include "core/parse_space.h"
#include "geometry/ObjLineReader.h"

namespace {

// Beyond this many problem lines a file is plainly not an OBJ file worth
// describing line by line.
constexpr int kMaxReports = 20;

// The number at the start of the token in the C locale; 0 when none.
double toNumber(const CString& token) {
  const char* p = token.data;
  const char* end = token.data + token.count;
  if (p != end && *p == '+') ++p;
  double value = 0.0;
  if (std::from_chars(p, end, value).ec != std::errc()) return 0.0;
  return value;
}

}  // namespace

ObjStatementReader::ObjStatementReader(GeometryInterface& mesh, const Matrix4* matrix, const char* what)
    : m_mesh(mesh),
      m_matrix(matrix),
      m_what(what),
      m_builder(&mesh, GeometryInterface::kPolygon),
      m_vertexBase(mesh.vertexCount()),
      m_textureBase(mesh.textureVertexCount()),
      m_normalBase(mesh.normalCount()) {}

bool ObjStatementReader::is(const CString& token, const char* word) {
  const int n = static_cast<int>(std::strlen(word));
  return token.count == n && std::memcmp(token.data, word, n) == 0;
}

bool ObjStatementReader::toInteger(const CString& token, long long* value) {
  const char* p = token.data;
  const char* end = token.data + token.count;
  if (p != end && *p == '+') ++p;
  const auto result = std::from_chars(p, end, *value);
  return result.ec == std::errc() && result.ptr == end && p != end;
}

void ObjStatementReader::report(int line, const char* what, ...) {
  if (++m_reports > kMaxReports) return;
  char text[512];
  va_list args;
  va_start(args, what);
  std::vsnprintf(text, sizeof text, what, args);
  va_end(args);
  Diagnostics::report("%s: line %d: %s.", m_what, line, text);
}

void ObjStatementReader::readFile(AFile& file, void (*onLine)(int, void*), void* context) {
  ObjLineReader lines(file);
  CString text;
  bool longLine = false;
  while (lines.next(text, &longLine)) {
    if (onLine) onLine(lines.lineNumber(), context);
    if (longLine)
      tooLong(lines.lineNumber());
    else
      line(text, lines.lineNumber());
  }
  finish();
}

void ObjStatementReader::finish() {
  if (m_pendingType >= 0) endElement();  // the file ends inside a continued element
  if (m_reports > kMaxReports)
    Diagnostics::report("%s: %d further problems not shown.", m_what, m_reports - kMaxReports);
}

Vector3 ObjStatementReader::numbers(const char* keyword, int line, bool wOptional) {
  double c[3] = {0.0, 0.0, 0.0};
  const int given = m_fields.count - 1;
  for (int k = 0; k < 3 && k < given; ++k) c[k] = toNumber(m_fields.data[k + 1]);
  if (given < (wOptional ? 2 : 3))
    report(line, "\"%s\" with %d of 3 numbers, the rest taken as 0", keyword, given < 0 ? 0 : given);
  return Vector3(c[0], c[1], c[2]);
}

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
  m_pendingProperty = elementProperty();
  m_corners.count = 0;
  takeCorners(1);
}

void ObjStatementReader::takeCorners(int first) {
  bool goesOn = false;
  for (int k = first; k < m_fields.count; ++k) {
    CString corner = m_fields.data[k];
    if (k + 1 == m_fields.count && corner.count > 0 && corner.data[corner.count - 1] == '\\') {
      goesOn = true;
      corner.count--;  // "12\" still gives its corner; a lone "\" none
    }
    if (corner.count > 0) m_corners.add(corner);
  }
  if (!goesOn) endElement();
}

void ObjStatementReader::tooLong(int number) {
  report(number, "longer than %d characters, left out", ObjLineReader::kMaxLine);
  if (m_pendingType >= 0) {
    // Its corners are lost with the line: better no element than a wrong one.
    report(m_pendingLine, "element cut short by the line left out");
    m_pendingType = -1;
  }
}

void ObjStatementReader::endElement() {
  const int type = m_pendingType, line = m_pendingLine;
  m_pendingType = -1;
  m_v.count = m_t.count = m_n.count = 0;
  bool textures = true, normals = true;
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
    if (m_parts.count > 2 && !m_parts.data[2].isEmpty()) {
      n = resolve(m_parts.data[2], m_normalBase, normalCount);
      if (n < 0) report(line, "normal reference in \"%.*s\" out of range", corner.count, corner.data);
    }
    if (m_parts.count > 1 && !m_parts.data[1].isEmpty()) {
      t = resolve(m_parts.data[1], m_textureBase, textureCount);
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
  if (m_pendingType >= 0) {
    takeCorners(0);
    return;
  }
  const CString& keyword = m_fields.data[0];
  if (is(keyword, "v")) {
    const Vector3 p = numbers("v", number, false);
    m_mesh.addVertex(m_matrix ? *m_matrix * p : p);
  } else if (is(keyword, "vt")) {
    m_mesh.addTextureVertex(numbers("vt", number, true));
  } else if (is(keyword, "vn")) {
    m_mesh.addNormal(numbers("vn", number, false));
  } else if (is(keyword, "f") || is(keyword, "fo")) {
    beginElement(GeometryInterface::kPolygon, number);
  } else if (is(keyword, "l")) {
    beginElement(GeometryInterface::kLine, number);
  } else if (is(keyword, "p")) {
    beginElement(GeometryInterface::kPoint, number);
  } else {
    statement(m_fields, number);
  }
}
