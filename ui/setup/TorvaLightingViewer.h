// TorvaLightingViewer: the light tab's small preview. It draws a ball under
// the scene's lights through a renderer of its own, seen by the scene's
// "lighting_cam", and turns the active light by drags through a light
// manipulator. Presses do nothing while no light may be turned (the ambient
// light is active).
#pragma once

#include <memory>

#include "ui/toolkit/qrWindow.h"

class Camera;
class LightX;
class LightingManip;
class TorvaRenderer;

class TorvaLightingViewer : public qrWindow {
 public:
  // Throws an allocation Failure when the renderer cannot be made.
  TorvaLightingViewer(qrRect& rect, qrWindow* parent);
  ~TorvaLightingViewer() override;

  void GetWinTypeName(char* buf) override;
  void ShowWindow() override;
  // The renderer's OpenGL surface goes first.
  void HideWindow() override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;

  // A new manipulator on the scene's "lighting_cam" over the whole view.
  void SceneInit();

  LightingManip* GetManipulator() const { return manip.get(); }
  TorvaRenderer* GetRenderer() const { return renderer.get(); }
  bool HasLight() const { return hasLight; }
  void SetHasLight(bool on) { hasLight = on; }
  bool IsDragging() const { return dragging; }

 private:
  // The scene's "lighting_cam" (null when none) and the view's width over height.
  Camera* camera() const;
  double aspect();

  std::unique_ptr<TorvaRenderer> renderer;
  std::unique_ptr<LightingManip> manip;
  bool hasLight = false;
  bool dragging = false;
};
