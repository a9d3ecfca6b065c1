// What the manipulators ask of the application: the camera's off-line and
// locked states and the undo steps of their drags, which list the
// animation tracks before the moved members. Without an application
// object the camera is free and nothing is recorded.
#pragma once

#include "core/qrArrayClass.h"

class Camera;
class SceneMember;

namespace manipservices {

// The scene manager's off-line camera flag.
bool cameraOffline();
// A camera track locked while the camera is on line: camera drags, zoom
// clicks and the camera's commit are refused.
bool cameraTrackRefuses();
// One undo step of the tracks and the camera.
void recordCameraUndo(Camera* camera);
// One undo step of the tracks and the members (copies kept for tweaks).
void recordObjectsUndo(const qrArrayClass<SceneMember*>& members);

}  // namespace manipservices
