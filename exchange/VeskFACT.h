// ElectricImage FACT model files: read into the scene as imported mesh
// objects (one per group, with the group's material), and written from
// scene objects as one group per material section (per frame of a cycling
// object).
#pragma once

#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"

class DAGNode;
class Matrix4;
class Object;
class SceneMember;

// Reads the groups into the parent's scene: the objects are attached to the
// parent (placed by their groups' world matrices) and appended to the list;
// materials are made in the scene and not listed. 0 after reading (a
// damaged chunk is reported and what was read before it stays), -1 when the
// file cannot be read.
int VeskReadFACT(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created);

// Writes the objects' polygons at the detail level, split into quads and
// triangles. An object without polygons is left out (and reported). 0, or
// -1 when nothing is left to write or the file cannot be written (an old
// file of that name is then kept as it was).
int VeskWriteFACT(AFileSpec& file, qrArrayClass<Object*> objects, int detail);

// The matrix carried between the scene's axes and the file's (z mirrored).
Matrix4 matrixLeft2Right(const Matrix4& m);
