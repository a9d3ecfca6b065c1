// Wavefront OBJ models into the scene: one imported mesh object per group
// of the file ("g" lines; "OBJ default" when the file names none), attached
// to the parent and appended to the list in the order the groups first
// appear. Materials are not read.
#pragma once

#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"
#include "exchange/ModelReadStatus.h"

class DAGNode;
class SceneMember;

// 0 after reading the file; -1 when it cannot be opened, holds a line too
// long to read whole or a coordinate that is not a finite number (reported
// with its line); kModelNotThisFormat when
// the file begins with no OBJ statement or holds none (reported). Nothing is
// created unless the answer is 0.
int VeskImportObj(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created);
