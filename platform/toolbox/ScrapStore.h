#pragma once
// The clipboard: flavours of data by four-character type. Text ('TEXT') is
// Mac OS Roman with carriage returns inside the system and UTF-8 with line
// feeds on the host; it is converted on its way out and, when the host's
// clipboard has changed since we last set it, on its way in.
#include <cstdint>
#include <map>
#include <string>

#include "platform/toolbox/ScreenBackend.h"

namespace platform {

class ScrapStore {
 public:
  void clear();
  void put(ScreenBackend& host, uint32_t type, std::string data);
  // The flavour's bytes; false when there is none.
  bool get(ScreenBackend& host, uint32_t type, std::string& out);
  void reset();

  static std::string textToHost(const std::string& macRoman);
  static std::string textFromHost(const std::string& utf8);

 private:
  void takeHostText(ScreenBackend& host);

  std::map<uint32_t, std::string> fFlavors;
  std::string fExported;  // the host text as we last set it
};

}  // namespace platform
