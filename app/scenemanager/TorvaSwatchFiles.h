// What the scene manager's swatch files share: the four swatch folders
// with their index files and extensions, and how a member's name becomes a
// file name that stays inside its folder.
#pragma once

#include <string>

#include "app/styles/TorvaStyleList.h"

class CommandIO;
class TorvaSceneManager;
class TorvaStyle;

namespace swatchfiles {

struct Folder {
  const char* folder;     // sub-folder of "Halvoren Swatches"
  const char* index;      // its index file
  const char* extension;  // of its swatch files: a full stop and three letters
  const char* kind;       // as the messages name it
};

inline constexpr Folder kMaterials{"Material Swatches", "_Material Swatches.idx", ".qrm", "Material"};
inline constexpr Folder kObjectStyles{"Object Style Swatches", "_Object Style Swatches.idx", ".qrs", "Object Style"};
inline constexpr Folder kLights{"Light Swatches", "_Light Swatches.idx", ".qrl", "Light"};
inline constexpr Folder kLightingStyles{"Lighting Style Swatches", "_Lighting Style Swatches.idx", ".qri",
                                        "Lighting Style"};

// Swatch and index files are buffered so, and written with this creator
// under a plain text type.
inline constexpr long kBufferSize = 512000;

// A name as it stands in an index and before the extension of a file name:
// the characters a file name may not hold (separators among them) and a
// leading full stop replaced, cut so that the extension still fits.
std::string FileStem(const char* name);
// The swatch file of a name: its stem and the folder's extension.
std::string FileName(const char* name, const Folder& folder);

// The name of the member the swatch stands for (the lighting style's scene
// of lights); null when that is gone.
const char* MemberName(const TorvaStyle& swatch);

// How many swatches of a bin have a cell.
template <class T>
int PlacedCount(const TorvaStyleList<T>& bin) {
  int placed = 0;
  for (int i = 0; i < bin.count; ++i)
    if (const T* swatch = bin.GetListStyle(i); swatch && swatch->GetRow() >= 0) ++placed;
  return placed;
}

// A swatch block of a project ("begin" and a swatch class read): a new
// swatch of the class reads the block; its "Name" line gives it to its bin.
// One that no bin took is dropped at the block's end; without the
// application's bins the block is read past. The status of the block's
// lines (a block cut off by the end of the data fails).
int ReadSwatchBlock(CommandIO& io, const char* className, TorvaSceneManager& manager);

}  // namespace swatchfiles
