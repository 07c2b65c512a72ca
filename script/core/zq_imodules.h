// The process-wide list of library modules. Each library registers its
// module at start-up with its rank, and AddRTTI makes them in rank order
// whatever the order the libraries started in.
#pragma once

#include <vector>

#include "platform/kernel/kboClasses.h"

class TzqScript;
class TzqRTTIModule;

enum TzqModuleRank {
  zmrSystem,
  zmrClasses,
  zmrGraphics,
  zmrForms,
  zmrReport,
  zmrDialogs,
  zmrIniFile,
  zmrReportObjects,
};

using TzqModuleFactory = TzqRTTIModule* (*)(TzqScript* script);

// Registering a factory again changes nothing.
void zqRegisterRTTIModule(TzqModuleRank rank, TzqModuleFactory factory);
void zqUnregisterRTTIModule(TzqModuleFactory factory);
// The factories in rank order (equal ranks in registration order).
std::vector<TzqModuleFactory> zqRTTIModules();

// The factory of a module class T (constructed with the script).
template <class T>
TzqRTTIModule* zqMakeModule(TzqScript* script) {
  return kbo::Create<T>(script);
}
