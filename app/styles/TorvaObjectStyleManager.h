// TorvaObjectStyleManager: keeps the object-style bin of the application
// object: applies a swatch's extrusion style to the selection or to an
// object under the mouse, handles the drags of the object-style tab, marks
// swatches whose style changed in the scene, deletes the bin and saves and
// appends object-style libraries.
#pragma once

#include "app/styles/TorvaStyleList.h"
#include "app/styles/TorvaSwatches.h"
#include "core/CommandEnabler.h"

class AFile;
class SceneX;
class TorvaSwatchControl;
class qrPoint;
class qrRect;

class TorvaObjectStyleManager : public CommandEnabler {
 public:
  TorvaObjectStyleManager();
  ~TorvaObjectStyleManager() override;
  TorvaObjectStyleManager(const TorvaObjectStyleManager&) = delete;
  TorvaObjectStyleManager& operator=(const TorvaObjectStyleManager&) = delete;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaObjectStyleManager"; }

  bool ApplyObjStyleToSelection(TorvaObjectStyle* swatch, bool share);
  void ApplyObjStyleToObject(TorvaObjectStyle* swatch, const qrRect& viewRect, const qrPoint& point);
  TorvaObjectStyle* FindStyle(const char* name) const;
  void ObjStyleChanged(const char* name);
  void DeleteStyleBin(bool onlySelected, bool withFiles);
  bool HandleStyleDrag(TorvaSwatchControl* source, TorvaSwatchControl* target, bool share);
  void SaveLibrary(AFile& file);
  void AppendLibrary(AFile& file, bool replace);

  // The answers of the conflict questions during the current read (0: not
  // asked yet): object styles, the materials and the profiles they bring.
  static int objstyleDupOption;
  static int materialDupOption;
  static int profileDupOption;

  // How many bin rows one step of the tab's scroll bar passes (1 in the
  // list view, 4 in the thumbnail grid).
  int swatchesPerScrollStep = 1;
  TorvaStyleList<TorvaObjectStyle>* bin = nullptr;
  SceneX* libraryScene = nullptr;
  // The swatches a library read made, so that those left outside the bin
  // are destroyed after it.
  qrArrayClass<TorvaStyle*> readSwatches;
};
