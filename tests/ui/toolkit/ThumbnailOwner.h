// A stored class that carries a thumbnail the way the picture's owners do:
// "ThumbnailSize" makes a blank picture of that size, and each body keyword
// reads into it. The status of the body reader is the handler's result, so
// a malformed record stops the stream.
#pragma once

#include <memory>
#include <string>

#include "core/CommandEnabler.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "ui/toolkit/qrPicture.h"

class ThumbnailOwner : public CommandEnabler {
 public:
  ThumbnailOwner() {
    static bool registered = false;
    if (!registered) {
      registered = true;
      registerCommand("ThumbnailSize", [](CommandIO& io, CommandEnabler* o) {
        int w = 0, h = 0;
        if (io.getInt(&w) || io.getInt(&h)) return -1;
        static_cast<ThumbnailOwner*>(o)->picture = std::make_unique<qrPicture>(w, h, 0);
        return 0;
      });
      registerCommand("Thumbnail", [](CommandIO& io, CommandEnabler* o) { return body(io, o, false, false); });
      registerCommand("BinaryThumbnail", [](CommandIO& io, CommandEnabler* o) { return body(io, o, true, false); });
      registerCommand("JPEGThumbnail", [](CommandIO& io, CommandEnabler* o) { return body(io, o, false, true); });
      registerCommand("JPEGBinaryThumbnail", [](CommandIO& io, CommandEnabler* o) { return body(io, o, true, true); });
    }
  }

  int saveState(CommandIO& io) const override {
    return picture ? static_cast<int>(picture->SavePicture(io, binary, jpeg)) : 0;
  }
  Registry& commandRegistry() const override { return commands(); }
  const char* className() const override { return "ThumbnailOwner"; }

  std::unique_ptr<qrPicture> picture;
  bool binary = false;
  bool jpeg = false;
  bool fourBytes = true;  // the stream comes from a file of this platform

 private:
  static Registry& commands() {
    static Registry r(4093);
    return r;
  }
  static int body(CommandIO& io, CommandEnabler* o, bool binary, bool jpeg) {
    auto* owner = static_cast<ThumbnailOwner*>(o);
    if (!owner->picture) return -1;
    long status = jpeg ? owner->picture->ReadJPEGPicture(io, binary, false)
                       : owner->picture->ReadPicture(io, binary, owner->fourBytes);
    return status == 0 ? 0 : -1;
  }
};
