/*
 * Keeps a duplicate-free list of module factories sorted by rank, and fills a script from it.
 * Registration inserts at the sorted place, so AddRTTI only walks a copy of the list and adds what
 * each factory makes. ModulesAdded ties AddRTTI to ClearModules, so repeating either does nothing.
 */
#include "script/core/zq_imodules.h"

#include <algorithm>
#include <utility>

#include "script/core/zq_iinterpreter.h"

namespace {

// Built on first use, so registration during static initialisation finds it ready.
std::vector<std::pair<TzqModuleRank, TzqModuleFactory>>& Modules() {
  static std::vector<std::pair<TzqModuleRank, TzqModuleFactory>> modules;
  return modules;
}

}  // namespace

void zqRegisterRTTIModule(TzqModuleRank rank, TzqModuleFactory factory) {
  auto& modules = Modules();
  if (std::any_of(modules.begin(), modules.end(), [factory](const auto& m) { return m.second == factory; }))
    return;
  // Lands after equal ranks: with ranks 0, 1, 1, 3 a new 1 goes to index 3.
  const auto at = std::upper_bound(modules.begin(), modules.end(), rank,
                                   [](TzqModuleRank r, const auto& m) { return r < m.first; });
  modules.insert(at, {rank, factory});
}

void zqUnregisterRTTIModule(TzqModuleFactory factory) {
  std::erase_if(Modules(), [factory](const auto& m) { return m.second == factory; });
}

std::vector<TzqModuleFactory> zqRTTIModules() {
  std::vector<TzqModuleFactory> factories;
  for (const auto& m : Modules()) factories.push_back(m.second);
  return factories;
}

void TzqScript::AddRTTI() {
  if (ModulesAdded) return;
  const void* tag = OwnerTag;
  OwnerTag = ModuleTag();
  try {
    for (TzqModuleFactory factory : zqRTTIModules()) AddItem(QString(), factory(this));
  } catch (...) {
    OwnerTag = tag;
    throw;
  }
  OwnerTag = nullptr;
  ModulesAdded = true;
}

void TzqScript::ClearModules() {
  if (!ModulesAdded) return;
  FreeItemsIf(IsModuleEntry);
  ModulesAdded = false;
}
