// TorvaLightTab: the left-hand tab of light mode. It picks the light to
// edit from a menu of the scene's lights, switches that light on or off,
// switches shadows off for the whole scene and turns the light in the
// lighting viewer. The light's other settings are edited in the lights
// panel, which the tab keeps pointed at the same light. The tab keeps no
// light state beyond which light is active: the controls mirror the scene.
#pragma once

#include <memory>

#include "ui/panels/TorvaTabBase.h"

class LightX;
class TorvaLightingViewer;
class qrCheckbox;
class qrMenu;

class TorvaLightTab : public TorvaTabBase {
 public:
  enum eControl : long {
    kTurnOnID = 10602,
    kDisableShadowsID = 10603,
    kLightMenuID = 10604,
    // The light menu's item of light i is this plus i.
    kFirstLightItemID = 10605,
  };

  TorvaLightTab(qrRect& rect, qrWindow* parent);
  ~TorvaLightTab() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  // The menu item of the active light takes the name.
  void RenameLight(const char* name);
  // Shadows back on for the scene, the box enabled and unchecked.
  void SetLightSource();
  // Each light's item: bold while it casts shadows, italic while it is off.
  void UpdateLightMenuFlags();
  // Makes the scene's light at that index the edited one; throws a
  // member-missing Failure, changing nothing, when there is none.
  void SetActiveLight(int index);
  // The menu rebuilt from the scene, the boxes, the panel's bin and the
  // viewer set up, and the first light after the ambient one made active
  // (the only light of a scene with one, none in a scene without).
  void SceneInit();
  // The lights panel's edited swatch shows the light's new state.
  void RefreshViewer();

  // The active light while it is still the scene's light at its index.
  LightX* GetActiveLight() const;
  int GetActiveIndex() const { return activeIndex; }
  qrMenu* LightMenu() const { return lightMenu.get(); }
  qrCheckbox* TurnOnBox() const { return turnOnBox.get(); }
  qrCheckbox* DisableShadowsBox() const { return shadowsBox.get(); }
  TorvaLightingViewer* Viewer() const { return viewer.get(); }

 private:
  // No light is edited: the manipulators and the panel let go of theirs.
  void clearActiveLight();

  LightX* activeLight = nullptr;  // not owned
  int activeIndex = -1;
  std::unique_ptr<qrMenu> lightMenu;
  std::unique_ptr<qrCheckbox> turnOnBox;
  std::unique_ptr<qrCheckbox> shadowsBox;
  std::unique_ptr<TorvaLightingViewer> viewer;
};
