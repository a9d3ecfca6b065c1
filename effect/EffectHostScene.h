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

struct PF_ParamDef;
class TorvaAppAE;

// The instance's composition flags; a flag switched on first saves the
// scene's own camera (or every light) in the "ECW" holding scene, one
// switched off restores them from it.
void SetCompositionUse(TorvaAppAE& app, bool camera, bool lights);

// Reads the composition camera's and lights' check boxes (the camera's when
// camera is set, the lights' when lights is set) into the instance's flags.
// While the composition's stand in, the scene's own camera and lights are
// kept in the "ECW" holding scene: a flag switched on saves them there, one
// switched off restores them; a flag that stays as it was touches nothing.
void ReadCompositionSwitches(PF_InData* in, PF_ParamDef* params[], bool camera, bool lights);
