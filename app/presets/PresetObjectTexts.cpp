// Placeholder: the preset objects are not written yet.
#include "app/presets/PresetTexts.h"

const char* const presetSphere[] = {nullptr};
const char* const presetLightIcon[] = {nullptr};
const char* const presetDirectionIcon[] = {nullptr};
const char* const presetObjectStyleObject[] = {nullptr};
