#include "exchange/VeskImportObj.h"

#include <string>
#include <vector>

#include "core/AFile.h"
#include "core/WaitCursor.h"
#include "exchange/ModelImport.h"
#include "geometry/ObjDB.h"
#include "geometry/ObjStatementReader.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"

namespace {

constexpr long kReadBuffer = 512000;
constexpr const char* kDefaultGroup = "OBJ default";

// Every statement into one scratch mesh; an element's property is the index
// of its group in the order groups first appear.
class GroupReader : public ObjStatementReader {
 public:
  explicit GroupReader(ObjDB& mesh) : ObjStatementReader(mesh, nullptr, "OBJ import") { setTextureMayNameNormal(true); }

  std::vector<std::string> groups;

 protected:
  int elementProperty() override {
    if (groups.empty()) groups.push_back(kDefaultGroup);  // elements before any "g"
    return current;
  }
  void statement(const qrArrayClass<CString>& fields, int) override {
    if (!is(fields.data[0], "g") || fields.count < 2) return;
    const std::string name(fields.data[1].data, static_cast<size_t>(fields.data[1].count));
    // Elements before the first "g" belong to the first group named.
    if (groups.size() == 1 && !namedAny && groups[0] == kDefaultGroup) groups.clear();
    namedAny = true;
    for (size_t i = 0; i < groups.size(); ++i)
      if (groups[i] == name) {
        current = static_cast<int>(i);
        return;
      }
    current = static_cast<int>(groups.size());
    groups.push_back(name);
  }

 private:
  int current = 0;
  bool namedAny = false;
};

void spin(int line, void* cursor) {
  if (line % 2000 == 0) static_cast<WaitCursor*>(cursor)->SpinCursor(0);
}

}  // namespace

int VeskImportObj(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created) {
  AFile input(&file);
  if (input.openFileRead(kReadBuffer) != 0) return -1;
  WaitCursor cursor(true);
  ObjDB scratch;
  GroupReader reader(scratch);
  reader.setStrict(true);
  const ObjStatementReader::Outcome outcome = reader.readFile(input, spin, &cursor);
  input.closeFile();
  if (outcome == ObjStatementReader::Outcome::kNotObj) return kModelNotThisFormat;
  if (outcome != ObjStatementReader::Outcome::kRead) return -1;

  const bool fileNormals = scratch.normalCount() > 0;
  if (!fileNormals) scratch.makeVertexNormals(Object::getDefaultHardShadingAngle(), false);

  ModelImport import(parent, file, ObjectP::kOBJ, created);
  const std::vector<std::string>& groups = reader.groups;
  splitByProperty(scratch, static_cast<int>(groups.size()), [&](int group, ObjDB& part) {
    ObjectP* object = import.newObject(groups[group].c_str(), ModelImport::Match::kIgnoreCase, false, false);
    object->getMesh() = part;
    if (fileNormals) object->setHardShadingAngle(-1, false);
    import.finishObject(object, true, 0);
  });
  // Success is the answer itself: the report channel carries only the
  // problems a user needs to hear of, as for the other model readers.
  return 0;
}
