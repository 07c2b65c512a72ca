// A template's report prepared by the engine as the viewer prepares one it
// keeps, within bounds: its datasets filled from memory, its script compiled
// and run, every page built. No question is answered but with Cancel. A run
// is cancelled past RunMs of wall time (the way the preview's Cancel reaches
// it: the report and its script are terminated; the clock is read on every
// script line, page and printed object) and stops at MaxPages pages, so
// memory grows with the pages kept and no further.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "engine/kboEngineInit.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/data/engine/engine_samples.h"

namespace kbofuzz {

// The dialogs of the runs: every message is cancelled, and so is every
// modal dialog unless its OnShowModal answers otherwise.
inline TestDialogService& BoundedDialogs() {
  static TestDialogService* dialogs = new TestDialogService;
  return *dialogs;
}

// A report to load a template into: silent, bounded, and with no parent
// template read from anywhere.
inline kbo::Owned<TkboReport> NewBoundedReport(int maxPages) {
  static const bool engineStarted = (kbo::InitEngine(), true);
  (void)engineStarted;
  TestDialogService& dialogs = BoundedDialogs();
  dialogs.DefaultAnswer = IDCANCEL;
  dialogs.Messages.clear();
  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  report->EngineOptions()->SetMaxPages(maxPages);
  report->SetShowProgress(false);
  report->OnLoadTemplate = [](TkboReport*, const QString&) {};
  return report;
}

inline void PrepareBounded(TkboReport& report, qint64 runMs, int maxPages) {
  // What the template says of its own bounds is not trusted.
  report.EngineOptions()->SetMaxPages(maxPages);
  report.EngineOptions()->SetUnattended(false);
  report.EngineOptions()->SetUseFileCache(false);
  FillSampleData(&report);
  QElapsedTimer clock;
  clock.start();
  TkboReport* r = &report;
  auto overdue = [r, &clock, runMs] {
    if (clock.elapsed() < runMs) return;
    r->SetTerminated(true);
    if (r->Script()) r->Script()->Terminated = true;
  };
  // The script's own line hook stays behind the clock: it passes a stop on to
  // every script running, as the preview's Cancel does, and it comes back
  // after the run, for the report's next one.
  TzqScript* const script = report.Script();
  const TzqRunLineEvent own = script ? script->OnRunLine() : nullptr;
  const kbo::ScopeGuard ownBack([script, own] {
    if (script) script->SetOnRunLine(own);
  });
  const auto fill = report.OnBeginDoc;
  report.OnBeginDoc = [r, fill, overdue, own](TObject* sender) {
    fill(sender);
    if (r->Script())
      r->Script()->SetOnRunLine([overdue, own](TzqScript* s, const QString& unit, const QString& pos) {
        overdue();
        if (own) own(s, unit, pos);
      });
  };
  report.OnProgress = [overdue](TkboReport*, TkboProgressType, int) { overdue(); };
  // Every band and view printed: a page that never fills is stopped too.
  report.OnBeforePrint = [overdue](TkboReportComponent*) { overdue(); };
  // Reaches the run wherever the engine lets pending events through.
  QTimer cancel;
  cancel.setSingleShot(true);
  QObject::connect(&cancel, &QTimer::timeout, overdue);
  cancel.start(int(runMs));
  try {
    report.PrepareReport(true);
  } catch (const Exception&) {
  }
}

}  // namespace kbofuzz
