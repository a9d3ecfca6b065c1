/*
 * Translates between the names the profile library stores and those the edge menus show, and holds
 * the menus' grouping. DisplayName does the translation, from a library index through a small
 * table of renamed profiles; the two other lookups are built on it. The groups are fixed tables of
 * display names, which DisplayIndex can turn back into library indices. All comparisons are exact,
 * including case, commas and spaces, so a name must be spelled alike in every table and in the
 * library.
 */
#include "ui/setup/TorvaEdgeProfileNames.h"

#include <cstring>
#include <iterator>

#include "app/api/VeskApi.h"

namespace edgenames {

namespace {

struct StoredName {
  const char* stored;
  const char* display;
};

// Profiles missing from this table are shown under their stored names. The numbers in a name may
// differ too: "Semicircle, 4 Stripe" is shown as "Half Pipe, 3 Stripe". Every display name here
// also stands in the pipes group below, so a change to one must be made in both places.
const StoredName kStoredNames[] = {
    {"Bead, Double Edge", "Half Pipe, Double"},
    {"Bead, Medium", "Half Pipe, Medium"},
    {"Bead, Small", "Half Pipe, Small"},
    {"Circle, Shallow", "Shallow Half Pipe"},
    {"Circle, Shallow Flanged", "Shallow Half Pipe, Flanged"},
    {"Circle, Shallow Scooped", "Shallow Half Pipe, Scooped"},
    {"Piping, Small", "Pipe, Small"},
    {"Piping, Large", "Pipe, Large"},
    {"Semicircle", "Half Pipe"},
    {"Semicircle, 4 Stripe", "Half Pipe, 3 Stripe"},
    {"Semicircle, 6 Stripe", "Half Pipe, 5 Stripe"},
    {"Semicircle, Grooved", "Half Pipe, Grooved"},
    {"Semicircle, Scooped", "Half Pipe, Scooped"},
};
const char* const kBevels[] = {
    "Basic, Flat Sides",   "Basic, Highlight Edges", "Bevel, Small Front", "Bevel, Small",
    "Bevel, Medium Front", "Bevel, Medium",          "Bevel, Large Front", "Bevel, Large",
    "Bevel, Flat",         "Bevel, Flatter",         "Bevel with Point",   "Bevel with In-Point",
    "Bevel with Scoop",    "Round Edges, Small",     "Round Edges, Large", "Round Edges + 3 Grooves",
    "Round & Grooved",     "Round, Double",          "Round, Bumper"};
const char* const kInsetFace[] = {"Bevel, Power",
                                  "Bevel, Power Grooves",
                                  "Circle, Rim",
                                  "Halo",
                                  "Heart",
                                  "Heart, Clipped",
                                  "Outline",
                                  "Outline, Box",
                                  "Outline, Pressed Box",
                                  "Outline, Rounded Box",
                                  "Round, Bubble Rims",
                                  "Round, Butterfly Rims",
                                  "Round, Mushroom Cap",
                                  "Star, Overhang",
                                  "Steps",
                                  "Wacko",
                                  "Wavey"};
// These are display names, not stored ones: "Semicircle" would not be found by DisplayIndex,
// whereas "Half Pipe" is what DisplayName gives for it. "Pipe, Full" is the one entry here that
// the table of renamed profiles does not produce.
const char* const kPipesandHalfPipes[] = {"Half Pipe, Double",
                                          "Half Pipe, Small",
                                          "Half Pipe, Medium",
                                          "Half Pipe",
                                          "Half Pipe, 3 Stripe",
                                          "Half Pipe, 5 Stripe",
                                          "Half Pipe, Grooved",
                                          "Half Pipe, Scooped",
                                          "Shallow Half Pipe",
                                          "Shallow Half Pipe, Flanged",
                                          "Shallow Half Pipe, Scooped",
                                          "Pipe, Small",
                                          "Pipe, Large",
                                          "Pipe, Full"};
const char* const kSharp[] = {
    "Pleats, 2",   "Pleats, 3",   "Pleats, 4",         "Pleats, 10",        "Point, Small",      "Point, Medium",
    "Point, Wide", "Point, Full", "Scallops, 2 Point", "Scallops, 3 Point", "Star, Overhanging", "Star, Shallow",
    "Star, Sharp", "Threads"};
const char* const kStacks[] = {"Fins, Thin",  "Fins, Thin Stepped",  "Fins, Medium",   "Fins, Medium Stepped",
                               "Fins, Large", "Fins, Large Stepped", "Tiers, Beveled", "Tiers, Rounded"};
const char* const kWoodwork[] = {"Grooves, Beveled", "Grooves, Small", "Grooves, Large", "Grooves, 3 Inlaid",
                                 "Round, Half",      "Round, Quarter", "Scoop, Full",    "Scoop, Half",
                                 "Tongue, Beveled",  "Tongue, Small",  "Tongue, Large"};
const char* const kSpecialPurpose[] = {
    "Bowl, Crescent",    "Bowl, L",    "Bowl, T", "Bulb, Holiday",   "Bulb, Light",   "Constructionist 1",
    "Constructionist 2", "Corrugated", "Deco 1",  "Deco 2",          "Flare, Curved", "Flare, Straight",
    "Shrinkwrap",        "Thrashed",   "VexCave", "VexCave, Pouting"};
const char* const kChiseled[] = {"Chiseled",
                                 "Chiseled, Beveled",
                                 "Chiseled, Double",
                                 "Chiseled, Small Lip",
                                 "Chiseled, Medium Lip",
                                 "Chiseled, Large Lip",
                                 "Chiseled, Rounded",
                                 "Chiseled, Steps"};
// The counts are written by hand and must match the arrays: one too large would make a reader run
// past the end, one too small would hide names. They add up to 19 + 17 + 14 + 14 + 8 + 11 + 16 + 8
// = 107, which equals kEdgeProfileCount.
const MenuGroup kMenuGroups[] = {
    {"Bevels", kBevels, 19},
    {"Inset Face", kInsetFace, 17},
    {"Pipes and Half Pipes", kPipesandHalfPipes, 14},
    {"Sharp", kSharp, 14},
    {"Stacks", kStacks, 8},
    {"Woodwork", kWoodwork, 11},
    {"Special Purpose", kSpecialPurpose, 16},
    {"Chiseled", kChiseled, 8},
};

}  // namespace

// The result is either a literal from the table or the very pointer the library returned; nothing
// is copied, so the caller has nothing to free.
const char* DisplayName(int i) {
  if (i < 0 || i >= kEdgeProfileCount) return nullptr;
  const char* stored = VeskLibProfileName(i);
  if (!stored) return nullptr;
  for (const StoredName& s : kStoredNames)
    if (std::strcmp(s.stored, stored) == 0) return s.display;
  return stored;
}

// Searches the library in order, translating each name on the way, so the first match wins. A
// renamed profile is found by its display name alone: "Pipe, Small" can match, "Piping, Small"
// gives -1. A null name skips the loop and also gives -1.
int DisplayIndex(const char* name) {
  for (int i = 0; name && i < kEdgeProfileCount; ++i)
    if (const char* display = DisplayName(i); display && std::strcmp(display, name) == 0) return i;
  return -1;
}

const char* DisplayNameOfStored(const char* stored) {
  const int i = stored ? VeskLibProfileIdx(stored) : -1;
  // The index counts only if the library's name at that position is the same text; a lookup that
  // settled on some other profile gives null instead of a wrong display name.
  return i >= 0 && std::strcmp(VeskLibProfileName(i), stored) == 0 ? DisplayName(i) : nullptr;
}

// The table is static, so the pointer stays valid and is not the caller's to free. The count must
// not be null; it is taken from the table itself and follows when a group is added.
const MenuGroup* Groups(int* count) {
  *count = static_cast<int>(std::size(kMenuGroups));
  return kMenuGroups;
}

}  // namespace edgenames
