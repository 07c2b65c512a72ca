#include "script/kboScriptInit.h"

#include "platform/kboPlatformInit.h"
#include "platform/kernel/kboLayerStartup.h"
#include "script/core/zq_iconst.h"
#include "script/core/zq_iobjects.h"
#include "script/grammar/zq_languages.h"
#include "script/tools/zq_itools.h"

namespace kbo {

namespace {

void StartScript() {
  InitPlatform();
  zqScriptMessages() = TzqScriptMessages();  // the built-in texts
  zqInitObjectTable();
  zqRegisterBuiltInLanguages();
}

void StopScript() {
  zqDoneObjectTable();
  zqClearLanguages();
  zqScriptMessages() = TzqScriptMessages{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  DonePlatform();
}

TkboLayerStartup ScriptLayer(StartScript, StopScript);

}  // namespace

void InitScript() { ScriptLayer.Init(); }
void DoneScript() { ScriptLayer.Done(); }

}  // namespace kbo
