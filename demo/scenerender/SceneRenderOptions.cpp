/*
 * Turns the command line into a SceneRenderOptions and prints the help text. Parsing runs in two
 * passes: a loop reads each argument and checks its value alone, then checks after the loop decide
 * whether the combination describes a render or a title write. The small number helpers report
 * failure only by returning false, and the parser words the message through bad(), whose false
 * result it returns. The help takes its defaults and anti-aliasing table from a live
 * TorvaRenderer, so those figures follow the renderer.
 */
#include "demo/scenerender/SceneRenderOptions.h"

#include <charconv>
#include <cstdarg>
#include <cstring>

#include "render/driver/TorvaRenderer.h"
#include "render/software/RenderParams.h"
#include "render/software/TileWorkers.h"

namespace {

// Shared by the error path and the help text. The 1-17 is literal text while the parser checks
// against kAntialiasLevelCount, so a change to that count must be made here by hand.
constexpr const char* kUsage =
    "usage: scene_render [--size WxH] [--antialias 1-17] [--frames FIRST-LAST] [--jpeg] [--threads N] SCENE "
    "OUTPUT_FOLDER\n"
    "       scene_render --write-title SCENE [--line TEXT ...]\n";

// The reason, then the usage: false, for the caller to return.
bool bad(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool bad(const char* format, ...) {
  std::fputs("scene_render: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fputs(kUsage, stderr);
  std::fputs("scene_render --help lists every option with its default and range, and the exit codes.\n", stderr);
  return false;
}

// The whole of [text, end) as a whole number.
bool wholeNumber(const char* text, const char* end, int* out) {
  // std::from_chars skips no spaces and takes no plus sign, and an overflowing number sets error.
  // Requiring stop to equal end rejects trailing text, so "12a" fails although 12 was read.
  const auto [stop, error] = std::from_chars(text, end, *out);
  return text != end && error == std::errc() && stop == end;
}

// The whole of a text as a whole number within [low, high].
bool numberIn(const char* text, int low, int high, int* out) {
  // The number is stored before its range is checked, so *out may hold a rejected value when this
  // returns false.
  return wholeNumber(text, text + std::strlen(text), out) && *out >= low && *out <= high;
}

// Two whole numbers joined by the separator, each within [low, high].
bool numberPair(const char* text, char separator, int low, int high, int* a, int* b) {
  // Splits at the first separator: "640x480" gives 640 and 480. With '-', "3-5-7" leaves "5-7" as
  // the second half, which is no whole number, and "-3-5" leaves an empty first half, so both
  // fail.
  const char* end = text + std::strlen(text);
  const char* middle = std::strchr(text, separator);
  return middle && wholeNumber(text, middle, a) && wholeNumber(middle + 1, end, b) && *a >= low && *a <= high &&
         *b >= low && *b <= high;
}

}  // namespace

// When this returns false, options may already hold the values read before the bad argument, so
// the caller should not use them.
bool parseSceneRenderOptions(int argc, char** argv, SceneRenderOptions& options) {
  using O = SceneRenderOptions;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    // A copy, so messages still name the option after value() has moved i on to its value.
    const std::string arg = argv[i];
    // The value after an option; null (reported) when the command line ends.
    auto value = [&](const char* what) -> const char* {
      // Takes the next argument whatever it looks like: in "--size --jpeg" the text "--jpeg"
      // becomes the size and is then rejected as one. Advancing i keeps the loop from reading the
      // value again as an argument.
      if (i + 1 < argc) return argv[++i];
      bad("%s needs a value: %s", arg.c_str(), what);
      return nullptr;
    };
    // Help ends parsing at once: later arguments are not read and the combination checks are
    // skipped, but an error in an earlier argument is still reported first.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    } else if (arg == "--write-title") {
      const char* v = value("the project file to write");
      if (!v) return false;
      options.titlePath = v;
    } else if (arg == "--line") {
      const char* v = value("a line of the title");
      if (!v) return false;
      // Repeated --line options add up in order, whereas a repeated --size or --frames replaces
      // the earlier one.
      options.lines.push_back(v);
    } else if (arg == "--size") {
      const char* v = value("WxH");
      if (!v) return false;
      // Read into locals first, so width and height are set together or not at all.
      int w = 0, h = 0;
      if (!numberPair(v, 'x', 1, O::kMaxSide, &w, &h))
        return bad("--size \"%s\": expected WxH, each side a whole number from 1 to %d", v, O::kMaxSide);
      options.width = w;
      options.height = h;
    } else if (arg == "--antialias") {
      const char* v = value("a level from 1 to 17");
      int level = 0;
      if (!v) return false;
      if (!numberIn(v, 1, TorvaRenderer::kAntialiasLevelCount, &level))
        return bad("--antialias \"%s\": expected a level from 1 to %d", v, TorvaRenderer::kAntialiasLevelCount);
      options.antialiasLevel = level;
    } else if (arg == "--frames") {
      const char* v = value("FIRST-LAST");
      if (!v) return false;
      FrameRange range;
      // Equal ends pass, so "7-7" renders the single frame 7.
      if (!numberPair(v, '-', 0, O::kMaxFrame, &range.first, &range.last) || range.last < range.first)
        return bad("--frames \"%s\": expected FIRST-LAST, whole numbers with 0 <= FIRST <= LAST <= %d", v,
                   O::kMaxFrame);
      options.frames = range;
    } else if (arg == "--jpeg") {
      options.jpeg = true;
    } else if (arg == "--threads") {
      const char* v = value("a thread count from 1 to 1024");
      // A null v was already reported by value(), so only a malformed or out-of-range count needs
      // its own message.
      if (!v || !numberIn(v, 1, O::kMaxThreads, &options.threads)) {
        if (v) bad("--threads \"%s\": expected a thread count from 1 to %d", v, O::kMaxThreads);
        return false;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return bad("unknown option \"%s\"", arg.c_str());
    } else {
      positional.push_back(arg);
    }
  }
  // Testing width alone covers --size, since both sides are set together. The default frame range
  // of 0 to -1 counts as not given, while "0-0" counts as given.
  const bool renderOptions =
      options.width || options.antialiasLevel || options.frames.last >= options.frames.first || options.jpeg;
  if (!options.titlePath.empty()) {
    if (!positional.empty())
      return bad("--write-title takes no SCENE or OUTPUT_FOLDER (\"%s\" given)", positional[0].c_str());
    if (renderOptions) return bad("--size, --antialias, --frames and --jpeg go with a render, not with --write-title");
    if (options.threads > 0) return bad("--threads goes with a render, not with --write-title");
    return true;
  }
  if (!options.lines.empty()) return bad("--line goes with --write-title");
  if (positional.size() != 2)
    return bad("expected SCENE and OUTPUT_FOLDER, %zu argument%s given", positional.size(),
               positional.size() == 1 ? "" : "s");
  options.scene = positional[0];
  options.folder = positional[1];
  return true;
}

void printSceneRenderHelp(std::FILE* to) {
  // The defaults of a file without settings lines are the render driver's.
  TorvaRenderer renderer;
  // Read from a freshly made renderer, before the table loop below changes its anti-aliasing
  // level.
  double width = 0, height = 0;
  renderer.GetRenderSize(width, height);
  std::fprintf(to,
               "scene_render renders the frames of a project (or scene file) into numbered image files.\n\n%s"
               "       scene_render --help\n\n",
               kUsage);
  // The arguments after the text must stay in the order of its conversions. renderThreadCount(0)
  // asks for the count used when --threads is absent, so the help shows this machine's figure.
  std::fprintf(to,
               "  SCENE                the project to render, opened through the scene manager\n"
               "  OUTPUT_FOLDER        the folder the frames go into (made when missing), each named after\n"
               "                       SCENE with the frame number: NAME_0000.tga, NAME_0001.tga, ...\n"
               "  --size WxH           the frame size in pixels, each side 1 to %d\n"
               "                       (default: the project's RenderSize; %gx%g in a file without settings)\n"
               "  --antialias LEVEL    the anti-aliasing level, 1 to %d (below)\n"
               "                       (default: the project's AntiAliasLevel; %d in a file without settings)\n"
               "  --frames FIRST-LAST  the frames to render, 0 <= FIRST <= LAST <= %d\n"
               "                       (default: the frames the animation tracks cover; frame 0 without tracks)\n"
               "  --jpeg               JPEG files (quality 90, .jpg) in place of Targa files (.tga, the default)\n"
               "  --threads N          the threads a frame's tiles render on, 1 to %d (default: one per\n"
               "                       core, %d here); the frames are the same whatever the count\n"
               "  --write-title SCENE  writes the built-in title as a project, its texture beside it, and\n"
               "                       renders nothing\n"
               "  --line TEXT          a line of the title, once for each line (default: one line, \"Hello\")\n"
               "  --help               this text\n\n"
               "Shadows are drawn as the project's RenderShadows says (%s in a file without settings).\n\n",
               SceneRenderOptions::kMaxSide, width, height, TorvaRenderer::kAntialiasLevelCount,
               renderer.GetAntialiasLevel(), SceneRenderOptions::kMaxFrame, SceneRenderOptions::kMaxThreads,
               renderThreadCount(0), renderer.GetRenderShadows() ? "on" : "off");
  std::fprintf(to, "Anti-aliasing levels:\n  level  samples  filter\n");
  for (int level = 1; level <= TorvaRenderer::kAntialiasLevelCount; ++level) {
    // Each level is set on the renderer and its parameters are read back, so the table shows what
    // a render at that level uses.
    renderer.SetAntialiasLevel(static_cast<unsigned char>(level));
    const RenderParams& p = renderer.GetRenderParams();
    char filter[32] = "none";
    if (p.blurMode != 0) std::snprintf(filter, sizeof filter, "blur %.1f pixel", double(p.blurWidth));
    std::fprintf(to, "  %5d  %2d x %-2d  %s\n", level, p.samplesPerSide, p.samplesPerSide, filter);
  }
  std::fprintf(to,
               "\nExit codes:\n"
               "  %d  every frame written (with --write-title: the project and its texture written)\n"
               "  %d  an unexpected failure; its reason is the last message\n"
               "  %d  a bad command line; the message names the argument\n"
               "  %d  SCENE cannot be opened, is not a project, fails to load, or its render size is unusable\n"
               "  %d  a frame rendered no image, or the output folder, a frame or the title could not be written\n"
               "  %d  every frame written, but textures were missing: each is named for every frame that lacks it\n",
               kExitSuccess, kExitInternal, kExitUsage, kExitBadProject, kExitRenderFailed, kExitTexturesMissing);
}
