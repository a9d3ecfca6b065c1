// A whole scene as command-stream text held in memory.
#pragma once

#include <string>

#include "core/CString.h"
#include "core/qrArrayClass.h"

class CommandEnabler;
class SceneX;

// What a stored object writes: its block wrapped in its "begin"/"end"
// lines, or only its own lines.
std::string stateText(const CommandEnabler& object, bool wrapped);

// The scene block wrapped in its "begin SceneX" / "end SceneX" lines.
std::string sceneText(const SceneX& scene);

// Reads a scene block, with or without its "begin SceneX" line (its
// "end SceneX" line may be missing too), into the scene. Returns the number
// of problems; their messages go to `messages` when given.
int readSceneText(SceneX& scene, std::string text, qrArrayClass<CString>* messages);

// Places every camera and light and builds every object's geometry at both
// details, as a render does: the channels a node derives again from its
// matrix are then what a save writes.
void buildSceneGeometry(SceneX& scene);
