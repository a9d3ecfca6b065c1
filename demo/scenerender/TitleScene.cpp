#include "demo/scenerender/TitleScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/TorvaApp.h"
#include "app/objects/TorvaTextDialog.h"
#include "app/objects/TorvaTextLayout.h"
#include "core/Color.h"
#include "core/AFileSpec.h"
#include "materials/Image.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/MaterialInterval.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "scene/fonts/Font.h"
#include "ui/panels/PanelsStartUp.h"

namespace {

using namespace titlescene;

constexpr unsigned short kReturn = 13;
constexpr int kCentred = 1;          // the layout's centred alignment
constexpr int kNoWrapWidth = 30000;  // points

// The bevel: in from the face, along the side, out to the back, in the
// style's units (per cent of the depth along, scene units across).
void addBevel(SceneX& scene, double size) {
  // An outline profile keeps its outline in the scene file.
  auto* bevel = new ProfileI(&scene, kBevel);
  const double in = size * 0.04;
  Curve2 c;
  for (Vector2 p : {Vector2(0, 0), Vector2(-in, 15), Vector2(-in, 85), Vector2(0, 100)}) c.appendPoint(p);
  c.computeLength();
  CompositeCurve2 outline;
  outline.curves.add(c);
  bevel->profileGeom()->outlines.add(outline);
  bevel->computeLengths();
}

void addStyle(SceneX& scene, const TitleOptions& options) {
  auto* style = new ObjectXStyle(&scene, kStyle, ObjectXStyle::kAllParts);
  style->setDepth(options.depth);
  style->setPerimProfile(kBevel);
  style->setTrackProfile(true);
  style->setTrackProperties(true);  // the holes bevel like the outside
  for (bool front : {true, false}) {
    style->setMtlListName(0, kFaceMaterial, front);
    style->setMtlListName(1, kSideMaterial, front);
  }
  style->setFrontFaceMtlidx(0);
  style->setBackFaceMtlidx(0);
  qrArrayClass<MaterialInterval> side;
  side.add(MaterialInterval(0.0, 1.0, 1));
  style->setPerimeterProperty(-1, side);
  style->setHoleProperty(-1, side);
}

// The texture's colour at (x, y): a warm gold that deepens downwards,
// crossed by darker diagonal bands.
Color texturePixel(int x, int y) {
  const float t = static_cast<float>(y) / (kTextureSize - 1);
  const float band = ((x + y) / 8) % 2 ? 0.7f : 1.0f;
  return Color(band * (0.95f - 0.1f * t), band * (0.78f - 0.38f * t), band * (0.3f - 0.24f * t), 1.0f);
}

void addMaterials(SceneX& scene) {
  auto* texture = new ImageMap(&scene, kTextureMap);
  AFileSpec file(kTextureFile, 0, 0);
  texture->setFSpec(file);
  auto* face = new MaterialX(&scene, kFaceMaterial);
  face->setFlags(face->getFlags() | MaterialX::kColorMapFlag);
  face->setColorMap(kTextureMap);
  face->setDiffuse(Color(0.95f, 0.72f, 0.18f, 1.0f));
  face->setAmbient(Color(0.2f, 0.15f, 0.05f, 1.0f));
  face->setSpecular(40, 0.8);
  auto* side = new MaterialX(&scene, kSideMaterial);
  side->setDiffuse(Color(0.55f, 0.08f, 0.06f, 1.0f));
  side->setAmbient(Color(0.12f, 0.02f, 0.02f, 1.0f));
  side->setSpecular(20, 0.5);
}

// A spot light at `at` aimed at the centre, wide enough for the title.
void addLight(SceneX& scene, const char* name, const Vector3& at, double intensity, bool shadows) {
  auto* light = new LightX(&scene, name);
  light->setLightType(LightX::SPOT);
  light->setCameraMode(Camera::LOOKAT);
  light->setEye(at);
  light->setTarget(Vector3::zero());
  light->setIntensity(intensity);
  light->setFalloffType(LightX::NONE);
  light->setSpotAngles(0, 40, 50);
  light->setCastsShadows(shadows);
}

// The title's text block: one centred line of the text per line, laid out
// by the 3D-text layout and turned into one extruded object per character
// with the title's style, as the 3D-text dialog does. The block is centred
// on the origin.
bool buildTitleText(SceneX& scene, const TitleOptions& options, std::string* error) {
  TorvaTextManager& fonts = TorvaTextManager::shared();
  fonts.LoadFontMenu(nullptr);
  bool installed = false;
  fonts.GetIndexOfFontWithName(options.fontName.c_str(), &installed);
  if (!installed) {
    if (error) *error = "the font \"" + options.fontName + "\" is not installed";
    return false;
  }

  auto* block = new TextBlock(&scene, kBlock);
  TextAttr* attr = block->AddAttr();
  attr->setFontName(options.fontName.c_str());
  attr->size = options.size;
  attr->alignment = kCentred;
  // Wide enough that no line wraps: the options give the lines.
  block->SetMaxWidth(kNoWrapWidth);
  block->centerTextBlock = true;
  for (size_t line = 0; line < options.lines.size(); ++line) {
    if (line > 0) block->AddChar()->code = kReturn;
    for (unsigned char code : options.lines[line]) block->AddChar()->code = code;
  }
  for (int i = 0; i < block->charCount(); ++i) block->getChar(i)->origIndex = -1;  // each a new character

  // The object manager works on the current application's scene; a caller
  // without one (a test, a benchmark) gets one for the length of the call.
  TorvaApp* current = GetApp();
  std::unique_ptr<TorvaApp> own;
  if (!current || current->GetScene() != &scene) {
    own = std::make_unique<TorvaApp>();
    own->SetScene(&scene);
    own->SetQuiet(true);
    SetApp(own.get());
  }
  PanelsStartUp();
  TorvaApp* app = GetApp();
  TorvaTextDialog::SetTextAttrFontIndices(block);
  TorvaTextLayout::RecalcBlock(block);
  TorvaTextDialog::PrepareTextBlockForTorva(block);
  auto* style = dynamic_cast<ObjectXStyle*>(scene.objectStyle(kStyle));
  const int status = app->objectManager.CreateTextBlockObjects(block, style, false, false, -1, false);
  // The objects the title's animation takes are its own track's; the track
  // the text objects were put on goes.
  for (int t = scene.animTrackCount() - 1; t >= 0; --t) scene.deleteMember(scene.animTrack(t));
  scene.deselectAll();
  // The block names its fonts; readers load fonts by name, and a path of
  // this machine has no place in a scene file.
  for (int i = 0; i < block->fontCount(); ++i) {
    block->getFont(i)->fFilePath[0] = '\0';
    block->getFont(i)->fFamilyID = 0;
  }
  if (own) SetApp(current);
  if (status != 0) {
    if (error) *error = "the title's text gave no characters";
    return false;
  }
  return true;
}

}  // namespace

bool buildTitleScene(SceneX& scene, const TitleOptions& options, std::string* error) {
  addMaterials(scene);
  addBevel(scene, options.size);
  addStyle(scene, options);

  if (!buildTitleText(scene, options, error)) return false;

  addLight(scene, "KeyLight", Vector3(-0.6, 0.8, 1.0) * (6 * options.size), 1.0, options.shadows);
  addLight(scene, "FillLight", Vector3(0.9, 0.3, 0.9) * (6 * options.size), 0.5, options.shadows);

  auto* camera = new CameraX(&scene, kCamera);
  camera->setCameraMode(Camera::LOOKAT);
  camera->setProjectionType(Camera::PERSPECTIVE);
  camera->setAspectRatio(options.aspect);
  camera->setTarget(Vector3::zero());
  camera->setEye(Vector3(0, -0.25, 1));
  buildSceneGeometry(scene);
  camera->fitAll(0.15);
  return true;
}

bool writeTitleTexture(const std::string& folder, std::string* error) {
  Image image(kTextureSize, kTextureSize, Image::kRGB8Bit, nullptr, 0);
  for (int y = 0; y < kTextureSize; ++y)
    for (int x = 0; x < kTextureSize; ++x) {
      Color pixel = texturePixel(x, y);
      image.setPixel(x, y, pixel);
    }
  const std::string path = folder.empty() ? std::string(kTextureFile) : folder + "/" + kTextureFile;
  if (image.writeTGA(AFileSpec(path.c_str(), 0, 0), 0.0) == 0) return true;
  if (error) *error = "cannot write " + path;
  return false;
}
