// The starting swatch library the build writes into the master folders: a
// new user's local folder is made from it, every bin lists its swatches in
// the order of their index, and every swatch reads back through the
// program's own readers and applies to a scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/api/VeskPick.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "core/AFile.h"
#include "materials/MaterialX.h"
#include "scene/Camera.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "ui/toolkit/qrPicture.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/support/ThumbnailPixels.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRect.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProduct = "Kinemastral";

// The lines of a text file.
std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <class T>
std::vector<std::string> placedNames(const TorvaStyleList<T>& bin) {
  std::vector<std::string> names;
  for (int i = 0; i < bin.count; ++i)
    if (const T* swatch = bin.GetListStyle(i); swatch && swatch->GetRow() >= 0) names.push_back(swatch->GetName());
  return names;
}

// A fresh documents folder whose local folder is made from the generated
// masters before the application starts, as at a new user's first start.
class StarterSwatchesTest : public SceneLifeTest {
 protected:
  void SetUp() override {
    const char* masters = std::getenv("HALVOREN_MASTERS");
    ASSERT_NE(masters, nullptr) << "run through CTest, which names the generated master folders";
    mastersFolder = masters;
    documentsEnv = std::make_unique<halvoren_test::ScopedEnv>("XDG_DOCUMENTS_DIR", (documents / "Documents").c_str());
    AFileSpec from;
    from.spec.folder = mastersFolder;
    ASSERT_EQ(AFile::CheckLocalFolders(kProduct, &from), 0);
    SceneLifeTest::SetUp();
    // The bins read the local folder, as the program's do.
    TorvaSceneManager::SetSwatchRootFolder(nullptr);
    ASSERT_EQ(manager->NewScene(nullptr, false, true, false), 0);
    scene = manager->GetScene();
  }
  void TearDown() override {
    SceneLifeTest::TearDown();
    documentsEnv.reset();
  }

  std::string local() const { return documents / ("Documents/Halvoren/" + std::string(kProduct)); }

  halvoren_test::ScratchFolder documents;
  std::unique_ptr<halvoren_test::ScopedEnv> documentsEnv;
  std::string mastersFolder;
  SceneX* scene = nullptr;
};

struct Kind {
  const char* folder;
  const char* index;
  size_t fewest;  // a starting library worth the name
  std::function<std::vector<std::string>(TorvaApp&)> bin;
  // Applies every swatch of the bin to the scene; the failures, one a line.
  std::function<std::string()> applyAll;
};

std::string applyMaterials(SceneX* scene, TorvaApp& app) {
  auto* box = new ObjectP(scene, "box");
  box->setPrimitiveType(ObjectP::kCube);
  box->setPrimVal1(100);
  box->setPrimVal2(100);
  box->setPrimVal3(100);
  box->makeDirty(Object::kMeshStale | Object::kBoundsStale);
  const int slot = VeskPropertyPick(dynamic_cast<Camera*>(scene->camera("dflt_cam")), 101, 101, 50, 50);
  if (slot < 0) return "the box is not under the viewer's centre\n";
  std::string failures;
  TorvaStyleList<TorvaMaterialStyle>& bin = *app.materialManager->bin;
  for (int i = 0; i < bin.count; ++i) {
    TorvaMaterialStyle* swatch = bin.GetListStyle(i);
    app.materialManager->ApplyMaterialToObject(swatch, qrRect(0, 0, 101, 101), qrPoint(50, 50));
    const NameTag* wornName = box->getMtlListName(slot, true);
    auto* worn = wornName ? dynamic_cast<MaterialX*>(scene->material(wornName->name())) : nullptr;
    const MaterialX* own = swatch->GetMaterial();
    if (!worn || !own || std::string(worn->name()) != swatch->GetName() ||
        !(worn->getDiffuse().r == own->getDiffuse().r && worn->getDiffuse().g == own->getDiffuse().g &&
          worn->getDiffuse().b == own->getDiffuse().b && worn->getTransparency() == own->getTransparency()))
      failures += std::string(swatch->GetName()) + " is not worn by the box\n";
  }
  return failures;
}

std::string applyObjectStyles(SceneX* scene, TorvaApp& app) {
  new ObjectXStyle(scene, "plain", ObjectXStyle::kAllParts);
  auto* title = new ObjectX(scene, "title");
  title->setStyle("plain");
  scene->deselectAll();
  scene->selectAdd(title);
  app.objectManager.ObjectSelectionChanged();
  std::string failures;
  TorvaStyleList<TorvaObjectStyle>& bin = *app.objectStyleManager->bin;
  for (int i = 0; i < bin.count; ++i) {
    TorvaObjectStyle* swatch = bin.GetListStyle(i);
    const ObjectXStyle* own = swatch->GetObjectXStyle();
    const bool applied = app.objectStyleManager->ApplyObjStyleToSelection(swatch, true);
    const ObjectXStyle* worn = title->getExtrusionStyle();
    if (!applied || !own || !worn || !worn->looseCompare(own) || worn->getDepth() != own->getDepth() ||
        !worn->getPerimeterProfile())
      failures += std::string(swatch->GetName()) + " did not shape the title\n";
  }
  return failures;
}

// Each light swatch gives its settings to a light added for it, as the
// light tab's editor takes a swatch; on a stage of its own, so that the
// project keeps the lights a lighting style replaces one for one.
std::string applyLights(TorvaApp& app) {
  std::string failures;
  SceneX stage("stage");
  TorvaStyleList<TorvaLightStyle>& bin = *app.lightManager->bin;
  for (int i = 0; i < bin.count; ++i) {
    TorvaLightStyle* swatch = bin.GetListStyle(i);
    const LightX* own = swatch->GetLight();
    auto* added = new LightX(&stage, ("Added " + std::to_string(i)).c_str());
    if (own) swatch->SendAttributes(added);
    if (!own || stage.lightCount() != i + 1 || added->getLightType() != own->getLightType() ||
        added->getIntensity() != own->getIntensity() || added->getColor().r != own->getColor().r ||
        added->getColor().b != own->getColor().b)
      failures += std::string(swatch->GetName()) + " did not make its light\n";
  }
  return failures;
}

std::string applyLightingStyles(SceneX* scene, TorvaApp& app) {
  std::string failures;
  TorvaStyleList<TorvaLightingStyle>& bin = *app.lightingStyleManager->bin;
  for (int i = 0; i < bin.count; ++i) {
    TorvaLightingStyle* swatch = bin.GetListStyle(i);
    const SceneX* lights = swatch->GetLightSceneX();
    bool same = app.lightingStyleManager->ApplyLightingStyle(swatch, scene) && lights &&
                lights->lightCount() == scene->lightCount();
    for (int l = 0; same && l < scene->lightCount(); ++l) {
      auto* here = dynamic_cast<LightX*>(scene->light(l));
      auto* from = dynamic_cast<LightX*>(lights->light(l));
      same = here && from && here->getLightType() == from->getLightType() &&
             here->getIntensity() == from->getIntensity() && here->isEnabled() == from->isEnabled();
    }
    if (!same) failures += std::string(swatch->GetName()) + " did not light the scene\n";
  }
  return failures;
}

TEST_F(StarterSwatchesTest, ANewUsersBinsHoldTheStartingLibraryAndEverySwatchApplies) {
  const Kind kinds[] = {
      {"Material Swatches", "_Material Swatches.idx", 10,
       [](TorvaApp& a) { return placedNames(*a.materialManager->bin); }, [this] { return applyMaterials(scene, app); }},
      {"Object Style Swatches", "_Object Style Swatches.idx", 4,
       [](TorvaApp& a) { return placedNames(*a.objectStyleManager->bin); },
       [this] { return applyObjectStyles(scene, app); }},
      {"Light Swatches", "_Light Swatches.idx", 4, [](TorvaApp& a) { return placedNames(*a.lightManager->bin); },
       [this] { return applyLights(app); }},
      {"Lighting Style Swatches", "_Lighting Style Swatches.idx", 3,
       [](TorvaApp& a) { return placedNames(*a.lightingStyleManager->bin); },
       [this] { return applyLightingStyles(scene, app); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.folder);
    const std::string master = mastersFolder + "/Halvoren Swatches/" + kind.folder + "/" + kind.index;
    const std::string copy = local() + "/Halvoren Swatches/" + kind.folder + "/" + kind.index;
    const std::vector<std::string> names = linesOf(master);
    EXPECT_GE(names.size(), kind.fewest);
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(linesOf(copy), names);
    for (const std::string& name : names) EXPECT_FALSE(name.empty());
    EXPECT_EQ(kind.bin(app), names);
    EXPECT_EQ(kind.applyAll(), "");
  }
  // The other master folders are there for the user's files.
  for (const char* other : {"Halvoren Environments", "Halvoren Maps", "Custom Edges", "Kinemast Presets"})
    EXPECT_TRUE(fs::is_directory(local() + "/" + other)) << other;
}

// The styles' thumbnails come in their swatch files: a lighting style
// pictures the scene as its lights lit it when it was made, which a scene
// of the user's cannot show again. Each shows something besides the
// background, at the size of its bin's cells, and unlike the others of its
// bin. (No thumbnail renderer runs here: what is seen was read.)
TEST_F(StarterSwatchesTest, TheStylesComeWithThumbnailsOfTheirOwn) {
  auto thumbnailsOf = [](auto& bin) {
    std::vector<std::pair<std::string, qrPicture*>> out;
    for (int i = 0; i < bin.count; ++i)
      if (TorvaStyle* swatch = bin.GetListStyle(i)) out.emplace_back(swatch->GetName(), swatch->GetRendering(-1, -1));
    return out;
  };
  struct Bin {
    const char* what;
    int width, height;
    std::vector<std::pair<std::string, qrPicture*>> thumbnails;
  } bins[] = {
      {"object styles", TorvaObjectStyle::kThumbnailWidth, TorvaObjectStyle::kThumbnailHeight,
       thumbnailsOf(*app.objectStyleManager->bin)},
      {"lighting styles", TorvaLightingStyle::kThumbnailWidth, TorvaLightingStyle::kThumbnailHeight,
       thumbnailsOf(*app.lightingStyleManager->bin)},
  };
  for (const Bin& bin : bins) {
    SCOPED_TRACE(bin.what);
    EXPECT_GE(bin.thumbnails.size(), 3u);
    const long area = static_cast<long>(bin.width) * bin.height;
    for (const auto& [name, picture] : bin.thumbnails) {
      ASSERT_NE(picture, nullptr) << name;
      EXPECT_EQ(picture->GetWidth(), bin.width) << name;
      EXPECT_EQ(picture->GetHeight(), bin.height) << name;
      EXPECT_GT(halvoren_test::PixelsUnlike(*picture), area / 20) << name << " shows only the background";
    }
    for (size_t i = 0; i < bin.thumbnails.size(); ++i)
      for (size_t j = i + 1; j < bin.thumbnails.size(); ++j)
        EXPECT_GT(halvoren_test::PixelsUnlike(*bin.thumbnails[i].second, bin.thumbnails[j].second), area / 100)
            << bin.thumbnails[i].first << " looks like " << bin.thumbnails[j].first;
  }
}

}  // namespace
