// The easy layout's and the camera transition pane's controls pass their
// values to their advanced twins: the advanced controls always hold the
// current values, and one set of pose and transition handlers serves every
// layout.
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

// The second knob is copied only on request, so otherwise the twin keeps its own second value. If
// either slider is missing nothing is copied, yet the callers still forward the command.
void CopySlider(TorvaSliderControl* from, TorvaSliderControl* to, bool bothKnobs) {
  if (!from || !to) return;
  to->SetValue(from->GetValue());
  if (bothKnobs) to->SetValue2(from->GetValue2());
}

// The choice travels as an item ID, not a position, so both menus must give the same choice the
// same ID.
void CopyMenuChoice(qrMenu* from, qrMenu* to) {
  if (from && to) to->SelectItemByID(from->GetItemSelected(nullptr));
}

// The easy move pad's fifth button points straight at the viewer, or away
// from it when double-clicked; its pressed face shows which.
constexpr long kCentreButtonID = 10224;
constexpr long kCentreOffFace = 20438;
constexpr long kCentreTowardFace = 20439;
constexpr long kCentreAwayFace = 20433;

}  // namespace

// Works in two steps: the new value is copied into the advanced twin, then the event goes out
// again through OnCommand under the twin's ID. The copy must come first, because the handlers read
// the advanced controls. A twin's ID must not itself be a case here, or the event would come round
// again without end.
bool TorvaAnimWindow::OnCommandEasyEvents(qrEvent& event) {
  long twin = 0;
  switch (event.m_SenderID) {
    case 10105:
      CopyMenuChoice(m_EasyTransCascadeOrderMenu.get(), m_TransCascadeOrderMenu.get());
      twin = 10104;
      break;
    case 10117:
      CopySlider(m_EasyTransStartSmoothingSlider.get(), m_TransStartSmoothingSlider.get(), false);
      twin = 10116;
      break;
    case 10120:
      CopySlider(m_EasyTransEndSmoothingSlider.get(), m_TransEndSmoothingSlider.get(), false);
      twin = 10119;
      break;
    case 10123:
      CopySlider(m_EasyTransArchSlider.get(), m_TransArchSlider.get(), true);
      // The transition handler reads both knobs afresh on message 0, however
      // the easy slider reported its change.
      event.m_Message = 0;
      twin = 10122;
      break;
    case 10126:
      // A direction knob holds a start, an end and a double-knob flag; all three go over together,
      // so the twin describes the same range.
      if (m_EasyTransArchDirectionKnob && m_TransArchDirectionKnob) {
        m_TransArchDirectionKnob->SetStartValue(m_EasyTransArchDirectionKnob->GetStartValue());
        m_TransArchDirectionKnob->SetEndValue(m_EasyTransArchDirectionKnob->GetEndValue());
        m_TransArchDirectionKnob->SetDoubleKnob(m_EasyTransArchDirectionKnob->GetDoubleKnob());
      }
      twin = 10125;
      break;
    case 10133:
      CopySlider(m_EasyTransCascadeSlider.get(), m_TransCascadeSlider.get(), false);
      twin = 10132;
      break;
    case 10138:
      CopySlider(m_EasyTransEaseSlider.get(), m_TransEaseSlider.get(), true);
      twin = 10137;
      break;
    case 10181:
      CopySlider(m_EasySpreadSlider, m_PoseSpreadSlider, false);
      twin = 10180;
      break;
    case 10183:
      CopyMenuChoice(m_EasyShuffleMenu, m_PoseShuffleMenu);
      twin = 10182;
      break;
    case 10210:
      CopySlider(m_EasyRandomizeSlider, m_PoseRandomizeSlider, false);
      twin = 10209;
      break;
    case 10218:
      CopySlider(m_EasyMoveSlider, m_PoseMoveSlider, false);
      twin = 10217;
      break;
    case 10227:
      if (m_EasyLocalRotation && m_LocalCentersRotation)
        m_LocalCentersRotation->SetValue(m_EasyLocalRotation->GetValue());
      twin = 10226;
      break;
    case 10220:
    case 10221:
    case 10222:
    case 10223:
    case 10224: {
      const long id = event.m_SenderID;
      // Each button stands for a pair of angles: 10220 gives (90, 0), 10223 gives (0, -90), the
      // centre button (0, 0), or (0, 180) when double-clicked.
      double first = 0, second = 0;
      if (id == 10220) first = 90;
      if (id == 10221) second = 90;
      if (id == 10222) first = -90;
      if (id == 10223) second = -90;
      const bool away = id == kCentreButtonID && event.m_Message == 1;
      if (away) second = 180;
      if (m_PoseMoveDirection) m_PoseMoveDirection->SetValue(first, second);
      // The centre button's faces change only when it is itself the sender; the other four buttons
      // leave them as they were.
      if (id == kCentreButtonID && m_EasyMoveCentreButton) {
        const long pressed = away ? kCentreAwayFace : kCentreTowardFace;
        m_EasyMoveCentreButton->SetOffPictureID(kCentreOffFace);
        m_EasyMoveCentreButton->SetOverPictureID(kCentreOffFace);
        m_EasyMoveCentreButton->SetOnPictureID(pressed);
        m_EasyMoveCentreButton->SetDownPictureID(pressed);
      }
      // The five buttons act as a radio group: the one whose command ID matches the sender goes
      // on, the rest go off.
      for (qrPictureButton* button : {m_EasyMoveUpButton, m_EasyMoveLeftButton, m_EasyMoveDownButton,
                                      m_EasyMoveRightButton, m_EasyMoveCentreButton}) {
        if (!button) continue;
        if (button->GetCommandID() == id)
          button->SetButtonOn();
        else
          button->SetButtonOff();
      }
      twin = 10219;
      break;
    }
    // Leaves before the forwarding below, so an unlisted ID is never sent on with a twin of 0.
    default: return false;
  }
  // The caller's own event is rewritten, so after the return it carries the twin's ID, not the
  // original sender's.
  event.m_SenderID = twin;
  OnCommand(event);
  return false;
}

// Forwards like OnCommandEasyEvents and ends at the same twins: 10118 here and 10117 there both
// become 10116.
bool TorvaAnimWindow::OnCommandCamEvents(qrEvent& event) {
  long twin = 0;
  switch (event.m_SenderID) {
    case 10118:
      CopySlider(m_CamTransStartSmoothingSlider.get(), m_TransStartSmoothingSlider.get(), false);
      twin = 10116;
      break;
    case 10121:
      CopySlider(m_CamTransEndSmoothingSlider.get(), m_TransEndSmoothingSlider.get(), false);
      twin = 10119;
      break;
    case 10139:
      CopySlider(m_CamTransEaseSlider.get(), m_TransEaseSlider.get(), true);
      twin = 10137;
      break;
    case 10141:
      CopySlider(m_CamTransEaseAmountSlider.get(), m_TransEaseAmountSlider.get(), false);
      twin = 10140;
      break;
    default: return false;
  }
  event.m_SenderID = twin;
  OnCommand(event);
  return false;
}
