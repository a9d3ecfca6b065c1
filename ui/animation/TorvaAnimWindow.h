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
#include "ui/toolkit/qrTabbedWindow.h"

class AnimPose;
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
  bool AmIPlayingWorkspace() const { return m_PlayWorkspace; }
  bool AmIInteracting() const { return m_Interacting; }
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
  // Fits the track area to the window and picks the easy or advanced panes.
  void SetupToCurrentWindowSize();
  // Keeps the window's bottom on the main screen.
  void CheckWindowPosition();
  // The segment pane's Start and End fields show the first selected
  // segment's frames (timecode unless times show as frames); empty without
  // one.
  void UpdateSegmentTimes();
  // Modal prompts; true when OK ended them. The buffers hold at least 121
  // bytes.
  bool GetGroupName(char* buffer);
  bool GetPresetName(char* buffer);
  bool GetFps(double* value);
  void ShowHelpDialog();
  // What the track manager sends that has no command of its own.
  void NamesToTracks() { log.push_back("NamesToTracks"); }
  void LoadTrackPreset(long index);

  // ---- Playback and frame control (TorvaAnimWindowPlayback.cpp) ----
  void StopPlaying();
  // Not while the user works a control of the panes.
  bool AmIPlaying() const { return m_Playing && !m_Interacting; }
  void StartPlaying() { m_Playing = true; }
  void PauseDuringInteraction() { m_Interacting = true; }
  void UnPauseDuringInteraction() { m_Interacting = false; }
  bool IsInteracting() const { return m_Interacting; }
  // The current frame becomes the first frame of the primary selected
  // segment of the first track that has one; nothing without one.
  void MakeSureWeAreOnSegmentFirstFrame();
  // ---- end of playback ----

  void UpdatePanes(int which);
  void UpdatePosePane(AnimPose* pose);
  void SetupTrackMenu();
  void SetupInterface();
  void ReloadPresetsLists() { log.push_back("ReloadPresetsLists"); }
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

  // A pose one second long (cut at the last frame or the next segment) at
  // the time marker on each selected lane, or with `emptyOnly` on each lane
  // without segments.
  void AddPose(bool emptyOnly);
  // A transition over the gap at the current frame on the first selected
  // lane.
  void AddTransition();
  // The standalone application's top bar has three more controls.
  bool IsStandalone() const;
  void CreateTopBar();
  void CreateFrameRateMenu();
  void CreateTrackArea();
  // Loads the standalone's frame-rate, motion-blur and shutter controls.
  void SetupStandaloneInterface();

  TorvaTrackManager& m_Tracks;
  TorvaMultiTrackControl* m_MultiTrack = nullptr;
  std::unique_ptr<TorvaAnimWindowLink> m_Link;
  int m_TimeMarker = 0;
  bool m_Playing = false;
  bool m_Interacting = false;
  bool m_PlayWorkspace = false;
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

  // ---- end of transport ----

  // ---- The easy convert, advanced convert, easy pose and pose panes' controls (TorvaAnimPosePanes.cpp) ----

  // ---- end of pose panes ----

  // ---- The easy transition and transition panes' controls (TorvaAnimTransPanes.cpp) ----

  // ---- end of transition panes ----
};
