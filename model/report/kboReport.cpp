#include "model/report/kboReport.h"

#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreview.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboView.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboReport, c) {}

TkboReport::TkboReport(TComponent* owner)
    : TkboComponent(owner),
      FEngineOptions(std::make_unique<TkboEngineOptions>()),
      FPreviewOptions(std::make_unique<TkboPreviewOptions>()),
      FPrintOptions(std::make_unique<TkboPrintOptions>()),
      FReportOptions(std::make_unique<TkboReportOptions>(this)),
      FStyles(std::make_unique<TkboStyles>(this)),
      FDataSets(std::make_unique<TkboReportDataSets>(this)),
      FEnabledDataSets(std::make_unique<TkboReportDataSets>(this)) {
  SetComponentStyle(ComponentStyle() + TkboComponentStyle{csHandlesNestedProperties});
  FErrors.SetSorted(true);
  FErrors.SetDuplicates(dupIgnore);
}

TkboReport::~TkboReport() = default;

void TkboReport::AfterConstruction() {
  TkboComponent::AfterConstruction();
  if (kboEngineClass) FEngine = kboEngineClass(this);
  if (kboPreviewPagesClass) FPreviewPages = kboPreviewPagesClass(this);
  if (FEngine && FPreviewPages) {
    FEngine->SetPreviewPages(FPreviewPages.get());
    FPreviewPages->SetEngine(FEngine.get());
  }
}

TkboDataSet* TkboReport::GetDataset(const QString& alias) const {
  const TkboDataSetItem* item = FDataSets->FindByName(alias);
  return item ? item->DataSet() : nullptr;
}

void TkboReport::SetStyles(TkboStyles* value) {
  if (!value) return FStyles->Clear();
  FStyles->Assign(value);
  FStyles->Apply();
}

void TkboReport::Notification(TComponent* component, TOperation operation) {
  TkboComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // The views the report owns: the script must not keep one that is gone.
  if (component == FSelfValue) FSelfValue = nullptr;
  if (auto* ds = kbo::As<TkboDataSet>(component)) {
    FDataSets->Forget(ds);
    FEnabledDataSets->Forget(ds);
  }
}

Variant TkboReport::Calc(const QString& expr) {
  throw Exception(kboResources().Get(QStringLiteral("clExprError")) + QStringLiteral(" '") + expr +
                  QStringLiteral("': no script engine to evaluate it"));
}

TkboCustomPreview* TkboReport::Preview() const { return FPreview; }

void TkboReport::SetPreview(TkboCustomPreview* value) { FPreview = value; }

TkboCustomDesigner* TkboReport::Designer() const { return FDesigner; }

void TkboReport::SetDesigner(TkboCustomDesigner* value) { FDesigner = value; }
