// The example title scene: lines of text typed in an installed TrueType
// font into a 3D text block, each character an extruded, bevelled object
// with one material on its faces and another on its bevel and sides, a
// camera framing the title and two spot lights casting shadows. The face
// material carries a colour map whose image is a small texture made here
// and kept beside the scene file, named relative to the scene's folder.
//
// The characters are placed by the 3D-text layout, each line centred, and
// become objects through the object manager as typed text does.
#pragma once

#include <string>
#include <vector>

class SceneX;

struct TitleOptions {
  std::vector<std::string> lines{"Hello"};  // Mac OS Roman
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string fontName = "DejaVu Sans";
  double size = 72;         // points, one scene unit each
  double depth = 24;        // extrusion depth
  double aspect = 4.0 / 3;  // of the frame the camera frames
  bool shadows = true;
};

// Names of what the title scene holds.
namespace titlescene {
constexpr const char* kBlock = "Title";
constexpr const char* kStyle = "TitleStyle";
constexpr const char* kBevel = "TitleBevel";
constexpr const char* kFaceMaterial = "TitleFace";
constexpr const char* kSideMaterial = "TitleSide";
constexpr const char* kCamera = "dflt_cam";  // the name every project's viewed camera has
constexpr const char* kTextureMap = "TitleTexture";
// The texture's file, named without a folder: it lies beside the scene.
constexpr const char* kTextureFile = "TitleTexture.tga";
constexpr int kTextureSize = 64;  // pixels across and down
}  // namespace titlescene

// Builds the title into the scene (the materials' member kinds must be set
// up). False, with the reason in *error, when the font cannot be read.
bool buildTitleScene(SceneX& scene, const TitleOptions& options, std::string* error);

// Writes the face texture as titlescene::kTextureFile into `folder` (the
// scene file's folder). False, with the reason in *error, when it cannot.
bool writeTitleTexture(const std::string& folder, std::string* error);
