// The conversion of the scene just loaded into the host project: a folder
// named after the file, one composition with the scene's size, pixel
// aspect, frame rate and work area, a 3D solid layer per shown object and a
// camera layer, keyframed on every frame of the work area, all inside one
// undo group.
#pragma once

#include <string>

#include "platform/hostapi/AEGP_Types.h"

// What the user would have chosen: 1 objects and the camera, 2 objects
// only, 3 the camera only. Reads the current application object's scene.
A_Err CreateProject(const char* path, int answer);

// The folder's name: what follows the path's last "/", at most 32 bytes,
// never ending inside a UTF-8 character.
std::string ImportFolderName(const char* path);
