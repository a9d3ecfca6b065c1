// The writer of DXF files: one ENTITIES section of 3DFACE entities, a layer
// per material section of each object, every face coloured with the palette
// entry nearest to its section's colour. The file replaces an old one only
// when it is whole.
#include <charconv>
#include <string>
#include <vector>

#include "core/AFile.h"
#include "core/Diagnostics.h"
#include "core/WaitCursor.h"
#include "exchange/ExportFile.h"
#include "exchange/ExportSections.h"
#include "exchange/VeskDXF.h"
#include "geometry/ObjDB.h"
#include "geometry/ObjTextWriter.h"
#include "materials/MaterialX.h"
#include "platform/memory/MacTypes.h"
#include "scene/Object.h"

namespace {

constexpr long kWriteBuffer = 512000;
constexpr Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

class DXFWriter {
 public:
  DXFWriter(AFile& file, bool bakeWorld, const char* lineEnd) : out(file, lineEnd), end(lineEnd), bake(bakeWorld) {}

  bool write(const qrArrayClass<Object*>& objects, int level);
  bool failed() const { return out.failed; }

 private:
  void section(const ExportSection& s);
  // A group code and its value, each on its line.
  void group(const char* code, const std::string& value) { out.print("%s%s%s%s", code, end, value.c_str(), end); }
  void coordinate(int code, double value) {
    // Fixed notation with six decimals, whatever the locale.
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    group(std::to_string(code).c_str(), std::string(text, r.ptr));
  }

  ObjTextWriter out;
  const char* end;
  bool bake;
  WaitCursor cursor{true};
  long elements = 0;
};

// The layer of a section: the object's name, its frame and "-Sec" with the
// slot's number, with the characters other programs refuse replaced.
std::string layerName(const ExportSection& s) {
  std::string name = s.name;
  const size_t at = name.rfind("-Section ");
  if (s.slot >= 0 && at != std::string::npos) name.replace(at, 9, "-Sec ");
  std::vector<char> text(name.begin(), name.end());
  text.push_back(0);
  stripSpecialChars(text.data());
  return text.data();
}

void DXFWriter::section(const ExportSection& s) {
  ObjDB part;
  sectionFaces(s, 4, &part);
  const Color colour = s.material ? s.material->getDiffuse() : kGrey;
  const std::string layer = layerName(s), number = "   " + std::to_string(getDXFColor(colour));
  const Matrix4& world = s.object->worldMatrix();
  for (int e = 0; e < part.elementCount(); ++e) {
    if (++elements % 5000 == 0) cursor.SpinCursor(0);
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    part.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    if (type != GeometryInterface::kPolygon || nv < 3 || nv > 4) continue;
    group("0", "3DFACE");
    group("  8", layer);
    group("62", number);
    for (int k = 0; k < 4; ++k) {
      // A triangle repeats its third corner as the fourth.
      const Vector3 p = part.getVertex(v[k < nv ? k : 2]);
      const Vector3 q = bake ? world * p : p;
      // The scene's (x, y, z) is the file's (x, -z, y).
      coordinate(10 + k, q.x);
      coordinate(20 + k, -q.z);
      coordinate(30 + k, q.y);
    }
  }
}

bool DXFWriter::write(const qrArrayClass<Object*>& objects, int level) {
  group("999", "CREATED_BY_HALVOREN_3D-ORBIXANDREL");
  group("999", "DXF_FILE");
  group("  0", "SECTION");
  group("  2", "ENTITIES");
  const int sections = forEachExportSection(objects, level, true, [&](const ExportSection& s) {
    section(s);
    return !out.failed;
  });
  if (sections == 0) Diagnostics::report("VeskWriteDXF: no object has polygons to write");
  group("0", "ENDSEC");
  group("   0", "EOF");
  return sections > 0 && !out.failed;
}

}  // namespace

int VeskWriteDXF(AFileSpec& spec, qrArrayClass<Object*> objects, bool bake, int level, const char* lineEnd) {
  AFile file(&spec);
  if (file.openFileWrite(FourCC("TEXT"), FourCC("ORBX"), kWriteBuffer) != 0) return -1;
  DXFWriter writer(file, bake, lineEnd);
  const bool written = writer.write(objects, level);
  char shown[AFileSpec::kNameSize];
  spec.getFileName(shown, sizeof shown);
  return finishExportFile(file, !written, "DXF export", shown);
}
