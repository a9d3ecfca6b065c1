/*
 * Edits the primary selection's transform, meshing and shading angle through numbered fields,
 * where a control's id is also its index into the fields, shown texts and shown values. The
 * constructor reads the selection into the saved members before it lays the window out, because
 * the saved values decide the width and fill the fields. Commands then drive everything: the reset
 * buttons change field texts only, Apply and OK pass the fields to the object manager, and Cancel
 * restores the saved members once something has been applied.
 */
#include "ui/setup/TorvaStatsWindow.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskPivots.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/DAGNode.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"

namespace {

char noName[] = "";

TorvaObjectManager* objectManager() {
  TorvaApp* app = GetApp();
  return app ? &app->objectManager : nullptr;
}

// The most characters a transform field shows whole.
constexpr size_t kFieldChars = 7;
// Below this size a value shows as 0: four decimals cannot tell it from 0.
constexpr double kShownAsZero = 0.00005;

// The text of a value for a field kFieldChars wide: as many significant
// digits as fit, in plain notation where any fits, in exponent notation
// only for values too large for it. A tiny value such as -5e-15 would read
// "-5.3290" once "%g" output is cut by the field; it shows as 0.
std::string fittingText(double value) {
  // This also covers zero and negative values: -5e-15 gives "0", while fieldValue still returns
  // the exact number.
  if (std::fabs(value) < kShownAsZero) return "0";
  char text[32];
  // The plain pass comes first: -12.34567 is too long with seven and six digits and fits as
  // "-12.346" with five. 12345678 has no plain form within seven digits, so the second pass gives
  // "1.2e+07". "%g" also uses an exponent below 0.0001, so 0.00006 shows as "6e-05".
  for (bool exponent : {false, true})
    for (int digits = 7; digits >= 1; --digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, value);
      if ((std::strchr(text, 'e') != nullptr) == exponent && std::strlen(text) <= kFieldChars) return text;
    }
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The columns' left edges: position, rotation, scale; preview, final.
constexpr long kColumnX[] = {23, 89, 155};
constexpr long kMeshingX[] = {252, 300};
constexpr long kRowY[] = {54, 78, 102};

}  // namespace

TorvaStatsWindow::TorvaStatsWindow(qrRect& rect, const char* title)
    : qrTabbedWindow(rect, nullptr, noName, false, true) {
  SetWindowName(title ? title : "");
  DoWindowCreate();
  // Must come before the width is computed and before layOut, since both depend on whether the
  // object is extruded.
  readSavedValues();
  const long width = rect.Width() - (extruded ? 0 : kMeshingColumnsWidth);
  ResizeWindow(static_cast<int>(width), static_cast<int>(rect.Height()));
  CenterTopWindowHigher();
  layOut(width);
}

// The controls were created with this window as their parent, so they are destroyed here, before
// the base class part of the window goes.
TorvaStatsWindow::~TorvaStatsWindow() {
  for (auto& f : fields) f.reset();
  meshingBox.reset();
  buttons.clear();
  captions.clear();
}

// The caller's buffer must hold at least 17 bytes, the name and its terminator; the length is not
// checked.
void TorvaStatsWindow::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaStatsWindow"); }

bool TorvaStatsWindow::OnPaint(qrEvent&) { return TorvaPaintDialogBackground(*this); }

// Without a primary selection the members keep their defaults: the narrow layout and an angle of
// 0.
void TorvaStatsWindow::readSavedValues() {
  TorvaObjectManager* objects = objectManager();
  Object* primary = objects ? objects->GetPrimarySelection() : nullptr;
  if (!primary) return;
  extruded = std::strcmp(primary->className(), "ObjectX") == 0;
  auto* prim = std::strcmp(primary->className(), "ObjectP") == 0 ? static_cast<ObjectP*>(primary) : nullptr;
  // Only picks the word shown for a negative shading angle, "AUTO" or "FILE".
  parametric = prim && prim->getPrimitiveType() != 0;
  objects->GetSelectionTransform(saved);
  // Replaces the translation just read, so it has to follow GetSelectionTransform; the position
  // fields then show the pivot in world space.
  saved.setTranslation(VeskGetWorldPivot(primary));
  if (extruded) {
    objects->GetSelectionMeshing(true, savedDraft.tiles, savedDraft.edges, savedMeshingOn);
    objects->GetSelectionMeshing(false, savedBest.tiles, savedBest.edges, savedMeshingOn);
  }
  objects->GetSelectionHardShadingAngle(savedAngle);
}

// The id must lie between 0 and kAngleID, as it indexes the array unchecked. The call also appends
// the field to the tab order, so the order of calls is the order of tabbing.
qrEditField* TorvaStatsWindow::makeField(long id, long left, long top, long width, long height) {
  qrRect r = TorvaRect(left, top, width, height);
  fields[id] = std::make_unique<qrEditField>(r, this, id, true);
  AddTabControl(fields[id].get());
  return fields[id].get();
}

void TorvaStatsWindow::layOut(long width) {
  auto caption = [this](long left, long top, long w, long h, const char* text, qrCaption::eFontSpecs font, int align) {
    qrRect r = TorvaRect(left, top, w, h);
    captions.push_back(std::make_unique<qrCaption>(r, this, text, font, align));
  };
  auto button = [this](long id, long left, long top, long w, long h, const char* title) {
    qrRect r = TorvaRect(left, top, w, h);
    buttons.push_back(std::make_unique<qrButton>(r, this, title, id));
  };
  TorvaObjectManager* objects = objectManager();
  char name[SceneMember::kNameSize] = {};
  if (objects) objects->GetPrimarySelectionName(name);
  caption(23, 10, 282, 16, name, qrCaption::eLargeFont, 1);
  const char* headings[] = {"Position", "Rotation", "Scale"};
  for (int c = 0; c < 3; ++c) caption(11 + 66 * c, 40, 65, 14, headings[c], qrCaption::eSmallFont, 2);
  if (extruded) {
    caption(241, 40, 65, 14, "Preview", qrCaption::eSmallFont, 2);
    caption(288, 40, 65, 14, "Final", qrCaption::eSmallFont, 2);
  }
  const char* axes[] = {"X", "Y", "Z"};
  // The last x belongs to the meshing columns, so the loop stops there for other objects.
  for (long x : {8L, 74L, 140L, 238L}) {
    if (x == 238 && !extruded) break;
    for (int row = 0; row < 3; ++row) caption(x, 56 + 24 * row, 14, 14, axes[row], qrCaption::eSmallFont, 1);
  }
  if (extruded) {
    qrRect r = TorvaRect(267, 24, 66, 16);
    meshingBox = std::make_unique<qrCheckbox>(r, this, "Meshing", kMeshingID);
    if (savedMeshingOn) meshingBox->SetCheckOn();
  }
  // The fields join the tab order in the order of their ids.
  const Vector3 t = saved.translation(), rot = saved.rotation(), s = saved.scale();
  const double values[3][3] = {{t.x, t.y, t.z}, {rot.x, rot.y, rot.z}, {s.x, s.y, s.z}};
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) {
      // Column and row give the id: column 1, row 2 is 10 + 3 + 2 = 15, the Z rotation.
      makeField(kPositionXID + 3 * c + row, kColumnX[c], kRowY[row], 41, 18);
      showValue(kPositionXID + 3 * c + row, values[c][row]);
    }
  if (extruded) {
    const Meshing* meshing[] = {&savedDraft, &savedBest};
    for (int c = 0; c < 2; ++c) {
      // The fields hold whole numbers, so the cast drops any fraction. The third row, ids 24 and
      // 27, is the edge value.
      const double shown[] = {meshing[c]->tiles.x, meshing[c]->tiles.y, meshing[c]->edges};
      for (int row = 0; row < 3; ++row)
        makeField(kDraftXID + 3 * c + row, kMeshingX[c], kRowY[row], 41, 18)->SetInt(static_cast<int>(shown[row]));
    }
  }
  for (int c = 0; c < 3; ++c) button(kResetPositionID + c, kColumnX[c], 124, 40, 16, "Reset");
  qrEditField* angle = makeField(kAngleID, 23, 154, 40, 16);
  // A negative angle is shown as a word, which ApplyTransformChanges turns back into -1.
  if (savedAngle < 0)
    angle->SetText(parametric ? "AUTO" : "FILE");
  else
    angle->SetInt(static_cast<int>(savedAngle));
  caption(73, 154, 100, 16, "Hard Shading Angle", qrCaption::eSmallFont, 1);
  // The three buttons start 70 apart around the middle: a width of 360 puts them at 75, 145 and
  // 215.
  const long apply = width / 2 - 105;
  button(kApplyID, apply, 185, 62, 20, "Apply");
  button(kCancelID, apply + 70, 185, 62, 20, "Cancel");
  button(kOKID, apply + 140, 185, 62, 20, "OK");
}

// Text and exact value are recorded together, because fieldValue compares the field with that
// text. The field must already exist.
void TorvaStatsWindow::showValue(long id, double value) {
  shownText[id] = fittingText(value);
  shownValue[id] = value;
  fields[id]->SetText(shownText[id].c_str());
}

// 12.345678 is shown as "12.3457"; while the field still reads so, the result is 12.345678, not
// the rounded number. Any other text is parsed from the field. A field that was not made counts as
// 0.
double TorvaStatsWindow::fieldValue(long id) const {
  if (!fields[id]) return 0.0;
  return fields[id]->Text() == shownText[id] ? shownValue[id] : fields[id]->GetFloat();
}

// Null for an id out of range and for one without a field, such as the meshing ids when the object
// is not extruded.
qrEditField* TorvaStatsWindow::Field(long id) const {
  return id >= 0 && id < static_cast<long>(fields.size()) ? fields[id].get() : nullptr;
}

qrButton* TorvaStatsWindow::Button(long id) const {
  for (const auto& b : buttons)
    if (b->GetCommandID() == id) return b.get();
  return nullptr;
}

// The loop ends when OnCommand posts the quit message for OK or Cancel; the window is only hidden
// then, so its state can still be read.
void TorvaStatsWindow::RunModal() {
  ShowWindow();
  SetFocusWindow(this);
  if (qrEditField* first = Field(kPositionXID)) first->Activate(true);
  TorvaRunModal(*this);
  HideWindow();
}

Transform TorvaStatsWindow::ApplyTransformChanges() {
  auto value = [this](long id) { return fieldValue(id); };
  Transform transform("trs", "xyz");
  // The literal ids here and below are those of eControl: 10 to 18 for the transform, 22 to 24 for
  // draft and 25 to 27 for best meshing.
  transform.setTranslation(Vector3{value(10), value(11), value(12)});
  transform.setRotation(Vector3{value(13), value(14), value(15)});
  transform.setScale(Vector3{value(16), value(17), value(18)});
  TorvaObjectManager* objects = objectManager();
  if (!objects) return transform;
  // SetTransform gets a copy, so the returned transform holds the field values whatever the call
  // does to its argument.
  Transform applying = transform;
  objects->SetTransform(applying, nullptr);
  if (extruded) {
    auto number = [this](long id) { return fields[id] ? fields[id]->GetInt() : 0; };
    const bool on = meshingBox && meshingBox->IsCheckOn();
    objects->SetSelectionMeshing(true, Vector2(number(22), number(23)), number(24), on);
    objects->SetSelectionMeshing(false, Vector2(number(25), number(26)), number(27), on);
  }
  const std::string angle = fields[kAngleID]->Text();
  // The words must match exactly, in capitals; other text is read as a whole number.
  objects->SetSelectionHardShadingAngle(angle == "FILE" || angle == "AUTO" ? -1 : fields[kAngleID]->GetInt());
  // From here on Cancel has something to undo.
  applied = true;
  return transform;
}

void TorvaStatsWindow::ResetSaveValues() {
  TorvaObjectManager* objects = objectManager();
  if (!objects) return;
  Transform transform = saved;
  objects->SetTransform(transform, nullptr);
  objects->SetSelectionMeshing(true, savedDraft.tiles, savedDraft.edges, savedMeshingOn);
  objects->SetSelectionMeshing(false, savedBest.tiles, savedBest.edges, savedMeshingOn);
  objects->SetSelectionHardShadingAngle(savedAngle);
}

bool TorvaStatsWindow::OnCommand(qrEvent& event) {
  // A tab message goes to the base class first and reaches the switch only if it is not handled
  // there.
  if (event.m_Message == qrControl::eMsgTab && qrTabbedWindow::OnCommand(event)) return true;
  auto set = [this](long first, double v) {
    for (long id = first; id < first + 3; ++id) showValue(id, v);
  };
  switch (event.m_SenderID) {
    case kOKID: {
      Transform written = ApplyTransformChanges();
      // Compares with the values found at opening, not with the last Apply, so a change applied
      // earlier still counts when OK is pressed.
      if (!written.isClose(saved, 1e-5))
        if (TorvaApp* app = GetApp())
          app->trackManager.CalculateTweakTransforms(true, true, false, nullptr, nullptr, true);
      qrEvent::PostQuitMessage();
      break;
    }
    case kCancelID:
      if (applied) ResetSaveValues();
      qrEvent::PostQuitMessage();
      break;
    case kApplyID:
      ApplyTransformChanges();
      if (TorvaApp* app = GetApp(); app && app->optionsWindow) app->optionsWindow->RefreshViewer();
      break;
    // The resets rewrite three fields and leave the selection alone until Apply or OK.
    case kResetPositionID: set(kPositionXID, 0); break;
    case kResetRotationID: set(kRotationXID, 0); break;
    case kResetScaleID: set(kScaleXID, 1); break;
    default: break;
  }
  return true;
}

bool TorvaStatsWindow::OnKeyDown(qrEvent& event) {
  if (event.m_Key != 13 && event.m_Key != 3) return false;
  // While a field has the focus, the first press only moves the focus to the window; a second
  // press then sends OK.
  if (GetFocusWindow() == this)
    SendMessage(kOKID, 0, eEventCommand);
  else
    SetFocusWindow(this);  // the field being edited commits as it loses the focus
  return true;
}
