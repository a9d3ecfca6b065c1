/*
 * Renders the direction control's picture from a scene held by the application's preferences.
 * RecreateRendering turns the scene's arrow to the control's two values, renders, and copies the
 * pixels into a picture the control owns, which OnPaint then draws. The toolkit base handles each
 * mouse event first, so a redraw after a move reads the values as the base left them. Presses and
 * releases also hold and lift playback.
 */
#include "ui/controls/TorvaDirectionControl.h"

#include "app/TorvaApp.h"
#include "core/Failure.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/DAGNode.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"
#include "ui/controls/TorvaInteraction.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPicture.h"

TorvaDirectionControl::TorvaDirectionControl(const char* title, qrRect& rect, qrWindow* parent, long commandId,
                                             double firstAngle, double secondAngle, bool is3D)
    : qrDirection(title, rect, parent, commandId, firstAngle, secondAngle, is3D) {}

// Defined here because the header only declares qrPicture, and unique_ptr needs the complete type
// to delete it.
TorvaDirectionControl::~TorvaDirectionControl() = default;

// A 3D control at 30 and 45 gives rotation(-30, -45, 0). A flat one at 30 gives rotation(-90, 30,
// 0) and ignores the second angle.
Matrix4 TorvaDirectionControl::ArrowMatrix(bool is3D, double first, double second) {
  if (is3D) return Matrix4::rotation(-first, -second, 0, "zyx");
  return Matrix4::rotation(-90, first, 0, "zyx");
}

qrPicture* TorvaDirectionControl::RecreateRendering() {
  // The old picture goes before the new one is allocated, so a pointer taken earlier from
  // GetRendering dangles from here on.
  rendering.reset();
  qrRect client;
  GetClientRect(client);
  const long width = client.Right() - client.Left(), height = client.Bottom() - client.Top();
  rendering = std::make_unique<qrPicture>(width, height, 0);
  if (!rendering->LockQrPixels()) throw Failure::allocation("direction rendering");

  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->prefs.GetDirectionScene() : nullptr;
  TorvaRenderer* renderer = app ? app->prefs.GetDirectionRenderer() : nullptr;
  DAGNode* arrow = scene ? DAGNode::asNode(scene->group(0)) : nullptr;
  double first = 0, second = 0;
  GetValue(&first, &second);
  if (arrow) arrow->localTransform().setMatrix(ArrowMatrix(Is3D(), first, second));
  if (renderer && scene) renderer->RenderScene(true, false, true, true, false);

  // Only what the render covers is copied; the rest shows the background.
  const qrColor background(qrColor::eUIWindowBackground);
  // The shift drops each channel's low byte, so 0xC0FF becomes 0xC0 and fits one byte of the
  // picture.
  const unsigned char fill[3] = {static_cast<unsigned char>(background.R() >> 8),
                                 static_cast<unsigned char>(background.G() >> 8),
                                 static_cast<unsigned char>(background.B() >> 8)};
  for (long y = 0; y < height; ++y) {
    unsigned char* row = rendering->GetPtrToDIBBits(0, y);
    for (long x = 0; x < width; ++x) {
      unsigned char rgb[4];
      // Without a renderer the test stops before GetPixel, and rgb is never read unset: each pixel
      // then takes the fill colour.
      const bool rendered = renderer && renderer->GetPixel(x, y, rgb[0], rgb[1], rgb[2], rgb[3]);
      // A pixel takes four bytes, with its colour in the last three: for x = 2 the channels go to
      // row[9], row[10] and row[11]. The first byte is not written here, and the fourth value from
      // GetPixel is dropped.
      for (int c = 0; c < 3; ++c) row[4 * x + 1 + c] = rendered ? rgb[c] : fill[c];
    }
  }
  rendering->UnlockQrPixels();
  if (renderer) renderer->FreeRenderedImage();
  return rendering.get();
}

bool TorvaDirectionControl::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  // A repaint renders afresh instead of reusing the kept picture, so it shows the values of that
  // moment.
  RecreateRendering();
  rendering->DrawToDevice(&device, 0, 0);
  return true;
}

bool TorvaDirectionControl::OnCommand(qrEvent& event) {
  RecreateRendering();
  OnPaint(event);
  return true;
}

bool TorvaDirectionControl::OnMouseDown(qrEvent& event) {
  qrDirection::OnMouseDown(event);
  TorvaInteraction::ControlPressed();
  return true;
}

bool TorvaDirectionControl::OnMouseUp(qrEvent& event) {
  qrDirection::OnMouseUp(event);
  TorvaInteraction::ControlReleased();
  return true;
}

bool TorvaDirectionControl::OnMouseMove(qrEvent& event) {
  qrDirection::OnMouseMove(event);
  RecreateRendering();
  OnPaint(event);
  return true;
}
