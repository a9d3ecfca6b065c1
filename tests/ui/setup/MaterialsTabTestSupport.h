// The Set-Up window made over a new scene with its material editor on a
// fresh edit material, swatch files written to the test's scratch folders,
// and the editor's controls worked by sending their messages.
#pragma once

#include <string>

#include "app/scenemanager/TorvaSwatchFiles.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaSwatches.h"
#include "app/undo/VeskUndo.h"
#include "materials/MaterialX.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/setup/TorvaMaterialsTabR.h"
#include "ui/toolkit/qrEvent.h"

namespace setuptest {

// A control's rectangle in its tab's coordinates.
inline qrRect rectIn(qrWindow* control, qrWindow* tab) {
  qrRect r, t;
  control->GetWindowRectGlobal(&r);
  tab->GetWindowRectGlobal(&t);
  return qrRect(r.left - t.left, r.top - t.top, r.right - t.left, r.bottom - t.top);
}

class MaterialsTabTest : public BoxSceneTest {
 protected:
  void SetUp() override {
    BoxSceneTest::SetUp();
    // The editor's pictures and the toolkit's alert.
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    VeskUndoStacksize(scene, 50);
    app.InitOptionsWindow();
    tab()->InitMaterialTab();
    window()->ClearCalls();
  }
  void TearDown() override {
    BoxSceneTest::TearDown();
    SetDeliverableResourceFolder("");
  }

  TorvaMaterialsTabR* tab() { return window()->MaterialsTab(); }
  TorvaStyleList<TorvaMaterialStyle>* bin() { return app.materialManager->bin; }
  TorvaMaterialStyle* edited() { return tab()->GetEditMaterial(); }
  MaterialX* material() { return edited()->GetMaterial(); }

  // A control's message to the tab, as the control sends it.
  void send(long sender, long code, bool shift = false, bool option = false, long type = eEventCommand) {
    qrEvent event(tab(), nullptr, Point{0, 0}, 0, static_cast<e_qrEventTypes>(type));
    event.m_SenderID = sender;
    event.m_Message = code;
    event.m_ShiftDown = shift;
    event.m_OptionDown = option;
    tab()->OnCommand(event);
  }
  // A new material's swatch in the bin at a cell (out of the cells at -1).
  TorvaMaterialStyle* placed(const char* name, int row, int col) {
    auto* material = new MaterialX(scene, name);
    TorvaMaterialStyle* swatch = app.materialManager->AddMaterial(material);
    bin()->AddStyle(swatch, row, col);
    return swatch;
  }
  std::string swatchFile(const char* name) {
    return swatchFolders.path(swatchfiles::kMaterials.folder, swatchfiles::FileName(name, swatchfiles::kMaterials));
  }
  int undoSteps() {
    int undo = 0, redo = 0;
    VeskUndoState(scene, &undo, &redo);
    return undo;
  }
  int callCount(const std::string& call) {
    int n = 0;
    for (const std::string& c : window()->Calls()) n += c == call;
    return n;
  }
};

}  // namespace setuptest
