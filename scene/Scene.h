// Scene: the interface through which the system reaches a scene.
//
// SceneX is the one concrete scene; other code holds scenes through this
// interface. Where Scene gives a body it is the default every scene keeps
// unless it says otherwise.
#pragma once

#include "core/Bounds3.h"
#include "core/CommandEnabler.h"

class DAGNode;
class Registry;
class SceneMember;

class Scene : public CommandEnabler {
 public:
  virtual void clearUsedFlags() {}
  virtual void determineUsed() {}
  virtual Registry& memberRegistry() = 0;
  virtual const char* getName() const = 0;
  virtual void setName(const char* name) = 0;

  // Makes `name` unique among this scene's registered names (and `other`'s,
  // when given): a dot and the first free number. `name` holds at least
  // SceneMember::kNameSize bytes; the result stays within 255 bytes.
  virtual void getNextUniqueName(char* name);
  virtual void getNextUniqueName(Scene* other, char* name);

  virtual DAGNode* DAGRoot() const { return nullptr; }
  // The first selected member, or none.
  virtual SceneMember* active();

  virtual void select(SceneMember* m) = 0;
  virtual void selectToggle(SceneMember* m) = 0;
  virtual void selectAdd(SceneMember* m) = 0;
  virtual void selectAddIfNecessary(SceneMember* m) = 0;
  // Takes m out of the selection, if it is there (a member being deleted).
  virtual void selectRemove(SceneMember* m) = 0;
  virtual int selectedCount() const = 0;
  virtual SceneMember* selected(int i) const = 0;
  virtual void selectedDelete() = 0;
  virtual void deselectAll() = 0;

  virtual Bounds3 bounds() = 0;

  virtual void add(SceneMember* m, int kind) = 0;
  virtual void insert(SceneMember* m, int kind, int index) = 0;
  virtual void remove(SceneMember* m, int kind) = 0;

  // A node's "parent" line named a node not read yet: the scene attaches it
  // when its block ends. -1 when this scene does not wait for parents.
  virtual int deferParent(DAGNode* node, const char* parentName);

  // The used-member walk before a write and the purge; `mask` chooses the
  // kinds they start from. A scene without members has nothing to walk.
  virtual void determineUsedMembers(int /*mask*/) {}
  virtual void deleteUnusedMembers(int /*mask*/) {}

  virtual int cameraCount() const { return 0; }
  virtual SceneMember* camera(int) const { return nullptr; }
  virtual SceneMember* camera(const char*) const { return nullptr; }
  virtual int objectCount() const { return 0; }
  virtual SceneMember* object(int) const { return nullptr; }
  virtual SceneMember* object(const char*) const { return nullptr; }
  virtual int lightCount() const { return 0; }
  virtual SceneMember* light(int) const { return nullptr; }
  virtual SceneMember* light(const char*) const { return nullptr; }
  virtual int groupCount() const { return 0; }
  virtual SceneMember* group(int) const { return nullptr; }
  virtual SceneMember* group(const char*) const { return nullptr; }
  virtual int profileCount() const { return 0; }
  virtual SceneMember* profile(int) const { return nullptr; }
  virtual SceneMember* profile(const char*) const { return nullptr; }
  virtual int materialCount() const { return 0; }
  virtual SceneMember* material(int) const { return nullptr; }
  virtual SceneMember* material(const char*) const { return nullptr; }
  virtual int imageMapCount() const { return 0; }
  virtual SceneMember* imageMap(int) const { return nullptr; }
  virtual SceneMember* imageMap(const char*) const { return nullptr; }
  virtual int imageFileCount() const { return 0; }
  virtual SceneMember* imageFile(int) const { return nullptr; }
  virtual SceneMember* imageFile(const char*) const { return nullptr; }
  virtual int animTrackCount() const { return 0; }
  virtual SceneMember* animTrack(int) const { return nullptr; }
  virtual SceneMember* animTrack(const char*) const { return nullptr; }
  virtual int textBlockCount() const { return 0; }
  virtual SceneMember* textBlock(int) const { return nullptr; }
  virtual SceneMember* textBlock(const char*) const { return nullptr; }
  virtual int gradientCount() const { return 0; }
  virtual SceneMember* gradient(int) const { return nullptr; }
  virtual SceneMember* gradient(const char*) const { return nullptr; }

 private:
  // The unique-name search over one or two registries.
  void uniqueName(Registry* other, char* name);
};
