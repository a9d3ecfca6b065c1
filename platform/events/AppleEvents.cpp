/*
 * Carries Apple events from the code that posts them to the handlers that take them.
 * PostAppleEvent keeps the event's contents in a table and queues only a number;
 * AEProcessAppleEvent uses that number to take the contents out and call the handler installed for
 * the class and id. The handler then reads parameters with AEGetParamDesc, walks lists with
 * AECountItems and AEGetNthPtr, and can ask AEGetAttributePtr whether it overlooked one. Handlers,
 * waiting events and the number counter share one state object.
 */
#include "platform/events/AppleEvents.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/events/LaunchEvents.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/WindowServer.h"

namespace platform {

namespace {

struct Handler {
  AEEventHandlerUPP proc = nullptr;
  void* refcon = nullptr;
};

// Events wait here under the number their high-level event carries; an
// event whose record was dropped from the queue (a full queue, a flush)
// stays until the table is reset, so the table is kept small.
constexpr size_t kMaxWaiting = 256;

struct AppleEventState {
  std::map<std::pair<AEEventClass, AEEventID>, Handler> handlers;
  // Ordered by number, so the first entry is the oldest event.
  std::map<uintptr_t, std::unique_ptr<AEValue>> waiting;
  uintptr_t nextNumber = 1;
};

// Built on first use, so it is ready whichever caller comes first.
AppleEventState& state() {
  static AppleEventState s;
  return s;
}

// Null both for a missing descriptor and for one that carries no value.
AEValue* valueOf(const AEDesc* desc) { return desc ? desc->dataHandle : nullptr; }

// No conversion between types is attempted: the type must match exactly or the caller must accept
// any.
bool takes(DescType desired, DescType actual) { return desired == typeWildCard || desired == actual; }

}  // namespace

bool PostAppleEvent(AEEventClass eventClass, AEEventID eventID, std::vector<AEValue::Param> params) {
  AppleEventState& s = state();
  // Makes room by forgetting the oldest event. Should its record still come out of the queue,
  // AEProcessAppleEvent finds no entry and answers errAEEventNotHandled.
  if (s.waiting.size() >= kMaxWaiting) s.waiting.erase(s.waiting.begin());
  auto event = std::make_unique<AEValue>();
  event->type = typeAppleEvent;
  event->eventClass = eventClass;
  event->eventID = eventID;
  event->params = std::move(params);
  const uintptr_t number = s.nextNumber++;
  // Queued before it is stored, so a refused post leaves no entry behind; its number is simply
  // skipped.
  if (PostEvent(kHighLevelEvent, number) != noErr) return false;
  s.waiting[number] = std::move(event);
  return true;
}

// The items keep plain paths; AEGetNthPtr turns one into an FSSpec only when it is read.
AEValue FileListValue(const std::vector<std::string>& paths) {
  AEValue list;
  list.type = typeAEList;
  for (const std::string& path : paths) {
    AEValue file;
    file.type = typeFSS;
    file.text = path;
    list.items.push_back(std::move(file));
  }
  return list;
}

size_t PendingAppleEvents() { return state().waiting.size(); }

// The number counter is not reset, so a record still in the queue from before cannot match an
// event posted afterwards.
void ResetAppleEvents() {
  state().handlers.clear();
  state().waiting.clear();
}

}  // namespace platform

using platform::AEValue;

// The last argument is ignored: system and application handlers share one table.
OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler, void* refcon, bool) {
  if (!handler) return paramErr;
  platform::state().handlers[{eventClass, eventID}] = platform::Handler{handler, refcon};
  return noErr;
}

OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler, bool) {
  auto& handlers = platform::state().handlers;
  const auto it = handlers.find({eventClass, eventID});
  // A null handler removes whichever one is installed; otherwise it must be the installed one.
  if (it == handlers.end() || (handler && it->second.proc != handler)) return errAEHandlerNotFound;
  handlers.erase(it);
  return noErr;
}

// The event leaves the table before a handler is looked up, so one that nobody handles is used up
// as well.
OSErr AEProcessAppleEvent(const EventRecord* event) {
  if (!event || event->what != kHighLevelEvent) return errAEEventNotHandled;
  auto& s = platform::state();
  const auto found = s.waiting.find(event->message);
  if (found == s.waiting.end()) return errAEEventNotHandled;
  // Taken out first: a handler may post or process further events.
  std::unique_ptr<AEValue> value = std::move(found->second);
  s.waiting.erase(found);
  // Done even when no quit handler is installed. Clearing the signal flag keeps
  // PostQuitIfSignalled from posting another quit for the same signal.
  if (value->eventClass == kCoreEventClass && value->eventID == kAEQuitApplication) {
    platform::TerminationServed();
    // Taken: the dialogs the handler opens (its save prompt) wait for an
    // answer again.
    platform::WindowServer::get().setQuitPending(false);
  }
  const auto handler = s.handlers.find({value->eventClass, value->eventID});
  if (handler == s.handlers.end()) return errAEEventNotHandled;
  // The handler only borrows the event: its value is destroyed when this function returns. The
  // reply starts empty and is not passed on to anyone.
  AppleEvent appleEvent{typeAppleEvent, value.get()};
  AppleEvent reply{typeNull, nullptr};
  return handler->second.proc(&appleEvent, &reply, handler->second.refcon);
}

// The result is a copy, independent of the event, and is released with AEDisposeDesc. If a keyword
// occurs twice, the first one is taken.
OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result) {
  AEValue* value = platform::valueOf(event);
  if (!value || !result) return errAENotAEDesc;
  for (AEValue::Param& p : value->params) {
    if (p.keyword != keyword) continue;
    // Marked before the type check, so a parameter asked for with the wrong type no longer counts
    // as missed.
    p.read = true;
    if (!platform::takes(desiredType, p.value.type)) return errAECoercionFail;
    result->descriptorType = p.value.type;
    result->dataHandle = new AEValue(p.value);
    return noErr;
  }
  return errAEDescNotFound;
}

// A handler calls this after reading what it knows; errAEDescNotFound is then the good answer,
// meaning nothing was left over.
OSErr AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode,
                        void* dataPtr, Size maximumSize, Size* actualSize) {
  AEValue* value = platform::valueOf(event);
  if (!value) return errAENotAEDesc;
  if (keyword != keyMissedKeywordAttr) return errAEDescNotFound;
  const auto missed =
      std::find_if(value->params.begin(), value->params.end(), [](const AEValue::Param& p) { return !p.read; });
  if (missed == value->params.end()) return errAEDescNotFound;
  if (!platform::takes(desiredType, typeKeyword)) return errAECoercionFail;
  if (typeCode) *typeCode = typeKeyword;
  if (actualSize) *actualSize = sizeof(AEKeyword);
  // A buffer that is too small is left untouched and the call still succeeds; actualSize tells the
  // room needed.
  if (dataPtr && maximumSize >= Size(sizeof(AEKeyword))) std::memcpy(dataPtr, &missed->keyword, sizeof(AEKeyword));
  return noErr;
}

OSErr AECountItems(const AEDescList* list, long* count) {
  AEValue* value = platform::valueOf(list);
  if (!value || !count) return errAENotAEDesc;
  if (value->type != typeAEList) return errAEWrongDataType;
  *count = long(value->items.size());
  return noErr;
}

OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize) {
  AEValue* value = platform::valueOf(list);
  if (!value) return errAENotAEDesc;
  if (value->type != typeAEList) return errAEWrongDataType;
  // Items count from 1, so index 1 is items[0], and 0 is refused.
  if (index < 1 || size_t(index) > value->items.size()) return errAEBadListItem;
  const AEValue& item = value->items[size_t(index) - 1];
  if (!platform::takes(desiredType, item.type)) return errAECoercionFail;
  // List items carry no keyword, so 0 is reported.
  if (keyword) *keyword = 0;
  if (typeCode) *typeCode = item.type;
  if (item.type == typeFSS) {
    // Set before the size check, so the caller learns the needed size even when the call fails.
    if (actualSize) *actualSize = sizeof(FSSpec);
    if (!dataPtr || maximumSize < Size(sizeof(FSSpec))) return errAEWrongDataType;
    FSSpec spec;
    std::string folder, name;
    // A path that does not split into folder and name is taken as a name in the current folder.
    if (FSSplitPath(item.text, &folder, &name)) {
      spec.folder = folder;
      FSSpecSetName(spec, name.c_str());
    } else {
      spec.folder = FSCurrentFolder();
      FSSpecSetName(spec, item.text.c_str());
    }
    *static_cast<FSSpec*>(dataPtr) = spec;
    return noErr;
  }
  // The full length is reported even when the copy is cut: 10 characters into a buffer of 4 copy 4
  // and report 10. No terminating zero is added.
  if (actualSize) *actualSize = Size(item.text.size());
  if (dataPtr && maximumSize > 0)
    std::memcpy(dataPtr, item.text.data(), std::min(size_t(maximumSize), item.text.size()));
  return noErr;
}

// Resetting the descriptor makes a second dispose of it harmless.
OSErr AEDisposeDesc(AEDesc* desc) {
  if (!desc) return noErr;
  delete desc->dataHandle;
  desc->dataHandle = nullptr;
  desc->descriptorType = typeNull;
  return noErr;
}
