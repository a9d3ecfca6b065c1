// Host layers as texture maps: the layers chosen in the "Layer Map"
// parameters become host-supplied images of the image cache, named "|ExtMap"
// and the map number, which the materials look up like any other image. A
// full-quality frame copies the maps that some material uses; the other
// callers only register the map numbers (an image-map member each).
#pragma once

#include "platform/hostapi/PF_Effect.h"

// Registers (registerOnly) or copies the layer maps of the current instance.
// A full-quality copy throws the host's error when a map that some material
// uses cannot be checked out: the frame would be rendered without it.
// withBackground also loads the "Editor Background" layer as the editor's
// background image "|ExtMapBGMedia" and installs LoadCacheFrame to reload it
// at every frame change. Answers the last host error of a registration.
PF_Err AddLayerMapsToCache(PF_InData* in, PF_ParamDef* params[], bool registerOnly, bool withBackground);

// The track manager's background-replacement callback while the editor
// runs: the background layer at the frame's host time replaces the cached
// background image. data is the frame record AddLayerMapsToCache installs.
void LoadCacheFrame(void* data, int frame);

// The image-map member "|ExtMap0" and the cache's default image, which
// every layer map without pixels of its own shows: the built-in default map
// picture. Without the picture the cache keeps no default.
void AddDefaultImageToCache();

// Keeps (on) or gives back to the purges (off) the current scene's layer-map
// members. The editor offers every registered map, but no material uses one
// yet, so the bin loads of an editing run would otherwise delete them.
void KeepLayerMaps(bool on);
