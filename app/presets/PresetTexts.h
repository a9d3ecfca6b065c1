// The built-in texts the presets scene is read from at start-up: arrays of
// command-stream lines, each ending with a null entry.
#pragma once

// The library of bevel profiles: one "begin ProfileI" block per profile,
// in library order.
extern const char* const presetProfiles[];
// The unit sphere object "sphere".
extern const char* const presetSphere[];
// The light icon object "lightIcon" and the direction icon
// "directionIcon" (the same cone).
extern const char* const presetLightIcon[];
extern const char* const presetDirectionIcon[];
// The object-style sample: the style "defaultObjXStyle", the object
// "defaultObjXStyleObject" built with it and the face profile
// "defaultObjXStyleProfile". The style's bevel, a library profile
// "Bevel, Medium", is made by the start-up just before this text is read.
extern const char* const presetObjectStyleObject[];
