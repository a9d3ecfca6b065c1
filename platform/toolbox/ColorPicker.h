// The system colour picker and the default RGB colour profile.
//
// There is no system picker here: NPickColor hands the record to the
// installed picker (tests queue answers there). Without one the picker
// answers as a cancelled dialog does: the colour it was given, not chosen;
// the toolkit's colour swatch then runs its own colour dialog instead.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/quickdraw/QDTypes.h"

using CMProfileRef = const void*;

struct NPMColor {
  CMProfileRef profile = nullptr;
  RGBColor color{0, 0, 0};
};

struct NColorPickerInfo {
  NPMColor theColor;
  CMProfileRef dstProfile = nullptr;
  uint32_t flags = 0;
  int16_t placeWhere = 0;
  Point dialogOrigin{0, 0};
  const unsigned char* prompt = nullptr;
  bool newColorChosen = false;
};

// Picker flags and placements the callers use.
constexpr uint32_t kColorPickerDialogIsMoveable = 0x01;
constexpr uint32_t kColorPickerDialogIsModal = 0x02;
constexpr uint32_t kColorPickerInPickerDialog = 0x80;
constexpr int16_t kCenterOnMainScreen = 2;

// Runs the installed picker on the record; noErr or the picker's error.
OSErr NPickColor(NColorPickerInfo* info);

// The picker NPickColor runs; an empty function restores the default.
using ColorPickerFunction = std::function<OSErr(NColorPickerInfo&)>;
void SetColorPicker(ColorPickerFunction picker);
// True while a picker is installed.
bool ColorPickerInstalled();

// The profile of a colour space ('RGB '); the one profile here stands for it.
OSErr CMGetDefaultProfileBySpace(uint32_t space, CMProfileRef* profile);
