// The application services the OpenGL preview asks about: the track
// manager, the preferences, the Set-Up and animation windows. The
// application fills the hooks; until it does, the defaults below answer.
#pragma once

class Object;
class SceneX;
struct ProfileManip;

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
  ProfileManip* (*profileManipulator)() = nullptr;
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
ProfileManip* GLProfileManipulator();
int GLObjectSolo(Object* object);
