#pragma once
// The system font's family and size, in which the Menu Manager draws and
// measures menus. A caller may change them for a while (a pop-up in the
// small interface font) and sets them back afterwards; it then resets the
// cached space extra, which this stand-in keeps only as a value.
#include <cstdint>

int16_t LMGetSysFontFam();
void LMSetSysFontFam(int16_t family);
int16_t LMGetSysFontSize();
void LMSetSysFontSize(int16_t size);
int32_t LMGetLastSPExtra();
void LMSetLastSPExtra(int32_t value);
