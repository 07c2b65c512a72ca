// A report template read from outside data and prepared by the engine, as
// the viewer prepares one it keeps: its datasets filled from memory, its
// script compiled and run, every page built. No question is answered but
// with Cancel, and no file is written. Bounds: a run is cancelled past
// kRunMs of wall time (the way the preview's Cancel reaches it: the report
// and its script are terminated; the clock is read on every script line,
// page and printed object) and stops at kMaxPages pages, so memory grows
// with the pages kept and no further.
#include <QElapsedTimer>
#include <QTimer>

#include "engine/kboEngineInit.h"
#include "fuzz/kboFuzz.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "platform/io/kboStreams.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/data/engine/engine_samples.h"

namespace {

constexpr qint64 kRunMs = 2000;
constexpr int kMaxPages = 50;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kbofuzz::Start();
  static const bool engineStarted = (kbo::InitEngine(), true);
  (void)engineStarted;
  // Every dialog and message is cancelled.
  static TestDialogService* dialogs = new TestDialogService;
  dialogs->DefaultAnswer = IDCANCEL;
  dialogs->Messages.clear();
  TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  report->EngineOptions()->SetMaxPages(kMaxPages);
  report->SetShowProgress(false);
  report->OnLoadTemplate = [](TkboReport*, const QString&) {};
  try {
    report->LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  // What the template says of its own bounds is not trusted.
  report->EngineOptions()->SetMaxPages(kMaxPages);
  report->EngineOptions()->SetUnattended(false);
  report->EngineOptions()->SetUseFileCache(false);
  FillSampleData(report.get());
  QElapsedTimer clock;
  clock.start();
  TkboReport* r = report.get();
  auto overdue = [r, &clock] {
    if (clock.elapsed() < kRunMs) return;
    r->SetTerminated(true);
    if (r->Script()) r->Script()->Terminated = true;
  };
  const auto fill = report->OnBeginDoc;
  report->OnBeginDoc = [r, fill, overdue](TObject* sender) {
    fill(sender);
    if (r->Script())
      r->Script()->SetOnRunLine([overdue](TzqScript*, const QString&, const QString&) { overdue(); });
  };
  report->OnProgress = [overdue](TkboReport*, TkboProgressType, int) { overdue(); };
  // Every band and view printed: a page that never fills is stopped too.
  report->OnBeforePrint = [overdue](TkboReportComponent*) { overdue(); };
  // Reaches the run wherever the engine lets pending events through.
  QTimer cancel;
  cancel.setSingleShot(true);
  QObject::connect(&cancel, &QTimer::timeout, overdue);
  cancel.start(int(kRunMs));
  try {
    report->PrepareReport(true);
  } catch (const Exception&) {
  }
  return 0;
}
