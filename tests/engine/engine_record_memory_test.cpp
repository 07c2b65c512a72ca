// A report whose data band's event makes a memo and frees it on every
// record runs as far and in as much memory as the same report without the
// event: what a script makes and frees within one call does not pile up
// with the records.
#include <algorithm>

#include "platform/io/kboStreams.h"
#include "script/core/zq_ilimits.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Under the sanitizers (g++ and clang name them apart) a record costs
// many times as much: fewer records there, which still show memory that
// grows with them.
#ifdef __SANITIZE_ADDRESS__
#define KBO_TEST_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KBO_TEST_SANITIZED
#endif
#endif
#ifdef KBO_TEST_SANITIZED
constexpr int kRecords = 10000;
#else
constexpr int kRecords = 400000;
#endif

QString Template(bool withEvent) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<TkboReport Version=\"5.0\" ScriptLanguage=\"PascalScript\" ScriptText.Text=\""
             "procedure MBefore(Sender: TkboComponent);&#10;var m: TkboMemoView;&#10;begin&#10;"
             "  m := TkboMemoView.Create(nil);&#10;  m.Text := 'x';&#10;  "
             "m.Free;&#10;end;&#10;begin&#10;end.\">\n"
             "<TkboReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
             "LeftMargin=\"10\" "
             "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n"
             "<TkboMasterData Name=\"MasterData1\" Height=\"20\" Left=\"0\" Top=\"80\" Width=\"0\" "
             "RowCount=\"%1\"%2>\n"
             "<TkboMemoView Name=\"Cell\" Left=\"100\" Top=\"0\" Width=\"60\" Height=\"18.9\" "
             "Text=\"[Line#]\"/>\n"
             "</TkboMasterData>\n</TkboReportPage>\n</TkboReport>\n")
      .arg(kRecords)
      .arg(withEvent ? QStringLiteral(" OnBeforePrint=\"MBefore\"") : QString());
}

class EngineRecordMemory : public EngineTest {
 public:
  // Prepares the template in a report of its own; the most the heap held
  // above what it held before, looked at every 64th object printed.
  int64_t PeakGrowth(bool withEvent, std::string& errors) {
    const kbo::Owned<TkboReport> run = kbo::MakeOwned<TkboReport>(nullptr);
    TMemoryStream stream(Template(withEvent).toUtf8());
    run->LoadFromStream(stream);
    const int64_t base = zqHeapBytesInUse();
    int64_t peak = base;
    unsigned printed = 0;
    run->OnBeforePrint = [&](TkboReportComponent*) {
      if ((++printed & 63) == 0) peak = std::max(peak, zqHeapBytesInUse());
    };
    if (!run->PrepareReport()) errors = run->Errors().Text().toStdString();
    EXPECT_GE(run->PreviewPages()->Count(), kRecords / 60);
    return std::max(peak, zqHeapBytesInUse()) - base;
  }
};

TEST_F(EngineRecordMemory, AnEventThatMakesAndFreesAMemoPerRecordNeedsNoMoreMemory) {
  std::string plainErrors, eventErrors;
  const int64_t plain = PeakGrowth(false, plainErrors);
  ASSERT_EQ(plainErrors, "");
  const int64_t withEvent = PeakGrowth(true, eventErrors);
  EXPECT_EQ(eventErrors, "") << kRecords << " records";
  EXPECT_LE(withEvent, plain * 3 / 2) << "peak heap growth with the event " << withEvent << " bytes, without "
                                      << plain << " bytes, " << kRecords << " records";
}

}  // namespace
