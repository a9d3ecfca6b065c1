// TorvaMaterialManager: keeps the material bin of the application object.
// It answers the Set-Up window's material tabs and their swatch cells:
// drags between the bin, the six docks and the material editor, drops on
// the scene viewer, the questions asked before a material would be copied
// or lost, the unused swatches, deleting the bin, and the material
// libraries.
#pragma once

#include "app/styles/TorvaStyleList.h"
#include "app/styles/TorvaSwatches.h"
#include "core/CommandEnabler.h"
#include "core/qrArrayClass.h"

class AFile;
class MaterialX;
class SceneMember;
class SceneX;
class TorvaSwatchControl;
class qrPoint;
class qrRect;

class TorvaMaterialManager : public CommandEnabler {
 public:
  static constexpr int kColumns = 5;
  // The left tab's docks and the right tab's bin cells.
  static constexpr int kFirstDockID = 10801, kLastDockID = 10806;
  static constexpr int kFirstBinCellID = 10946, kLastBinCellID = 10960;

  TorvaMaterialManager();
  ~TorvaMaterialManager() override;
  TorvaMaterialManager(const TorvaMaterialManager&) = delete;
  TorvaMaterialManager& operator=(const TorvaMaterialManager&) = delete;

  // A library: the library scene's block, then the placed swatches.
  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaMaterialManager"; }

  void ObjectSelectionChanged();
  TorvaMaterialStyle* FindMaterial(MaterialX* material) const;
  // A swatch for a material of the scene, kept out of the grid.
  TorvaMaterialStyle* AddMaterial(MaterialX* material);
  TorvaMaterialStyle* CheckUserCopyMaterial(TorvaMaterialStyle* swatch);
  bool CheckUserSaveMaterial(TorvaMaterialStyle* swatch);
  void ApplyMaterialToObject(TorvaMaterialStyle* swatch, const qrRect& viewRect, const qrPoint& point);
  void SelectUnusedMaterials();
  void DeleteMaterialBin(bool onlySelected, bool withFiles);
  bool HandleMatDrag(TorvaSwatchControl* source, TorvaSwatchControl* target);
  // The palette's own commands, which its tab in the Set-Up window carries
  // out: swap the materials of two docks, empty the selected docks.
  void DoSwapMaterials();
  void DoClearSelectedDocks();
  void SaveLibrary(AFile& file);
  void AppendLibrary(AFile& file, bool replace);

  // The answer the conflict question gave last (kept between reads).
  static int dupOption;

  // Owned; a temporary bin takes its place while a library is read.
  TorvaStyleList<TorvaMaterialStyle>* bin = nullptr;
  // Owned; set only while a library is written or read.
  SceneX* libraryScene = nullptr;
  // The swatches a library read made; those that did not join the bin are
  // destroyed after the read.
  qrArrayClass<TorvaStyle*> readSwatches;
};
