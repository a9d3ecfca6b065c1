// qrWindow: the root class of the toolkit.
//
// Every window, dialog, panel, view and control is a qrWindow. The toolkit
// is retained-mode: each window keeps its rectangle (relative to its
// parent's top-left corner, y down), its parent, its children, background
// and state, and paints itself on request through OnPaint. Only a parentless
// window owns a platform window; its descendants draw into it, clipped to
// their own rectangles.
//
// Paint order and hit testing agree: children paint before their parent,
// earlier-registered siblings before later ones, and every painted window
// takes its area out of what later windows may paint, so the first
// registered of two overlapping siblings is the one on top, and it is the
// one a click finds.
//
// The child list owns nothing: a window that creates children deletes them
// in its own destructor, before this class's destructor runs.
#pragma once

#include "core/qrArrayClass.h"
#include "platform/quickdraw/QDRefs.h"
#include "platform/toolbox/Window.h"
#include "ui/toolkit/qrEventTypes.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRect.h"

class qrColor;
class qrDevice;
class qrDragCtl;
class qrEvent;
class qrPicture;

class qrWindow {
 public:
  static constexpr int kNameSize = 260;
  // The four-character code at the start of every window reference record.
  static constexpr uint32_t kRecordTag = ('h' << 24) | ('v' << 16) | ('n' << 8) | ' ';

  // The mask of event kinds the playback timer polls for: every kind
  // normally, all but update events while the animation editor plays.
  static long m_MasterEventMask;

  qrWindow(qrRect& rect, qrWindow* parent, const char* name, bool visible = true, bool modalDialog = false,
           bool documentWindow = false, bool noPlatformWindow = false, bool zoomBox = false);
  qrWindow(const qrWindow&) = delete;
  qrWindow& operator=(const qrWindow&) = delete;

  virtual long GetCopyPasteType() { return 0; }
  virtual ~qrWindow();
  virtual WindowRef GetPlatformWindow();
  virtual void ResetWindowInfo(qrRect& rect, qrWindow* parent);
  virtual void GetWinTypeName(char* buf);
  virtual void GetClientRect(qrRect& rect);
  virtual void GetWindowRect(qrRect& rect);
  virtual void SetWindowRect(qrRect& rect);
  virtual void GetWindowPos(long* x, long* y);
  virtual void GetWindowSize(long* w, long* h);
  virtual void InvalidateWindowRect();
  virtual void ValidateWindowRect(qrRect* rect);
  virtual void UpdateWindow();
  virtual void ForceWindowUpdate();
  virtual void MoveWindow(int x, int y);
  virtual void ResizeWindow(int w, int h);
  virtual void CenterTopWindow();
  virtual void CenterTopWindowHigher();
  virtual void CenterTopWindowLower();
  virtual void PlaceAt(int x, int y);
  virtual void SetBGBitmapID(long id);
  virtual void SendMessage(long senderID, long code, e_qrEventTypes type);
  virtual char* GetWindowName();
  virtual void SetWindowName(const char* name);
  virtual void Activate(bool) {}
  virtual void Deactivate() {}
  virtual void ShowWindow();
  virtual void HideWindow();
  virtual void OnMenuSelect(long) {}
  virtual bool OnCommand(qrEvent&) { return true; }
  virtual qrWindow* GetParentWindow() { return m_Parent; }
  virtual long GetCommandID() { return m_CommandID; }
  virtual long GetWindowCommandID() { return m_CommandID; }
  virtual void GetMinSize(qrPoint& p) { p.SetPoint(0, 0); }
  virtual void GetMaxSize(qrPoint& p) { p.SetPoint(0, 0); }
  // The deepest visible descendant under x, y (top-window coordinates).
  virtual qrWindow* FindChildWindow(long x, long y);
  virtual void DoHitTest() {}
  virtual qrWindow* GetMasterWindow();
  virtual bool DragTargetEnter(qrDragCtl* drag, const qrEvent& event);
  virtual bool DragTargetLeave(qrDragCtl* drag, const qrEvent& event);
  virtual bool DragTargetMove(qrDragCtl* drag, const qrEvent& event, bool& accepted);
  virtual bool DropTargetHit(qrDragCtl* drag, const qrEvent& event);
  virtual void GetWindowScreenRect(qrRect& rect) { GetWindowRectGlobal(&rect); }
  virtual void TranslateRectToNewCoords(qrRect& rect, qrWindow* other);
  virtual void TranslatePointToNewCoords(qrPoint& point, qrWindow* other);
  // p = this window's top-left minus other's: adding p to a point of this
  // window gives the point in other's coordinates.
  virtual void GetPointTranslationOffset(qrPoint& p, qrWindow* other);
  virtual bool OnSuspend(qrEvent& event);
  virtual bool OnResume(qrEvent&) { return true; }
  virtual bool OnCreate(qrEvent&) { return false; }
  virtual bool OnPaint(qrEvent& event);
  virtual bool OnEraseWindow(qrEvent&) { return true; }
  // True lets the close box delete the window.
  virtual bool OnDestroy(qrEvent&) { return true; }
  virtual bool OnResize(qrEvent&) { return true; }
  virtual bool OnMaximize(qrEvent&, qrRect&) { return true; }
  virtual bool OnDoubleClick(qrEvent&) { return true; }
  virtual bool OnMouseDown(qrEvent& event);
  virtual bool OnMouseUp(qrEvent&) { return true; }
  virtual bool OnMouseMove(qrEvent&) { return true; }
  virtual bool OnKeyDown(qrEvent&) { return false; }
  virtual bool OnKeyUp(qrEvent&) { return false; }
  virtual bool SendOtherMessage(qrEvent&) { return true; }
  virtual void DoWindowCreate();
  virtual void SetCommandID(long id) { m_CommandID = id; }
  virtual void SetBGPictureOffset(long x, long y);
  virtual void GetBGPictureOffset(long* x, long* y);
  virtual void SetBGColor(const qrColor& colour);
  virtual void OnIdle() {}
  virtual bool AcceptsFocus() { return false; }
  virtual void KillFocus() {}
  virtual void SetCapture();
  virtual void ReleaseCapture();
  virtual void Initialize();

  // The child list, in registration order.
  void RegisterChild(qrWindow* child);
  void UnregisterChild(qrWindow* child);
  long IterateChildren(long (*func)(qrWindow*, long), long param);
  bool HasChildren() const { return m_Children.count > 0; }
  int ChildCount() const { return m_Children.count; }
  qrWindow* ChildAt(int i) const { return i >= 0 && i < m_Children.count ? m_Children.data[i] : nullptr; }

  qrWindow* GetParent() const { return m_Parent; }
  qrWindow* FindTopParent();
  // Hidden itself or through an ancestor.
  bool IsHidden();
  qrWindow* FindFirstParentWithBG();
  // The rectangle in top-window coordinates.
  void GetWindowRectGlobal(qrRect* rect);
  // The paint pass: descendants (children first, in list order), then this
  // window, each clipped to what is still unpainted.
  void UpdateTopWindow(bool children);
  void DoWindowIdle();
  void SetTopWindowRect(bool children);
  qrWindow* GetCapturedWindow();
  void ClearCapturedWindow();
  void SetFocusWindow(qrWindow* w);
  qrWindow* GetFocusWindow();
  void SetInHideIter(bool on);
  bool GetInHideIter();
  void SetClipping(RgnHandle region);
  void SetOverrideClipping(RgnHandle region);
  RgnHandle GetClipping();
  void ResetPlatformWindow(WindowRef window, int x, int y);
  // Fills the client area with the background of the nearest window behind
  // this one that has a background picture; true when a picture was drawn.
  bool DrawTopParentBGToChild(qrDevice* device);
  // A 2-pixel black cross corner to corner: the look of a window or picture
  // button with nothing to show.
  void DrawPlaceholderCross(qrDevice& device);
  // Paints the client area in the plain window background, as dialogs
  // without a background picture look; false, as an OnPaint answers.
  bool PaintPlainBackground();

  // The port every window of this tree draws into.
  CGrafPtr GetPlatformPort();
  bool HasNoPlatformWindow() const { return m_NoPlatformWindow; }
  bool IsModalDialog() const { return m_ModalDialog; }
  bool IsCaptured() const { return m_Captured; }
  bool GetMoveWhilePressed() const { return m_MoveWhilePressed; }
  void SetMoveWhilePressed(bool on) { m_MoveWhilePressed = on; }
  qrPicture* GetBGPicture() const { return m_BGPicture; }
  const qrColor* GetBGColor() const { return m_BGColor; }

  static qrWindow* GetFrontWindow();
  static long GetScreenWidth();
  static long GetScreenHeight();

 protected:
  WindowRef m_PlatformWindow;
  qrWindow* m_Parent;
  long m_PlatformOffsetX, m_PlatformOffsetY;
  char m_Name[kNameSize];
  qrRect m_Rect;
  bool m_Captured;
  bool m_OwnsPlatformWindow;
  bool m_OwnsDialog;
  long m_CommandID;
  long m_BGBitmapID;
  qrPicture* m_BGPicture = nullptr;
  long m_BGOffsetX, m_BGOffsetY;
  bool m_ModalDialog;
  bool m_DocumentWindow;
  bool m_Hidden;
  bool m_NoPlatformWindow;
  bool m_Visible;
  bool m_MoveWhilePressed;
  bool m_ZoomBox;
  qrColor* m_BGColor;
  qrArrayClass<qrWindow*> m_Children;
  RgnHandle m_UpdateClip;
  RgnHandle m_OverrideClip = nullptr;
  qrWindow* m_FocusWindow;
  bool m_InHideIter;

 private:
  void ShowHideWalk(bool show);
  void PaintDescendants();
  void PlaceTopWindow(long x, long y);
  void DisposePlatformWindow();
  qrWindow* LastCapturedBelow();
  void ClearCaptureBelow();
};
