// Swatch files and index files: where they lie, the order an index gives,
// the existence, renaming and deleting of one swatch's file, names that
// must stay inside their folder, and the scene's members like a swatch's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskValidateName.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaStyle.h"
#include "core/AFileSpec.h"
#include "core/CString.h"
#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "materials/MaterialX.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/LightX.h"
#include "scene/ObjectXStyle.h"
#include "tests/app/SceneManagerTestSupport.h"
#include "tests/app/SwatchFolderTestSupport.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// A swatch that only has a name, for the operations that go by the name.
class NamedSwatch : public TorvaStyle {
 public:
  NamedSwatch(SceneX* in, const char* name) : TorvaStyle(in) {
    SetNameTag(NameTag(&in->memberRegistry(), name), nullptr);
  }
  // Made on the first call and shared by every NamedSwatch, since the static belongs to the
  // function and not to the object.
  Registry& commandRegistry() const override {
    static Registry registry(3);
    return registry;
  }
  const char* className() const override { return "NamedSwatch"; }
  SceneMember* GetMember() const override { return nullptr; }
};

using Exists = bool (*)(TorvaSceneManager&, const char*);
using Rename = int (*)(TorvaSceneManager&, const char*, const char*);
using Delete = int (*)(TorvaSceneManager&, TorvaStyle*);

// What sets one kind of swatch apart from the next, so that a test can run the same steps over all
// four. The operations are plain function pointers, which captureless lambdas convert to; the
// manager is therefore passed in on each call instead of being captured.
struct Kind {
  const char* folder;
  const char* index;
  const char* extension;
  int nameKind;  // as VeskValidateName names it
  Exists exists;
  Rename rename;
  Delete remove;
};

// Tests also reach into this table by position: kKinds[0] has to stay the materials, and kKinds[1]
// has to be some other kind. The index names begin with an underscore and end in .idx, so they
// differ from the swatch files by extension as well.
const Kind kKinds[] = {
    {"Material Swatches", "_Material Swatches.idx", ".qrm", eNameMaterial,
     [](TorvaSceneManager& m, const char* n) { return m.DoesMaterialSwatchExist(n); },
     [](TorvaSceneManager& m, const char* a, const char* b) { return m.RenameMaterialSwatch(a, b); },
     [](TorvaSceneManager& m, TorvaStyle* s) { return m.DeleteMaterialSwatch(s); }},
    {"Object Style Swatches", "_Object Style Swatches.idx", ".qrs", eNameObjectStyle,
     [](TorvaSceneManager& m, const char* n) { return m.DoesObjectStyleSwatchExist(n); },
     [](TorvaSceneManager& m, const char* a, const char* b) { return m.RenameObjectStyleSwatch(a, b); },
     [](TorvaSceneManager& m, TorvaStyle* s) { return m.DeleteObjectStyleSwatch(s); }},
    {"Light Swatches", "_Light Swatches.idx", ".qrl", eNameLight,
     [](TorvaSceneManager& m, const char* n) { return m.DoesLightingSwatchExist(n); },
     [](TorvaSceneManager& m, const char* a, const char* b) { return m.RenameLightingSwatch(a, b); },
     [](TorvaSceneManager& m, TorvaStyle* s) { return m.DeleteLightingSwatch(s); }},
    {"Lighting Style Swatches", "_Lighting Style Swatches.idx", ".qri", eNameLightingStyle,
     [](TorvaSceneManager& m, const char* n) { return m.DoesLightingStyleSwatchExist(n); },
     [](TorvaSceneManager& m, const char* a, const char* b) { return m.RenameLightingStyleSwatch(a, b); },
     [](TorvaSceneManager& m, TorvaStyle* s) { return m.DeleteLightingStyleSwatch(s); }},
};

// Works on the files alone: a test writes files into the scratch folders, calls the manager and
// compares what the folders hold afterwards. SwatchBinsTest builds on it for the tests that need
// swatches in the bins.
class SwatchFilesTest : public SceneManagerTest {
 protected:
  // Returns the names GetSwatchIndexList gives for a kind. The array goes in with a stray entry,
  // so an expected list without "left over" also proves that the call replaces the old contents
  // instead of adding to them.
  std::vector<std::string> indexList(const Kind& kind) {
    qrArrayClass<CString> names;
    names.add(CString("left over"));
    EXPECT_EQ(manager->GetSwatchIndexList(kind.folder, kind.index, kind.extension, names), 0);
    std::vector<std::string> out;
    for (int i = 0; i < names.count; ++i) {
      char text[SceneMember::kNameSize];
      out.push_back(names.data[i].dump(text, sizeof text));
    }
    return out;
  }
  // The entries of a folder, sorted.
  static std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    // A directory_iterator gives its entries in no specified order, so they are sorted before any
    // comparison. The order goes by character code: capitals come before the underscore, which
    // puts "Silver.qrm" ahead of "_Material Swatches.idx".
    std::sort(out.begin(), out.end());
    return out;
  }

  // As a fixture member it is built before SetUp runs and destroyed after TearDown, so the scratch
  // folders outlast both.
  ScratchSwatchFolders swatches;
};

TEST_F(SwatchFilesTest, ASwatchFileLiesInItsKindsFolderWhichIsMadeWhenMissing) {
  for (const Kind& kind : kKinds) {
    AFileSpec file;
    ASSERT_EQ(manager->GetSwatchFile(kind.folder, "Key.x", file), 0) << kind.folder;
    EXPECT_EQ(file.path(), swatches.path(kind.folder, "Key.x"));
    EXPECT_TRUE(fs::is_directory(swatches.folder(kind.folder))) << kind.folder;
  }
  // The four kinds share one parent folder, so the root itself gains a single entry however many
  // kinds were asked for.
  EXPECT_EQ(entries(swatches.root()), std::vector<std::string>{TorvaSceneManager::kSwatchFolderName});

  // The root may also be named as an item of the folder that holds it.
  const AFileSpec asItem(swatches.root().c_str(), 0, 0);
  TorvaSceneManager::SetSwatchRootFolder(&asItem);
  AFileSpec file;
  ASSERT_EQ(manager->GetSwatchFile("Light Swatches", "Fill.qrl", file), 0);
  EXPECT_EQ(file.path(), swatches.path("Light Swatches", "Fill.qrl"));
}

TEST_F(SwatchFilesTest, AnIndexGivesTheOrderThenTheFoldersOtherSwatchFilesFollow) {
  const Kind& materials = kKinds[0];
  // The blank line must not become an entry. "Gone" has no file, yet it stays in the list, so a
  // listed name is no proof that its swatch file exists.
  swatches.write(materials.folder, materials.index, "B\nA\n\nGone\n");
  for (const char* file : {"A.qrm", "B.qrm", "C.qrm", "e.qrm"}) swatches.write(materials.folder, file, "");
  // Passed over: hidden files, names under five characters, other or
  // differently written extensions, the index itself.
  for (const char* file : {".D.qrm", ".qrm", "Fqrm", "G.qrs", "H.QRM", "Ixqrm", "J.qrm.bak"})
    swatches.write(materials.folder, file, "");
  // The index gives B, A and Gone in its own order. Of the files A, B, C and e only the last two
  // are not listed yet, so they follow and nothing appears twice.
  EXPECT_EQ(indexList(materials), (std::vector<std::string>{"B", "A", "Gone", "C", "e"}));

  // Without an index the folder's swatch files alone, in the folder's order.
  fs::remove(swatches.path(materials.folder, materials.index));
  // "Gone" drops out here, because only the index knew it.
  EXPECT_EQ(indexList(materials), (std::vector<std::string>{"A", "B", "C", "e"}));
  // Another kind's folder knows none of them.
  EXPECT_EQ(indexList(kKinds[1]), std::vector<std::string>{});
}

TEST_F(SwatchFilesTest, EachKindFindsRenamesAndDeletesItsOwnFilesOnly) {
  SceneX* project = manager->GetScene();
  for (const Kind& kind : kKinds) {
    const std::string file = std::string("Gold") + kind.extension;
    EXPECT_FALSE(kind.exists(*manager, "Gold")) << kind.folder;
    swatches.write(kind.folder, file, "");
    EXPECT_TRUE(kind.exists(*manager, "Gold")) << kind.folder;
    // The same name is asked of all four kinds through the application, and only the kind whose
    // file was just written may answer yes. This holds in later rounds because each round deletes
    // its own file at the end.
    for (const Kind& other : kKinds)
      EXPECT_EQ(app.DoesSwatchExist(other.nameKind, "Gold"), &other == &kind) << kind.folder << " " << other.folder;

    EXPECT_EQ(kind.rename(*manager, "Gold", "Brass"), 0);
    EXPECT_FALSE(swatches.exists(kind.folder, file));
    EXPECT_TRUE(kind.exists(*manager, "Brass")) << kind.folder;

    NamedSwatch brass(project, "Brass");
    EXPECT_EQ(kind.remove(*manager, &brass), 0);
    // The folder must be quite empty, which also shows that neither renaming nor deleting one
    // swatch leaves an index file behind.
    EXPECT_EQ(entries(swatches.folder(kind.folder)), std::vector<std::string>{}) << kind.folder;
  }
}

TEST_F(SwatchFilesTest, NamesThatWouldLeaveTheFolderStayInItUnderLegalNames) {
  const Kind& materials = kKinds[0];
  struct Case {
    const char* name;
    const char* file;
  };
  // Slashes and backslashes become underscores, and so does a dot at the very start; later dots
  // stay. For "../up" the first dot gives "_", the second is kept and the slash gives "_", which
  // makes "_._up" before the extension is added.
  const Case cases[] = {
      {"a/b", "a_b.qrm"},   {"../up", "_._up.qrm"}, {"..", "_..qrm"},
      {"/abs", "_abs.qrm"}, {"x\\y", "x_y.qrm"},    {"../../../escaped", "_._.._.._escaped.qrm"},
  };
  for (const Case& c : cases) {
    // Written anew in each round, since the round before renamed this file and then deleted it.
    swatches.write(materials.folder, "Gold.qrm", "gold");
    ASSERT_EQ(manager->RenameMaterialSwatch("Gold", c.name), 0) << c.name;
    EXPECT_EQ(entries(swatches.folder(materials.folder)), std::vector<std::string>{c.file}) << c.name;
    // Looking up and deleting are given the raw name, not the legal one. They have to apply the
    // same replacement as the renaming, or a swatch renamed this way could no longer be found by
    // its own name.
    EXPECT_TRUE(manager->DoesMaterialSwatchExist(c.name)) << c.name;
    NamedSwatch swatch(manager->GetScene(), c.name);
    EXPECT_EQ(manager->DeleteMaterialSwatch(&swatch), 0) << c.name;
    EXPECT_EQ(entries(swatches.folder(materials.folder)), std::vector<std::string>{}) << c.name;
  }
  // Nothing was made beside the swatch folders.
  EXPECT_EQ(entries(swatches.root()), std::vector<std::string>{TorvaSceneManager::kSwatchFolderName});
  // Only the material folder may be here: a name with "../" in it must not have made a neighbour
  // for it.
  EXPECT_EQ(entries(swatches.root() + "/" + TorvaSceneManager::kSwatchFolderName),
            std::vector<std::string>{materials.folder});
}

TEST_F(SwatchFilesTest, AnIndexThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  // A folder that already bears the index's name keeps a file of that name from being created,
  // whatever rights the user running the test has.
  for (const Kind& kind : kKinds) fs::create_directories(swatches.path(kind.folder, kind.index));
  using Save = int (*)(TorvaSceneManager&);
  // Each save is paired with the kind its message must name. The combined save with textures is
  // expected to name the material index.
  const struct {
    const char* what;
    Save save;
    const char* kind;
  } saves[] = {
      {"materials", [](TorvaSceneManager& m) { return m.SaveMaterialSwatches(nullptr, false, true); }, "Material"},
      {"object styles", [](TorvaSceneManager& m) { return m.SaveObjectStyleSwatches(nullptr, false, true); },
       "Object Style"},
      {"lights", [](TorvaSceneManager& m) { return m.SaveLightingSwatches(nullptr, true); }, "Light"},
      {"lighting styles", [](TorvaSceneManager& m) { return m.SaveLightingStyleSwatches(nullptr, false); },
       "Lighting Style"},
      {"with textures", [](TorvaSceneManager& m) { return m.SaveAllSwatchesWithTextures(); }, "Material"},
  };
  for (const auto& s : saves) {
    // A fresh capture per save, so a message from an earlier kind cannot satisfy the check for a
    // later one.
    DiagnosticsCapture messages;
    EXPECT_NE(s.save(*manager), 0) << s.what;
    EXPECT_TRUE(messages.contains((std::string("The ") + s.kind + " swatch index").c_str())) << s.what;
    EXPECT_TRUE(messages.contains("could not be created")) << s.what;
  }
  for (const Kind& kind : kKinds)
    EXPECT_EQ(entries(swatches.folder(kind.folder)), std::vector<std::string>{kind.index}) << kind.folder;
}

TEST_F(SwatchFilesTest, ASimilarMemberHasTheNameBeforeItsSuffixAndTheSameSettings) {
  SceneX* project = manager->GetScene();
  // The incoming members live in a scene of their own. That way they can bear names the project
  // already uses, such as "Gold", without being renamed.
  SceneX other("other");
  const Color red(1, 0, 0), grey(0.5f, 0.5f, 0.5f);
  auto materialIn = [](SceneX* s, const char* name, const Color& diffuse) {
    auto* m = new MaterialX(s, name);
    m->setDiffuse(diffuse);
    return m;
  };
  materialIn(project, "Gold", red);
  MaterialX* twin = materialIn(project, "Gold.2", grey);
  materialIn(project, "Goldish", grey);
  materialIn(project, "Silver", grey);
  struct Case {
    const char* name;
    Color diffuse;
    const char* similar;  // null: none
  };
  // Both the name before the suffix and the settings must agree. Grey "Gold.7" passes over the red
  // "Gold" and finds the grey "Gold.2"; a blue "Gold" finds nothing although the name fits; grey
  // "Bronze" finds nothing although three grey materials exist. "Goldish" is there to show that a
  // shared beginning is not enough.
  const Case cases[] = {
      {"Gold.7", grey, "Gold.2"},        {"Gold", grey, "Gold.2"},  {"Gold.1", red, "Gold"},
      {"Gold", Color(0, 0, 1), nullptr}, {"Bronze", grey, nullptr},
  };
  for (const Case& c : cases) {
    MaterialX* incoming = materialIn(&other, c.name, c.diffuse);
    MaterialX* found = manager->FindMaterialSimilarTo(incoming);
    // EXPECT_STREQ takes null pointers and treats two of them as equal, so the cases without a
    // match need no branch of their own.
    EXPECT_STREQ(found ? found->name() : nullptr, c.similar) << c.name;
    // Removed after each case, because "Gold" comes up more than once and would otherwise meet its
    // predecessor in the same scene.
    delete incoming;
  }
  EXPECT_EQ(manager->FindMaterialSimilarTo(twin), twin);  // a scene member is like itself

  auto styleIn = [](SceneX* s, const char* name, double offset) {
    auto* style = new ObjectXStyle(s, name, 0);
    style->setFrontFaceOffset(offset);
    return style;
  };
  // The same rule for object styles: incoming "Bevel.1" with 0.25 must pass over "Bevel" with 0.5
  // and find "Bevel.3". Once its offset is 0.75 it agrees with neither, and the result is null.
  styleIn(project, "Bevel", 0.5);
  styleIn(project, "Bevel.3", 0.25);
  ObjectXStyle* incoming = styleIn(&other, "Bevel.1", 0.25);
  ObjectXStyle* found = manager->FindObjectXStyleSimilarTo(incoming);
  EXPECT_STREQ(found ? found->name() : nullptr, "Bevel.3");
  incoming->setFrontFaceOffset(0.75);
  EXPECT_EQ(manager->FindObjectXStyleSimilarTo(incoming), nullptr);
}

// The bins saved to their folders and read back.
class SwatchBinsTest : public SwatchFilesTest {
 protected:
  static constexpr const char* kMaterials = "Material Swatches";

  // Asked for anew on each use, since newProject deletes the scene and a pointer kept from before
  // would dangle.
  SceneX* project() { return manager->GetScene(); }
  // The list object itself stays the same across newProject, which only empties it, so a reference
  // to it may be kept.
  TorvaStyleList<TorvaMaterialStyle>& materialBin() { return *app.materialManager->bin; }

  // A material as a project read gives it (a read ambient has no alpha).
  MaterialX* paint(const char* name, const Color& diffuse) {
    auto* m = new MaterialX(project(), name);
    m->setDiffuse(diffuse);
    m->setAmbient(Color(0.15f, 0.15f, 0.15f, 0.0f));
    return m;
  }
  // A swatch for the material in the bin's next free cell (or out of the grid).
  TorvaMaterialStyle* place(MaterialX* m, bool inGrid = true) {
    auto* swatch = new TorvaMaterialStyle(project(), m, 1);
    // AddStyle takes -2 as a request for the next free cell, while -1 leaves the swatch in the
    // list without a cell. The names helper marks the latter with "-".
    materialBin().AddStyle(swatch, inGrid ? -2 : -1, inGrid ? -2 : -1);
    return swatch;
  }
  // A new project scene in place of the current one, the bins emptied first
  // (their swatches stand for the old scene's members).
  void newProject() {
    app.materialManager->bin->ClearList();
    app.objectStyleManager->bin->ClearList();
    app.lightManager->bin->ClearList();
    app.lightingStyleManager->bin->ClearList();
    // Only the project scene is replaced. The light bin's scene is left as it is, so a test that
    // needs a fresh one has to delete it itself, after this call has emptied the light bin.
    delete manager->scene;
    manager->scene = new SceneX("project");
  }
  // The bin's swatches in list order; an unplaced one marked "-", a placed
  // one out of the compacted order marked with its cell.
  template <class T>
  static std::string names(const TorvaStyleList<T>& bin) {
    std::string out;
    for (int i = 0; i < bin.count; ++i) {
      const T* swatch = bin.GetListStyle(i);
      out += (out.empty() ? "" : " ") + std::string(swatch->GetName());
      // A compacted bin has list item i at row i / columns and column i % columns. With five
      // columns item 6 belongs at row 1, column 1; anywhere else its cell is added, as in
      // "Gold@2,0". A plain list of names therefore vouches for the cells too.
      if (swatch->GetRow() < 0)
        out += "-";
      else if (swatch->GetRow() != i / bin.GetColumns() || swatch->GetCol() != i % bin.GetColumns())
        out += "@" + std::to_string(swatch->GetRow()) + "," + std::to_string(swatch->GetCol());
    }
    return out;
  }
  MaterialX* sceneMaterial(const char* name) { return dynamic_cast<MaterialX*>(project()->material(name)); }
  // Reads the material folder into the bin and returns how many swatches the manager reports as
  // new. The counter starts at -1, so a load that never sets it cannot pass for one that found
  // nothing.
  int loadMaterials(bool reconcile) {
    int reported = -1;
    EXPECT_EQ(manager->LoadMaterialSwatches(&reported, false, reconcile), 0);
    return reported;
  }

  const Color red{1, 0, 0}, grey{0.5f, 0.5f, 0.5f}, blue{0, 0, 1};
};

TEST_F(SwatchBinsTest, ABinIsSavedWithItsIndexAndReadBackInOrder) {
  place(paint("Gold", red));
  place(paint("Silver", grey));
  place(paint("Bronze", blue));
  // In the bin's list but without a cell, so it must get neither a line in the index nor a file.
  place(paint("Spare", red), false);
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, true), 0);
  EXPECT_EQ(swatches.read(kMaterials, "_Material Swatches.idx"), "Gold\nSilver\nBronze\n");
  EXPECT_EQ(entries(swatches.folder(kMaterials)),
            (std::vector<std::string>{"Bronze.qrm", "Gold.qrm", "Silver.qrm", "_Material Swatches.idx"}));

  newProject();
  EXPECT_EQ(loadMaterials(false), 3);
  EXPECT_EQ(names(materialBin()), "Gold Silver Bronze");
  // The first pair settles the element type, which lets the others be bare braces. Red and blue
  // are enough to tell the three colours apart: (1, 0), (0.5, 0.5) and (0, 1).
  for (const auto& [name, colour] : {std::pair{"Gold", red}, {"Silver", grey}, {"Bronze", blue}}) {
    MaterialX* m = sceneMaterial(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->getDiffuse().r, colour.r) << name;
    EXPECT_EQ(m->getDiffuse().b, colour.b) << name;
  }
}

TEST_F(SwatchBinsTest, TheIndexOrderComesFirstThenTheFilesItDoesNotList) {
  for (const char* name : {"A", "B", "C"}) place(paint(name, grey));
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, true), 0);
  // Swaps A and B and leaves out C, whose file is still there. The load must follow the index for
  // B and A and then append C.
  swatches.write(kMaterials, "_Material Swatches.idx", "B\nA\n");
  newProject();
  loadMaterials(false);
  EXPECT_EQ(names(materialBin()), "B A C");
}

TEST_F(SwatchBinsTest, OneSwatchRewritesItsFileAndTheIndexAndAnIndexOnlySaveNoFile) {
  place(paint("A", red));
  TorvaMaterialStyle* b = place(paint("B", grey));
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, true), 0);
  // Puts a marker text in both swatch files and removes the index, so whatever a save writes
  // afterwards can be told from what it left alone. It runs before each of the two saves.
  auto stale = [&] {
    for (const char* file : {"A.qrm", "B.qrm"}) swatches.write(kMaterials, file, "old");
    fs::remove(swatches.path(kMaterials, "_Material Swatches.idx"));
  };
  stale();
  // Given one swatch, the save rewrites that swatch's file only, but the index still lists the
  // whole bin.
  ASSERT_EQ(manager->SaveMaterialSwatches(b, false, true), 0);
  EXPECT_EQ(swatches.read(kMaterials, "A.qrm"), "old");
  EXPECT_NE(swatches.read(kMaterials, "B.qrm"), "old");
  EXPECT_EQ(swatches.read(kMaterials, "_Material Swatches.idx"), "A\nB\n");

  stale();
  // With the second argument true and no swatch given, only the index is written.
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, true, true), 0);
  EXPECT_EQ(swatches.read(kMaterials, "A.qrm"), "old");
  EXPECT_EQ(swatches.read(kMaterials, "B.qrm"), "old");
  EXPECT_EQ(swatches.read(kMaterials, "_Material Swatches.idx"), "A\nB\n");
}

TEST_F(SwatchBinsTest, ReconcilingFindsATwinWhoseNameDiffersOnlyByItsSuffix) {
  place(paint("Gold", red));
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, true), 0);
  newProject();
  place(paint("Silver", grey));
  place(paint("Gold.1", red));
  // The saved "Gold" finds the red "Gold.1" as its twin, so nothing counts as new and no "Gold" is
  // made. The twin's swatch still moves to the front, because the saved one comes first in the
  // index; "Silver", which is not listed, follows.
  EXPECT_EQ(loadMaterials(true), 0);
  EXPECT_EQ(names(materialBin()), "Gold.1 Silver");
  EXPECT_EQ(sceneMaterial("Gold"), nullptr);
}

TEST_F(SwatchBinsTest, ReconcilingMovesAsideAMemberThatOnlySharesTheName) {
  place(paint("Gold", red));
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, true), 0);
  struct Case {
    const char* what;
    std::function<void()> make;  // the member named "Gold" in the new project
    const char* bin;
  };
  // In both cases the holder of the name becomes "Gold.1" and the saved material gets "Gold" and
  // the first cell. An object has no swatch, so the bin gains one entry only; the blue material
  // brought a swatch, which goes on under the new name behind "Silver".
  const Case cases[] = {
      {"an object", [this] { object("Gold", project()); }, "Gold Silver"},
      {"a differing material", [this] { place(paint("Gold", blue)); }, "Gold Silver Gold.1"},
  };
  for (const Case& c : cases) {
    newProject();
    place(paint("Silver", grey));
    c.make();
    EXPECT_EQ(loadMaterials(true), 1) << c.what;
    EXPECT_EQ(names(materialBin()), c.bin) << c.what;
    ASSERT_NE(sceneMaterial("Gold"), nullptr) << c.what;
    EXPECT_EQ(sceneMaterial("Gold")->getDiffuse().r, red.r) << c.what;
    // Checks the renaming from both sides: the scene finds the member under the new name, and the
    // member itself gives that name.
    EXPECT_NE(project()->memberData("Gold.1"), nullptr) << c.what;
    EXPECT_STREQ(project()->memberData("Gold.1")->name(), "Gold.1") << c.what;
  }
}

TEST_F(SwatchBinsTest, ShiftHeldLeavesTheBinsAsTheyAreOtherwiseNewSwatchesAreAnnounced) {
  place(paint("Gold", red));
  place(paint("Silver", grey));
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, true), 0);
  newProject();
  place(paint("Silver", grey));

  platform::HeadlessScreen screen{320, 240};
  EventRecord event;
  screen.keyDown(platform::HostKey::LeftShift);
  // An event is fetched after each change of the key, so that the event manager has taken it in
  // before the update asks whether Shift is down. The event itself is not looked at.
  GetNextEvent(everyEvent, &event);
  {
    // The capture is confined to this block, so it has ended before the second one starts.
    DiagnosticsCapture messages;
    EXPECT_EQ(manager->UpdateSwatchesIfNecessary(), 0);
    EXPECT_EQ(names(materialBin()), "Silver");
    EXPECT_TRUE(messages.messages().empty());
  }
  screen.keyUp(platform::HostKey::LeftShift);
  GetNextEvent(everyEvent, &event);
  DiagnosticsCapture messages;
  EXPECT_EQ(manager->UpdateSwatchesIfNecessary(), 0);
  EXPECT_EQ(names(materialBin()), "Gold Silver");
  // "Silver" is matched by the swatch already in the bin, so only "Gold" counts. Kinds with
  // nothing new get no line, and the lines end in \r.
  EXPECT_EQ(messages.messages(),
            std::vector<std::string>{"New swatches have been found and added:\r- Materials (1)\r"});
  // The bin was saved again after the update.
  EXPECT_EQ(swatches.read(kMaterials, "_Material Swatches.idx"), "Gold\nSilver\n");
}

// Makes the light bin's scene on first need and stores it in the manager, so tests and manager
// work on the same one. After a test has reset the pointer to null the next call starts an empty
// scene, unless a load has already put one there.
SceneX* TheLightBinScene(TorvaSceneManager& m) {
  if (!m.lightBinScene) m.lightBinScene = new SceneX(TorvaSceneManager::kLightBinSceneName);
  return m.lightBinScene;
}

TEST_F(SwatchBinsTest, EveryKindIsSavedAndReadBackIntoItsOwnScene) {
  // The steps are std::function objects because the lambdas capture the fixture, which the plain
  // pointers in Kind could not do.
  struct Case {
    const char* kind;
    std::function<void()> make;  // one placed swatch named "Studio"
    std::function<int()> save;
    std::function<int(int*)> load;
    std::function<std::string()> bin;
    std::function<bool()> member;  // the member the swatch stands for, read back
  };
  const Case cases[] = {
      {"object style",
       [this] {
         app.objectStyleManager->bin->AddStyle(
             new TorvaObjectStyle(project(), new ObjectXStyle(project(), "Studio", 0), true, 1), -2, -2);
       },
       [this] { return manager->SaveObjectStyleSwatches(nullptr, false, true); },
       [this](int* n) { return manager->LoadObjectStyleSwatches(n, false, false); },
       [this] { return names(*app.objectStyleManager->bin); },
       [this] { return project()->objectStyle("Studio") != nullptr; }},
      {"light",
       [this] {
         // The light is made in the light bin's scene, not in the project. The member check below
         // asks for both: the light read back there and none of that name in the project.
         auto* light = new LightX(TheLightBinScene(*manager), "Studio");
         light->setIntensity(0.25);
         app.lightManager->bin->AddStyle(new TorvaLightStyle(TheLightBinScene(*manager), light, 2), -2, -2);
       },
       [this] { return manager->SaveLightingSwatches(nullptr, false); },
       [this](int* n) { return manager->LoadLightingSwatches(n, false, false); },
       [this] { return names(*app.lightManager->bin); },
       [this] {
         auto* light = dynamic_cast<LightX*>(TheLightBinScene(*manager)->light("Studio"));
         return light && light->getIntensity() == 0.25 && !project()->light("Studio");
       }},
      {"lighting style",
       [this] {
         // This scene ends with the lambda, before the style is saved, so saving must not depend
         // on it.
         SceneX lights("lights");
         new LightX(&lights, "Fill");
         auto* style = new TorvaLightingStyle(project(), &lights);
         char name[] = "Studio";
         // A failing ASSERT_TRUE leaves only this lambda, not the test. The style is then not
         // added, and the check of the bin right after make() stops the test.
         ASSERT_TRUE(style->RenameStyle(name));
         app.lightingStyleManager->bin->AddStyle(style, -2, -2);
       },
       [this] { return manager->SaveLightingStyleSwatches(nullptr, false); },
       [this](int* n) { return manager->LoadLightingStyleSwatches(n, false, false); },
       [this] { return names(*app.lightingStyleManager->bin); },
       [this] {
         TorvaLightingStyle* style = app.lightingStyleManager->bin->GetListStyle(0);
         SceneX* lights = style ? style->GetLightSceneX() : nullptr;
         return lights && lights->lightCount() == 1 && lights->light("Fill");
       }},
  };
  for (const Case& c : cases) {
    c.make();
    ASSERT_EQ(c.bin(), "Studio") << c.kind;
    ASSERT_EQ(c.save(), 0) << c.kind;
    newProject();
    // Comes after newProject, which has emptied the light bin, as its swatches stand for members
    // of this scene. The pointer must then be null, or the next use would take the deleted scene
    // for a live one.
    delete manager->lightBinScene;
    manager->lightBinScene = nullptr;
    int reported = -1;
    EXPECT_EQ(c.load(&reported), 0) << c.kind;
    EXPECT_EQ(reported, 1) << c.kind;
    EXPECT_EQ(c.bin(), "Studio") << c.kind;
    EXPECT_TRUE(c.member()) << c.kind;
  }
}

TEST_F(SwatchBinsTest, ALightLikeOneOfTheBinSceneIsFoundNotAddedAgain) {
  // The light stays in the scene while its saved copy is read back, so the load has to recognise
  // it: no swatch is reported as new and the scene still has one light.
  auto* light = new LightX(TheLightBinScene(*manager), "Key");
  app.lightManager->bin->AddStyle(new TorvaLightStyle(manager->lightBinScene, light, 2), -2, -2);
  ASSERT_EQ(manager->SaveLightingSwatches(nullptr, false), 0);
  int reported = -1;
  EXPECT_EQ(manager->LoadLightingSwatches(&reported, false, true), 0);
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(names(*app.lightManager->bin), "Key");
  EXPECT_EQ(manager->lightBinScene->lightCount(), 1);
  // A differing light of that name steps aside for the swatch's.
  light->setIntensity(0.125);
  EXPECT_EQ(manager->LoadLightingSwatches(&reported, false, true), 0);
  // The saved light gets the name "Key" and the first place, while the changed one goes on as
  // "Key.1" with its swatch behind it.
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(names(*app.lightManager->bin), "Key Key.1");
}

TEST_F(SwatchBinsTest, AProjectsSwatchBlockGoesToItsBinOrFailsTheReadWithoutLeavingASwatch) {
  // The block read below holds only the name, so the light it refers to has to be in the scene
  // beforehand.
  new LightX(TheLightBinScene(*manager), "Key");
  // The RenderFields line after the block shows that the block's end is recognised and the read
  // goes on with what follows.
  ASSERT_EQ(read("begin TorvaLightStyle\n Name \"Key\"\nend TorvaLightStyle\nRenderFields 2\n"), 0);
  EXPECT_EQ(names(*app.lightManager->bin), "Key");
  EXPECT_EQ(manager->GetRenderer()->GetRenderFields(), 2);

  const char* failing[] = {
      "begin TorvaMaterialStyle\n Name \"Nothing\"\nend TorvaMaterialStyle\n",  // no such material
      "begin TorvaObjectStyle\n Description \"cut\"\n",                         // the data ends inside
      "begin TorvaLightingStyle\n Description \"x\"\nend TorvaLightStyle\n",    // the wrong end, unnamed
  };
  for (const char* text : failing) {
    // The bins are checked after every text and not just at the end, so a swatch left behind shows
    // up with the text that caused it.
    DiagnosticsCapture messages;
    EXPECT_NE(read(text), 0) << text;
    EXPECT_EQ(names(materialBin()), "") << text;
    EXPECT_EQ(names(*app.objectStyleManager->bin), "") << text;
    EXPECT_EQ(names(*app.lightingStyleManager->bin), "") << text;
  }
}

TEST_F(SwatchBinsTest, AnUnplacedSimilarSwatchServesADifferingMaterialButNotADifferingStyle) {
  // Saved: a red "Gold" material and a style "Bevel" with offset 0.25.
  auto bevel = [this](const char* name, double offset) {
    auto* style = new ObjectXStyle(project(), name, 0);
    style->setFrontFaceOffset(offset);
    return style;
  };
  // Stays valid across newProject, as the bin is emptied there and not replaced.
  TorvaStyleList<TorvaObjectStyle>& styles = *app.objectStyleManager->bin;
  place(paint("Gold", red));
  styles.AddStyle(new TorvaObjectStyle(project(), bevel("Bevel", 0.25), true, 1), -2, -2);
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, true), 0);
  ASSERT_EQ(manager->SaveObjectStyleSwatches(nullptr, false, true), 0);

  // The new project holds a differing member of each name and, out of the
  // grid, a swatch of a twin like the saved one.
  newProject();
  place(paint("Silver", grey));
  // A member without any swatch: it holds the saved name but differs in colour, while the red twin
  // "Gold.1" has a swatch without a cell.
  paint("Gold", blue);
  place(paint("Gold.1", red), false);
  styles.AddStyle(new TorvaObjectStyle(project(), bevel("Chisel", 0.5), true, 1), -2, -2);
  bevel("Bevel", 0.75);
  styles.AddStyle(new TorvaObjectStyle(project(), bevel("Bevel.1", 0.25), true, 1), -1, -1);

  // Styles first: the material read purges the members nothing uses.
  int reported = -1;
  EXPECT_EQ(manager->LoadObjectStyleSwatches(&reported, false, true), 0);
  EXPECT_EQ(reported, 1);
  // The saved style does not settle for the unplaced twin. The project's 0.75 "Bevel" becomes
  // "Bevel.2", as "Bevel.1" is taken, and the saved one comes in as "Bevel" in the first cell. The
  // twin's swatch remains unplaced.
  EXPECT_EQ(names(styles), "Bevel Chisel Bevel.1-");
  ASSERT_NE(project()->objectStyle("Bevel.2"), nullptr);  // the differing style stepped aside
  EXPECT_TRUE(static_cast<ObjectXStyle*>(project()->objectStyle("Bevel"))
                  ->looseCompare(static_cast<ObjectXStyle*>(project()->objectStyle("Bevel.1"))));

  // Here the twin's swatch does serve: "Gold.1" gets the first cell and is counted as the one new
  // swatch, although no swatch named "Gold" is added.
  EXPECT_EQ(loadMaterials(true), 1);
  EXPECT_EQ(names(materialBin()), "Gold.1 Silver");  // no swatch of its own for the differing "Gold"
}

}  // namespace
