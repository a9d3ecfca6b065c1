// The entry point's registration of the import kind, as the host sees it,
// and the version flags it records (the importer linked in for those).
#include <cstring>

#include "importer/ImporterGlobals.h"
#include "importer/ImporterMain.h"
#include "tests/importer/ImportHostTestSupport.h"

namespace importtest {
namespace {

// Drives the importer's entry point and reads back what it left behind. The first three tests each
// build their own ImportHost, set any fault or removed suite before start(), because registration
// runs inside that call, and then inspect the host's registration record. The last test goes round
// the host and calls ImporterEntry directly, since the version flags are globals of the linked-in
// importer and are overwritten by each call.
TEST(Registration, OneKindWithItsFileKindsFlagsAndCallbacks) {
  ImportHost host(HALVOREN_DEFAULT_IMPORTER);
  ASSERT_TRUE(host.loaded()) << host.loadError();
  ASSERT_EQ(host.start(), A_Err_NONE);
  const ImportHost::Registration& r = host.registration;
  EXPECT_EQ(r.deathHooks, 1);
  ASSERT_EQ(r.kindNames.size(), 1u);
  EXPECT_EQ(r.kindNames[0], "Kinemastral Project");
  ASSERT_EQ(r.fileKinds.size(), 1u);
  EXPECT_EQ(r.fileKinds[0].mac.type, 0x51524B4Du);  // 'QRKM'
  EXPECT_EQ(r.fileKinds[0].mac.creator, 0xFFFFFFFFu);
  ASSERT_EQ(r.extensionKinds.size(), 1u);
  // Compares all eight bytes, so the zero padding after the extension counts too; a string
  // comparison would stop at the first zero.
  EXPECT_EQ(std::memcmp(r.extensionKinds[0].ext, ".qra\0\0\0\0", 8), 0);
  EXPECT_EQ(r.flags, AE_FIM_ImportFlag_COMP);
  EXPECT_TRUE(r.callbacksRegistered);
  EXPECT_NE(r.callbacks.verify_cb, nullptr);
  EXPECT_EQ(host.suitesAcquired, host.suitesReleased);
  // A second start registers again.
  ASSERT_EQ(host.start(), A_Err_NONE);
  // The record accumulates over starts: one name after the first, two after the second.
  EXPECT_EQ(host.registration.kindNames.size(), 2u);
}

TEST(Registration, NoKindReferenceRegistersNoCallbacks) {
  ImportHost host(HALVOREN_DEFAULT_IMPORTER);
  // Must be set before start(), which still succeeds; only the callbacks are left out, and a later
  // import answers the generic error.
  host.kindToGive = AEIO_FileKindType_NONE;
  EXPECT_EQ(host.start(), A_Err_NONE);
  EXPECT_FALSE(host.registration.callbacksRegistered);
  EXPECT_EQ(host.importFile(fixture("tracks.scene")), A_Err_GENERIC);
}

// A failing step skips the later ones and is the answer.
TEST(Registration, FailingStepIsTheAnswer) {
  const struct {
    const char* failing;
    bool removeSuite;
    A_Err answer;
    size_t kinds;
  } cases[] = {
      {"AEGP Register Suite", true, A_Err_MISSING_SUITE, 0},
      {"AEGP File Import Manager Suite", true, A_Err_MISSING_SUITE, 0},
      {"AEGP_RegisterDeathHook", false, 33, 0},
      {"AEGP_RegisterImportFlavor", false, 33, 1},
      {"AEGP_RegisterImportFlavorFileTypes", false, 33, 1},
      {"AEGP_RegisterImportFlavorImportCallbacks", false, 33, 1},
  };
  for (const auto& c : cases) {
    ImportHost host(HALVOREN_DEFAULT_IMPORTER);
    if (c.removeSuite)
      host.removed.insert(c.failing);
    else
      host.fail(c.failing, 33);
    EXPECT_EQ(host.start(), c.answer) << c.failing;
    EXPECT_FALSE(host.registration.callbacksRegistered) << c.failing;
    // The AEGP_RegisterImportFlavor row is held to 0 instead of its table value, as the failing
    // call is the one that would record the name. The std::string makes this a comparison of text,
    // not of pointers.
    EXPECT_EQ(host.registration.kindNames.size(), c.failing == std::string("AEGP_RegisterImportFlavor") ? 0u : c.kinds)
        << c.failing;
    EXPECT_EQ(host.suitesAcquired, host.suitesReleased) << c.failing;
  }
}

TEST(Registration, VersionFlags) {
  const struct {
    // The major version decides first: 13.0 sets all three flags despite minor 0, and 11.20 sets
    // none despite minor 20. That last row follows one with all flags set, so it also shows them
    // being cleared.
    int32_t major, minor;
    bool ae5, ae6, ae7;
  } cases[] = {{12, 9, false, false, false}, {12, 10, true, false, false}, {12, 11, true, true, false},
               {12, 12, true, true, true},   {13, 0, true, true, true},    {11, 20, false, false, false}};
  for (const auto& c : cases) {
    // A host without suites: the registration fails, the flags are still set.
    SPBasicSuite none{};
    EXPECT_NE(ImporterEntry(&none, c.major, c.minor, "", "", 1, nullptr), A_Err_NONE);
    EXPECT_EQ(gAE5Version, c.ae5) << c.major << "." << c.minor;
    EXPECT_EQ(gAE6Version, c.ae6) << c.major << "." << c.minor;
    EXPECT_EQ(gAE7Version, c.ae7) << c.major << "." << c.minor;
    EXPECT_EQ(gMajorVersion, c.major);
    EXPECT_EQ(gMinorVersion, c.minor);
  }
}

}  // namespace
}  // namespace importtest
