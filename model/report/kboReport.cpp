#include "model/report/kboReport.h"

#include <QTimer>
#include <algorithm>

#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboCustomDrawText.h"
#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboView.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboExpressionCache.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboProgress.h"
#include "model/util/kboRes.h"
#include "model/util/kboWidgetRelease.h"
#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"

KBO_CLASS_INFO(TkboReport, c) {
  using R = TkboReport;
  c.prop("Version", &R::Version, &R::SetVersion).nodefault();
  c.prop("ParentReport", &R::ParentReport, &R::SetParentReport);
  c.prop("DataSet", &R::DataSet, &R::SetDataSet);
  c.prop("DataSetName", &R::DataSetName, &R::SetDataSetName);
  c.prop("DotMatrixReport", &R::DotMatrixReport, &R::SetDotMatrixReport);
  c.prop("EngineOptions", &R::EngineOptions, &R::SetEngineOptions);
  c.prop("IniFile", &R::IniFile, &R::SetIniFile);
  c.prop("OldStyleProgress", &R::OldStyleProgress, &R::SetOldStyleProgress).def(false);
  // Preview names a widget of the program, not an object a template holds:
  // programs attach it through SetPreview.
  c.prop("PreviewOptions", &R::PreviewOptions, &R::SetPreviewOptions);
  c.prop("PrintOptions", &R::PrintOptions, &R::SetPrintOptions);
  c.prop("ReportOptions", &R::ReportOptions, &R::SetReportOptions);
  c.prop("ScriptLanguage", &R::ScriptLanguage, &R::SetScriptLanguage).nodefault();
  c.prop("ScriptText", &R::GetScriptText, &R::SetScriptText);
  c.prop("ShowProgress", &R::ShowProgress, &R::SetShowProgress).def(true);
  c.prop("StoreInDFM", &R::StoreInDFM, &R::SetStoreInDFM).def(true);
  c.method("OnAfterPrint", "TkboBeforePrintEvent");
  c.method("OnBeforeConnect", "TkboBeforeConnectEvent");
  c.method("OnAfterDisconnect", "TkboAfterDisconnectEvent");
  c.method("OnBeforePrint", "TkboBeforePrintEvent");
  c.method("OnBeginDoc", "TNotifyEvent");
  c.method("OnClickObject", "TkboClickObjectEvent");
  c.method("OnDblClickObject", "TkboClickObjectEvent");
  c.method("OnEndDoc", "TNotifyEvent");
  c.method("OnGetValue", "TkboGetValueEvent");
  c.method("OnNewGetValue", "TkboNewGetValueEvent");
  c.method("OnManualBuild", "TkboManualBuildEvent");
  c.method("OnMouseOverObject", "TkboMouseOverObjectEvent");
  c.method("OnMouseEnter", "TkboMouseEnterEvent");
  c.method("OnMouseLeave", "TkboMouseLeaveEvent");
  c.method("OnPreview", "TNotifyEvent");
  c.method("OnPrintPage", "TkboPrintPageEvent");
  c.method("OnPrintReport", "TNotifyEvent");
  c.method("OnAfterPrintReport", "TNotifyEvent");
  c.method("OnProgressStart", "TkboProgressEvent");
  c.method("OnProgress", "TkboProgressEvent");
  c.method("OnProgressStop", "TkboProgressEvent");
  c.prop("OnRunDialogs", &R::OnRunDialogs, &R::OnRunDialogs).event("TkboRunDialogsEvent");
  c.prop("OnStartReport", &R::OnStartReport, &R::OnStartReport).event("TkboNotifyEvent");
  c.prop("OnStopReport", &R::OnStopReport, &R::OnStopReport).event("TkboNotifyEvent");
  c.method("OnUserFunction", "TkboUserFunctionEvent");
  c.method("OnLoadTemplate", "TkboLoadTemplateEvent");
  c.method("OnLoadDetailTemplate", "TkboLoadDetailTemplateEvent");
  c.method("OnClosePreview", "TkboClosePreviewEvent");
  c.prop("OnReportPrint", &R::OnReportPrint, &R::OnReportPrint).event("TkboNotifyEvent");
  c.method("OnAfterScriptCompile", "TNotifyEvent");
  c.method("OnGetCustomData", "TkboGetCustomDataEvent");
  c.method("OnSaveCustomData", "TkboSaveCustomDataEvent");
}

TkboReport::TkboReport(TComponent* owner) : TkboComponent(owner) {
  // The hidden form of dialog controls is made by the first control that
  // needs it: a report runs in programs without widgets too.
  FDataSets = kbo::MakeOwned<TkboReportDataSets>(this);
  FVariables = kbo::MakeOwned<TkboVariables>();
  FTimer = std::make_unique<QTimer>();
  FTimer->setInterval(50);
  // Showing a report enables it; its first tick prepares the report that
  // the preview already shows.
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
    FTimer->stop();
    kboGuarded([this] { PrepareReport(false); });
  });
  FEngineOptions = kbo::MakeOwned<TkboEngineOptions>();
  FPreviewOptions = kbo::MakeOwned<TkboPreviewOptions>();
  FPrintOptions = kbo::MakeOwned<TkboPrintOptions>();
  FReportOptions = kbo::MakeOwned<TkboReportOptions>(this);
  FIniFile = QStringLiteral("tmp/kb5.ini");
  FScriptText = kbo::MakeOwned<TStringList>();
  FNoScriptText = kbo::MakeOwned<TStringList>();
  FErrors.SetSorted(true);
  FErrors.SetDuplicates(dupIgnore);
  // Two messages that differ in letter case are two messages.
  FErrors.SetCaseSensitive(true);
  FStyles = kbo::MakeOwned<TkboStyles>(this);
  FEnabledDataSets = kbo::MakeOwned<TkboReportDataSets>(this);
  SetComponentStyle(ComponentStyle() + TkboComponentStyle{csHandlesNestedProperties});
}

TkboReport::~TkboReport() {
  // The report's own parts go with its memory, not at its Free: code that
  // held the report across script code that freed it finds it whole. They
  // go in this order; the engine forgets the store before it goes, and the
  // stores of drill-down tabs, which may outlive the report, forget both.
  if (FEngine) FEngine->SetPreviewPages(nullptr);
  FPreviewPages = nullptr;
  FOwnPreviewPages.reset();
  TkboCustomPreviewPages::ForgetReport(this);
  FDataSets.reset();
  FEngineOptions.reset();
  FPreviewOptions.reset();
  FPrintOptions.reset();
  FReportOptions.reset();
  FScriptText.reset();
  FNoScriptText.reset();
  FVariables.reset();
  FEngine.reset();
  FStyles.reset();
  FEnabledDataSets.reset();
  FDrawText.reset();
}

void TkboReport::AfterConstruction() {
  TkboComponent::AfterConstruction();
  if (kboEngineClass) FEngine = kboEngineClass(this);
  if (kboPreviewPagesClass) FOwnPreviewPages = kboPreviewPagesClass(this);
  SetPreviewPages(FOwnPreviewPages.get());
  if (kboDrawTextClass) FDrawText = kboDrawTextClass();
  CreateScript();
  Clear();
}

void TkboReport::BeforeDestruction() {
  // Free takes the report out of everything that reaches it and stops what
  // could call it; its parts stay until its memory goes (the destructor).
  // What the script made goes first, while the report it may point into is
  // whole; its events run no script on the way.
  if (FOwnScript) FOwnScript->FreeLeftovers();
  // The pages and their objects go next, while everything they reach lives;
  // the report's own Clear stays out of it.
  FTearingDown = true;
  CloseDesigner();
  TkboComponent::BeforeDestruction();
  if (FPreviewForm) FPreviewForm->close();
  if (FPreview) {
    FPreview->RemoveTabs(FPreviewPages);
    SetPreview(nullptr);
  }
  TkboCustomPreview::ForgetReport(this);
  // Qt may be inside them (the timer's signal, the window's button); they
  // call the report no more.
  if (FTimer) {
    FTimer->stop();
    FTimer->disconnect();
  }
  kbo::DeleteWhenQtIsDone(FTimer.release());
  kbo::DeleteWhenQtIsDone(FProgressWindow.release());
}

QString TkboReport::GetDescription() const { return kboResources().Get(QStringLiteral("obReport")); }

void TkboReport::Clear() {
  TkboComponent::Clear();
  if (FTearingDown) return;
  FreeStrays();
  FDataSets->Clear();
  FVariables->Clear();
  FEngineOptions->Clear();
  FPreviewOptions->Clear();
  FPrintOptions->Clear();
  FReportOptions->Clear();
  FStyles->Clear();
  SetDataSet(nullptr);
  FDotMatrixReport = false;
  SetParentReport(QString());
  FScriptLanguage = QStringLiteral("PascalScript");
  FScriptText->Clear();
  FScriptText->AddStrings(QStringList{QStringLiteral("begin"), QString(), QStringLiteral("end.")});
  ResetSysVariables();
  OnRunDialogs.clear();
  OnStartReport.clear();
  OnStopReport.clear();
}

void TkboReport::FreeStrays() {
  // An object a script moved out of the tree (to nowhere, or under an object
  // of its own) is still the report's, and would keep its name from the next
  // template. Those kept as a parent report's are kept, as the tree keeps
  // them; one being freed is left to its free (a script that free runs may
  // clear the report); one whose free failed halfway (a script it ran threw)
  // is freed again, from where it stopped.
  const auto stray = [this]() -> TkboComponent* {
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* c = kbo::As<TkboComponent>(Components(i));
          c && c->ReportObject() != this && !c->ComponentState().Contains(csAncestor) && !c->Freed())
        return c;
    return nullptr;
  };
  // Each leaves the report before it goes, as an owner frees what it owns:
  // what its free runs finds it gone. Freeing one may take others along.
  while (TkboComponent* c = stray()) {
    RemoveComponent(c);
    Free(c);
  }
}

void TkboReport::ResetSysVariables() {
  FSysVariables.Clear();
  for (QLatin1StringView name : kboSysVariableNames) FSysVariables.Add(name);
}

void TkboReport::SetDataSet(TkboDataSet* value) {
  SetReference(FDataSet, value);
  FDataSetName = value ? value->UserName() : QString();
}

QString TkboReport::DataSetName() const { return FDataSet ? FDataSet->UserName() : FDataSetName; }

void TkboReport::SetDataSetName(const QString& value) {
  FDataSetName = value;
  SetReference(FDataSet, FindDataSet(FDataSet, value));
}

void TkboReport::SetEngineOptions(TkboEngineOptions* value) { FEngineOptions->Assign(value); }
void TkboReport::SetPreviewOptions(TkboPreviewOptions* value) { FPreviewOptions->Assign(value); }
void TkboReport::SetPrintOptions(TkboPrintOptions* value) { FPrintOptions->Assign(value); }
void TkboReport::SetReportOptions(TkboReportOptions* value) { FReportOptions->Assign(value); }

TStrings* TkboReport::GetScriptText() const {
  if (ComponentState().Contains(csWriting) && !FStoreInDFM) return FNoScriptText.get();
  return FScriptText.get();
}

void TkboReport::SetScriptText(TStrings* value) { FScriptText->Assign(value); }

void TkboReport::SetStyles(TkboStyles* value) {
  if (!value) return FStyles->Clear();
  FStyles->Assign(value);
  FStyles->Apply();
}

TkboPage* TkboReport::Pages(int index) const {
  // Datasets made with the report as their owner sit among its children too.
  int n = index;
  for (TkboComponent* child : Objects())
    if (auto* page = kbo::As<TkboPage>(child); page && n-- == 0) return page;
  throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TkboReport::PagesCount() const {
  return int(std::count_if(Objects().begin(), Objects().end(),
                           [](TkboComponent* child) { return kbo::As<TkboPage>(child) != nullptr; }));
}

TkboDataSet* TkboReport::GetDataset(const QString& alias) const { return DatasetNamed(alias); }

TkboDataSet* TkboReport::DatasetNamed(QStringView alias) const {
  const TkboDataSetItem* item = FDataSets->FindByName(alias);
  return item ? item->DataSet() : nullptr;
}

QString TkboReport::GetAlias(TkboDataSet* dataSet) const {
  if (!dataSet) return QString();
  if (FDataSets->Find(dataSet)) return dataSet->UserName();
  return kboResources().Get(QStringLiteral("clDSNotIncl"));
}

void TkboReport::GetDatasetAndField(const QString& complexName, TkboDataSet*& dataSet, QString& field) const {
  QStringView fieldView;
  FindDatasetAndField(complexName, dataSet, fieldView);
  field = fieldView.toString();
}

void TkboReport::FindDatasetAndField(QStringView complexName, TkboDataSet*& dataSet,
                                     QStringView& field) const {
  dataSet = nullptr;
  field = QStringView();
  // The first quote after a full stop; one character is searched for, which
  // is much cheaper than a two-character text.
  qsizetype pair = -1;
  for (qsizetype quote = complexName.indexOf(u'"', 1); quote > 0 && pair < 0;
       quote = complexName.indexOf(u'"', quote + 1))
    if (complexName[quote - 1] == u'.') pair = quote - 1;
  if (pair < 0) return;
  dataSet = DatasetNamed(complexName.left(pair));
  // The closing quote is dropped with the last character, whatever it is.
  field = complexName.mid(pair + 2, complexName.size() - pair - 3);
}

void TkboReport::GetDatasetList(TStrings& list, bool onlyDB) const {
  list.Clear();
  for (int i = 0; i < FDataSets->Count(); ++i) {
    TkboDataSet* ds = FDataSets->GetItem(i)->DataSet();
    if (ds && !(onlyDB && kbo::As<TkboUserDataSet>(ds))) list.AddObject(ds->UserName(), ds);
  }
}

void TkboReport::GetActiveDatasetList(TStrings& list) const {
  if (FEngineOptions->UseGlobalDataSetList()) return kboGetDataSetList(list);
  list.Clear();
  for (int i = 0; i < FEnabledDataSets->Count(); ++i)
    if (TkboDataSet* ds = FEnabledDataSets->GetItem(i)->DataSet()) list.AddObject(ds->UserName(), ds);
}

void TkboReport::SetTerminated(bool value) { FTerminated = value; }

void TkboReport::Notification(TComponent* component, TOperation operation) {
  TkboComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (auto* ds = kbo::As<TkboDataSet>(component)) {
    if (FDataSets) FDataSets->Forget(ds);
    if (FEnabledDataSets) FEnabledDataSets->Forget(ds);
    if (ds == FDataSet) FDataSet = nullptr;
    if (FDesigner) FDesigner->UpdateDataTree();
  }
}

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
