// TorvaCameraTab: the left-hand tab of camera mode. It moves the viewed
// camera to the standard and named views, sets its lens, and sets the
// viewer's guides, the background colour and picture, the renderer, the
// anti-aliasing and the alpha channel; in the effect plug-in also the
// motion-blur passes, in the standalone application also what is rendered,
// the field order, the pixel aspect and the render size.
//
// The tab keeps no settings of its own: they live in the render driver, the
// camera, the scene's timing and the preferences, and SetUpWithCurrentData
// reads them back into the controls. Every change redraws the preview.
#pragma once

#include <memory>
#include <string>

#include "ui/panels/TorvaTabBase.h"

class qrCheckbox;
class qrColorControl;
class qrEditField;
class qrEvent;
class qrMenu;
class qrPictureChooser;
struct Color;

class TorvaCameraTab : public TorvaTabBase {
 public:
  enum eControl : long {
    kRenderMenuID = 10002,
    kGridsMenuID = 10003,
    kMotionBlurMenuID = 10012,
    kLensMenuID = 10502,
    kViewsMenuID = 10511,
    kPixelAspectMenuID = 10526,
    kRendererMenuID = 10527,
    kBackgroundChooserID = 10528,
    kUseBackgroundID = 10529,
    kAntialiasMenuID = 10531,
    kResolutionMenuID = 10536,
    kWidthFieldID = 10546,
    kHeightFieldID = 10547,
    kBackgroundColorID = 10548,
    kAlphaChannelID = 10550,
  };
  // The lens menu's items: orthographic to wildlife in lens order, then
  // the dialog for a focal length of one's own.
  enum eLensItem : long { kFirstLensItem = 10503, kLastLensItem = 10509, kOtherLensItem = 10510 };
  // The views menu's items (the standard positions come from the camera
  // manager's menu).
  enum eViewItem : long {
    kFrontItem = 10512,
    kHighRightItem = 10513,
    kHighLeftItem = 10514,
    kLowRightItem = 10515,
    kLowLeftItem = 10516,
    kRightItem = 10517,
    kLeftItem = 10518,
    kTopItem = 10519,
    kFitAllItem = 10520,
    kFitSelectedItem = 10521,
    kSaveViewItem = 10522,
    kFirstNamedViewItem = 10524,
  };
  // Codes of the camera-mode and render-destination commands.
  enum eModeItem : long { kCameraMode1Item = 10542, kCameraMode0Item = 10543, kCameraMode2Item = 10544 };
  enum eRenderToItem : long { kRenderTo0Item = 10534, kRenderTo1Item = 10535 };
  static constexpr long kCustomPassesItem = -1;
  static constexpr long kCustomResolutionItem = -1;
  // The grids menu's toggles by index (2 is its divider).
  enum eGridToggle : int {
    kFloorToggle = 0,
    kAlphaCheckersToggle = 1,
    kActionSafeToggle = 3,
    kTitleSafeToggle = 4,
    kLowerThirdToggle = 5,
    kUpperThirdToggle = 6,
    kFieldGridToggle = 7,
    k4x3Toggle = 8,
  };
  // The "Render" menu: what is rendered, then the field order.
  enum eRenderItem : long {
    kWorkAreaItem = 1,
    kProjectItem = 2,
    kFullFrameItem = 4,
    kUpperFieldsItem = 5,
    kLowerFieldsItem = 6,
  };
  static constexpr int kMinRenderSize = 1, kMaxRenderSize = 4096;
  static constexpr int kNormalLensIndex = 4;

  TorvaCameraTab(qrRect& rect, qrWindow* parent);
  ~TorvaCameraTab() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  // The views menu's first item and the "Normal (50mm)" lens current.
  virtual void CameraReset();
  // Shows the colour in the colour well without a message.
  virtual void SetBackgroundColor(Color& colour);
  virtual void OnViewMenu(qrEvent& event);
  virtual void UpdateViewMenu();
  // Every control from the render settings, the camera, the scene's
  // timing and the preferences.
  virtual void SetUpWithCurrentData();
  // "#mm": a focal length of its own; otherwise a lens number.
  virtual void SetLensMenu(const char* description);
  virtual void OnLensMenu(qrEvent& event);
  virtual void OnResolutionMenu(qrEvent& event);
  virtual void OnCameraModeMenu(qrEvent& event);
  virtual void OnRenderToMenu(qrEvent& event);
  // Stores the viewed camera under a name the user gives.
  virtual void CreateView();

  // The focal-length dialog with the current length; whether OK ended it
  // (the length then in mm).
  bool CustomLensDialog(int& mm);
  // The view-name prompt; whether OK ended it. name holds 256 bytes.
  static bool GetNewViewName(char* name);
  // The resolution preset matching the render size and pixel aspect, else
  // "Custom"; nothing without a resolution menu.
  void SetResolutionMenu();

  bool IsStandalone() const { return standalone; }
  qrMenu* ViewsMenu() const { return viewsMenu.get(); }
  qrMenu* LensMenu() const { return lensMenu.get(); }
  qrMenu* GridsMenu() const { return gridsMenu.get(); }
  qrMenu* MotionBlurMenu() const { return motionBlurMenu.get(); }
  qrMenu* RendererMenu() const { return rendererMenu.get(); }
  qrMenu* AntialiasMenu() const { return antialiasMenu.get(); }
  qrMenu* PixelAspectMenu() const { return pixelAspectMenu.get(); }
  qrMenu* RenderMenu() const { return renderMenu.get(); }
  qrMenu* ResolutionMenu() const { return resolutionMenu.get(); }
  qrEditField* WidthField() const { return widthField.get(); }
  qrEditField* HeightField() const { return heightField.get(); }
  qrColorControl* ColorControl() const { return colorControl.get(); }
  qrPictureChooser* BackgroundChooser() const { return chooser.get(); }
  qrCheckbox* UseBackgroundBox() const { return useBackgroundBox.get(); }
  qrCheckbox* AlphaBox() const { return alphaBox.get(); }
  // The text the lens menu's face shows.
  const std::string& LensFace() const { return lensFace; }

  // A preset of the resolution menu: its size and the pixel aspect set
  // with it.
  struct Resolution {
    long item;
    const char* text;
    int width, height;
    int pixelAspect;
  };
  static const Resolution kResolutions[];
  static const int kResolutionCount;

 private:
  void createCameraControls(long top);
  void createBackgroundControls();
  void createRenderControls(long top);
  void createStandaloneControls();
  void setLensFace(const char* face);
  // Render settings (TorvaCameraTabRender.cpp); whether the preview is
  // drawn again after them.
  bool renderCommand(qrEvent& event);
  void gridsChosen();
  void motionBlurChosen(long item);
  void backgroundChosen();
  bool sizeFieldCommitted(bool width, long code);
  void refreshRenderControls();
  void refreshStandaloneControls();
  void showRenderSize();

  bool standalone = false;
  std::unique_ptr<qrMenu> viewsMenu, lensMenu, gridsMenu, motionBlurMenu;
  std::unique_ptr<qrMenu> rendererMenu, antialiasMenu;
  std::unique_ptr<qrMenu> pixelAspectMenu, renderMenu, resolutionMenu;
  std::unique_ptr<qrEditField> widthField, heightField;
  std::unique_ptr<qrColorControl> colorControl;
  std::unique_ptr<qrPictureChooser> chooser;
  std::unique_ptr<qrCheckbox> useBackgroundBox, alphaBox;
  std::string lensFace;
};

// The motion-blur prompt: *passes is the default and receives the typed
// number (the default on Cancel); whether OK ended it.
bool GetMotionBlurPasses(int* passes);
