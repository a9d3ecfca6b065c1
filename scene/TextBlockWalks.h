// The character objects of a 3D text block and the walks over them by
// paragraph, line and word that grouped animation uses. The object manager
// makes one extruded object per character, whose face is a ProfileT naming
// the block and the character's index.
#pragma once

#include "core/qrArrayClass.h"

class Object;
class SceneMember;
class TextBlock;

namespace textwalk {

// An extruded object whose face is one character of a text block.
bool IsTextObject(const SceneMember* member);

// Appends (without emptying the list first) every object of the block's
// scene, in the scene's order, that shows a character of this block. 0.
int CollectAllObjects(const TextBlock& block, qrArrayClass<Object*>& list);

// Each replaces the list with the next group of the block's objects (start
// with an empty list for the first); false when there is none left.
bool GetNextParagraph(const TextBlock& block, qrArrayClass<Object*>& list);
bool GetNextLine(const TextBlock& block, qrArrayClass<Object*>& list);
bool GetNextWord(const TextBlock& block, qrArrayClass<Object*>& list);

}  // namespace textwalk
