// DXF files of 3DFACE entities: read into the scene as imported mesh
// objects (one per layer, with a material per colour number), and written
// from scene objects as one ENTITIES section of faces, a layer per material
// section, each face coloured with the nearest palette entry.
#pragma once

#include "core/AFileSpec.h"
#include "core/Color.h"
#include "core/qrArrayClass.h"

class DAGNode;
class Object;
class SceneMember;

// Reads the faces into the parent's scene: one object per layer that has
// faces, attached to the parent and appended to the list; faces without a
// layer group go to the layer "0"; entities of other types are passed over.
// 0 after reading (also when no object results); -1 when the file cannot be
// read, a face is incomplete, or the ENTITIES section is not closed
// (nothing is created then).
int VeskReadDXF(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created);

// Writes the objects' polygons (split into faces of at most four corners)
// at the geometry level, in world coordinates with `bake`, each line ended
// by `lineEnd`. An object without a polygon is left out (and reported). 0,
// or -1 when nothing is left to write or the file cannot be written (an old
// file of that name is then kept as it was).
int VeskWriteDXF(AFileSpec& file, qrArrayClass<Object*> objects, bool bake, int level, const char* lineEnd);

// The fixed 256-entry palette: colour number n is entry n - 1.
extern const float dxfColorTable[256][3];

// The number (1 to 256) of the palette entry nearest to the colour's r, g,
// b; the first entry wins a tie.
int getDXFColor(const Color& color);
// For 1 to 256 the palette entry with alpha 1 and 0; else -1 and the colour
// is left alone.
int getRGBColor(int number, Color& color);
// Blanks, "!", ".", "\", "/", "(", ")" and "," become "_" (a layer name as
// other programs take it).
void stripSpecialChars(char* name);
