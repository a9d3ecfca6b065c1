// The host composition's active camera and its lights in the scene, read
// through the host's suites at a composition time.
#pragma once

#include "platform/hostapi/AEGP_CompositionSuites.h"

class Camera;

// Places a scene camera or light from a host layer-to-world matrix; 0.
int AEToQrCamera(Camera* camera, double width, double height, const A_Matrix4& matrix, double pixelAspect);

// Steps of the update that read the composition: its camera (when the
// instance uses it) replaces the scene camera, its lights (when used) are
// mapped onto the scene's lights. w and h start as the input record's size
// and become the camera's image plane. explicitTime: the update of a
// motion-blur pass, which keeps the instance's flags where the host's
// answers fail.
void ApplyCompositionCameraAndLights(PF_InData* in, A_long time, bool explicitTime);
