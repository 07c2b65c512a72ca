/*
 * Gives the document model a factory that builds the report engine for a report, and registers the
 * engine class for scripts. Stopping undoes the start-up steps in reverse, so the factory is gone
 * before the pages layer ends.
 */
#include "engine/kboEngineInit.h"

#include "engine/kboEngine.h"
#include "pages/kboPagesInit.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

Owned<TkboCustomEngine> MakeEngine(TkboReport* report) { return MakeOwned<TkboEngine>(report); }

// Scripts know the engine by its class name.
void StartEngine() {
  InitPages();
  RegisterClass(TkboEngine::StaticClassInfo());
  kboEngineClass = MakeEngine;
}

void StopEngine() {
  kboEngineClass = nullptr;
  UnRegisterClass(TkboEngine::StaticClassInfo());
  DonePages();
}

TkboLayerStartup EngineLayer(StartEngine, StopEngine);

}  // namespace

void InitEngine() { EngineLayer.Init(); }
void DoneEngine() { EngineLayer.Done(); }

}  // namespace kbo
