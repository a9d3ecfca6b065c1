/*
 * Turns a mesh into OBJ text in one pass over its elements, after a renumbering has settled which
 * vectors are used and what number each gets. The vector lines go out first, then each kept
 * element as one line of references into them, preceded by whatever property lines have changed.
 * Write failures gather in the writer's failed flag, which stops the element loop and decides
 * whether the file is closed or abandoned.
 */
#include "scene/write_obj.h"

#include <optional>

#include "core/AFile.h"
#include "core/CString.h"
#include "geometry/ObjTextWriter.h"
#include "geometry/PropertyInterface.h"
#include "platform/memory/MacTypes.h"
#include "scene/MeshRenumbering.h"

namespace {

constexpr long kWriteBuffer = 512000;
constexpr unsigned long kTypeText = FourCC("TEXT");
constexpr unsigned long kCreator = FourCC("ORBX");

// The plain function pointer travels as the untyped context and is cast back here, so the context
// must be the filter itself.
bool passes(void* filter, int property) { return reinterpret_cast<int (*)(int)>(filter)(property) != 0; }

// The "g", "usemtl" and "s" lines of an element's property, where they
// differ from the previous element's.
void writeProperty(ObjTextWriter& out, PropertyInterface& cursor, int property) {
  cursor.setProperty(property);
  if (cursor.groupSetHasChanged()) {
    qrArrayClass<CString> groups;
    cursor.getGroupSet(groups);
    out.put("g", 1);
    for (int i = 0; i < groups.count; ++i) {
      out.put(" ", 1);
      out.put(groups.data[i]);
    }
    out.put("\n", 1);
  }
  if (cursor.materialHasChanged()) {
    CString material;
    cursor.getMaterial(material);
    out.put("usemtl ", 7);
    out.put(material);
    out.put("\n", 1);
  }
  // Group 0 means no smoothing, written as "off".
  if (cursor.smoothGroupHasChanged()) {
    if (cursor.getSmoothGroup() == 0)
      out.print("s off\n");
    else
      out.print("s %d\n", cursor.getSmoothGroup());
  }
}

}  // namespace

int write_obj(GeometryInterface& mesh, PropertySet* properties, AFileSpec& spec, int (*filter)(int)) {
  AFile file(&spec);
  if (file.openFileWrite(kTypeText, kCreator, kWriteBuffer) != 0) return -1;
  // A filter given without a property set is ignored.
  const bool filtered = properties && filter;
  const MeshRenumbering used(mesh, filtered ? passes : nullptr, reinterpret_cast<void*>(filter));
  ObjTextWriter out(file, "\n");
  used.writeVectorLines(mesh, [&out](const char* keyword, const Vector3& p) { out.vector(keyword, p); });
  out.print("# %d vertices\n\n", used.vertices.order.count);
  out.print("# %d texture vertices\n\n", used.textures.order.count);
  out.print("# %d normals\n\n", used.normals.order.count);

  std::optional<PropertyInterface> cursor;
  if (properties) cursor.emplace(*properties);
  static const char* const kKeyword[3] = {"f", "l", "p"};
  for (int e = 0; e < mesh.elementCount() && !out.failed; ++e) {
    // Skipped elements never reach the cursor, so changes are judged against the last element
    // written.
    if (!used.kept(e)) continue;
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    if (cursor) writeProperty(out, *cursor, property);
    out.print("%s", kKeyword[type]);
    for (int k = 0; k < nv; ++k) {
      out.print(" %d", used.vertices.number.data[v[k]] + 1);
      // With normals but no texture vertices the empty middle place stays, as in "3//7"; with both
      // it reads "3/5/7".
      if (nt > 0) out.print("/%d", used.textures.number.data[t[k]] + 1);
      if (nn > 0) out.print(nt > 0 ? "/%d" : "//%d", used.normals.number.data[n[k]] + 1);
    }
    out.print("\n");
  }
  out.print("# %d elements\n", mesh.elementCount());
  if (out.failed) {
    file.abandonFile();
    return -1;
  }
  return file.closeFile() == 0 ? 0 : -1;
}
