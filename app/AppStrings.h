// The interface texts of the two deliverables. Each fills its own string
// table: the effect plug-in's list, and the standalone application's, which
// is the same list with six texts of its own after 7 and every number from
// 8 on moved up by 6. Shared code asks for a text by a named constant in the
// effect plug-in's numbering; AppTextNumber turns it into the number of the
// deliverable that runs.
#pragma once

#include <vector>

class qrStringTable;

enum class eDeliverable { kEffect, kStandalone };

// The product's name: its local folder holds the support folders (maps,
// environments, swatches, presets), and the first-action dialog bears it.
inline constexpr const char* kProductName = "Kinemastral";

// Texts the shared code asks for, by their numbers in the effect plug-in.
enum eAppText : long {
  kTextStartupNewScene = 8,
  kTextStartupOpenScene = 9,
  kTextStartupIllustrator = 10,
  kTextStartupText = 13,
  kTextStartupPrimitive = 14,
  kTextStartupCancel = 15,
  kTextViewFront = 71,  // the views menu's positions, 71 to 78 in its order
  kTextViewTop = 78,
  kTextFitAll = 79,
  kTextFitSelected = 80,
  kTextSaveView = 81,
  kTextSaveEditedMaterial = 233,
  kTextCopyMaterial = 234,
  kTextReplaceDockMaterial = 236,
  kTextMaterialNameConflict = 238,
  kTextObjectStyleNameConflict = 241,
  kTextStyleMaterialNameConflict = 242,
  kTextLightingStyleNameConflict = 245,
  kTextPresetsFolder = 327,
};

// The number of a text in the deliverable's table.
long AppTextNumber(eAppText text, eDeliverable deliverable);
// The text in the table of the deliverable that runs (the effect plug-in's
// numbering while no application object is set), or null.
const char* GetAppText(eAppText text);
// The text with that number in the effect plug-in's numbering, from the
// table of the deliverable that runs, or the fallback when there is none.
const char* GetAppText(long number, const char* fallback);

struct AppStringEntry {
  long number;
  const char* text;
};
// Every entry of the deliverable's table in the order it is added.
std::vector<AppStringEntry> AppStringList(eDeliverable deliverable);

// Adds the deliverable's texts to the table; a null table is left alone.
void LoadTorvaStrings(qrStringTable* table, eDeliverable deliverable = eDeliverable::kEffect);
// Adds the effect plug-in's texts (the table a process without a
// deliverable of its own uses).
void AddAppStrings(qrStringTable& table);
