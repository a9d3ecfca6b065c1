// TorvaObjectManager: the application object's controller for the objects
// of the current scene. The scene's own selection list is the only
// selection state; the manager keeps the primary object and its style
// derived from it (refreshed by ObjectSelectionChanged), the selection saved
// while the Set-Up window is closed, and the 3D-text dialog while it is
// open.
//
// Its operations live in several files, one concern each:
//   TorvaObjectManager.cpp          selection, groups, transforms, deletion
//   TorvaObjectManagerCreate.cpp    objects from artwork, text, primitives
//   TorvaObjectManagerText.cpp      the character objects of text blocks
//   TorvaObjectManagerDuplicate.cpp duplication of the selection and tracks
//   TorvaObjectManagerLooks.cpp     materials, styles, meshing and edges
//   TorvaObjectManagerModels.cpp    model import, export and reloading
#pragma once

#include "core/Failure.h"
#include "core/qrArrayClass.h"

class AFileSpec;
class DAGNode;
class NameTag;
class Object;
class ObjectP;
class ObjectX;
class ObjectXStyle;
class ProfileM;
class Scene;
class SceneMember;
class SceneX;
class TextBlock;
class TorvaApp;
class TorvaTextDialog;
class Transform;
struct Vector2;
struct OpaqueWindowPtr;

// Result codes of the creating, replacing, importing and exporting
// operations; any other value is a reader's or writer's own result.
enum eObjectResult : int {
  kObjectOK = 0,
  kObjectFailed = -1,
  kObjectManySelected = 202,   // more than one object is selected
  kObjectNoneSelected = 203,   // nothing is selected (export: nothing to export)
  kObjectWrongKind = 204,      // the selected object is of the wrong kind
  kObjectLayerGone = 205,      // the artwork's layer or paths are gone
  kObjectNoOutline = 206,      // the object has no face outline
  kObjectNothingUsable = 207,  // the file yields no usable outline or object
  kObjectCancelled = 209,      // the user cancelled a file dialog
};

// The number of the Failure (kind kTorvaError) thrown when a group's name
// leads to a member that is no group.
enum eTorvaError : int { kTorvaErrorGroupMissing = kFailureMemberMissing };

// Numeric attributes of the selection: 3 to 7 of its object styles, 8 and 9
// of its objects.
enum eObjAttrib : int {
  kAttribFrontFaceOffset = 3,
  kAttribPerimeterXScale = 4,
  kAttribHoleXScale = 5,
  kAttribDepth = 6,
  kAttribSpikeAngle = 7,
  kAttribFlatnessPreview = 8,
  kAttribFlatnessRender = 9,
};
// Which edge a profile goes on: 0 the perimeter, anything else the holes.
enum eEdgeType : int { kEdgePerimeter = 0, kEdgeHoles = 1 };
// What the holes follow of the perimeter: its profile, its material splits,
// its x scale.
enum eTrackType : int { kTrackProfile = 0, kTrackProperties = 1, kTrackXScale = 2 };

class TorvaObjectManager {
 public:
  explicit TorvaObjectManager(TorvaApp& owner);
  ~TorvaObjectManager();
  TorvaObjectManager(const TorvaObjectManager&) = delete;
  TorvaObjectManager& operator=(const TorvaObjectManager&) = delete;

  // ---- Selection, groups and transforms (TorvaObjectManager.cpp) ----

  // Opened lists of members (normally the scene's selection): objects as
  // they are; a group followed by its direct children, replaced by them, or
  // (as objects) replaced by them. Other kinds are left out; one level only.
  static qrArrayClass<SceneMember*> GetExpandedGroupObjectListFrom(const qrArrayClass<SceneMember*>& members);
  static qrArrayClass<SceneMember*> GetExpandedObjectSceneMemberListFrom(const qrArrayClass<SceneMember*>& members);
  static qrArrayClass<Object*> GetExpandedObjectListFrom(const qrArrayClass<SceneMember*>& members);

  // The walk of the selected objects: index 0 takes a fresh snapshot of the
  // opened selection; null at the end.
  Object* GetNextSelectedObject(int* index);
  Object* GetPrimarySelection();
  int GetSelectedObjectCount();
  bool GetPrimarySelectionName(char* name);
  int GetPrimarySelectionGroup();
  static int GetObjectGroup(Object* object);
  int GetObjectCount() const;
  Object* GetNextObject(int* index) const;
  bool GetSelectionTransform(Transform& transform);

  void ClearSelection();
  void SelectAll(bool enabled);
  bool SelectObjectByName(char* name, bool toggle);
  bool SelectTextBlockByName(char* name, bool toggle);
  bool SelectGroupNum(int number);
  void SaveSelection();
  void RestoreSelection();
  void ObjectSelectionChanged();
  void SceneInit();
  int InitSceneTextBlockObjects() { return 0; }
  void ProfileChanged();

  void SetObjectGroup(int number, Object* object, bool undo, bool keepOrigin);
  void GetGroupTransform(int number, Transform& transform);
  void SetGroupTransform(int number, Transform& transform, bool undo);
  void MoveGroupToCenter();
  void SetTransform(Transform& transform, Object* object);
  static void ApplyTransform(Object* object, Transform& transform, bool* t, bool* r, bool* s);
  void ResetSelectionTransforms();
  void MoveSelectionToCenter(bool keepDepth);

  int DeleteSelection(bool ask, bool checkFonts);
  // The deletion itself on the given scene (undo replays it on its own);
  // answers true.
  static bool DeleteSelectionFromTextBlocks(SceneX* scene, bool);

  // The derived state: the primary object and its object style (null when
  // none), the saved selection.
  Object* primaryObject() const { return m_PrimaryObject; }
  ObjectXStyle* primaryStyle() const { return m_PrimaryStyle; }
  const qrArrayClass<Object*>& savedSelection() const { return m_SavedSelection; }

  // ---- Objects from artwork, text and primitives (TorvaObjectManagerCreate.cpp) ----

  int CreateAIObject(bool undo, bool byLayer, OpaqueWindowPtr** parent);
  int GetUserAIFile(AFileSpec& file, bool* byLayer, bool* layerCycle, bool* useColors, bool* ignoreGroups, bool* center,
                    bool plain, char* prompt, bool lockOptions, OpaqueWindowPtr** parent);
  int LoadAIFile(AFileSpec& file, bool byLayer, bool layerCycle, bool useColors, bool ignoreGroups, bool center,
                 bool undo, qrArrayClass<SceneMember*>* created);
  int CreateTextObject(TextBlock* block, bool);
  int CreatePrimitive(SceneX* scene, bool interactive);
  void SetupForNewObjects(bool sceneWasEmpty);
  int ReplaceAIObject();
  int ReplaceSelection(AFileSpec& file);
  int ReplaceObject(const AFileSpec& file, ObjectX* object);
  int ReplaceWithLayer(const AFileSpec& file, ObjectX* object, const char* layer);
  int ReloadLayerCycle(const AFileSpec& file, ProfileM* profile);

  // The text editor's choices, kept for the whole process.
  static inline bool centerTextBlock = false;
  static inline bool lockTopBaselineParamDetected = false;
  static inline bool setCreateWhiteSpaces = true;

  // ---- Character objects of text blocks (TorvaObjectManagerText.cpp) ----

  int CreateTextBlockObjects(TextBlock* block, ObjectXStyle* style, bool resetTweaks, bool whiteSpace, int track, bool);
  int ReapplyTextBlockObjects(TextBlock* block, bool reorder);
  int UpdateTextBlockObjects(bool reorder);
  int RecalcTextBlocks();
  int CollectAllTextBlockObjects(TextBlock* block, qrArrayClass<Object*>& list) const;
  qrArrayClass<Object*> GetObjectListForTextBlock(TextBlock* block) const;
  int GetObjectsOf(TextBlock* block, qrArrayClass<Object*>& list) const;
  bool SelectRelatedText();

  // ---- Duplication (TorvaObjectManagerDuplicate.cpp) ----

  void DuplicateSelection();
  void DuplicateObjectsExactly(const char* trackName, qrArrayClass<Object*>& objects, qrArrayClass<Object*>& copies);

  // ---- Materials, styles, meshing and edges (TorvaObjectManagerLooks.cpp) ----

  ObjectXStyle* GetNextSelectedObjectStyle(int* index);
  bool SetSelectionMaterialByIndex(int slot, const NameTag& material);
  bool SetObjectMaterialByIndex(Object* object, int slot, const NameTag& material);
  SceneMember* GetCurrentMaterialByIndex(int slot);
  void ClearAllMaterials();
  bool ApplyObjectStyle(ObjectXStyle* style, bool share);
  void RemoveStyleFromSelection();
  void UnlinkStyleFromSelection();
  bool CheckSameSelectedProfiles();
  bool GetPartOnOff(unsigned mask);
  void SetPartOnOff(unsigned mask, bool on);
  double GetObjAttribFloat(eObjAttrib attribute);
  void SetObjAttribFloat(eObjAttrib attribute, double value, bool undo);
  bool GetSelectionMeshing(bool draft, Vector2& tileResolution, double& edgeMeshing, bool& meshingOn);
  void SetSelectionMeshing(bool draft, Vector2 tileResolution, double edgeMeshing, bool meshingOn);
  bool GetSelectionHardShadingAngle(double& angle);
  void SetSelectionHardShadingAngle(double angle);
  void SetSelectionEnable(bool enable);
  void ApplyProfileToSelection(eEdgeType edge, int number);
  void ApplyHoleTracking(eTrackType type, bool on);
  void ClearAllSplits();
  void SetCurrentSplitsByElement(int curve, int element, bool undo);
  bool GetNextObjectName(int* index, char* name, bool* selected, bool* enabled);
  SceneMember* GetUserProfile(int number);
  SceneMember* GetEdgeProfile(Scene* scene, int number);
  static char* MakeUserProfileName(void* profile, char* name);

  // ---- Model import, export and reloading (TorvaObjectManagerModels.cpp) ----

  int ImportObjectFile(SceneX* scene, AFileSpec* chosen, int* format);
  int GetImportObjectFileSpec(AFileSpec& file, int& format);
  int LoadImportedObjectFile(int format, char* formatName, AFileSpec& file, DAGNode* parent,
                             qrArrayClass<SceneMember*>& created);
  int ExportObjectFile();
  int ReplaceImportedObject();
  int DoReplaceImportedObject(SceneX* scene, ObjectP* object);
  int ReloadImportedObject(SceneX** cache, AFileSpec& file, ObjectP* object);
  int ReloadObjects();
  bool GetSelectionSourceFile(char* name);

  // The import and export choices of the process (the dialogs show the
  // last ones); never stored.
  static inline int gExportType = 8;
  static inline int gExportObjects = 0;
  static inline int gExportQuality = 0;
  static inline bool gBakeTransforms = true;
  static inline float gScale = 1.0f;
  static inline int outType = 7;
  static inline float outScale = 1.0f;
  static inline bool outMoveToCenter = true;

 private:
  // Helpers of the looks: a changed style told to the object-style manager;
  // a material put into one object's slot; every selected extruded
  // object's style replaced by a fresh default or a private copy; one
  // change made to every selected object or style, with a primary object
  // or style, after one undo step of them.
  void AnnounceStyle(ObjectXStyle* style) const;
  bool ApplyMaterial(Object* object, int slot, const NameTag& material);
  void ReplaceSelectionStyles(bool toDefaults);
  template <typename Change>
  void ChangeSelectedObjects(bool undo, Change change);
  template <typename Change>
  void ChangeSelectedStyles(bool undo, bool withDependants, bool announce, Change change);
  // Helpers of the duplication: a copy of a text block under a new name
  // with its character objects built on the track (null when it got
  // none); and the objects (and the whole blocks of their characters)
  // copied into a new track, each copy listed with its source (null for a
  // block copy's extra objects). Answers the track's index.
  TextBlock* CopyTextBlock(TextBlock* source, ObjectXStyle* style, int track, bool whiteSpace);
  int CopyObjectsIntoNewTrack(const char* trackName, const qrArrayClass<Object*>& objects,
                              qrArrayClass<Object*>& sources, qrArrayClass<Object*>& copies, bool& blockMismatch);

  TorvaApp& app;
  Object* m_PrimaryObject = nullptr;
  ObjectXStyle* m_PrimaryStyle = nullptr;
  qrArrayClass<Object*> m_SavedSelection;
  TorvaTextDialog* m_TextDialog = nullptr;
};
