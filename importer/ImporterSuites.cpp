#include "importer/ImporterSuites.h"

#include "importer/ImporterGlobals.h"

ImporterSuite::ImporterSuite(const char* suiteName, int32_t suiteVersion) : name(suiteName), version(suiteVersion) {
  if (!gBasicSuite || !gBasicSuite->AcquireSuite) return;
  const void* acquired = nullptr;
  if (gBasicSuite->AcquireSuite(name, version, &acquired) == kSPNoError) table = acquired;
  // A host that says yes and hands over nothing has not offered the suite,
  // and nothing is released for it.
}

ImporterSuite::~ImporterSuite() { (void)release(); }

A_Err ImporterSuite::release() {
  if (!table) return A_Err_NONE;
  table = nullptr;
  return gBasicSuite && gBasicSuite->ReleaseSuite ? A_Err(gBasicSuite->ReleaseSuite(name, version)) : A_Err_NONE;
}
