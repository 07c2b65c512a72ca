#include "script/kboScriptInit.h"

#include "platform/kboPlatformInit.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

void StartScript() { InitPlatform(); }

void StopScript() { DonePlatform(); }

TkboLayerStartup ScriptLayer(StartScript, StopScript);

}  // namespace

void InitScript() { ScriptLayer.Init(); }
void DoneScript() { ScriptLayer.Done(); }

}  // namespace kbo
