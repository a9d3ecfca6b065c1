// The small scenes in which swatch thumbnails are rendered: the material
// ball, the object-style sample and the light-direction arrow. Each takes a
// copy of every enabled light of the light source scene, or, without one,
// lights of its own.
#pragma once

class SceneX;

SceneX* VeskRenderballSceneInit(const char* name, const SceneX* lightSource);
SceneX* VeskObjectStyleObjectSceneInit(const char* name, const SceneX* lightSource);
SceneX* VeskDirectionSceneInit(const char* name, const SceneX* lightSource);
