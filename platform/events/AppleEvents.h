#pragma once
// The Apple Event Manager as far as a program that opens documents and is
// asked to quit needs it: handlers installed by event class and id, events
// that arrive as high-level events in the event queue, their parameters
// read by keyword, lists counted and read item by item, and the check for
// parameters a handler left unread. Events are made here by the platform
// itself (see LaunchEvents.h), never sent between programs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/FSSpec.h"
#include "platform/memory/MacTypes.h"
#include "platform/toolbox/Events.h"

typedef uint32_t DescType;
typedef uint32_t AEKeyword;
typedef uint32_t AEEventClass;
typedef uint32_t AEEventID;
typedef long Size;

namespace platform {
struct AEValue;
}

// A descriptor: its type and the value it carries (null for none). A
// descriptor handed out by a call is the caller's to dispose of.
struct AEDesc {
  DescType descriptorType = 0;
  platform::AEValue* dataHandle = nullptr;
};
typedef AEDesc AppleEvent;
typedef AEDesc AEDescList;

typedef OSErr (*AEEventHandlerProcPtr)(const AppleEvent* event, AppleEvent* reply, void* refcon);
typedef AEEventHandlerProcPtr AEEventHandlerUPP;
inline AEEventHandlerUPP NewAEEventHandlerUPP(AEEventHandlerProcPtr proc) { return proc; }
inline void DisposeAEEventHandlerUPP(AEEventHandlerUPP) {}

constexpr AEEventClass kCoreEventClass = FourCC("aevt");
constexpr AEEventID kAEOpenApplication = FourCC("oapp");
constexpr AEEventID kAEOpenDocuments = FourCC("odoc");
constexpr AEEventID kAEPrintDocuments = FourCC("pdoc");
constexpr AEEventID kAEQuitApplication = FourCC("quit");
constexpr AEKeyword keyDirectObject = FourCC("----");
constexpr AEKeyword keyMissedKeywordAttr = FourCC("miss");
constexpr DescType typeNull = FourCC("null");
constexpr DescType typeAEList = FourCC("list");
constexpr DescType typeAppleEvent = FourCC("aevt");
constexpr DescType typeFSS = FourCC("fss ");
constexpr DescType typeChar = FourCC("TEXT");
constexpr DescType typeKeyword = FourCC("keyw");
constexpr DescType typeWildCard = FourCC("****");

constexpr OSErr errAECoercionFail = -1700;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAEWrongDataType = -1703;
constexpr OSErr errAENotAEDesc = -1704;
constexpr OSErr errAEEventNotHandled = -1708;
constexpr OSErr errAEBadListItem = -1719;
constexpr OSErr errAEHandlerNotFound = -1717;

// One handler per class and id; installing again replaces it. paramErr
// for a null handler.
OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler, void* refcon,
                            bool isSysHandler);
OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler, bool isSysHandler);

// Hands the high-level event to its handler and answers the handler's
// answer; errAEEventNotHandled when the record is no Apple event waiting
// here or no handler takes its class and id. Each event is handled once.
OSErr AEProcessAppleEvent(const EventRecord* event);

// A parameter as a new descriptor of the desired type (typeWildCard: as
// it is); reading it marks it as read.
OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);
// Attribute keyMissedKeywordAttr: the keyword of the first parameter not
// read yet (errAEDescNotFound when every one was).
OSErr AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode,
                        void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AECountItems(const AEDescList* list, long* count);
// Item index (from 1). typeFSS fills an FSSpec (maximumSize at least its
// size); typeChar copies the text, cut to maximumSize.
OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEDisposeDesc(AEDesc* desc);

namespace platform {

// What an Apple event or one of its values holds: a type, a text (a path
// for typeFSS, the value of typeChar), list items, or keyword parameters
// of an event, each with whether a handler read it.
struct AEValue {
  DescType type = typeNull;
  std::string text;
  std::vector<AEValue> items;
  struct Param;
  std::vector<Param> params;
  AEEventClass eventClass = 0;
  AEEventID eventID = 0;
};
struct AEValue::Param {
  AEKeyword keyword = 0;
  AEValue value;
  bool read = false;
};

// A new event of the class and id, with the parameters given, put in the
// event queue as a high-level event; false when the queue is full.
bool PostAppleEvent(AEEventClass eventClass, AEEventID eventID, std::vector<AEValue::Param> params = {});
// A list of file records made from paths.
AEValue FileListValue(const std::vector<std::string>& paths);
// Apple events posted and not yet handled.
size_t PendingAppleEvents();
// Forgets every installed handler and every waiting event (tests).
void ResetAppleEvents();

}  // namespace platform
