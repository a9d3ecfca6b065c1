// TorvaAnimWindow: the animation window, here as far as the track manager
// needs it: the track area with its ruler and rows, the time marker, the Add
// Pose command and the calls that rebuild its panes and menus (each noted
// in a log that tests read). It hands the track manager of the current
// application its link when it is built and takes it back when it goes, so
// the manager never reaches a window that is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/qrTabbedWindow.h"

class AnimPose;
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

  TorvaAnimWindow(qrRect& frame, const char* title, TorvaTrackManager& tracks);
  ~TorvaAnimWindow() override;

  TorvaMultiTrackControl* GetTrackArea() const { return m_TrackArea; }
  TorvaTrackManager& GetTrackManager() const { return m_Tracks; }

  bool OnCommand(qrEvent& event) override;
  // The menu bar while the window is in front goes to the application.
  void OnMenuSelect(long result) override;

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
  void LoadTrackPreset(long index);

  TorvaTrackManager& m_Tracks;
  TorvaMultiTrackControl* m_TrackArea;
  std::unique_ptr<TorvaAnimWindowLink> m_Link;
  int m_TimeMarker = 0;
  bool m_Playing = false;
  bool m_Interacting = false;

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

  // ---- end of top bar and segment pane ----

  // ---- Transport, loop and path buttons, and the playback state (TorvaAnimWindowPlayback.cpp) ----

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

  // ---- end of transition panes ----
};
