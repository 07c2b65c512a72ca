/*
 * Builds report templates in code, saves each one, and prepares it into pages that are saved
 * beside it. The table kSamples pairs a name with a function that stacks bands on a TCorpusReport;
 * WriteEngineTemplate picks the function by name and saves the result. PrepareEngineSample then
 * loads the file into another report, so the pages come from what was saved and not from the
 * objects in memory. Field values are not fetched from anywhere: SampleValue computes them from
 * dataset name, field and record number, which makes the totals in the pages predictable.
 */
#include "tests/data/engine/engine_samples.h"

#include <QDir>
#include <functional>

#include "model/data/kboVariables.h"
#include "model/objects/kboBarcode.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboHyperlink.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboSubreport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/io/kboStreams.h"
#include "platform/ui/kboDialogs.h"
#include "tests/data/sample_report.h"

namespace {

// A template under construction: one report page, datasets of a given
// length, bands stacked in the order they are made.
class TCorpusReport : public TSampleReport {
 public:
  // The name goes into the report's options, and the first page is made at once, since Band puts
  // its bands there unless it is given another page.
  explicit TCorpusReport(const QString& name) {
    Report->ReportOptions()->Name = name;
    Page = NewPage(QStringLiteral("Page1"));
  }
  // Only the length is set here: reCount with an end count makes the dataset stop after that many
  // records. The values come at preparation, when FillSampleData finds the dataset by its name.
  TkboUserDataSet* Data(const QString& name, const QStringList& fields, int count) {
    TkboUserDataSet* ds = NewDataSet(name, fields);
    ds->SetRangeEnd(reCount);
    ds->SetRangeEndCount(count);
    return ds;
  }
  // A band of class T on Page (or On) below the last one, with one memo
  // "NAMEText" per text, 180 px apart.
  template <class T>
  T* Band(const QString& name, double height, const QStringList& texts = {}, TkboReportPage* on = nullptr) {
    T* band = MakeBand<T>(on ? on : Page, name, height);
    // The step is 40 whatever the band's height and page: the tops are 40, 80, 120 and so on, in
    // the order of the calls.
    band->SetTop(FNextTop += 40);
    // The first memo has no number and the second gets 2: "Footer1Text", "Footer1Text2". Scripts
    // and writers below find memos by these names. Lefts are 0, 180 and 360, and the width of 170
    // leaves a gap of 10. Without texts the band stays empty.
    for (int i = 0; i < texts.size(); ++i)
      Memo(band, name + QStringLiteral("Text") + (i ? QString::number(i + 1) : QString()), i * 180, 0, 170,
           texts[i]);
    return band;
  }
  template <class T>
  T* DataBand(const QString& name, TkboDataSet* ds, const QStringList& texts, TkboReportPage* on = nullptr) {
    T* band = Band<T>(name, 20, texts, on);
    band->SetDataSet(ds);
    return band;
  }
  // Language and text are set together, since the text is only valid in its own language; a second
  // call replaces the first script.
  void Script(const QString& language, const QString& text) {
    Report->SetScriptLanguage(language);
    Report->GetScriptText()->SetText(text);
  }

  TkboReportPage* Page;

 private:
  double FNextTop = 0;
};

// SampleValue answers to these three field names and gives Null for others, so a template that
// needs a new field needs a new case there.
const QString kName = QStringLiteral("Name");
const QString kRegion = QStringLiteral("Region");
const QString kAmount = QStringLiteral("Amount");

// The expressions of the templates spell the name Sales out, and its length enters the amounts:
// the first four are 6, 43, 80 and 17.
TkboUserDataSet* Sales(TCorpusReport& s, int count) {
  return s.Data(QStringLiteral("Sales"), {kRegion, kName, kAmount}, count);
}

void WriteBands(TCorpusReport& s) {
  // 70 records of 20 pixels, each with a child of 10, come to 2100 pixels: more than one page
  // holds, so the page bands print more than once.
  TkboUserDataSet* sales = Sales(s, 70);
  s.Band<TkboReportTitle>(QStringLiteral("ReportTitle1"), 40, {QStringLiteral("Every band")});
  s.Band<TkboPageHeader>(QStringLiteral("PageHeader1"), 20, {QStringLiteral("Page header [Page#]")});
  s.Band<TkboColumnHeader>(QStringLiteral("ColumnHeader1"), 20, {QStringLiteral("Column header")});
  s.Band<TkboHeader>(QStringLiteral("Header1"), 20, {kName, kAmount});
  auto* data =
      s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), sales,
                                 {QStringLiteral("[Sales.\"Name\"]"), QStringLiteral("[Sales.\"Amount\"]")});
  // SetChild ties the child to the data band. A TkboChild that no band refers to is shown only on
  // request, which ManualBuild makes use of.
  data->SetChild(s.Band<TkboChild>(QStringLiteral("Child1"), 10, {QStringLiteral("child of [Line#]")}));
  s.Band<TkboFooter>(QStringLiteral("Footer1"), 20, {QStringLiteral("Footer")});
  s.Band<TkboColumnFooter>(QStringLiteral("ColumnFooter1"), 20, {QStringLiteral("Column footer")});
  s.Band<TkboReportSummary>(QStringLiteral("ReportSummary1"), 30, {QStringLiteral("Summary")});
  s.Band<TkboPageFooter>(QStringLiteral("PageFooter1"), 20, {QStringLiteral("Page footer [Page#]")});
  s.Band<TkboOverlay>(QStringLiteral("Overlay1"), 60, {QStringLiteral("Overlay")});
}

// Nothing links orders to customers, so each of the 4 customers gets the same 3 orders. Their
// amounts are 7, 44 and 81, and the footer under them totals 132.
TkboDetailData* MasterDetail(TCorpusReport& s) {
  TkboUserDataSet* customers = s.Data(QStringLiteral("Customers"), {kName}, 4);
  TkboUserDataSet* orders = s.Data(QStringLiteral("Orders"), {kName, kAmount}, 3);
  s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), customers,
                             {QStringLiteral("[Customers.\"Name\"]")});
  auto* detail = s.DataBand<TkboDetailData>(
      QStringLiteral("DetailData1"), orders,
      {QStringLiteral("[Orders.\"Name\"]"), QStringLiteral("[Orders.\"Amount\"]")});
  s.Band<TkboFooter>(QStringLiteral("Footer1"), 20,
                     {QStringLiteral("Total"), QStringLiteral("[SUM(<Orders.\"Amount\">,DetailData1)]")});
  return detail;
}

void WriteMasterDetail(TCorpusReport& s) { MasterDetail(s); }

void WriteSubdetail(TCorpusReport& s) {
  MasterDetail(s);
  TkboUserDataSet* lines = s.Data(QStringLiteral("Lines"), {kName}, 2);
  // The empty first text still makes a memo, and so moves the line's name to the second place, at
  // 180.
  s.DataBand<TkboSubdetailData>(QStringLiteral("SubdetailData1"), lines,
                                {QString(), QStringLiteral("[Lines.\"Name\"]")});
}

// With 12 records there are three regions of four, whose totals are 146, 238 and 130; the summary
// gives 514. A group ends when its condition changes, so records of one region must follow each
// other, as SampleValue makes them do.
TkboGroupHeader* Groups(TCorpusReport& s, int count) {
  TkboUserDataSet* sales = Sales(s, count);
  auto* group =
      s.Band<TkboGroupHeader>(QStringLiteral("GroupHeader1"), 20, {QStringLiteral("[Sales.\"Region\"]")});
  // The condition is an expression by itself and has no brackets; in a memo's text the brackets
  // mark where an expression starts and ends.
  group->Condition = QStringLiteral("Sales.\"Region\"");
  s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), sales,
                             {QStringLiteral("[Sales.\"Name\"]"), QStringLiteral("[Sales.\"Amount\"]")});
  s.Band<TkboGroupFooter>(QStringLiteral("GroupFooter1"), 20,
                          {QStringLiteral("[COUNT(MasterData1)] sales"),
                           QStringLiteral("[SUM(<Sales.\"Amount\">,MasterData1)]")});
  s.Band<TkboReportSummary>(QStringLiteral("ReportSummary1"), 20,
                            {QStringLiteral("All"), QStringLiteral("[SUM(<Sales.\"Amount\">,MasterData1)]")});
  return group;
}

void WriteGroups(TCorpusReport& s) { Groups(s, 12); }

// Changes the memos that Groups made, so Groups must run first. The collapsed and the expanded
// template differ only in ExpandDrillDown.
void WriteDrillDown(TCorpusReport& s, bool expanded) {
  TkboGroupHeader* group = Groups(s, 12);
  group->DrillDown = true;
  group->ExpandDrillDown = expanded;
  // Keeps the footer of a collapsed group, without which its totals would not be seen.
  group->ShowFooterIfDrillDown = true;
  // A collapsed group's records are hidden: its totals count them anyway.
  kbo::As<TkboMemoView>(s.Page->FindObject(QStringLiteral("GroupFooter1Text")))
      ->SetText(QStringLiteral("[COUNT(MasterData1,1)] sales"));
  // The second text of the footer, by the name Band gave it. The flags follow the band's name, so
  // they are the third argument in SUM but the second in COUNT.
  kbo::As<TkboMemoView>(s.Page->FindObject(QStringLiteral("GroupFooter1Text2")))
      ->SetText(QStringLiteral("[SUM(<Sales.\"Amount\">,MasterData1,1)]"));
}

void WriteAggregates(TCorpusReport& s) {
  // The seven amounts are 6, 43, 80, 17, 54, 91 and 28: sum 319, average about 45.57, least 6,
  // greatest 91, count 7.
  TkboUserDataSet* sales = Sales(s, 7);
  s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), sales,
                             {QStringLiteral("[Sales.\"Name\"]"), QStringLiteral("[Sales.\"Amount\"]")});
  auto* summary = s.Band<TkboReportSummary>(QStringLiteral("ReportSummary1"), 100);
  const QStringList texts = {QStringLiteral("sum [SUM(<Sales.\"Amount\">,MasterData1)]"),
                             QStringLiteral("avg [AVG(<Sales.\"Amount\">,MasterData1)]"),
                             QStringLiteral("min [MIN(<Sales.\"Amount\">,MasterData1)]"),
                             QStringLiteral("max [MAX(<Sales.\"Amount\">,MasterData1)]"),
                             QStringLiteral("count [COUNT(MasterData1)]")};
  // Five memos placed 20 apart, matching the summary's height of 100.
  for (int i = 0; i < texts.size(); ++i)
    Memo(summary, QStringLiteral("Total") + QString::number(i + 1), 0, i * 20, 300, texts[i]);
}

// Flag 1 counts the records of an invisible band, flag 2 keeps a running
// total over the groups.
void WriteAggregateFlags(TCorpusReport& s) {
  Groups(s, 12);
  // Placed at 360, right of the footer's two memos. With the group totals 146, 238 and 130 the
  // running sum reads 146, 384 and 514.
  Memo(s.Page->FindObject(QStringLiteral("GroupFooter1")), QStringLiteral("Running"), 360, 0, 300,
       QStringLiteral("running [SUM(<Sales.\"Amount\">,MasterData1,2)]"));
  // The five amounts of Hidden are 7, 44, 81, 18 and 55, which add up to 205.
  TkboUserDataSet* hidden = s.Data(QStringLiteral("Hidden"), {kAmount}, 5);
  s.DataBand<TkboMasterData>(QStringLiteral("MasterData2"), hidden, {QStringLiteral("[Hidden.\"Amount\"]")})
      ->SetVisible(false);
  auto* summary = s.Page->FindObject(QStringLiteral("ReportSummary1"));
  // The summary was 20 high and has a row of memos at the top; 80 makes room for three more rows
  // at 20, 40 and 60.
  summary->SetHeight(80);
  // Without a flag the records of the invisible band are left out, so this count is the
  // counterpart of the next memo, which takes all five.
  Memo(summary, QStringLiteral("Visible"), 0, 20, 300, QStringLiteral("visible [COUNT(MasterData2)]"));
  Memo(summary, QStringLiteral("Invisible"), 0, 40, 300, QStringLiteral("invisible [COUNT(MasterData2,1)]"));
  // The flags add up: 3 is 1 and 2 together.
  Memo(summary, QStringLiteral("InvisibleSum"), 0, 60, 300,
       QStringLiteral("both [SUM(<Hidden.\"Amount\">,MasterData2,3)]"));
}

void WriteBandColumns(TCorpusReport& s) {
  TkboUserDataSet* sales = Sales(s, 10);
  auto* data =
      s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), sales, {QStringLiteral("[Sales.\"Name\"]")});
  // Three columns of 220 with two gaps of 10 take 680 pixels. Ten records fill three rows and
  // leave one record in a fourth, so the summary has to start below a row that is not full.
  data->Columns = 3;
  data->ColumnWidth = 220;
  data->ColumnGap = 10;
  s.Band<TkboReportSummary>(QStringLiteral("ReportSummary1"), 20, {QStringLiteral("Under the columns")});
}

void WritePageColumns(TCorpusReport& s) {
  s.Page->SetColumns(2);
  // 80 records of 20 pixels are 1600 pixels, to be spread over the page's columns.
  TkboUserDataSet* sales = Sales(s, 80);
  s.Band<TkboColumnHeader>(QStringLiteral("ColumnHeader1"), 20, {QStringLiteral("Sales")});
  s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), sales, {QStringLiteral("[Sales.\"Name\"]")});
  // The footer sums Amount although the data band prints only Name: an aggregate needs the band's
  // records, not a memo that shows the field.
  s.Band<TkboColumnFooter>(QStringLiteral("ColumnFooter1"), 20,
                           {QStringLiteral("[SUM(<Sales.\"Amount\">,MasterData1)]")});
}

// A summary of 80 lines under 40 records: it splits at the foot of the
// first page, and its child follows on the second.
void WriteSplitMemo(TCorpusReport& s) {
  // 40 records of 20 pixels use 800 pixels of the first page before the summary starts.
  s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), Sales(s, 40),
                             {QStringLiteral("[Sales.\"Name\"]")});
  auto* band = s.Band<TkboReportSummary>(QStringLiteral("ReportSummary1"), 40);
  QStringList lines;
  for (int i = 1; i <= 80; ++i) lines << QStringLiteral("Line %1 of a memo that splits over pages").arg(i);
  TkboMemoView* memo = Memo(band, QStringLiteral("Long"), 0, 0, 500, lines.join(u'\n'));
  // The three settings work together: the memo takes the height of its 80 lines, Stretched lets
  // the band grow from 40 to hold it, and AllowSplit lets the grown band be divided between pages.
  memo->SetStretchMode(smActualHeight);
  band->SetAllowSplit(true);
  band->SetStretched(true);
  band->SetChild(s.Band<TkboChild>(QStringLiteral("Child1"), 20, {QStringLiteral("After the memo")}));
}

// The subreport object only marks a place on the band; its content lies on a page of its own. That
// page is returned so that the caller can pass it to Band or DataBand as the page to put bands on.
// The object's name is "Sub" and the page's name.
TkboReportPage* Subreport(TCorpusReport& s, TkboBand* band, const QString& name, double left) {
  auto* subreport = Make<TkboSubreport>(band, QStringLiteral("Sub") + name, left, 0, 200, 20);
  TkboReportPage* embedded = s.NewPage(name);
  subreport->SetPage(embedded);
  return embedded;
}

void WriteSubreports(TCorpusReport& s) {
  auto* title = s.Band<TkboReportTitle>(QStringLiteral("ReportTitle1"), 30);
  // Both subreports start in the same title, at 0 and at 300, each 200 wide. Sixty rows on the
  // left take 1200 pixels and five on the right take 100, so the summary must wait for the longer
  // side and not for the one made last.
  TkboReportPage* left = Subreport(s, title, QStringLiteral("Left"), 0);
  TkboReportPage* right = Subreport(s, title, QStringLiteral("Right"), 300);
  s.DataBand<TkboMasterData>(QStringLiteral("LeftData"), Sales(s, 60), {QStringLiteral("[Sales.\"Name\"]")},
                             left);
  s.DataBand<TkboMasterData>(QStringLiteral("RightData"), s.Data(QStringLiteral("Others"), {kName}, 5),
                             {QStringLiteral("[Others.\"Name\"]")}, right);
  s.Band<TkboReportSummary>(QStringLiteral("ReportSummary1"), 20, {QStringLiteral("Under the longer list")});
}

void WriteSubreportOnParent(TCorpusReport& s) {
  auto* master = s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"),
                                            s.Data(QStringLiteral("Customers"), {kName}, 3),
                                            {QStringLiteral("[Customers.\"Name\"]")});
  master->SetHeight(40);
  // The three inner rows take 60 pixels and the band has 40, so it must be able to grow around
  // them.
  master->SetStretched(true);
  TkboReportPage* inner = Subreport(s, master, QStringLiteral("Inner"), 200);
  // Found by the name that Subreport composes. PrintOnParent makes the inner rows part of the
  // master band, so that they count in its height.
  kbo::As<TkboSubreport>(master->FindObject(QStringLiteral("SubInner")))->PrintOnParent = true;
  s.DataBand<TkboMasterData>(QStringLiteral("InnerData"), s.Data(QStringLiteral("Lines"), {kName}, 3),
                             {QStringLiteral("[Lines.\"Name\"]")}, inner);
}

// The dialog page stays empty and the script never shows it: RunDialogs puts a text into Answer
// and sets Result to True, as an accepted dialog would. Answer is global in the script, so the
// title's expression can read it.
void WriteDialog(TCorpusReport& s) {
  auto* dialog = Make<TkboDialogPage>(s.Report, QStringLiteral("DialogPage1"));
  dialog->SetWidth(300);
  dialog->SetHeight(200);
  // Must match the procedure's name in the script, since the handler is found by this string.
  s.Report->OnRunDialogs = QStringLiteral("RunDialogs");
  s.Script(QStringLiteral("PascalScript"),
           QStringLiteral("var Answer: String;\nprocedure RunDialogs(var Result: Boolean);\nbegin\n"
                          "  Answer := 'answered';\n  Result := True;\nend;\n\nbegin\nend."));
  s.Band<TkboReportTitle>(QStringLiteral("ReportTitle1"), 20, {QStringLiteral("The dialog [Answer]")});
}

// Only the script's text is replaced: language, dialog page and title stay. Answer is still
// declared, because the title refers to it. With Result False the preparation ends without pages
// to fill and without an error, which WriteEngineSamples has to accept.
void WriteDialogCancelled(TCorpusReport& s) {
  WriteDialog(s);
  s.Report->GetScriptText()->SetText(QStringLiteral(
      "var Answer: String;\nprocedure RunDialogs(var Result: Boolean);\nbegin\n  Result := False;\nend;\n\n"
      "begin\nend."));
}

void WriteTwoPasses(TCorpusReport& s) {
  // An expression can use the page count only when an earlier pass has found it. With three pages
  // the footer of the first then reads "2 to go".
  s.Report->EngineOptions()->SetDoublePass(true);
  s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), Sales(s, 100),
                             {QStringLiteral("[Sales.\"Name\"]")});
  // "TotalPages#" alone is filled in when the page is drawn; inside an
  // expression it is the count of the first pass.
  s.Band<TkboPageFooter>(
      QStringLiteral("PageFooter1"), 20,
      {QStringLiteral("Page [Page#] of [TotalPages#]"), QStringLiteral("[<TotalPages#> - <Page#>] to go")});
}

// Band1 is shown only by the script's Build, the page's OnManualBuild.
void ManualBuild(TCorpusReport& s, const QString& body) {
  // A child band, because no other band refers to it, so that the engine does not print it by
  // itself.
  s.Band<TkboChild>(QStringLiteral("Band1"), 30, {QStringLiteral("row [Line#]")});
  s.Band<TkboPageHeader>(QStringLiteral("PageHeader1"), 20, {QStringLiteral("Built by hand, page [Page#]")});
  // Names the procedure Build of the script below. The body is put in place of %1 there and can
  // use the integer i, which is declared for it.
  s.Page->OnManualBuild = QStringLiteral("Build");
  s.Script(
      QStringLiteral("PascalScript"),
      QStringLiteral("procedure Build(Sender: Variant);\nvar i: Integer;\nbegin\n%1\nend;\n\nbegin\nend.")
          .arg(body));
}

// Three rows, then as many as the page still holds, then one on a new page. The 30 in the loop is
// Band1's height in ManualBuild: change both together, or the loop asks for a row that no longer
// fits or stops too early.
void WriteManualBuild(TCorpusReport& s) {
  ManualBuild(s, QStringLiteral("  for i := 1 to 3 do Engine.ShowBand(Band1);\n"
                                "  while Engine.FreeSpace >= 30 do Engine.ShowBand(Band1);\n"
                                "  Engine.NewPage;\n  Engine.ShowBand(Band1);"));
}

// Four rows go into the first column and two into the second. The second Engine.NewColumn is then
// called with no column left on the page, and one more row follows it.
void WriteManualColumns(TCorpusReport& s) {
  s.Page->SetColumns(2);
  ManualBuild(s, QStringLiteral("  for i := 1 to 4 do Engine.ShowBand(Band1);\n  Engine.NewColumn;\n"
                                "  for i := 1 to 2 do Engine.ShowBand(Band1);\n  Engine.NewColumn;\n"
                                "  Engine.ShowBand(Band1);"));
}

// The script does not leave its loop after StopReport at the second row, so the template also
// covers calls of ShowBand that may come after a stop.
void WriteStopReport(TCorpusReport& s) {
  ManualBuild(s, QStringLiteral("  for i := 1 to 5 do\n  begin\n    Engine.ShowBand(Band1);\n"
                                "    if i = 2 then Engine.StopReport;\n  end;"));
}

// The data band's OnBeforePrint numbers its rows in the script's language.
void ScriptLanguage(TCorpusReport& s, const QString& language, const QString& text) {
  // The memo's text "row" is there to be overwritten: the handler sets MasterData1Text before each
  // of the five records prints.
  auto* data =
      s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), Sales(s, 5), {QStringLiteral("row")});
  // The scripts of all four languages must call their handler Numbered.
  data->OnBeforePrint = QStringLiteral("Numbered");
  s.Band<TkboReportTitle>(QStringLiteral("ReportTitle1"), 20, {language});
  s.Script(language, text);
}

// N lives outside the procedure and so counts on from one record to the next; it is 0 before the
// first. The squares give the rows 1, 4, 9, 16 and 25. Each language has a formula of its own, so
// its rows cannot be taken for those of another.
void WritePascal(TCorpusReport& s) {
  ScriptLanguage(
      s, QStringLiteral("PascalScript"),
      QStringLiteral("var N: Integer;\nprocedure Numbered(Sender: TkboComponent);\nbegin\n  N := N + 1;\n"
                     "  MasterData1Text.Text := 'Pascal row ' + IntToStr(N * N);\nend;\n\n"
                     "begin\n  N := 0;\nend."));
}

// Doubling gives 2, 4, 6, 8 and 10. In this language the braces without a name are the main block
// that sets N to 0.
void WriteCpp(TCorpusReport& s) {
  ScriptLanguage(
      s, QStringLiteral("C++Script"),
      QStringLiteral("int N;\nvoid Numbered(TkboComponent Sender) {\n  N = N + 1;\n"
                     "  MasterData1Text.Text = \"C++ row \" + IntToStr(N * 2);\n}\n\n{\n  N = 0;\n}"));
}

// Adding 10 gives 11 to 15. Here N is set by a plain statement after the procedure.
void WriteBasic(TCorpusReport& s) {
  ScriptLanguage(
      s, QStringLiteral("BasicScript"),
      QStringLiteral("Dim N\nSub Numbered(Sender)\n  N = N + 1\n"
                     "  MasterData1Text.Text = \"Basic row \" & IntToStr(N + 10)\nEnd Sub\n\nN = 0\n"));
}

// Counting down from 100 gives 99 to 95. N gets its 0 where it is declared, so no main block is
// needed.
void WriteJScript(TCorpusReport& s) {
  ScriptLanguage(s, QStringLiteral("JScript"),
                 QStringLiteral("var N = 0;\nfunction Numbered(Sender) {\n  N = N + 1;\n"
                                "  MasterData1Text.Text = \"JScript row \" + IntToStr(100 - N);\n}\n"));
}

void WriteBarcode(TCorpusReport& s) {
  auto* data = s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), Sales(s, 4),
                                          {QStringLiteral("[Sales.\"Name\"]")});
  // Makes the rows high enough for the 50-pixel symbol.
  data->SetHeight(60);
  auto* code = Make<TkboBarCodeView>(data, QStringLiteral("Code"), 200, 0, 200, 50);
  code->SetBarType(bcCode128);
  // The symbol's text is an expression evaluated for each record and gives "Sales 1" to "Sales 4".
  // Letters, a space and digits are all within what Code 128 can encode.
  code->SetExpression(QStringLiteral("<Sales.\"Name\">"));
}

void WritePicture(TCorpusReport& s) {
  auto* title = s.Band<TkboReportTitle>(QStringLiteral("ReportTitle1"), 60, {QStringLiteral("A picture")});
  auto* picture = Make<TkboPictureView>(title, QStringLiteral("Logo"), 200, 0, 80, 40);
  TMemoryStream stream(LogoBitmap());
  picture->LoadPictureFromStream(stream, true);
  s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), Sales(s, 3), {QStringLiteral("[Sales.\"Name\"]")})
      ->SetStartNewPage(true);
}

void WriteKeepTogether(TCorpusReport& s) {
  // 100 records make 25 groups of four, each 120 pixels high with its header and footer. Together
  // they are 3000 pixels, so page ends fall among the groups and KeepTogether has something to
  // decide.
  TkboGroupHeader* group = Groups(s, 100);
  group->KeepTogether = true;
}

struct TEngineSample {
  // Also the name of the files written for the sample, without the extension.
  const char* Name;
  std::function<void(TCorpusReport&)> Write;
};

// A cross-tab: a row per sale, a column per month, over two pages side by
// side (a 100-pixel label column and twelve of 60 are wider than the page).
void WriteCrossTab(TCorpusReport& s) {
  TkboUserDataSet* sales = Sales(s, 8);
  TkboUserDataSet* months = s.Data(QStringLiteral("Months"), {kName}, 12);
  // Vertical bands lie side by side and not below each other, so they are made with MakeBand and
  // placed by left edge and width; the tops that Band hands out are not used up by them.
  const auto vertical = [](TkboBand* band, double left, double width) {
    band->SetVertical(true);
    band->SetBounds(left, 0, width, 300);
  };
  vertical(MakeBand<TkboHeader>(s.Page, QStringLiteral("VHeader1"), 300), 0, 100);
  auto* columns = MakeBand<TkboMasterData>(s.Page, QStringLiteral("VData1"), 300);
  vertical(columns, 100, 60);
  // One dataset runs down and the other across: MasterData1 takes the sales, VData1 the months.
  columns->SetDataSet(months);
  auto* header = s.Band<TkboHeader>(QStringLiteral("Header1"), 20);
  Memo(header, QStringLiteral("Corner"), 0, 0, 100, kName);
  // A memo belongs to the vertical band it lies under. From 100 to 160 that is VData1, so this
  // memo and Cell repeat for each month, while Corner and RowName, from 0 to 100, lie under
  // VHeader1. Lefts and widths must keep to those of the vertical bands.
  Memo(header, QStringLiteral("Month"), 100, 0, 60, QStringLiteral("[Months.\"Name\"]"));
  auto* rows = s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), sales, {});
  Memo(rows, QStringLiteral("RowName"), 0, 0, 100, QStringLiteral("[Sales.\"Name\"]"));
  // The slash stands between two expressions, outside the brackets, so it is printed as it is and
  // nothing is divided.
  Memo(rows, QStringLiteral("Cell"), 100, 0, 60, QStringLiteral("[Sales.\"Amount\"]/[Line#]"));
}

// Each row links to the detail template detail_target.kbt in the same
// folder; its line number, evaluated when the row prints, goes into the
// detail report's variable Order. Light blue (#C0E0FF on the screen), so
// that a click finds it.
void WriteDetailLink(TCorpusReport& s) {
  auto* rows = s.DataBand<TkboMasterData>(QStringLiteral("MasterData1"), Sales(s, 3), {});
  TkboMemoView* link = Memo(rows, QStringLiteral("Link"), 0, 0, 400, QStringLiteral("[Sales.\"Name\"]"));
  // The lowest byte of the colour is red and the highest blue: 0xFFE0C0 is red C0, green E0, blue
  // FF.
  kbo::As<TkboBrushFill>(link->Fill())->SetBackColor(0xFFE0C0);
  TkboHyperlink* hyperlink = link->Hyperlink();
  hyperlink->SetKind(hkDetailReport);
  // Must stay the name of the detail_target entry in kSamples with .kbt added, or the link finds
  // no template.
  hyperlink->SetDetailReport(QStringLiteral("detail_target.kbt"));
  hyperlink->SetExpression(QStringLiteral("<Line#>"));
  // Must match the variable that WriteDetailTarget adds.
  hyperlink->SetReportVariable(QStringLiteral("Order"));
  hyperlink->SetTabCaption(QStringLiteral("Order details"));
}

// The detail report of detail_link: alone, it shows its variable's default.
void WriteDetailTarget(TCorpusReport& s) {
  TkboVariable* order = s.Report->Variables()->Add();
  order->SetName(QStringLiteral("Order"));
  // A string, so that the title reads "Details of order 0" when the template is prepared without a
  // link.
  order->SetValue(Variant(QStringLiteral("0")));
  s.Band<TkboReportTitle>(QStringLiteral("ReportTitle1"), 20, {QStringLiteral("Details of order [Order]")});
}

// A new sample needs only its function and a row here. The rows give the order in which the
// samples are written, and the names must differ, since they are file names and the search stops
// at the first match. The two lambdas fix the extra argument of WriteDrillDown.
const TEngineSample kSamples[] = {
    {"bands", WriteBands},
    {"master_detail", WriteMasterDetail},
    {"subdetail", WriteSubdetail},
    {"groups", WriteGroups},
    {"drilldown_collapsed", [](TCorpusReport& s) { WriteDrillDown(s, false); }},
    {"drilldown_expanded", [](TCorpusReport& s) { WriteDrillDown(s, true); }},
    {"keep_together", WriteKeepTogether},
    {"aggregates", WriteAggregates},
    {"aggregate_flags", WriteAggregateFlags},
    {"band_columns", WriteBandColumns},
    {"page_columns", WritePageColumns},
    {"split_memo", WriteSplitMemo},
    {"subreports", WriteSubreports},
    {"subreport_on_parent", WriteSubreportOnParent},
    {"dialog", WriteDialog},
    {"dialog_cancelled", WriteDialogCancelled},
    {"two_passes", WriteTwoPasses},
    {"manual_build", WriteManualBuild},
    {"manual_columns", WriteManualColumns},
    {"stop_report", WriteStopReport},
    {"script_pascal", WritePascal},
    {"script_cpp", WriteCpp},
    {"script_basic", WriteBasic},
    {"script_jscript", WriteJScript},
    {"barcode", WriteBarcode},
    {"picture", WritePicture},
    {"cross_tab", WriteCrossTab},
    {"detail_link", WriteDetailLink},
    {"detail_target", WriteDetailTarget},
};

// A field's value in record RecNo (from 0): four records a region.
Variant SampleValue(const QString& dataSet, const QString& field, int recNo) {
  // Records 0 to 3 are Region A and 4 to 7 are Region B. The longest list grouped here has 100
  // records and ends at Y; the letters last for 104.
  if (field == kRegion) return Variant(QStringLiteral("Region %1").arg(QChar(u'A' + recNo / 4)));
  // Always from 1 to 100: record 2 of Sales gives (74 + 5) % 100 + 1 = 80. The length of the
  // dataset's name shifts the series, so lists whose names differ in length get different amounts.
  if (field == kAmount) return Variant((recNo * 37 + dataSet.size()) % 100 + 1);
  // RecNo counts from 0 but the names count from 1: the first record is "Sales 1".
  if (field == kName) return Variant(QStringLiteral("%1 %2").arg(dataSet).arg(recNo + 1));
  return Null();
}

}  // namespace

QStringList EngineSampleNames() {
  QStringList names;
  for (const TEngineSample& sample : kSamples) names << QString::fromLatin1(sample.Name);
  return names;
}

void WriteEngineTemplate(const QString& name, const QString& fileName) {
  for (const TEngineSample& sample : kSamples)
    if (name == QLatin1String(sample.Name)) {
      // The report lives only in this branch and is gone once it is saved. A name without a match
      // ends in the exception below, with no file written.
      TCorpusReport s(name);
      sample.Write(s);
      s.Save(fileName);
      return;
    }
  throw Exception(QStringLiteral("No template named ") + name);
}

void FillSampleData(TkboReport* report) {
  // Each preparation reloads the template's datasets from its internal
  // copy: they get their records when it starts.
  report->OnBeginDoc = [report](TObject*) {
    // Setting the handlers earlier would lose them in that reload, so the report's components are
    // gone through at each start, and each user dataset found gets its handler.
    for (int i = 0; i < report->ComponentCount(); ++i)
      if (auto* ds = kbo::As<TkboUserDataSet>(report->Components(i))) {
        const QString name = ds->UserName();
        // The dataset is held by pointer, so that RecNo is read when the value is asked for and
        // follows the current record; the name is copied once.
        ds->OnGetValue = [ds, name](const QString& field, Variant& value) {
          value = SampleValue(name, field, ds->RecNo());
        };
      }
  };
}

bool PrepareEngineSample(TkboReport* report, const QString& templateFile) {
  report->LoadFromFile(templateFile, true);
  // Must come before PrepareReport, whose start calls the handler set here.
  FillSampleData(report);
  // Answers modal dialogs with OK for as long as this function runs, so that the preparation does
  // not wait for a user.
  TestDialogService dialogs;
  dialogs.OnShowModal = [](QDialog&) { return int(mrOk); };
  return report->PrepareReport(true);
}

void WriteEngineSamples(const QString& folder) {
  const QDir dir(folder);
  for (const QString& name : EngineSampleNames()) {
    const QString templateFile = dir.filePath(name + QStringLiteral(".kbt"));
    WriteEngineTemplate(name, templateFile);
    // A new report for each sample, so that no script, dataset or page of the one before remains.
    kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
    // A false result alone is no failure: dialog_cancelled is meant to stop. With errors listed as
    // well, the sample's name is put before their text and the run ends there; files written
    // before that stay.
    if (!PrepareEngineSample(report.get(), templateFile) && report->Errors().Count() > 0)
      throw Exception(name + QStringLiteral(": ") + report->Errors().Text());
    report->PreviewPages()->SaveToFile(dir.filePath(name + QStringLiteral(".kbv")));
  }
}
