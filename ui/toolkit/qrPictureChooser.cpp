/*
 * Keeps a file location and the picture shown for it together, replacing both on a click, a drop
 * or a call to SetFileSpec. A click released inside an enabled, unlocked well runs the file dialog
 * and makes a picture at the client size; a drop goes through SetFileSpec with the other well's
 * location and picture. Those two user paths report to the parent, while SetFileSpec called by the
 * owner only redraws.
 */
#include "ui/toolkit/qrPictureChooser.h"

#include <string>
#include <vector>

#include "core/AFileSpec.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFileSpec.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPicture.h"

namespace {

constexpr size_t kPromptSize = 255;
constexpr int kShownNameLength = 63;
constexpr int kNameSize = 256;

}  // namespace

qrPictureChooser::qrPictureChooser(qrRect& rect, qrWindow* parent, long commandID, bool allowMovies, const char* prompt)
    : qrDragCtl(rect, parent, nullptr, commandID, eDragImageWell), m_AllowMovies(allowMovies) {
  DoWindowCreate();
  // A null prompt becomes empty, since a std::string cannot be built from null; a longer one keeps
  // its first 255 bytes.
  m_Prompt = prompt ? std::string(prompt).substr(0, kPromptSize) : std::string();
}

qrPictureChooser::~qrPictureChooser() { delete m_Picture; }

void qrPictureChooser::Initialize() {
  qrDragCtl::Initialize();
  m_Location.reset();
  delete m_Picture;
  m_Picture = nullptr;
  m_Selected = false;
  m_Locked = false;
}

void qrPictureChooser::SetSelected(bool on) {
  if (on && !m_Picture) return;
  m_Selected = on;
  UpdateControl();
}

void qrPictureChooser::SetFileSpec(const AFileSpec* location, qrPicture* picture) {
  m_Location.reset(location ? new AFileSpec(*location) : nullptr);
  delete m_Picture;
  m_Picture = nullptr;
  if (picture) {
    m_Picture = new qrPicture(picture, static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()));
  } else if (m_Location) {
    char name[kNameSize];
    m_Location->getFileName(name, kNameSize - 1);
    if (name[0] == '|') {
      m_Picture = new qrPicture(kLayerPicture);
    } else if (name[0]) {
      // An empty file name skips this branch: the location is kept, but the well shows no picture.
      qrRect client;
      GetClientRect(client);
      m_Picture = new qrPicture(m_Location.get(), client.Width(), client.Height());
    }
  }
  UpdateControl();
}

void qrPictureChooser::ReportChange() {
  if (m_Parent) m_Parent->SendMessage(kChangedSender, m_ControlID, eEventPlatform);
}

bool qrPictureChooser::OnMouseUp(qrEvent& event) {
  // The base class runs first and its result is returned on every path, so neither a cancelled
  // dialog nor a new image changes what the caller sees.
  const bool handled = qrDragCtl::OnMouseUp(event);
  if (IsDisabled() || !PtInControl(event.m_Point)) return handled;
  if (m_Locked) {
    qrShowAlert(
        "The background is defined by the Editor Background menu.\r\rChange the Editor Background menu to None and "
        "try again.");
    return handled;
  }
  std::string message = m_Prompt;
  if (m_Location) {
    char name[kShownNameLength + 1];
    m_Location->getFileName(name, kShownNameLength);
    message += name;
  }
  std::vector<qrFileSpec::eFileTypes> kinds;
  if (m_AllowMovies)
    kinds = {qrFileSpec::ePhotoshop, qrFileSpec::ePICT, qrFileSpec::eTarga, qrFileSpec::eJPEG,
             qrFileSpec::eQuickTimeMovie};
  else
    kinds = {qrFileSpec::ePICT, qrFileSpec::eTarga, qrFileSpec::eJPEG};
  qrFileSpec chooser;
  // A dialog that returns false leaves the location, the picture and the selection as they were.
  if (!chooser.ChooseFileOpen(static_cast<int>(kinds.size()), kinds.data(), message.data(), nullptr, nullptr))
    return handled;
  m_Location = std::make_unique<AFileSpec>(chooser.GetPath().c_str(), 0, 0);
  delete m_Picture;
  // Nulled before the allocation below: if that throws, the destructor must not delete the old
  // picture a second time.
  m_Picture = nullptr;
  qrRect client;
  GetClientRect(client);
  m_Picture = new qrPicture(m_Location.get(), client.Width(), client.Height());
  // A width below 1 means the constructor produced nothing to show, so LoadPicture tries the image
  // file loader at the same size.
  if (m_Picture->GetWidth() < 1) m_Picture->LoadPicture(m_Location.get(), client.Width(), client.Height());
  ReportChange();
  UpdateControl();
  return handled;
}

bool qrPictureChooser::DragTargetEnter(qrDragCtl* drag, const qrEvent&) {
  if (!Accepts(drag)) return false;
  UpdateControl();
  return true;
}

bool qrPictureChooser::DragTargetLeave(qrDragCtl*, const qrEvent&) {
  UpdateControl();
  return true;
}

bool qrPictureChooser::DropTargetHit(qrDragCtl* drag, const qrEvent&) {
  if (!Accepts(drag)) {
    UpdateControl();
    return false;
  }
  // Accepts compares only the drag kind, which another class of control could share; the cast
  // makes sure there is a location and a picture to take.
  auto* source = dynamic_cast<qrPictureChooser*>(drag);
  if (!source) {
    UpdateControl();
    return false;
  }
  SetFileSpec(source->GetFileSpec(), source->GetPicture());
  source->UpdateControl();
  UpdateControl();
  ReportChange();
  return true;
}

bool qrPictureChooser::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  qrRect client;
  GetClientRect(client);
  qrRect inside = client;
  inside.Inset(1, 1);
  if (IsDisabled() || !m_Picture) {
    const qrColor fill(IsDisabled() ? qrColor::eUIPanelBackground : qrColor::eUIDarkShadow);
    qrBrush brush(&fill);
    device.FillRect(inside, brush);
  } else if (m_Picture->DrawToDevice(&device, 0, 0) && m_Selected) {
    const qrColor red(qrColor::eUIRed);
    qrBrush frame(&red);
    // Two nested frames, at insets 1 and 2, leave the outermost edge to the black outline drawn
    // last.
    for (int inset : {1, 2}) {
      qrRect r = client;
      r.Inset(inset, inset);
      device.FrameRect(r, frame);
    }
  }
  const qrColor black(qrColor::eUIBlack);
  qrBrush outline(&black);
  device.FrameRect(client, outline);
  return false;
}
