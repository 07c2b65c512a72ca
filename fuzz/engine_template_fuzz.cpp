// A report template read from outside data and prepared by the engine, as
// the viewer prepares one it keeps (kbofuzz::PrepareBounded), with no file
// written.
#include "fuzz/kboFuzz.h"
#include "fuzz/kboFuzzPrepare.h"
#include "platform/io/kboStreams.h"

namespace {

constexpr qint64 kTemplateRunMs = 2000;
constexpr int kTemplateMaxPages = 50;

}  // namespace

KBO_FUZZ_TARGET(engine_template, data, size) {
  kbofuzz::Start();
  TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  kbo::Owned<TkboReport> report = kbofuzz::NewBoundedReport(kTemplateMaxPages);
  try {
    report->LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  kbofuzz::PrepareBounded(*report, kTemplateRunMs, kTemplateMaxPages);
  return 0;
}
