// TorvaObjectXTabR: the right-hand tab of extruded objects (text, artwork,
// layer-cycling objects). It edits the extrusion style of the selected
// objects through the object manager: the parts built, the depth, the bevel
// profiles of the outside and hole edges (from the library or the user's
// custom edges), whether the holes follow the outside, the edge scales and
// offset, the spike angle and the two flatness values. Above its controls
// it shows the common object panel and, below that, the panel of the
// object's kind; on a selection change it hands over to the primitive tab
// when the object is no extruded one.
#pragma once

#include <memory>
#include <string>

#include "ui/panels/TorvaTabBase.h"

class Profile;
class TorvaObjCommonPanel;
class TorvaProfilePanel;
class qrCaption;
class qrCheckbox;
class qrMenu;
class qrSlider;

class TorvaObjectXTabR : public TorvaTabBase {
 public:
  enum eControl : long {
    kFrontFacesID = 11107,
    kBackFacesID = 11108,
    kOutsideEdgesID = 11109,
    kHoleEdgesID = 11110,
    kEdgeOffsetID = 11111,
    kOutsideScaleID = 11112,
    kHoleScaleID = 11113,
    kDepthID = 11114,
    kSpikeBusterID = 11115,
    kDraftID = 11116,
    kBestID = 11117,
    kOutsideMenuID = 11118,
    kHoleMenuID = 11119,
    kSameProfileID = 11120,
    kSameScaleID = 11121,
    kSameMaterialID = 11122,
  };
  // The edge menus' item numbers: custom edge i is i + 1, library items
  // count from kFirstLibraryItem in menu order.
  static constexpr long kReloadCustomEdgesItem = 10000;
  static constexpr long kFirstLibraryItem = 1000;
  // The kind panels' place.
  enum ePanel { kNoPanel, kLayerCyclingPanel, kTextPanel };

  TorvaObjectXTabR(qrRect& rect, qrWindow* parent);
  ~TorvaObjectXTabR() override;

  bool OnCommand(qrEvent& event) override;

  // The display name of the library profile stored under `stored` into out
  // (empty when there is none).
  void ProfileToMenuName(const char* stored, char* out);
  // The position of a display name in the library, -1 when absent.
  int MenuNameToProfileIndex(const char* name);
  void CreateStyleMenu(qrMenu* menu);
  void ReloadUserEdges();
  void EnableObjControls(bool on);
  void UpdatePartsChecks();
  void UpdateSliders();
  void SelectionChanged();

  qrMenu* OutsideMenu() const { return outsideMenu.get(); }
  qrMenu* HoleMenu() const { return holeMenu.get(); }
  // What each edge menu's face shows.
  const std::string& OutsideFace() const { return outsideFace; }
  const std::string& HoleFace() const { return holeFace; }
  qrCheckbox* Box(long id) const;
  qrSlider* Slider(long id) const;
  TorvaObjCommonPanel* CommonPanel() const { return commonPanel.get(); }
  TorvaProfilePanel* Panel(ePanel panel) const;
  ePanel CurrentPanel() const { return currentPanel; }
  qrCaption* Title() const { return title; }

 private:
  // The number of the user's custom edges.
  int customEdgeCount() const;
  // An edge menu shows a profile: its library item when it has one, else
  // its own name (the part after the first colon when there is one).
  void showProfile(qrMenu* menu, std::string& face, Profile* profile);
  void showItem(qrMenu* menu, std::string& face, long id);
  void chooseEdge(bool outside, long item);
  void sameProfile(bool on);
  void sameScale(bool on);
  void showPanel(ePanel panel);

  std::unique_ptr<TorvaObjCommonPanel> commonPanel;
  std::unique_ptr<TorvaProfilePanel> layerCyclingPanel;
  std::unique_ptr<TorvaProfilePanel> textPanel;
  ePanel currentPanel = kNoPanel;
  std::unique_ptr<qrMenu> outsideMenu, holeMenu;
  std::unique_ptr<qrCheckbox> sameProfileBox, sameMaterialBox, sameScaleBox;
  std::unique_ptr<qrCheckbox> frontBox, backBox, outsideBox, holeBox;
  std::unique_ptr<qrSlider> outsideScale, edgeOffset, holeScale, depth, spikeBuster, draft, best;
  // Owned by the tab base.
  qrCaption* title = nullptr;
  std::string outsideFace, holeFace;
};
