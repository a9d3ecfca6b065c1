// The render driver's lines in scene and preferences files.
//
// The scene manager's keyword table carries them among its own; it registers
// the readers here and writes the line groups at their places in the file.
// The class whose table holds the keywords answers the renderer they set.
#pragma once

class CommandEnabler;
class CommandIO;
class TorvaRenderer;

class RenderSettingsTarget {
 public:
  // The renderer the render keywords set; none ignores them.
  virtual TorvaRenderer* renderSettingsRenderer() = 0;

 protected:
  ~RenderSettingsTarget() = default;
};

// Enters every render keyword into the table of `table`'s class, whose
// objects must be RenderSettingsTargets.
void registerRenderSettingCommands(CommandEnabler& table);

// "RenderSize" to "PixelAspect": size, unit, method, scope, fields, pixel aspect.
int writeRenderSizeLines(CommandIO& io, const TorvaRenderer& renderer);
// "RenderDPI", "AntiAliasLevel" and the viewer guides.
int writeRenderViewLines(CommandIO& io, const TorvaRenderer& renderer);
// Scene files only: alpha mask, shadows and motion paths.
int writeRenderOutputLines(CommandIO& io, const TorvaRenderer& renderer);
// "BackgroundColor": red, green and blue of the background.
int writeRenderBackgroundLine(CommandIO& io, const TorvaRenderer& renderer);
