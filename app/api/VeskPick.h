// The scene API's picks: which object (and which element of its mesh) lies
// under a ray or a viewer pixel, and the property and material of that
// element, for clicks of the manipulators and drops of swatches.
#pragma once

#include "scene/Ray.h"

class Camera;
class Object;
class SceneX;
class SurfaceMaterial;

// The nearest enabled object, visible at the current frame, that the ray
// meets, with the element hit; false (null, -1) when none is. Hits at a ray
// parameter of 1.0 or more never count; of two hits at the same parameter
// the earlier object in the scene's list wins.
bool VeskRayPick(SceneX* scene, Ray& ray, Object** object, int* element);

// The camera's ray through pixel (x, y) of a viewer of that size. Where the
// camera's frame is wider than the render frame, clicks away from the
// centre are scaled outwards by the ratio. With matchRenderAspect the
// camera takes the render frame's aspect for the length of the call.
Ray VeskViewportRay(Camera* camera, int width, int height, int x, int y, bool matchRenderAspect);
// VeskRayPick in the camera's scene along that ray.
bool VeskViewportPick(Camera* camera, int width, int height, int x, int y, Object** object, int* element,
                      bool matchRenderAspect);
// The picked object, or null.
Object* VeskObjectPick(Camera* camera, int width, int height, int x, int y, bool matchRenderAspect);
// The picked element's property (-1 when nothing is hit); the object goes
// to `object` when given.
int VeskPropertyPick(Camera* camera, int width, int height, int x, int y, Object** object);
int VeskPropertyPick(Camera* camera, int width, int height, int x, int y);
// The material that shades the picked element's front, or null.
SurfaceMaterial* VeskMaterialPick(Camera* camera, int width, int height, int x, int y);
