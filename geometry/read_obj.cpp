/*
 * Loads an OBJ file by running a statement reader over the opened file, and turns grouping
 * statements into property numbers. Each "g", "usemtl" or "s" line changes the current state held
 * in m_properties, and elementProperty answers the index for that state, so the order of lines in
 * the file decides what an element gets.
 */
#include "geometry/read_obj.h"

#include <optional>

#include "core/AFile.h"
#include "geometry/ObjStatementReader.h"
#include "geometry/PropertyInterface.h"

namespace {

constexpr long kReadBuffer = 512000;

// The store's reader: with a property set, "g", "usemtl" and "s" give every
// element a property number.
class StoreReader : public ObjStatementReader {
 public:
  StoreReader(GeometryInterface& mesh, PropertySet* properties, const Matrix4* matrix)
      : ObjStatementReader(mesh, matrix, "OBJ read") {
    // Without a property set the optional stays empty, which makes statement ignore its lines and
    // elementProperty answer -1.
    if (properties) m_properties.emplace(*properties);
  }

 protected:
  int elementProperty() override { return m_properties ? m_properties->getIndex() : -1; }
  void statement(const qrArrayClass<CString>& fields, int line) override;

 private:
  std::optional<PropertyInterface> m_properties;
  qrArrayClass<CString> m_names;
};

void StoreReader::statement(const qrArrayClass<CString>& fields, int line) {
  if (!m_properties) return;  // groups, materials and smoothing only matter to a property set
  const CString& keyword = fields.data[0];
  if (is(keyword, "g")) {
    // The name list is reused between lines; a bare "g" therefore hands on an empty set.
    m_names.count = 0;
    for (int k = 1; k < fields.count; ++k) m_names.add(fields.data[k]);
    m_properties->setGroupSet(m_names);
  } else if (is(keyword, "usemtl")) {
    if (fields.count > 1) m_properties->setMaterial(fields.data[1]);
  } else if (is(keyword, "s")) {
    // A bare "s" and "s off" both leave this 0.
    long long s = 0;
    if (fields.count > 1 && !is(fields.data[1], "off") && !toInteger(fields.data[1], &s))
      report(line, "smoothing group \"%.*s\" is not a number, taken as 0", fields.data[1].count, fields.data[1].data);
    // Checked before narrowing to int: 2147483648 does not fit and becomes group 0.
    const bool fits = s >= -2147483647LL && s <= 2147483647LL;
    m_properties->setSmoothGroup(fits ? static_cast<int>(s) : 0);
  }
}

}  // namespace

int read_obj(GeometryInterface& mesh, PropertySet* properties, AFileSpec& file, const Matrix4* matrix) {
  AFile input(&file);
  // A failed open returns before a reader exists, so the geometry is untouched.
  if (input.openFileRead(kReadBuffer) != 0) return -1;
  StoreReader reader(mesh, properties, matrix);
  reader.readFile(input);
  input.closeFile();
  return 0;
}
