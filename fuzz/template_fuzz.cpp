// A report template read from outside data, as a user opens one: plain or
// compressed, with the report's own checks (a complete document, a report at
// its root), its nested datasets, variables and styles and its data page;
// what was read must save again, and what was saved must read back as the
// same report: saved once more, the same text. No question is asked: the report runs
// unattended and reports silently. A parent template it names is always the
// same small one, read from memory: the input opens no files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz/kboFuzz.h"
#include "model/io/kboGZipCompressor.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/io/kboStreams.h"

namespace {

kbo::Owned<TkboReport> NewReport() {
  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  report->EngineOptions()->SetUnattended(true);
  report->OnLoadTemplate = [](TkboReport* r, const QString&) {
    TMemoryStream parent(QByteArrayLiteral(
        "<?xml version=\"1.0\"?><TkboReport><TkboReportPage Name=\"Page1\"><TkboReportTitle Name=\"Title1\" "
        "Height=\"20\"><TkboMemoView Name=\"Memo1\" Text=\"parent\"/></TkboReportTitle></TkboReportPage>"
        "</TkboReport>"));
    r->LoadFromStream(parent);
  };
  return report;
}

QByteArray Saved(TkboReport& report) {
  TMemoryStream out;
  report.SaveToStream(out);
  return out.Data();
}

}  // namespace

KBO_FUZZ_TARGET(template, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const bool compressed = input.Byte() & 1;
  TMemoryStream stream(input.Rest());
  kbo::Owned<TkboGZipCompressor> compressor;
  if (compressed) compressor = kbo::MakeOwned<TkboGZipCompressor>(nullptr);
  kbo::Owned<TkboReport> report = NewReport();
  QByteArray saved;
  try {
    report->LoadFromStream(stream);
    saved = Saved(*report);
  } catch (const Exception&) {
    return 0;
  }
  // Every report that loads gets a data page: without one, the template
  // was refused and the report is as it was made.
  const QList<TkboComponent*>& pages = report->Objects();
  if (std::none_of(pages.begin(), pages.end(), [](TkboComponent* c) { return kbo::As<TkboDataPage>(c); }))
    return 0;
  kbo::Owned<TkboReport> again = NewReport();
  TMemoryStream in(saved);
  again->LoadFromStream(in);
  const QByteArray savedAgain = Saved(*again);
  if (savedAgain != saved) {
    std::fprintf(stderr, "saved:\n%s\nsaved again:\n%s\n", saved.constData(), savedAgain.constData());
    std::abort();
  }
  return 0;
}
