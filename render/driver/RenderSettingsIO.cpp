/*
 * Links keywords in a settings file to the renderer's setters and getters. On reading, a
 * registered handler parses the values through CommandIO, looks up the renderer behind the object
 * and passes them on; on writing, the line groups ask the renderer for its values and print them
 * under the same keywords. The guide table serves both directions, so a guide added there is read
 * and written alike.
 */
#include "render/driver/RenderSettingsIO.h"

#include "core/Color.h"
#include "core/CommandEnabler.h"
#include "core/CommandIO.h"
#include "render/driver/TorvaRenderer.h"

namespace {

// Null both for an object that is no RenderSettingsTarget and for a target without a renderer; the
// handlers treat the two alike.
TorvaRenderer* rendererOf(CommandEnabler* object) {
  auto* target = dynamic_cast<RenderSettingsTarget*>(object);
  return target ? target->renderSettingsRenderer() : nullptr;
}

// Reads one int and hands it to the setter; a missing renderer reads and ignores.
template <void (*Set)(TorvaRenderer&, int)>
int intCommand(CommandIO& io, CommandEnabler* object) {
  // Set is a template argument, so each keyword gets a function of its own that fits the command
  // table. The value is read before the renderer is looked up, so it is consumed from the input
  // either way.
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  if (TorvaRenderer* r = rendererOf(object)) Set(*r, value);
  return 0;
}

// A stored value of 0 or below means the default.
unsigned char lowByteOr(int value, int fallback) { return static_cast<unsigned char>(value <= 0 ? fallback : value); }

void setResolution(TorvaRenderer& r, int v) { r.SetRenderResolution(v); }
// Besides the default for 0 and below, lowByteOr keeps the low byte of larger values: 257 arrives
// as 1.
void setMethod(TorvaRenderer& r, int v) { r.SetRenderMethod(lowByteOr(v, TorvaRenderer::kSoftwareMethod)); }
void setWhat(TorvaRenderer& r, int v) { r.SetRenderWhat(lowByteOr(v, 1)); }
void setFields(TorvaRenderer& r, int v) { r.SetRenderFields(lowByteOr(v, 4)); }
void setPixelAspect(TorvaRenderer& r, int v) { r.SetPixelAspect(lowByteOr(v, 1)); }
// No default is needed here: SetAntialiasLevel takes 0 as one sample without a filter.
void setAntialias(TorvaRenderer& r, int v) { r.SetAntialiasLevel(static_cast<unsigned char>(v)); }
template <void (TorvaRenderer::*Set)(bool)>
void setFlag(TorvaRenderer& r, int v) {
  (r.*Set)(v != 0);
}

// The viewer guides: one on-off line each, in the file's order.
struct Guide {
  const char* word;
  bool (TorvaRenderer::*get)() const;
  CommandEnabler::Handler read;
};
// writeRenderViewLines prints the guides in this order, so moving an entry changes the layout of
// written files.
const Guide kGuides[] = {
    {"RenderAlphaCheckers", &TorvaRenderer::GetAlphaCheckersOn,
     intCommand<setFlag<&TorvaRenderer::SetAlphaCheckersOn>>},
    {"RenderActionSafe", &TorvaRenderer::GetRenderActionSafe, intCommand<setFlag<&TorvaRenderer::SetRenderActionSafe>>},
    {"RenderTitleSafe", &TorvaRenderer::GetRenderTitleSafe, intCommand<setFlag<&TorvaRenderer::SetRenderTitleSafe>>},
    {"RenderLowerThird", &TorvaRenderer::GetRenderLowerThird, intCommand<setFlag<&TorvaRenderer::SetRenderLowerThird>>},
    {"RenderUpperThird", &TorvaRenderer::GetRenderUpperThird, intCommand<setFlag<&TorvaRenderer::SetRenderUpperThird>>},
    {"Render12FieldGrid", &TorvaRenderer::GetRender12FieldGrid,
     intCommand<setFlag<&TorvaRenderer::SetRender12FieldGrid>>},
    {"Render4x3Inside16x9", &TorvaRenderer::GetRender4x3Inside16x9,
     intCommand<setFlag<&TorvaRenderer::SetRender4x3Inside16x9>>},
};
void setPathType(TorvaRenderer& r, int v) { r.SetPathDisplayType(v); }
// Only switches the media on. After "UseBackgroundMedia" has set it, a 0 here does not clear it,
// whereas "UseBackgroundMedia" itself works both ways.
void setCompMedia(TorvaRenderer& r, int v) {
  if (v != 0) r.SetCompositeBackgroundMedia(true);
}

int sizeCommand(CommandIO& io, CommandEnabler* object) {
  double w = 0, h = 0;
  // Both numbers must be read before anything is set, so a line that breaks off after the width
  // leaves the old size.
  if (io.getFloat(&w) != 0 || io.getFloat(&h) != 0) return -1;
  if (TorvaRenderer* r = rendererOf(object)) r->SetRenderSize(w, h);
  return 0;
}

int dpiCommand(CommandIO& io, CommandEnabler* object) {
  double dpi = 0;
  if (io.getFloat(&dpi) != 0) return -1;
  if (TorvaRenderer* r = rendererOf(object)) r->SetRenderDPI(dpi);
  return 0;
}

int backgroundCommand(CommandIO& io, CommandEnabler* object) {
  Color c;
  if (io.getColor(&c, 3) != 0) return -1;
  // The line carries red, green and blue only, so alpha gets a fixed value.
  c.a = 0.0f;
  if (TorvaRenderer* r = rendererOf(object)) r->SetBGColor(c);
  return 0;
}

}  // namespace

void registerRenderSettingCommands(CommandEnabler& table) {
  table.registerCommand("RenderSize", sizeCommand);
  table.registerCommand("RenderResolution", intCommand<setResolution>);
  table.registerCommand("RenderMethod", intCommand<setMethod>);
  table.registerCommand("RenderWhat", intCommand<setWhat>);
  table.registerCommand("RenderFields", intCommand<setFields>);
  table.registerCommand("PixelAspect", intCommand<setPixelAspect>);
  table.registerCommand("RenderDPI", dpiCommand);
  table.registerCommand("AntiAliasLevel", intCommand<setAntialias>);
  for (const Guide& g : kGuides) table.registerCommand(g.word, g.read);
  table.registerCommand("ShowPaths", intCommand<setFlag<&TorvaRenderer::SetShowPaths>>);
  table.registerCommand("DisplayPathType", intCommand<setPathType>);
  table.registerCommand("UseAlphaMask", intCommand<setFlag<&TorvaRenderer::SetUseAlphaMask>>);
  table.registerCommand("RenderShadows", intCommand<setFlag<&TorvaRenderer::SetRenderShadows>>);
  table.registerCommand("BackgroundColor", backgroundCommand);
  table.registerCommand("UseBackgroundMedia", intCommand<setFlag<&TorvaRenderer::SetCompositeBackgroundMedia>>);
  table.registerCommand("CompBackgroundMedia", intCommand<setCompMedia>);
}

int writeRenderSizeLines(CommandIO& io, const TorvaRenderer& r) {
  double w = 0, h = 0;
  r.GetRenderSize(w, h);
  io.writeLine("RenderSize %f %f", w, h);
  io.writeLine("RenderResolution %d", r.GetRenderResolution());
  io.writeLine("RenderMethod \"%d\"", r.GetRenderMethod());
  io.writeLine("RenderWhat \"%d\"", r.GetRenderWhat());
  io.writeLine("RenderFields \"%d\"", r.GetRenderFields());
  // The menu index is written, not the ratio: a stored ratio of 0.9 gives 2, which setPixelAspect
  // turns back into 0.9.
  return io.writeLine("PixelAspect \"%d\"", r.GetPixelAspect());
}

int writeRenderViewLines(CommandIO& io, const TorvaRenderer& r) {
  io.writeLine("RenderDPI %f", r.GetRenderDPI());
  // The level is not stored as such; the getter works it out from the sample count and blur
  // settings.
  io.writeLine("AntiAliasLevel \"%d\"", r.GetAntialiasLevel());
  int status = 0;
  // Each getter is called through its member pointer, and its bool prints as 0 or 1.
  for (const Guide& g : kGuides) status = io.writeLine("%s \"%d\"", g.word, (r.*g.get)());
  return status;
}

int writeRenderOutputLines(CommandIO& io, const TorvaRenderer& r) {
  io.writeLine("UseAlphaMask \"%d\"", r.GetUseAlphaMask());
  io.writeLine("RenderShadows \"%d\"", r.GetRenderShadows());
  io.writeLine("ShowPaths \"%d\"", r.GetShowPaths());
  return io.writeLine("DisplayPathType \"%d\"", r.GetPathDisplayType());
}

int writeRenderBackgroundLine(CommandIO& io, const TorvaRenderer& r) {
  // Alpha is left out, and backgroundCommand sets it to 0 on reading, so it does not survive a
  // save and reload.
  const Color& c = r.GetBGColor();
  return io.writeLine("BackgroundColor %f %f %f", c.r, c.g, c.b);
}
