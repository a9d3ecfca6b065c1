// The material manager of the test's application object over the test's
// scene, with a Set-Up window that holds the material editor, six docks and
// the swatches the scene is said to use, and records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/AppStrings.h"
#include "app/TorvaOptionsWindow.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaSwatchControl.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/NameTag.h"
#include "platform/memory/MacTypes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestPaths.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrDragCtl.h"
#include "ui/toolkit/qrStringTable.h"

namespace apptest {

class MaterialWindow : public TorvaOptionsWindow {
 public:
  MaterialWindow() {
    for (int i = 0; i < 6; ++i) docks[i] = new TorvaSwatchControl(TorvaMaterialManager::kFirstDockID + i, 1);
  }
  ~MaterialWindow() override {
    for (TorvaSwatchControl* dock : docks) delete dock;
  }
  MaterialWindow(const MaterialWindow&) = delete;
  MaterialWindow& operator=(const MaterialWindow&) = delete;

  TorvaMaterialStyle* GetEditMaterial() const override { return edited; }
  void SetEditMaterial(TorvaMaterialStyle* swatch) override {
    edited = swatch;
    editor.SetStyle(swatch, true);
    calls += "edit ";
  }
  TorvaSwatchControl* GetMaterialEditorControl() const override { return const_cast<TorvaSwatchControl*>(&editor); }
  void SetupMaterialControls(bool, bool) override { calls += "setup "; }
  void MaterialPaletteChanged() override { calls += "palette "; }
  TorvaStyle* GetDockStyle(int dock) const override { return docks[dock]->GetStyle(); }
  void SetDockStyle(int dock, TorvaStyle* swatch) override { docks[dock]->SetStyle(swatch, true); }
  void ReplacedDock(int identifier) override { calls += "replaced" + std::to_string(identifier) + " "; }
  bool CheckMaterialUsed(const NameTag& tag) const override { return used.count(tag.name()) > 0; }
  void ShowMaterialTab() override { calls += "tab "; }
  int GetBinScroll(eTab tab) const override { return tab == kMaterialTab ? scroll : 0; }

  TorvaMaterialStyle* edited = nullptr;
  TorvaSwatchControl editor{10900, 1};
  TorvaSwatchControl* docks[6] = {};
  std::set<std::string> used;
  int scroll = 0;
  std::string calls;
};

class MaterialManagerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AddAppStrings(strings);
    SetAppStringTable(&strings);
    app.SetQuiet(true);
    app.optionsWindow = &window;
    qrDragCtl::m_DragContents = 0;
  }
  void TearDown() override {
    qrDragCtl::m_DragContents = 0;
    app.optionsWindow = nullptr;
    SetAppStringTable(nullptr);
    AppTest::TearDown();
  }

  TorvaMaterialManager& mm() { return *app.materialManager; }
  TorvaStyleList<TorvaMaterialStyle>& bin() { return *app.materialManager->bin; }

  // A new material of the scene with a swatch in the bin at (row, col).
  TorvaMaterialStyle* swatch(const char* name, int row, int col, SceneX* in = nullptr) {
    MaterialX* m = material(name, in);
    auto* s = new TorvaMaterialStyle(in ? in : &scene, m, 1);
    EXPECT_TRUE(bin().AddStyle(s, row, col)) << name;
    return s;
  }
  // A swatch per letter in the cells from (0, 0) on.
  void fillRow(const char* letters) {
    for (int i = 0; letters[i]; ++i) swatch(std::string(1, letters[i]).c_str(), i / 5, i % 5);
  }
  TorvaMaterialStyle* named(const char* name) { return bin().GetNamedStyle(name); }
  // The bin in list order, each swatch with its cell: "A(0,0) B(-1,-1)".
  std::string binText() {
    std::string out;
    for (int i = 0; i < bin().count; ++i) {
      TorvaMaterialStyle* s = bin().GetListStyle(i);
      out += (out.empty() ? "" : " ") + std::string(s->GetName()) + "(" + std::to_string(s->GetRow()) + "," +
             std::to_string(s->GetCol()) + ")";
    }
    return out;
  }
  // The names of the placed swatches in list order.
  std::string placedNames() {
    std::string out;
    for (int i = 0; i < bin().count; ++i)
      if (TorvaMaterialStyle* s = bin().GetListStyle(i); s->GetRow() >= 0)
        out += (out.empty() ? "" : " ") + std::string(s->GetName());
    return out;
  }

  static void drag(TorvaStyle* swatch) { qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(swatch); }
  // A bin cell of the right tab showing what the bin holds at (row, col).
  TorvaSwatchControl cell(int row, int col) {
    TorvaSwatchControl c(TorvaMaterialManager::kFirstBinCellID + row * 5 + col, 1);
    c.SetDisplayPos(row, col);
    c.SetStyle(bin().GetStyleForPos(row + window.scroll, col), false);
    return c;
  }

  // Library files of the test in a scratch folder of its own.
  std::string libraryPath(const char* leaf) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = std::string(HALVOREN_TEST_TMP) + "/material-manager/" + test->name();
    std::filesystem::create_directories(folder);
    return folder + "/" + leaf;
  }
  void saveLibrary(const std::string& path) {
    AFileSpec spec(path.c_str(), 0, 0);
    AFile file(&spec);
    ASSERT_EQ(file.openFileWrite(FourCC("QRML"), FourCC("HVN1"), 4096), 0);
    mm().SaveLibrary(file);
    ASSERT_EQ(file.closeFile(), 0);
  }
  void appendLibrary(const std::string& path, bool replace) {
    AFileSpec spec(path.c_str(), 0, 0);
    AFile file(&spec);
    ASSERT_EQ(file.openFileRead(4096), 0);
    mm().AppendLibrary(file, replace);
    file.closeFile();
  }
  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  qrStringTable strings;
  MaterialWindow window;
};

}  // namespace apptest
