// Swatch files and index files: where they lie, the order an index gives,
// the existence, renaming and deleting of one swatch's file, names that
// must stay inside their folder, and the scene's members like a swatch's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TorvaSceneManager.h"
#include "app/VeskValidateName.h"
#include "app/styles/TorvaStyle.h"
#include "core/AFileSpec.h"
#include "core/CString.h"
#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "materials/MaterialX.h"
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
  // The registry is static because the function hands out a reference, which must stay valid after
  // the call.
  Registry& commandRegistry() const override {
    static Registry registry(3);
    return registry;
  }
  const char* className() const override { return "NamedSwatch"; }
  // No scene member stands behind this swatch, so a call that works with it can go by its name
  // alone.
  SceneMember* GetMember() const override { return nullptr; }
};

using Exists = bool (*)(TorvaSceneManager&, const char*);
using Rename = int (*)(TorvaSceneManager&, const char*, const char*);
using Delete = int (*)(TorvaSceneManager&, TorvaStyle*);

// One row for each kind of swatch, so a test can run the same steps over the four kinds. The calls
// are plain function pointers; lambdas without captures convert to them, which is why the manager
// comes in as a parameter.
struct Kind {
  const char* folder;
  const char* index;
  // Includes the dot, so a file name is the swatch name with this added.
  const char* extension;
  int nameKind;  // as VeskValidateName names it
  Exists exists;
  Rename rename;
  Delete remove;
};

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

class SwatchFilesTest : public SceneManagerTest {
 protected:
  std::vector<std::string> indexList(const Kind& kind) {
    qrArrayClass<CString> names;
    // Put in beforehand to show that GetSwatchIndexList empties the list before filling it.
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
    // A directory iterator gives its entries in no fixed order, so they are sorted before a
    // comparison.
    std::sort(out.begin(), out.end());
    return out;
  }

  ScratchSwatchFolders swatches;
};

TEST_F(SwatchFilesTest, ASwatchFileLiesInItsKindsFolderWhichIsMadeWhenMissing) {
  for (const Kind& kind : kKinds) {
    AFileSpec file;
    // The name is used as given, with no extension added, and the missing folder is made by this
    // very call.
    ASSERT_EQ(manager->GetSwatchFile(kind.folder, "Key.x", file), 0) << kind.folder;
    EXPECT_EQ(file.path(), swatches.path(kind.folder, "Key.x"));
    EXPECT_TRUE(fs::is_directory(swatches.folder(kind.folder))) << kind.folder;
  }
  EXPECT_EQ(entries(swatches.root()), std::vector<std::string>{TorvaSceneManager::kSwatchFolderName});
}

TEST_F(SwatchFilesTest, AnIndexGivesTheOrderThenTheFoldersOtherSwatchFilesFollow) {
  const Kind& materials = kKinds[0];
  // The blank line is skipped, and Gone stays in the result although it has no file. C and e are
  // not listed here, so they come after the indexed names.
  swatches.write(materials.folder, materials.index, "B\nA\n\nGone\n");
  for (const char* file : {"A.qrm", "B.qrm", "C.qrm", "e.qrm"}) swatches.write(materials.folder, file, "");
  // Passed over: hidden files, names under five characters, other or
  // differently written extensions, the index itself.
  for (const char* file : {".D.qrm", ".qrm", "Fqrm", "G.qrs", "H.QRM", "Ixqrm", "J.qrm.bak"})
    swatches.write(materials.folder, file, "");
  EXPECT_EQ(indexList(materials), (std::vector<std::string>{"B", "A", "Gone", "C", "e"}));

  // Without an index the folder's swatch files alone, in the folder's order.
  fs::remove(swatches.path(materials.folder, materials.index));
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
    // Both loops hold references into the same table, so comparing addresses tells whether this is
    // the kind whose file was written; the other three have to answer no.
    for (const Kind& other : kKinds)
      EXPECT_EQ(app.DoesSwatchExist(other.nameKind, "Gold"), &other == &kind) << kind.folder << " " << other.folder;

    EXPECT_EQ(kind.rename(*manager, "Gold", "Brass"), 0);
    EXPECT_FALSE(swatches.exists(kind.folder, file));
    EXPECT_TRUE(kind.exists(*manager, "Brass")) << kind.folder;

    // Deleting takes a swatch and not a string, and goes by its name to the file.
    NamedSwatch brass(project, "Brass");
    EXPECT_EQ(kind.remove(*manager, &brass), 0);
    // The empty folder also shows that neither renaming nor deleting leaves an index file behind.
    EXPECT_EQ(entries(swatches.folder(kind.folder)), std::vector<std::string>{}) << kind.folder;
  }
}

TEST_F(SwatchFilesTest, NamesThatWouldLeaveTheFolderStayInItUnderLegalNames) {
  const Kind& materials = kKinds[0];
  struct Case {
    const char* name;
    const char* file;
  };
  // Slashes and backslashes turn into underscores, and so does a leading dot: in ../up the first
  // dot and the slash change and the second dot stays, giving _._up. With .. the result is _. and
  // the extension then adds its own dot.
  const Case cases[] = {
      {"a/b", "a_b.qrm"},   {"../up", "_._up.qrm"}, {"..", "_..qrm"},
      {"/abs", "_abs.qrm"}, {"x\\y", "x_y.qrm"},    {"../../../escaped", "_._.._.._escaped.qrm"},
  };
  for (const Case& c : cases) {
    // Written afresh in each turn, because the delete at the end of the turn empties the folder.
    swatches.write(materials.folder, "Gold.qrm", "gold");
    ASSERT_EQ(manager->RenameMaterialSwatch("Gold", c.name), 0) << c.name;
    EXPECT_EQ(entries(swatches.folder(materials.folder)), std::vector<std::string>{c.file}) << c.name;
    // Asked with the raw name: the lookup has to turn it into the legal one just as the rename
    // did, or the file would not be found.
    EXPECT_TRUE(manager->DoesMaterialSwatchExist(c.name)) << c.name;
    NamedSwatch swatch(manager->GetScene(), c.name);
    EXPECT_EQ(manager->DeleteMaterialSwatch(&swatch), 0) << c.name;
    EXPECT_EQ(entries(swatches.folder(materials.folder)), std::vector<std::string>{}) << c.name;
  }
  // Nothing was made beside the swatch folders.
  EXPECT_EQ(entries(swatches.root()), std::vector<std::string>{TorvaSceneManager::kSwatchFolderName});
  EXPECT_EQ(entries(swatches.root() + "/" + TorvaSceneManager::kSwatchFolderName),
            std::vector<std::string>{materials.folder});
}

TEST_F(SwatchFilesTest, AnIndexThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  // A directory stands where each index file should go, so opening that path for writing fails.
  for (const Kind& kind : kKinds) fs::create_directories(swatches.path(kind.folder, kind.index));
  using Save = int (*)(TorvaSceneManager&);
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
    // Made anew in each turn, so a message from an earlier save cannot satisfy the checks for this
    // one.
    DiagnosticsCapture messages;
    EXPECT_NE(s.save(*manager), 0) << s.what;
    EXPECT_TRUE(messages.contains((std::string("The ") + s.kind + " swatch index").c_str())) << s.what;
    EXPECT_TRUE(messages.contains("could not be created")) << s.what;
  }
  // Just the directory made above is left, so the failed saves wrote no swatch files either.
  for (const Kind& kind : kKinds)
    EXPECT_EQ(entries(swatches.folder(kind.folder)), std::vector<std::string>{kind.index}) << kind.folder;
}

TEST_F(SwatchFilesTest, ASimilarMemberHasTheNameBeforeItsSuffixAndTheSameSettings) {
  SceneX* project = manager->GetScene();
  SceneX other("other");
  const Color red(1, 0, 0), grey(0.5f, 0.5f, 0.5f);
  auto materialIn = [](SceneX* s, const char* name, const Color& diffuse) {
    auto* m = new MaterialX(s, name);
    m->setDiffuse(diffuse);
    return m;
  };
  materialIn(project, "Gold", red);
  MaterialX* twin = materialIn(project, "Gold.2", grey);
  // Same settings as Gold.2 but another name before any suffix, so it must not be found for Gold.
  materialIn(project, "Goldish", grey);
  materialIn(project, "Silver", grey);
  struct Case {
    const char* name;
    Color diffuse;
    const char* similar;  // null: none
  };
  // The name up to the suffix and the settings must both match. Gold.7 in grey passes over the red
  // Gold and finds Gold.2; Gold.1 in red finds Gold; a blue Gold and a grey Bronze each match on
  // one count and find nothing.
  const Case cases[] = {
      {"Gold.7", grey, "Gold.2"},        {"Gold", grey, "Gold.2"},  {"Gold.1", red, "Gold"},
      {"Gold", Color(0, 0, 1), nullptr}, {"Bronze", grey, nullptr},
  };
  for (const Case& c : cases) {
    MaterialX* incoming = materialIn(&other, c.name, c.diffuse);
    MaterialX* found = manager->FindMaterialSimilarTo(incoming);
    // EXPECT_STREQ takes null pointers and treats two of them as equal, so the same line covers
    // the cases without a match.
    EXPECT_STREQ(found ? found->name() : nullptr, c.similar) << c.name;
    // Deleted in each turn, so the two cases named Gold do not stand in the other scene together.
    delete incoming;
  }
  EXPECT_EQ(manager->FindMaterialSimilarTo(twin), twin);  // a scene member is like itself

  auto styleIn = [](SceneX* s, const char* name, double offset) {
    auto* style = new ObjectXStyle(s, name, 0);
    style->setFrontFaceOffset(offset);
    return style;
  };
  styleIn(project, "Bevel", 0.5);
  styleIn(project, "Bevel.3", 0.25);
  // Bevel.1 shares its base name with both styles, and the offset of 0.25 picks Bevel.3.
  ObjectXStyle* incoming = styleIn(&other, "Bevel.1", 0.25);
  ObjectXStyle* found = manager->FindObjectXStyleSimilarTo(incoming);
  EXPECT_STREQ(found ? found->name() : nullptr, "Bevel.3");
  // An offset of 0.75 matches neither 0.5 nor 0.25, so the shared name alone is not enough.
  incoming->setFrontFaceOffset(0.75);
  EXPECT_EQ(manager->FindObjectXStyleSimilarTo(incoming), nullptr);
}

}  // namespace
