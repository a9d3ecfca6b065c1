/*
 * Shows the material bin as a scrolling grid of swatch cells and edits one material through
 * sliders, colour, drawing style, name and map rows. SetEditMaterial chooses that material and
 * MaterialToSliders copies its values into the controls; OnCommand carries a control's change back
 * and ends in endOfEdit, which redraws and saves the swatch. The edited swatch lives in the bin's
 * list, which can change behind the tab, so methods fetch it through GetEditMaterial and must cope
 * with null. The bin's cells have to exist before SetupMaterialControls runs.
 */
#include "ui/setup/TorvaMaterialsTabR.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/AppStrings.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskValidateName.h"
#include "app/styles/TorvaSwatches.h"
#include "core/Failure.h"
#include "materials/MaterialX.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaMaterialsTabSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrDropper.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrPictureChooser.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrSlider.h"

using namespace materialstab;

namespace {

constexpr long kSeparatorPicture = 20269;
constexpr long kCellSize = 60;

// The sliders top to bottom; only sharpness maps on the non-linear scale.
struct SliderSpec {
  const char* label;
  double minimum, maximum, start;
  bool nonLinear;
  long top;
};
// The order is shared: slider i has the ID kSharpnessID + i, the values in MaterialToSliders stand
// in the same order, and OnCommand reads the sliders by fixed index. Moving an entry means
// changing all three. Brightness runs from 0 to 100 here but is a fraction in the material.
constexpr SliderSpec kSliders[TorvaMaterialsTabR::kSliderCount] = {
    {"Highlight Sharpness", 2, 200, 20, true, 245}, {"Highlight Brightness", 0, 100, 0, false, 270},
    {"Bumpiness", -100, 100, 0, false, 300},        {"Transparency", 0, 100, 0, false, 338},
    {"Reflectivity", 0, 100, 0, false, 376},
};

// The drawing styles by MaterialX::Style, and the order they stand in.
constexpr const char* kStyleTitles[MaterialX::kStyleCount] = {
    "Standard Color", "Absolute Color", "Cartoon Color", "Matte Color", "Shadow Catcher", "Wireframe", "Hidden Line"};
// This changes only where a radio button stands. Titles, IDs and m_StyleRadios all go by the
// style's own value, so the list can be reordered freely as long as each style occurs once.
constexpr int kStyleOrder[MaterialX::kStyleCount] = {
    MaterialX::STANDARD,   MaterialX::ABSOLUTE, MaterialX::CARTOON,       MaterialX::WIREFRAME,
    MaterialX::HIDDENLINE, MaterialX::MATTE,    MaterialX::SHADOW_CATCHER};

// Null is accepted because a map row has no layer menu in the standalone application.
void setEnabled(qrControl* control, bool on) {
  if (!control) return;
  if (on)
    control->EnableControl();
  else
    control->DisableControl();
}

// Two swatches without names do not count as the same.
bool sameName(TorvaMaterialStyle* a, TorvaMaterialStyle* b) {
  const char* x = a->GetName();
  const char* y = b->GetName();
  return x && y && std::strcmp(x, y) == 0;
}

// Compares addresses and never looks into the swatch, so it can be asked about a pointer whose
// swatch may be gone.
bool inList(const TorvaStyleList<TorvaMaterialStyle>& bin, const TorvaMaterialStyle* swatch) {
  for (int i = 0; i < bin.count; ++i)
    if (bin.GetListStyle(i) == swatch) return true;
  return false;
}

// The lock keeps the material from being purged while it is being edited and nothing in the scene
// uses it. A null swatch, or one without a material, is passed over.
void lockMaterial(TorvaMaterialStyle* swatch, bool on) {
  if (MaterialX* material = swatch ? swatch->GetMaterial() : nullptr) material->locked = on;
}

}  // namespace

// The order matters: SetupMaterialControls reads the cells and the scroll bar made by createBin,
// and ClearLayerMaps fills the menus made by createMapRows. No material is chosen yet;
// InitMaterialTab does that.
TorvaMaterialsTabR::TorvaMaterialsTabR(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  createBin();
  SetupMaterialControls(true, false);
  createValueControls();
  createMapRows();
  createStyleControls();
  ClearLayerMaps();
}

void TorvaMaterialsTabR::createBin() {
  qrRect r = TorvaRect(-2, kBinRows * kCellSize, kBinColumns * kCellSize + 18, 6);
  m_Separator = Make<qrPictureButton>(r, this, -1L);
  m_Separator->SetOffPictureID(kSeparatorPicture);
  m_Separator->SetOnPictureID(kSeparatorPicture);
  m_Separator->SetOverPictureID(kSeparatorPicture);
  m_Separator->SetDownPictureID(kSeparatorPicture);
  for (int row = 0; row < kBinRows; ++row)
    for (int column = 0; column < kBinColumns; ++column) {
      r = TorvaRect(kCellSize * column, kCellSize * row, kCellSize, kCellSize);
      // The count before the cell is added serves as its index, so IDs and array positions both
      // run row by row: the cell at row 1, column 0 has index kBinColumns. OnCommand and
      // UpdateWorkEditMaterial depend on this layout.
      auto* cell = Make<TorvaSwatchCell>(r, this, kFirstBinCellID + m_BinCells.count, qrDragCtl::eDragMaterialSwatch,
                                         true, false, true, true);
      cell->SetDisplayPos(row, column);
      m_BinCells.add(cell);
    }
  r = TorvaRect(kBinColumns * kCellSize, 0, qrScrollbar::kBarWidth, kBinRows * kCellSize);
  m_ScrollBar = Make<qrScrollbar>(r, this, kScrollBarID, true);
}

void TorvaMaterialsTabR::createValueControls() {
  qrRect r = TorvaRect(6, 196, 176, 18);
  m_NameField = Make<qrEditField>(r, this, kNameFieldID);
  for (int i = 0; i < kSliderCount; ++i) {
    const SliderSpec& s = kSliders[i];
    r = TorvaRect(1, s.top, 128, 24);
    m_Sliders[i] = Make<qrSlider>(s.label, r, this, kSharpnessID + i, s.minimum, s.maximum, s.start, 0L,
                                  qrSlider::eTextAbove, false, s.nonLinear);
  }
  r = TorvaRect(185, 197, 125, 17);
  m_MaterialMenu = Make<qrMenu>(r, this, kMaterialMenuID);
  const struct {
    long text;
    const char* fallback;
    long item;
  } items[] = {{208, "New Material", kNewMaterialItem},
               {209, "Duplicate Material", kDuplicateMaterialItem},
               {210, "Save Material To Bin", kSaveToBinItem},
               {211, "Clear Map", kClearMapItem}};
  for (const auto& item : items) m_MaterialMenu->AddMenuItem(AppText(item.text, item.fallback), item.item);
  m_MaterialMenu->MakeCommandMenu(AppText(207, "Material Commands..."), false, false);
  m_MaterialMenu->SetItemSelected(0);
  r = TorvaRect(235, 221, kCellSize, kCellSize);
  m_EditSwatch = Make<TorvaSwatchCell>(r, this, kEditSwatchID, qrDragCtl::eDragMaterialSwatch, true, true, false, true);
  r = TorvaRect(37, 222, 26, 20);
  m_ColorControl = Make<qrColorControl>(r, this, "", kColorControlID, qrColor(qrColor::eUIWhite));
  r = TorvaRect(68, 222, 20, 20);
  // The dropper is handed the colour control, which therefore has to be made first.
  m_Dropper = Make<qrDropper>(r, this, kDropperID, m_ColorControl);
  r = TorvaRect(11, 226, 28, 20);
  CreateCaption(r, this, "Color", qrCaption::eSmallFont, 1, nullptr, false);
}

void TorvaMaterialsTabR::createStyleControls() {
  qrRect r = TorvaRect(217, 283, 1, 127);
  qrColor grey(32639, 32639, 32639, qrColor::eRGB);
  m_Rule = CreateFill(r, this, grey);
  for (int k = 0; k < kStyleCount; ++k) {
    const int style = kStyleOrder[k];
    // Position k gives the place and the style gives the identity: wireframe is fourth in the
    // order, so it stands at 285 + 45 = 330.
    r = TorvaRect(225, 285 + 15 * k, 116, 15);
    m_StyleRadios[style] = Make<qrCheckbox>(r, this, kStyleTitles[style], kFirstStyleRadioID + style, true, true);
  }
  m_StyleRadios[MaterialX::STANDARD]->SetCheckOn();
  r = TorvaRect(225, 392, 80, 15);
  m_OptionsButton = Make<qrButton>(r, this, "Options...", kOptionsButtonID);
}

TorvaMaterialsTabR::~TorvaMaterialsTabR() {
  // A swatch that is only being edited, in no cell, leaves the bin's list.
  TorvaStyleList<TorvaMaterialStyle>* bin = Bin();
  TorvaMaterialStyle* edited = GetEditMaterial();
  // The cell lets go of its swatch before the bin's list may delete it, so it never holds a dead
  // pointer. The edited material was fetched above because it cannot be found once m_EditStyle is
  // null.
  if (m_EditSwatch) m_EditSwatch->SetStyle(nullptr, false);
  if (edited && bin && (edited->GetRow() < 0 || edited->GetCol() < 0)) bin->DeleteItem(edited);
  m_EditStyle = nullptr;
  delete m_Separator;
  for (qrSlider* slider : m_Sliders) delete slider;
  delete m_NameField;
  delete m_MaterialMenu;
  delete m_Dropper;
  delete m_ColorControl;
  for (MapRow& row : m_Rows) {
    delete row.chooser;
    delete row.box;
    delete row.options;
    delete row.layerMenu;
  }
  for (qrCheckbox* radio : m_StyleRadios) delete radio;
  delete m_OptionsButton;
  delete m_EditSwatch;
  delete m_ScrollBar;
  for (int i = 0; i < m_BinCells.count; ++i) delete m_BinCells[i];
  m_BinCells.del(0, m_BinCells.count, true);
}

void TorvaMaterialsTabR::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaMaterialsTabR"); }

// An application text that is missing or empty gives the fallback, so a menu entry is not left
// blank.
const char* TorvaMaterialsTabR::AppText(long number, const char* fallback) {
  const char* text = GetAppText(number, nullptr);
  return text && *text ? text : fallback;
}

// Starts the editor on a new material. The bin is set up afterwards because creating that material
// adds a swatch to the manager.
void TorvaMaterialsTabR::InitMaterialTab() {
  SetEditMaterial(nullptr);
  SetupMaterialControls(true, false);
}

// Returns the edited swatch, or null once it has left the bin's list. The list test must stay in
// front of the identity test: it works on the address alone, and only when it succeeds may
// GetIdentity be called on the swatch.
TorvaMaterialStyle* TorvaMaterialsTabR::GetEditMaterial() const {
  TorvaStyleList<TorvaMaterialStyle>* bin = Bin();
  if (!m_EditStyle || !bin) return nullptr;
  // Only an entry of the bin's list is looked at: the swatch may have gone
  // with the list, and another may have been made at its address.
  return inList(*bin, m_EditStyle) && m_EditStyle->GetIdentity() == m_EditIdentity ? m_EditStyle : nullptr;
}

// Drops the reference without unlocking or deleting anything, so it can be used when the swatch
// itself is already gone.
void TorvaMaterialsTabR::ForgetEditMaterial() {
  m_EditStyle = nullptr;
  m_EditIdentity = 0;
  if (m_EditSwatch) m_EditSwatch->SetStyle(nullptr, true);
}

// Makes the style the edited one, or creates a new material for null. It goes in order: find or
// add the list entry, release the material left behind, install the new one, then lock and show
// it. Without a manager, a bin or a scene nothing changes.
void TorvaMaterialsTabR::SetEditMaterial(TorvaMaterialStyle* style) {
  TorvaMaterialManager* manager = Manager();
  TorvaStyleList<TorvaMaterialStyle>* bin = Bin();
  SceneX* scene = CurrentScene();
  if (!manager || !bin || !scene) return;
  // The edited swatch lives in the bin's list (in a cell or not), which
  // owns it; a swatch of a name the list holds stands for that entry.
  if (style && !inList(*bin, style)) {
    if (TorvaMaterialStyle* entry = bin->GetNamedStyle(style->GetNameTag()))
      style = entry;
    else if (style->GetRow() >= 0 && style->GetCol() >= 0)
      bin->AddStyle(style, style->GetRow(), style->GetCol());
    else
      bin->AddStyle(style, TorvaStyle::kNoCell, TorvaStyle::kNoCell);
  }
  TorvaMaterialStyle* current = GetEditMaterial();
  // A stale pointer is cleared so that the branches below treat the tab as having no edited swatch
  // and take the new style directly.
  if (!current) m_EditStyle = nullptr;
  // Another swatch of the same name stands for the material already being edited: the current one
  // then stays in place and keeps its lock, and only the controls are refreshed.
  const bool keep = current && style && current != style && sameName(style, current);
  if (current && current != style && !keep) {
    // The material left behind may be purged when nothing uses it.
    if (m_IsScratch)
      lockMaterial(current, false);
    else if (!manager->CheckUserSaveMaterial(current) && current->GetRow() == TorvaStyle::kNoCell)
      lockMaterial(current, false);
  }
  if (!style) {
    char name[SceneMember::kNameSize];
    VeskGetUniqueName(scene, "New Material.", name, nullptr);
    // The scene's default material is the pattern for the new one; a scene without it gets a
    // material with the constructor's own values.
    auto* base = dynamic_cast<MaterialX*>(scene->material("defaultMtl"));
    MaterialX* material =
        base ? new (std::nothrow) MaterialX(scene, name, base) : new (std::nothrow) MaterialX(scene, name);
    if (!material) throw Failure::allocation("new material");
    m_EditStyle = manager->AddMaterial(material);
    m_IsScratch = true;
  } else if (!m_EditStyle) {
    m_EditStyle = style;
  } else if (style != m_EditStyle && !sameName(style, m_EditStyle)) {
    // A copy of the default material is as good as a fresh one.
    MaterialX* material = style->GetMaterial();
    auto* base = dynamic_cast<MaterialX*>(scene->material("defaultMtl"));
    // A match with the default material leaves the flag as it was and does not set it, so only
    // material that was scratch before stays scratch.
    if (!material || !base || !material->looseCompare(*base)) m_IsScratch = false;
    m_EditStyle = style;
  }
  // The identity has to be stored with the pointer and before MaterialToSliders runs: with an old
  // identity GetEditMaterial would return null and the controls would keep the previous material's
  // values.
  m_EditIdentity = m_EditStyle ? m_EditStyle->GetIdentity() : 0;
  lockMaterial(m_EditStyle, true);
  m_EditSwatch->SetStyle(m_EditStyle, true);
  SelectPictureChooser(nullptr);
  MaterialToSliders();
}

// Gives every cell the swatch of the bin row it now shows: with the scroll bar at 2, the cells of
// row 1 show bin row 3. The range is reset before the position is read, because the number of rows
// may have changed. The name field is refreshed only on request, so scrolling does not overwrite a
// name being typed.
void TorvaMaterialsTabR::SetupMaterialControls(bool redraw, bool updateName) {
  if (TorvaStyleList<TorvaMaterialStyle>* bin = Bin()) {
    ResetScrollBar();
    const int top = static_cast<int>(m_ScrollBar->GetPos());
    for (int row = 0; row < kBinRows; ++row)
      for (int column = 0; column < kBinColumns; ++column) {
        TorvaSwatchCell* cell = m_BinCells[row * kBinColumns + column];
        cell->SetStyle(bin->GetStyleForPos(top + row, column), redraw);
        if (redraw) cell->UpdateControl();
      }
  }
  TorvaMaterialStyle* edited = GetEditMaterial();
  if (updateName && edited && m_NameField) {
    m_NameField->SetText(edited->GetName());
    m_NameField->UpdateControl();
  }
}

void TorvaMaterialsTabR::ResetScrollBar() {
  TorvaStyleList<TorvaMaterialStyle>* bin = Bin();
  const int rows = bin ? bin->RecalcRowCount() : 0;
  // At the last position the last used row is the middle one shown.
  m_ScrollBar->SetMinMax(0, rows > 2 ? rows - 2 : 0);
  m_ScrollBar->SetPageSize(kBinRows);
}

void TorvaMaterialsTabR::UpdateMaterialSelection() {
  for (int i = 0; i < m_BinCells.count; ++i) m_BinCells[i]->ShowSelection();
  m_EditSwatch->ShowSelection();
}

// Matte and shadow catcher use no values, so everything goes off. Absolute colour keeps the
// colour, the transparency slider and the colour and transparency maps. The rows' movie-options
// buttons are left out because SetupImageMap sets them by the file's timing.
void TorvaMaterialsTabR::enableForStyle(int style) {
  const bool none = style == MaterialX::MATTE || style == MaterialX::SHADOW_CATCHER;
  const bool absolute = style == MaterialX::ABSOLUTE;
  setEnabled(m_OptionsButton, style == MaterialX::WIREFRAME || style == MaterialX::HIDDENLINE);
  for (int i = 0; i < kSliderCount; ++i)
    setEnabled(m_Sliders[i], !none && (!absolute || kSharpnessID + i == kTransparencyID));
  for (int row = 0; row < kMapRowCount; ++row) {
    const bool on = !none && (!absolute || row == kColorRow || row == kTransparencyRow);
    setEnabled(m_Rows[row].chooser, on);
    setEnabled(m_Rows[row].box, on);
    setEnabled(m_Rows[row].layerMenu, on);
  }
  setEnabled(m_ColorControl, !none);
  setEnabled(m_Dropper, !none);
}

// Carries values one way, from the material to the controls. It must run after any change made
// other than through the control itself, such as a new style or the options dialog. It also
// unmarks the map wells.
void TorvaMaterialsTabR::MaterialToSliders() {
  TorvaMaterialStyle* edited = GetEditMaterial();
  if (!edited) return;
  const int style = edited->GetStyle();
  // The internal styles show as the standard one.
  const int shown = style >= 0 && style < kStyleCount ? style : MaterialX::STANDARD;
  for (int k = 0; k < kStyleCount; ++k) {
    if (k == shown)
      m_StyleRadios[k]->SetCheckOn();
    else
      m_StyleRadios[k]->SetCheckOff();
  }
  // This takes the real style and not the one shown: an internal style matches none of those
  // tested, so it leaves all but the options button enabled.
  enableForStyle(style);
  m_NameField->SetText(edited->GetName());
  m_NameField->UpdateControl();
  // Brightness is the only value converted: 0.35 shows as 35, and OnCommand divides by 100 on the
  // way back.
  const double values[kSliderCount] = {edited->GetSharpness(), edited->GetBrightness() * 100, edited->GetBumpHeight(),
                                       edited->GetTransparency(), edited->GetReflectivity()};
  for (int i = 0; i < kSliderCount; ++i) m_Sliders[i]->SetValue(values[i]);
  qrColor colour;
  edited->GetDiffuseColor(colour);
  m_ColorControl->SetColor(colour);
  m_ColorControl->UpdateControl();
  for (int row = 0; row < kMapRowCount; ++row) setupRow(row);
  SelectPictureChooser(nullptr);
}

// Brings everything that shows the material up to date after a change. The rendering is marked
// dirty first so that the redraws that follow do not show the old picture.
void TorvaMaterialsTabR::UpdateWorkEditMaterial() {
  TorvaMaterialStyle* edited = GetEditMaterial();
  if (!edited) return;
  edited->SetRenderingDirty();
  if (edited->GetRow() >= 0 && edited->GetCol() >= 0) {
    // The cell index counts from the first visible row. With the bar at 3, a swatch in bin row 4
    // and column 1 gives kBinColumns + 1, the second row of cells; one in row 2 gives a negative
    // index and is skipped, being scrolled out of view.
    const long index = (edited->GetRow() - m_ScrollBar->GetPos()) * kBinColumns + edited->GetCol();
    if (index >= 0 && index < kBinCellCount) m_BinCells[static_cast<int>(index)]->UpdateControl();
  }
  m_EditSwatch->UpdateControl();
  if (TorvaOptionsWindow* window = Window()) window->UpdatePaletteMaterial(edited->GetNameTag());
  saveEditSwatch();
}

void TorvaMaterialsTabR::saveEditSwatch() {
  TorvaMaterialStyle* edited = GetEditMaterial();
  if (TorvaSceneManager* files = Files(); files && edited) files->SaveMaterialSwatches(edited, false, false);
}

void TorvaMaterialsTabR::endOfEdit() {
  // Once edited, the material is no longer scratch, so leaving it does not unlock it without
  // further tests.
  m_IsScratch = false;
  UpdateWorkEditMaterial();
}

// Sorts events by sender ID. Selecting, scrolling, renaming and the command menu finish on their
// own and return early; changes of the material's values run through the switch and reach
// endOfEdit. Every path returns false.
bool TorvaMaterialsTabR::OnCommand(qrEvent& event) {
  // Tab moves the focus on from the name field.
  if (event.m_Message == qrControl::eMsgTab && qrTabbedWindow::OnCommand(event)) return false;
  const long sender = event.m_SenderID;
  TorvaMaterialStyle* edited = GetEditMaterial();
  if ((sender >= kFirstBinCellID && sender <= kLastBinCellID) || sender == kEditSwatchID) {
    auto* cell = sender == kEditSwatchID ? m_EditSwatch : m_BinCells[static_cast<int>(sender - kFirstBinCellID)];
    if (TorvaStyleList<TorvaMaterialStyle>* bin = Bin())
      bin->SetSelection(dynamic_cast<TorvaMaterialStyle*>(cell->GetStyle()), event.m_ShiftDown);
    UpdateMaterialSelection();
    ShowDockSelections();
    return false;
  }
  // Among the IDs above the bin's cells only the edit swatch is served, by the case before. A new
  // control of this tab needs an ID below the cells, or its events stop here.
  if (sender > kLastBinCellID || sender == 0) return false;
  if (sender == kScrollBarID) {
    switch (static_cast<long>(event.m_EventType)) {
      case qrScrollbar::eScrollLineToMax: m_ScrollBar->IncrementPos(1); break;
      case qrScrollbar::eScrollLineToMin: m_ScrollBar->IncrementPos(-1); break;
      case qrScrollbar::eScrollPageToMax: m_ScrollBar->IncrementPage(1); break;
      case qrScrollbar::eScrollPageToMin: m_ScrollBar->IncrementPage(-1); break;
      case qrScrollbar::eScrollOther: m_ScrollBar->SetPos(event.m_Message); break;
      default: return false;
    }
    // The position decides which bin rows the cells show, so after each move all the cells are
    // filled again.
    SetupMaterialControls(true, false);
    return false;
  }
  if (sender == kNameFieldID) {
    // Typing is no edit of the material: only a committed name counts.
    if (event.m_Message == qrControl::eMsgCommit) renameFromField();
    return false;
  }
  if (sender == kMaterialMenuID) {
    HandleMaterialMenu(event);
    m_MaterialMenu->SetItemSelected(0);
    return false;
  }
  if (!edited) return false;
  // Tells the setters that this message opens an interaction such as a slider drag; the later
  // messages of the same drag pass false.
  const bool begins = event.m_Message == qrControl::eMsgBeginInteraction;
  switch (sender) {
    case kSharpnessID: edited->SetSharpness(m_Sliders[0]->GetValue(), begins); break;
    case kBrightnessID: edited->SetBrightness(m_Sliders[1]->GetValue() / 100, begins); break;
    case kBumpinessID: edited->SetBumpHeight(m_Sliders[2]->GetValue(), begins); break;
    case kTransparencyID: edited->SetTransparency(m_Sliders[3]->GetValue(), begins); break;
    case kReflectivityID: edited->SetReflectivity(m_Sliders[4]->GetValue(), begins); break;
    case kColorControlID:
    // The dropper works through the colour control, so the new colour is read from there for both
    // senders.
    case kDropperID: edited->SetDiffuseColor(m_ColorControl->GetColor()); break;
    case kOptionsButtonID:
      if (TorvaOptionsWindow* window = Window()) window->RunMaterialOptions(edited->GetMaterial());
      MaterialToSliders();
      break;
    default:
      if (sender >= kFirstStyleRadioID && sender < kFirstStyleRadioID + kStyleCount) {
        // Read before SetStyle overwrites it: leaving the cartoon style affects the objects'
        // geometry just as entering it does.
        const bool wasCartoon = edited->GetStyle() == MaterialX::CARTOON;
        const int style = static_cast<int>(sender - kFirstStyleRadioID);
        edited->SetStyle(style);
        MaterialToSliders();
        // Cartoon shading changes how the users' geometry is built.
        if (wasCartoon || style == MaterialX::CARTOON) markUsersDirty();
      } else if (!handleMapRow(event)) {
        return false;
      }
      break;
  }
  endOfEdit();
  return false;
}

// A click on the background unmarks the map well as well as the bin's swatches, so "Clear Map"
// then finds no row to work on.
bool TorvaMaterialsTabR::OnMouseDown(qrEvent&) {
  SelectPictureChooser(nullptr);
  if (TorvaStyleList<TorvaMaterialStyle>* bin = Bin()) bin->SetSelection(nullptr, false);
  UpdateMaterialSelection();
  ShowDockSelections();
  return false;
}

// Renames the material and its swatch file together, so that the two keep the same name. An empty
// or unchanged text is ignored.
void TorvaMaterialsTabR::renameFromField() {
  TorvaMaterialStyle* edited = GetEditMaterial();
  if (!edited) return;
  const std::string typed = m_NameField->Text();
  // Kept as a copy, so the former name is still at hand for the way back after RenameStyle has
  // been called.
  const std::string old = edited->GetName() ? edited->GetName() : "";
  if (typed.empty() || typed == old) return;
  char name[SceneMember::kNameSize];
  // A name too long for the buffer is cut to kNameSize - 1 characters before it is checked, so the
  // check sees the name that would be used.
  std::snprintf(name, sizeof name, "%s", typed.c_str());
  if (!VeskValidateName(name, eNameMaterial)) {
    // A name that is not valid stays in the field, which takes the focus again so that the user
    // can correct it.
    m_NameField->Activate(true);
    return;
  }
  TorvaSceneManager* files = Files();
  if (files) files->RenameMaterialSwatch(old.c_str(), name);
  if (!edited->RenameStyle(name)) {
    // The material kept its name: so does its file.
    if (files) files->RenameMaterialSwatch(name, old.c_str());
    m_NameField->SetText(old.c_str());
    m_NameField->UpdateControl();
    m_NameField->Activate(true);
    return;
  }
  m_NameField->SetText(edited->GetName());
  m_NameField->UpdateControl();
  // A rename does not pass through endOfEdit, so the saving is asked for here.
  if (files) files->SaveMaterialSwatches(nullptr, true, false);
}

// Marks the mesh of each object that uses the edited material as stale. Materials are matched by
// name, and the inner loop stops at the first match, so an object holding the material in several
// slots is marked once. Scene entries that are not an Object, or have no material list, are
// skipped.
void TorvaMaterialsTabR::markUsersDirty() {
  TorvaMaterialStyle* edited = GetEditMaterial();
  SceneX* scene = CurrentScene();
  const char* name = edited ? edited->GetName() : nullptr;
  if (!scene || !name) return;
  for (int i = 0; i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    qrArrayClass<NameTag>* names = object ? object->materials(true) : nullptr;
    if (!names) continue;
    for (int k = 0; k < names->count; ++k) {
      const char* used = (*names)[k].name();
      if (used && std::strcmp(used, name) == 0) {
        object->makeDirty(Object::kMeshStale);
        break;
      }
    }
  }
}
