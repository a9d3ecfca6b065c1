// VeskSceneRender: one frame of a scene through the software renderer,
// and the fixed-size thumbnail renders of the swatch bins.
#pragma once

class Image;
class SceneX;
struct RenderParams;

// Renders the scene's current frame and answers a new RGBA image (row 0 at
// the bottom) owned by the caller, or null when the render failed or the
// yield function raised the interrupt. `spin` spins the busy cursor at every
// light and tile; `swatch` is handed to the material shader (image maps read
// at the fixed swatch time).
Image* VeskSceneRender(SceneX* scene, RenderParams* params, bool spin, bool swatch);

// Thumbnails of a prepared thumbnail scene, each a new image or null.
Image* VeskSceneRenderLgtSwatch(SceneX* scene);
Image* VeskSceneRenderDirection(SceneX* scene);
Image* VeskSceneRenderObjectStyleObject(SceneX* scene);
Image* VeskSceneRenderMtlSwatch(SceneX* scene);
