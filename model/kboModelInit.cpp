#include "model/kboModelInit.h"

#include <QFile>

#include "model/bases/kboPropertyEditor.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboGlobalDataSetList.h"
#include "model/data/kboParentForm.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboLayerStartup.h"
#include "script/kboScriptInit.h"

namespace kbo {

namespace {

// The built-in text tables, compiled into the program, in the order they load.
constexpr const char* BuiltInTables[] = {"kboStringsMain", "kboStringsHints", "kboStringsDesigner"};

void AddTable(const char* name) {
  QFile file(QStringLiteral(":/kbo/strings/%1.xml").arg(QLatin1String(name)));
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Resource %1 not found").arg(QLatin1String(name)));
  kboResources().AddXML(file.readAll());
}

void StartModel() {
  InitScript();
  for (const char* table : BuiltInTables) AddTable(table);
  kboCreateGlobalDataSetList();
  kboRegisterBaseEditors();
  // The one dataset a report can hold without a database unit.
  kboObjects().RegisterObject(&TkboUserDataSet::StaticClassInfo(), nullptr, QString(), QString());
  // Views that files name by class.
  RegisterClass(TkboMemoView::StaticClassInfo());
  RegisterClass(TkboSysMemoView::StaticClassInfo());
}

void StopModel() {
  UnRegisterClass(TkboSysMemoView::StaticClassInfo());
  UnRegisterClass(TkboMemoView::StaticClassInfo());
  kboFreeGlobalVariables();
  // The registries go with the editors registered above and whatever the
  // layers above left in them.
  kboFreeRegistries();
  kboFreeGlobalDataSetList();
  kboFreeParentForm();
  kboFreeResources();
  DoneScript();
}

TkboLayerStartup ModelLayer(StartModel, StopModel);

}  // namespace

void InitModel() { ModelLayer.Init(); }
void DoneModel() { ModelLayer.Done(); }

}  // namespace kbo
