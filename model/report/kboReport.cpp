#include "model/report/kboReport.h"

#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboCustomDrawText.h"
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
      FEngineOptions(kbo::MakeOwned<TkboEngineOptions>()),
      FPreviewOptions(kbo::MakeOwned<TkboPreviewOptions>()),
      FPrintOptions(kbo::MakeOwned<TkboPrintOptions>()),
      FReportOptions(kbo::MakeOwned<TkboReportOptions>(this)),
      FStyles(kbo::MakeOwned<TkboStyles>(this)),
      FDataSets(kbo::MakeOwned<TkboReportDataSets>(this)),
      FEnabledDataSets(kbo::MakeOwned<TkboReportDataSets>(this)) {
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
  if (kboDrawTextClass) FDrawText = kboDrawTextClass();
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

void TkboReport::BeginSaving(TkboXMLSerializer& serializer, TkboComponent* subject) {
  // Only the report itself, or an object saved for its inherited state, is
  // compared with the parent report.
  if (subject != this && !subject->AncestorOnly()) return;
  if (!subject->AncestorOnly()) serializer.OnSaveCustomData = OnSaveCustomData;
  serializer.OnGetAncestor = [this](const QString& name, TPersistent*& ancestor) {
    GetAncestor(name, ancestor);
  };
}

bool TkboReport::BeginLoading(TkboXMLSerializer& serializer) {
  SetCurrentSerializer(&serializer);
  serializer.OnGetCustomData = OnGetCustomData;
  // Unattended runs share the library's lock.
  return FEngineOptions->Unattended();
}

void TkboReport::EndLoading(TkboXMLSerializer& serializer, bool finished) {
  SetCurrentSerializer(nullptr);
  if (finished) FErrors.AddStrings(serializer.Errors());
}

TkboDataSet* TkboReport::LookupDataSet(TkboDataSet* dataSet, const QString& name) const {
  if (FEngineOptions->UseGlobalDataSetList())
    return kboFindDataSet(dataSet, name, const_cast<TkboReport*>(this));
  const TkboDataSetItem* item = FDataSets->FindByName(name);
  return item ? item->DataSet() : nullptr;
}
