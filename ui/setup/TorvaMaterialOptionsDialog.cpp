/*
 * Shows a modal dialog with the line and fill settings of one material and copies them back on OK.
 * GetMaterialOptions picks the size and title by style and runs the dialog; the constructor builds
 * only the controls that style has, and the rest stay null. The controls hold the edits until
 * OnCommand receives kOK and calls writeBack, so Cancel has nothing to undo.
 */
#include "ui/setup/TorvaMaterialOptionsDialog.h"

#include <cstring>

#include "core/Color.h"
#include "materials/MaterialX.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaMaterialsTabSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrSlider.h"

using materialstab::Make;

namespace {

char noName[] = "";

// A missing material gives -1, so callers can compare styles without a null test of their own.
int styleOf(const MaterialX* material) { return material ? material->getStyle() : -1; }

// A channel from 0 to 1 as a 16-bit interface value, cut, not rounded.
unsigned short channel16(float value) { return static_cast<unsigned short>(value * 65535.0f); }

void setCheck(qrCheckbox* box, bool on) {
  if (on)
    box->SetCheckOn();
  else
    box->SetCheckOff();
}

}  // namespace

TorvaMaterialOptionsDialog::TorvaMaterialOptionsDialog(qrRect& rect, const char* title, MaterialX* material)
    : qrTabbedWindow(rect, nullptr, noName, false, true) {
  // The control pointers are nulled before any control is made, since the later code tells by null
  // which controls this style lacks.
  TorvaMaterialOptionsDialog::Initialize();
  SetWindowName(title ? title : "");
  DoWindowCreate();
  CenterTopWindowHigher();
  const long right = rect.Width(), bottom = rect.Height();
  // Must be set before the two create functions, which read their starting values through it
  // without a null test.
  m_Material = material;
  const int style = styleOf(material);
  if (style == MaterialX::HIDDENLINE) createFillControls();
  if (style == MaterialX::HIDDENLINE || style == MaterialX::WIREFRAME) createLineControls(right, bottom);
  ShowWindow();
  SetFocusWindow(this);
  if (m_LineWidthSlider) m_LineWidthSlider->Activate(true);
}

// These controls start at x 173, to the right of the whole wireframe dialog (163 wide), and end at
// 273 within the hidden-line width of 293.
void TorvaMaterialOptionsDialog::createFillControls() {
  qrRect r = TorvaRect(173, 10, 100, 15);
  m_FillWithColorBox = Make<qrCheckbox>(r, this, "Fill With Color", kFillWithColor);
  setCheck(m_FillWithColorBox, m_Material->getUseHiddenFillMaterial());
  const Color fill = m_Material->getHiddenFillColor();
  r = TorvaRect(173, 35, 28, 28);
  m_FillColorControl = Make<qrColorControl>(
      r, this, "", kFillColor, qrColor(channel16(fill.r), channel16(fill.g), channel16(fill.b), qrColor::eRGB));
}

// Also makes the two buttons, placed from the lower right corner: in the 163 by 115 wireframe
// dialog Cancel starts at x 21 and OK at x 91, both at y 85, which leaves a margin of 10 on the
// right.
void TorvaMaterialOptionsDialog::createLineControls(long right, long bottom) {
  qrRect r = TorvaRect(10, 10, 143, 15);
  m_RespondToLightingBox = Make<qrCheckbox>(r, this, "Respond To Lighting", kRespondToLighting);
  setCheck(m_RespondToLightingBox, m_Material->getRespondToLighting());
  r = TorvaRect(10, 35, 143, 28);
  m_LineWidthSlider = Make<qrSlider>("Line Width", r, this, kLineWidth, kMinLineWidth, kMaxLineWidth, 1.0, 1L,
                                     qrSlider::eTextAbove, true, true);
  m_LineWidthSlider->SetValue(m_Material->getLineWidth());
  r = TorvaRect(right - 142, bottom - 30, 62, 20);
  m_CancelButton = Make<qrButton>(r, this, "Cancel", kCancel);
  r = TorvaRect(right - 72, bottom - 30, 62, 20);
  m_OkButton = Make<qrButton>(r, this, "OK", kOK);
}

// The dialog deletes its own controls; for a wireframe material the two fill pointers are still
// null, and deleting null does nothing.
TorvaMaterialOptionsDialog::~TorvaMaterialOptionsDialog() {
  delete m_OkButton;
  delete m_CancelButton;
  delete m_LineWidthSlider;
  delete m_RespondToLightingBox;
  delete m_FillWithColorBox;
  delete m_FillColorControl;
  InitCursor();
}

void TorvaMaterialOptionsDialog::Initialize() {
  m_OkButton = m_CancelButton = nullptr;
  m_LineWidthSlider = nullptr;
  m_RespondToLightingBox = m_FillWithColorBox = nullptr;
  m_FillColorControl = nullptr;
}

void TorvaMaterialOptionsDialog::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaMaterialOptionsDialog"); }

bool TorvaMaterialOptionsDialog::OnPaint(qrEvent&) { return TorvaPaintDialogBackground(*this); }

// Each null test skips a setting whose control was not built, so a wireframe material keeps its
// hidden-fill values as they were.
void TorvaMaterialOptionsDialog::writeBack() {
  if (!m_Material) return;
  if (m_LineWidthSlider) m_Material->setLineWidth(m_LineWidthSlider->GetValue());
  if (m_RespondToLightingBox) m_Material->setRespondToLighting(m_RespondToLightingBox->IsCheckOn());
  if (m_FillWithColorBox) m_Material->setUseHiddenFillMaterial(m_FillWithColorBox->IsCheckOn());
  if (m_FillColorControl) m_Material->setHiddenFillColor(m_FillColorControl->GetColor());
}

bool TorvaMaterialOptionsDialog::OnCommand(qrEvent& event) {
  // The base class gets the tab message first; once it has dealt with it, the sender's id must not
  // be read as a command as well.
  if (event.m_Message == qrControl::eMsgTab && qrTabbedWindow::OnCommand(event)) return false;
  if (event.m_SenderID == kOK) {
    writeBack();
    qrEvent::PostQuitMessage();
  } else if (event.m_SenderID == kCancel) {
    // Quits without writeBack. Ids other than OK and Cancel fall through, because the values are
    // read from the controls only at OK.
    qrEvent::PostQuitMessage();
  }
  return false;
}

bool TorvaMaterialOptionsDialog::OnKeyDown(qrEvent& event) {
  if (event.m_Key != kReturnCharCode && event.m_Key != kEnterCharCode) return false;
  // With the focus in another control it takes two presses: the first only moves the focus here,
  // the second sends kOK on to OnCommand.
  if (GetFocusWindow() == this)
    SendMessage(kOK, 0, eEventCommand);
  else
    SetFocusWindow(this);
  return true;
}

bool GetMaterialOptions(MaterialX* material) {
  if (!material || !TorvaWindowsMayShow()) return false;
  const int style = styleOf(material);
  // Another style has no options: its dialog would have no button to end
  // it with, so none is shown.
  if (style != MaterialX::WIREFRAME && style != MaterialX::HIDDENLINE) return false;
  const bool wireframe = style == MaterialX::WIREFRAME;
  qrRect rect(0, 0,
              wireframe ? TorvaMaterialOptionsDialog::kWireframeWidth : TorvaMaterialOptionsDialog::kHiddenLineWidth,
              TorvaMaterialOptionsDialog::kHeight);
  // The constructor has already shown the window; the modal run then lasts until OnCommand posts
  // the quit message, and the destructor cleans up on return.
  TorvaMaterialOptionsDialog dialog(rect, wireframe ? "Wireframe Options" : "Hidden Line Options", material);
  TorvaRunModal(dialog);
  return true;
}
