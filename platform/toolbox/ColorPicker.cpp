/*
 * Keeps one replaceable picker function for the whole process, forwards pick requests to it, and
 * hands out a static string's address as the RGB profile.
 */
#include "platform/toolbox/ColorPicker.h"

#include <utility>

namespace {

ColorPickerFunction& installedPicker() {
  static ColorPickerFunction picker;
  return picker;
}

const char kRGBProfile[] = "RGB ";

}  // namespace

void SetColorPicker(ColorPickerFunction picker) { installedPicker() = std::move(picker); }

bool ColorPickerInstalled() { return static_cast<bool>(installedPicker()); }

OSErr NPickColor(NColorPickerInfo* info) {
  if (!info) return paramErr;
  // Cleared before the picker check, so a reused record does not carry an old choice through a
  // cancelled call.
  info->newColorChosen = false;
  if (!installedPicker()) return noErr;
  return installedPicker()(*info);
}

OSErr CMGetDefaultProfileBySpace(uint32_t space, CMProfileRef* profile) {
  if (!profile) return paramErr;
  constexpr uint32_t kRGBSpace = 0x52474220;  // 'RGB '
  if (space != kRGBSpace) return paramErr;
  *profile = kRGBProfile;
  return noErr;
}
