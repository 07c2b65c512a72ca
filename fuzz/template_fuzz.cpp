// A report template read from outside data, as a user opens one: plain or
// compressed, with the report's own checks (a complete document, a report at
// its root), its nested datasets, variables and styles and its data page;
// what was read must save again. No question is asked: the report runs
// unattended and reports silently. A parent template it names is always the
// same small one, read from memory: the input opens no files.
#include "fuzz/kboFuzz.h"
#include "model/io/kboGZipCompressor.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "platform/io/kboStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const bool compressed = input.Byte() & 1;
  TMemoryStream stream(input.Rest());
  kbo::Owned<TkboGZipCompressor> compressor;
  if (compressed) compressor = kbo::MakeOwned<TkboGZipCompressor>(nullptr);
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
  try {
    report->LoadFromStream(stream);
    TMemoryStream out;
    report->SaveToStream(out);
  } catch (const Exception&) {
  }
  return 0;
}
