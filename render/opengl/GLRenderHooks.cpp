/*
 * Keeps one shared table of application callbacks and forwards the preview's questions and notices
 * to it. Each wrapper tests its own pointer on every call, so a partly filled table works.
 * Installing a table replaces the whole previous one: an entry left null goes back to its default.
 */
#include "render/opengl/GLRenderHooks.h"

namespace {

GLRenderHooks gHooks;

}  // namespace

void SetGLRenderHooks(const GLRenderHooks& hooks) { gHooks = hooks; }

const GLRenderHooks& GetGLRenderHooks() { return gHooks; }

bool GLObjectIsActive(Object* object) { return gHooks.isObjectActive ? gHooks.isObjectActive(object) : true; }
SceneX* GLCurrentScene() { return gHooks.currentScene ? gHooks.currentScene() : nullptr; }
bool GLHighQualityTextures() { return gHooks.highQualityTextures ? gHooks.highQualityTextures() : false; }
bool GLAnimationPlaying() { return gHooks.animationPlaying ? gHooks.animationPlaying() : false; }
bool GLCameraOffline() { return gHooks.cameraOffline ? gHooks.cameraOffline() : false; }

// Without a hook the sizes are zeroed along with the name, and either pointer may then be null.
unsigned int GLOfflineTexture(int* width, int* height) {
  if (gHooks.offlineTexture) return gHooks.offlineTexture(width, height);
  if (width) *width = 0;
  if (height) *height = 0;
  return 0;
}

ProfileManipView* GLProfileManipulator() { return gHooks.profileManipulator ? gHooks.profileManipulator() : nullptr; }
bool GLAnyTrackSolo() { return gHooks.anyTrackSolo ? gHooks.anyTrackSolo() : false; }
ImageMap* GLBackgroundMedia(SceneX* scene) { return gHooks.backgroundMedia ? gHooks.backgroundMedia(scene) : nullptr; }
ObjectP* GLPresetObject(const char* name) { return gHooks.presetObject ? gHooks.presetObject(name) : nullptr; }

// The hook fills a fresh local list, so with no hook the caller gets an empty one.
std::vector<GLPathSegment> GLMotionPathSegments() {
  std::vector<GLPathSegment> out;
  if (gHooks.motionPathSegments) gHooks.motionPathSegments(&out);
  return out;
}
void GLMotionPathsFailed() {
  if (gHooks.motionPathsFailed) gHooks.motionPathsFailed();
}
void GLMotionPathsComputed() {
  if (gHooks.motionPathsComputed) gHooks.motionPathsComputed();
}

// The default is 1 because 0 would already mean soloing.
int GLObjectSolo(Object* object) { return gHooks.objectSolo ? gHooks.objectSolo(object) : 1; }
