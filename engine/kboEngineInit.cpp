#include "engine/kboEngineInit.h"

#include "engine/kboEngine.h"
#include "pages/kboPagesInit.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

Owned<TkboCustomEngine> MakeEngine(TkboReport* report) { return MakeOwned<TkboEngine>(report); }

void StartEngine() {
  InitPages();
  kboEngineClass = MakeEngine;
}

void StopEngine() {
  kboEngineClass = nullptr;
  DonePages();
}

TkboLayerStartup EngineLayer(StartEngine, StopEngine);

}  // namespace

void InitEngine() { EngineLayer.Init(); }
void DoneEngine() { EngineLayer.Done(); }

}  // namespace kbo
