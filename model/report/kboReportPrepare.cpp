// Preparing a report: the dataset check, the internal copy of the template,
// the events, the script and the engine run, and the one report of the
// errors collected.
#include <exception>

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboReportDataSets.h"
#include "model/kernel/kboRunHold.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportNesting.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/io/kboFiles.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboSysUtils.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_ilimits.h"
#include "script/core/zq_istatement.h"

namespace {

Exception AlreadyPreparing(const TkboReport& report) {
  return Exception(
      QStringLiteral("The report \"%1\" is being prepared: it cannot be prepared again before that ends")
          .arg(report.Name()));
}

// The reports being prepared, innermost last.
QList<TkboReport*>& kboPreparingReports() {
  static QList<TkboReport*> reports;
  return reports;
}

// Reports shown from the scripts of reports, counted from the program's.
constexpr int kboMaxReportNesting = 10;

}  // namespace

bool kboReportCalledFromARun() { return !kboPreparingReports().isEmpty(); }

void TkboReport::TakeCallerNesting() {
  const QList<TkboReport*>& preparing = kboPreparingReports();
  TkboReport* caller = preparing.isEmpty() ? nullptr : preparing.last();
  if (!caller || caller == this) return;
  FNestLevel = caller->FNestLevel + 1;
  if (caller->FEngineOptions->Unattended()) FEngineOptions->SetUnattended(true);
  if (FNestLevel > kboMaxReportNesting)
    throw Exception(QStringLiteral("Reports shown from the scripts of reports nest deeper than %1")
                        .arg(kboMaxReportNesting));
}

bool TkboReport::Preparing() const { return FPreparing || FEngineRunning || (FEngine && FEngine->Running()); }

void TkboReport::CheckNotPreparing() const {
  if (Preparing()) throw AlreadyPreparing(*this);
}

bool TkboReport::RunEngine(bool runDialogs, bool clearLastReport, TkboPage* page) {
  CheckNotPreparing();
  TakeCallerNesting();
  kboPreparingReports().append(this);
  const kbo::ScopeGuard ran([this] { kboPreparingReports().removeOne(this); });
  const TzqScriptRun budget;
  return RunEngineOnce(runDialogs, clearLastReport, page);
}

bool TkboReport::RunEngineOnce(bool runDialogs, bool clearLastReport, TkboPage* page) {
  if (!FEngine) throw Exception(QStringLiteral("The report has no engine to prepare it"));
  if (FEngineRunning || FEngine->Running()) throw AlreadyPreparing(*this);
  FEngineRunning = true;
  const kbo::ScopeGuard ran([this] { FEngineRunning = false; });
  return FEngine->Run(runDialogs, clearLastReport, page);
}

bool TkboReport::PreparePage(TkboPage* page) { return RunEngine(false, false, page); }

bool TkboReport::CheckDataSets() {
  for (int i = 0; i < FDataSets->Count(); ++i)
    if (const TkboDataSetItem* item = FDataSets->GetItem(i); !item->DataSet())
      FErrors.Add(Format(kboResources().Get(QStringLiteral("clDSNotExist")), {Variant(item->DataSetName())}));
  return FErrors.Count() == 0;
}

bool TkboReport::PrepareReport(bool clearLastReport) {
  CheckNotPreparing();
  // Held from the first script code on: no way of freeing refuses the
  // report, or what it owns, less than its engine's run does.
  const TkboRunHold held(this);
  const kbo::TPixelAccountScope charged(FPixelAccount);
  TakeCallerNesting();
  FPreparing = true;
  kboPreparingReports().append(this);
  const kbo::ScopeGuard prepared([this] {
    FPreparing = false;
    kboPreparingReports().removeOne(this);
  });
  const TzqScriptRun budget;
  if (clearLastReport && FPreviewPages) FPreviewPages->Clear();
  if (FPreview) FPreview->Init(this, FPreviewPages);
  FErrors.Clear();
  FTerminated = false;
  bool done = false;
  if (CheckDataSets()) done = FEngineOptions->DestroyForms() ? RunOnInternalCopy() : RunPreparation();
  // Nobody watches an unattended run: its log must say why it ended early.
  if (kbo::Interrupted() && FEngineOptions->Unattended()) {
    done = false;
    FErrors.Add(kbo::InterruptedText() + QStringLiteral(": the report was not finished."));
  }
  if (FErrors.Count() > 0) {
    kboReportErrors(this);
    return false;
  }
  return done;
}

bool TkboReport::RunPreparation() {
  try {
    if (OnBeginDoc) OnBeginDoc(this);
    if (!PrepareScript()) return false;
    if (OnAfterScriptCompile) OnAfterScriptCompile(this);
    if (const TzqStatement* main = FScript->RootStatement(); main && main->Count() > 0) FScript->Execute();
    // Freed meanwhile (by the program: a script is refused), it is whole
    // but out of every tree: the run stops there.
    if (!Terminated() && !Freed() && RunEngineOnce(true, false, nullptr)) {
      if (OnEndDoc) OnEndDoc(this);
      return true;
    }
    CloseOwnPreviewForm();
  } catch (const Exception& e) {
    FErrors.Add(e.Message());
  }
  return false;
}

bool TkboReport::RunOnInternalCopy() {
  // The copy holds no password: it may lie in a file. What the save and the
  // reload change of the password and the sheet gap is put back at the end.
  TkboReportOptions& options = *FReportOptions;
  const QString password = options.Password, acceptedPassword = options.AcceptedPassword;
  const int sheetGap = FPrintOptions->SheetGap;
  const kbo::ScopeGuard putBack([&] {
    options.Password = password;
    options.AcceptedPassword = acceptedPassword;
    FPrintOptions->SheetGap = sheetGap;
  });
  // A temporary file is made private and unguessable, and goes with the
  // stream however the run ends.
  kbo::Owned<TStream> copy;
  if (FEngineOptions->UseFileCache())
    copy = kboCreateTempFileStream(FEngineOptions->TempDir());
  else
    copy = kbo::MakeOwned<TMemoryStream>();
  options.Password.clear();
  SaveToStream(*copy, true, false, false);
  // A copy that did not reach the disk whole would reload a broken template.
  if (auto* file = kbo::As<TFileStream>(copy.get()); file && !file->Flush())
    throw EWriteError(QStringLiteral("Cannot write the report's internal copy"));

  bool done = false;
  std::exception_ptr failure;
  try {
    done = RunPreparation();
  } catch (...) {
    failure = std::current_exception();
  }
  // A report freed meanwhile takes no template again.
  if (!Freed()) {
    // The run's errors, each kept whole: the load starts with none.
    TStringList errors;
    errors.Assign(&FErrors);
    const kbo::ScopeGuard reloaded([&] {
      FReloading = false;
      FErrors.Assign(&errors);
    });
    copy->SetPosition(0);
    FReloading = true;
    LoadFromStream(*copy);
  }
  copy.reset();
  if (failure) std::rethrow_exception(failure);
  return done;
}

void TkboReport::CloseOwnPreviewForm() {
  if (FOwnPreviewForm) FOwnPreviewForm->close();
}
