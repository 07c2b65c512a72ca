// Reports whose scripts make and free an object in each of the places a
// script runs (an event, a pair of events, one record and the next, a
// subreport, nested data bands, the main block, an event that shows a band,
// a function of a memo's expression, a dialog page's event), each with a
// twin that does the same work on one object made once and never freed.
// What a script frees must not pile up: a pattern's peak memory stays near
// its twin's. Shared by the engine's memory test and the records benchmark.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "model/report/kboDialogForm.h"
#include "model/report/kboReport.h"
#include "platform/io/kboStreams.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_ilimits.h"

namespace kbo::lifetime {

// The object a pattern makes: a component (a memo) or a plain object (a
// string list).
struct TKind {
  const char* Name;
  const char* Type;
  const char* Make;
};
inline constexpr TKind kKinds[] = {
    {"memo", "TkboMemoView", "TkboMemoView.Create(nil)"},
    {"string_list", "TStringList", "TStringList.Create"},
};

struct TPattern {
  const char* Name;
  const char* Events;  // script procedures the report's events name
  const char* Main;    // the main block's body
  // The rest of the first page's tag and the report's pages: {N} the
  // iterations, {M} a hundredth of them, {PAGE} the start of another page.
  const char* Pages;
  bool Dialog = false;  // the dialog page is clicked Iterations times
};

// The start of a page's tag, its name to follow.
inline constexpr const char* kPage =
    "<TkboReportPage PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" LeftMargin=\"10\" "
    "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\"";
#define KBO_LIFETIME_CELL \
  "<TkboMemoView Name=\"Cell\" Left=\"100\" Top=\"0\" Width=\"60\" Height=\"18.9\" Text=\"[Line#]\"/>"

inline constexpr TPattern kPatterns[] = {
    {"one_event", "procedure E(Sender: TkboComponent);\nbegin\n  Make;\n  Drop;\nend;", "",
     ">\n<TkboMasterData Name=\"MasterData1\" Height=\"20\" Top=\"80\" RowCount=\"{N}\" "
     "OnBeforePrint=\"E\">" KBO_LIFETIME_CELL "</TkboMasterData>\n</TkboReportPage>"},
    {"before_after",
     "procedure B(Sender: TkboComponent);\nbegin\n  Make;\nend;\n"
     "procedure A(Sender: TkboComponent);\nbegin\n  Drop;\nend;",
     "",
     ">\n<TkboMasterData Name=\"MasterData1\" Height=\"20\" Top=\"80\" RowCount=\"{N}\" OnBeforePrint=\"B\" "
     "OnAfterPrint=\"A\">" KBO_LIFETIME_CELL "</TkboMasterData>\n</TkboReportPage>"},
    {"next_record", "procedure E(Sender: TkboComponent);\nbegin\n  Drop;\n  Make;\nend;", "",
     ">\n<TkboMasterData Name=\"MasterData1\" Height=\"20\" Top=\"80\" RowCount=\"{N}\" "
     "OnBeforePrint=\"E\">" KBO_LIFETIME_CELL "</TkboMasterData>\n</TkboReportPage>"},
    {"subreport",
     "procedure B(Sender: TkboComponent);\nbegin\n  Make;\nend;\n"
     "procedure A(Sender: TkboComponent);\nbegin\n  Drop;\nend;",
     "",
     ">\n<TkboMasterData Name=\"Outer\" Height=\"40\" Top=\"20\" RowCount=\"1\">"
     "<TkboSubreport Name=\"Subreport1\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" Page=\"Page2\"/>"
     "</TkboMasterData>\n</TkboReportPage>\n{PAGE} Name=\"Page2\">\n"
     "<TkboMasterData Name=\"MasterData1\" Height=\"20\" Top=\"0\" RowCount=\"{N}\" OnBeforePrint=\"B\" "
     "OnAfterPrint=\"A\">" KBO_LIFETIME_CELL "</TkboMasterData>\n</TkboReportPage>"},
    {"nested_bands",
     "procedure B(Sender: TkboComponent);\nbegin\n  Make;\nend;\n"
     "procedure A(Sender: TkboComponent);\nbegin\n  Drop;\nend;",
     "",
     ">\n<TkboMasterData Name=\"MasterData1\" Height=\"20\" Top=\"20\" RowCount=\"{M}\">" KBO_LIFETIME_CELL
     "</TkboMasterData>\n<TkboDetailData Name=\"DetailData1\" Height=\"20\" Top=\"60\" RowCount=\"100\" "
     "OnBeforePrint=\"B\" OnAfterPrint=\"A\">"
     "<TkboMemoView Name=\"Detail\" Left=\"100\" Top=\"0\" Width=\"60\" Height=\"18.9\" Text=\"[Line#]\"/>"
     "</TkboDetailData>\n</TkboReportPage>"},
    {"main_block", "", "  for i := 1 to Iterations do\n  begin\n    Make;\n    Drop;\n  end;\n",
     ">\n<TkboReportTitle Name=\"Title1\" Height=\"20\" Top=\"0\">" KBO_LIFETIME_CELL
     "</TkboReportTitle>\n</TkboReportPage>"},
    {"show_band",
     "procedure Build(Sender: TkboComponent);\nbegin\n  for i := 1 to Iterations do\n  begin\n    Make;\n"
     "    Engine.ShowBand(Child1);\n    Drop;\n  end;\nend;",
     "",
     " OnManualBuild=\"Build\">\n<TkboChild Name=\"Child1\" Height=\"20\" Top=\"80\">" KBO_LIFETIME_CELL
     "</TkboChild>\n</TkboReportPage>"},
    {"expression_function", "function F: String;\nbegin\n  Make;\n  Result := 'y';\n  Drop;\nend;", "",
     ">\n<TkboMasterData Name=\"MasterData1\" Height=\"20\" Top=\"80\" RowCount=\"{N}\">"
     "<TkboMemoView Name=\"Cell\" Left=\"100\" Top=\"0\" Width=\"60\" Height=\"18.9\" Text=\"[F]\"/>"
     "</TkboMasterData>\n</TkboReportPage>"},
    {"dialog_events",
     "procedure Clicked(Sender: TObject);\nbegin\n  Make;\n  Drop;\nend;\n"
     "procedure RunDialogs(var Result: Boolean);\nbegin\n  Dialog1.ShowModal;\nend;",
     "",
     ">\n<TkboReportTitle Name=\"Title1\" Height=\"20\" Top=\"0\">" KBO_LIFETIME_CELL
     "</TkboReportTitle>\n</TkboReportPage>\n<TkboDialogPage Name=\"Dialog1\" Width=\"300\" Height=\"200\" "
     "OnClick=\"Clicked\"/>",
     true},
};
#undef KBO_LIFETIME_CELL

// The report of Pattern for Kind at Iterations (records or turns of a
// loop); Twin makes one object and works on it without freeing.
inline QString Template(const TPattern& pattern, const TKind& kind, int iterations, bool twin) {
  QString script = QStringLiteral(
      "var o: {TYPE};\nmade: Boolean;\ni, Iterations: Integer;\n"
      "procedure Make;\nbegin\n{MAKE}  made := True;\n  o.Text := 'x';\n  Sample;\nend;\n"
      "procedure Drop;\nbegin\n{DROP}end;\n{EVENTS}\n"
      "begin\n  made := False;\n  Iterations := {N};\n{MAIN}end.");
  script.replace(QLatin1String("{MAKE}"), twin ? QStringLiteral("  if not made then o := {NEW};\n")
                                               : QStringLiteral("  o := {NEW};\n"));
  script.replace(QLatin1String("{DROP}"),
                 twin ? QString() : QStringLiteral("  if made then o.Free;\n  made := False;\n"));
  script.replace(QLatin1String("{EVENTS}"), QLatin1String(pattern.Events));
  script.replace(QLatin1String("{MAIN}"), QLatin1String(pattern.Main));
  script.replace(QLatin1String("{TYPE}"), QLatin1String(kind.Type));
  script.replace(QLatin1String("{NEW}"), QLatin1String(kind.Make));
  script.replace(QLatin1String("{N}"), QString::number(iterations));
  QString escaped = script.toHtmlEscaped();
  escaped.replace(u'\n', QLatin1String("&#10;"));
  QString pages = QLatin1String(pattern.Pages);
  pages.replace(QLatin1String("{N}"), QString::number(iterations));
  pages.replace(QLatin1String("{M}"), QString::number(std::max(iterations / 100, 1)));
  pages.replace(QLatin1String("{PAGE}"), QLatin1String(kPage));
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TkboReport Version=\"5.0\" "
             "ScriptLanguage=\"PascalScript\" ScriptText.Text=\"") +
         escaped + QLatin1String("\"") +
         (pattern.Dialog ? QStringLiteral(" OnRunDialogs=\"RunDialogs\"") : QString()) +
         QLatin1String(">\n") + QLatin1String(kPage) + QLatin1String(" Name=\"Page1\"") + pages +
         QLatin1String("\n</TkboReport>\n");
}

// A prepare: whether it ran through, and the most the heap held above what
// it held before, looked at on every 64th call of the script's Sample.
struct TRun {
  bool Done = false;
  QString Errors;
  int64_t PeakGrowth = 0;
  unsigned Samples = 0;  // the objects the script made, or worked on
};

inline TRun PrepareTemplate(const QString& xml, int iterations) {
  const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  report->EngineOptions()->SetDestroyForms(false);
  report->SetShowProgress(false);
  TMemoryStream stream(xml.toUtf8());
  report->LoadFromStream(stream);
  report->AddFunction(QStringLiteral("procedure Sample"));
  const int64_t base = zqHeapBytesInUse();
  int64_t peak = base;
  unsigned samples = 0;
  report->OnUserFunction = [&](const QString&, Variant&) {
    if ((++samples & 63) == 0) peak = std::max(peak, zqHeapBytesInUse());
    return Variant();
  };
  // A dialog page is clicked as often as the other patterns make.
  TestDialogService dialogs;
  dialogs.OnShowModal = [iterations](QDialog& form) {
    auto& dialog = static_cast<TkboDialogForm&>(form);
    for (int i = 0; i < iterations && dialog.OnClick; ++i) dialog.OnClick();
    return int(mrOk);
  };
  TRun run;
  run.Done = report->PrepareReport(true);
  run.Errors = report->Errors().Text();
  run.PeakGrowth = std::max(peak, zqHeapBytesInUse()) - base;
  run.Samples = samples;
  return run;
}

inline TRun Prepare(const TPattern& pattern, const TKind& kind, int iterations, bool twin) {
  return PrepareTemplate(Template(pattern, kind, iterations, twin), iterations);
}

// A pattern's peak against its twin's: at most half as much again, with
// room for the allocator's own rounding.
inline bool Flat(const TRun& pattern, const TRun& twin) {
  constexpr int64_t kRounding = int64_t(2) << 20;
  return pattern.Done && pattern.PeakGrowth <= twin.PeakGrowth * 3 / 2 + kRounding;
}

}  // namespace kbo::lifetime
