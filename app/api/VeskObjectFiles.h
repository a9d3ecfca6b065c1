// Object files ('QRO '): a selection of objects with everything they need
// (image files and maps, materials, text blocks, object styles, profiles)
// carried from one scene into another as command-stream text, one member
// block after another with no scene block around them.
#pragma once

#include "core/qrArrayClass.h"

class AFileSpec;
class DAGNode;
class Object;
class SceneMember;

// Writes the objects and what they need; a character of a text block takes
// its whole block along. 0, or -1 when the file cannot be created or
// written. An empty list writes an empty file.
int VeskExportTorvaObjects(AFileSpec& file, qrArrayClass<Object*> objects, int);
// Merges an object file into the current scene: every member the file
// holds comes in under a name free in the scene ("defaultMtl",
// "defaultObjXStyle" and library profiles already there are shared); the
// objects become children of `parent` and are appended to `members`. 0, -1
// when the file cannot be opened, or the command stream's status when a
// line cannot be read (the scene is then left as it was).
int VeskImportTorvaObjects(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& members);
