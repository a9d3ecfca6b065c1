/*
 * Paints the logo control into the host's panel and turns clicks on it into an editor run.
 * HandleEvent dispatches on the event type; DrawEvent picks a background colour, composes
 * background and logo in an offscreen 32-bit world the size of the frame, and copyToPanel then
 * moves the pixels across. The panel is written only in that last step, so a world that cannot be
 * made leaves it untouched.
 */
#include "effect/EffectCustomControl.h"

#include <algorithm>
#include <memory>

#include "core/ScopeGuard.h"
#include "effect/EffectEditor.h"
#include "effect/EffectGlobals.h"
#include "platform/quickdraw/CopyBits.h"
#include "platform/quickdraw/GWorld.h"
#include "platform/quickdraw/Ports.h"
#include "platform/quickdraw/Shapes.h"
#include "ui/toolkit/qrPicture.h"

namespace {

constexpr short kLogoPicture = 21000;

// Hosts whose panel colour is fixed: they have no application suite to ask.
constexpr PF_App_Color kKeyGBackground{0xD0D0, 0xD2D2, 0xD7D7};
constexpr PF_App_Color kMOTNBackground{0xC2C2, 0xC8C8, 0xD4D4};

// Made on first use and kept until the process ends, so its blocks come
// from the system rather than from the handles of the host's call.
qrPicture& logo() {
  static qrPicture* picture = [] {
    ValueSaver<PF_InData*> outsideTheHost(in_data, nullptr);
    return new qrPicture(kLogoPicture);
  }();
  return *picture;
}

// The drawn control (its frame's size, xRGB rows) into the host's panel
// (ARGB rows) at the frame's place, clipped to the panel.
void copyToPanel(GWorldPtr world, const PF_Rect16& frame, PF_LayerDef& panel) {
  PixMapHandle pixels = GetGWorldPixMap(world);
  LockPixels(pixels);
  const auto* base = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pixels));
  const int32_t rowBytes = GetPixRowBytes(pixels);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  for (int y = 0; base && y < height; ++y) {
    // Clipping is done per row and per pixel in panel coordinates: with frame.top at -3, rows 0 to
    // 2 are skipped and row 3 lands on panel row 0.
    const long py = long(frame.top) + y;
    if (py < 0 || py >= panel.height) continue;
    auto* row = static_cast<uint8_t*>(panel.data) + py * long(panel.rowbytes);
    const uint8_t* from = base + long(y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const long px = long(frame.left) + x;
      if (px < 0 || px >= panel.width) continue;
      uint8_t* to = row + px * 4;
      // The source's first byte carries no alpha, so every copied pixel is made opaque.
      to[0] = 0xFF;
      to[1] = from[x * 4 + 1];
      to[2] = from[x * 4 + 2];
      to[3] = from[x * 4 + 3];
    }
  }
  UnlockPixels(pixels);
}

// The rowbytes test keeps px * 4 + 3 inside a row: a panel 175 wide needs at least 700 bytes.
bool usablePanel(const PF_LayerDef* panel) {
  return panel && panel->data && panel->width > 0 && panel->height > 0 && panel->rowbytes >= panel->width * 4;
}

}  // namespace

PF_Err AcquireBackgroundColor(PF_InData* in, PF_OutData*, PF_ParamDef*[], PF_EventExtra*, PF_App_Color* color) {
  SPBasicSuite* basic = in ? in->pica_basicP : nullptr;
  if (!basic || !basic->AcquireSuite || !basic->ReleaseSuite) return PF_Err_INVALID_CALLBACK;
  const void* table = nullptr;
  if (basic->AcquireSuite(kPFAppSuite, 1, &table) == kSPNoError && table) {
    const auto* suite = static_cast<const PF_AppSuite1*>(table);
    // The host answers into a local, so a failed call cannot leave a half-written colour in the
    // caller's variable.
    PF_App_Color asked{};
    if (suite->PF_AppGetBgColor && suite->PF_AppGetBgColor(&asked) == PF_Err_NONE && color) *color = asked;
  }
  return basic->ReleaseSuite(kPFAppSuite, 1);
}

PF_Err DrawEvent(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef*, PF_EventExtra* extra) {
  // White stays in use when the host gives no colour; drawing goes on even if the query's answer
  // is an error.
  PF_App_Color color{0xFFFF, 0xFFFF, 0xFFFF};
  PF_Err answer = PF_Err_NONE;
  if (in->appl_id == kHostKeyG)
    color = kKeyGBackground;
  else if (in->appl_id == kHostMOTN)
    color = kMOTNBackground;
  else
    answer = AcquireBackgroundColor(in, out, params, extra, &color);

  const PF_Rect16& frame = extra->current_frame;
  if (usablePanel(extra->panel) && frame.right > frame.left && frame.bottom > frame.top) {
    const Rect bounds{0, 0, int16_t(frame.bottom - frame.top), int16_t(frame.right - frame.left)};
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) == noErr && world) {
      {
        GWorldSaver drawing(world);
        const RGBColor back{color.red, color.green, color.blue};
        RGBBackColor(&back);
        EraseRect(&bounds);
        qrPicture& picture = logo();
        if (picture.HasBuffer()) {
          picture.LockQrPixels();
          // CopyBits tints with the port's fore and back colours, and the back colour is still the
          // panel's here; black on white copies the logo's colours unchanged.
          ForeColor(blackColor);
          BackColor(whiteColor);
          // Unscaled from the logo's top-left corner, as much as the frame shows.
          const int16_t w = int16_t(std::min<long>(bounds.right, picture.GetWidth()));
          const int16_t h = int16_t(std::min<long>(bounds.bottom, picture.GetHeight()));
          const Rect part{0, 0, h, w};
          CopyBits(GetPortBitMapForCopyBits(picture.GetGWorld()), GetPortBitMapForCopyBits(world), &part, &part,
                   srcCopy, nullptr);
          picture.UnlockQrPixels();
        }
      }
      copyToPanel(world, frame, *extra->panel);
      DisposeGWorld(world);
    }
  }
  extra->evt_out_flags = PF_EO_HANDLED_EVENT;
  return answer;
}

PF_Err HandleEvent(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output, PF_EventExtra* extra) {
  switch (extra->e_type) {
    case PF_Event_DO_CLICK: {
      // The click is made relative to the frame, and both edges count as inside: with the frame's
      // left at 20, h = 194 gives dx = 174 and opens the editor, while 195 does not.
      const int dy = int(extra->where.v) - int(extra->current_frame.top);
      const int dx = int(extra->where.h) - int(extra->current_frame.left);
      if (dy >= kControlClickTop && dy <= kControlClickBottom && dx >= kControlClickLeft && dx <= kControlClickRight)
        return DoOptionsDialog(in, out, params, output, extra);
      return PF_Err_NONE;
    }
    case PF_Event_DRAW: return DrawEvent(in, out, params, output, extra);
    default: return PF_Err_NONE;
  }
}
