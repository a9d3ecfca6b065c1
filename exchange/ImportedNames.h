// Names that model readers give the members they create: taken from the
// file, made safe and short enough for a member, and made free in the scene.
#pragma once

#include <string>

class Scene;

// The name as a member can bear it: control bytes and quotes replaced, at
// most 255 characters; the fallback when nothing remains.
std::string memberNameFrom(const std::string& raw, const char* fallback);

// The name itself when the scene's registry does not hold it (compared
// exactly, or ignoring case), else the scene's unique form of it. With
// dotAfterDigit a name ending in a digit first gets a full stop, so that
// "box2" becomes "box2.1" rather than a renumbered "box".
std::string freeMemberName(Scene& scene, const std::string& name, bool ignoreCase, bool dotAfterDigit);
