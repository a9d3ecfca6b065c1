// The scene manager's keyword table (the settings lines of a project, the
// identification line and the nested blocks) and what its writer shares
// with it: the viewer's mode and tool words and the render guides.
#pragma once

#include <span>

class TorvaApp;
class TorvaOptionsWindow;
class TorvaPrefs;
class TorvaRenderer;
class TorvaSceneManager;
class TorvaTextManager;

namespace sceneManagerKeywords {

// Registers every keyword of the project stream, in the file's order.
void registerAll(TorvaSceneManager& manager);

// The words of the scene viewer's manipulator modes (0 to 2) and tools
// (0 to 6); "" outside them.
const char* viewerModeName(int mode);
const char* viewerToolName(int tool);

// A render guide: its keyword, its setter and getter on the render driver,
// and whether it belongs to the guide lines written together (the path
// display is written among the scene-only lines).
struct GuideLine {
  const char* keyword;
  void (TorvaRenderer::*set)(bool);
  bool (TorvaRenderer::*get)() const;
  bool written;
};
std::span<const GuideLine> guideLines();

// What the stream reaches through the current application object; the
// preferences and the text manager stand in when there is none.
TorvaOptionsWindow* optionsWindowOf(TorvaApp* app);
TorvaPrefs& prefsOf(TorvaApp* app);
TorvaTextManager& textManagerOf(TorvaApp* app);

}  // namespace sceneManagerKeywords
