// Putting a member of one scene into another, and making members by the
// class of a prototype: the one way members move between scenes.
#pragma once

class SceneMember;
class SceneX;

// Transfer modes of VeskPutMember (also handed to the kinds' cross-scene
// copy constructors).
enum eVeskPutMode {
  ePutAssign = 0,        // a borne name takes the source's settings by assignment
  ePutKeepExisting = 1,  // a borne name answers the member there, unchanged
  ePutRenamed = 2,       // always a copy, renamed when the name is borne
  ePutNewCopy = 3,       // as 2; the mode a transfer uses for new copies
  ePutReplace = 4,       // a borne name takes the source's settings, re-bound to the destination's names
  ePutNewCopyAlt = 5,    // as 3, with the kinds' alternative copy (e.g. text blocks without fonts)
};

// The member of that name, or a new member of the prototype's class under
// it with the prototype's settings; null for an entry that names no member
// and for classes that cannot be made so.
SceneMember* VeskGetOrCreateMember(SceneX* scene, SceneMember* prototype, const char* name);
// VeskGetOrCreateMember under a free variant of the prototype's name.
SceneMember* VeskCreateNewMember(SceneX* scene, SceneMember* prototype);
SceneMember* VeskGetNewMember(SceneX* scene, SceneMember* prototype);
// Puts the source into the destination by mode; then, when `newName` is
// given, renames the answer to it or to a unique variant. Null for groups,
// gradients, unknown classes and modes, and (the assignments being defined
// within one class only) for a borne name of another class in modes 0 and 4.
SceneMember* VeskPutMember(SceneX* destination, SceneMember* source, int mode, const char* newName);
