#include "core/Diagnostics.h"
#include "geometry/read_obj.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/AFile.h"
#include "core/parse_separator.h"
#include "core/parse_space.h"
#include "geometry/GI_Element.h"
#include "geometry/ObjLineReader.h"
#include "geometry/PropertyInterface.h"

namespace {

constexpr long kReadBuffer = 512000;
// Beyond this many problem lines a file is plainly not an OBJ file worth
// describing line by line.
constexpr int kMaxReports = 20;

bool is(const CString& token, const char* word) {
  const int n = static_cast<int>(std::strlen(word));
  return token.count == n && std::memcmp(token.data, word, n) == 0;
}

// The number at the start of the token in the C locale; 0 when none.
double toNumber(const CString& token) {
  const char* p = token.data;
  const char* end = token.data + token.count;
  if (p != end && *p == '+') ++p;
  double value = 0.0;
  if (std::from_chars(p, end, value).ec != std::errc()) return 0.0;
  return value;
}

// The whole token as an integer; false when it is not one.
bool toInteger(const CString& token, long long* value) {
  const char* p = token.data;
  const char* end = token.data + token.count;
  if (p != end && *p == '+') ++p;
  const auto result = std::from_chars(p, end, *value);
  return result.ec == std::errc() && result.ptr == end && p != end;
}

class ObjReader {
 public:
  ObjReader(GeometryInterface& mesh, PropertySet* properties, const Matrix4* matrix)
      : m_mesh(mesh),
        m_matrix(matrix),
        m_builder(&mesh, GeometryInterface::kPolygon),
        m_vertexBase(mesh.vertexCount()),
        m_textureBase(mesh.textureVertexCount()),
        m_normalBase(mesh.normalCount()) {
    if (properties) m_properties.emplace(*properties);
  }

  void line(const CString& text, int number);
  void tooLong(int number);
  void finish();

 private:
  void report(int line, const char* what, ...) __attribute__((format(printf, 3, 4)));

  Vector3 numbers(const char* keyword, int line, bool wOptional);
  // Starts an element of the given type with the corners after the keyword.
  void beginElement(int type, int line);
  // Takes the fields from first on as corners; a field ending in a
  // backslash carries the element on to the next line, else it ends here.
  void takeCorners(int first);
  void endElement();
  // The geometry index of a reference, or -1 when it is not a valid one.
  int resolve(const CString& token, int base, int count);

  GeometryInterface& m_mesh;
  const Matrix4* m_matrix;
  std::optional<PropertyInterface> m_properties;
  GI_Element m_builder;
  const int m_vertexBase, m_textureBase, m_normalBase;
  qrArrayClass<CString> m_fields;
  qrArrayClass<CString> m_parts;
  qrArrayClass<int> m_v, m_t, m_n;
  // The element being read, which may go on over several lines.
  qrArrayClass<CString> m_corners;
  int m_pendingType = -1;
  int m_pendingLine = 0;
  const CString m_slash = CString("/");
  int m_reports = 0;
};

void ObjReader::report(int line, const char* what, ...) {
  if (++m_reports > kMaxReports) return;
  char text[512];
  va_list args;
  va_start(args, what);
  std::vsnprintf(text, sizeof text, what, args);
  va_end(args);
  Diagnostics::report("OBJ read: line %d: %s.", line, text);
}

void ObjReader::finish() {
  if (m_pendingType >= 0) endElement();  // the file ends inside a continued element
  if (m_reports > kMaxReports) Diagnostics::report("OBJ read: %d further problems not shown.", m_reports - kMaxReports);
}

Vector3 ObjReader::numbers(const char* keyword, int line, bool wOptional) {
  double c[3] = {0.0, 0.0, 0.0};
  const int given = m_fields.count - 1;
  for (int k = 0; k < 3 && k < given; ++k) c[k] = toNumber(m_fields.data[k + 1]);
  if (given < (wOptional ? 2 : 3))
    report(line, "\"%s\" with %d of 3 numbers, the rest taken as 0", keyword, given < 0 ? 0 : given);
  return Vector3(c[0], c[1], c[2]);
}

int ObjReader::resolve(const CString& token, int base, int count) {
  long long r = 0;
  if (!toInteger(token, &r) || r == 0) return -1;
  // 1 and up count from the geometry's count on entry; negative numbers
  // count back from the last one read so far.
  const long long index = r > 0 ? base + r - 1 : count + r;
  if (index < base || index >= count) return -1;
  return static_cast<int>(index);
}

void ObjReader::beginElement(int type, int line) {
  m_pendingType = type;
  m_pendingLine = line;
  m_corners.count = 0;
  takeCorners(1);
}

void ObjReader::takeCorners(int first) {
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

void ObjReader::tooLong(int number) {
  report(number, "longer than %d characters, left out", ObjLineReader::kMaxLine);
  if (m_pendingType >= 0) {
    // Its corners are lost with the line: better no element than a wrong one.
    report(m_pendingLine, "element cut short by the line left out");
    m_pendingType = -1;
  }
}

void ObjReader::endElement() {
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
    if (m_parts.count > 1 && !m_parts.data[1].isEmpty()) {
      t = resolve(m_parts.data[1], m_textureBase, textureCount);
      if (t < 0) report(line, "texture vertex reference in \"%.*s\" out of range", corner.count, corner.data);
    }
    if (m_parts.count > 2 && !m_parts.data[2].isEmpty()) {
      n = resolve(m_parts.data[2], m_normalBase, normalCount);
      if (n < 0) report(line, "normal reference in \"%.*s\" out of range", corner.count, corner.data);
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
  if (m_properties) m_builder.setProperty(m_properties->getIndex());
  for (int k = 0; k < m_v.count; ++k) {
    m_builder.addVertex(m_v.data[k]);
    if (textures) m_builder.addTextureVertex(m_t.data[k]);
    if (normals) m_builder.addNormal(m_n.data[k]);
  }
  m_builder.end();
}

void ObjReader::line(const CString& text, int number) {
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
  } else if (!m_properties) {
    return;  // groups, materials and smoothing only matter to a property set
  } else if (is(keyword, "g")) {
    m_parts.count = 0;
    for (int k = 1; k < m_fields.count; ++k) m_parts.add(m_fields.data[k]);
    m_properties->setGroupSet(m_parts);
  } else if (is(keyword, "usemtl")) {
    if (m_fields.count > 1) m_properties->setMaterial(m_fields.data[1]);
  } else if (is(keyword, "s")) {
    long long s = 0;
    if (m_fields.count > 1 && !is(m_fields.data[1], "off") && !toInteger(m_fields.data[1], &s))
      report(number, "smoothing group \"%.*s\" is not a number, taken as 0", m_fields.data[1].count,
             m_fields.data[1].data);
    const bool fits = s >= -2147483647LL && s <= 2147483647LL;
    m_properties->setSmoothGroup(fits ? static_cast<int>(s) : 0);
  }
}

}  // namespace

int read_obj(GeometryInterface& mesh, PropertySet* properties, AFileSpec& file, const Matrix4* matrix) {
  AFile input(&file);
  if (input.openFileRead(kReadBuffer) != 0) return -1;
  ObjReader reader(mesh, properties, matrix);
  ObjLineReader lines(input);
  CString text;
  bool tooLong = false;
  while (lines.next(text, &tooLong)) {
    if (tooLong)
      reader.tooLong(lines.lineNumber());
    else
      reader.line(text, lines.lineNumber());
  }
  reader.finish();
  input.closeFile();
  return 0;
}
