// Placeholder: the bevel profile library is not written yet.
#include "app/presets/PresetTexts.h"

const char* const presetProfiles[] = {nullptr};
