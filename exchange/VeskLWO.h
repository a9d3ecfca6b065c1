// LightWave object files: "LWO2" and the older "LWOB" read into the scene as
// imported meshes (one object for every pair of layer and surface that has
// polygons, the surfaces as materials), and "LWO2" written from scene
// objects (one layer per material section, one surface per material).
#pragma once

#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"

class DAGNode;
class Object;
class SceneMember;

// Reads the file into the parent's scene: the objects become children of
// `parent` and are appended to `created`; the surfaces' materials are made
// in the scene and not listed. Layers whose surfaces give no smoothing angle
// take *defaultAngle (degrees; the objects' class default when null). 0
// after reading (a damaged part is reported and left out, and what was read
// before it stays), -1 when the file cannot be read or holds no LightWave form.
int VeskImportLWO(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created, float* defaultAngle);

// Writes the objects as an LWO2 file. The smoothing angle (degrees) goes to
// every surface; with `bake` the points are written in world space; `detail`
// is handed to each object's geometry. An object without polygons is left
// out (and reported). 0, or -1 when the file cannot be written or nothing is
// left to write; the file at that location is then left as it was.
int VeskWriteLWO(AFileSpec& file, qrArrayClass<Object*> objects, float angle, bool bake, int detail);
