/*
 * Builds the track area's controls, keeps the rows laid out and turns the controls' commands into
 * changes of tracks. AddTrack puts a row's six controls at one index of six parallel lists, so
 * inserting, removing or moving a row must treat the lists alike. Row controls report through
 * OnCommand with a sub-identifier, which ApplyRowButton and SelectRowOf match back to a row; drags
 * over a column replay that same command for the rows they cross. Size changes run from ResizeTo
 * through LayOutBottom and SetupUI to SetVertPos, and the vertical scroll bar itself holds the
 * first visible row. The track manager is reached through the parent window and may be null.
 */
#include "app/AppStrings.h"
#include "ui/animation/TorvaMultiTrackControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/AnimTrack.h"
#include "app/api/VeskNames.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/undo/VeskUndo.h"
#include "core/UserAlerts.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventManager.h"
#include "scene/SceneX.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackPictureButtonControl.h"
#include "ui/animation/TorvaTrackTriPictureButtonControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/controls/TorvaMakeControl.h"
#include "ui/controls/TorvaParentPictureButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrScrollbar.h"

// Counting up from 1000 keeps sub-identifiers clear of the negative messages sent in their place,
// kPressBegins and the -1 given to SelectRowOf.
long TorvaMultiTrackControl::subIDCount = 1000;

namespace {

// Pictures of the area's own controls.
constexpr long kHeaderPictures[3] = {20460, 20461, 20462};
constexpr long kZoomOutOff = 20400, kZoomOutOn = 20401, kZoomInOff = 20402, kZoomInOn = 20403;
constexpr long kZoomFitOff = 20470, kZoomFitOn = 20471;
constexpr long kResizeBarPicture = 20424;
constexpr long kGripOff = 20425, kGripOn = 20426;
constexpr long kTwirlOff = 20427, kTwirlOn = 20428;
// The row buttons': visibility, solo, lock, and the camera track's neutral face.
constexpr long kVisOff = 20454, kVisOn = 20455;
constexpr long kSolo0 = 20457, kSolo1 = 20458, kSolo2 = 20459;
constexpr long kLockOff = 20452, kLockOn = 20453;
constexpr long kNeutral = 20466;
constexpr long kDetailsText = 268, kTimeText = 269;
constexpr int kZoomWidth = 25;
constexpr int kNameLeft = 65;
// 200 - 3 * 20 - 10 = 130, so a name cell runs from 65 to 195 and ends 5 pixels before the lanes.
constexpr int kNameWidth = TorvaMultiTrackControl::TextWidth - 3 * TorvaMultiTrackControl::TrackHeight - 10;
// The steps of 20 equal TrackHeight, so the three square buttons of a row stand edge to edge.
constexpr int kColumnX[3] = {5, 25, 45};
constexpr const char* kNameTaken = "That name already exists. Please choose another.";

// A picture button showing `off` at rest and over, `on` pressed and on.
qrPictureButton* makePictureButton(const char* what, qrRect rect, qrWindow* parent, long command, long off, long on) {
  auto* button = TorvaMakeControl<qrPictureButton>(what, rect, parent, command);
  button->SetOffPictureID(off);
  button->SetOverPictureID(off);
  button->SetOnPictureID(on);
  button->SetDownPictureID(on);
  return button;
}

void place(qrWindow* control, long x, long y, long width, long height) {
  qrRect rect(x, y, x + width, y + height);
  control->SetWindowRect(rect);
}

void showOrHide(qrWindow* control, bool show) {
  if (show)
    control->ShowWindow();
  else
    control->HideWindow();
}

}  // namespace

// The window has to exist before its client size is read and before it can be parent to the
// controls. Most controls get a provisional rectangle here; LayOutBottom and SetupUI at the end
// give them their real places.
TorvaMultiTrackControl::TorvaMultiTrackControl(const char* name, qrRect& rect, qrWindow* parent, int)
    : qrWindow(rect, parent, name) {
  DoWindowCreate();
  // These two lists share an element type and so fit one braced list; the other four each hold a
  // different type and are set by name.
  for (auto* list : {&m_VisButtons, &m_LockButtons}) list->step = 10;
  m_SoloButtons.step = m_NameCells.step = m_NameEditors.step = m_Lanes.step = 10;
  qrRect client;
  GetClientRect(client);
  const int width = static_cast<int>(client.Width()), height = static_cast<int>(client.Height());

  qrRect frameField(85, 2, 85 + 90, 2 + 22);
  m_CurrentFrame = TorvaMakeControl<qrEditField>("current frame", frameField, this, kCurrentFrame);
  qrRect ruler(0, 0, 1, TimelineHeight);
  m_Timeline = TorvaMakeControl<qrTimeline>("ruler", GetAppText(kTimeText, "Time"), ruler, this, kTimelineID, 0, 0, 300,
                                            0, 300, 0, 300, false, 30.0, false);
  // 29 - 20 - 6 = 3: the headings end 6 pixels above the first row.
  const int headerTop = kRowsTop - TrackHeight - 6;
  for (int i = 0; i < 3; ++i) {
    m_Headers[i] = makePictureButton("column heading",
                                     qrRect(kColumnX[i], headerTop, kColumnX[i] + TrackHeight, headerTop + TrackHeight),
                                     this, -1, kHeaderPictures[i], kHeaderPictures[i]);
    // A heading is a button for its picture's sake; it is disabled and carries command -1, which
    // OnCommand has no case for.
    m_Headers[i]->DisableControl();
  }
  qrRect vertical(0, 0, TrackScrollbarHeight, 1), horizontal(0, 0, 1, TrackScrollbarHeight);
  m_VertScroll = TorvaMakeControl<qrScrollbar>("vertical scroll bar", vertical, this, kVertScroll, true);
  m_HorzScroll =
      TorvaMakeControl<qrScrollbar>("horizontal scroll bar", horizontal, this, kHorzScroll, false, 0L, 10L, 0L);
  const qrRect zoom(0, 0, kZoomWidth, TrackScrollbarHeight);
  m_Zoom[0] = makePictureButton("zoom out", zoom, this, kZoomOut, kZoomOutOff, kZoomOutOn);
  m_Zoom[1] = makePictureButton("zoom in", zoom, this, kZoomIn, kZoomInOff, kZoomInOn);
  m_Zoom[2] = makePictureButton("zoom to fit", zoom, this, kZoomFit, kZoomFitOff, kZoomFitOn);
  m_ResizeBar = makePictureButton("resize bar", qrRect(0, 0, 1, TrackBarHeight), this, kResizeBar, kResizeBarPicture,
                                  kResizeBarPicture);
  qrRect grip(0, 0, TrackScrollbarHeight, TrackScrollbarHeight);
  m_CornerGrip = TorvaMakeControl<TorvaParentPictureButton>("corner grip", grip, this, kCornerGrip, false);
  m_CornerGrip->SetOffPictureID(kGripOff);
  m_CornerGrip->SetOverPictureID(kGripOff);
  m_CornerGrip->SetOnPictureID(kGripOn);
  m_CornerGrip->SetDownPictureID(kGripOn);
  m_Twirl = makePictureButton("twirl", qrRect(0, 0, 10, 10), this, kTwirl, kTwirlOff, kTwirlOn);
  m_Twirl->SetButtonOn();
  qrRect caption(0, 0, 50, 13);
  m_TwirlCaption = TorvaMakeControl<qrCaption>("twirl caption", caption, this, GetAppText(kDetailsText, "Details"));
  // SetupUI must come second: it replaces the provisional width LayOutBottom gives the resize bar.
  LayOutBottom(width, height);
  SetupUI();
}

TorvaMultiTrackControl::~TorvaMultiTrackControl() {
  // Deletes the controls of the rows but not their tracks, which belong to the scene. The lists
  // keep the stale pointers, so nothing may read them after this loop.
  for (int row = m_Lanes.count - 1; row >= 0; --row) DeleteRowControls(row);
  delete m_Timeline;
  delete m_CurrentFrame;
  for (qrPictureButton* header : m_Headers) delete header;
  delete m_VertScroll;
  delete m_HorzScroll;
  for (qrPictureButton* zoom : m_Zoom) delete zoom;
  delete m_ResizeBar;
  delete m_CornerGrip;
  delete m_Twirl;
  delete m_TwirlCaption;
}

TorvaTrackManager* TorvaMultiTrackControl::GetTrackManager() const {
  // Null when the parent is missing or is another kind of window, so callers test the result
  // before using it.
  auto* window = dynamic_cast<TorvaAnimWindow*>(m_Parent);
  return window ? &window->GetTrackManager() : nullptr;
}

// ---- layout ----

void TorvaMultiTrackControl::SetupUI() {
  qrRect client;
  GetClientRect(client);
  const long width = client.Width(), height = client.Height();
  // Frame f of the ruler's view lies at x 5 + p(f) of the ruler and at p(f)
  // of a lane: the ruler starts 5 to the left of the lanes, and its active
  // area, one pixel narrower than a lane, gives a lane showing n + 1 frames
  // over n + 1 pixels the same scale.
  const long laneWidth = std::max(width - TextWidth - TrackScrollbarHeight, 1L);
  place(m_Timeline, TextWidth - 5, 0, laneWidth + 11, TimelineHeight);
  place(m_ResizeBar, 0, height - TrackBarHeight, width, TrackBarHeight);
  if (TorvaTrackManager* tracks = GetTrackManager()) tracks->RecalcSegmentSizes(nullptr);
}

// Places the controls that hang on the bottom and right edges. It takes the size as arguments, and
// its callers run SetupUI afterwards for the ruler and the resize bar's true width.
void TorvaMultiTrackControl::LayOutBottom(int width, int height) {
  // At 5 rows ResizeTo makes the height 147 and this gives 125, exactly where the fifth row ends
  // (29 + 4 * 19 + 20).
  const int bottom = height - TrackScrollbarHeight - TrackBarHeight - 1;
  for (int i = 0; i < 3; ++i) place(m_Zoom[i], TextWidth + i * kZoomWidth, bottom, kZoomWidth, TrackScrollbarHeight);
  const int scrollLeft = TextWidth + 3 * kZoomWidth;
  // The bar takes what the zoom buttons leave, and the grip after it then ends at the right edge,
  // below the vertical scroll bar. The floor of 1 keeps the rectangle from turning inside out in a
  // narrow area.
  const int scrollWidth = std::max(width - TextWidth - TrackScrollbarHeight - 3 * kZoomWidth, 1);
  place(m_HorzScroll, scrollLeft, bottom, scrollWidth, TrackScrollbarHeight);
  place(m_CornerGrip, scrollLeft + scrollWidth, bottom, TrackScrollbarHeight, TrackScrollbarHeight);
  place(m_VertScroll, width - TrackScrollbarHeight, kRowsTop, TrackScrollbarHeight,
        std::max(height - TrackScrollbarHeight - TrackBarHeight - kRowsTop, 1));
  place(m_ResizeBar, 0, height - TrackBarHeight, 1024, TrackBarHeight);
  place(m_Twirl, 28, height - 18, 10, 10);
  place(m_TwirlCaption, 40, height - 18, 50, 13);
}

int TorvaMultiTrackControl::NumVisible(int height) {
  if (height < 1) {
    qrRect client;
    GetClientRect(client);
    height = static_cast<int>(client.Height());
  }
  // The fixed parts take 29 + 16 + 5 + 1 = 51 pixels. A height of 147 gives 96 / 19 = 5 rows. An
  // area shorter than one row can give 0 or less, which ResizeTo raises to 1.
  const int fit = (height - (kRowsTop + TrackScrollbarHeight + TrackBarHeight + 1)) / kRowPitch;
  // Up to three empty places may show below the last row: with one track, room for 5 rows still
  // answers 4.
  return std::min(fit, m_Lanes.count + 3);
}

// Places the visible rows from the top and hides the others, then stores the position in the
// scroll bar. The request is clamped so that the last row stays at the bottom: with 10 rows and 4
// shown, asking for 8 gives 6. It must run after every change of the lists, since it alone gives
// the rows their places.
void TorvaMultiTrackControl::SetVertPos(int first) {
  const int shown = NumVisible(-1);
  const int limit = m_Lanes.count - shown;
  first = std::min(first, limit);
  // A negative limit means there is more room than rows, so the list starts at row 0.
  if (limit < 0 || first < 0) first = 0;
  qrRect client;
  GetClientRect(client);
  const long laneWidth = std::max(client.Width() - TextWidth - TrackScrollbarHeight, 1L);
  long y = kRowsTop;
  for (int i = 0; i < m_Lanes.count; ++i) {
    qrWindow* buttons[3] = {m_VisButtons.data[i], m_SoloButtons.data[i], m_LockButtons.data[i]};
    if (i < first || i >= first + shown) {
      for (qrWindow* button : buttons) button->HideWindow();
      m_NameCells.data[i]->HideWindow();
      m_NameEditors.data[i]->HideWindow();
      m_Lanes.data[i]->HideWindow();
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      place(buttons[c], kColumnX[c], y, TrackHeight, TrackHeight);
      buttons[c]->ShowWindow();
    }
    place(m_NameCells.data[i], kNameLeft, y, kNameWidth, TrackHeight);
    place(m_NameEditors.data[i], kNameLeft, y, kNameWidth, TrackHeight);
    place(m_Lanes.data[i], TextWidth, y, laneWidth, TrackHeight);
    m_NameCells.data[i]->ShowWindow();
    m_Lanes.data[i]->ShowWindow();
    // A name editor left open is hidden by any scroll or resize. Its text is not applied here; it
    // stays in the control until CommitNames or SelectRowOf reads it.
    m_NameEditors.data[i]->HideWindow();
    // The pitch is one less than the height, so neighbouring rows share a border line.
    y += kRowPitch;
  }
  m_VertScroll->SetMinMaxPos(0, std::max(limit, 0), first);
  if (TorvaTrackManager* tracks = GetTrackManager()) tracks->HideAllDescriptions();
}

int TorvaMultiTrackControl::GetVertPos() { return static_cast<int>(m_VertScroll->GetPos()); }

// The range equals the number of rows that do not fit, or 0 when they all do; AutoScrollAt works
// out the last visible row from it.
int TorvaMultiTrackControl::GetVertRange() { return static_cast<int>(m_VertScroll->GetMax() - m_VertScroll->GetMin()); }

void TorvaMultiTrackControl::ResizeTo(int width, int rows) {
  rows = std::max(rows, 1);
  // The inverse of NumVisible: 5 rows give 29 + 95 + 16 + 5 + 2 = 147, which NumVisible turns back
  // into 5 with one pixel to spare.
  const int height = kRowsTop + kRowPitch * rows + TrackScrollbarHeight + TrackBarHeight + 2;
  qrRect rect;
  GetWindowRect(rect);
  if (width > 0) rect.SetRight(rect.Left() + width);
  rect.SetBottom(rect.Top() + height);
  // The window takes its new size first, because SetupUI and SetVertPos read the client rectangle
  // again.
  SetWindowRect(rect);
  LayOutBottom(static_cast<int>(rect.Width()), height);
  SetupUI();
  SetVertPos(GetVertPos());
  // The message carries the width as it was passed in, so it is -1 when DeleteTrack changes only
  // the height.
  if (m_Parent) m_Parent->SendMessage(kResized, width, eEventPlatform);
}

// Sets the scroll bars' ranges but moves no row. After a change in the number of rows SetVertPos
// has to run as well.
void TorvaMultiTrackControl::SetupInterface() {
  const int shown = NumVisible(-1);
  const long max = std::max(m_Lanes.count - shown, 0);
  m_VertScroll->SetMinMaxPos(0, max, std::min(m_VertScroll->GetPos(), max));
  if (TorvaTrackManager* tracks = GetTrackManager()) {
    const int farthest = tracks->GetFarthestFrame();
    const int visibleStart = tracks->GetVisibleFrameStart(), visibleEnd = tracks->GetVisibleFrameEnd();
    // Two seconds of empty time follow the farthest frame: 100 at 30 frames a second gives 160,
    // the 0.5 rounding to the nearest frame.
    int length = static_cast<int>(farthest + 2 * tracks->GetFrameRate() + 0.5);
    // When the view reaches past that end, the length grows to the view's end. A view of 50 to 200
    // then gives a range of 200 - 150 = 50, which still holds the start position 50.
    if (length <= visibleEnd) length = visibleEnd;
    m_Timeline->SetFarthestFrame(farthest);
    m_HorzScroll->SetMinMaxPos(0, length - (visibleEnd - visibleStart), visibleStart);
  }
  RedrawTracks();
}

void TorvaMultiTrackControl::EnableTwirly(bool enable) {
  showOrHide(m_Twirl, enable);
  showOrHide(m_TwirlCaption, enable);
}

// ---- rows ----

TorvaTrackControl* TorvaMultiTrackControl::AddTrack(AnimTrack* track) {
  // A null track is allowed: the row gets an empty name and ordinary buttons.
  const bool camera = track && track->trackType == AnimTrack::kCameraTrack;
  const char* name = track ? track->name() : "";
  qrRect cell(0, kRowsTop, TrackHeight, kRowsTop + TrackHeight);
  // Until every control of the row exists, a failure deletes those made.
  struct Made {
    TorvaTrackPictureButtonControl* vis = nullptr;
    TorvaTrackTriPictureButtonControl* solo = nullptr;
    TorvaTrackPictureButtonControl* lock = nullptr;
    TorvaTrackEditControl* nameCell = nullptr;
    qrEditField* editor = nullptr;
    TorvaTrackControl* lane = nullptr;
    // Clears the pointers without deleting anything, so that the destructor finds nulls once the
    // lists own the controls.
    void release() { *this = Made{}; }
    Made() = default;
    Made& operator=(const Made&) = default;
    ~Made() {
      delete lane;
      delete editor;
      delete nameCell;
      delete lock;
      delete solo;
      delete vis;
    }
  } made;
  made.vis =
      TorvaMakeControl<TorvaTrackPictureButtonControl>("visibility button", cell, this, kRowButton, subIDCount++);
  made.solo = TorvaMakeControl<TorvaTrackTriPictureButtonControl>("solo button", cell, this, kRowButton, subIDCount++);
  made.lock = TorvaMakeControl<TorvaTrackPictureButtonControl>("lock button", cell, this, kRowButton, subIDCount++);
  // A camera track has no visibility or solo to change. Its two buttons get just the neutral
  // picture, and ApplyRowButton answers them with a beep.
  if (camera) {
    made.vis->SetOffPictureID(kNeutral);
    made.solo->SetOffPictureID(kNeutral);
  } else {
    made.vis->SetOffPictureID(kVisOff);
    made.vis->SetOnPictureID(kVisOn);
    made.vis->SetButtonOn();
    made.solo->SetOffPictureID(kSolo0);
    made.solo->SetState1PictureID(kSolo1);
    made.solo->SetState2PictureID(kSolo2);
  }
  made.lock->SetOffPictureID(kLockOff);
  made.lock->SetOnPictureID(kLockOn);
  qrRect nameRect(kNameLeft, kRowsTop, kNameLeft + kNameWidth, kRowsTop + TrackHeight);
  made.nameCell = TorvaMakeControl<TorvaTrackEditControl>("name cell", nameRect, this, kNameCellPress, subIDCount++);
  made.nameCell->SetText(name);
  made.editor = TorvaMakeControl<qrEditField>("name editor", nameRect, this, kNameEditor);
  made.editor->SetText(name);
  qrRect laneRect(TextWidth, kRowsTop, TextWidth + 1, kRowsTop + TrackHeight);
  made.lane = TorvaMakeControl<TorvaTrackControl>("lane", laneRect, this, 0L, track, made.nameCell);
  made.lane->SetWindowName(name);
  // The controls still have provisional rectangles; they stay hidden until SetVertPos finds that
  // the row is in view and places it.
  for (qrWindow* control :
       std::initializer_list<qrWindow*>{made.vis, made.solo, made.lock, made.nameCell, made.editor, made.lane})
    control->HideWindow();

  // Each list takes the row after index at - 1.
  const int at = camera ? -1 : m_Lanes.count - 1;
  // For a camera track -1 puts the row in front of the others; otherwise the last index appends
  // it. All six inserts need the same value, or the lists would no longer describe the same rows.
  m_VisButtons.insert(made.vis, at);
  m_SoloButtons.insert(made.solo, at);
  m_LockButtons.insert(made.lock, at);
  m_NameCells.insert(made.nameCell, at);
  m_NameEditors.insert(made.editor, at);
  m_Lanes.insert(made.lane, at);
  TorvaTrackControl* lane = made.lane;
  made.release();
  // First the rows get their places, then the scroll ranges are set and the rows redrawn.
  SetVertPos(GetVertPos());
  SetupInterface();
  return lane;
}

void TorvaMultiTrackControl::DeleteRowControls(int row) {
  delete m_Lanes.data[row];
  delete m_NameEditors.data[row];
  delete m_NameCells.data[row];
  delete m_LockButtons.data[row];
  delete m_SoloButtons.data[row];
  delete m_VisButtons.data[row];
}

// Takes one row out of the six lists. Callers that remove several rows go from the last to the
// first, so the indexes still to come do not shift.
void TorvaMultiTrackControl::RemoveRow(int row, bool deleteTrack) {
  // The track is read before the lane that knows it is deleted.
  AnimTrack* track = m_Lanes.data[row]->GetTrack();
  DeleteRowControls(row);
  m_VisButtons.del(row, 1, false);
  m_SoloButtons.del(row, 1, false);
  m_LockButtons.del(row, 1, false);
  m_NameCells.del(row, 1, false);
  m_NameEditors.del(row, 1, false);
  m_Lanes.del(row, 1, false);
  // The track goes last, when no control of its row is left to refer to it. A track without a
  // scene is left alone.
  if (auto* scene = deleteTrack && track ? dynamic_cast<SceneX*>(track->scene()) : nullptr) scene->deleteMember(track);
}

void TorvaMultiTrackControl::DeleteTrack(TorvaTrackControl* lane) {
  TorvaTrackManager* tracks = GetTrackManager();
  if (lane) {
    if (tracks) tracks->ResetIfNecessary(lane, 0, 1000000);
    for (int row = m_Lanes.count - 1; row >= 0; --row)
      if (m_Lanes.data[row] == lane) {
        RemoveRow(row, true);
        break;
      }
  } else {
    // Resetting is a separate pass over every lane, selected or not, and it ends before the first
    // row is removed, while the lanes still exist.
    const int first = tracks ? tracks->GetFrameStart() : 0, last = tracks ? tracks->GetFrameEnd() : 0;
    for (int row = m_Lanes.count - 1; row >= 0; --row)
      if (tracks) tracks->ResetIfNecessary(m_Lanes.data[row], first, last);
    for (int row = m_Lanes.count - 1; row >= 0; --row)
      if (m_NameCells.data[row]->GetSelected()) RemoveRow(row, true);
  }
  SetVertPos(GetVertPos());
  SetupInterface();
  // NumVisible now counts fewer rows, so the area may shrink: with room for 8 rows and 3 tracks
  // left it becomes 6 rows high.
  ResizeTo(-1, NumVisible(-1));
}

// With false the tracks stay in their scene and just the rows go, so the rows can be built again
// from them.
void TorvaMultiTrackControl::DeleteAllTracks(bool deleteTracks) {
  for (int row = m_Lanes.count - 1; row >= 0; --row) RemoveRow(row, deleteTracks);
  m_VertScroll->SetMinMaxPos(0, 0, 0);
  SetupInterface();
}

// Dropping a row on itself or directly before its next neighbour changes nothing. Such calls and
// bad indexes return before the undo step is taken.
void TorvaMultiTrackControl::ReorderTracks(int from, int to, bool after) {
  if (from == to || (from == to - 1 && !after)) return;
  if (from < 0 || from >= m_Lanes.count || to < 0 || to >= m_Lanes.count) return;
  UndoStepOverTracks();
  // d is the index the row goes behind, counted once the row has been taken out. Moving 0 to after
  // 2 gives d = 1, since old row 2 has become 1; moving 3 to before 0 gives -1, the front.
  int d = to <= from ? to : to - 1;
  if (!after) --d;
  AnimTrack* track = m_Lanes.data[from]->GetTrack();
  if (auto* scene = track ? dynamic_cast<SceneX*>(track->scene()) : nullptr) {
    // The scene gets the same d as the lists, which is right just as long as rows and scene keep
    // the tracks in one order.
    scene->remove(track, SceneMember::kAnimTrack);
    scene->insert(track, SceneMember::kAnimTrack, d);
  }
  auto move = [from, d](auto& list) {
    auto* item = list.data[from];
    list.del(from, 1, false);
    list.insert(item, d);
  };
  move(m_VisButtons);
  move(m_SoloButtons);
  move(m_LockButtons);
  move(m_NameCells);
  move(m_NameEditors);
  move(m_Lanes);
  SetVertPos(GetVertPos());
}

TorvaTrackControl* TorvaMultiTrackControl::GetTrack(int index) const { return at(m_Lanes, index); }

void TorvaMultiTrackControl::GetTrackName(int index, char* text) const {
  if (!text) return;
  text[0] = 0;
  if (TorvaTrackEditControl* cell = GetNameCell(index)) cell->GetText(text);
}

bool TorvaMultiTrackControl::IsSubIDVis(long subId) const {
  for (int i = 0; i < m_VisButtons.count; ++i)
    if (m_VisButtons.data[i]->GetSubID() == subId) return true;
  return false;
}

void TorvaMultiTrackControl::RedrawTracks() {
  // The name editors are left out; they are hidden except while a name is being typed.
  for (int i = 0; i < m_Lanes.count; ++i) {
    for (qrWindow* control : std::initializer_list<qrWindow*>{
             m_VisButtons.data[i], m_SoloButtons.data[i], m_LockButtons.data[i], m_NameCells.data[i], m_Lanes.data[i]})
      control->ForceWindowUpdate();
  }
}

void TorvaMultiTrackControl::RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd) {
  // The frame range first: its setters pull the view in.
  m_Timeline->SetFrameStart(frameStart);
  m_Timeline->SetFrameEnd(frameEnd);
  m_Timeline->SetVisibleStart(visibleStart);
  m_Timeline->SetVisibleEnd(visibleEnd);
  for (int row = 0; row < m_Lanes.count; ++row)
    m_Lanes.data[row]->RecalcSegmentSizes(visibleStart, visibleEnd, frameStart, frameEnd);
}

void TorvaMultiTrackControl::ValidateSegments() {
  for (int row = 0; row < m_Lanes.count; ++row) m_Lanes.data[row]->ValidateSegments();
}

// ---- row drags ----

int TorvaMultiTrackControl::AutoScrollAt(int k, bool above, bool below) {
  const int first = GetVertPos();
  // Rows minus range is the number of rows in view: 10 rows with a range of 6 and first = 2 give 2
  // + 4 - 1 = 5. When everything fits, first is 0 and last is the final row, so neither test below
  // passes.
  const int last = first + (m_Lanes.count - GetVertRange()) - 1;
  if (k == first && k >= 1 && above) {
    SetVertPos(first - 1);
    return -1;
  }
  if (k == last && k != m_Lanes.count - 1 && below) {
    SetVertPos(first + 1);
    return 1;
  }
  return 0;
}

// Puts the row's button back to the state the pressed button had, then sends the ordinary button
// command, which advances it once. If the pressed button was on, a row ends off whether it was on
// or off before, and passing over it again does not flip it back.
void TorvaMultiTrackControl::ApplyDragState(int column, int row) {
  long subId;
  if (column == 1) {
    TorvaTrackTriPictureButtonControl* solo = m_SoloButtons.data[row];
    solo->SetState(static_cast<qrTriPictureButton::eTriButtonState>(m_RowDrag.soloBefore));
    subId = solo->GetSubID();
  } else {
    TorvaTrackPictureButtonControl* button = column == 0 ? m_VisButtons.data[row] : m_LockButtons.data[row];
    if (m_RowDrag.onBefore)
      button->SetButtonOn();
    else
      button->SetButtonOff();
    subId = button->GetSubID();
  }
  SendMessage(kRowButton, subId, eEventPlatform);
}

void TorvaMultiTrackControl::DragColumn(int column, long y, long& scrollOffset) {
  for (int k = 0; k < m_Lanes.count; ++k) {
    // d is the pointer's height within row k, derived from the pressed row. With row 2 pressed and
    // y = 45, row 4 gets 45 - 40 = 5 and is hit. scrollOffset adds the rows scrolled since the
    // press, as the pressed button's own coordinates know nothing of them.
    const long d = y + scrollOffset - (k - m_RowDrag.row) * TrackHeight;
    if (d > 0 && d < TrackHeight) {
      ApplyDragState(column, k);
      continue;
    }
    const int scrolled = AutoScrollAt(k, d<0, d> TrackHeight);
    scrollOffset += scrolled * TrackHeight;
    // Scrolling down brings row k + 1 into view under the drag, so it takes the state at once.
    if (scrolled > 0 && k + 1 < m_Lanes.count) ApplyDragState(column, k + 1);
  }
  if (TorvaTrackManager* tracks = GetTrackManager()) tracks->RedrawTracks(nullptr);
}

bool TorvaMultiTrackControl::MoveIsDue(uint32_t& last) {
  // A tick is a sixtieth of a second, about 16.6667 ms, so the gate opens after 12 ticks: from
  // tick 60 (1000 ms) it is shut at 71 (1183 ms) and open at 72 (1200 ms).
  const auto now = static_cast<uint32_t>(TickCount() * 16.6667);
  if (now - last < 200) return false;
  last = now;
  return true;
}

// ---- commands ----

void TorvaMultiTrackControl::UndoStepOverTracks() {
  // Has to be called before the tracks change. Without a track manager no undo step is taken.
  if (TorvaTrackManager* tracks = GetTrackManager()) VeskUndoAddModify(tracks->GetAnimTrackListAsSceneMembers(), false);
}

void TorvaMultiTrackControl::CloseEditor(int row) {
  qrEditField* editor = m_NameEditors.data[row];
  // The cell comes back just where an editor was open; showing it for every row would bring up
  // cells of rows scrolled out of view.
  if (!editor->IsHidden()) m_NameCells.data[row]->ShowWindow();
  editor->HideWindow();
}

// Renames the row's track and keeps lane, cell and track on the same name. Answers false when
// nothing was renamed: no track, an unchanged name, or a refused one.
bool TorvaMultiTrackControl::ApplyName(int row, const char* text) {
  TorvaTrackControl* lane = m_Lanes.data[row];
  AnimTrack* track = lane->GetTrack();
  // The unchanged name leaves here, before the search through the scene that the track itself
  // belongs to.
  if (!track || std::strcmp(text, track->name()) == 0) return false;
  auto* scene = dynamic_cast<SceneX*>(track->scene());
  // An empty name is refused with the same alert. Lane, cell and editor then go back to the
  // track's present name, so the refused text is not offered again at the next commit.
  if (!text[0] || (scene && VeskNameExists(scene, text, true))) {
    UserAlerts::show(kNameTaken);
    lane->SetWindowName(track->name());
    m_NameCells.data[row]->SetText(track->name());
    m_NameEditors.data[row]->SetText(track->name());
    return false;
  }
  lane->SetWindowName(text);
  m_NameCells.data[row]->SetText(text);
  track->rename(text);
  return true;
}

// Goes through every row, not just the one whose editor sent the command; rows with an unchanged
// name drop out in ApplyName. The undo step comes first so that it holds the old names.
void TorvaMultiTrackControl::CommitNames() {
  UndoStepOverTracks();
  for (int row = 0; row < m_Lanes.count; ++row) {
    CloseEditor(row);
    char text[kNameSize] = {};
    m_NameEditors.data[row]->GetText(text);
    ApplyName(row, text);
  }
  if (auto* window = dynamic_cast<TorvaAnimWindow*>(m_Parent)) window->SetupTrackMenu();
  RedrawTracks();
}

// Applies whatever the editors hold before the selection changes. With -1, which no row has, it
// does that and selects nothing.
void TorvaMultiTrackControl::SelectRowOf(long subId, bool extend) {
  for (int row = 0; row < m_Lanes.count; ++row) {
    CloseEditor(row);
    char text[kNameSize] = {};
    m_NameEditors.data[row]->GetText(text);
    ApplyName(row, text);
  }
  TorvaTrackManager* tracks = GetTrackManager();
  for (int row = 0; tracks && row < m_Lanes.count; ++row)
    if (m_NameCells.data[row]->GetSubID() == subId) {
      tracks->SelectTrack(m_Lanes.data[row], true, extend);
      break;
    }
}

// Looks for the identifier among the visibility, then the solo, then the lock buttons. Identifiers
// are unique, so at most one button acts; an unknown one does nothing.
void TorvaMultiTrackControl::ApplyRowButton(long subId) {
  TorvaTrackManager* tracks = GetTrackManager();
  auto isCamera = [this](int row) {
    AnimTrack* track = m_Lanes.data[row]->GetTrack();
    return track && track->trackType == AnimTrack::kCameraTrack;
  };
  for (int row = 0; row < m_Lanes.count; ++row) {
    TorvaTrackPictureButtonControl* vis = m_VisButtons.data[row];
    if (vis->GetSubID() != subId) continue;
    if (isCamera(row)) {
      SysBeep(1);
      return;
    }
    vis->ToggleOnOffState();
    const bool shown = vis->IsButtonOn();
    // The manager's values run opposite to the button: 0 for visible, 1 for hidden. SetLock below
    // is the same, with 0 for a lock that is on.
    if (tracks) tracks->SetVis(m_Lanes.data[row], shown ? 0 : 1);
    // A hidden row cannot stay solo, so its solo button is switched off too. The solo branch keeps
    // the same rule by refusing a row whose visibility is off.
    if (!shown) {
      m_SoloButtons.data[row]->SetState(qrTriPictureButton::eStateOff);
      m_SoloButtons.data[row]->UpdateWindow();
      if (tracks) tracks->SetSolo(m_Lanes.data[row], 1);
    }
    return;
  }
  for (int row = 0; row < m_Lanes.count; ++row) {
    TorvaTrackTriPictureButtonControl* solo = m_SoloButtons.data[row];
    if (solo->GetSubID() != subId) continue;
    if (isCamera(row) || !m_VisButtons.data[row]->IsButtonOn()) {
      SysBeep(1);
      return;
    }
    solo->ToggleState();
    solo->UpdateWindow();
    // Indexed by the button's state: state 0 becomes 1, state 1 becomes 0 and state 2 stays 2. The
    // 1 for off matches the value passed when a row is hidden.
    constexpr int kSoloOfState[3] = {1, 0, 2};
    if (tracks) tracks->SetSolo(m_Lanes.data[row], kSoloOfState[solo->GetState()]);
    return;
  }
  for (int row = 0; row < m_Lanes.count; ++row) {
    TorvaTrackPictureButtonControl* lock = m_LockButtons.data[row];
    if (lock->GetSubID() != subId) continue;
    // A lock value of 2 cannot be changed from here; the button keeps its state.
    if (tracks && tracks->GetLock(m_Lanes.data[row]) == 2) return;
    lock->ToggleOnOffState();
    if (tracks) tracks->SetLock(m_Lanes.data[row], lock->IsButtonOn() ? 0 : 1);
    return;
  }
}

// Moves the ruler part being dragged to a snap point. The points are collected anew on every call,
// before SnapTime is asked, and a setter runs just when the snapped frame differs from the present
// one.
void TorvaMultiTrackControl::SnapRuler() {
  TorvaTrackManager* tracks = GetTrackManager();
  if (!tracks) return;
  const int value = m_Timeline->GetValue();
  switch (m_Timeline->GetWhichGrab()) {
    case qrTimeline::eGrabWorkStart: {
      tracks->CollectSnapPoints(value, true, false, nullptr);
      const int s = tracks->SnapTime(m_Timeline->GetWorkspaceStart());
      if (s != m_Timeline->GetWorkspaceStart()) m_Timeline->SetWorkspaceStart(s);
      break;
    }
    case qrTimeline::eGrabWorkEnd: {
      tracks->CollectSnapPoints(value, true, false, nullptr);
      const int s = tracks->SnapTime(m_Timeline->GetWorkspaceEnd());
      if (s != m_Timeline->GetWorkspaceEnd()) m_Timeline->SetWorkspaceEnd(s);
      break;
    }
    case qrTimeline::eGrabCurrent: {
      tracks->CollectSnapPoints(value, false, false, nullptr);
      const int s = tracks->SnapTime(value);
      if (s != value) m_Timeline->SetValue(s);
      break;
    }
    default: break;
  }
  m_VertScroll->UpdateControl();
  m_HorzScroll->UpdateControl();
}

bool TorvaMultiTrackControl::OnCommand(qrEvent& event) {
  TorvaTrackManager* tracks = GetTrackManager();
  switch (event.m_SenderID) {
    case kTimelineID:
      // Snapping comes before the redraw, so the rows are drawn for the snapped frame.
      if (qrEvent::IsShiftDown()) SnapRuler();
      if (event.m_Message == 1 && tracks) tracks->RedrawTracks(nullptr);
      break;
    case kRedrawRows:
      if (tracks) tracks->RedrawTracks(nullptr);
      break;
    case kOpenNameEditor:
      for (int row = 0; row < m_Lanes.count; ++row) {
        qrEditField* editor = m_NameEditors.data[row];
        // The message is the sub-identifier of the name cell to edit. Editors open in other rows
        // close without their text being applied; it is read at the next commit.
        if (m_NameCells.data[row]->GetSubID() == event.m_Message) {
          m_NameCells.data[row]->HideWindow();
          editor->ShowWindow();
          SetFocusWindow(editor);
          // The editor is handed a made-up press at its corner, as though the user had clicked in
          // it, since the real click went to the name cell.
          qrEvent press(editor, nullptr, Point{0, 0}, 0, eEventMouseDown);
          editor->OnMouseDown(press);
        } else if (!editor->IsHidden()) {
          m_NameCells.data[row]->ShowWindow();
          editor->HideWindow();
        }
      }
      break;
    case kNameEditor: CommitNames(); break;
    case kNameCellPress: SelectRowOf(event.m_Message, qrEvent::IsShiftDown()); break;
    case kRowButton:
      // Pending names are applied before any button acts, and -1 leaves the selection as it is.
      SelectRowOf(-1, false);
      // The press announces itself before the button's own identifier arrives, so the undo step
      // holds the state before the change. Rows crossed by a drag send their identifiers alone and
      // add no further steps.
      if (event.m_Message == kPressBegins)
        UndoStepOverTracks();
      else
        ApplyRowButton(event.m_Message);
      break;
    default: break;
  }
  return m_Parent ? m_Parent->OnCommand(event) : true;
}

// ---- the corner grip's drag ----

bool TorvaMultiTrackControl::OnMouseDown(qrEvent& event) {
  // The start values are kept for any press; just a press on the grip turns the moves that follow
  // into a resize.
  m_PressX = event.m_Point.x();
  m_PressY = event.m_Point.y();
  m_PressRows = m_LastRows = NumVisible(-1);
  qrRect client;
  GetClientRect(client);
  m_PressWidth = static_cast<int>(client.Width());
  if (event.m_Target == m_CornerGrip) {
    m_Resizing = true;
    m_CornerGrip->SetButtonOn();
  }
  return true;
}

bool TorvaMultiTrackControl::OnMouseMove(qrEvent& event) {
  if (!m_Resizing) return true;
  // Measured from the press and not from the last move, so rounding errors do not add up. Starting
  // at 4 rows, 30 pixels down give 4 + 1.58 + 0.5, cut to 6; 30 pixels up give 2.
  int rows = static_cast<int>(m_PressRows + (event.m_Point.y() - m_PressY) / static_cast<double>(kRowPitch) + 0.5);
  const int width = std::max<int>(kMinDragWidth, static_cast<int>(event.m_Point.x() - m_PressX + m_PressWidth));
  qrRect client;
  GetClientRect(client);
  // A move that changes neither rows nor width is skipped, which spares a full layout; one above
  // the first row is ignored.
  if (rows < 1 || (rows == m_LastRows && width == client.Width())) return true;
  rows = std::min(rows, m_Lanes.count + 3);
  m_LastRows = rows;
  ResizeTo(width, rows);
  return true;
}

// Runs for any release in the area, whether or not the grip was being dragged.
bool TorvaMultiTrackControl::OnMouseUp(qrEvent&) {
  m_Resizing = false;
  m_CornerGrip->SetButtonOff();
  return true;
}
