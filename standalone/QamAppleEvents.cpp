// The four required Apple events of the standalone application.
#include "standalone/TorvaAppQam.h"

namespace {

// A handler that left a parameter of the event unread did not understand
// the event: errAEEventNotHandled. All read is errAEDescNotFound from the
// event, which is the good case.
OSErr gotRequiredParams(const AppleEvent* event) {
  DescType type = 0;
  Size size = 0;
  const OSErr err = AEGetAttributePtr(event, keyMissedKeywordAttr, typeWildCard, &type, nullptr, 0, &size);
  if (err == errAEDescNotFound) return noErr;
  if (err == noErr) return errAEEventNotHandled;
  return err;
}

}  // namespace

OSErr TorvaAppQam::MyHandleOpenApp(const AppleEvent* event, AppleEvent*, void*) { return gotRequiredParams(event); }

OSErr TorvaAppQam::MyHandleOpenDocs(const AppleEvent* event, AppleEvent*, void*) {
  AEDescList documents;
  OSErr err = AEGetParamDesc(event, keyDirectObject, typeAEList, &documents);
  if (err != noErr) return err;
  err = gotRequiredParams(event);
  long count = 0;
  if (err == noErr) err = AECountItems(&documents, &count);
  for (long i = 1; err == noErr && i <= count; ++i) {
    FSSpec spec;
    AEKeyword keyword = 0;
    DescType type = 0;
    Size size = 0;
    err = AEGetNthPtr(&documents, i, typeFSS, &keyword, &type, &spec, sizeof spec, &size);
    if (err != noErr) break;
    if (TorvaAppQam* app = GetApp()) app->DoLoadFileRequest(&spec);
  }
  AEDisposeDesc(&documents);
  return err;
}

OSErr TorvaAppQam::MyHandlePrintDocs(const AppleEvent*, AppleEvent*, void*) { return noErr; }

OSErr TorvaAppQam::MyHandleQuitApp(const AppleEvent* event, AppleEvent*, void*) {
  const OSErr err = gotRequiredParams(event);
  if (err != noErr) return err;
  // A quit the user cancelled at the save prompt is still answered.
  if (TorvaAppQam* app = GetApp()) app->DoQuit(true);
  return noErr;
}

bool TorvaAppQam::InstallAppleEventHandlers() {
  const struct {
    AEEventID id;
    AEEventHandlerProcPtr handler;
  } kHandlers[] = {{kAEOpenApplication, MyHandleOpenApp},
                   {kAEOpenDocuments, MyHandleOpenDocs},
                   {kAEPrintDocuments, MyHandlePrintDocs},
                   {kAEQuitApplication, MyHandleQuitApp}};
  for (const auto& h : kHandlers)
    if (AEInstallEventHandler(kCoreEventClass, h.id, NewAEEventHandlerUPP(h.handler), nullptr, false) != noErr)
      return false;
  return true;
}
