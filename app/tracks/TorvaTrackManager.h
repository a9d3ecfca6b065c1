// TorvaTrackManager: the animation controller of one application object,
// between the animation window's track area, the animation tracks of the
// current scene, the object selection and the front ends. It owns no
// animation data: tracks and segments live in the scene, the selection of
// rows and bars in the track area, which it reaches through the animation
// window's link (TorvaAnimEditorLink) while that window exists.
//
// The rows follow the scene's track order, so a row index is also the
// track's index in the scene; while no animation window exists, every
// operation that needs rows answers as with no track area, and the
// operations that only need tracks work on the scene's tracks by index.
#pragma once

#include "core/CString.h"
#include "core/Matrix4.h"
#include "core/qrArrayClass.h"

class AFileIO;
class AFileSpec;
class AnimGlobals;
class AnimTrack;
class AnimTrackSegment;
class Camera;
class Object;
class SceneMember;
class SceneX;
class TorvaAnimEditorLink;
class TorvaApp;
class TorvaMultiTrackControl;
class TorvaTrackControl;
class TorvaTrackEditControl;
class TorvaTrackSegmentControl;
class Group;
class Transform;
class qrEvent;
class qrWindow;

class TorvaTrackManager {
 public:
  // Questions the manager asks (two buttons); the answer is the button.
  using AskFn = long (*)(qrWindow* parent, const char* message, const char* button1, const char* button2);
  // The same with three buttons (presets' questions).
  using Ask3Fn = long (*)(qrWindow* parent, const char* message, const char* button1, const char* button2,
                          const char* button3);
  // Replaces the editor background for a frame (installed by the effect
  // front end while the background is a host layer).
  using ReplaceBgFn = void (*)(void* data, int frame);
  // Whether the scene's settings take the editor background from a host
  // layer (the render driver's flag, filled in by the effect front end).
  using HostLayerBackgroundFn = bool (*)();

  explicit TorvaTrackManager(TorvaApp& owner) : app(owner) {}
  ~TorvaTrackManager();
  TorvaTrackManager(const TorvaTrackManager&) = delete;
  TorvaTrackManager& operator=(const TorvaTrackManager&) = delete;

  // The never-stored manager's command-enabler face.
  const char* className() const { return "TorvaTrackManager"; }

  // The animation window hands over its link when it is built and takes it
  // back when it goes; a link other than the current one is ignored.
  void SetTrackArea(TorvaAnimEditorLink* link) { editor = link; }
  void ForgetTrackArea(TorvaAnimEditorLink* link) {
    if (editor == link) editor = nullptr;
  }
  TorvaAnimEditorLink* GetEditor() const { return editor; }

  // The same over a given scene (the undo steps work on theirs).
  static qrArrayClass<SceneMember*> TracksOf(SceneX* scene);
  static void DeleteObjectsIn(SceneX* scene, const qrArrayClass<SceneMember*>& members);
  static void DeleteTracksWithNoObjectsIn(SceneX* scene);

  // Rows and tracks.
  TorvaMultiTrackControl* GetTrackUI() const;
  int GetNumTracks() const;
  // The scene's track i (the track of row i), or null.
  AnimTrack* GetTrack(int i) const;
  // The lane of a row; null out of range or without a track area.
  TorvaTrackControl* GetTrackControl(int row) const;
  int GetTrackIndex(TorvaTrackControl* lane) const;
  int GetTrackIndex(AnimTrack* track) const;
  int GetTrackIndexOf(TorvaTrackEditControl* cell) const;
  int GetTrackIndexOf(long commandId) const;
  int GetTrackIndexOf(TorvaTrackSegmentControl* bar, int* segment) const;
  TorvaTrackControl* GetTrackOf(TorvaTrackSegmentControl* bar, int* row) const;
  // The track that animates the object (the first in row order) and its
  // row; null and -1 when none.
  AnimTrack* GetTrackOf(Object* object, int* row) const;
  // The first lane whose track animates the object; null and -1.
  TorvaTrackControl* GetTrackControlOf(Object* object, int* row) const;
  TorvaTrackControl* GetCameraTrack() const;
  qrArrayClass<AnimTrack*> GetAnimTrackList() const;
  AnimTrack* GetAnimTrack(int i) const;
  AnimTrack* GetAnimTrackOf(Object* object, int* index) const;
  // Every track of the rows in display order (the scene's order).
  qrArrayClass<SceneMember*> GetAnimTrackListAsSceneMembers() const;
  TorvaTrackSegmentControl* GetOnlyObjectSegment() const;
  bool ObjectTrackHasSegments(Object* object) const;
  bool HasTextObjects(AnimTrack* track) const;
  void DeleteAllTracks(bool deleteTracks);

  // Segment queries of a lane.
  TorvaTrackSegmentControl* GetSegmentControl(TorvaTrackControl* lane, int i) const;
  int GetSegmentIndex(TorvaTrackControl* lane, TorvaTrackSegmentControl* bar) const;
  int GetFirstSelectedSegmentIndex(TorvaTrackControl* lane) const;
  int GetLastSelectedSegmentIndex(TorvaTrackControl* lane) const;
  int GetNumSelectedSegments(TorvaTrackControl* lane) const;
  int ChangeSegmentStart(TorvaTrackControl* lane, int i, int frame);
  int ChangeSegmentEnd(TorvaTrackControl* lane, int i, int frame);
  bool IsTrackAvailable(TorvaTrackControl* lane, int first, int last, int gapStart, int gapEnd,
                        bool countSelected) const;

  // Selection over all rows.
  TorvaTrackControl* GetFirstTrackWithSelectedSegment(int* row, int* segment) const;
  TorvaTrackSegmentControl* GetFirstSelectedSegment(int* row, int* segment) const;
  TorvaTrackControl* GetFirstTrackWithPrimarySelectedSegment(int* row, int* segment) const;
  TorvaTrackSegmentControl* GetPrimarySelection() const;
  void GetSegmentExtents(int* first, int* last) const;
  int GetFirstSelectedTrackIndex(bool single) const;
  int GetLastSelectedTrackIndex(bool single) const;
  TorvaTrackControl* GetFirstSelectedTrack(int* row) const;
  int GetGroupList(TorvaTrackControl* lane, qrArrayClass<CString>& out) const;
  int GetStructureList(TorvaTrackControl* lane, qrArrayClass<CString>& out) const;

  // Selection changes.
  int SelectTrack(TorvaTrackControl* lane, bool, bool extend);
  void ClearSegmentSelections(TorvaTrackControl* lane);
  void HideAllDescriptions();
  int RedrawTracks(TorvaTrackControl* lane);
  int RecalcSegmentSizes(TorvaTrackControl* lane);
  void SelectAllObjectsForSelectedTracks(Object* keep);
  void SelectAllObjectsForTrack(AnimTrack* track, bool add);
  void DeselectAllObjectsForTrack(AnimTrack* track);
  // The segment selection with its primary bar (null clears it).
  int SelectSegment(TorvaTrackSegmentControl* bar, bool select, bool extend, bool updatePanes);
  int SelectNextSegment(TorvaTrackControl* lane, bool extend);
  int SelectPrevSegment(TorvaTrackControl* lane, bool extend);
  // Every bar of the row (of every row with -1).
  int SelectAllSegments(int row);
  // On each row, the bar under the time marker of each selected object.
  int SelectSegmentsBasedOnCurrentSelection();
  // The scene selects the members of the first selected segment.
  int SelectAllForSelectedSegment();

  // Segment drags: the bars' mouse events, coordinated across rows.
  int SegmentMouseDown(qrEvent& event, TorvaTrackSegmentControl* bar, int grab, bool, bool option);
  int SegmentMouseMove(qrEvent& event, TorvaTrackSegmentControl* bar, int grab, bool, bool option);
  int SegmentMouseUp(qrEvent& event, TorvaTrackSegmentControl* bar, int grab, bool, bool option);
  // Snapping to segment boundaries, the frame range and the time marker.
  int CollectSnapPoints(int frame, bool includeFrame, bool skipSelected, TorvaTrackSegmentControl* exclude);
  int SnapTime(int frame) const;
  const qrArrayClass<int>& GetSnapPoints() const { return snapPoints; }
  // Moves of a segment's edges (a selected group's with `scale`) and of a
  // block of segments; `value`, when it holds -10000, receives the move
  // without applying it, else gives the move to apply.
  int AdjustSegmentLeft(TorvaTrackSegmentControl* bar, int first, int last, int beforeFirst, int beforeLast,
                        bool pushAdjacent, bool pushOverlapped, int pixels, int frame, int snap, int scale, int* value);
  int AdjustSegmentRight(TorvaTrackSegmentControl* bar, int first, int last, int afterFirst, int afterLast,
                         bool pushAdjacent, bool pushOverlapped, int pixels, int frame, int snap, int scale,
                         int* value);
  int AdjustSegmentAll(TorvaTrackSegmentControl* bar, int first, int last, TorvaTrackSegmentControl* blockFirst,
                       int blockFirstIndex, TorvaTrackSegmentControl* blockLast, int blockLastIndex, int pixels,
                       bool& pushBefore, int beforeFirst, int beforeLast, bool& pushAfter, int afterFirst,
                       int afterLast, int snap, int, int* value);

  // Segment editing; the callers record the undo step.
  int AddSegment(TorvaTrackControl* lane, int type, int first, int last, TorvaTrackSegmentControl* copyFrom,
                 bool selectNew, bool quiet);
  int AddPose(TorvaTrackControl* lane, int first, int last, int copyIndex, bool selectNew);
  int AddTransition(TorvaTrackControl* lane, int first, int last, bool);
  int CopySegment(TorvaTrackControl* lane, TorvaTrackSegmentControl* bar, bool quiet);
  int DeleteSelection();
  int DeleteSegmentsInRange(TorvaTrackControl* lane, int first, int last);
  int DeleteAllSegments(TorvaTrackControl* lane);
  int ResetTrack(TorvaTrackControl* lane);
  int FlipSelectedSegments();
  int ScaleAllSegments(double factor);
  // Every track made well-formed: poses with transitions between them;
  // true when anything changed.
  bool FillInPoseGaps();
  int EditLabel();
  int AddToGroup(TorvaTrackControl* lane, Group* group, qrArrayClass<Object*>& objects);

  // Animation presets: a track (all or its selected segments) in the
  // folder the caller names, and the settings of a lane's first selected
  // pose or transition.
  int SaveAnimPreset(const char* name, const char* folder);
  int LoadAnimPreset(const char* name, const char* folder);
  // The one undo step a track preset load needs, recorded before it: every
  // track and the scene's first camera, whose parameters the load replaces.
  void AddPresetLoadUndo();
  int SetPresetTrackData(AnimTrack* preset);
  int SavePosePreset(TorvaTrackControl* lane, const char* name);
  int SavePoseActionPreset(TorvaTrackControl* lane, const char* name);
  int SaveTransPreset(TorvaTrackControl* lane, const char* name);
  int SavePathActionPreset(TorvaTrackControl* lane, const char* name);
  int LoadPosePreset(TorvaTrackControl* lane, const char* name);
  int LoadPoseActionPreset(TorvaTrackControl* lane, const char* name);
  int LoadTransPreset(TorvaTrackControl* lane, const char* name);
  int LoadPathActionPreset(TorvaTrackControl* lane, const char* name);
  int GetPresetsList(const char* folder, qrArrayClass<CString>& names);
  int DeletePreset(const char* folder, const char* name, bool confirm);
  int RenamePreset(const char* folder, const char* oldName, const char* newName);
  int GetSortedObjectTrackList(qrArrayClass<Object*>& objects) const;
  bool AreOnSameTrack(const qrArrayClass<SceneMember*>& members, Object* reference) const;

  // States: hidden 0 shown, 1 hidden; solo 1 plain, 0 soloed, 2 soloed
  // with every object active; lock 1 unlocked, 0 locked, 2 host camera.
  int GetVis(Object* object) const;
  int GetSolo(Object* object) const;
  int GetLock(Object* object) const;
  int GetLock(TorvaTrackControl* lane) const;
  int SetSolo(TorvaTrackControl* lane, int state);
  int SetLock(TorvaTrackControl* lane, int state);
  int SetVis(TorvaTrackControl* lane, int state);
  bool AnyTrackSolo(bool& anyInSecondState) const;
  bool IsObjectActive(Object* object) const;
  bool IsObjectVisible(Object* object) const;

  // The time facade over the scene's animation timing; setters answer 0.
  int GetFrameStart() const;
  int SetFrameStart(int frame);
  int GetFrameEnd() const;
  int SetFrameEnd(int frame);
  int GetCurrFrame() const;
  int SetCurrFrame(int frame);
  int GetWorkFrameStart() const;
  int SetWorkFrameStart(int frame);
  int GetWorkFrameEnd() const;
  int SetWorkFrameEnd(int frame);
  int GetVisibleFrameStart() const;
  int SetVisibleFrameStart(int frame);
  int GetVisibleFrameEnd() const;
  int SetVisibleFrameEnd(int frame);
  double GetFrameRate() const;
  int SetFrameRate(double rate);
  bool GetDisplayAsFrames() const;
  int SetDisplayAsFrames(bool on);
  int GetMotionBlurPasses() const;
  int SetMotionBlurPasses(int passes);
  double GetMotionBlurShutter() const;
  int SetMotionBlurShutter(double angle);
  // Timecode texts: `text` holds at least 64 bytes.
  int TimecodeToFrames(const char* text) const;
  int FramesToTimecode(int frames, char* text, bool forceHours) const;
  double TimecodeToSeconds(const char* text) const;
  int SecondsToTimecode(double seconds, char* text, bool forceHours) const;

  // Frame evaluation and the host camera.
  int SetFrame(double time);
  int SetStatusFlagsForRendering();
  bool HasRemoteCamera() const { return hostCamera; }
  void SetHasRemoteCamera(bool on);
  void AddRemoteCameraSizes(int width, int height, double pixelAspect);
  void AddRemoteCamera(Camera* camera);
  void ClearRemoteCamera();
  int RemoteCameraSamples() const { return hostMatrices.count; }
  void EvaluateRemoteCamera(int frame, Camera* camera);
  void SetUpForRemoteCamera(bool) {}
  void SetReplaceBgImage(ReplaceBgFn callback, void* data);
  bool IsCameraTrackLocked() const;
  bool AnythingHaveTweaks() const;
  bool AnyObjectsHaveTweaks(qrArrayClass<Object*>& objects) const;
  int CalculateTweakTransforms(bool camera, bool objects, bool everything, qrArrayClass<SceneMember*>* members,
                               qrArrayClass<Transform>* transforms, bool warn);
  int RecalcSegment(AnimTrack* track, int index);
  int RecalcSegment(TorvaTrackControl* lane, int index);
  int RecalcAllSegments(TorvaTrackControl* lane);
  int ResetIfNecessary(TorvaTrackControl* lane, int first, int last);
  int ResetEditedTextObject(Object* object, Transform& transform, bool clearTweak, bool recenterGroup);
  int GetFarthestFrame() const;
  // Every segment of the track's row (of every row when null) converts
  // itself to the current animation version; the selected objects' places
  // become tweaks and everything is baked again.
  int ConvertToCurrentAnimationVersion(AnimTrack* track);
  // Asks before an operation that needs an old object track converted;
  // false when the user cancels.
  bool CheckConvertToCurrentAnimationVersion(int row);
  // Every track drops its empty animation groups; 0.
  int RemoveEmptyGroups();

  // Tracks and their objects.
  int AddTrack(const char* name, const qrArrayClass<SceneMember*>& members, int type, bool createNew, bool select,
               bool addPose, bool moveToCenter);
  int DeleteTrack(TorvaTrackControl* lane, bool, bool confirm);
  // Takes the track out of the scene (its row too) and deletes it.
  int DeleteTrack(AnimTrack* track, bool, bool confirm);
  int DuplicateTrack();
  int MoveObjectsToTrack(int row, qrArrayClass<Object*>& objects, Object* after, bool inherit);
  int InsertObjectIntoSystem(Object* object, int sceneIndex, int row, int nextIndex);
  int SetupForNewObjects(int firstNew, bool moveToCenter, bool separate);
  int CreateTracksForOrphanObjects();
  int DeleteTracksWithNoObjects(bool confirm);
  bool CheckForTracksWithNoObjects(int keepRow, const qrArrayClass<SceneMember*>& members);
  int DeleteObjects(const qrArrayClass<SceneMember*>& members, bool);
  int SceneInit(bool discardTracks);
  int SetUpTrackInterface();

  // The questions' hook (null: the toolkit's alert; none while quiet, when
  // the first button is the answer).
  // Asks or tells the user through the hooks when set; quiet runs go on
  // without asking (the first button) and report what they would tell.
  long Ask(qrWindow* parent, const char* message, const char* button1, const char* button2) const;
  long Ask3(qrWindow* parent, const char* message, const char* button1, const char* button2, const char* button3) const;
  void Alert(const char* message) const;
  void SetAskHook(AskFn fn) { ask = fn; }
  void SetAsk3Hook(Ask3Fn fn) { ask3 = fn; }
  void SetHostLayerBackgroundHook(HostLayerBackgroundFn fn) { hostLayerBackground = fn; }

  // Set once the user has been told about tweaks; a new scene clears it.
  static inline bool m_HaveINotifiedAboutTweaks = false;

 private:
  SceneX* Scene() const;
  AnimGlobals* Timing() const;
  // The scene's track i.
  AnimTrack* TrackAt(int i) const;
  // The track of a row: the lane's with a track area, else the scene's.
  AnimTrack* RowTrack(int row) const;
  AnimTrack* LaneTrack(TorvaTrackControl* lane) const;
  int RowCount() const;
  // The bars of a lane, as they stand now.
  qrArrayClass<TorvaTrackSegmentControl*> BarsOf(TorvaTrackControl* lane) const;
  // The rows a coordinated drag concerns: the selected ones and the
  // clicked bar's.
  bool DragConcerns(int row, int clickedRow) const;
  // Where a preset file of the name is (the name made legal); false when
  // there is no such place.
  bool PresetLocation(const char* folder, const char* name, AFileSpec& where) const;
  void ReportPresetFailure(const char* what, const char* name) const;
  // Processes the stream's commands while its stack is deeper than
  // `baseDepth`, showing each error text; 0 or the failing result.
  int ReadPresetCommands(AFileIO& io, int baseDepth) const;
  // Kinds: 0 pose settings, 1 pose action, 2 transition, 3 path action.
  int SaveSegmentPreset(TorvaTrackControl* lane, const char* name, int kind);
  int LoadSegmentPreset(TorvaTrackControl* lane, const char* name, int kind);
  int ScaleGroup(TorvaTrackControl* lane, bool left, int neighbourFirst, int neighbourLast, int pixels, int* value);
  bool CameraOffline() const;
  // The standalone application's build (the scene manager's word): no host
  // camera, no background callback.
  static bool Standalone();
  void SelectionChanged() const;
  void RefreshViewer() const;
  // Gives the new track its first pose.
  void AddFirstPose(AnimTrack* track, int type, bool moveToCenter);
  TorvaTrackControl* RowOfTrack(AnimTrack* track, int* row) const;
  // The first lane (row order) with a selected bar (primary too when
  // asked), with the row and the bar's index.
  TorvaTrackControl* FirstLaneWithSelectedBar(bool primary, int* row, int* segment) const;

  TorvaApp& app;
  TorvaAnimEditorLink* editor = nullptr;
  int dragGrab = 0;
  int dragOrigin = 0;
  bool dragSingle = false;
  qrArrayClass<int> snapPoints;
  bool hostCamera = false;
  int hostWidth = 0, hostHeight = 0;
  double hostPixelAspect = 1.0;
  qrArrayClass<double> hostFieldsOfView;
  qrArrayClass<Matrix4> hostMatrices;
  // The camera the host's samples placed, which goes back to orbiting
  // once they no longer drive it.
  Camera* hostDrivenCamera = nullptr;
  ReplaceBgFn replaceBg = nullptr;
  void* replaceBgData = nullptr;
  AskFn ask = nullptr;
  Ask3Fn ask3 = nullptr;
  HostLayerBackgroundFn hostLayerBackground = nullptr;
};
