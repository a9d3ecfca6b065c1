// What every new scene starts with, and the default light rig.
#pragma once

class SceneX;

// The number of object sets; set i is the group "|TORVA_GROUP" and i.
constexpr int numTorvaSets = 1;

// Light rig modes: the full rig of seven lights, or only the first three
// (ambient and two key lights) for the small swatch scenes.
constexpr int kVeskFullLightRig = 0;
constexpr int kVeskSwatchLightRig = 1;

// A new scene under the name: the set groups, the cameras "dflt_cam",
// "profile_cam" and "lighting_cam", the locked "defaultMtl" and
// "defaultObjXStyle" (bevelled with the library's medium bevel when asked
// and the library has it) and the default lights.
SceneX* VeskSceneInit(const char* name, bool withBevel);
// Adds whichever of the profile and lighting views' cameras, "profile_cam"
// and "lighting_cam", the scene lacks, placed as a new scene's are.
void VeskAddViewCameras(SceneX* scene);
// Creates the rig's lights for the mode, then resets them; returns 0.
int addDefaultLights(SceneX* scene, int mode);
// Sets the scene's lights 0 to 6 (0 to 2 in the swatch mode) to the rig's
// values; indexes the scene lacks, and other kinds of member, are skipped.
// The last three are switched off; the others keep their on/off state.
void VeskResetLights(SceneX* scene, int mode);
