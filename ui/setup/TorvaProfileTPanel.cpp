#include "app/AppStrings.h"
#include "ui/setup/TorvaProfileTPanel.h"

#include <cstring>

#include "app/TorvaApp.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/TextBlock.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFill.h"

namespace {

// The primary selection when it is a character of a 3D text, with its
// outline; none otherwise.
ObjectX* selectedCharacter(ProfileT** outline) {
  *outline = nullptr;
  TorvaApp* app = GetApp();
  Object* object = app ? app->objectManager.GetPrimarySelection() : nullptr;
  if (!object || std::strcmp(object->className(), "ObjectX") != 0) return nullptr;
  auto* extruded = static_cast<ObjectX*>(object);
  Profile* face = extruded->getFaceProfile();
  if (!face || std::strcmp(face->className(), "ProfileT") != 0) return nullptr;
  *outline = static_cast<ProfileT*>(face);
  return extruded;
}

}  // namespace

TorvaProfileTPanel::TorvaProfileTPanel(qrRect& rect, qrWindow* parent) : TorvaProfilePanel(rect, parent) {
  qrRect r = TorvaRect(11, 5, 143, 17);
  editButton = std::make_unique<qrButton>(r, this, GetAppText(16, "Edit Text"), kEditTextID);
  // The grey box first: a child made earlier lies in front of its later
  // siblings, and the box must lie on the black fill.
  qrColor grey(50629, 50629, 50629, qrColor::eRGB);
  r = TorvaRect(16, 32, 133, 60);
  textBox = std::make_unique<qrCaption>(r, this, "", qrCaption::eSmallFont, 1, &grey, true, 5, 5);
  // One pixel bigger than the box on every side: it frames it.
  qrColor black(qrColor::eUIBlack);
  r = TorvaRect(15, 31, 135, 62);
  frame = std::make_unique<qrFill>(r, this, black);
}

TorvaProfileTPanel::~TorvaProfileTPanel() = default;

void TorvaProfileTPanel::SelectionChanged(Profile* profile) { EnableControls(profile != nullptr); }

void TorvaProfileTPanel::SelectionChanged(Object*) {}

void TorvaProfileTPanel::EnableControls(bool on) {
  if (!on) {
    editButton->HideWindow();
    frame->HideWindow();
    textBox->HideWindow();
    return;
  }
  char text[kShownLength + 1] = {};
  ProfileT* outline = nullptr;
  selectedCharacter(&outline);
  if (TextBlock* block = outline ? outline->getTextBlock() : nullptr) block->GetTextString(text, sizeof text);
  textBox->SetCaption(text);
  editButton->ShowWindow();
  frame->ShowWindow();
  textBox->ShowWindow();
}

bool TorvaProfileTPanel::OnCommand(qrEvent& event) {
  if (qrWindow* parent = GetParentWindow()) parent->OnCommand(event);
  ProfileT* outline = nullptr;
  ObjectX* object = selectedCharacter(&outline);
  if (!object) return false;
  if (event.m_SenderID == kEditTextID) ShowTextDialog(object, outline);
  TorvaTabRefreshViewer();
  return false;
}

void TorvaProfileTPanel::ShowTextDialog(ObjectX*, ProfileT* outline) {
  TorvaApp* app = GetApp();
  TextBlock* block = outline ? outline->getTextBlock() : nullptr;
  if (app && block) app->objectManager.CreateTextObject(block, false);
}
