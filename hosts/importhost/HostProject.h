// HostProject: the import host's in-memory project. Folders and
// compositions are items under the root folder (item 0); a composition
// holds its layers, a layer its streams, a stream either one value or its
// keyframes. Undo groups and the Info panel's lines are kept as they came.
// describe() writes all of it as readable text, one line per fact.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/hostapi/AEGP_ProjectSuites.h"
#include "platform/hostapi/AEGP_StreamSuites.h"

struct HostProject {
  struct Keyframe {
    A_Time time;
    A_FloatPoint3 value;
  };
  struct Stream {
    bool hasValue = false;
    double value = 0;
    std::vector<Keyframe> keys;  // in time order
  };
  struct Layer {
    bool camera = false;
    std::string name;
    int32_t width = 0, height = 0;
    AEGP_ColorVal colour{0, 0, 0, 0};
    A_FloatPoint centre;
    bool is3D = false;
    double filmSize = 0;
    AEGP_FilmSizeUnits filmUnits = AEGP_FilmSizeUnits_NONE;
    std::map<AEGP_LayerStream, Stream> streams;
  };
  struct Item {
    bool folder = true;
    std::string name;
    size_t parent = 0;
    int undoGroup = -1;  // the undo group open when it was made, -1 for none
    // A composition's values.
    int32_t width = 0, height = 0;
    A_Ratio aspect{0, 1}, rate{0, 1};
    A_Time duration{0, 1}, start{0, 1};
    std::vector<Layer> layers;
  };
  struct UndoGroup {
    std::string name;
    bool ended = false;
  };

  std::vector<Item> items{Item{}};  // item 0 is the root folder
  std::vector<UndoGroup> undoGroups;
  int openUndoGroups = 0;
  std::vector<std::pair<std::string, std::string>> info;

  int currentUndoGroup() const { return openUndoGroups > 0 ? int(undoGroups.size()) - 1 : -1; }
  // Everything made, as text; a project without items or undo groups
  // says it is empty.
  std::string describe() const;
};
