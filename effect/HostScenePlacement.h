// The arithmetic that puts the host composition's camera and lights into
// the scene: host matrices into the scene's frame, the camera's field of
// view from its zoom, the host's light types, and spot cone angles.
#pragma once

#include "platform/hostapi/AEGP_CompositionSuites.h"

// A host layer-to-world matrix (row vectors, composition pixels, origin top
// left, y down, z into the screen) as a scene matrix for a frame of w x h at
// pixel aspect p: the origin moved to the frame's centre, y and z turned
// over, and the horizontal axis stretched by p after the placement.
void HostMatrixToScene(const A_Matrix4& host, double w, double h, double p, double scene[4][4]);

// The horizontal field of view in degrees of an image plane w pixels wide
// at pixel aspect p seen from zoom pixels away. The render and the editor
// both use it.
double HostCameraFieldOfView(double w, double p, double zoom);

// The scene light type (0 point, 1 directional, 2 spot) of a host light
// type; -1 for ambient (which takes scene light 0 as it is) and for types
// the scene has none of.
int SceneLightTypeFor(AEGP_LightType type);
bool IsAmbientLight(AEGP_LightType type);

// The spot half-angles of a cone angle and feather (percent), both degrees.
void SpotHalfAngles(double cone, double feather, double& inner, double& outer);
