// Transferring every member of one scene into another, dependencies first,
// with name conflicts settled by a callback.
#pragma once

class SceneMember;
class SceneX;

// Answers of a transfer callback to a conflict (existing, incoming); the
// callback is also called with two null members and answers 4 there when it
// copies (a copying transfer leaves the destination's text objects alone).
enum eVeskConflictAnswer {
  eConflictIgnore = 1,   // the existing member stays
  eConflictReplace = 2,  // the existing member takes the incoming one's settings
  eConflictRename = 4,   // the incoming member is copied under a name free in both scenes
  eConflictEndKind = 8,  // ignored, and the pass over this kind ends
  eConflictForAll = 16,  // with one of the above: holds for every later conflict
};

using VeskTransferCallback = int (*)(SceneMember* existing, SceneMember* incoming);

// The fixed callbacks: copy answers rename, the other two replace.
int CopyCallback(SceneMember* existing, SceneMember* incoming);
int TopLevelOnlyCallback(SceneMember* existing, SceneMember* incoming);
int ReplaceCallback(SceneMember* existing, SceneMember* incoming);

// Transfers one member (new copies in mode 5 with `altCopy`, else 3),
// settling a name conflict by `answer` when it holds for all, else by the
// callback (same class) or by renaming; answers the answer for later ones.
int BottomsUpForAMember(SceneX* destination, SceneX* source, SceneX* lookup, VeskTransferCallback callback,
                        SceneMember* member, int answer, bool altCopy);
// Transfers every member of the source kind by kind (text blocks, cameras,
// lights, image files, image maps, materials, profiles, object styles,
// objects, tracks), taking the lookup scene's member of a name instead when
// it bears one; answers the last answer. Renames made to settle conflicts
// stay in the source scene.
int VeskApiBottomsUp(SceneX* destination, SceneX* source, VeskTransferCallback callback, SceneX* lookup, bool altCopy);
