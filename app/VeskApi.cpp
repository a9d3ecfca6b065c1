// Placeholder: the shared data is not built yet.
#include "app/VeskApi.h"

#include "scene/SceneX.h"

// Answers the scene API's calls without any shared data: start-up gives -1, look-ups give null, 0
// or -1, and there is no presets scene or swatch background. Reading from a stream hands back the
// given scene unread, reading from a file gives null, and both writers give -1. initAPIGlobals and
// getAPIGlobals leave their outputs unwritten, so a caller must set them beforehand. Only
// VeskSceneDispose has an effect: it deletes its scene.
int VeskApiStart() { return -1; }
void VeskApiEnd() {}
void VeskApiFree() {}
void initAPIGlobals(SceneX**, Image**, Image**) {}
void getAPIGlobals(SceneX**, Image**, Image**) {}
void setAPIGlobals(SceneX*, Image*, Image*) {}
Image* VeskMaterialSwatchBackground() { return nullptr; }
Image* VeskLightSwatchBackground() { return nullptr; }
Image* VeskDirectionSwatchBackground() { return nullptr; }
SceneX* getPresetsScene() { return nullptr; }
void setPresetsScene(SceneX*) {}
int presetsInit() { return -1; }
void presetsDone() {}
int presetNbProfiles() { return 0; }
const char* presetProfileName(int) { return nullptr; }
ObjectP* presetObjectP(const char*) { return nullptr; }
ObjectX* presetObjectX(const char*) { return nullptr; }
int VeskLibNbProfiles() { return 0; }
const char* VeskLibProfileName(int) { return nullptr; }
int VeskLibProfileIdx(const char*) { return -1; }
ObjectP* VeskLibObject(SceneX*, const char*) { return nullptr; }
SceneX* VeskSceneRead(AFileIO&, SceneX* scene) { return scene; }
SceneX* VeskSceneRead(AFileSpec*) { return nullptr; }
int VeskSceneWrite(AFileSpec*, SceneX*) { return -1; }
int VeskSceneWrite(AFileIO&, SceneX*) { return -1; }
void VeskSceneDispose(SceneX* scene) { delete scene; }
void VeskLockSpecialMembers(SceneX*) {}
int VeskCheckImageMaps(SceneX*, MaterialServices::LocateFn, bool*, bool, qrArrayClass<SceneMember*>*) { return 0; }
void HalvorenStartUp() {}
