// The editing road: the Set-Up window opened modally from the host, by a
// click in the custom control or by the host's options command. While it
// runs, the plug-in's menu bar replaces the host's, the host's frame range
// and rate are the animation's, the composition camera (when used) drives
// the camera frame by frame and the editor background comes from a host
// layer. Afterwards the host is told to redraw the controls and render again.
#pragma once

#include "platform/hostapi/PF_Effect.h"

// The plug-in's menu bar while the editor runs.
constexpr short kEditorMenuBar = 129;

// Runs the editor for the current instance. extra is the click's event
// record, or null for the options command. Answers the last composition
// camera query's code (0 when the composition camera is not used); a host
// query that fails on the way throws with gAEErr holding the host's code.
// The Set-Up window, the menu bar and the OpenGL context are put back on
// every path out.
PF_Err DoOptionsDialog(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                       PF_EventExtra* extra);
