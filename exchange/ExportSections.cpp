/*
 * Turns a list of objects into named sections and hands them one at a time to a callback. Each
 * object, or each frame of a cycling one, is walked twice: first its polygons are counted per
 * slot, then a section is issued for each slot in use. Sections carry the whole mesh, and
 * sectionFaces later extracts the polygons of one slot from it.
 */
#include "exchange/ExportSections.h"

#include <cstdio>
#include <cstring>

#include "core/Diagnostics.h"
#include "core/ScopeGuard.h"
#include "geometry/MeshConversions.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "scene/Object.h"
#include "scene/ObjectX.h"
#include "scene/Profile.h"
#include "scene/ProfileM.h"

namespace {

constexpr int kSlots = 6;

bool cyclesOverFrames(Object* object) {
  if (std::strcmp(object->className(), "ObjectX") != 0) return false;
  // The cast relies on the class name test above.
  const Profile* face = static_cast<ObjectX*>(object)->getFaceProfile();
  return face && std::strcmp(face->className(), "ProfileM") == 0;
}

// The polygons of one object (or frame) in sections: false when write stopped.
bool walkPass(Object* object, int detail, int frame, bool reportEmpty, int& sections,
              const std::function<bool(const ExportSection&)>& write) {
  // Requested after the caller has made the frame current, so a cycling object yields that frame's
  // mesh.
  const GeometryInterface* mesh = object->geometry(detail, nullptr);
  int perSlot[kSlots] = {};
  int withoutSlot = 0;
  const int elements = mesh ? mesh->elementCount() : 0;
  for (int i = 0; i < elements; ++i) {
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh->getElement2(i, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    if (type != GeometryInterface::kPolygon || nv < 3) continue;
    if (property >= 0 && property < kSlots)
      ++perSlot[property];
    else if (property == -1)
      ++withoutSlot;
  }
  // Frame 0 means a plain object; cycling frames arrive counted from 1, so the first is "-Frm1".
  const std::string frameSuffix = frame > 0 ? "-Frm" + std::to_string(frame) : std::string();
  int used = 0;
  for (int s = 0; s < kSlots; ++s) used += perSlot[s] > 0;
  if (used == 0 && withoutSlot == 0) {
    if (reportEmpty)
      Diagnostics::report("export: \"%s\"%s has no polygons to export; it is left out", object->name(),
                          frameSuffix.c_str());
    return true;
  }

  ExportSection section;
  section.object = object;
  section.mesh = mesh;
  // Polygons of property -1 get a section only when no slot is in use.
  if (used == 0) {
    section.name = "Torva Export" + frameSuffix;
    ++sections;
    return write(section);
  }
  for (int s = 0; s < kSlots; ++s) {
    if (perSlot[s] == 0) continue;
    section.slot = s;
    section.name = std::string(object->name()) + frameSuffix + "-Section " + std::to_string(s + 1);
    // Counts down as sections go out: with slots 0, 2 and 5 in use, following is 2, 1 and 0.
    section.following = --used;
    section.material = dynamic_cast<MaterialX*>(object->getMtlListMtl(s, true));
    ++sections;
    if (!write(section)) return false;
    section.first = false;
  }
  return true;
}

}  // namespace

int forEachExportSection(const qrArrayClass<Object*>& objects, int detail, bool reportEmpty,
                         const std::function<bool(const ExportSection&)>& write) {
  int sections = 0;
  for (int i = 0; i < objects.count; ++i) {
    Object* object = objects.data[i];
    if (!object) continue;
    if (!cyclesOverFrames(object)) {
      if (!walkPass(object, detail, 0, reportEmpty, sections, write)) return -1;
      continue;
    }
    const int current = ProfileM::gCurrentFrame;
    // A scope guard, so the frame is also put back when write stops the walk early.
    const ScopeExit restore([current] { ProfileM::setCurrentFrame(current); });
    for (int frame = 0; frame < ProfileM::gTotalFrames; ++frame) {
      ProfileM::setCurrentFrame(frame);
      if (!walkPass(object, detail, frame + 1, reportEmpty, sections, write)) return -1;
    }
  }
  return sections;
}

void sectionFaces(const ExportSection& section, int largestFace, ObjDB* part) {
  extractByProperty(section.mesh, part, section.slot);
  for (int e = 0; e < part->elementCount(); ++e)
    if (part->elements.data[e].count > largestFace) {
      // One oversized face is enough to convert the whole part. The result is built separately
      // because part is still the input, and the loop ends because its elements have been
      // replaced.
      ObjDB split;
      quadrangulate(part, &split, largestFace);
      *part = split;
      return;
    }
}

int indexOfName(const std::vector<std::string>& table, const std::string& name) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == name) return static_cast<int>(i);
  return -1;
}
