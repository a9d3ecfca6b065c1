/*
 * Builds the interface texts of either deliverable from the one effect plug-in list and looks them
 * up again. AppStringList and AppTextNumber apply the same shift, one when the table is filled and
 * one when a text is asked for, so a change to the numbering has to reach both.
 */
#include "app/AppStrings.h"

#include "app/InterfaceTexts.h"
#include "app/TorvaApp.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrStringTable.h"

namespace {

// The standalone application's numbers from this one on are its own texts'
// count higher than the effect plug-in's.
constexpr long kFirstShiftedNumber = 8;
constexpr long kStandaloneShift = 6;

// The count of these entries has to equal kStandaloneShift, since they fill the gap that the shift
// opens.
const AppStringEntry kStandaloneOwnTexts[] = {
    {8, "New Scene"}, {9, "Save Scene"},    {10, "Save Scene As..."},
    {11, "Revert"},   {12, "Delete Scene"}, {13, "Last Scene"},
};

// Texts that read differently in the standalone application (effect
// plug-in numbers).
const char* standaloneText(long effectNumber, const char* text) {
  switch (effectNumber) {
    case 4: return "Render Movie";
    case 45: return "Preview:";
    case 46: return "Final:";
    default: return text;
  }
}

}  // namespace

long AppTextNumber(eAppText text, eDeliverable deliverable) {
  const long number = static_cast<long>(text);
  // Standalone, 7 stays 7, while 71 becomes 77.
  return deliverable == eDeliverable::kStandalone && number >= kFirstShiftedNumber ? number + kStandaloneShift : number;
}

std::vector<AppStringEntry> AppStringList(eDeliverable deliverable) {
  std::vector<AppStringEntry> list;
  list.reserve(static_cast<size_t>(interfacetexts::kEffectTextCount) + 6);
  bool ownAdded = false;
  for (int i = 0; i < interfacetexts::kEffectTextCount; ++i) {
    const interfacetexts::Entry& e = interfacetexts::kEffectTexts[i];
    if (deliverable == eDeliverable::kEffect) {
      list.push_back({e.number, e.text});
      continue;
    }
    // The own texts go in once, just ahead of the first entry numbered 8 or higher.
    if (e.number >= kFirstShiftedNumber && !ownAdded) {
      for (const AppStringEntry& own : kStandaloneOwnTexts) list.push_back(own);
      ownAdded = true;
    }
    const long number = e.number >= kFirstShiftedNumber ? e.number + kStandaloneShift : e.number;
    // The replacement text is chosen by the unshifted number: entry 45 is stored under 51 and
    // reads "Preview:".
    list.push_back({number, standaloneText(e.number, e.text)});
  }
  return list;
}

void LoadTorvaStrings(qrStringTable* table, eDeliverable deliverable) {
  if (!table) return;
  for (const AppStringEntry& e : AppStringList(deliverable))
    table->AddStringToTable(e.number, const_cast<char*>(e.text));
}

void AddAppStrings(qrStringTable& table) { LoadTorvaStrings(&table, eDeliverable::kEffect); }

const char* GetAppText(eAppText text) {
  const TorvaApp* app = GetApp();
  return GetAppStringPtr(AppTextNumber(text, app ? app->Deliverable() : eDeliverable::kEffect));
}

const char* GetAppText(long number, const char* fallback) {
  const char* text = GetAppText(static_cast<eAppText>(number));
  return text ? text : fallback;
}
