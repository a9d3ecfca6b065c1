// ImportHost: plays the host application for the import plug-in. It loads
// the plug-in with dlopen, calls its entry point as the host does at
// start-up (the plug-in registers its import kind), and imports a file
// through the registered callbacks into an in-memory project, on the
// calling thread. Suites are offered through a basic suite by name and
// version; the memory suite's handles are counted. A test can remove any
// suite or make any suite function fail, on every call or on one.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "hosts/importhost/HostProject.h"
#include "platform/hostapi/AEGP_ImportSuites.h"
#include "platform/hostapi/AEGP_MemorySuite.h"

class ImportHost {
 public:
  explicit ImportHost(const std::string& pluginPath);
  ~ImportHost();
  ImportHost(const ImportHost&) = delete;
  ImportHost& operator=(const ImportHost&) = delete;

  bool loaded() const { return entry != nullptr; }
  const std::string& loadError() const { return error; }

  // The entry point's call; its answer.
  A_Err start();
  // The verify callback, then the import callback with the answer to the
  // plug-in's question (0: none given). A_Err_GENERIC when the plug-in
  // registered no callbacks.
  A_Err importFile(const std::string& path, int answer = 0);
  // The project, the memory handles left and every reference left open.
  std::string describe() const;

  // What the host says about itself.
  int32_t majorVersion = 13, minorVersion = 0;
  AEGP_PluginID pluginID = 7;
  std::string pluginPath;

  // Suites ("AEGP Comp Suite") the host does not offer, and functions
  // ("AEGP_CreateComp") that answer an error: on every call (call 0) or on
  // the nth call only.
  struct Fault {
    A_Err code;
    int call;
  };
  std::set<std::string> removed;
  std::multimap<std::string, Fault> faults;
  void fail(const std::string& function, A_Err code, int call = 0) { faults.insert({function, {code, call}}); }

  // The registration as the plug-in made it.
  struct Registration {
    int deathHooks = 0;
    std::vector<std::string> kindNames;
    std::vector<AEIO_FileKind> fileKinds, extensionKinds;
    AE_FIM_ImportFlags flags = 0;
    AE_FIM_ImportCallbacks callbacks;
    bool callbacksRegistered = false;
  } registration;
  // What RegisterImportFlavor hands back.
  AEIO_FileKindType kindToGive = 1;

  HostProject project;
  A_Boolean importable = 0;  // the verify callback's answer
  AEGP_ItemH importedItem = nullptr;
  int suitesAcquired = 0, suitesReleased = 0;

  // The memory suite's handles.
  struct MemBlock {
    std::string name;
    std::vector<char> bytes;
    int locks = 0;
  };
  std::map<uintptr_t, MemBlock> memory;
  uint64_t memoryLimit = uint64_t(1) << 30;  // sizes above are refused
  int unknownReferences = 0;                 // calls naming a handle or reference the host never gave
  int unbalancedUnlocks = 0;

  // Streams and keyframe value records handed out and not yet disposed of.
  struct StreamRef {
    size_t item, layer;
    AEGP_LayerStream which;
    bool open = true;
  };
  std::vector<StreamRef> streams;
  int openStreams() const;
  int openValues = 0;

  // The host of the call in progress (callbacks carry no context).
  static ImportHost* current;
  // Counts the call and answers its fault's code, or 0.
  A_Err fault(const char* function);
  // The layer a reference names; null for a reference the host never gave.
  HostProject::Layer* layer(AEGP_LayerH ref);
  HostProject::Stream* stream(AEGP_StreamRefH ref);
  std::vector<std::pair<size_t, size_t>> layerRefs;  // (item, layer) by reference - 1

 private:
  std::map<std::string, int> calls;
  void* library = nullptr;
  AEGP_PluginInitFunc entry = nullptr;
  std::string error;
  SPBasicSuite basic{};
};
