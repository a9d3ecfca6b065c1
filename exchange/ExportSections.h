// The sections a model writer puts in a file: every object split into one
// section per material slot that has polygons, and an extruded object whose
// face outline cycles over frames written once per frame of the cycle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/qrArrayClass.h"
#include "geometry/GeometryInterface.h"

class MaterialX;
class Object;

struct ExportSection {
  Object* object = nullptr;
  // The object's whole mesh at the export detail; the section is its
  // polygons of property `slot`.
  const GeometryInterface* mesh = nullptr;
  int slot = -1;  // 0 .. 5, or -1 for an object whose polygons have no slot
  std::string name;
  // The first section of its object (and frame): the one that carries the
  // object's own placement where a format has a hierarchy.
  bool first = true;
  // The sections of the same object and frame that follow this one.
  int following = 0;
  // The material of the slot, or none (no material, or slot -1).
  MaterialX* material = nullptr;
};

// Walks the sections of the objects in list order; `write` answers false to
// stop the walk. An object (or frame) without polygons writes nothing (and is
// reported when `reportEmpty` is set). Answers the number of sections handed to `write`, or -1 when
// `write` stopped the walk. The cycling outline's current frame is the same
// afterwards as before.
int forEachExportSection(const qrArrayClass<Object*>& objects, int detail, bool reportEmpty,
                         const std::function<bool(const ExportSection&)>& write);

// The section's polygons (its elements of the slot) in `part`, faces of more
// than `largestFace` corners split (convex ones into fans around their first
// corner, others into triangles that follow their shape).
class ObjDB;
void sectionFaces(const ExportSection& section, int largestFace, ObjDB* part);

// Whether a name is already in a table of names (the first match's index, or -1).
int indexOfName(const std::vector<std::string>& table, const std::string& name);
