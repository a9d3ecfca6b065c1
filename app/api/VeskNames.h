// The scene API's rules for member names: unique variants, group names,
// renames that keep a name unique, and the renames that keep an incoming
// scene's names clear of an existing scene's before a merge.
#pragma once

// VeskGetUniqueName, the numbered variant of a name, lives with the scene's
// library profiles, which use it too.
#include "scene/PresetProfiles.h"

class SceneMember;
class SceneX;

// Whether the scene's registry holds the name (exactly, or ignoring case).
bool VeskNameExists(SceneX* scene, const char* name, bool caseSensitive);
// Renames the member to `requested`, or to a unique variant of it when
// another member bears that name (a member already numbered from it stays).
void RenameToSomethingUnique(SceneX* scene, SceneMember* member, const char* requested);
// Renames the incoming scene's text blocks, their character objects and the
// other members whose names the existing scene holds.
void VeskMakeTrackAndTextNamesUnique(SceneX* incoming, SceneX* existing);

constexpr int kVeskGroupPrefixLength = 12;
// "|TORVA_GROUP" and the number into `out` (at least 32 bytes).
void VeskCreateGroupName(int number, char* out);
// The number after the prefix; 0 for a shorter name or no number.
int VeskGetGroupNumber(const char* name);
bool VeskIsGroup(const char* name);
bool VeskAcceptsMaterial(const SceneMember* member);
bool VeskAcceptsObjectStyle(const SceneMember* member);
