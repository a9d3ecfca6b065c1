// The application services the frame and swatch renders call: the track
// manager's status flags, the swatch backgrounds of the scene API's shared
// data and the program's fixed thumbnails. The application fills the hooks;
// until it does, the defaults do nothing, have no background and no
// picture.
#pragma once

class Image;

// The backgrounds over which swatch thumbnails are composited.
enum class eSwatchBackground { kLight, kDirection, kMaterial };

struct SceneRenderHooks {
  // Puts the tracks into their rendering state before a frame renders.
  void (*setStatusFlagsForRendering)() = nullptr;
  // The background image of a kind, owned by the application; none when
  // there is none.
  Image* (*swatchBackground)(eSwatchBackground kind) = nullptr;
  // A new image read from a picture resource of the program, owned by the
  // caller; none when the program has no such picture.
  Image* (*pictureResource)(long id) = nullptr;
};

// Installs the hooks (a null member keeps that service's default).
void SetSceneRenderHooks(const SceneRenderHooks& hooks);
const SceneRenderHooks& GetSceneRenderHooks();
