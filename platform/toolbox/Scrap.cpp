/*
 * Checks the arguments of the clipboard calls, passes them to the window server's one scrap store
 * and turns the outcome into OSStatus codes. The flavour calls accept only the reference
 * GetCurrentScrap hands out. Putting and reading also give the store the server's back end,
 * through which text is exchanged with the host.
 */
#include "platform/toolbox/Scrap.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/toolbox/WindowServer.h"

using platform::WindowServer;

namespace {

constexpr int32_t kMaxFlavorSize = 64 << 20;

WindowServer& server() { return WindowServer::get(); }
bool valid(ScrapRef scrap) { return scrap == &server().scrap(); }

}  // namespace

OSStatus GetCurrentScrap(ScrapRef* scrap) {
  if (!scrap) return paramErr;
  *scrap = &server().scrap();
  return noErr;
}

OSStatus ClearCurrentScrap() {
  server().scrap().clear();
  return noErr;
}

OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavorType, ScrapFlavorFlags, int32_t flavorSize,
                        const void* flavorData) {
  if (!valid(scrap)) return badScrapRefErr;
  if (flavorSize < 0 || flavorSize > kMaxFlavorSize) return illegalScrapFlavorSizeErr;
  // Null data is accepted with size 0, which stores an empty flavour.
  if (!flavorData && flavorSize > 0) return nilScrapFlavorDataErr;
  std::string data(static_cast<const char*>(flavorData), static_cast<const char*>(flavorData) + flavorSize);
  scrap->put(server().backend(), flavorType, std::move(data));
  return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavorType, int32_t* byteCount) {
  if (!valid(scrap)) return badScrapRefErr;
  if (!byteCount) return paramErr;
  std::string data;
  if (!scrap->get(server().backend(), flavorType, data)) return noTypeErr;
  *byteCount = int32_t(std::min<size_t>(data.size(), kMaxFlavorSize));
  return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavorType, int32_t* byteCount, void* destination) {
  if (!valid(scrap)) return badScrapRefErr;
  if (!byteCount || *byteCount < 0) return paramErr;
  if (!destination) return nilScrapFlavorDataErr;
  std::string data;
  if (!scrap->get(server().backend(), flavorType, data)) return noTypeErr;
  // A short buffer gets the leading bytes and still noErr: with room for 4 and 10 bytes held, 4
  // are copied and byteCount becomes 4. A caller who needs the whole flavour asks
  // GetScrapFlavorSize first.
  const size_t n = std::min<size_t>(size_t(*byteCount), data.size());
  std::memcpy(destination, data.data(), n);
  *byteCount = int32_t(n);
  return noErr;
}
