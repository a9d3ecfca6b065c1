// qrTimeline: the time ruler across the top of the track area. It keeps its
// own copy of the current frame, the frame range, the work area and the
// visible (zoomed) range, shows them with tick labels as frame numbers or
// timecode, and lets the user drag the current frame and the two work-area
// ends; a drag past an edge scrolls the view. After each step of a drag it
// reports to its parent, message 1 when the view moved and 0 otherwise; the
// parent reads the values back. Lanes and bars convert their positions to
// frames here so that everything shares one time scale.
#pragma once

#include <cstddef>

#include "ui/toolkit/qrControl.h"

class qrDevice;

class qrTimeline : public qrControl {
 public:
  // What a press took hold of.
  enum eGrab : int { eGrabNone = 0, eGrabCurrent = 1, eGrabWorkStart = 2, eGrabWorkEnd = 3 };
  // Room for any timecode FramesToTimecode writes.
  static constexpr size_t kTimecodeSize = 64;

  qrTimeline(const char* name, qrRect& rect, qrWindow* parent, long id, int value, int frameStart, int frameEnd,
             int workStart, int workEnd, int visibleStart, int visibleEnd, bool displayAsFrames, double fps,
             bool limitToRange);
  ~qrTimeline() override = default;

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;
  void DisableControl() override;
  void EnableControl() override;

  // Stored without a repaint: it only bounds how far a drag scrolls.
  virtual void SetFarthestFrame(int frame) { m_FarthestFrame = frame; }
  virtual int GetValue() { return m_Value; }
  virtual void SetValue(int frame);
  virtual bool GetDisplayAsFrames() { return m_DisplayAsFrames; }
  virtual void SetDisplayAsFrames(bool on);
  virtual double GetFPS() { return m_FPS; }
  virtual void SetFPS(double fps);
  virtual int GetFrameStart() { return m_FrameStart; }
  virtual void SetFrameStart(int frame);
  virtual int GetFrameEnd() { return m_FrameEnd; }
  virtual void SetFrameEnd(int frame);
  virtual int GetWorkspaceStart() { return m_WorkspaceStart; }
  virtual void SetWorkspaceStart(int frame);
  virtual int GetWorkspaceEnd() { return m_WorkspaceEnd; }
  virtual void SetWorkspaceEnd(int frame);
  virtual int GetVisibleStart() { return m_VisibleStart; }
  virtual void SetVisibleStart(int frame);
  virtual int GetVisibleEnd() { return m_VisibleEnd; }
  virtual void SetVisibleEnd(int frame);
  // Meaningful between a press and its release; 0 at rest.
  virtual int GetWhichGrab() { return m_WhichGrab; }
  // -1 zooms about the current frame.
  virtual void ZoomIn(int frame);
  virtual void ZoomOut(int frame);
  // The view becomes first .. last (the frame range when first is -1) and
  // the current frame is kept inside it.
  virtual void ZoomFit(int first, int last);
  virtual void DetermineWhichGrab();

  int GetFarthestFrame() const { return m_FarthestFrame; }
  int GetGrabOffset() const { return m_GrabOffset; }
  bool GetLimitToRange() const { return m_LimitToRange; }
  // The client rectangle less the border: frame positions are measured
  // from its left edge.
  void GetActiveFrame(qrRect& rect);
  // The frame under x (the control's coordinates), rounded to the nearest.
  int GetFrameFromPos(int x);
  // The same for x in a lane's coordinates, whose origin lies 5 pixels to
  // the right of the ruler's.
  int GetTrackFrameFromPos(int x) { return GetFrameFromPos(x + 5); }
  // The frame's offset from the active area's left edge.
  int GetPixelPos(int frame);
  // Writes the frame count's timecode ("ss:ff", "mm:ss:ff" or
  // "h:mm:ss:ff", always the last with forceHours) into text, which holds
  // size bytes; answers 0.
  int FramesToTimecode(int frames, char* text, bool forceHours, size_t size = kTimecodeSize);
  // The frames between two labelled ticks for q frames a label.
  static int LabelStep(int q, bool displayAsFrames, double fps);

 private:
  // Pixels a frame over the active area: 0 when it has no width, and an
  // empty view counts as one frame.
  double PixelsPerFrame();
  void ApplyMove(int n);
  void ClampViewAfterZoom();
  void DrawMarkers(qrDevice& device, const qrRect& active);
  void DrawTicks(qrDevice& device, const qrRect& active);

  int m_Value = 0;
  int m_FrameStart = 0, m_FrameEnd = 0;
  int m_WorkspaceStart = 0, m_WorkspaceEnd = 0;
  int m_VisibleStart = 0, m_VisibleEnd = 0;
  bool m_DisplayAsFrames = false;
  double m_FPS = 30.0;
  int m_FarthestFrame = 0;
  bool m_LimitToRange = false;
  long m_DownX = 0, m_DownY = 0, m_LastX = 0, m_LastY = 0;
  int m_WhichGrab = eGrabNone;
  int m_GrabOffset = 0;
};
