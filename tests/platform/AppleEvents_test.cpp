// The Apple-event stand-in: events posted as high-level events, handed to
// their handlers once, their parameters read, and the launch events made
// from the command line, the termination signals and the host's quit.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "platform/events/AppleEvents.h"
#include "platform/events/LaunchEvents.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Gestalt.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/HelpMenu.h"

namespace {

// What the handlers saw, in order.
struct Seen {
  std::vector<std::string> calls;
  std::vector<std::string> paths;
  // The value record returns; AEProcessAppleEvent hands it back to its caller, which is how a test
  // can tell a handler's own error from the dispatcher's.
  OSErr answer = noErr;
  bool readDirect = true;
};

// Takes the high byte first, so 0x6F646F63 becomes "odoc".
std::string fourCC(uint32_t c) { return {char(c >> 24), char(c >> 16), char(c >> 8), char(c)}; }

// The one handler behind each event ID. It notes the ID first, then the file paths if the direct
// parameter can be read as a list; an event without such a list still gets the same answer. The
// refcon is the Seen given at installation, which must outlive every dispatch.
OSErr record(const AppleEvent* event, AppleEvent*, void* refcon) {
  auto* seen = static_cast<Seen*>(refcon);
  const platform::AEValue* value = event->dataHandle;
  seen->calls.push_back(fourCC(value->eventID));
  if (!seen->readDirect) return seen->answer;
  AEDescList list;
  if (AEGetParamDesc(event, keyDirectObject, typeAEList, &list) != noErr) return seen->answer;
  long count = 0;
  AECountItems(&list, &count);
  // List items are numbered from 1, so the loop includes count itself; index 0 would be refused
  // with errAEBadListItem.
  for (long i = 1; i <= count; ++i) {
    FSSpec spec;
    AEKeyword keyword = 0;
    DescType type = 0;
    Size size = 0;
    if (AEGetNthPtr(&list, i, typeFSS, &keyword, &type, &spec, sizeof spec, &size) == noErr)
      seen->paths.push_back(FSSpecPath(spec));
  }
  // Reached only after AEGetParamDesc succeeded; the failing path returns before there is a list
  // to release.
  AEDisposeDesc(&list);
  return seen->answer;
}

// Handlers are registered globally with a pointer to a Seen local to the test body, so one left
// installed would hold a dangling refcon in the next test. Hence the reset on both sides of each
// test.
class AppleEvents : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetAppleEvents(); }
  void TearDown() override { platform::ResetAppleEvents(); }
  // Returns void because ASSERT_EQ can only be used in a function without a result.
  void install(Seen& seen) {
    for (AEEventID id : {kAEOpenApplication, kAEOpenDocuments, kAEPrintDocuments, kAEQuitApplication})
      ASSERT_EQ(AEInstallEventHandler(kCoreEventClass, id, record, &seen, false), noErr);
  }
  // Every waiting high-level event handed on; the answers in order.
  static std::vector<OSErr> processAll() {
    // GetNextEvent takes one event off the queue per call and returns false when none matches the
    // mask. A handler's error is collected like any other answer and does not stop the loop.
    std::vector<OSErr> answers;
    EventRecord event;
    while (GetNextEvent(highLevelEventMask, &event)) answers.push_back(AEProcessAppleEvent(&event));
    return answers;
  }
  // As a fixture member it is built before SetUp and destroyed after TearDown, so a screen exists
  // during both resets.
  platform::HeadlessScreen screen;
};

TEST_F(AppleEvents, TheCommandLineArrivesAsOneOpenDocumentsEventInItsOrder) {
  Seen seen;
  install(seen);
  // The paths are given against their sorting order, so a sorted list would fail the check below.
  ASSERT_TRUE(platform::PostLaunchEvents({"/tmp/b/second.qra", "/tmp/a/first.qrp"}));
  // A single answer proves that both files travelled in one event.
  EXPECT_EQ(processAll(), std::vector<OSErr>{noErr});
  EXPECT_EQ(seen.calls, std::vector<std::string>{"odoc"});
  EXPECT_EQ(seen.paths, (std::vector<std::string>{"/tmp/b/second.qra", "/tmp/a/first.qrp"}));
  // Without files the launch is the open-application event.
  ASSERT_TRUE(platform::PostLaunchEvents({}));
  processAll();
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"odoc", "oapp"}));
}

TEST_F(AppleEvents, EachEventIsHandledOnceAndOnlyByItsOwnHandler) {
  Seen seen;
  seen.answer = -42;
  ASSERT_EQ(AEInstallEventHandler(kCoreEventClass, kAEQuitApplication, record, &seen, false), noErr);
  // A null handler is refused and nothing is registered, which is why the open-documents event
  // below finds no handler.
  EXPECT_EQ(AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, nullptr, nullptr, false), paramErr);
  ASSERT_TRUE(platform::PostQuitEvent());
  ASSERT_TRUE(platform::PostLaunchEvents({"/tmp/x.qra"}));
  // Both events leave the queue before either is processed, so each record must lead back to its
  // own Apple event and not just to the latest one.
  EventRecord quit, open;
  ASSERT_TRUE(GetNextEvent(highLevelEventMask, &quit));
  ASSERT_TRUE(GetNextEvent(highLevelEventMask, &open));
  EXPECT_EQ(AEProcessAppleEvent(&quit), -42);
  // The first dispatch used the event up; the same record now finds nothing, and the handler is
  // not called again.
  EXPECT_EQ(AEProcessAppleEvent(&quit), errAEEventNotHandled);
  EXPECT_EQ(AEProcessAppleEvent(&open), errAEEventNotHandled);
  EXPECT_EQ(seen.calls, std::vector<std::string>{"quit"});
  // An event that no handler wanted is used up as well, so it does not stay pending.
  EXPECT_EQ(platform::PendingAppleEvents(), 0u);
  EventRecord notOne{keyDown, 0, 0, {0, 0}, 0};
  EXPECT_EQ(AEProcessAppleEvent(&notOne), errAEEventNotHandled);
  // Removed, a handler is called no more.
  EXPECT_EQ(AERemoveEventHandler(kCoreEventClass, kAEQuitApplication, record, false), noErr);
  EXPECT_EQ(AERemoveEventHandler(kCoreEventClass, kAEQuitApplication, record, false), errAEHandlerNotFound);
  ASSERT_TRUE(platform::PostQuitEvent());
  EXPECT_EQ(processAll(), std::vector<OSErr>{errAEEventNotHandled});
}

TEST_F(AppleEvents, TheMissedKeywordNamesTheFirstParameterLeftUnread) {
  // The order in this vector counts: the missed keyword is the first parameter in it that has not
  // been read.
  std::vector<platform::AEValue::Param> params(2);
  params[0].keyword = keyDirectObject;
  params[0].value = platform::FileListValue({"/tmp/x.qra"});
  params[1].keyword = FourCC("xtra");
  platform::AEValue event;
  event.type = typeAppleEvent;
  event.params = params;
  // The descriptor borrows the event on the stack, so it is not disposed; only the list obtained
  // from it is.
  AppleEvent desc{typeAppleEvent, &event};
  AEKeyword missed = 0;
  DescType type = 0;
  Size size = 0;
  ASSERT_EQ(AEGetAttributePtr(&desc, keyMissedKeywordAttr, typeWildCard, &type, &missed, sizeof missed, &size), noErr);
  EXPECT_EQ(missed, keyDirectObject);
  AEDesc list;
  ASSERT_EQ(AEGetParamDesc(&desc, keyDirectObject, typeAEList, &list), noErr);
  ASSERT_EQ(AEGetAttributePtr(&desc, keyMissedKeywordAttr, typeWildCard, &type, &missed, sizeof missed, &size), noErr);
  EXPECT_EQ(missed, FourCC("xtra"));
  AEDesc extra;
  // Asked as another type, the parameter is still read.
  EXPECT_EQ(AEGetParamDesc(&desc, FourCC("xtra"), typeAEList, &extra), errAECoercionFail);
  // The refused coercion above still marked "xtra" as read. With no parameter left unread, the
  // attribute itself is absent.
  EXPECT_EQ(AEGetAttributePtr(&desc, keyMissedKeywordAttr, typeWildCard, &type, &missed, sizeof missed, &size),
            errAEDescNotFound);
  EXPECT_EQ(AEGetParamDesc(&desc, FourCC("none"), typeWildCard, &extra), errAEDescNotFound);
  AEDisposeDesc(&list);
}

TEST_F(AppleEvents, ListItemsAreCheckedAgainstTheListAndTheBuffer) {
  platform::AEValue value = platform::FileListValue({"/tmp/one.qra", "relative.qra"});
  AEDescList list{typeAEList, &value};
  long count = 0;
  ASSERT_EQ(AECountItems(&list, &count), noErr);
  EXPECT_EQ(count, 2);
  FSSpec spec;
  Size size = 0;
  struct Case {
    long index;
    DescType type;
    Size room;
    OSErr answer;
  };
  // The list has two items, so 0, 3 and -1 are out of range. A buffer one byte short is an error,
  // not a truncated copy. The one row that succeeds comes last and leaves item 1 in spec for the
  // check after the loop.
  const Case cases[] = {
      {0, typeFSS, sizeof(FSSpec), errAEBadListItem},     {3, typeFSS, sizeof(FSSpec), errAEBadListItem},
      {-1, typeFSS, sizeof(FSSpec), errAEBadListItem},    {1, typeFSS, sizeof(FSSpec) - 1, errAEWrongDataType},
      {1, typeAEList, sizeof(FSSpec), errAECoercionFail}, {1, typeFSS, sizeof(FSSpec), noErr}};
  for (const Case& c : cases)
    EXPECT_EQ(AEGetNthPtr(&list, c.index, c.type, nullptr, nullptr, &spec, c.room, &size), c.answer) << c.index;
  EXPECT_EQ(FSSpecPath(spec), "/tmp/one.qra");
  // A name without a folder is in the current folder.
  ASSERT_EQ(AEGetNthPtr(&list, 2, typeFSS, nullptr, nullptr, &spec, sizeof spec, &size), noErr);
  EXPECT_EQ(FSSpecPath(spec), FSCurrentFolder() + "/relative.qra");
  platform::AEValue notAList;
  AEDescList wrong{typeChar, &notAList};
  EXPECT_EQ(AECountItems(&wrong, &count), errAEWrongDataType);
}

TEST_F(AppleEvents, ATerminationSignalBecomesOneQuitUntilAHandlerTakesIt) {
  Seen seen;
  install(seen);
  // The test program's own handling of the signals comes back at the end.
  struct sigaction saved[3];
  const int signals[3] = {SIGTERM, SIGINT, SIGHUP};
  // With a null new action, sigaction only reads the current one. This has to come before
  // WatchTerminationSignals replaces it.
  for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &saved[i]);
  platform::WatchTerminationSignals();
  EXPECT_FALSE(platform::PostQuitIfSignalled());
  // raise returns only after the signal handler has run, so the flag can be checked on the next
  // line. Unwatched, SIGTERM would by default end the test program.
  ASSERT_EQ(raise(SIGTERM), 0);
  ASSERT_TRUE(platform::TerminationSignalled());
  EXPECT_TRUE(platform::PostQuitIfSignalled());
  // One waits already: not doubled.
  EXPECT_FALSE(platform::PostQuitIfSignalled());
  // Taken and dropped (a dialog's own loop): posted again.
  EventRecord dropped;
  ASSERT_TRUE(GetNextEvent(highLevelEventMask, &dropped));
  EXPECT_TRUE(platform::PostQuitIfSignalled());
  EXPECT_EQ(processAll(), std::vector<OSErr>{noErr});
  EXPECT_EQ(seen.calls, std::vector<std::string>{"quit"});
  // Only a handler that accepted the quit clears the signal; dropping the event above did not,
  // which is why it could be posted again.
  EXPECT_FALSE(platform::TerminationSignalled());
  EXPECT_FALSE(platform::PostQuitIfSignalled());
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &saved[i], nullptr);
}

TEST_F(AppleEvents, TheHostClosingTheScreenIsTheQuitEvent) {
  Seen seen;
  install(seen);
  platform::ForwardHostQuitRequests();
  screen.quitRequest();
  int handled = 0;
  // Counts only events that a handler accepted with noErr, so a result of 1 means the request
  // became exactly one quit event.
  screen.runUntilIdle([&](EventRecord& e) {
    if (e.what == kHighLevelEvent && AEProcessAppleEvent(&e) == noErr) ++handled;
  });
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(seen.calls, std::vector<std::string>{"quit"});
}

TEST(MenuLayout, GestaltAnswersTheMenuLayoutAndNothingElse) {
  // Every bit starts set, so the zero check below cannot pass on a response that was not written.
  long response = -1;
  EXPECT_EQ(Gestalt(FourCC("sysv"), &response), gestaltUndefSelectorErr);
  ASSERT_EQ(Gestalt(gestaltMenuMgrAttr, &response), noErr);
  // The Gestalt constant is a bit number, not a mask, hence the shift.
  EXPECT_EQ(response & (1L << gestaltMenuMgrAquaLayoutBit), 0);
  platform::SetAquaMenuLayout(true);
  ASSERT_EQ(Gestalt(gestaltMenuMgrAttr, &response), noErr);
  EXPECT_NE(response & (1L << gestaltMenuMgrAquaLayoutBit), 0);
  // The layout is global state; it goes back to the value the test started with.
  platform::SetAquaMenuLayout(false);
}

TEST(MenuLayout, TheHelpMenuIsMadeOnceAtTheEndOfTheBar) {
  platform::HeadlessScreen screen;
  Str255 title = {4, 'F', 'i', 'l', 'e'};
  MenuRef file = NewMenu(5, title);
  // Before-ID 0 means the end of the bar, so the help menu has to come after a menu that is
  // already last.
  InsertMenu(file, 0);
  MenuRef help = nullptr, again = nullptr;
  int16_t first = 0;
  ASSERT_EQ(HMGetHelpMenu(&help, &first), noErr);
  // The item index is optional, but the menu pointer is not: a null one gives paramErr below.
  ASSERT_EQ(HMGetHelpMenu(&again, nullptr), noErr);
  EXPECT_EQ(help, again);
  EXPECT_EQ(first, 1);
  MenuBarHandle bar = GetMenuBar();
  EXPECT_EQ(MenuBarMenuIDs(bar), (std::vector<int16_t>{5, kHMHelpMenuID}));
  // GetMenuBar returns a copy of the menu list, which the caller has to dispose of.
  DisposeMenuBar(bar);
  EXPECT_EQ(HMGetHelpMenu(nullptr, nullptr), paramErr);
  DisposeMenu(help);
  DisposeMenu(file);
}

}  // namespace
