// The material editor's five image-map rows: a picture well, a switch, the
// movie-options button and the host layer menu of each map.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/TorvaApp.h"
#include "app/styles/TorvaSwatches.h"
#include "core/AFileSpec.h"
#include "materials/ImageCache.h"
#include "materials/ImageMedia.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/TorvaTextureOptionsDialog.h"
#include "ui/setup/TorvaMaterialsTabR.h"
#include "ui/setup/TorvaMaterialsTabSupport.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrPictureChooser.h"

using namespace materialstab;

namespace {

// The tops stand in the same row order as the slots in slotOf: colour, specular, bump,
// transparency, reflection. The steps between them are 39, 40, 37 and 37, so a row's top cannot be
// worked out from its index.
constexpr long kRowTops[TorvaMaterialsTabR::kMapRowCount] = {221, 260, 300, 337, 374};
constexpr long kOptionsOff = 28094, kOptionsDown = 28095, kOptionsDisabled = 28096;
// This entry has the item number 1, so layer n goes in as item n + 1 and layerMenuChosen takes the
// 1 off again: layer 3 is item 4.
constexpr long kNoLayerMapItem = 1;
constexpr const char* kNoLayerMapText = "No Layer Map";

// The menu's button shows the title; the pop-up marks no current item.
void setTitle(qrMenu* menu, const char* title) { menu->MakeCommandMenu(title, false, false); }

void layerMapText(int n, char* out, size_t size) { std::snprintf(out, size, "Layer Map %d", n); }

// A movie, or a host frame that carries its own time.
bool isTimed(AFileSpec* file) {
  // No file, no media in the cache, a still picture or a movie of zero length all count as
  // untimed, which leaves the row's movie-options button disabled.
  if (!file) return false;
  ImageMedia* media = icacheGet(*file, nullptr, 0, false);
  return media && (media->fixedTime() || (media->isMovie() && media->duration() > 0));
}

}  // namespace

// Each control's ID is the first ID of its kind plus the row, which rowOf turns back into a row
// when an event arrives. The standalone application makes no layer menu, so code that walks over
// the rows has to test layerMenu for null.
void TorvaMaterialsTabR::createMapRows() {
  const TorvaApp* app = GetApp();
  const bool standalone = app && app->Deliverable() == eDeliverable::kStandalone;
  for (int row = 0; row < kMapRowCount; ++row) {
    const long top = kRowTops[row];
    MapRow& r = m_Rows[row];
    qrRect rect = TorvaRect(129, top, 37, 32);
    r.chooser = Make<qrPictureChooser>(rect, this, kFirstChooserID + row, true, "Texture Map Selected: ");
    rect = TorvaRect(169, top - 1, 16, 14);
    r.box = Make<qrCheckbox>(rect, this, "", kFirstMapBoxID + row);
    r.box->SetCheckOff();
    rect = TorvaRect(192, top, 17, 13);
    r.options = Make<qrPictureButton>(rect, this, kFirstMapOptionsID + row);
    r.options->SetOffPictureID(kOptionsOff);
    r.options->SetDownPictureID(kOptionsDown);
    r.options->SetDisabledPictureID(kOptionsDisabled);
    // The standalone application has no host layers to offer.
    if (standalone) continue;
    rect = TorvaRect(169, top + 15, 40, 17);
    r.layerMenu = Make<qrMenu>(rect, this, kFirstLayerMenuID + row);
    r.layerMenu->DontShowBullets();
  }
}

// With five rows, first + 2 gives row 2, while first + 5 and first - 1 both give -1. Callers try
// one first ID after another and take the first result that is not negative.
int TorvaMaterialsTabR::rowOf(long command, long first) {
  return command >= first && command < first + kMapRowCount ? static_cast<int>(command - first) : -1;
}

// The row is used as an index unchecked, so it must be 0 to kMapRowCount - 1, as rowOf's results
// are once -1 has been ruled out.
MaterialX::MapSlot TorvaMaterialsTabR::slotOf(int row) {
  static constexpr MaterialX::MapSlot kSlots[kMapRowCount] = {MaterialX::kColorMap, MaterialX::kSpecularMap,
                                                              MaterialX::kBumpMap, MaterialX::kTransparencyMap,
                                                              MaterialX::kReflectionMap};
  return kSlots[row];
}

// Fills one row's controls from the edited material and returns whether its switch ended up on;
// false also stands for there being no edited material.
bool TorvaMaterialsTabR::setupRow(int row) {
  TorvaMaterialStyle* edited = GetEditMaterial();
  if (!edited) return false;
  const MaterialX::MapSlot slot = slotOf(row);
  const MapRow& r = m_Rows[row];
  return SetupImageMap(edited->GetMapFSpec(slot), edited->GetMapThumbnail(slot), r.chooser, r.box, r.options,
                       edited->GetMapActive(slot), r.layerMenu);
}

// Works out what a row shows from the file name, the stored flag and the layer menu. Only the
// controls are set here: a layer the host does not offer turns the switch off on screen while the
// material's own active flag stays as it was. The result is the switch's state, which can
// therefore differ from the flag passed in.
bool TorvaMaterialsTabR::SetupImageMap(AFileSpec* file, qrPicture* thumbnail, qrPictureChooser* chooser,
                                       qrCheckbox* checkBox, qrPictureButton* optionsButton, bool active,
                                       qrMenu* layerMenu) {
  qrPicture layerPicture(kLayerMapPicture);
  qrPicture* shown = thumbnail;
  bool on = active;
  const char* name = file ? file->name : nullptr;
  if (!layerMenu) {
    // Without layer menus (the standalone application) a host layer's map
    // shows its thumbnail, off.
    if (name && name[0] == '|') on = false;
  } else if (!name || name[0] != '|') {
    setTitle(layerMenu, "-");
    layerMenu->SetItemSelected(0);
  } else {
    // A host layer: its menu shows the layer's number, and the row is off
    // while the host no longer offers that layer.
    std::string title;
    // The prefix followed by "3" gives the title "3" and the search text "Layer Map 3", which must
    // match what AddLayerMap wrote. Index 0 is the "No Layer Map" entry, so a text that is not
    // found is put there and the row goes off. A name that starts with '|' but has another prefix,
    // or nothing after it, keeps index 0 and an empty title.
    long index = 0;
    const size_t prefix = std::strlen(kLayerMapPrefix);
    if (std::strncmp(name, kLayerMapPrefix, prefix) == 0 && std::strlen(name) > prefix) {
      title = name + prefix;
      const std::string item = "Layer Map " + title;
      index = layerMenu->FindItemString(item.c_str());
      if (index < 0) index = 0;
    }
    layerMenu->SetItemSelected(index);
    setTitle(layerMenu, title.c_str());
    shown = &layerPicture;
    if (index == 0) on = false;
  }
  if (on)
    checkBox->SetCheckOn();
  else
    checkBox->SetCheckOff();
  chooser->SetFileSpec(file, shown);
  // The button depends on the file's timing alone, not on the switch, so the options of a movie
  // that is switched off can still be opened.
  if (isTimed(file))
    optionsButton->EnableControl();
  else
    optionsButton->DisableControl();
  return on;
}

// Marks at most one well, since every other one is unmarked in the same pass; null unmarks them
// all. The "Clear Map" command relies on this to find its row.
void TorvaMaterialsTabR::SelectPictureChooser(qrPictureChooser* chooser) {
  for (MapRow& row : m_Rows)
    if (row.chooser) row.chooser->SetSelected(row.chooser == chooser);
}

// Puts each menu back to the single "No Layer Map" entry. It has to be added first, because
// SetupImageMap reads index 0 as no layer. The edited material's maps are not touched.
void TorvaMaterialsTabR::ClearLayerMaps() {
  for (MapRow& row : m_Rows) {
    if (!row.layerMenu) continue;
    row.layerMenu->ClearItems();
    row.layerMenu->AddMenuItem(kNoLayerMapText, kNoLayerMapItem);
    row.layerMenu->SetItemSelected(0);
    setTitle(row.layerMenu, "-");
  }
}

// Appends layer n to every row's menu, for n = 3 the text "Layer Map 3" as item 4. The text is at
// most 21 characters even for the longest int, so the buffer holds it.
void TorvaMaterialsTabR::AddLayerMap(int n) {
  char text[32];
  layerMapText(n, text, sizeof text);
  for (MapRow& row : m_Rows)
    if (row.layerMenu) row.layerMenu->AddMenuItem(text, n + 1);
}

// The result tells OnCommand whether to go on to endOfEdit, which redraws and saves the swatch:
// true for a change, false for a mere click on a well or when nothing is being edited. The row
// functions called from here use the edited material without testing it, relying on the null test
// below.
bool TorvaMaterialsTabR::handleMapRow(qrEvent& event) {
  TorvaMaterialStyle* edited = GetEditMaterial();
  const long sender = event.m_SenderID;
  if (!edited) return false;
  // A changed well reports through one common sender ID and carries its own control ID in the
  // message, so the row is taken from m_Message here and from the sender in the cases below.
  if (sender == qrPictureChooser::kChangedSender) {
    const int row = rowOf(event.m_Message, kFirstChooserID);
    if (row >= 0) {
      chooserChanged(row);
      MaterialToSliders();
    }
    return true;
  }
  if (const int row = rowOf(sender, kFirstChooserID); row >= 0) {
    // A click marks the well for "Clear Map"; no edit.
    if (m_Rows[row].chooser->GetPicture()) SelectPictureChooser(m_Rows[row].chooser);
    return false;
  }
  // Only the active flag follows the box. The map stays in its slot, so checking the box again
  // brings it back.
  if (const int row = rowOf(sender, kFirstMapBoxID); row >= 0) {
    edited->SetMapActive(slotOf(row), m_Rows[row].box->IsCheckOn());
    return true;
  }
  if (const int row = rowOf(sender, kFirstMapOptionsID); row >= 0) {
    openMapOptions(row);
    return true;
  }
  if (const int row = rowOf(sender, kFirstLayerMenuID); row >= 0) {
    layerMenuChosen(row, event.m_Message);
    return true;
  }
  return true;
}

// The well is the source here and the material follows it. A picture puts the file into the slot
// and switches it on; an empty well removes the map and switches it off.
void TorvaMaterialsTabR::chooserChanged(int row) {
  TorvaMaterialStyle* edited = GetEditMaterial();
  const MapRow& r = m_Rows[row];
  const MaterialX::MapSlot slot = slotOf(row);
  if (r.chooser->GetPicture()) {
    r.box->SetCheckOn();
    edited->SetMap(slot, r.chooser->GetFileSpec(), r.chooser->GetPicture());
    // Written after SetMap, so that whatever the slot held before, the flag ends up matching the
    // box.
    edited->SetMapActive(slot, r.box->IsCheckOn());
    SelectPictureChooser(r.chooser);
    // A picture from the well takes the place of a host layer in the same slot, so the menu must
    // stop showing a layer number.
    if (r.layerMenu) {
      r.layerMenu->SetItemSelected(0);
      setTitle(r.layerMenu, "-");
    }
  } else {
    // Without a picture the well names nothing usable: the map goes.
    r.box->SetCheckOff();
    edited->SetMap(slot, nullptr, nullptr);
    edited->SetMapActive(slot, r.box->IsCheckOn());
    SelectPictureChooser(nullptr);
  }
}

// Turns a menu choice into a map. Item 4 becomes the number "3" and a file name of the prefix plus
// "3", the form SetupImageMap takes apart again when the row is next refreshed. Item 1 or lower
// empties the slot, the well and the title.
void TorvaMaterialsTabR::layerMenuChosen(int row, long item) {
  TorvaMaterialStyle* edited = GetEditMaterial();
  const MapRow& r = m_Rows[row];
  const MaterialX::MapSlot slot = slotOf(row);
  if (item <= kNoLayerMapItem) {
    r.box->SetCheckOff();
    edited->SetMap(slot, nullptr, nullptr);
    r.layerMenu->SetItemSelected(0);
    setTitle(r.layerMenu, "-");
    r.chooser->SetFileSpec(nullptr, nullptr);
  } else {
    const std::string number = std::to_string(item - 1);
    AFileSpec layer((kLayerMapPrefix + number).c_str(), 0, 0);
    qrPicture picture(kLayerMapPicture);
    r.box->SetCheckOn();
    edited->SetMap(slot, &layer, &picture);
    r.chooser->SetFileSpec(&layer, &picture);
    setTitle(r.layerMenu, number.c_str());
  }
  SelectPictureChooser(nullptr);
  edited->SetMapActive(slot, r.box->IsCheckOn());
}

// A slot without a map opens no dialog. The caller still treats the click as an edit, so the
// swatch is saved either way.
void TorvaMaterialsTabR::openMapOptions(int row) {
  TorvaMaterialStyle* edited = GetEditMaterial();
  ImageMap* map = edited->GetMap(slotOf(row));
  if (!map) return;
  GetTextureOptions(map);
  // The preview and the animation window show the frame with the new timing.
  TorvaApp* app = GetApp();
  if (TorvaOptionsWindow* window = Window(); window && app)
    window->AnimWindowSetFrame(app->trackManager.GetCurrFrame(), false);
}
