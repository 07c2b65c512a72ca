// A host program of the report library (a test program, not installed): it
// loads a template of the engine's corpus, gives the template's datasets
// their records from memory and shows the report as an application does,
// through ShowReport. The viewer's paths that need the template (drill-down,
// refresh, page settings for all pages, detail reports) are walked on it.
#include <cstdio>
#include <memory>

#include "app/qtprinter/kboQtPrinterBackend.h"
#include "barcode/kboBarcodeInit.h"
#include "engine/kboEngineInit.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "preview/kboPreviewInit.h"
#include "tests/data/engine/engine_samples.h"

namespace {

int ShowTemplate(const QString& fileName) {
  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  if (fileName.isEmpty() || !report->LoadFromFile(fileName)) {
    std::fprintf(stderr, "usage: kbo_report_host TEMPLATE.kbt (a template that loads)\n");
    return 2;
  }
  FillSampleData(report.get());
  // Modal: ShowReport returns when the window closes.
  report->PreviewOptions()->Modal = true;
  report->ShowReport();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TkboApplication app(argc, argv);
  kbo::InitEngine();
  kbo::InitPreview();
  kbo::InitBarcode();
  kboSetPrinterBackend(std::make_unique<TkboQtPrinterBackend>());
  int rc = 1;
  kboGuarded([&] { rc = ShowTemplate(QCoreApplication::arguments().value(1)); });
  kbo::DoneBarcode();
  kbo::DonePreview();
  kbo::DoneEngine();
  return rc;
}
