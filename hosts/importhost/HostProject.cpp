/*
 * Turns an in-memory project into indented text without changing it. The walk goes from the Info
 * lines and undo groups to the items in their stored order, then down through a composition's
 * layers to their streams and keyframes. Each step appends its rows to one shared string, two
 * spaces per level of depth, so equal projects give equal text.
 */
#include "hosts/importhost/HostProject.h"

#include <cmath>
#include <cstdio>

namespace {

// Four decimals, with no negative zero, so that the text is the same on
// every compiler.
std::string num(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", x);
  std::string s = text;
  // A value of -0.00001 prints as "-0.0000", which holds nothing but the searched characters, so
  // its sign goes; "-0.5000" holds a 5 and keeps it.
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

const char* streamName(AEGP_LayerStream which) {
  switch (which) {
    case AEGP_LayerStream_ANCHORPOINT: return "anchor point";
    case AEGP_LayerStream_POSITION: return "position";
    case AEGP_LayerStream_SCALE: return "scale";
    case AEGP_LayerStream_ORIENTATION: return "orientation";
    case AEGP_LayerStream_ZOOM: return "zoom";
    case AEGP_LayerStream_APERTURE: return "aperture";
    default: return "stream";
  }
}

void line(std::string& out, int depth, const std::string& text) {
  out.append(size_t(depth) * 2, ' ');
  out += text;
  out += '\n';
}

void describeLayer(std::string& out, size_t index, const HostProject::Layer& layer) {
  std::string head =
      "layer " + std::to_string(index + 1) + (layer.camera ? " camera " : " solid ") + quoted(layer.name);
  if (layer.camera) {
    head += " at " + num(layer.centre.x) + " " + num(layer.centre.y);
    // Without units no film size has been set, and the line leaves it out instead of showing a
    // misleading 0.
    if (layer.filmUnits != AEGP_FilmSizeUnits_NONE)
      head += ", film size " + num(layer.filmSize) + " measured " + std::to_string(layer.filmUnits);
  } else {
    head += " " + std::to_string(layer.width) + " x " + std::to_string(layer.height) + ", colour " +
            num(layer.colour.alphaF) + " " + num(layer.colour.redF) + " " + num(layer.colour.greenF) + " " +
            num(layer.colour.blueF);
  }
  if (layer.is3D) head += ", 3D";
  line(out, 2, head);
  for (const auto& [which, stream] : layer.streams) {
    if (stream.hasValue) line(out, 3, std::string(streamName(which)) + " = " + num(stream.value));
    // Looking a stream up is enough to put it in the map, so one may have neither value nor keys
    // and then writes nothing. One with both writes its value first.
    if (stream.keys.empty()) continue;
    line(out, 3, std::string(streamName(which)) + ": " + std::to_string(stream.keys.size()) + " keyframes");
    for (const HostProject::Keyframe& key : stream.keys)
      line(out, 4,
           std::to_string(key.time.value) + "/" + std::to_string(key.time.scale) + " " + num(key.value.x) + " " +
               num(key.value.y) + " " + num(key.value.z));
  }
}

}  // namespace

std::string HostProject::describe() const {
  std::string out;
  for (const auto& [first, second] : info) line(out, 0, "info " + quoted(first) + " " + quoted(second));
  // The root folder is there from the start, so a single item means nothing was made. Info lines
  // do not keep a project from being called empty.
  if (items.size() == 1 && undoGroups.empty()) line(out, 0, "empty project");
  for (const UndoGroup& group : undoGroups)
    line(out, 0, "undo group " + quoted(group.name) + (group.ended ? "" : " (not ended)"));
  for (size_t i = 1; i < items.size(); ++i) {
    const Item& item = items[i];
    // Indentation does not show how folders nest: an item names its parent instead, whose index
    // must be valid in items.
    std::string where = item.parent == 0 ? "the root folder" : quoted(items[item.parent].name);
    std::string undo = item.undoGroup < 0 ? ", outside any undo group" : "";
    if (item.folder) {
      line(out, 0, "folder " + quoted(item.name) + " in " + where + undo);
      continue;
    }
    line(out, 1,
         "composition " + quoted(item.name) + " in " + where + undo + ": " + std::to_string(item.width) + " x " +
             std::to_string(item.height) + ", pixel aspect " + std::to_string(item.aspect.num) + "/" +
             std::to_string(item.aspect.den) + ", duration " + std::to_string(item.duration.value) + "/" +
             std::to_string(item.duration.scale) + ", frame rate " + std::to_string(item.rate.num) + "/" +
             std::to_string(item.rate.den) + ", display start " + std::to_string(item.start.value) + "/" +
             std::to_string(item.start.scale));
    for (size_t l = 0; l < item.layers.size(); ++l) describeLayer(out, l, item.layers[l]);
  }
  return out;
}
