#include "model/kboModelInit.h"

#include <QFile>

#include "model/kboDataSet.h"
#include "model/kboGlobalDataSetList.h"
#include "model/kboParentForm.h"
#include "model/kboPropertyEditor.h"
#include "model/kboRegistries.h"
#include "model/kboRes.h"
#include "model/kboVariables.h"
#include "platform/kboException.h"
#include "platform/kboPlatformInit.h"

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

}  // namespace

void InitModel() {
  InitPlatform();
  for (const char* table : BuiltInTables) AddTable(table);
  kboCreateGlobalDataSetList();
  kboRegisterBaseEditors();
  // The one dataset a report can hold without a database unit.
  kboObjects().RegisterObject(&TkboUserDataSet::StaticClassInfo(), nullptr, QString(), QString());
}

void DoneModel() {
  kboFreeGlobalVariables();
  // The registries go with the editors registered above and whatever the
  // layers above left in them.
  kboFreeRegistries();
  kboFreeGlobalDataSetList();
  kboFreeParentForm();
  kboFreeResources();
  DonePlatform();
}

}  // namespace kbo
