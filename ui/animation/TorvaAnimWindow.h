// TorvaAnimWindow: the animation editor's window. Across its top the mode
// radios, the track-command and preset menus with their TRY buttons, the
// transport and the scene's Start and Duration fields; below them the track
// area with its ruler and rows; at the bottom the segment pane and the
// panes it holds. Every control of the window and of its panes reports to
// OnCommand, which hands each command to its group. It hands the track
// manager of the current application its link when it is built and takes
// it back when it goes, so the manager never reaches a window that is gone;
// what it is asked to do is noted in a log that tests read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/qrArrayClass.h"
#include "platform/toolbox/EventLoopTimers.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrTabbedWindow.h"

class AnimPose;
class AnimTransition;
class qrButton;
class qrCaption;
class qrCheckbox;
class qrEditField;
class qrFill;
class qrMenu;
class qrSlider;
class TorvaAnimPane;
class TorvaAnimWindowLink;
class TorvaMultiTrackControl;
class TorvaTrackManager;

class TorvaAnimWindow : public qrTabbedWindow {
 public:
  static constexpr long kAddPose = 10047;
  static constexpr long kAddTransition = 10048;
  static constexpr long kNamesToTracks = 10027;
  static constexpr long kFrameChanged = 10017;
  // Items the command groups send each other: the Object Animations menu's
  // "Set As Starting Position" and "Reverse Arch Direction", the Track
  // Commands menu's "Add Camera Track", and a preset menu's first load item
  // (the preset at position i is this plus i).
  static constexpr long kSetAsStartingPosition = 10051;
  static constexpr long kReverseArchDirection = 10052;
  static constexpr long kAddCameraTrack = 10032;
  static constexpr long kLoadPresetFirst = 10279;
  // Loads the track preset the value numbers in the selected track's
  // preset list, after recording the undo step the load needs.
  static constexpr long kLoadTrackPreset = 10060;

  // The top bar's and the segment pane's command identifiers.
  enum eCommand : long {
    kEasyID = 10055,
    kAdvancedID = 10056,
    kTrackMenuID = 10029,
    kObjectAnimMenuID = 10260,
    kObjectTryID = 10261,
    kCameraAnimMenuID = 10262,
    kCameraTryID = 10263,
    kStartID = 10076,
    kDurationID = 10077,
    kSegStartID = 10067,
    kSegEndID = 10069,
    kResetTweaksID = 10071,
    kResetPoseID = 10072,
    kResetAllID = 10074,
    kResetTransID = 10073,
    kMotionBlurMenuID = 10012,
    kShutterID = 10013,
    kFrameRateMenuID = 10057,
    kPlayRangeID = 10080,
    kPlayWorkAreaID = 10085,
    kShowPathsID = 10042,
  };
  // The track area's place; the panes start at its bottom.
  static constexpr int kTrackAreaTop = 68;
  static constexpr int kTrackAreaWidth = 951;
  static constexpr int kTrackAreaHeight = 109;
  static constexpr int kPanesTop = kTrackAreaTop + kTrackAreaHeight;
  // A space bar released sooner than this (ticks) is a tap.
  static constexpr uint32_t kSpaceTapTicks = 15;

  // Builds the whole window, hidden, and places it at (x, y).
  TorvaAnimWindow(qrRect& rect, qrWindow* parent, const char* name, int x, int y, TorvaTrackManager& tracks);
  // At the rectangle's own corner.
  TorvaAnimWindow(qrRect& frame, const char* title, TorvaTrackManager& tracks);
  ~TorvaAnimWindow() override;

  void GetWinTypeName(char* buf) override;
  void Initialize() override;
  TorvaMultiTrackControl* GetMultiTrack() const { return m_MultiTrack; }
  TorvaMultiTrackControl* GetTrackArea() const { return m_MultiTrack; }
  TorvaTrackManager& GetTrackManager() const { return m_Tracks; }
  bool HaveITwirled() const { return m_Twirled; }
  // Once set it stays set.
  void IHaveTwirled() { m_Twirled = true; }

  bool OnCommand(qrEvent& event) override;
  // The menu bar while the window is in front goes to the application.
  void OnMenuSelect(long result) override;
  bool OnPaint(qrEvent& event) override;
  // Closing the window acts as closing the Set-Up window.
  bool OnDestroy(qrEvent& event) override;
  bool OnMaximize(qrEvent& event, qrRect& rect) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnKeyDown(qrEvent& event) override;
  bool OnKeyUp(qrEvent& event) override;
  using qrTabbedWindow::Activate;
  // Takes the keyboard focus.
  void Activate();

  // The command groups OnCommand dispatches to.
  virtual bool OnCommandTopEvents(qrEvent& event);
  virtual bool OnCommandPoseEvents(qrEvent& event);
  virtual bool OnCommandTransEvents(qrEvent& event);
  virtual bool OnCommandEasyEvents(qrEvent& event);
  virtual bool OnCommandCamEvents(qrEvent& event);

  // Places the controls that follow the window's width.
  void SetupUI();
  // Fits the track area to the window and picks the easy or advanced panes
  // (the advanced ones when a project asked for them or they show now).
  void SetupToCurrentWindowSize();
  // The same with the panes chosen by the caller.
  void SetupToCurrentWindowSize(bool advanced);
  // Shows the window just behind `front`, which keeps the front and stays
  // the active window.
  void ShowBehind(qrWindow* front);
  // Keeps the window's bottom on the main screen.
  void CheckWindowPosition();
  // The segment pane's Start and End fields show the first selected
  // segment's frames (timecode unless times show as frames); empty without
  // one.
  void UpdateSegmentTimes();
  // The Start and End fields show these frames, as integers or timecode.
  void ShowSegmentSpan(int first, int last);
  // Modal prompts; true when OK ended them. The buffers hold at least 121
  // bytes.
  virtual bool GetGroupName(char* buffer);
  virtual bool GetPresetName(char* buffer);
  virtual bool GetFps(double* value);
  void ShowHelpDialog();
  // What the track manager sends that has no command of its own.
  void NamesToTracks() { log.push_back("NamesToTracks"); }
  void LoadTrackPreset(long index);
  // The go-to-start, step-back, step-forward and go-to-end buttons move the
  // time marker along the ruler (a step back stops at 0).
  void StepTo(long button);

  // ---- Playback and frame control (TorvaAnimWindowPlayback.cpp) ----
  static constexpr long kGoToStart = 10078;
  static constexpr long kStepBack = 10079;
  static constexpr long kPlayWorkspace = 10085;
  static constexpr long kPlay = 10080;
  static constexpr long kStepForward = 10081;
  static constexpr long kGoToEnd = 10082;
  static constexpr long kLoop = 10083;
  static constexpr long kHoldAtEnd = 10084;
  static constexpr long kShowPaths = 10042;
  // The event kinds the playback timer looks for: every kind while
  // stopped, all but updates while playing, so that the preview's redraw
  // requests do not cut each burst of frames short.
  static constexpr long kEveryEventMask = 65535;
  static constexpr long kPlayingEventMask = 65471;

  // Play (the frame range) or Play Workspace (the work area): starts that
  // range from the current frame, switches to it when the other plays,
  // or stops when it is the one playing.
  void PlayCommand(long id);
  // Ends playback: no timer, every event kind let through again.
  void StopPlaying();
  // The next frame for the time that has passed since playback began;
  // false once playback has ended.
  bool PlayFrame();
  // The playback timer: frames follow each other while no event waits.
  static void PlayFrameFunc(EventLoopTimerRef timer, void* window);
  // Not while the user works a control of the panes.
  bool AmIPlaying() const { return m_Playing && !m_Interacting; }
  bool AmIPlayingWorkspace() const { return m_PlayWorkspace; }
  bool AmIInteracting() const { return m_Interacting; }
  bool IsInteracting() const { return m_Interacting; }
  // Marks playback as running without a clock (tests of the panes).
  void StartPlaying() { m_Playing = true; }
  void PauseDuringInteraction() { m_Interacting = true; }
  void UnPauseDuringInteraction() { m_Interacting = false; }
  // The current frame becomes the first frame of the primary selected
  // segment of the first track that has one; nothing without one.
  void MakeSureWeAreOnSegmentFirstFrame();
  // The paths cannot be drawn: their button goes off, the preview hides
  // them and playback stops.
  void TurnOffShowAnimPaths();
  // Work-area playback starts at the next idle time.
  void PlayOnIdle() { m_PlayOnIdle = true; }
  void OnIdle() override;
  qrPictureButton* GetTransportButton(long id) const;
  // ---- end of playback ----

  void SetupInterface();

  // Shared by the command groups. An undo step of every animation track
  // (a "track step") or of the scene's animation timing (a "timing step").
  void RecordTrackStep();
  void RecordTimingStep();
  // Tells or asks the user through the track manager, so that quiet runs
  // and tests answer for the user; Ask answers the button pressed (1, 2).
  void Alert(const char* message);
  long Ask(const char* message, const char* button1, const char* button2);
  // The Set-Up window's scene preview draws the current frame again.
  void RefreshViewer();
  // The submenu of a grouping or preset menu with that item text; null
  // when the menu has none.
  static qrMenu* FindSubMenu(qrMenu* menu, const char* title);

  // ---- Top-level commands (TorvaAnimTopCommands.cpp) ----
  // Sent by the commands that change what the window shows: its message is
  // a new width, or 0, or -1 to keep the window on the screen too.
  static constexpr long kRelayout = 10023;
  // The motion-blur menu's custom item.
  static constexpr long kCustomPasses = -1;
  // The panes' heights, and the room between the track area and them.
  static constexpr int kEasyPaneHeight = 55;
  static constexpr int kSegmentPaneHeight = 225;
  static constexpr int kFoldedPaneHeight = -4;
  static constexpr int kPanesGap = 70;
  // The motion-blur passes prompt; true when OK ended it, the answer in
  // *passes.
  virtual bool GetMotionBlurPasses(int* passes);
  // ---- end of top-level commands ----

  // ---- Track edits of the top-level commands (TorvaAnimTrackCommands.cpp) ----
  // The Track Commands menu's choice (10029).
  void OnTrackCommandsMenu(qrEvent& event);
  // "Add Object Pose" (10047); message 5 adds without redrawing.
  void AddObjectPose(long message);
  // A transition over the gap at the current frame (10048).
  void AddTransitionAtFrame();
  // "Set As Starting Position" (10051), "Reverse Arch Direction" (10052),
  // "Convert Track" (10070).
  void SetAsStartingPosition();
  void ReverseArchDirection();
  void ConvertTrack();
  // The TRY buttons (10261, 10263).
  void TryPreset(qrEvent& event);
  // The TRY order of the camera or object presets and the position in it
  // (tests set them; the preset menus fill them otherwise).
  void SetTryOrder(bool camera, const qrArrayClass<int32_t>& order, int32_t position);
  // ---- end of track edits ----

  // ---- Segment panes, the pose pane and the pose commands (TorvaAnimSegmentPanes.cpp, TorvaAnimPoseCommands.cpp) ----
  // Picks the segment (the primary selected one; with a frame of 0 or more
  // the one of its track holding that frame), fills the segment Start and
  // End fields, loads the segment into its pane and shows exactly one pane.
  // Without a segment at the frame the fields propose the gap around it.
  void UpdatePanes(int which);
  // Each makes one pane visible, for the Easy or the Advanced layout.
  void ShowNoPane();
  void ShowPosePane(AnimPose* pose);
  void ShowConvertPosePane(AnimPose* pose);
  void ShowConvertTransitionPane(AnimTransition* transition);
  // Loads a pose's values into the pose controls of both layouts; a
  // distribution of 0 and the path action "None" are written back into the
  // pose as their pose-pane equivalents.
  void UpdatePosePane(AnimPose* pose);
  // Labels, ranges and visibility of the distribution and action controls
  // for the menus' current choices. The distribution sliders take the new
  // shape's defaults when the shape kind changes; `resetAction` lets the
  // action amounts go back to 0 when the action kind changes. The first
  // flag has no effect.
  void SetUpPoseSliders(bool flag, bool resetAction);
  // The pose controls at their neutral values.
  void ClearPosePane();
  bool AmIShowingAdvancedPane() const;
  // The pose pane's controls into a pose's records. Fields they do not name
  // keep their values; the command id decides the seeds (1 asks to keep
  // the pose's own) and whether the X, Y and Z fields set the move.
  void CollectPoseSettings(class AnimPoseSettings& settings, long commandId);
  void CollectPoseAction(class AnimPathAction& action, long commandId);
  void CollectPoseVis(class AnimVis& visibility, long commandId);
  // ---- end of segment panes and pose commands ----

  // ---- The transition pane and the transition commands (TorvaAnimTransitionPane.cpp, TorvaAnimTransCommands.cpp) ----
  void UpdateTransitionPane(AnimTransition* transition);
  void ShowTransitionPane(AnimTransition* transition);
  void SetUpTransitionSliders(bool resetAction);
  // A camera transition's first element is the camera.
  static bool IsCameraTransition(AnimTransition* transition);
  // The path action and visibility sub-panes' values into a record; the
  // command is the control that changed. Decimals are kept in single
  // precision, as the transition stores them.
  void CollectPathAction(class AnimPathAction& action, long commandId);
  void CollectTransVis(class AnimVis& visibility, long commandId);
  // ---- end of transition pane and commands ----

  // ---- Presets, menu lists, easy and camera commands (TorvaAnimPresets.cpp, TorvaAnimEasyCommands.cpp) ----
  void ReloadPresetsLists();
  void SetupTrackMenu();
  // A choice in the Object Animations (kind 0) or Camera Animations (kind
  // 1) menu.
  virtual void OnAnimPresetsMenu(qrEvent& event, const char* folder, int kind);
  void OnPosePresetsMenu(qrEvent& event);
  void OnPoseActionPresetsMenu(qrEvent& event);
  void OnTransPresetsMenu(qrEvent& event);
  void OnPathActionPresetsMenu(qrEvent& event);
  void ReloadGroupList(qrMenu* menu, long firstId);
  void ReloadStructureList();
  // The order TRY plays the object (kind 0) or camera (1) presets in, and
  // the place in it TRY plays next.
  const qrArrayClass<int32_t>& GetTryOrder(int kind) const { return kind == 0 ? m_ObjectTryOrder : m_CameraTryOrder; }
  int32_t GetTryPosition(int kind) const { return kind == 0 ? m_ObjectTryPos : m_CameraTryPos; }
  // ---- end of presets and easy commands ----

  // ---- Grouping menus (TorvaAnimGrouping.cpp) ----
  // A choice in the Pose Grouping or Transition Grouping menu (10088).
  void OnGroupingMenu(qrEvent& event);
  // ---- end of grouping menus ----
  // Moves the time marker to the frame (when 0 or more), then evaluates
  // the frame through the track manager.
  void SetFrame(int frame, bool redraw);
  int GetTimeMarker() const { return m_TimeMarker; }
  // The ruler shows it too.
  void SetTimeMarker(int frame);

  // What the window was asked to do, one line per call.
  std::vector<std::string> log;

 private:
  // The panes below the track area and their controls, made by the
  // constructor in this order: the segment pane and its time fields; the
  // easy convert, advanced convert and easy pose panes; the segment pane's
  // reset buttons; the pose panes; the easy transition pane; the transition
  // pane, the Reset Transition button, then the transition pane's contents.
  void CreateSegmentPane();
  // The top bar's transport, loop and path buttons, after the frame fields.
  void CreateTransportButtons();
  void CreateEasyConvertAndPosePanes();
  void CreateSegmentResetButtons();
  void CreatePosePanes();
  void CreateEasyTransPane();
  void CreateTransPane();
  void CreateResetTransitionButton();
  void CreateTransPaneContents();

  // ---- Private state of the command groups, one block each ----
  // ---- top-level commands ----
  // The marker moved: by the window, or by a drag of the ruler, which may
  // have moved the work area or the view too (message 1 for the view).
  void RulerReport(long message, bool fromRuler);
  void ScrollHorizontally(long kind, long message);
  void ScrollVertically(long kind, long message);
  void Zoom(long id, bool shift);
  void Relayout(long message);
  void ShowEasyOrAdvanced(bool advanced);
  void MotionBlurCommand(long message);
  void ShutterCommand(long message);
  void FrameRateCommand(long message);
  void SegmentTimeField(long id);
  void CurrentFrameField();
  void FrameRangeFields();
  void ToggleLoopButtons(long id);
  void TogglePaths();
  // The track manager's visible range becomes the ruler's.
  void TakeRulerView();
  // The bars follow the visible range and the scroll bars the tracks.
  void ResizeSegments();
  // A time field read or written as frames or, in timecode display, as
  // timecode with hours.
  int ReadTimeField(qrEditField* field) const;
  void WriteTimeField(qrEditField* field, int frames) const;
  // ---- end of top-level commands' state ----
  // ---- track edits ----
  // ---- end of track edits' state ----
  // ---- segment panes and pose commands ----
  bool EasyLayout() const;
  // The segment caption's colour and text.
  void SetSegmentCaption(const qrColor& colour, const char* text);
  // The pane's one-pixel frames and lines, in creation order.
  static std::vector<qrWindow*> FillsOf(qrWindow* pane);
  // The X, Y and Z captions, fields and spin buttons of the move.
  std::vector<qrWindow*> MoveFieldParts() const;
  // The pose arrangement, action and visibility commands, and the resets.
  void ApplyPoseCommand(long id);
  void ResetSelectedSegments(long id);
  // ---- end of segment panes' state ----
  // ---- transition pane and commands ----
  // The primary selected segment when it is a transition, with its lane
  // and index; null otherwise.
  AnimTransition* PrimaryTransition(class TorvaTrackControl** lane, int* index);
  // The timing and path controls into the primary transition.
  void ApplyTransitionTimingAndPath(long commandId);
  // Keyframe-Based into every selected transition and the primary one.
  void ApplyKeyframeBased();
  // Reset Transition on every selected transition of the object tracks.
  void ResetSelectedTransitions();
  // The edited transition baked again and shown at the current frame.
  void FinishTransitionEdit(class TorvaTrackControl* lane, int index);
  // ---- end of transition pane's state ----
  // ---- presets and easy commands ----
  // ---- end of presets' state ----
  // ---- grouping menus ----
  // The grouping menus' commands; each answers whether the closing steps
  // (back to the current frame, the lists rebuilt) follow it.
  bool GroupingSelectStructure(long id);
  bool GroupingAddToGroup(long id);
  bool GroupingRename(long id);
  bool GroupingTextBy(int mode);
  bool GroupingMakeGroup(bool hard);
  bool GroupingMakeIndependent();
  bool GroupingAnimate(bool on);
  bool GroupingSelectAll();
  // The text of item `id` in the pose grouping menu's submenu titled by
  // interface text `title`; false when there is no such item.
  bool GroupingItemText(long title, long id, char* out) const;
  // ---- end of grouping menus' state ----
  // The standalone application's top bar has three more controls.
  bool IsStandalone() const;
  void CreateTopBar();
  void CreateFrameRateMenu();
  void CreateTrackArea();
  // Loads the standalone's frame-rate, motion-blur and shutter controls.
  void SetupStandaloneInterface();
  // Fits the track area for the panes of one layout, then shows those of
  // the other (or the same).
  void FitToWindowSize(bool advancedHeight, bool advanced);

  TorvaTrackManager& m_Tracks;
  TorvaMultiTrackControl* m_MultiTrack = nullptr;
  std::unique_ptr<TorvaAnimWindowLink> m_Link;
  int m_TimeMarker = 0;
  bool m_Playing = false;
  bool m_Interacting = false;
  bool m_Twirled = false;
  uint32_t m_SpaceDownTick = 0;
  std::string m_LastObjectPreset;
  std::string m_LastCameraPreset;
  // The orders in which TRY plays the object and camera presets.
  qrArrayClass<int32_t> m_ObjectTryOrder;
  qrArrayClass<int32_t> m_CameraTryOrder;
  int32_t m_ObjectTryPos = 0;
  int32_t m_CameraTryPos = 0;

  // The panes, null until made. Members go in reverse order, so the
  // controls declared below go before the panes, each inner pane before
  // the pane that holds it, and the segment pane last.
  std::unique_ptr<TorvaAnimPane> m_SegmentPane;
  std::unique_ptr<TorvaAnimPane> m_EasyConvertPane;
  std::unique_ptr<TorvaAnimPane> m_ConvertPane;
  std::unique_ptr<TorvaAnimPane> m_EasyPosePane;
  std::unique_ptr<TorvaAnimPane> m_PosePane;
  std::unique_ptr<TorvaAnimPane> m_PoseActionPane;
  std::unique_ptr<TorvaAnimPane> m_PoseVisPane;
  std::unique_ptr<TorvaAnimPane> m_CamPosePane;
  std::unique_ptr<TorvaAnimPane> m_EasyTransPane;
  std::unique_ptr<TorvaAnimPane> m_TransPane;
  std::unique_ptr<TorvaAnimPane> m_PathActionPane;
  std::unique_ptr<TorvaAnimPane> m_TransVisPane;
  std::unique_ptr<TorvaAnimPane> m_CamTransPane;

  // ---- The top bar's and the segment pane's own controls (TorvaAnimWindow.cpp) ----
  std::unique_ptr<qrCheckbox> m_EasyRadio;
  std::unique_ptr<qrCheckbox> m_AdvancedRadio;
  std::unique_ptr<qrMenu> m_TrackMenu;
  std::unique_ptr<qrMenu> m_ObjectAnimMenu;
  std::unique_ptr<qrButton> m_ObjectTryButton;
  std::unique_ptr<qrMenu> m_CameraAnimMenu;
  std::unique_ptr<qrButton> m_CameraTryButton;
  // The standalone's only; null in the plug-in.
  std::unique_ptr<qrMenu> m_MotionBlurMenu;
  std::unique_ptr<qrSlider> m_ShutterSlider;
  std::unique_ptr<qrMenu> m_FrameRateMenu;
  std::unique_ptr<qrCaption> m_StartCaption;
  std::unique_ptr<qrEditField> m_StartField;
  std::unique_ptr<qrCaption> m_DurationCaption;
  std::unique_ptr<qrEditField> m_DurationField;
  std::unique_ptr<qrCaption> m_SegmentCaption;
  std::unique_ptr<qrCaption> m_SegStartCaption;
  std::unique_ptr<qrEditField> m_SegStartField;
  std::unique_ptr<qrCaption> m_SegEndCaption;
  std::unique_ptr<qrEditField> m_SegEndField;
  std::unique_ptr<qrFill> m_SegmentBar1;
  std::unique_ptr<qrFill> m_SegmentBar2;
  std::unique_ptr<qrButton> m_ResetTweaksButton;
  std::unique_ptr<qrButton> m_ResetPoseButton;
  std::unique_ptr<qrButton> m_ResetAllButton;
  std::unique_ptr<qrButton> m_ResetTransButton;

 public:
  qrCheckbox* EasyRadio() const { return m_EasyRadio.get(); }
  qrCheckbox* AdvancedRadio() const { return m_AdvancedRadio.get(); }
  qrMenu* TrackMenu() const { return m_TrackMenu.get(); }
  qrMenu* ObjectAnimMenu() const { return m_ObjectAnimMenu.get(); }
  qrButton* ObjectTryButton() const { return m_ObjectTryButton.get(); }
  qrMenu* CameraAnimMenu() const { return m_CameraAnimMenu.get(); }
  qrButton* CameraTryButton() const { return m_CameraTryButton.get(); }
  qrMenu* MotionBlurMenu() const { return m_MotionBlurMenu.get(); }
  qrSlider* ShutterSlider() const { return m_ShutterSlider.get(); }
  qrMenu* FrameRateMenu() const { return m_FrameRateMenu.get(); }
  qrCaption* StartCaption() const { return m_StartCaption.get(); }
  qrEditField* StartField() const { return m_StartField.get(); }
  qrCaption* DurationCaption() const { return m_DurationCaption.get(); }
  qrEditField* DurationField() const { return m_DurationField.get(); }
  qrCaption* SegmentCaption() const { return m_SegmentCaption.get(); }
  qrEditField* SegStartField() const { return m_SegStartField.get(); }
  qrEditField* SegEndField() const { return m_SegEndField.get(); }
  qrButton* ResetTweaksButton() const { return m_ResetTweaksButton.get(); }
  qrButton* ResetPoseButton() const { return m_ResetPoseButton.get(); }
  qrButton* ResetAllButton() const { return m_ResetAllButton.get(); }
  qrButton* ResetTransButton() const { return m_ResetTransButton.get(); }
  TorvaAnimPane* SegmentPane() const { return m_SegmentPane.get(); }

 private:
  // ---- end of top bar and segment pane ----

  // ---- Transport, loop and path buttons, and the playback state (TorvaAnimWindowPlayback.cpp) ----
  // The playback timer, removed with the window so that it never fires
  // at a window that is gone.
  class PlayTimer {
   public:
    PlayTimer() = default;
    PlayTimer(const PlayTimer&) = delete;
    PlayTimer& operator=(const PlayTimer&) = delete;
    ~PlayTimer() { Remove(); }
    // Every 0.033 seconds from now on, on the event loop.
    void Install(TorvaAnimWindow* window);
    void Remove();

   private:
    EventLoopTimerRef m_Ref = nullptr;
  };
  // The faces of the two play buttons: the one of the range that plays
  // shows it.
  void ShowPlayFaces(bool redraw);
  // The range Play or Play Workspace covers, read from the scene.
  void ReadPlayRange();
  int RulerValue() const;

  std::unique_ptr<qrPictureButton> m_GoToStartButton;
  std::unique_ptr<qrPictureButton> m_StepBackButton;
  std::unique_ptr<qrPictureButton> m_PlayWorkspaceButton;
  std::unique_ptr<qrPictureButton> m_PlayButton;
  std::unique_ptr<qrPictureButton> m_StepForwardButton;
  std::unique_ptr<qrPictureButton> m_GoToEndButton;
  std::unique_ptr<qrPictureButton> m_LoopButton;
  std::unique_ptr<qrPictureButton> m_HoldButton;
  std::unique_ptr<qrPictureButton> m_ShowPathsButton;
  bool m_PlayWorkspace = false;
  bool m_HoldingAtEnd = false;
  bool m_PlayOnIdle = false;
  double m_FramesPerTick = 0;
  int32_t m_PlayStartTick = 0;
  int32_t m_PlayStartFrame = 0;
  int32_t m_PlayRangeStart = 0;
  int32_t m_PlayRangeEnd = 0;
  int32_t m_LastPlayedFrame = 0;
  PlayTimer m_PlayTimer;
  // ---- end of transport ----

  // ---- The easy convert, advanced convert, easy pose and pose panes' controls (TorvaAnimPosePanes.cpp) ----

  // Every control, caption and frame of these panes, owned here and deleted
  // (the last made first) before the panes that hold them. The members
  // below name the ones the window reaches again; they own nothing.
  struct PosePaneParts {
    std::vector<std::unique_ptr<qrWindow>> made;
    ~PosePaneParts() {
      while (!made.empty()) made.pop_back();
    }
  };
  PosePaneParts m_PosePaneParts;

  // The easy convert and advanced convert panes (both report 10070).
  class qrButton* m_EasyConvertButton = nullptr;
  class qrButton* m_ConvertButton = nullptr;

  // The easy pose pane.
  class qrButton* m_EasyResetPoseButton = nullptr;
  class TorvaSliderControl* m_EasySpreadSlider = nullptr;
  class TorvaSliderControl* m_EasyRandomizeSlider = nullptr;
  class TorvaMenuControl* m_EasyShuffleMenu = nullptr;
  class TorvaRotationControl* m_EasyLocalRotation = nullptr;
  class TorvaSliderControl* m_EasyMoveSlider = nullptr;
  // The move pad: four arms and the centre.
  class qrPictureButton* m_EasyMoveUpButton = nullptr;
  class qrPictureButton* m_EasyMoveLeftButton = nullptr;
  class qrPictureButton* m_EasyMoveDownButton = nullptr;
  class qrPictureButton* m_EasyMoveRightButton = nullptr;
  class qrPictureButton* m_EasyMoveCentreButton = nullptr;
  // Shown instead of the pose controls for a camera pose.
  class qrCaption* m_EasyCameraPoseCaption = nullptr;

  // The pose pane: presets, start and spread.
  class qrMenu* m_PosePresetsMenu = nullptr;
  class TorvaCheckboxControl* m_StartAtCenterCheckbox = nullptr;
  class TorvaSliderControl* m_PoseSpreadSlider = nullptr;
  class TorvaSliderControl* m_PoseRandomizeSlider = nullptr;
  class TorvaMenuControl* m_PoseShuffleMenu = nullptr;
  // The distribution shape and the controls the chosen shape labels.
  class TorvaMenuControl* m_DistributeMenu = nullptr;
  class TorvaSliderControl* m_ShapeSlider1 = nullptr;
  class TorvaSliderControl* m_ShapeSlider2 = nullptr;
  class TorvaMenuControl* m_BendMenu = nullptr;
  class TorvaCheckboxControl* m_BendCheckbox = nullptr;
  class qrCaption* m_RotateAroundCaption = nullptr;
  class qrCaption* m_CylinderCenterCaption = nullptr;
  class TorvaSliderControl* m_ShapeSlider3 = nullptr;
  // Scale.
  class TorvaScaleControl* m_GlobalScale = nullptr;
  class TorvaScaleControl* m_LocalScale = nullptr;
  // Move: a distance and direction, or X, Y and Z typed in.
  class TorvaCheckboxControl* m_MoveXYZCheckbox = nullptr;
  class qrCaption* m_MoveXCaption = nullptr;
  class qrEditField* m_MoveXField = nullptr;
  class qrScrollButton* m_MoveXSpin = nullptr;
  class qrCaption* m_MoveYCaption = nullptr;
  class qrEditField* m_MoveYField = nullptr;
  class qrScrollButton* m_MoveYSpin = nullptr;
  class qrCaption* m_MoveZCaption = nullptr;
  class qrEditField* m_MoveZField = nullptr;
  class qrScrollButton* m_MoveZSpin = nullptr;
  class TorvaSliderControl* m_PoseMoveSlider = nullptr;
  class TorvaDirectionControl* m_PoseMoveDirection = nullptr;
  // Rotation.
  class TorvaRotationControl* m_CommonCenterRotation = nullptr;
  class TorvaRotationControl* m_LocalCentersRotation = nullptr;
  class qrMenu* m_PoseActionPresetsMenu = nullptr;

  // The pose action sub-pane.
  class qrPictureButton* m_ActionPaneActionTab = nullptr;
  class qrPictureButton* m_ActionPaneVisTab = nullptr;
  class qrMenu* m_PoseGroupingMenu = nullptr;
  class TorvaMenuControl* m_PoseActionMenu = nullptr;
  class TorvaSliderControl* m_PoseActionTimingSlider = nullptr;
  class TorvaDirectionKnobControl* m_PoseActionRotationKnob = nullptr;
  // The action's own setting, labelled by the action.
  class TorvaSliderControl* m_PoseActionValueSlider = nullptr;
  class TorvaSliderControl* m_PoseOffsetYSlider = nullptr;
  class TorvaSliderControl* m_PoseOffsetXSlider = nullptr;
  class TorvaCheckboxControl* m_UseCommonCenterCheckbox = nullptr;

  // The pose visibility sub-pane.
  class qrPictureButton* m_VisPaneActionTab = nullptr;
  class qrPictureButton* m_VisPaneVisTab = nullptr;
  class TorvaMenuControl* m_PoseVisibilityMenu = nullptr;
  class TorvaSliderControl* m_PoseVisTimingSlider = nullptr;

  // ---- end of pose panes ----

  // ---- The easy transition and transition panes' controls (TorvaAnimTransPanes.cpp) ----
  // The transition pane's timing column, its path column and the path
  // actions' heading; then each sub-pane and the camera transition pane.
  void CreateTransTimingControls();
  void CreateTransPathControls();
  void CreatePathActionPane();
  void CreateTransVisPane();
  void CreateCamTransPane();

  // The easy transition pane.
  std::unique_ptr<qrButton> m_EasyTransResetButton;
  std::unique_ptr<TorvaSliderControl> m_EasyTransEaseSlider;
  std::unique_ptr<TorvaSliderControl> m_EasyTransCascadeSlider;
  std::unique_ptr<TorvaMenuControl> m_EasyTransCascadeOrderMenu;
  std::unique_ptr<TorvaSliderControl> m_EasyTransArchSlider;
  std::unique_ptr<TorvaDirectionKnobControl> m_EasyTransArchDirectionKnob;
  std::unique_ptr<TorvaSliderControl> m_EasyTransStartSmoothingSlider;
  std::unique_ptr<TorvaSliderControl> m_EasyTransEndSmoothingSlider;
  // Three line pairs, each line as its own frame.
  std::unique_ptr<qrFill> m_EasyTransLines[6];

  // The transition pane: timing.
  std::unique_ptr<qrMenu> m_TransPresetsMenu;
  std::unique_ptr<qrCaption> m_TransTimingCaption;
  std::unique_ptr<TorvaCheckboxControl> m_TransMinimizeRotationsCheckbox;
  std::unique_ptr<qrMenu> m_TransGroupingMenu;
  std::unique_ptr<TorvaMenuControl> m_TransCascadeOrderMenu;
  std::unique_ptr<TorvaSliderControl> m_TransCascadeSlider;
  std::unique_ptr<TorvaSliderControl> m_TransEaseSlider;
  std::unique_ptr<TorvaSliderControl> m_TransEaseAmountSlider;
  std::unique_ptr<TorvaSliderControl> m_TransStartGapsSlider;
  std::unique_ptr<TorvaSliderControl> m_TransEndGapsSlider;
  std::unique_ptr<TorvaSliderControl> m_TransClumpSizeSlider;
  std::unique_ptr<TorvaCheckboxControl> m_TransKeyframeBasedCheckbox;
  std::unique_ptr<qrFill> m_TransTimingBar;
  // Paths.
  std::unique_ptr<qrCaption> m_TransPathsCaption;
  std::unique_ptr<TorvaSliderControl> m_TransStartSmoothingSlider;
  std::unique_ptr<TorvaSliderControl> m_TransEndSmoothingSlider;
  std::unique_ptr<TorvaSliderControl> m_TransArchSlider;
  std::unique_ptr<TorvaMenuControl> m_TransArchStylesMenu;
  std::unique_ptr<qrFill> m_TransArchFrame;
  std::unique_ptr<TorvaSliderControl> m_TransArchCenterSlider;
  std::unique_ptr<TorvaSliderControl> m_TransOvershootStartSlider;
  std::unique_ptr<TorvaSliderControl> m_TransFlattenStartSlider;
  std::unique_ptr<TorvaDirectionKnobControl> m_TransArchDirectionKnob;
  std::unique_ptr<TorvaMenuControl> m_TransDirectionStylesMenu;
  std::unique_ptr<qrFill> m_TransDirectionFrame;
  std::unique_ptr<TorvaSliderControl> m_TransTwistSlider;
  std::unique_ptr<TorvaSliderControl> m_TransOvershootEndSlider;
  std::unique_ptr<TorvaSliderControl> m_TransFlattenEndSlider;
  std::unique_ptr<qrFill> m_TransPathBars[2];
  // Path actions, and the path action sub-pane.
  std::unique_ptr<qrMenu> m_PathActionPresetsMenu;
  std::unique_ptr<qrCaption> m_PathActionsCaption;
  std::unique_ptr<qrPictureButton> m_PathActionTabButton;
  std::unique_ptr<qrPictureButton> m_PathActionVisTabButton;
  std::unique_ptr<TorvaMenuControl> m_PathActionMenu;
  std::unique_ptr<TorvaMenuControl> m_PathActionFaceMenu;
  std::unique_ptr<TorvaSliderControl> m_PathActionTimingSlider;
  std::unique_ptr<TorvaDirectionKnobControl> m_PathActionRotationKnob;
  std::unique_ptr<qrFill> m_PathActionRotationFrame;
  std::unique_ptr<TorvaSliderControl> m_PathActionValueSlider;
  std::unique_ptr<TorvaSliderControl> m_PathActionOffsetYSlider;
  std::unique_ptr<TorvaSliderControl> m_PathActionOffsetXSlider;
  std::unique_ptr<TorvaCheckboxControl> m_PathActionCommonCenterCheckbox;
  // The transition visibility sub-pane.
  std::unique_ptr<qrPictureButton> m_TransVisActionTabButton;
  std::unique_ptr<qrPictureButton> m_TransVisTabButton;
  std::unique_ptr<TorvaMenuControl> m_TransVisMenu;
  std::unique_ptr<TorvaSliderControl> m_TransVisTimingSlider;
  // The camera transition pane.
  std::unique_ptr<qrCaption> m_CamTransTimingCaption;
  std::unique_ptr<TorvaSliderControl> m_CamTransEaseSlider;
  std::unique_ptr<TorvaSliderControl> m_CamTransEaseAmountSlider;
  std::unique_ptr<qrFill> m_CamTransTimingBar;
  std::unique_ptr<qrCaption> m_CamTransPathCaption;
  std::unique_ptr<TorvaSliderControl> m_CamTransStartSmoothingSlider;
  std::unique_ptr<TorvaSliderControl> m_CamTransEndSmoothingSlider;
  std::unique_ptr<qrFill> m_CamTransPathBars[2];
  std::unique_ptr<qrCaption> m_CamTransActionsCaption;
  // ---- end of transition panes ----
};
