// A program that prepares a report template unattended, as a scheduled job
// does (a test program, not installed): kbo_prepare_driver TEMPLATE.kbt.
// It prints "PREPARE true, N pages" or the errors and answers 0 or 1. SIGINT
// or SIGTERM stop the run at its next check: the program says so on stderr
// and answers 128 + the signal, in order, never in the middle of a write.
#include <cstdio>

#include "engine/kboEngineInit.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "platform/kernel/kboInterrupt.h"

namespace {

int Prepare(const QString& fileName) {
  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  report->EngineOptions()->SetUnattended(true);
  if (fileName.isEmpty() || !report->LoadFromFile(fileName)) {
    std::fprintf(stderr, "usage: kbo_prepare_driver TEMPLATE.kbt (a template that loads)\n");
    return 2;
  }
  const bool prepared = report->PrepareReport();
  if (kbo::Interrupted()) {
    std::fprintf(stderr, "%s\n", qPrintable(kbo::InterruptedText()));
    return 128 + kbo::InterruptSignal();
  }
  for (int i = 0; i < report->Errors().Count(); ++i)
    std::fprintf(stderr, "%s\n", qPrintable(report->Errors().Get(i)));
  std::printf("PREPARE %s, %d pages\n", prepared ? "true" : "false", report->PreviewPages()->Count());
  return prepared ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  kbo::InstallInterruptHandlers();
  TkboApplication app(argc, argv);
  kbo::InitEngine();
  int rc = 1;
  kboGuarded([&] { rc = Prepare(QCoreApplication::arguments().value(1)); });
  kbo::DoneEngine();
  return rc;
}
