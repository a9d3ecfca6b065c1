/*
 * Tests the life of the application object: the order in which Init makes its parts and the
 * destructor deletes them, the state Init leaves behind, and how DoMainWindow turns an exception
 * into a message and a result. Making and deleting are observed through a static part hook that
 * writes to a log, while a subclass replaces the editing run and records the reports. Each test
 * makes its object current with SetApp before Init and clears that before the object dies. Shared
 * scene data that Init builds outlives the object, so it is freed separately.
 */
#include "app/TorvaApp.h"

#include <gtest/gtest.h>

#include "tests/app/SharedDataScope.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/scenemanager/TorvaSceneManager.h"
#include "core/Failure.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/Windows.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WhileWaiting.h"

namespace {

using Part = TorvaApp::ePart;
using Event = TorvaApp::ePartEvent;

// The hook is a plain function, so the log reaches it as the context pointer. The default failAt
// is in neither order list below, so none of the listed parts is stopped.
struct PartLog {
  std::vector<std::pair<Part, Event>> events;
  Part failAt = Part::kCount;
  static void hook(Part part, Event event, void* context) {
    auto* log = static_cast<PartLog*>(context);
    // Throws before the event is logged, so the part that fails is missing from the log: a stop at
    // kPreferences leaves only kStringTable and kSceneManager.
    if (event == Event::kMaking && part == log->failAt) throw Failure::allocation("test");
    log->events.emplace_back(part, event);
  }
  std::vector<Part> of(Event kind) const {
    std::vector<Part> out;
    for (const auto& [part, event] : events)
      if (event == kind) out.push_back(part);
    return out;
  }
};

// Declare it after the log and before the application object. Destruction then runs the other way
// round, and the hook still hears the deletions while its log exists.
struct HookScope {
  explicit HookScope(PartLog& log) { TorvaApp::SetPartHook(&PartLog::hook, &log); }
  ~HookScope() { TorvaApp::SetPartHook(nullptr, nullptr); }
};

const std::vector<Part> kMadeInOrder = {Part::kStringTable,     Part::kSceneManager,  Part::kPreferences,
                                        Part::kCameraManager,   Part::kObjectManager, Part::kObjectStyleManager,
                                        Part::kMaterialManager, Part::kLightManager,  Part::kLightingStyleManager,
                                        Part::kTrackManager,    Part::kTextManager};

// Not simply the making order reversed: kTrackManager goes before kTextManager and kLightManager
// before kLightingStyleManager, just as they were made. It therefore has to be written out.
const std::vector<Part> kDeletedInOrder = {
    Part::kTrackManager,    Part::kTextManager,        Part::kLightManager,  Part::kLightingStyleManager,
    Part::kMaterialManager, Part::kObjectStyleManager, Part::kObjectManager, Part::kCameraManager,
    Part::kPreferences,     Part::kSceneManager,       Part::kStringTable};

TEST(TorvaApp, InitMakesItsPartsInOrderAndTheDestructorDeletesThemInOrder) {
  apptest::SharedDataScope shared;
  PartLog log;
  HookScope scope(log);
  {
    TorvaApp app;
    SetApp(&app);
    EXPECT_TRUE(app.Init(false));
    EXPECT_EQ(log.of(Event::kMaking), kMadeInOrder);
    // Init has deleted nothing so far; the deletions come when the inner block ends.
    EXPECT_TRUE(log.of(Event::kDeleting).empty());
    SetApp(nullptr);
  }
  EXPECT_EQ(log.of(Event::kDeleting), kDeletedInOrder);
}

// An Init stopped at any part leaves the parts made before it, and the
// destructor deletes those and only those.
TEST(TorvaApp, AnInitStoppedPartWayDeletesOnlyWhatExists) {
  apptest::SharedDataScope shared;
  // Stop 0 fails at the first part, so both lists are expected empty. Stop 2 expects kStringTable
  // and kSceneManager made, then deleted in the opposite order.
  for (size_t stop = 0; stop < kMadeInOrder.size(); ++stop) {
    PartLog log;
    log.failAt = kMadeInOrder[stop];
    HookScope scope(log);
    {
      TorvaApp app;
      SetApp(&app);
      EXPECT_THROW(app.Init(false), Failure) << stop;
      SetApp(nullptr);
    }
    const std::vector<Part> made(kMadeInOrder.begin(), kMadeInOrder.begin() + static_cast<long>(stop));
    EXPECT_EQ(log.of(Event::kMaking), made);
    std::vector<Part> deleted;
    // Walks the deletion order and keeps the parts that were made, so the expected list has the
    // destructor's order and not Init's.
    for (Part p : kDeletedInOrder)
      if (std::find(made.begin(), made.end(), p) != made.end()) deleted.push_back(p);
    EXPECT_EQ(log.of(Event::kDeleting), deleted) << stop;
  }
}

// A scene API that cannot start (its built-in presets do not read) makes
// Init answer false, with every part made all the same.
TEST(TorvaApp, InitAnswersFalseWhenTheSceneApiCannotStart) {
  // This test frees the shared data itself, so it remembers whether there was any and starts the
  // API again at the end.
  const bool before = getPresetsScene() != nullptr;
  // Without this, a presets scene from an earlier test could still be there when the check for
  // null is made.
  VeskApiFree();
  static const char* const kDamaged[] = {"profile \"unterminated", nullptr};
  setPresetProfilesText(kDamaged);
  {
    PartLog log;
    HookScope scope(log);
    TorvaApp app;
    SetApp(&app);
    EXPECT_FALSE(app.Init(false));
    EXPECT_EQ(getPresetsScene(), nullptr);
    EXPECT_EQ(log.of(Event::kMaking), kMadeInOrder);
    SetApp(nullptr);
  }
  // The damaged text has to go before the API is started again.
  setPresetProfilesText(nullptr);
  if (before) VeskApiStart();
}

// The window defaults are the same for both arguments; only quietness follows the argument, as its
// opposite.
TEST(TorvaApp, InitSetsTheOptionsWindowDefaultsAndQuietness) {
  apptest::SharedDataScope shared;
  for (bool interactive : {true, false}) {
    TorvaApp app;
    SetApp(&app);
    app.Init(interactive);
    const TorvaApp::OptionsWindowState& state = app.GetOptionsWindowState();
    EXPECT_EQ(state.mode, 1);
    EXPECT_EQ(state.tool, 0);
    EXPECT_FALSE(state.objectAxisMode);
    EXPECT_EQ(state.rightTab, 2);
    EXPECT_FALSE(state.editMaterial);
    EXPECT_STREQ(state.editMaterialName, "");
    ASSERT_NE(app.GetSceneManager(), nullptr);
    EXPECT_EQ(app.GetSceneManager()->IsQuiet(), !interactive);
    SetApp(nullptr);
  }
}

// Outside the test so that the check can count without capturing anything.
int gMovieChecks = 0;

TEST(TorvaApp, TheMovieToolboxIsCheckedOncePerProcess) {
  apptest::SharedDataScope shared;
  // An Init in an earlier test may already have stored an answer, and then the check below would
  // not be called.
  TorvaApp::ForgetMovieCheck();
  TorvaApp::SetMovieCheck([] {
    ++gMovieChecks;
    // False first and true afterwards, so a second check would show in the stored answer as well
    // as in the count.
    return gMovieChecks == 1 ? false : true;
  });
  gMovieChecks = 0;
  for (int i = 0; i < 2; ++i) {
    TorvaApp app;
    SetApp(&app);
    app.Init(false);
    SetApp(nullptr);
  }
  EXPECT_EQ(gMovieChecks, 1);
  EXPECT_FALSE(TorvaApp::IsMovieToolboxAvailable());  // the first answer stays
  TorvaApp::SetMovieCheck(nullptr);
  TorvaApp::ForgetMovieCheck();
}

// An application whose editing run does what the test says and which
// records what ErrorExit was asked to report.
class RunApp : public TorvaApp {
 public:
  // Has to be set before DoMainWindow: calling an empty function throws std::bad_function_call.
  std::function<int()> run;
  std::vector<std::string> reported;
  bool reserveHeldDuringRun = false;
  int RunOptionsWindow() override {
    // Noted while the run is under way, because the block is already gone when DoMainWindow
    // returns.
    reserveHeldDuringRun = gReserveMem != nullptr;
    return run();
  }
  void ErrorExit(const char* message, bool offerSave) override {
    reported.emplace_back(message);
    // Passes the report on, so the real handling, including the release of the reserve block,
    // still takes place.
    TorvaApp::ErrorExit(message, offerSave);
  }
};

TEST(TorvaApp, DoMainWindowEndsEachKindOfFailureInItsAlert) {
  apptest::SharedDataScope shared;
  struct Case {
    const char* what;
    std::function<int()> run;
    int result;
    const char* message;  // null: none reported
  };
  // The result is not the error's own code: system error -43 appears in the message, but the call
  // returns -108. The other failures return 100, and only a missing member has a message of its
  // own among them.
  const Case cases[] = {
      {"a normal run", [] { return 7; }, 7, nullptr},
      {"a system error", []() -> int { throw Failure::osError(-43, "file"); }, -108,
       "Fatal system error (-43) occurred during operation."},
      {"a member missing", []() -> int { throw Failure::memberMissing("group"); }, 100,
       "Fatal Orbixandrel error (208) occurred during operation."},
      {"out of memory", []() -> int { throw Failure::allocation("block"); }, 100,
       "Unable to complete the operation. (*6)"},
      {"an unsupported image", []() -> int { throw Failure::unsupportedImage("depth"); }, 100,
       "Unable to complete the operation. (*6)"},
      {"a host error", []() -> int { throw Failure::hostError(-5000, "host"); }, 100,
       "Unable to complete the operation. (*6)"},
      {"anything else", []() -> int { throw std::runtime_error("x"); }, 100, "Unable to complete the operation. (*6)"},
  };
  for (const Case& c : cases) {
    RunApp app;
    SetApp(&app);
    app.Init(false);
    app.run = c.run;
    EXPECT_EQ(app.DoMainWindow(), c.result) << c.what;
    EXPECT_TRUE(app.reserveHeldDuringRun) << c.what;
    // Holds for the normal run too, where no report has freed the block.
    EXPECT_EQ(gReserveMem, nullptr) << c.what;
    if (c.message) {
      EXPECT_EQ(app.reported, std::vector<std::string>{c.message}) << c.what;
    } else {
      EXPECT_TRUE(app.reported.empty()) << c.what;
    }
    SetApp(nullptr);
  }
}

// The alert is shown in interactive use and never in quiet use.
TEST(TorvaApp, TheFailureAlertShowsOnlyInInteractiveUse) {
  apptest::SharedDataScope shared;
  SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  for (bool interactive : {true, false}) {
    platform::HeadlessScreen screen{640, 480};
    // Plays the user who clicks the alert's first item while the program waits for input.
    halvoren_test::WhileWaiting waiting(screen, [&screen] {
      DialogRef d = GetDialogFromWindow(FrontNonFloatingWindow());
      // A wait can come with no dialog in front, and then there is nothing to click.
      if (!d) return;
      Rect box;
      GetDialogItemBox(d, 1, &box);
      const platform::IntRect& at = GetDialogWindow(d)->content;
      // The item's box is relative to the window's content, so the content's corner is added to
      // the middle of the box: a left edge of 100 and a box from 20 to 80 give x = 150.
      screen.click(at.left + (box.left + box.right) / 2, at.top + (box.top + box.bottom) / 2);
    });
    RunApp app;
    SetApp(&app);
    app.Init(interactive);
    app.run = []() -> int { throw Failure::osError(-39, "eof"); };
    EXPECT_EQ(app.DoMainWindow(), -108);
    // The result is the same in both passes; only the waits with a window open tell them apart.
    EXPECT_EQ(waiting.waitsWithAWindow() > 0, interactive) << interactive;
    SetApp(nullptr);
  }
  SetDeliverableResourceFolder("");
}

// The reserve block is freed by the first report; a second report finds
// nothing to free.
TEST(TorvaApp, TheReserveBlockIsFreedOnce) {
  apptest::SharedDataScope shared;
  RunApp app;
  SetApp(&app);
  app.Init(false);
  app.run = [&app]() -> int {
    app.ErrorExit("first", false);
    EXPECT_EQ(gReserveMem, nullptr);
    app.ErrorExit("second", false);
    return 3;
  };
  // The run's own 3 comes back, because ErrorExit returns to its caller and does not end the run.
  EXPECT_EQ(app.DoMainWindow(), 3);
  EXPECT_EQ(gReserveMem, nullptr);
  SetApp(nullptr);
}

// Only the answer is checked: -1 for a null argument, after a quiet Init.
TEST(TorvaApp, StartupDialogWithoutTheSetUpLibraryLeavesNoScene) {
  apptest::SharedDataScope shared;
  TorvaApp app;
  SetApp(&app);
  app.Init(false);
  EXPECT_EQ(app.StartupDialog(nullptr), -1);
  SetApp(nullptr);
}

}  // namespace
