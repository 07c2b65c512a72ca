// A report whose data band's event makes a memo and frees it on every
// record runs as far and in as much memory as the same report without the
// event: what a script makes and frees within one call does not pile up
// with the records.
#include <algorithm>

#include "platform/io/kboStreams.h"
#include "script/core/zq_ilimits.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/lifetime_patterns.h"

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

// The reports that kept what their scripts freed until a scope ended: a
// main block making and freeing a list per turn of a loop (the memory
// waited for the end of the block), a subreport's band making a list before
// its print and freeing it after (for the end of the outer band's print),
// a band making a memo before its print and freeing it after (for the end
// of the run). Each against its twin, which works on one object.
struct TFaultRow {
  const char* Name;
  const char* Script;  // %1 the iterations, %2 whether it is the twin
  const char* Pages;   // %1 the iterations
  int Iterations, SanitizedIterations;
};

constexpr const char* kBandPage =
    "<TkboReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" LeftMargin=\"10\" "
    "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">";

const TFaultRow kFaultRows[] = {
    {"main_block_lists",
     "var l: TStringList; s: String; i: Integer; twin: Boolean;\nbegin\n  twin := %2;\n"
     "  s := 'aaaaaaaa';\n  for i := 1 to 7 do s := s + s;\n  for i := 1 to %1 do\n  begin\n"
     "    if not twin or (i = 1) then l := TStringList.Create;\n    l.Text := s + IntToStr(i);\n"
     "    Sample;\n    if not twin then l.Free;\n  end;\nend.",
     "<TkboReportTitle Name=\"Title1\" Height=\"20\" Top=\"0\"/></TkboReportPage>", 100000, 5000},
    {"subreport_list_before_after",
     "var l: TStringList; s: String; i: Integer; twin, made: Boolean;\n"
     "procedure B(Sender: TkboComponent);\nbegin\n  if not twin or not made then l := TStringList.Create;\n"
     "  made := True;\n  l.Text := s;\n  Sample;\nend;\n"
     "procedure A(Sender: TkboComponent);\nbegin\n  if not twin then l.Free;\nend;\n"
     "begin\n  twin := %2;\n  made := False;\n  s := 'aaaaaaaa';\n  for i := 1 to 9 do s := s + s;\nend.",
     "<TkboMasterData Name=\"Outer\" Height=\"40\" Top=\"20\" RowCount=\"1\">"
     "<TkboSubreport Name=\"Subreport1\" Width=\"200\" Height=\"20\" Page=\"Page2\"/></TkboMasterData>"
     "</TkboReportPage><TkboReportPage Name=\"Page2\"><TkboMasterData Name=\"MasterData1\" Height=\"20\" "
     "RowCount=\"%1\" OnBeforePrint=\"B\" OnAfterPrint=\"A\"><TkboMemoView Name=\"Cell\" Width=\"60\" "
     "Height=\"18.9\" Text=\"[Line#]\"/></TkboMasterData></TkboReportPage>",
     20000, 2000},
    {"memo_before_after",
     "var m: TkboMemoView; twin, made: Boolean;\n"
     "procedure B(Sender: TkboComponent);\nbegin\n  if not twin or not made then m := "
     "TkboMemoView.Create(nil);\n"
     "  made := True;\n  m.Text := 'x';\n  Sample;\nend;\n"
     "procedure A(Sender: TkboComponent);\nbegin\n  if not twin then m.Free;\nend;\n"
     "begin\n  twin := %2;\n  made := False;\nend.",
     "<TkboMasterData Name=\"MasterData1\" Height=\"20\" Top=\"80\" RowCount=\"%1\" OnBeforePrint=\"B\" "
     "OnAfterPrint=\"A\"><TkboMemoView Name=\"Cell\" Left=\"100\" Width=\"60\" Height=\"18.9\" "
     "Text=\"[Line#]\"/></TkboMasterData></TkboReportPage>",
     40000, 2000},
};

QString FaultTemplate(const TFaultRow& row, int iterations, bool twin) {
  const auto filled = [&](const char* text) {
    return QString(QLatin1String(text))
        .replace(QLatin1String("%1"), QString::number(iterations))
        .replace(QLatin1String("%2"), twin ? QStringLiteral("True") : QStringLiteral("False"));
  };
  QString script = filled(row.Script).toHtmlEscaped();
  script.replace(u'\n', QLatin1String("&#10;"));
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TkboReport Version=\"5.0\" "
             "ScriptLanguage=\"PascalScript\" ScriptText.Text=\"") +
         script + QLatin1String("\">") + QLatin1String(kBandPage) + filled(row.Pages) +
         QLatin1String("</TkboReport>");
}

TEST_F(EngineRecordMemory, WhatAScriptFreesInALoopOrAcrossEventsGoesAsItIsFreed) {
  for (const TFaultRow& row : kFaultRows) {
    SCOPED_TRACE(row.Name);
#ifdef KBO_TEST_SANITIZED
    const int n = row.SanitizedIterations;
#else
    const int n = row.Iterations;
#endif
    const kbo::lifetime::TRun twin = kbo::lifetime::PrepareTemplate(FaultTemplate(row, n, true), n);
    ASSERT_TRUE(twin.Done) << twin.Errors.toStdString();
    const kbo::lifetime::TRun made = kbo::lifetime::PrepareTemplate(FaultTemplate(row, n, false), n);
    EXPECT_TRUE(made.Done) << made.Errors.toStdString();
    EXPECT_GE(made.Samples, unsigned(n));
    EXPECT_TRUE(kbo::lifetime::Flat(made, twin))
        << "peak heap growth " << made.PeakGrowth << " bytes, the twin's " << twin.PeakGrowth << " bytes, "
        << n << " iterations";
  }
}

}  // namespace
