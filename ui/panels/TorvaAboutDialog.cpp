/*
 * Shows a version string, read from a resource, as a caption over a background picture. The
 * constructor builds and shows the whole window; Run then stays in the modal loop until a mouse
 * release posts the quit message. The build text is shared by all boxes and has to be set before a
 * box opens to appear in it.
 */
#include "ui/panels/TorvaAboutDialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/resources/DeliverableResources.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

namespace {

std::string buildID;

constexpr platform::ResType kVersionType = platform::makeResType("vers");

}  // namespace

// Null is stored as empty text, because a std::string must not be assigned a null pointer.
void TorvaAboutDialog::SetBuildID(const char* id) { buildID = id ? id : ""; }

std::string TorvaAboutDialog::VersionText(bool withBuild) {
  std::vector<uint8_t> bytes;
  // A missing or short resource reads as version 0.0.0.
  if (!platform::readDeliverableResource(kVersionType, 1, "bin", bytes) || bytes.size() < 2) bytes.assign(2, 0);
  char suffix[96] = "";
  // A long build text is cut so that the suffix holds at most 95 characters, which leaves room for
  // the numbers in the 160 bytes of text.
  if (withBuild) std::snprintf(suffix, sizeof suffix, " (Build %s)", buildID.c_str());
  char text[160];
  // The first byte is the major number, and the halves of the second are the other two: 0x03 and
  // 0x25 read as 3.2.5.
  std::snprintf(text, sizeof text, "%d.%d.%d %s", bytes[0], bytes[1] >> 4, bytes[1] & 0x0F, suffix);
  return text;
}

TorvaAboutDialog::TorvaAboutDialog(qrRect& frame, const char* title, bool splash)
    : qrWindow(frame, nullptr, title, false, !splash), m_Splash(splash) {
  DoWindowCreate();
  // Shift is read once, here; pressing it later does not change the caption.
  const std::string version = "v" + VersionText(qrEvent::IsShiftDown());
  SetBGBitmapID(kPictureID);
  qrRect r = TorvaRect(368, 178, 250, 12);
  m_Version = new qrCaption(r, this, version.c_str());
  CenterTopWindowHigher();
  SetFocusWindow(this);
  ShowWindow();
}

// The caption is deleted while its parent window still exists, before the base destructor runs.
TorvaAboutDialog::~TorvaAboutDialog() { delete m_Version; }

void TorvaAboutDialog::Run() {
  if (!TorvaWindowsMayShow()) return;
  qrRect frame(0, 0, kWidth, kHeight);
  TorvaAboutDialog box(frame, "", false);
  TorvaRunModal(box);
}

void TorvaAboutDialog::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaAboutDialog"); }

const char* TorvaAboutDialog::ShownVersion() const { return m_Version->GetWindowName(); }

bool TorvaAboutDialog::OnMouseUp(qrEvent&) {
  if (!m_Splash) qrEvent::PostQuitMessage();
  return false;
}

bool TorvaAboutDialog::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  return true;
}
