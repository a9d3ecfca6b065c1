// Cinema 4D version 5 documents: read into the scene as imported polygon
// objects with their materials, and written from scene objects, one polygon
// object per material section.
#pragma once

#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"

class DAGNode;
class Object;
class SceneMember;

// Reads the file's materials and polygon objects into the parent's scene;
// the objects become children of `parent` and are appended to `created`.
// 0 after reading (a damaged part is reported and left out, and what was
// read before it stays), -1 when the file cannot be read or is no version 5
// document.
int VeskReadC4D(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created);

// Writes the objects' polygons, section by section, with their materials.
// The smoothing angle is in degrees; `detail` is handed to each object's
// geometry. An object without polygons is left out (and reported). 0, or -1
// when the file cannot be written or nothing is left to write; the file at
// that location is then left as it was.
int VeskWriteC4D(AFileSpec& file, qrArrayClass<Object*> objects, float angle, int detail);
