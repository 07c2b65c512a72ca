/*
 * Sets up the engine's global tables before scripts run and takes them down afterwards.
 * StartScript fills the object table, the language registry, the RTTI module list and the
 * designators' late binder. StopScript withdraws the four library modules and the binder before it
 * clears the object table and the languages. Both functions are handed to ScriptLayer, and
 * InitScript and DoneScript reach them only through it.
 */
#include "script/kboScriptInit.h"

#include "platform/kboPlatformInit.h"
#include "platform/kernel/kboLayerStartup.h"
#include "script/classes/zq_iclassesrtti.h"
#include "script/core/zq_iconst.h"
#include "script/core/zq_imodules.h"
#include "script/core/zq_iobjects.h"
#include "script/dialogs/zq_idialogsrtti.h"
#include "script/expr/zq_idesignator.h"
#include "script/grammar/zq_languages.h"
#include "script/graphics/zq_igraphicsrtti.h"
#include "script/inifiles/zq_iinirtti.h"
#include "script/sysfuncs/zq_isysfunctions.h"
#include "script/tools/zq_itools.h"
#include "script/translator/zq_iilparser.h"

namespace kbo {

namespace {

void StartScript() {
  InitPlatform();
  zqScriptMessages() = TzqScriptMessages();  // the built-in texts
  zqInitObjectTable();
  zqRegisterBuiltInLanguages();
  zqRegisterRTTIModule(zmrSystem, zqMakeModule<TzqSysFunctions>);
  TzqDesignator::SetLateBinder(&TzqILParser::BuildLateDesignator);
  zqRegisterRTTIModule(zmrClasses, zqMakeModule<zq_iclassesrtti::TFunctions>);
  zqRegisterRTTIModule(zmrGraphics, zqMakeModule<zq_igraphicsrtti::TFunctions>);
  zqRegisterRTTIModule(zmrDialogs, zqMakeModule<zq_idialogsrtti::TFunctions>);
  zqRegisterRTTIModule(zmrIniFile, zqMakeModule<zq_iinirtti::TFunctions>);
}

void StopScript() {
  // A module is withdrawn by the same zqMakeModule instance it was registered with.
  zqUnregisterRTTIModule(zqMakeModule<zq_igraphicsrtti::TFunctions>);
  zqUnregisterRTTIModule(zqMakeModule<zq_iclassesrtti::TFunctions>);
  zqUnregisterRTTIModule(zqMakeModule<zq_idialogsrtti::TFunctions>);
  zqUnregisterRTTIModule(zqMakeModule<zq_iinirtti::TFunctions>);
  TzqDesignator::SetLateBinder(nullptr);
  zqDoneObjectTable();
  zqClearLanguages();
  // A default-constructed TzqScriptMessages carries the built-in texts, so the empty texts have to
  // be given explicitly.
  zqScriptMessages() = TzqScriptMessages{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  DonePlatform();
}

TkboLayerStartup ScriptLayer(StartScript, StopScript);

}  // namespace

void InitScript() { ScriptLayer.Init(); }
void DoneScript() { ScriptLayer.Done(); }

}  // namespace kbo
