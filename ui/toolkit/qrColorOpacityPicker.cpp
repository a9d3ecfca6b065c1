/*
 * Draws and runs a compound picker holding one colour as hue, saturation and darkness fractions,
 * plus a transparency fraction, each in 0 to 1. Mouse drags, typed numbers and dropper picks
 * update those fractions through SetColor or SetOpacity, which rewrite the number fields, choose
 * the active part, discard the cached pictures and request a repaint. OnPaint rebuilds whichever
 * pictures are missing and lays the frames and markers over them. Arrow clicks take another path:
 * they only record a channel and step for the parent to apply. The children must exist before
 * SetType, SetColor or SetOpacity runs, because all three write to them.
 */
#include "ui/toolkit/qrColorOpacityPicker.h"

#include <algorithm>
#include <cstdio>

#include "core/Failure.h"
#include "platform/memory/MemoryManager.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/Cursors.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrDropper.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrShapes.h"

namespace {

// The pictures of the small arrows: up off and down, down off and down.
constexpr long kUpOff = 20760, kUpDown = 20761, kDownOff = 20762, kDownDown = 20763;
// Sender ids: the dropper, then field, up and down arrow of each channel.
constexpr long kDropperID = 1;
// Channel i owns ids 2 + 3i (field), 3 + 3i (up) and 4 + 3i (down), so the four channels cover 2
// to 13. OnCommand recovers channel and part by dividing by 3, so CreateChildren must keep this
// numbering.
constexpr long kFirstFieldID = 2;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Expects a fraction already within 0 to 1 and truncates: 0.5 gives 32767.
unsigned short toLevel(double fraction) { return static_cast<unsigned short>(fraction * 65535.0); }

template <class T>
T* made(T* child) {
  if (!child) throw Failure::allocation("colour picker part");
  return child;
}

// A w x h 32-bit picture whose pixels the caller fills; an allocation
// Failure is thrown when it cannot be made.
qrPicture* newRendering(int w, int h) {
  // Sizes below 1 are raised to 1, so a picker too small for its layout still gets a picture to
  // draw.
  auto* picture = new qrPicture(std::max(w, 1), std::max(h, 1), 0);
  if (!picture->HasBuffer()) {
    delete picture;
    throw Failure::allocation("colour picker rendering");
  }
  return picture;
}

// Fills the picture pixel by pixel with what colourAt answers (8-bit levels).
template <class ColourAt>
void fillRendering(qrPicture& picture, ColourAt colourAt) {
  // Pixel pointers are taken only between the lock and the unlock. Each pixel is four bytes, 0xFF
  // and then red, green and blue; colourAt must answer with levels of 0 to 255, since the casts
  // keep just the low byte.
  picture.LockQrPixels();
  for (long y = 0; y < picture.GetHeight(); ++y)
    for (long x = 0; x < picture.GetWidth(); ++x) {
      unsigned char* p = picture.GetPtrToDIBBits(x, y);
      const RGBColor c = colourAt(x, y);
      p[0] = 0xFF;
      p[1] = static_cast<unsigned char>(c.red);
      p[2] = static_cast<unsigned char>(c.green);
      p[3] = static_cast<unsigned char>(c.blue);
    }
  picture.UnlockQrPixels();
}

// The 8-bit levels of an HSV colour given in 16-bit parts.
RGBColor hsvLevels(unsigned short h, unsigned short s, unsigned short v) {
  // Dividing by 257 maps 16 bits onto 8 exactly at both ends: 65535 / 257 is 255, and 32768 / 257
  // truncates to 127.
  const qrColor c(h, s, v, qrColor::eHSV);
  return RGBColor{static_cast<unsigned short>(c.R() / 257), static_cast<unsigned short>(c.G() / 257),
                  static_cast<unsigned short>(c.B() / 257)};
}

// A fraction of (value - origin) over (extent - 1), limited to [0, 1].
double fractionAlong(long value, long origin, long extent) {
  // Dividing by extent - 1 lets the last pixel reach exactly 1. With origin 8 and extent 101,
  // value 58 gives 50 / 100 = 0.5, and a pointer dragged out to 3 is held at 0. An extent of 1 or
  // less gives 0 instead of dividing by zero.
  return extent > 1 ? clamp01(static_cast<double>(value - origin) / (extent - 1)) : 0.0;
}

// Spreads y / (n - 1) over 0..1; a single row or column is 0.
double along(long i, long n) { return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0; }

// An active part gets two nested black frames, an inactive one a single grey frame.
void frameInside(qrDevice& device, qrRect r, bool active) {
  qrBrush brush = active ? qrBrush(0, 0, 0) : qrBrush(0x8888, 0x8888, 0x8888);
  device.FrameRect(r, brush);
  if (!active) return;
  r.Inset(1, 1);
  device.FrameRect(r, brush);
}

}  // namespace

qrColorOpacityPicker::qrColorOpacityPicker(qrRect& rect, qrWindow* parent, long commandId, long spinMessageId)
    : qrControl(rect, parent, "", commandId) {
  // The pointers must be null before anything can delete or test them. The spin message id is
  // stored afterwards because ResetFields zeroes it.
  ResetFields();
  m_SpinMessageID = spinMessageId;
  DoWindowCreate();
  // Layout works with the shortened height, which leaves the removed strip for the number row. A
  // height of 123 becomes 100: the field then ends at 92 and the number fields run from 98 to 115.
  rect.SetHeight(rect.Height() - 23, qrRect::eHeightPinTop);
  Layout(rect.Width(), rect.Height());
  CreateChildren();
  SetType(0);
}

qrColorOpacityPicker::~qrColorOpacityPicker() {
  DeleteRenderings();
  for (qrCaption*& caption : m_Captions) delete caption;
  for (Channel& c : m_Channels) {
    delete c.field;
    delete c.up;
    delete c.down;
  }
  // The dropper was given the swatch when it was made, so it goes first.
  delete m_Dropper;
  delete m_Swatch;
}

void qrColorOpacityPicker::Initialize() {
  qrControl::Initialize();
  ResetFields();
}

// Pointers are overwritten, not deleted, so the picker must own no pictures or children at this
// point. The rectangles are left alone; Layout sets them.
void qrColorOpacityPicker::ResetFields() {
  m_Type = 0;
  m_SpinMessageID = 0;
  m_SpinChannel = eSpinNone;
  m_SpinStep = 0;
  m_SpectrumRendering = m_FieldRendering = m_OpacityRendering = nullptr;
  std::fill(std::begin(m_Captions), std::end(m_Captions), nullptr);
  m_Swatch = nullptr;
  m_Dropper = nullptr;
  for (Channel& c : m_Channels) c = Channel{};
  m_DragPart = eDragNone;
  m_ColorActive = m_OpacityActive = false;
  m_Hue = m_Transparency = m_Saturation = m_Darkness = 0;
}

// For W = 200 and H = 100 the band is (8, 8, 192, 20), the field (8, 26, 148, 92) and the strip
// (154, 26, 192, 92), as left, top, right, bottom. The band's and strip's hit rectangles reach out
// to the control's edges, so the arrows drawn in the margins can be grabbed too.
void qrColorOpacityPicker::Layout(long W, long H) {
  m_SpectrumRect = qrRect(8, 8, W - 8, H / 5);
  m_SpectrumHitRect = qrRect(0, 0, W, H / 5);
  m_FieldRect = qrRect(8, m_SpectrumRect.Bottom() + 6, 13 * W / 16 - 14, H - 8);
  m_FieldHitRect = m_FieldRect;
  m_OpacityRect = qrRect(m_FieldRect.Right() + 6, m_SpectrumRect.Bottom() + 6, W - 8, H - 8);
  m_OpacityHitRect = qrRect(m_FieldRect.Right() + 6, m_SpectrumRect.Bottom() - 2, W, H);
}

void qrColorOpacityPicker::CreateChildren() {
  const long c = (m_FieldRect.Left() + m_FieldRect.Right()) / 2, y0 = m_FieldRect.Bottom();
  const long stripLeft = m_OpacityRect.Left();
  auto at = [](long l, long t, long w, long h) { return qrRect(l, t, l + w, t + h); };

  // The swatch sits outside the visible area and serves as the dropper's colour store; OnCommand
  // reads the pick from it.
  qrRect r = at(-100, -100, 26, 20);
  m_Swatch = made(new qrColorControl(r, this, "", kDropperID, qrColor(qrColor::eUIWhite)));
  r = at(8, y0 + 4, 20, 20);
  m_Dropper = made(new qrDropper(r, this, kDropperID, m_Swatch));

  // Caption, field and arrows of each channel, left edge relative to c
  // (the alpha channel's to the strip).
  const long lefts[4] = {c - 74, c - 14, c + 46, stripLeft - 1};
  const char* titles[4] = {"R", "G", "B", "A"};
  for (int i = 0; i < 4; ++i) {
    // Ids step by 3 per channel: field, up arrow, down arrow.
    const long left = lefts[i], id = kFirstFieldID + 3 * i;
    r = at(left, y0 + 8, i == 3 ? 9 : 10, 15);
    m_Captions[i] = made(new qrCaption(r, this, titles[i], qrCaption::eSmallFont, 1, nullptr, true));
    r = at(left + 10, y0 + 6, 27, 17);
    m_Channels[i].field = made(new qrEditField(r, this, id, true));
    const long arrowLeft = left + 36;
    r = at(arrowLeft, y0 + 6, 14, 9);
    m_Channels[i].up = made(new qrPictureButton(r, this, id + 1, qrDragCtl::eDragNothing));
    r = at(arrowLeft, y0 + 14, 14, 9);
    m_Channels[i].down = made(new qrPictureButton(r, this, id + 2, qrDragCtl::eDragNothing));
    m_Channels[i].up->SetOffPictureID(kUpOff);
    m_Channels[i].up->SetDownPictureID(kUpDown);
    m_Channels[i].down->SetOffPictureID(kDownOff);
    m_Channels[i].down->SetDownPictureID(kDownDown);
  }
}

void qrColorOpacityPicker::DeleteRenderings() {
  delete m_SpectrumRendering;
  delete m_FieldRendering;
  delete m_OpacityRendering;
  m_SpectrumRendering = m_FieldRendering = m_OpacityRendering = nullptr;
}

// Shows 16-bit parts as 0 to 255, the reverse of the multiplication by 257 in ReadFields. A type
// other than 0 or 1 leaves the fields as they are.
void qrColorOpacityPicker::WriteColorFields(const qrColor& colour) {
  unsigned short parts[3] = {colour.R(), colour.G(), colour.B()};
  if (m_Type == 1) parts[0] = colour.H(), parts[1] = colour.S(), parts[2] = colour.V();
  if (m_Type != 0 && m_Type != 1) return;
  for (int i = 0; i < 3; ++i) m_Channels[i].field->SetInt(parts[i] / 257);
}

// The flags say which stored fractions the colour may replace. A grey has no meaningful hue, so
// passing setHue as false keeps the band's marker where it was. The fields are written from the
// colour in either case, and the colour part becomes the active one.
void qrColorOpacityPicker::SetColor(qrColor colour, bool setHue, bool setSaturationValue) {
  if (setHue) m_Hue = colour.H() / 65535.0;
  if (setSaturationValue) {
    m_Saturation = colour.S() / 65535.0;
    // Darkness is the inverse of value, so it grows downwards like the field's y axis.
    m_Darkness = 1.0 - colour.V() / 65535.0;
  }
  WriteColorFields(colour);
  UpdateAllRenderings(true, false);
  UpdateControl();
}

qrColor qrColorOpacityPicker::GetColor() const {
  return qrColor(toLevel(m_Hue), toLevel(m_Saturation), toLevel(1.0 - m_Darkness), qrColor::eHSV);
}

// Makes opacity the active part, which empties the colour fields and disables the dropper. An
// opacity of 0.25 is stored as transparency 0.75 and shown as 63, truncated from 63.75.
void qrColorOpacityPicker::SetOpacity(double a) {
  m_Transparency = clamp01(1.0 - a);
  // Shown as given, not limited; only kept within what the field can hold.
  m_Channels[3].field->SetInt(static_cast<int>(std::clamp(a * 255, -1e9, 1e9)));
  UpdateAllRenderings(false, true);
  UpdateControl();
}

void qrColorOpacityPicker::SetType(int t) {
  m_Type = t;
  const char* rgb[3] = {"R", "G", "B"};
  const char* hsv[3] = {"H", "S", "V"};
  if (t == 0 || t == 1)
    for (int i = 0; i < 3; ++i) m_Captions[i]->SetCaption(t == 0 ? rgb[i] : hsv[i]);
  // The numbers have to be rewritten in the new model. While colour is inactive its fields stay
  // empty, and calling SetColor would wrongly activate it.
  if (m_ColorActive) SetColor(GetColor(), true, true);
}

// Every picture depends on which part is active, so all three are dropped here and rebuilt by the
// next OnPaint. Requesting that repaint is left to the caller.
void qrColorOpacityPicker::UpdateAllRenderings(bool colourActive, bool opacityActive) {
  m_ColorActive = colourActive;
  m_OpacityActive = opacityActive;
  if (colourActive) {
    m_Dropper->EnableControl();
  } else {
    m_Dropper->DisableControl();
    for (int i = 0; i < 3; ++i) m_Channels[i].field->SetText("");
  }
  if (!opacityActive) m_Channels[3].field->SetText("");
  DeleteRenderings();
}

// Drops just the saturation and brightness picture, the one that depends on the hue.
void qrColorOpacityPicker::UpdateColorFieldRendering() {
  delete m_FieldRendering;
  m_FieldRendering = nullptr;
}

void qrColorOpacityPicker::RecreateSpectrumRendering(int w, int h) {
  // The old picture is deleted and the pointer cleared before newRendering, which may throw; the
  // member is then null rather than dangling. The other two Recreate methods keep the same order.
  delete m_SpectrumRendering;
  m_SpectrumRendering = nullptr;
  qrPicture* picture = newRendering(w, h);
  // When inactive, the band is drawn at about a quarter of full saturation. Hue runs from 0 at the
  // left to 65535, a full turn, at the right, so both ends show the same hue.
  const unsigned short saturation = m_ColorActive ? 0xFFFF : 0x3FFF;
  fillRendering(*picture, [&](long x, long) { return hsvLevels(toLevel(along(x, w)), saturation, 0xFFFF); });
  m_SpectrumRendering = picture;
}

void qrColorOpacityPicker::RecreateColorFieldRendering(int w, int h) {
  UpdateColorFieldRendering();
  qrPicture* picture = newRendering(w, h);
  fillRendering(*picture, [&](long x, long y) {
    // Saturation grows to the right and value falls downwards, matching how OnMouseMove turns a
    // point into fractions. The inactive picture ignores the stored hue and keeps saturation at
    // 0.25 or less and value at 0.75 or more, which gives a pale wash.
    const double s = along(x, w), v = 1.0 - along(y, h);
    if (m_ColorActive) return hsvLevels(toLevel(m_Hue), toLevel(s), toLevel(v));
    return hsvLevels(0, toLevel(s * 0.25), toLevel(0.75 + 0.25 * v));
  });
  m_FieldRendering = picture;
}

void qrColorOpacityPicker::RecreateOpacityRendering(int w, int h) {
  delete m_OpacityRendering;
  m_OpacityRendering = nullptr;
  qrPicture* picture = newRendering(w, h);
  fillRendering(*picture, [&](long x, long y) {
    const double t = along(y, h), a = 1.0 - t;
    unsigned short grey;
    if (!m_OpacityActive) {
      // The inactive strip fades only slightly, from 255 at the top to 191 at the bottom.
      grey = static_cast<unsigned short>((1.0 - 0.25 * t) * 255);
    } else if (y == 0) {
      grey = 255;
    } else {
      // White is blended over a checkerboard of 4-pixel cells according to opacity. Halfway down,
      // a is 0.5 and the two cell greys become 159 and 143; at the bottom only the bare 0x40 and
      // 0x20 remain.
      const double checker = (x / 4 + y / 4) % 2 == 0 ? 0x40 : 0x20;
      grey = static_cast<unsigned short>(a * 255 + (1.0 - a) * checker);
    }
    return RGBColor{grey, grey, grey};
  });
  m_OpacityRendering = picture;
}

void qrColorOpacityPicker::PaintTopArrow(qrDevice&, int x, int y, bool pressed) {
  const RGBColor fill = qrShapes::Grey(pressed ? 0xC8C8 : 0xE1E1);
  // The tip is at (x, y) and the rows widen upwards from 1 to 11 pixels. The outline repeats its
  // first point to close the triangle.
  for (int k = 0; k <= 5; ++k) qrShapes::Line(x - k, y - k, x + k, y - k, fill);
  const long outline[] = {x - 5, y - 5, x + 5, y - 5, x, y, x - 5, y - 5};
  qrShapes::Polyline(outline, 4, qrShapes::Grey(0));
  qrShapes::Line(x + 5, y - 4, x + 1, y, qrShapes::Grey(0x8888));
}

void qrColorOpacityPicker::PaintSideArrow(qrDevice&, int x, int y, bool pressed) {
  const RGBColor fill = qrShapes::Grey(pressed ? 0xC8C8 : 0xE1E1);
  // The same triangle turned sideways: the tip at (x, y) points left and the columns widen to the
  // right.
  for (int k = 0; k <= 5; ++k) qrShapes::Line(x + k, y - k, x + k, y + k, fill);
  const long outline[] = {x + 5, y - 5, x + 5, y + 5, x, y, x + 5, y - 5};
  qrShapes::Polyline(outline, 4, qrShapes::Grey(0));
  qrShapes::Line(x + 6, y - 4, x + 6, y + 6, qrShapes::Grey(0x8888));
}

bool qrColorOpacityPicker::OnPaint(qrEvent&) {
  // Everything is composed offscreen and copied once at the end. Background, pictures, frames and
  // markers must be drawn in that order, since each covers the one before.
  qrOffscreenDevice device(this);
  DrawTopParentBGToChild(&device);
  if (!m_SpectrumRendering)
    RecreateSpectrumRendering(static_cast<int>(m_SpectrumRect.Width()), static_cast<int>(m_SpectrumRect.Height()));
  if (!m_FieldRendering)
    RecreateColorFieldRendering(static_cast<int>(m_FieldRect.Width()), static_cast<int>(m_FieldRect.Height()));
  if (!m_OpacityRendering)
    RecreateOpacityRendering(static_cast<int>(m_OpacityRect.Width()), static_cast<int>(m_OpacityRect.Height()));
  m_SpectrumRendering->DrawToDevice(&device, m_SpectrumRect.Left(), m_SpectrumRect.Top());
  m_FieldRendering->DrawToDevice(&device, m_FieldRect.Left(), m_FieldRect.Top());
  m_OpacityRendering->DrawToDevice(&device, m_OpacityRect.Left(), m_OpacityRect.Top());

  frameInside(device, m_SpectrumRect, m_ColorActive);
  frameInside(device, m_FieldRect, m_ColorActive);
  frameInside(device, m_OpacityRect, m_OpacityActive);
  if (m_ColorActive) {
    // The offset of 1 and the width less 3 keep the tip within the band's frame: with left 8 and
    // width 184, hue 0 lands on 9 and hue 1 on 190. The opacity arrow uses the same rule
    // vertically.
    const int x = static_cast<int>(m_SpectrumRect.Left() + 1 + (m_SpectrumRect.Width() - 3) * m_Hue);
    PaintTopArrow(device, x, static_cast<int>(m_SpectrumRect.Top() - 1), m_DragPart == eDragSpectrum);
  }
  if (m_OpacityActive) {
    const int y = static_cast<int>(m_OpacityRect.Top() + 1 + (m_OpacityRect.Height() - 3) * m_Transparency);
    PaintSideArrow(device, static_cast<int>(m_OpacityRect.Right()), y, m_DragPart == eDragOpacity);
  }
  if (m_ColorActive) {
    const long x = static_cast<long>(m_FieldRect.Left() + m_FieldRect.Width() * m_Saturation);
    const long y = static_cast<long>(m_FieldRect.Top() + m_FieldRect.Height() * m_Darkness);
    qrShapes::FrameArc(qrRect(x - 5, y - 5, x + 6, y + 6), 0, 360, qrShapes::Grey(0));
  }
  device.DrawToDevice(&device);
  // The children paint themselves over the copied buffer.
  return false;
}

bool qrColorOpacityPicker::OnMouseDown(qrEvent& event) {
  qrControl::OnMouseDown(event);
  SendControlMessage(kMsgPress, eEventPlatform);
  m_DragPart = eDragNone;
  const qrPoint p = event.m_Point;
  // Only an active part can be grabbed. The choice is fixed here for the whole drag, so the
  // pointer may leave the part without switching to another.
  if (m_ColorActive) {
    if (m_SpectrumHitRect.PtInRect(p))
      m_DragPart = eDragSpectrum;
    else if (m_FieldHitRect.PtInRect(p))
      m_DragPart = eDragField;
  }
  if (m_OpacityActive && m_OpacityHitRect.PtInRect(p)) m_DragPart = eDragOpacity;
  // A plain press counts as the first drag step, so a click alone moves the marker. The qualified
  // name bypasses any override in a derived class.
  qrColorOpacityPicker::OnMouseMove(event);
  return true;
}

bool qrColorOpacityPicker::OnMouseMove(qrEvent& event) {
  qrControl::OnMouseMove(event);
  const qrPoint p = event.m_Point;
  // The field cursor stays on throughout a field drag, even outside the field, and does not appear
  // when another part's drag passes over it.
  const bool overField =
      m_ColorActive && (m_DragPart == eDragField || (m_DragPart == eDragNone && m_FieldRect.PtInRect(p)));
  CursHandle cursor = overField ? GetCursor(kFieldCursor) : nullptr;
  if (cursor) {
    SetCursor(*cursor);
    DisposeHandle(reinterpret_cast<Handle>(cursor));
  } else {
    InitCursor();
  }
  if (!m_ButtonDown) return true;
  switch (m_DragPart) {
    case eDragField:
      // In each case the new fraction is stored before kMsgDrag goes out, so GetColor or
      // GetOpacity already answers with it.
      m_Saturation = fractionAlong(p.x(), m_FieldRect.Left(), m_FieldRect.Width());
      m_Darkness = fractionAlong(p.y(), m_FieldRect.Top(), m_FieldRect.Height());
      SendControlMessage(kMsgDrag, eEventPlatform);
      // The hue is left out so that repeated saturation and brightness drags cannot shift it
      // through rounding to 16 bits.
      SetColor(GetColor(), false, true);
      break;
    case eDragOpacity:
      m_Transparency = fractionAlong(p.y(), m_OpacityRect.Top(), m_OpacityRect.Height());
      SendControlMessage(kMsgDrag, eEventPlatform);
      SetOpacity(1.0 - m_Transparency);
      break;
    case eDragSpectrum:
      m_Hue = fractionAlong(p.x(), m_SpectrumRect.Left(), m_SpectrumRect.Width());
      UpdateColorFieldRendering();
      SendControlMessage(kMsgDrag, eEventPlatform);
      // Both flags are false because m_Hue is already set; the call is needed for the number
      // fields and the repaint.
      SetColor(GetColor(), false, false);
      break;
    case eDragNone: break;
  }
  return true;
}

bool qrColorOpacityPicker::OnMouseUp(qrEvent& event) {
  // The flag is raised only around the base handler. This method then sends eMsgChanged itself,
  // without checking where the button was released.
  m_SuppressClickMessage = true;
  qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  SendControlMessage(eMsgChanged, eEventPlatform);
  InitCursor();
  // Cleared before UpdateControl so that the arrow is next drawn unpressed.
  m_DragPart = eDragNone;
  if (qrWindow* parent = GetParent()) SetFocusWindow(parent);
  UpdateControl();
  return true;
}

// Takes the typed numbers as the new value of the active part and blanks the other part's fields.
// Colour comes back at 8-bit precision: a level of 32768 is shown as 127 and read as 127 * 257 =
// 32639. SetColor switches opacity off, so the second test cannot also read the alpha field after
// a colour was read.
void qrColorOpacityPicker::ReadFields() {
  if (m_ColorActive) {
    unsigned short parts[3];
    for (int i = 0; i < 3; ++i) parts[i] = static_cast<unsigned short>(m_Channels[i].field->GetInt() * 257);
    const qrColor::eColorModel model = m_Type == 0 ? qrColor::eRGB : qrColor::eHSV;
    SetColor(qrColor(parts[0], parts[1], parts[2], model), true, true);
  } else {
    for (int i = 0; i < 3; ++i) m_Channels[i].field->SetText("");
  }
  if (m_OpacityActive)
    SetOpacity(m_Channels[3].field->GetInt() / 255.0);
  else
    m_Channels[3].field->SetText("");
}

void qrColorOpacityPicker::TellParentOfSpin() {
  if (qrWindow* parent = GetParent()) parent->SendMessage(m_SpinMessageID, 0, eEventPlatform);
}

// Channel 3 is tested first because the tables hold just three entries. Channel and step are
// stored before the parent is told, as it fetches them with GetSpinChannel and GetSpinStep. A down
// arrow with shift gives -10.
void qrColorOpacityPicker::Spin(long channelIndex, double step, bool shift) {
  static constexpr eSpinChannel kRGB[3] = {eSpinRed, eSpinGreen, eSpinBlue};
  static constexpr eSpinChannel kHSV[3] = {eSpinHue, eSpinSaturation, eSpinValue};
  m_SpinChannel = channelIndex == 3 ? eSpinAlpha : (m_Type == 0 ? kRGB : kHSV)[channelIndex];
  m_SpinStep = shift ? 10 * step : step;
  TellParentOfSpin();
}

bool qrColorOpacityPicker::OnCommand(qrEvent& event) {
  const long sender = event.m_SenderID;
  if (sender == 0) return false;
  // Numbers still being edited are taken over first, so an arrow step starts from what the fields
  // show.
  ReadFields();
  if (sender == kDropperID) {
    if (m_ColorActive) {
      SetColor(m_Swatch->GetColor(), true, true);
      // A pick is no arrow click: the parent must not step a channel again.
      m_SpinChannel = eSpinNone;
      m_SpinStep = 0;
      TellParentOfSpin();
      SendControlMessage(eMsgChanged, eEventPlatform);
    }
  } else if (sender > kFirstFieldID && sender <= kFirstFieldID + 11 && (sender - kFirstFieldID) % 3 != 0) {
    // Sender 10 gives 8 / 3 = 2 and 8 % 3 = 2, the third channel's down arrow; sender 12 gives 3
    // and 1, the alpha up arrow.
    const long channel = (sender - kFirstFieldID) / 3;
    const bool up = (sender - kFirstFieldID) % 3 == 1;
    Spin(channel, up ? 1.0 : -1.0, event.m_ShiftDown);
  } else {
    // An edited field is not a step, so the channel left by an earlier arrow click is cleared
    // before the parent hears of the change.
    m_SpinChannel = eSpinNone;
    SendControlMessage(eMsgChanged, eEventPlatform);
    if (event.m_Message == eMsgChanged || event.m_Message == eMsgTab) {
      // The next colour field takes the focus; the alpha field keeps it.
      const long channel = (sender - kFirstFieldID) / 3;
      if (channel >= 0 && channel < 3)
        m_Channels[(channel + 1) % 3].field->Activate(false);
      else if (channel == 3)
        m_Channels[3].field->Activate(false);
    }
  }
  UpdateControl();
  return true;
}
