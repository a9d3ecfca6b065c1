// The application's font list for the text tests, in a file of its own: the
// scene library's text manager cannot share a file with the application
// object, whose text manager bears the same name.
#include <filesystem>
#include <vector>

#include "platform/fonts/FontManager.h"
#include "scene/TorvaTextManager.h"

namespace texttest {

constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSerifPath = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
constexpr const char* kType1Path = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

bool useDejaVuFontList() {
  if (!std::filesystem::exists(kSansPath) || !std::filesystem::exists(kSerifPath)) return false;
  std::vector<platform::FontFace> faces(2);
  faces[0].families = {"DejaVu Sans"};
  faces[0].path = kSansPath;
  faces[1].families = {"DejaVu Serif"};
  faces[1].path = kSerifPath;
  if (std::filesystem::exists(kType1Path)) {
    platform::FontFace type1;
    type1.families = {"Nimbus Sans"};
    type1.path = kType1Path;
    type1.format = platform::FontFace::kType1;
    faces.push_back(type1);
  }
  TorvaTextManager::shared().LoadFontList(platform::FontManager(faces));
  return true;
}

void clearFontList() { TorvaTextManager::shared().LoadFontList(platform::FontManager({})); }

}  // namespace texttest
