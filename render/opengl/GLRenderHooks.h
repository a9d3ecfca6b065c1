// The application services the OpenGL preview asks about: the track
// manager, the preferences, the Set-Up and animation windows. The
// application fills the hooks; until it does, the defaults below answer.
#pragma once

#include <vector>

class AnimTrackSegment;
class ImageMap;
class Object;
class ObjectP;
class SceneX;
struct ProfileManipView;

// A track segment whose motion paths show, with the segments before and
// after it on its track (null where there is none).
struct GLPathSegment {
  AnimTrackSegment* segment = nullptr;
  AnimTrackSegment* before = nullptr;
  AnimTrackSegment* after = nullptr;
};

struct GLRenderHooks {
  // Whether the track manager lets the object take part (default: yes).
  bool (*isObjectActive)(Object* object) = nullptr;
  // The scene manager's scene (default: none).
  SceneX* (*currentScene)() = nullptr;
  // The preferences' high-quality GL textures setting (default: off).
  bool (*highQualityTextures)() = nullptr;
  // Whether the animation window plays back (default: no).
  bool (*animationPlaying)() = nullptr;
  // Whether the scene manager's camera is marked offline (default: no).
  bool (*cameraOffline)() = nullptr;
  // The GL texture name of the offline-camera label and its size in pixels
  // (default: none).
  unsigned int (*offlineTexture)(int* width, int* height) = nullptr;
  // The Set-Up window viewer's profile manipulator (default: none).
  ProfileManipView* (*profileManipulator)() = nullptr;
  // Whether some track of the track manager is soloed (default: no).
  bool (*anyTrackSolo)() = nullptr;
  // The scene's background image map (default: none).
  ImageMap* (*backgroundMedia)(SceneX* scene) = nullptr;
  // The presets scene's object of that name (default: none).
  ObjectP* (*presetObject)(const char* name) = nullptr;
  // The selected segments of the tracks whose paths show, in track order:
  // hidden tracks and, while some track is soloed and none is a ghost, the
  // silenced ones are left out (default: none).
  void (*motionPathSegments)(std::vector<GLPathSegment>* out) = nullptr;
  // Working out paths failed: the animation window stops showing them.
  void (*motionPathsFailed)() = nullptr;
  // Paths were worked out: the animation window goes back to the track
  // manager's current frame.
  void (*motionPathsComputed)() = nullptr;
  // The solo state of the object's track: 1 plain, 0 or 2 soloing
  // (default: 1, as for an object no track holds).
  int (*objectSolo)(Object* object) = nullptr;
};

// Installs the hooks (a null member keeps that service's default).
void SetGLRenderHooks(const GLRenderHooks& hooks);
const GLRenderHooks& GetGLRenderHooks();

// The hooks' answers with their defaults.
bool GLObjectIsActive(Object* object);
SceneX* GLCurrentScene();
bool GLHighQualityTextures();
bool GLAnimationPlaying();
bool GLCameraOffline();
unsigned int GLOfflineTexture(int* width, int* height);
ProfileManipView* GLProfileManipulator();
bool GLAnyTrackSolo();
ImageMap* GLBackgroundMedia(SceneX* scene);
ObjectP* GLPresetObject(const char* name);
std::vector<GLPathSegment> GLMotionPathSegments();
void GLMotionPathsFailed();
void GLMotionPathsComputed();
int GLObjectSolo(Object* object);
