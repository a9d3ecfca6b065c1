// The reader of DXF 3DFACE entities. The file is held whole and taken as
// pairs of lines, a group code and its value, whatever the line ends (CR,
// LF or CRLF). Faces are gathered per layer into one mesh and become one
// object per layer at the end, so a damaged file creates nothing.
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Diagnostics.h"
#include "core/WaitCursor.h"
#include "exchange/ModelBytes.h"
#include "exchange/ModelImport.h"
#include "exchange/VeskDXF.h"
#include "geometry/MeshConversions.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"

namespace {

// The layer of entities that name none, as other programs take it.
constexpr const char* kDefaultLayer = "0";
constexpr double kWeldTolerance = 0.001;
constexpr unsigned kAllCoordinates = 0xFFF;

class LineReader {
 public:
  explicit LineReader(const std::vector<uint8_t>& bytes)
      : text(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}

  // The next line without its end; false at the end of the data.
  bool next(std::string_view* line) {
    if (at >= text.size()) return false;
    const size_t start = at;
    while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
    *line = text.substr(start, at - start);
    // CR, LF and CR LF each end one line.
    if (at < text.size() && text[at++] == '\r' && at < text.size() && text[at] == '\n') ++at;
    return true;
  }

 private:
  std::string_view text;
  size_t at = 0;
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The decimal number at the start of the text (in any locale); 0 when none.
template <class T>
T numberOf(std::string_view s) {
  s = trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T value = 0;
  if (std::from_chars(s.data(), s.data() + s.size(), value).ec != std::errc()) return 0;
  return value;
}

struct PendingFace {
  bool open = false;
  unsigned given = 0;  // a bit per coordinate group received
  double corners[4][3] = {};
  std::string layer;
  bool hasLayer = false;
  std::string colour;  // the value of its colour group, when it has one
  bool hasColour = false;
};

class DXFReader {
 public:
  DXFReader(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created)
      : import(parent, file, ObjectP::kDXF, created) {}

  bool parse(const std::vector<uint8_t>& bytes);
  void build();

 private:
  bool closeFace();
  void coordinate(int code, std::string_view value);

  ModelImport import;
  PendingFace face;
  ObjDB faces;
  std::vector<std::string> layers;
  std::unordered_map<std::string, int> layerNumbers;
  std::vector<std::string> layerColours;  // the colour group deciding each layer's material
  WaitCursor cursor{true};
};

// Adds the pending face (when one is open) to its layer; false when it is incomplete.
bool DXFReader::closeFace() {
  if (!face.open) return true;
  face.open = false;
  if (face.given != kAllCoordinates) {
    Diagnostics::report("VeskReadDXF: a 3DFACE has not all of its twelve coordinates");
    return false;
  }
  for (const auto& corner : face.corners)
    for (double v : corner)
      if (!std::isfinite(v)) {
        Diagnostics::report("VeskReadDXF: a 3DFACE has a coordinate that is not a finite number; it is left out");
        return true;
      }
  const std::string layer = face.hasLayer ? face.layer : kDefaultLayer;
  auto found = layerNumbers.find(layer);
  if (found == layerNumbers.end()) {
    found = layerNumbers.emplace(layer, int(layers.size())).first;
    layers.push_back(layer);
    layerColours.emplace_back();
  }
  const int number = found->second;
  if (face.hasColour) layerColours[size_t(number)] = face.colour;
  int corners[4];
  for (int k = 0; k < 4; ++k) {
    const double* c = face.corners[k];
    // The file's (x, y, z) is the scene's (x, z, -y).
    corners[k] = faces.addVertex(Vector3(c[0], c[2], -c[1]));
  }
  faces.addElement(0, number, 4, corners, 0, nullptr, 0, nullptr, -1);
  return true;
}

void DXFReader::coordinate(int code, std::string_view value) {
  const int axis = code / 10 - 1, corner = code % 10;
  face.corners[corner][axis] = numberOf<double>(value);
  face.given |= 1u << (corner * 3 + axis);
}

bool DXFReader::parse(const std::vector<uint8_t>& bytes) {
  LineReader lines(bytes);
  bool inSection = false, inEntities = false;
  long groups = 0;
  std::string_view codeLine, value;
  while (lines.next(&codeLine)) {
    if (++groups % 5000 == 0) cursor.SpinCursor(0);
    const int code = numberOf<int>(codeLine);
    if (!lines.next(&value)) break;
    if (code == 0) {
      const std::string_view name = trimmed(value);
      if (!inSection) {
        inSection = name == "SECTION";
        continue;
      }
      if (!closeFace()) return false;
      if (name == "ENDSEC") {
        inSection = inEntities = false;
      } else if (inEntities && name == "3DFACE") {
        face = PendingFace();
        face.open = true;
      }
      // Entities of other types are passed over with all their groups.
      continue;
    }
    if (code == 2) {
      if (inSection && trimmed(value) == "ENTITIES") inEntities = true;
      continue;
    }
    if (!face.open) continue;
    if (code == 8) {
      face.layer = std::string(trimmed(value));
      face.hasLayer = true;
    } else if (code == 62) {
      face.colour = std::string(trimmed(value));
      face.hasColour = true;
    } else if (code >= 10 && code <= 33 && code % 10 <= 3 && code / 10 <= 3) {
      coordinate(code, value);
    }
  }
  if (!closeFace()) return false;
  if (inEntities) {
    Diagnostics::report("VeskReadDXF: the ENTITIES section is not closed");
    return false;
  }
  return true;
}

void DXFReader::build() {
  // One material per colour group text, made when an object first uses it.
  std::map<std::string, std::string> materials;
  splitByProperty(faces, int(layers.size()), [&](int layer, ObjDB& part) {
    const std::string& name = layers[size_t(layer)];
    ObjectP* object = import.newObject(name.c_str(), ModelImport::Match::kExact, false, true);
    weldVertices(&part, &object->getMesh(), kWeldTolerance, 0, 0);
    const std::string& colour = layerColours[size_t(layer)];
    if (!colour.empty()) {
      auto made = materials.find(colour);
      if (made == materials.end()) {
        MaterialX* material = import.newMaterial(("DXF color " + colour).c_str());
        Color rgb(0, 0, 0, 0);
        getRGBColor(numberOf<int>(colour), rgb);
        material->setDiffuse(rgb);
        made = materials.emplace(colour, material->name()).first;
      }
      object->setMtlListName(0, made->second.c_str(), true);
    }
    import.finishObject(object, false, Object::getDefaultHardShadingAngle());
  });
}

}  // namespace

int VeskReadDXF(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created) {
  std::vector<uint8_t> bytes;
  if (!readModelFile(file, &bytes)) return -1;
  DXFReader reader(file, parent, created);
  if (!reader.parse(bytes)) return -1;
  reader.build();
  return 0;
}
