#include "model/kboModelInit.h"

#include <QFile>

#include "model/bases/kboPropertyEditor.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboGlobalDataSetList.h"
#include "model/data/kboParentForm.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboChBox.h"
#include "model/objects/kboGradient.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboLayerStartup.h"
#include "script/kboScriptInit.h"

namespace kbo {

namespace {

// The built-in text tables, compiled into the program, in the order they load.
constexpr const char* BuiltInTables[] = {"kboStringsMain", "kboStringsHints", "kboStringsDesigner"};

// The views that report files name by class.
const ClassInfo* const* ViewClasses() {
  static const ClassInfo* const classes[] = {
      &TkboMemoView::StaticClassInfo(),    &TkboSysMemoView::StaticClassInfo(),
      &TkboShapeView::StaticClassInfo(),   &TkboLineView::StaticClassInfo(),
      &TkboPictureView::StaticClassInfo(), nullptr};
  return classes;
}

// The pages, the bands and the subreport, which report files name by class too.
std::vector<const ClassInfo*> BandClasses() {
  std::vector<const ClassInfo*> classes{&TkboReportPage::StaticClassInfo(),
                                        &TkboDialogPage::StaticClassInfo(), &TkboDataPage::StaticClassInfo()};
  classes.insert(classes.end(), kboBandClasses().begin(), kboBandClasses().end());
  classes.push_back(&TkboNullBand::StaticClassInfo());
  classes.push_back(&TkboSubreport::StaticClassInfo());
  return classes;
}

void AddTable(const char* name) {
  QFile file(QStringLiteral(":/kbo/strings/%1.xml").arg(QLatin1String(name)));
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Resource %1 not found").arg(QLatin1String(name)));
  kboResources().AddXML(file.readAll());
}

void StartModel() {
  InitScript();
  RegisterEventTypes({"TkboNotifyEvent", "TkboPreviewClickEvent", "TkboKeyEvent", "TkboKeyPressEvent",
                      "TkboCloseQueryEvent", "TkboMouseEvent", "TkboMouseMoveEvent", "TkboCheckEOFEvent",
                      "TkboGetValueEvent", "TkboNewGetValueEvent"});
  for (const char* table : BuiltInTables) AddTable(table);
  kboCreateGlobalDataSetList();
  kboRegisterBaseEditors();
  // The one dataset a report can hold without a database unit.
  kboObjects().RegisterObject(&TkboUserDataSet::StaticClassInfo(), nullptr, QString(), QString());
  for (const ClassInfo* const* c = ViewClasses(); *c; ++c) RegisterClass(**c);
  for (const ClassInfo* c : BandClasses()) RegisterClass(*c);
  InitGradient();
  InitChBox();
  InitBarcodeView();
}

void StopModel() {
  DoneBarcodeView();
  DoneChBox();
  DoneGradient();
  for (const ClassInfo* c : BandClasses()) UnRegisterClass(*c);
  for (const ClassInfo* const* c = ViewClasses(); *c; ++c) UnRegisterClass(**c);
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
