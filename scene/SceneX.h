// SceneX: the one concrete scene.
//
// Owns one list per member kind, the member registry through which every
// member and every reference is found, the root of the graph, the timing
// member, the selection and, once asked for, the undo ring. It stores itself
// as one block of the command stream whose nested blocks the member factory
// makes again when the block is read.
#pragma once

#include "core/CString.h"
#include "core/NameTag.h"
#include "core/Registry.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "scene/MaterialServices.h"
#include "scene/ReadMessages.h"
#include "scene/Scene.h"
#include "scene/SceneMember.h"

class Object;
class Root;
class TimingMember;
class UndoX;

class SceneX : public Scene {
 public:
  static constexpr int kRegistryBuckets = 4093;

  SceneX();
  explicit SceneX(const char* name);
  // A copy of every member of source, each under its own name, in the same
  // places of the graph; timing values, selection and undo ring are not copied.
  SceneX(const char* name, SceneX* source);
  ~SceneX() override;
  SceneX(const SceneX&) = delete;
  SceneX& operator=(const SceneX&) = delete;

  // The scene block, written inside the caller's "begin SceneX" / "end SceneX".
  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "SceneX"; }

  Registry& memberRegistry() override { return members; }
  const char* getName() const override { return name; }
  void setName(const char* name) override;
  DAGNode* DAGRoot() const override;
  TimingMember* getAnimGlobals() const { return animGlobals; }
  UndoX* getUndoredo();

  // Reads the scene block from the stream (positioned after its "begin"
  // line) until its "end SceneX" or the end of the input. A failed line is
  // noted in `messages` and reading goes on: the first
  // ReadMessages::kMaxKept messages, then one line counting the rest.
  // Returns the number of problems.
  int readBlock(CommandIO& io, qrArrayClass<CString>* messages);

  // Lists.
  void add(SceneMember* m, int kind) override;
  void insert(SceneMember* m, int kind, int index) override;
  void remove(SceneMember* m, int kind) override;
  int deferParent(DAGNode* node, const char* parentName) override;
  // Attaches the nodes whose parents were named before they were read; each
  // parent still missing is noted (in `messages` when given, capped as a
  // read's messages are). Returns the number of those.
  int resolvePendingParents(qrArrayClass<CString>* messages);

  int cameraCount() const override { return cameras.count; }
  SceneMember* camera(int i) const override { return at(cameras, i); }
  SceneMember* camera(const char* n) const override { return ofKind(n, SceneMember::kCamera); }
  int objectCount() const override { return objects.count; }
  SceneMember* object(int i) const override { return at(objects, i); }
  SceneMember* object(const char* n) const override { return ofKind(n, SceneMember::kObject); }
  int lightCount() const override { return lights.count; }
  SceneMember* light(int i) const override { return at(lights, i); }
  SceneMember* light(const char* n) const override { return ofKind(n, SceneMember::kLight); }
  int groupCount() const override { return groups.count; }
  SceneMember* group(int i) const override { return at(groups, i); }
  SceneMember* group(const char* n) const override { return ofKind(n, SceneMember::kGroup); }
  int profileCount() const override { return profiles.count; }
  SceneMember* profile(int i) const override { return at(profiles, i); }
  SceneMember* profile(const char* n) const override { return ofKind(n, SceneMember::kProfile); }
  int materialCount() const override { return materials.count; }
  SceneMember* material(int i) const override { return at(materials, i); }
  SceneMember* material(const char* n) const override { return ofKind(n, SceneMember::kMaterial); }
  int imageMapCount() const override { return imageMaps.count; }
  SceneMember* imageMap(int i) const override { return at(imageMaps, i); }
  SceneMember* imageMap(const char* n) const override { return ofKind(n, SceneMember::kImageMap); }
  int imageFileCount() const override { return imageFiles.count; }
  SceneMember* imageFile(int i) const override { return at(imageFiles, i); }
  SceneMember* imageFile(const char* n) const override { return ofKind(n, SceneMember::kImageFile); }
  int animTrackCount() const override { return animTracks.count; }
  SceneMember* animTrack(int i) const override { return at(animTracks, i); }
  SceneMember* animTrack(const char* n) const override { return ofKind(n, SceneMember::kAnimTrack); }
  int textBlockCount() const override { return textBlocks.count; }
  SceneMember* textBlock(int i) const override { return at(textBlocks, i); }
  SceneMember* textBlock(const char* n) const override { return ofKind(n, SceneMember::kTextBlock); }
  // Gradients are kept and written, never purged.
  int gradientCount() const override { return gradients.count; }
  SceneMember* gradient(int i) const override { return at(gradients, i); }
  SceneMember* gradient(const char* n) const override { return ofKind(n, SceneMember::kGradient); }
  int objectStyleCount() const { return objectStyles.count; }
  SceneMember* objectStyle(int i) const { return at(objectStyles, i); }
  SceneMember* objectStyle(const char* n) const { return ofKind(n, SceneMember::kObjectStyle); }

  int objectIndex(const char* name) const;
  int cameraIndex(const char* name) const;
  void collectAllMembersForUniqueRenaming(qrArrayClass<SceneMember*>& out) const;
  void collectAllTextBlocksForUniqueRenaming(qrArrayClass<SceneMember*>& out) const;

  // The member a name leads to, or none; an unknown name leaves no entry.
  SceneMember* memberData(const char* name) const;
  // Deletes an object, light, camera, group, profile, track or text block;
  // other kinds leave only through a purge or with the scene. Returns 0.
  int deleteMember(SceneMember* m);

  // The largest number that directly follows `prefix` to the end of a
  // registered name, or 0.
  int getNameHighestInstance(const char* prefix);
  // Cuts the name at its last dot unless that dot is its first byte.
  static void stripNumericSuffix(char* name);
  void rebuildAllProfiles();

  // Selection.
  void select(SceneMember* m) override;
  void selectToggle(SceneMember* m) override;
  void selectAdd(SceneMember* m) override;
  void selectAddIfNecessary(SceneMember* m) override;
  void selectActive(SceneMember* m);
  void selectRemove(SceneMember* m) override;
  int selectedCount() const override { return selection.count; }
  SceneMember* selected(int i) const override { return at(selection, i); }
  void selectedDelete() override;
  // Deletes every node below a group, which stays.
  void deleteChildren(DAGNode* group);
  void deselectAll() override { selection.count = 0; }

  // The union of the world boxes of every object and light.
  Bounds3 bounds() override;

  // Used members, dependencies and export.
  void clearUsedFlags() override;
  void setLockedMembersAsUsed();
  void determineUsedMembers(int mask) override;
  void deleteUnusedMembers(int mask) override;
  bool isDependent(SceneMember* m);
  void setObjectSavedFlags(bool b);
  void setTrackSavedFlags(bool b);
  void setTextSavedFlags(bool b);
  void setSavedFlags(bool b);
  void prepareForExport(qrArrayClass<Object*> keep);
  int saveStateForObjectExport(CommandIO& io) const;
  void getObjectXStyleList(qrArrayClass<SceneMember*>& list, qrArrayClass<SceneMember*>& out);
  static Vector3 objectCenter(qrArrayClass<Object*>& objects, Bounds3* box);
  int checkImageFiles(MaterialServices::LocateFn locate, bool* changed, bool ask, qrArrayClass<SceneMember*>* list);
  bool usesExternalMapIndex(int i);
  void createExternalMapImageMap(int i);

  bool prefsScene = false;  // set by the scene manager while it writes the preferences
  bool saveAll = false;     // the scene block and the object export write every member

 private:
  struct PendingParent {
    NameTag node;
    NameTag parent;
  };

  static SceneMember* at(const qrArrayClass<SceneMember*>& list, int i) {
    return i >= 0 && i < list.count ? list.data[i] : nullptr;
  }
  SceneMember* ofKind(const char* name, int kind) const;
  qrArrayClass<SceneMember*>* listOf(int kind);
  // The lists in flag order: cameras, objects, lights, groups, profiles,
  // materials, image maps, image files, object styles, tracks, text blocks,
  // gradients.
  void flagOrder(qrArrayClass<qrArrayClass<SceneMember*>*>& out);
  void registerSceneCommands();
  void releaseTagsOfPending();
  int resolvePendingParents(ReadMessages& messages);
  void copyMembersOf(SceneX* source);
  // Deletes every member of a list, the last first.
  static void deleteAll(qrArrayClass<SceneMember*>& list);
  static int indexByName(const qrArrayClass<SceneMember*>& list, const char* name);
  // Writes each member of the list that passes as its own wrapped block.
  void saveList(CommandIO& io, const qrArrayClass<SceneMember*>& list, bool exporting) const;

  static int nameCommand(CommandIO& io, CommandEnabler* object);
  static int selectCommand(CommandIO& io, CommandEnabler* object);
  static int selectToggleCommand(CommandIO& io, CommandEnabler* object);
  static int beginCommand(CommandIO& io, CommandEnabler* object);
  static int endCommand(CommandIO& io, CommandEnabler* object);
  static int deleteCommand(CommandIO& io, CommandEnabler* object);
  static int queryCommand(CommandIO& io, CommandEnabler* object);
  static int dumpCommand(CommandIO& io, CommandEnabler* object);

  char name[SceneMember::kNameSize] = {};
  Root* root = nullptr;
  qrArrayClass<SceneMember*> selection;
  Registry members{kRegistryBuckets};
  qrArrayClass<SceneMember*> cameras;
  qrArrayClass<SceneMember*> objects;
  qrArrayClass<SceneMember*> lights;
  qrArrayClass<SceneMember*> profiles;
  qrArrayClass<SceneMember*> materials;
  qrArrayClass<SceneMember*> groups;
  qrArrayClass<SceneMember*> imageMaps;
  qrArrayClass<SceneMember*> imageFiles;
  qrArrayClass<SceneMember*> objectStyles;
  qrArrayClass<SceneMember*> animTracks;
  qrArrayClass<SceneMember*> textBlocks;
  qrArrayClass<SceneMember*> gradients;
  TimingMember* animGlobals = nullptr;
  UndoX* undo = nullptr;
  // Parents named before their nodes were read, and what became of those
  // that never turned up.
  qrArrayClass<PendingParent> pendingParents;
  ReadMessages parentFailures;
};
