// 3D Studio mesh files: read into the scene as imported mesh objects with
// their materials, written from scene objects as triangle meshes with face
// materials and material entries.
#pragma once

#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"
#include "exchange/ModelReadStatus.h"

class DAGNode;
class Object;
class SceneMember;

// Reads the file's meshes (one object per mesh and material used, named
// after the mesh) and materials into the parent's scene; the objects are
// attached to the parent and appended to the list, their vertex normals
// made with the hard-shading angle. 0 after reading (also when nothing was
// found or the file ends early: what was read stays), -1 when the file
// cannot be opened, kModelNotThisFormat (reported, nothing created) when it
// does not begin with a main or editor chunk or holds no editor, object or
// material chunk.
int VeskImport3DS(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created, float* hardShadingAngle);

// Writes the objects' meshes at the geometry level (world coordinates with
// the flag), triangulated, one mesh per object (per frame of a cycling
// object), with the materials of their slots. An object without a polygon is
// left out. 0 after writing; -1 when an object holds more than the format's
// 65535 vertices or faces (after an alert; no file is made) or the file
// cannot be written (an old file of that name is then kept as it was).
int VeskWrite3DS(AFileSpec& file, const qrArrayClass<Object*>& objects, float unused, bool worldCoordinates, int level);
