// The scene API's process-wide shared data and whole-scene services: the
// presets scene (built once from texts compiled into the program: the
// library of bevel profiles, a unit sphere, the light and direction icons
// and the object-style sample), the three grey backgrounds of swatch
// thumbnails, reading and writing whole scenes, and locking the two special
// members. The interrupt functions live beside the renderer that polls them
// (scene/VeskInterrupt.h).
#pragma once

#include "core/qrArrayClass.h"
#include "scene/MaterialServices.h"
#include "scene/PresetProfiles.h"

class AFileIO;
class CommandIO;
class AFileSpec;
class Image;
class ObjectP;
class ObjectX;
class SceneMember;
class SceneX;

// Builds the presets scene, then each missing swatch background. 0, or -1
// when the presets scene exists already or a built-in text fails to read.
int VeskApiStart();
// Drops the host-supplied images from the image cache.
void VeskApiEnd();
// Deletes the presets scene and the backgrounds.
void VeskApiFree();

void initAPIGlobals(SceneX** scene, Image** mtlSwatch, Image** lgtSwatch);
void getAPIGlobals(SceneX** scene, Image** mtlSwatch, Image** lgtSwatch);
void setAPIGlobals(SceneX* scene, Image* mtlSwatch, Image* lgtSwatch);
// The backgrounds of material, light and light-direction thumbnails.
Image* VeskMaterialSwatchBackground();
Image* VeskLightSwatchBackground();
Image* VeskDirectionSwatchBackground();

SceneX* getPresetsScene();
void setPresetsScene(SceneX* scene);
int presetsInit();
// Reads the profiles from this text (lines, null-terminated) instead of the
// built-in one at the next build; null goes back to the built-in text. A
// damaged text shows what a start that fails does.
void setPresetProfilesText(const char* const* text);
void presetsDone();
int presetNbProfiles();
const char* presetProfileName(int i);
ObjectP* presetObjectP(const char* name);
ObjectX* presetObjectX(const char* name);

int VeskLibNbProfiles();
const char* VeskLibProfileName(int i);
// The library index of a profile name; "Bevel, Medium" when the name is
// not in the library; -1 without a library.
int VeskLibProfileIdx(const char* name);
// A new object in the scene copied from the presets scene's object of that
// name; null when there is none.
ObjectP* VeskLibObject(SceneX* scene, const char* name);

// Whole scenes through the command stream.
SceneX* VeskSceneRead(AFileIO& stream, SceneX* scene);
// The same over a stream of any kind (a memory block); the failure alert
// names the file the stream reads, empty for none.
SceneX* VeskSceneRead(CommandIO& stream, SceneX* scene, const char* fileName);
SceneX* VeskSceneRead(AFileSpec* file);
int VeskSceneWrite(AFileSpec* file, SceneX* scene);
int VeskSceneWrite(AFileIO& stream, SceneX* scene);
void VeskSceneDispose(SceneX* scene);
// The alert of a failed read: in quiet use (a host render, an import) it
// goes to the diagnostics, so that nothing waits for a click.
void VeskReadAlert(const char* message);
void VeskLockSpecialMembers(SceneX* scene);
// The scene's image-file check with the locate callback; 0 at once while
// the scene manager is quiet.
int VeskCheckImageMaps(SceneX* scene, MaterialServices::LocateFn locate, bool* anyLocated, bool ask,
                       qrArrayClass<SceneMember*>* members);

// Sets up every library of the system once per process (the member kinds
// of the materials and the animation, the toolkit's service hooks, the
// interface texts, the render driver's and renderers' hooks), then builds
// the shared data when it is missing (VeskApiStart). Safe to call again.
void HalvorenStartUp();
