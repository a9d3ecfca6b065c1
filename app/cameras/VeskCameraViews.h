// The standard camera set-ups: the nine views of the views menu and the
// lens table of the lens menu, with custom lenses written "#" and a focal
// length in millimetres.
#pragma once

class Camera;

constexpr int kVeskCameraViewCount = 9;
constexpr int kVeskCameraLenseCount = 7;

// Applies standard view 0 to 8; a null camera or another number changes
// nothing.
void VeskCameraView(Camera* camera, int view);
// Applies lens 0 (orthographic) to 6; a null camera or another number
// changes nothing.
void VeskCameraLense(Camera* camera, int lens);
// "#" and a positive whole number of millimetres: a custom perspective lens
// whose lens type is the string itself; any other string: the lens of its
// leading decimal number (0 when it has none). A null camera or string, or a
// custom lens without a usable length, changes nothing.
void VeskCameraLenseString(Camera* camera, const char* lens);
