// ObjStatementReader: the statements that every Wavefront OBJ reader shares,
// line by line: "v", "vt" and "vn" into the geometry, and "f", "fo", "l"
// and "p" elements whose corners are vertex/texture/normal references. An
// element line whose last field ends in a backslash goes on with the next
// line. Every other keyword goes to the subclass, which also gives each
// element its property.
//
// References of 1 and up count from the geometry's counts on entry,
// negative ones back from the last entry read so far; a reference outside
// what the file has given so far is reported and left out: a corner without
// a valid vertex is dropped, and an element keeps texture or normal indices
// only when every corner has a valid one.
#pragma once

#include "core/CString.h"
#include "core/Matrix4.h"
#include "core/qrArrayClass.h"
#include "geometry/GI_Element.h"
#include "geometry/GeometryInterface.h"

class AFile;

class ObjStatementReader {
 public:
  // How a read ended.
  enum class Outcome {
    kRead,     // to the end of the file
    kRefused,  // at a number it could not take (strict reads only)
    kNotObj,   // the file holds no OBJ statement first, or none at all (strict reads only)
  };

  // what names the reader in its reports ("OBJ read").
  ObjStatementReader(GeometryInterface& mesh, const Matrix4* matrix, const char* what);
  virtual ~ObjStatementReader() = default;
  ObjStatementReader(const ObjStatementReader&) = delete;
  ObjStatementReader& operator=(const ObjStatementReader&) = delete;

  // Reads the whole file through ObjLineReader; onLine, when given, is
  // called with every line number (for a busy cursor). A byte-order mark
  // before the first line is passed over.
  Outcome readFile(AFile& file, void (*onLine)(int line, void* context) = nullptr, void* context = nullptr);

  // The reading of a file the user hands over as a model: a coordinate that
  // is not a number, or not a finite one, or a line too long to hold, ends
  // the read (kRefused), and a
  // file whose first statement (blank lines and comments aside) is none of
  // the format's, or that holds none, is no OBJ file (kNotObj); each with
  // its line in the report. Without it such a coordinate is reported and
  // taken as 0, such a line reported and left out, and every line is read.
  void setStrict(bool on) { m_strict = on; }

  // A texture reference past the texture vertices that names a normal is
  // taken as that corner's normal (files that write "v/n" for "v//n").
  void setTextureMayNameNormal(bool on) { m_textureMayNameNormal = on; }

 protected:
  // The property of an element begun now.
  virtual int elementProperty() { return -1; }
  // A statement of another keyword; fields[0] is the keyword.
  virtual void statement(const qrArrayClass<CString>& fields, int line) {
    (void)fields;
    (void)line;
  }

  void report(int line, const char* what, ...) __attribute__((format(printf, 3, 4)));
  static bool is(const CString& token, const char* word);
  // The whole token as an integer; false when it is not one.
  static bool toInteger(const CString& token, long long* value);

 private:
  void line(const CString& text, int number);
  void tooLong(int number);
  void finish();
  // The coordinates of a "v", "vt" or "vn" line into *out; false when the
  // read is refused for one of them.
  bool numbers(const char* keyword, int line, bool wOptional, Vector3* out);
  // Before the first statement of a strict read: whether the line is blank,
  // a comment or a statement of the format (else the file is no OBJ file).
  bool recognised(const CString& text, int number);
  // A report that ends a strict read, never held back by the report limit.
  void refuse(Outcome outcome, int line, const char* what, ...) __attribute__((format(printf, 4, 5)));
  void beginElement(int type, int line);
  // Takes the fields from first on as corners; a field ending in a
  // backslash carries the element on to the next line, else it ends here.
  void takeCorners(int first);
  void endElement();
  // The geometry index of a reference, or -1 when it is not a valid one.
  static int resolve(const CString& token, int base, int count);

  GeometryInterface& m_mesh;
  const Matrix4* m_matrix;
  const char* m_what;
  GI_Element m_builder;
  const int m_vertexBase, m_textureBase, m_normalBase;
  bool m_textureMayNameNormal = false;
  bool m_strict = false;
  bool m_sawStatement = false;
  Outcome m_outcome = Outcome::kRead;
  qrArrayClass<CString> m_fields;
  qrArrayClass<CString> m_parts;
  qrArrayClass<int> m_v, m_t, m_n;
  // The element being read, which may go on over several lines.
  qrArrayClass<CString> m_corners;
  int m_pendingType = -1;
  int m_pendingLine = 0;
  int m_pendingProperty = -1;
  const CString m_slash = CString("/");
  int m_reports = 0;
};
