// Opening and saving the report: the file dialogs, the options component's
// events that take them over, and the save question before the report is
// replaced. A load or a save that fails leaves the report as it was.
#include <QFileInfo>

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "model/io/kboCompressor.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"

namespace {

// The report filter, and the compressed one when a compressor can write it.
QString ReportFilter() {
  QString filter = kboResources().Get(QStringLiteral("dsRepFilter"));
  if (kboCompressorClass) filter += u'|' + kboResources().Get(QStringLiteral("dsComprRepFilter"));
  return filter;
}

// Blanks and control characters at the ends of the lines go; true when
// any went.
bool TrimLineEnds(TStrings& lines) {
  bool trimmed = false;
  for (int i = 0; i < lines.Count(); ++i) {
    const QString line = lines[i];
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] < u'!') --end;
    if (end == line.size()) continue;
    lines.Put(i, line.left(end));
    trimmed = true;
  }
  return trimmed;
}

}  // namespace

bool TkboDesignerForm::CheckModified(bool callEvents) {
  if (!Modified()) return true;
  switch (AskSaveChanges()) {
    case mrYes:
      return SaveFile(false, callEvents);
    case mrNo:
      return true;
    default:
      return false;
  }
}

bool TkboDesignerForm::LoadReportFile(const QString& fileName) {
  TkboReport* report = Report();
  const QString previous = report->FileName();
  // A load that fails shows its own errors and gives the report back the
  // name it had, so the name tells whether the report holds the file.
  report->SetFileName(QString());
  bool loaded = false;
  kboGuarded([&] {
    // A template that is there but did not load showed its own errors.
    if (report->LoadFromFile(fileName))
      loaded = report->FileName() == fileName;
    else if (!QFileInfo(fileName).isFile())
      kboErrorMsg(kboResources().Get(QStringLiteral("dsCantLoad")));
  });
  if (!loaded) report->SetFileName(previous);
  return loaded;
}

void TkboDesignerForm::OpenFile(const QString& fileName, bool callEvents) {
  // Errors of the load are shown as message boxes, whatever the report's
  // silent mode; it comes back on every way out.
  TkboEngineOptions* engine = Report()->EngineOptions();
  const TkboSilentMode silentMode = engine->NewSilentMode();
  engine->SetNewSilentMode(simMessageBoxes);
  const kbo::ScopeGuard restore([&] { Report()->EngineOptions()->SetNewSilentMode(silentMode); });
  const TkboDesigner* options = kboDesignerOptions();
  QString name = fileName;
  if (name.isEmpty() && callEvents && options && options->OnLoadReport) {
    RunLocked([&] {
      if (options->OnLoadReport(Report()))
        ReloadReport();
      else
        ReloadPages(-2);
    });
    return;
  }
  if (name.isEmpty()) {
    // Its filter is the interface language's (Localize).
    if (options) FOpenDialog->SetInitialDir(options->OpenDir);
    FOpenDialog->SetDefaultExt(TemplatesExt);
    if (!FOpenDialog->Execute()) return;
    name = FOpenDialog->FileName();
  }
  if (!CheckModified(callEvents)) return;
  const int pageIndex = PageIndex();
  RunLocked([&] {
    if (!fileName.isEmpty() && callEvents && options && options->OnLoadRecentReport) {
      if (options->OnLoadRecentReport(Report(), name))
        ReloadReport();
      else
        ReloadPages(-2);
    } else if (LoadReportFile(name)) {
      ReloadReport();
    } else {
      // The report is as it was: its page again, modified state and undo
      // history kept.
      ReloadPages(pageIndex);
    }
  });
}

bool TkboDesignerForm::SaveFile(bool saveAs, bool callEvents) {
  TkboReport* report = Report();
  // The editor shows the script as it is saved.
  TStringList script;
  script.Assign(FCodeWindow ? &FCodeWindow->GetLines() : report->GetScriptText());
  if (TrimLineEnds(script) && FCodeWindow) FCodeWindow->SetLines(script);
  report->SetScriptText(&script);
  report->ReportOptions()->LastChange = Now();
  const TkboDesigner* options = kboDesignerOptions();
  if (callEvents && options && options->OnSaveReport) {
    // The application saves; false says it did not.
    if (!options->OnSaveReport(report, saveAs)) return false;
    UpdateRecentFiles(report->FileName());
    UpdateCaption();
    SetModified(false);
    return true;
  }
  bool saved = true;
  if (saveAs || report->FileName().isEmpty()) {
    FSaveDialog->SetDefaultExt(TemplatesExt);
    FSaveDialog->SetFilter(ReportFilter());
    FSaveDialog->SetFilterIndex(report->ReportOptions()->Compressed && kboCompressorClass ? 2 : 1);
    if (options) FSaveDialog->SetInitialDir(options->SaveDir);
    saved = FSaveDialog->Execute();
    if (saved) {
      // Without a compressor the report keeps the flag it has.
      if (kboCompressorClass) report->ReportOptions()->Compressed = FSaveDialog->FilterIndex() == 2;
      // The report takes the new name only once it is written there.
      const QString previous = report->FileName();
      report->SetFileName(FSaveDialog->FileName());
      try {
        report->SaveToFile(report->FileName());
      } catch (...) {
        report->SetFileName(previous);
        throw;
      }
    }
  } else {
    report->SaveToFile(report->FileName());
  }
  UpdateRecentFiles(report->FileName());
  UpdateCaption();
  if (saved) SetModified(false);
  return saved;
}
