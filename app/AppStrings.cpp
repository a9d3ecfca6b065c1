#include "app/AppStrings.h"

#include "ui/toolkit/qrStringTable.h"

namespace {

struct AppString {
  long id;
  const char* text;
};

const AppString kAppStrings[] = {
    {71, "Front"},
    {72, "High Right"},
    {73, "High Left"},
    {74, "Low Right"},
    {75, "Low Left"},
    {76, "Right"},
    {77, "Left"},
    {78, "Top"},
    {79, "Fit All"},
    {80, "Fit Selected"},
    {81, "Save View..."},
    {233, "Do you want to save the material (%s) in the editor? If not it will be permanently removed."},
    {234, "A swatch of this material (%s) is already in the bin.  Would you like to make a copy?"},
    {236, "Replace the material in dock number %d for all selected objects?"},
    {238,
     "During this load operation there has been a name conflict! Some incoming (new) materials have the same name "
     "as existing (old) materials."},
    {241,
     "During this load operation there has been a name conflict! Some incoming (new) object styles have the same "
     "name as existing (old) object styles."},
    {242,
     "Name conflicts! Some of the materials in the incoming object style have the same name as existing materials."},
    {243, "Name conflicts! Some of the profiles in the incoming object style have the same name as existing profiles."},
    {245,
     "During this load operation there has been a name conflict! Some incoming (new) lighting styles have the same "
     "name as existing (old) lighting styles."},
    {246,
     "No valid objects were found in this file.\rPerhaps the wrong format was selected,\ror the file is of an "
     "unsupported version."},
    {247,
     "This %s file was unable to be imported.\rPerhaps the wrong format was selected,\ror the file is of an "
     "unsupported version."},
};

}  // namespace

void AddAppStrings(qrStringTable& table) {
  for (const AppString& s : kAppStrings) table.AddStringToTable(s.id, const_cast<char*>(s.text));
}
