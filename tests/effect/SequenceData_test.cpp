// Every command against every kind of sequence data an instance can hold,
// the flatten / re-setup round trip, and flattened data that lies.
#include <cstring>

#include "tests/effect/EffectHostTestSupport.h"

namespace effecttest {
namespace {

// Drives the effect through the test host with instances whose sequence data is absent, flat, live
// or stale, and checks the answer, message, out flags and handles after each command. Flat data is
// FLAT, a 4-byte count and the scene's text; a live record starts with LIVE. Flattening puts a
// flat handle in place of the live one and re-setup brings the live one back, so the two are sent
// as a pair. A render that answers PF_OutFlag_REFRESH_UI shows that the instance was served; a
// render with flags of 0 was answered without being served.
enum class eData { kNone, kFlat, kOwnLive, kStaleLive };

const char* dataName(eData d) {
  switch (d) {
    case eData::kNone: return "none";
    case eData::kFlat: return "flat";
    case eData::kOwnLive: return "own live";
    case eData::kStaleLive: return "stale live";
  }
  return "?";
}

struct CommandCase {
  PF_Cmd cmd;
  eData data;
  PF_Err answer;
  // A null message leaves the text unchecked, as in the PF_Cmd_ABOUT row; an empty string demands
  // that no message was set.
  const char* message;
  // Not compared for PF_Cmd_ABOUT, whatever the row says.
  A_long outFlags;
};

constexpr const char* kCorrupt = "A Halvoren project in this file is corrupt. Please use a backup instead.";

// Flatten succeeds for an own live record alone and answers 512 for the other three kinds. A stale
// record makes re-setup answer 0 and still set the corrupt-project message, so the error code by
// itself does not tell that case from success.
const CommandCase kCommandCases[] = {
    {PF_Cmd_RENDER, eData::kNone, 0, "", 0},
    {PF_Cmd_RENDER, eData::kFlat, 0, "", 0},
    {PF_Cmd_RENDER, eData::kOwnLive, 0, "", PF_OutFlag_REFRESH_UI},
    {PF_Cmd_RENDER, eData::kStaleLive, 0, "", 0},
    {PF_Cmd_USER_CHANGED_PARAM, eData::kNone, 0, "", 0},
    {PF_Cmd_USER_CHANGED_PARAM, eData::kFlat, 0, "", 0},
    {PF_Cmd_USER_CHANGED_PARAM, eData::kOwnLive, 0, "", 0},
    {PF_Cmd_USER_CHANGED_PARAM, eData::kStaleLive, 0, "", 0},
    {PF_Cmd_UPDATE_PARAMS_UI, eData::kNone, 0, "", 0},
    {PF_Cmd_UPDATE_PARAMS_UI, eData::kOwnLive, 0, "", 0},
    {PF_Cmd_UPDATE_PARAMS_UI, eData::kStaleLive, 0, "", 0},
    {PF_Cmd_EVENT, eData::kNone, 0, "", 0},
    {PF_Cmd_EVENT, eData::kFlat, 0, "", 0},
    {PF_Cmd_EVENT, eData::kOwnLive, 0, "", 0},
    {PF_Cmd_EVENT, eData::kStaleLive, 0, "", 0},
    {PF_Cmd_DO_DIALOG, eData::kNone, 0, "", 0},
    {PF_Cmd_DO_DIALOG, eData::kFlat, 0, "", 0},
    {PF_Cmd_DO_DIALOG, eData::kStaleLive, 0, "", 0},
    {PF_Cmd_SEQUENCE_RESETUP, eData::kNone, 512, "", 0},
    {PF_Cmd_SEQUENCE_RESETUP, eData::kFlat, 0, "", 0},
    {PF_Cmd_SEQUENCE_RESETUP, eData::kOwnLive, 0, "", 0},
    {PF_Cmd_SEQUENCE_RESETUP, eData::kStaleLive, 0, kCorrupt, 0},
    {PF_Cmd_SEQUENCE_FLATTEN, eData::kNone, 512, "", 0},
    {PF_Cmd_SEQUENCE_FLATTEN, eData::kFlat, 512, "", 0},
    {PF_Cmd_SEQUENCE_FLATTEN, eData::kOwnLive, 0, "", 0},
    {PF_Cmd_SEQUENCE_FLATTEN, eData::kStaleLive, 512, "", 0},
    {PF_Cmd_SEQUENCE_SETDOWN, eData::kNone, 0, "", 0},
    {PF_Cmd_SEQUENCE_SETDOWN, eData::kFlat, 0, "", 0},
    {PF_Cmd_SEQUENCE_SETDOWN, eData::kOwnLive, 0, "", 0},
    {PF_Cmd_SEQUENCE_SETDOWN, eData::kStaleLive, 0, "", 0},
    {PF_Cmd_QUERY_DYNAMIC_FLAGS, eData::kOwnLive, 0, "", 0},
    {PF_Cmd_ABOUT, eData::kNone, 0, nullptr, 0},
};

using SequenceDataTest = EffectHostTest;

// Takes its flat and stale bytes from one source instance, then gives every row a fresh subject,
// so no row depends on what an earlier command did to its data.
TEST_F(SequenceDataTest, EachCommandAgainstEachKindOfData) {
  // Bytes of a flat scene and of a live record of an instance already gone.
  EffectHost::Instance& source = instance();
  const std::vector<char> flat = flattened(source);
  // Copied before the set-down below, which disposes of the handle; afterwards the bytes describe
  // an instance that no longer exists.
  std::vector<char> stale = host.heap.bytes(source.sequence);
  ASSERT_EQ(host.send(PF_Cmd_SEQUENCE_SETDOWN, &source), PF_Err_NONE);
  // Confirms that the live record was back in place after flattening. If these were flat bytes,
  // the stale rows would silently repeat the flat ones.
  ASSERT_EQ(std::memcmp(stale.data(), "LIVE", 4), 0);

  for (const CommandCase& c : kCommandCases) {
    SCOPED_TRACE(testing::Message() << "command " << c.cmd << ", data " << dataName(c.data));
    EffectHost::Instance* subject = nullptr;
    switch (c.data) {
      case eData::kNone: subject = &instanceWith({}); break;
      case eData::kFlat: subject = &instanceWith(flat); break;
      case eData::kOwnLive: subject = &instance(); break;
      case eData::kStaleLive: subject = &instanceWith(stale); break;
    }
    PF_UserChangedParamExtra changed{2};
    PF_EventExtra event{};
    event.e_type = PF_Event_DRAW;
    // Only these two commands are given an extra block here; the rest get null.
    void* extra = c.cmd == PF_Cmd_USER_CHANGED_PARAM ? static_cast<void*>(&changed)
                  : c.cmd == PF_Cmd_EVENT            ? static_cast<void*>(&event)
                                                     : nullptr;
    // Kept because flatten replaces the handle and set-down clears it; both checks below need the
    // original one.
    const PF_Handle before = subject->sequence;
    EXPECT_EQ(host.send(c.cmd, subject, extra), c.answer) << host.out.return_msg;
    if (c.message) {
      EXPECT_STREQ(host.out.return_msg, c.message);
    }
    if (c.cmd != PF_Cmd_ABOUT) {
      EXPECT_EQ(host.out.out_flags, c.outFlags);
    }
    // Every handle the plug-in locked in the call it unlocked again.
    if (subject->sequence && host.heap.owns(subject->sequence)) {
      EXPECT_EQ(host.heap.locks(subject->sequence), 0);
    }
    // The host follows every flatten with the re-setup that takes the live record back.
    if (c.cmd == PF_Cmd_SEQUENCE_FLATTEN && c.answer == PF_Err_NONE) {
      EXPECT_EQ(host.send(PF_Cmd_SEQUENCE_RESETUP, subject), PF_Err_NONE);
      // Compares handles, not contents: a new record holding the same scene would fail here.
      EXPECT_EQ(subject->sequence, before);
    }
    if (c.cmd == PF_Cmd_SEQUENCE_SETDOWN) {
      EXPECT_EQ(subject->sequence, nullptr);
      // With no data before is null, so the condition is false and the heap is not asked about a
      // null handle.
      EXPECT_FALSE(before && host.heap.owns(before)) << "set-down keeps the handle";
    }
  }
}

TEST_F(SequenceDataTest, FlattenThenResetupTakesTheLiveRecordBack) {
  EffectHost::Instance& live = instance();
  const PF_Handle record = live.sequence;
  ASSERT_EQ(host.send(PF_Cmd_SEQUENCE_FLATTEN, &live), PF_Err_NONE);
  // Flattening has to use a second handle. Were it the same one, the comparison after the re-setup
  // would prove nothing.
  ASSERT_NE(live.sequence, record);
  const std::vector<char> bytes = host.heap.bytes(live.sequence);
  // Marker and count take 8 bytes; stopping here keeps the reads below inside the block.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::memcmp(bytes.data(), "FLAT", 4), 0);
  uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 4, 4);
  // The count covers the whole block, header included: 100 bytes of text are counted as 108.
  EXPECT_EQ(count, bytes.size());
  EXPECT_NE(text(bytes).find("**EndOfStream**"), std::string::npos);
  ASSERT_EQ(host.send(PF_Cmd_SEQUENCE_RESETUP, &live), PF_Err_NONE);
  EXPECT_EQ(live.sequence, record);
  // Still the instance's own live record: a render is served.
  EXPECT_EQ(host.send(PF_Cmd_RENDER, &live), PF_Err_NONE);
  EXPECT_EQ(host.out.out_flags, PF_OutFlag_REFRESH_UI);
}

// Compares the second save with the third. The text passes through two re-setups, and the first
// save is only the starting point.
TEST_F(SequenceDataTest, ResetupFromTextFlattensToTheSameText) {
  // Text read back once is what every later save writes (a new scene's far
  // clip is raised on reading and its aspect waits for the first frame).
  EffectHost::Instance& first = instance();
  EffectHost::Instance& reopened = instanceWith(flattened(first));
  ASSERT_EQ(host.send(PF_Cmd_SEQUENCE_RESETUP, &reopened), PF_Err_NONE) << host.out.return_msg;
  // Fatal, because the next line dereferences the handle.
  ASSERT_TRUE(reopened.sequence);
  EXPECT_EQ(std::memcmp(*reopened.sequence, "LIVE", 4), 0);
  const std::vector<char> saved = flattened(reopened);
  // Shows that the scene really came through; two saves that had both lost it would also be equal.
  EXPECT_NE(text(saved).find("name \"Light 3\""), std::string::npos);
  EffectHost::Instance& again = instanceWith(saved);
  ASSERT_EQ(host.send(PF_Cmd_SEQUENCE_RESETUP, &again), PF_Err_NONE) << host.out.return_msg;
  const std::string resaved = text(flattened(again));
  // Comparing inside EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print both texts in
  // full.
  EXPECT_TRUE(resaved == text(saved)) << "the text changed between two re-setups";
}

// Stricter than the test before it: the very first save is compared with what one re-setup writes
// back.
TEST_F(SequenceDataTest, ANewScenesTextReadsBackAsItWasWritten) {
  EffectHost::Instance& first = instance();
  const std::vector<char> bytes = flattened(first);
  EffectHost::Instance& reopened = instanceWith(bytes);
  ASSERT_EQ(host.send(PF_Cmd_SEQUENCE_RESETUP, &reopened), PF_Err_NONE) << host.out.return_msg;
  const std::string written = text(bytes), reread = text(flattened(reopened));
  // A new scene's far clip and its cameras' aspect come back as written.
  EXPECT_TRUE(reread == written) << "the first save changed when read back";
}

TEST_F(SequenceDataTest, AFlatHandleCountedZeroKeepsTheNewScene) {
  // Sixteen bytes: the marker, a count of 0 and eight zero bytes. A zero count is accepted and
  // gives a live record, while other counts that disagree with the handle's size, such as 9, are
  // refused in the next test.
  std::vector<char> empty(16, 0);
  std::memcpy(empty.data(), "FLAT", 4);
  EffectHost::Instance& subject = instanceWith(empty);
  EXPECT_EQ(host.send(PF_Cmd_SEQUENCE_RESETUP, &subject), PF_Err_NONE) << host.out.return_msg;
  ASSERT_TRUE(subject.sequence);
  EXPECT_EQ(std::memcmp(*subject.sequence, "LIVE", 4), 0);
}

struct HostileCase {
  const char* name;
  std::vector<char> bytes;
  PF_Err answer;
};

// Builds a flat block around body. A negative count stands for the true size, so an empty body
// with -1 stores 8; other values are stored as given, which lets a case state a wrong size.
std::vector<char> flatWith(const std::string& body, int64_t count) {
  std::vector<char> bytes(8 + body.size());
  std::memcpy(bytes.data(), "FLAT", 4);
  const uint32_t c = count < 0 ? uint32_t(bytes.size()) : uint32_t(count);
  std::memcpy(bytes.data() + 4, &c, 4);
  std::memcpy(bytes.data() + 8, body.data(), body.size());
  return bytes;
}

TEST_F(SequenceDataTest, HostileFlattenedDataIsRefused) {
  EffectHost::Instance& source = instance();
  const std::string good = text(flattened(source));
  // Half the text goes in under a correct count, so the refusal has to come from reading the text
  // and not from the size.
  const std::string cut = good.substr(0, good.size() / 2);
  // The record of a live instance as another process would have left it:
  // the same key under another process's stamp.
  std::vector<char> foreign = host.heap.bytes(source.sequence);
  // XOR with a non-zero value is sure to change the byte, and at() throws if the record is shorter
  // than 17 bytes.
  foreign.at(16) = char(foreign.at(16) ^ 0x5a);
  const HostileCase cases[] = {
      {"marker only", {'F', 'L', 'A', 'T'}, 512},
      {"short header", {'F', 'L', 'A', 'T', 1, 0}, 512},
      {"count beyond the handle", flatWith(good, 0x7fffffff), 512},
      {"count short of the handle", flatWith(good, 9), 512},
      {"text cut short", flatWith(cut, -1), 512},
      {"text without end", flatWith("garbage that is no scene", -1), 512},
      {"no text after the header", flatWith("", -1), 512},
      {"unknown marker", {'A', 'B', 'C', 'D', 0, 0, 0, 0}, 512},
      {"live marker only", {'L', 'I', 'V', 'E', 0, 0}, 0},
      {"live record of another process", foreign, 0},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before the subject exists, so the one extra handle allowed after the re-setup is the
    // subject's own.
    const size_t handlesBefore = host.heap.live();
    EffectHost::Instance& subject = instanceWith(c.bytes);
    const PF_Handle hostile = subject.sequence;
    EXPECT_EQ(host.send(PF_Cmd_SEQUENCE_RESETUP, &subject), c.answer) << host.out.return_msg;
    // Refused data gives no live instance; nothing made for it stays.
    EXPECT_EQ(subject.sequence, hostile);
    EXPECT_EQ(host.heap.live(), handlesBefore + 1);
    EXPECT_EQ(host.heap.locks(hostile), 0);
    // A refused instance can still be rendered without an error; flags of 0 show that it was not
    // served.
    EXPECT_EQ(host.send(PF_Cmd_RENDER, &subject), PF_Err_NONE);
    EXPECT_EQ(host.out.out_flags, 0);
    EXPECT_EQ(host.send(PF_Cmd_SEQUENCE_SETDOWN, &subject), PF_Err_NONE);
    // Set-down must release even data that was refused, or the count would stay one too high.
    EXPECT_EQ(host.heap.live(), handlesBefore);
  }
  // A stale or hostile record refuses its own instance only.
  EXPECT_EQ(host.send(PF_Cmd_RENDER, &source), PF_Err_NONE);
  EXPECT_EQ(host.out.out_flags, PF_OutFlag_REFRESH_UI);
  EffectHost::Instance& later = instance();
  EXPECT_EQ(host.send(PF_Cmd_RENDER, &later), PF_Err_NONE);
  EXPECT_EQ(host.out.out_flags, PF_OutFlag_REFRESH_UI);
}

// Sends a render from inside the parameter setup, through the host's add-parameter hook, to see
// that the inner call returns without disturbing the outer one.
TEST_F(SequenceDataTest, ACallDuringACallIsAnsweredAtOnce) {
  EffectHost::Instance& live = instance();
  const PF_Handle record = live.sequence;
  // -1 means not called yet. It limits the hook to one inner render although many parameters are
  // added, and makes the check below fail if the hook never ran.
  PF_Err nested = -1;
  host.onAddParam = [&] {
    if (nested == -1) nested = host.send(PF_Cmd_RENDER, &live);
  };
  // Emptied so that the 28 counted below come from this setup alone.
  host.definitions.clear();
  host.labels.clear();
  EXPECT_EQ(host.send(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
  // The hook refers to locals of this test and must not outlive it.
  host.onAddParam = nullptr;
  EXPECT_EQ(nested, PF_Err_NONE);
  // The inner render did nothing; the outer call went on.
  EXPECT_EQ(host.nestedOut.out_flags, 0);
  EXPECT_STREQ(host.nestedOut.return_msg, "");
  EXPECT_EQ(host.definitions.size(), 28u);
  EXPECT_EQ(live.sequence, record);
  EXPECT_EQ(host.heap.locks(record), 0);
  // The same instance is served once no call is in progress, so the inner result came from the
  // nesting and not from its data.
  EXPECT_EQ(host.send(PF_Cmd_RENDER, &live), PF_Err_NONE);
  EXPECT_EQ(host.out.out_flags, PF_OutFlag_REFRESH_UI);
}

TEST_F(SequenceDataTest, FailingHostCallbacksAnswerAnError) {
  host.failing = {"host_new_handle"};
  // Built by hand because its set-up is the call that has to fail; values gets one zeroed entry
  // more than there are definitions.
  EffectHost::Instance none;
  none.values.assign(host.definitions.size() + 1, PF_ParamDef{});
  EXPECT_EQ(host.send(PF_Cmd_SEQUENCE_SETUP, &none), PF_Err_OUT_OF_MEMORY);
  EXPECT_STREQ(host.out.return_msg, "Failure during Sequence Setup - Main");
  EXPECT_EQ(none.sequence, nullptr);
  // Set-up fails while this callback does, so it has to work again before a live record can be
  // made.
  host.failing.clear();

  EffectHost::Instance& live = instance();
  const PF_Handle record = live.sequence;
  host.failing = {"host_new_handle"};
  // No handle for the flat data: an error, and the host keeps the live record.
  EXPECT_EQ(host.send(PF_Cmd_SEQUENCE_FLATTEN, &live), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(live.sequence, record);
  host.failing.clear();
  // The failed flatten must also leave the record usable, not merely in place.
  EXPECT_EQ(host.send(PF_Cmd_RENDER, &live), PF_Err_NONE);
  EXPECT_EQ(host.out.out_flags, PF_OutFlag_REFRESH_UI);
}

}  // namespace
}  // namespace effecttest
