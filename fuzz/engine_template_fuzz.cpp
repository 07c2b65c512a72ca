// A report template read from outside data and prepared by the engine, as
// the viewer prepares one it keeps (kbofuzz::PrepareBounded), with no file
// written.
#include "fuzz/kboFuzz.h"
#include "fuzz/kboFuzzPrepare.h"
#include "platform/io/kboStreams.h"

namespace {

constexpr qint64 kRunMs = 2000;
constexpr int kMaxPages = 50;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kbofuzz::Start();
  TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  kbo::Owned<TkboReport> report = kbofuzz::NewBoundedReport(kMaxPages);
  try {
    report->LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  kbofuzz::PrepareBounded(*report, kRunMs, kMaxPages);
  return 0;
}
