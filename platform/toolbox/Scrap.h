#pragma once
// The Scrap Manager: the clipboard, by flavour. 'TEXT' is Mac OS Roman with
// carriage returns; it is the host's clipboard text (UTF-8, line feeds)
// converted at this boundary. Other flavours stay inside the program.
#include <cstdint>

#include "platform/memory/MacTypes.h"
#include "platform/quickdraw/QDTypes.h"

namespace platform {
class ScrapStore;
}

typedef platform::ScrapStore* ScrapRef;
typedef uint32_t ScrapFlavorType;
typedef uint32_t ScrapFlavorFlags;

constexpr ScrapFlavorType kScrapFlavorTypeText = FourCC("TEXT");
constexpr ScrapFlavorFlags kScrapFlavorMaskNone = 0;

enum : OSStatus {
  noScrapErr = -100,
  noTypeErr = -102,
  badScrapRefErr = -4990,
  nilScrapFlavorDataErr = -4994,
  illegalScrapFlavorSizeErr = -4999,
};

OSStatus GetCurrentScrap(ScrapRef* scrap);
OSStatus ClearCurrentScrap();
// A flavour put twice keeps the later data. Flavours larger than 64 MB are
// refused.
OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavorType, ScrapFlavorFlags flags, int32_t flavorSize,
                        const void* flavorData);
OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavorType, int32_t* byteCount);
// byteCount gives the room at destination and receives the bytes copied.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavorType, int32_t* byteCount, void* destination);
