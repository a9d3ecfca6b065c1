// The host composition's active camera and its lights in the scene, read
// through the host's suites at a composition time.
#pragma once

#include "platform/hostapi/AEGP_CompositionSuites.h"

class Camera;

// The composition's pixel aspect (num / den of the input record; on 'MOTN'
// the default aspect for a w x h frame and that ratio).
double HostPixelAspect(const PF_InData* in, double w, double h);

// Places a scene camera or light from a host layer-to-world matrix; 0.
int AEToQrCamera(Camera* camera, double width, double height, const A_Matrix4& matrix, double pixelAspect);

// Steps of the update that read the composition: its camera (when the
// instance uses it) replaces the scene camera, its lights (when used) are
// mapped onto the scene's lights. w and h start as the input record's size
// and become the camera's image plane. explicitTime: the update of a
// motion-blur pass, which keeps the instance's flags where the host's
// answers fail.
void ApplyCompositionCameraAndLights(PF_InData* in, A_long time, bool explicitTime);

// The composition camera at host time `time` onto the scene camera, for the
// editor's per-frame samples: the field of view from the camera's zoom and
// the width alone (w / 2 an integer division), the placement from its
// layer-to-world matrix. `found` tells whether the composition had a camera
// then. Answers the last camera or zoom query's code; a failing matrix
// query throws the host's error.
A_Err SampleCompositionCamera(PF_InData* in, A_long time, int w, int h, double pixelAspect, Camera* camera,
                              bool& found);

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
