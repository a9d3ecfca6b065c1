// Names that model readers give the members they create: taken from the
// file, made safe and short enough for a member, and made free in the scene.
#pragma once

#include <string>

class Scene;

// The name as a member can bear it: control bytes and quotes replaced, at
// most 255 characters; the fallback when nothing remains. A character that a
// member name cannot hold is replaced once, also when the file spells it in
// several bytes of UTF-8.
std::string memberNameFrom(const std::string& raw, const char* fallback);

// A name from a file with each well-formed UTF-8 sequence of more than one
// byte made a single '_' (what a member name holds for it); other bytes as
// they are.
std::string oneByteCharacters(const std::string& raw);

// The name itself when the scene's registry does not hold it (compared
// exactly, or ignoring case), else the scene's unique form of it. With
// dotAfterDigit a name ending in a digit first gets a full stop, so that
// "box2" becomes "box2.1" rather than a renumbered "box".
std::string freeMemberName(Scene& scene, const std::string& name, bool ignoreCase, bool dotAfterDigit);
