// Scene objects as a Wavefront OBJ file for other programs: per object (and
// per frame of a layer-cycling object) its vertices, texture vertices and
// normals, then one "g" group per material slot its polygons use. Indices
// are 1-based across the whole file. Materials are not written.
#pragma once

#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"

class AFile;
class GeometryInterface;
class Object;

// detail goes to each object's geometry request; with bake, vertices and
// normals are written in world space; every line ends with lineEnd. An
// object without a polygon is left out (and reported). 0, or -1 when the
// file cannot be created or written (an old file of that name is then kept
// as it was).
int VeskExportObj(AFileSpec& file, const qrArrayClass<Object*>& objects, int detail, bool bake, const char* lineEnd);

// One group: "g name" and the elements of the slot (every element for slot
// -1), their indices shifted by the bases. The bake flag is not used here.
// 0, or -1 when a write failed.
int write_obj_group(AFile& file, const GeometryInterface& mesh, int slot, const char* name, int vertexBase,
                    int textureBase, int normalBase, bool bake, const char* lineEnd);
