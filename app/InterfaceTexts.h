// The raw list of the effect plug-in's interface texts, in the order they
// are added to the string table. AppStrings.h builds both deliverables'
// tables from it.
#pragma once

namespace interfacetexts {

struct Entry {
  long number;
  const char* text;
};

extern const Entry kEffectTexts[];
extern const int kEffectTextCount;

}  // namespace interfacetexts
