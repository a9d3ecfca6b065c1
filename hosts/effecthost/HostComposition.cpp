/*
 * Reads a scene's text line by line with a stack of the blocks open at that point, so that a
 * keyword counts by the block it stands in. Size, rate, start and segment ends are gathered during
 * the scan. The duration is worked out after the last line, since segments may stand before the
 * timeline's start in the text.
 */
#include "hosts/effecthost/HostComposition.h"

#include <algorithm>
#include <locale>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

// A number in the C way, whatever the locale; false when the word is none.
bool number(const std::string& word, double& value) {
  std::istringstream in(word);
  in.imbue(std::locale::classic());
  in >> value;
  return !in.fail() && std::isfinite(value);
}

bool segmentBlock(const std::string& kind) { return kind == "AnimPose" || kind == "AnimTransition"; }

}  // namespace

HostComposition CompositionFromSceneText(const std::string& text) {
  HostComposition composition;
  std::vector<std::string> blocks;
  double timelineStart = 0.0, lastSegmentFrame = -1.0;
  bool haveSize = false, haveRate = false, haveStart = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Stored line breaks may be carriage returns.
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    if (key == "begin") {
      std::string kind;
      words >> kind;
      blocks.push_back(kind);
      continue;
    }
    if (key == "end") {
      if (!blocks.empty()) blocks.pop_back();
      continue;
    }
    std::string a, b;
    words >> a >> b;
    double x = 0, y = 0;
    const std::string block = blocks.empty() ? "" : blocks.back();
    // The first readable size settles the matter, usable or not: after "RenderSize 0 0" a later
    // valid line is passed over and 320 x 240 stays.
    if (key == "RenderSize" && blocks.empty() && !haveSize && number(a, x) && number(b, y)) {
      haveSize = true;
      if (x >= 1 && y >= 1 && x <= kMaxCompositionSide && y <= kMaxCompositionSide) {
        composition.width = long(x);
        composition.height = long(y);
      }
    } else if (key == "framesPerSecond" && block == "AnimGlobals" && !haveRate && number(a, x)) {
      haveRate = true;
      if (x >= 1 && x <= 1000) composition.framesPerSecond = x;
    } else if (key == "frameStart" && block == "AnimGlobals" && !haveStart && number(a, x)) {
      haveStart = true;
      if (std::fabs(x) <= kMaxCompositionFrames) timelineStart = std::trunc(x);
    } else if (key == "frameEnd" && segmentBlock(block) && number(a, x)) {
      // The cap keeps the frame count small enough for the conversion to long below.
      lastSegmentFrame = std::max(lastSegmentFrame, std::trunc(std::min(x, double(kMaxCompositionFrames))));
    }
  }
  // Both ends count: start 10 and last frame 24 give 24 - 10 + 1 = 15 frames. Start 0 without
  // segments gives -1 - 0 + 1 = 0, raised to 1.
  const double frames = lastSegmentFrame - timelineStart + 1.0;
  composition.frames = frames >= 1 ? std::min(long(frames), kMaxCompositionFrames) : 1;
  return composition;
}
