// Throw sites across the engine throw the kind of failure that happened:
// a file error is the OS's error number, not running out of memory; an
// interrupt is a cancel; a name that leads nowhere is a missing member.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/TorvaApp.h"
#include "core/AStream.h"
#include "core/Failure.h"
#include "core/MemCmdIO.h"
#include "core/ScopeGuard.h"
#include "materials/Image.h"
#include "platform/files/FileErrors.h"
#include "scene/ObjectP.h"
#include "tests/app/AppTestSupport.h"
#include "tests/core/ScratchFolder.h"

namespace {

using halvoren_test::ScopedEnv;

class FailureKinds : public apptest::AppTest {};

bool alwaysInterrupt(int, int) { return true; }

}  // namespace

TEST_F(FailureKinds, EachThrowSiteThrowsTheKindThatHappened) {
  struct Case {
    const char* what;
    std::function<void()> action;
    eFailureKind kind;
    int32_t number;
  };
  const Case cases[] = {
      {"an image's swap file in a temporary folder that is gone",
       [] {
         ScopedEnv gone("TMPDIR", "/nonexistent-halvoren-folder");
         // 3 MB of pixels under a 2 MB budget: the pixels go to a swap file.
         Image(1000, 1000, Image::kRGB8Bit, nullptr, 2000000);
       },
       eFailureKind::kOSError, fnfErr},
      {"a memory stream over no data", [] { AStream(nullptr, 4); }, eFailureKind::kOSError, paramErr},
      {"an image of 16-bit channels", [] { Image(8, 8, 4, 16, nullptr, 0, false); }, eFailureKind::kBaseError, 101},
      {"an image beyond any buffer", [] { Image(1 << 30, 1 << 30, Image::kRGBAFloat, nullptr, 0); },
       eFailureKind::kAllocation, 0},
      {"a memory stream without room to write",
       [this] {
         MemCmdIO io(&scene);
         io.writeLine("no output to grow");
       },
       eFailureKind::kAllocation, 0},
      {"a plane whose build is interrupted",
       [this] {
         ObjectP* plane = object("plane");
         plane->setPrimitiveType(ObjectP::kPlane);
         plane->setPrimVal1(10);
         plane->setPrimVal2(10);
         plane->setPrimVal3(0);
         plane->makeDirty(Object::kMeshStale);
         Object::setInterruptFunc(alwaysInterrupt);
         const ScopeExit noInterrupt([] { Object::setInterruptFunc(nullptr); });
         plane->geometry(0, nullptr);
       },
       eFailureKind::kCancelled, 0},
      {"a parent no member holds", [this] { object("child")->setParent("nowhere"); }, eFailureKind::kTorvaError, 208},
      {"a group number whose name another kind of member holds",
       [this] {
         object("|TORVA_GROUP5");
         app.objectManager.SetObjectGroup(5, object("grouped"), false, false);
       },
       eFailureKind::kTorvaError, 208},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.action();
      ADD_FAILURE() << "nothing thrown";
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind, c.kind) << f.describe();
      EXPECT_EQ(f.number, c.number) << f.describe();
      EXPECT_NE(f.text[0], '\0') << "a failure without its reason";
    }
  }
}
