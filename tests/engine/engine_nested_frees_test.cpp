// Templates whose scripts free what the engine or the preview still points
// at, or print again from the events of what it prints: each prepares and
// takes the preview's mouse soundly (the sanitizers watch over that) and
// leaves the template as it was.
#include <QFile>
#include <string>
#include <vector>

#include "barcode/kboBarcodeInit.h"
#include "model/report/kboSubreport.h"
#include "platform/io/kboStreams.h"
#include "tests/data/engine/preview_mouse.h"
#include "tests/engine/engine_fixture.h"

namespace {

// The page of every template: one data set of Count rows and the bands of
// Bands, two page columns when Columns is set.
QString Template(const char* script, const char* dataSets, const char* bands, int columns = 1) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<TkboReport Version=\"5.0\" ScriptLanguage=\"PascalScript\" ScriptText.Text=\"%1\">\n"
             "<TkboDataPage Name=\"Data\" Left=\"0\" Top=\"0\" Width=\"1000\" "
             "Height=\"1000\">%2</TkboDataPage>\n"
             "<TkboReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
             "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" Columns=\"%4\">%3"
             "</TkboReportPage>\n</TkboReport>\n")
      .arg(QString::fromLatin1(script).replace(u'\n', QLatin1String("&#10;")), QLatin1String(dataSets),
           QLatin1String(bands))
      .arg(columns);
}

const char* const kRows200 =
    "<TkboUserDataSet Name=\"Rows\" RangeEnd=\"reCount\" RangeEndCount=\"200\" UserName=\"Rows\"/>";

// A reprinted header's child made by the script.
const char* const kHeaderChildBands =
    "<TkboHeader Name=\"Header1\" Height=\"20\" Left=\"0\" Top=\"20\" Width=\"300\" ReprintOnNewPage=\"1\"/>"
    "<TkboMasterData Name=\"MasterData1\" Height=\"20\" Left=\"0\" Top=\"60\" Width=\"300\" DataSet=\"Rows\" "
    "OnAfterPrint=\"DataAfter\"/>";

// A regression input of the engine's template fuzzer.
QString Regression(const char* name) {
  QFile file(QStringLiteral(KBO_TEST_DATA "/../../fuzz/regressions/engine_template/%1.kbt")
                 .arg(QLatin1String(name)));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return QString::fromUtf8(file.readAll());
}

// One memo whose OnMouseEnter runs Body (a variable c: TkboChild at hand).
QString MouseEnterTemplate(const char* body) {
  const QByteArray script =
      QByteArray(
          "var c: TkboChild;\nprocedure MEnter(Sender: TkboView; var Modified: Boolean);\n"
          "begin\n  try\n  ") +
      body + "\n  except\n  end;\nend;\nbegin\nend.";
  return Template(script.constData(), "",
                  "<TkboReportTitle Name=\"Title1\" Height=\"40\" Left=\"0\" Top=\"20\" Width=\"700\">"
                  "<TkboMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" "
                  "Text=\"x\" OnMouseEnter=\"MEnter\"/></TkboReportTitle>");
}

struct TRow {
  std::string Name;
  QString Xml;
  const char* Error;  // empty: the run succeeds
  int MinPages;
  int MinViews = 0;  // on the first page, under the mouse
  bool Unattended = false;
};

// A report the script makes (R, owned by O) whose own main block runs
// Route while its ShowReport prepares it; Route names it Report. R is made
// and shown in the main block, or in Title1's OnBeforePrint.
struct TSelfFree {
  const char* Name;
  const char* Route;
  const char* Error;
};
const TSelfFree kSelfFrees[] = {
    {"Free", "Report.Free", "TkboReport cannot be freed while its report runs"},
    {"TObjectCast", "TObject(Report).Free", "TkboReport cannot be freed while its report runs"},
    {"TComponentCast", "TComponent(Report).Free", "TkboReport cannot be freed while its report runs"},
    {"OwnersFree", "Report.Owner.Free", "TComponent cannot be freed while its report runs"},
    {"Assign", "Report.Assign(TkboReport.Create(nil))",
     "TkboReport cannot be reloaded while its report runs"},
    {"Reload", "S := TMemoryStream.Create; Report.SaveToStream(S); S.Position := 0; Report.LoadFromStream(S)",
     "TkboReport cannot be reloaded while its report runs"},
};

std::vector<TRow> SelfFreeRows() {
  std::vector<TRow> rows;
  for (const bool inBand : {false, true})
    for (const bool copy : {true, false})
      for (const TSelfFree& c : kSelfFrees) {
        const QString show =
            QStringLiteral(
                "  O := TComponent.Create(nil); R := TkboReport.Create(O);\n"
                "  P := TkboReportPage.Create(R); B := TkboReportTitle.Create(P); B.Height := 20;\n"
                "  R.EngineOptions.DestroyForms := %1;\n"
                "  R.ScriptText.Text := 'var S: TMemoryStream; begin %2; end.';\n  R.ShowReport;\n")
                .arg(QLatin1String(copy ? "True" : "False"), QLatin1String(c.Route));
        const QString script =
            QStringLiteral(
                "var O: TComponent; R: TkboReport; P: TkboReportPage; B: TkboReportTitle;\n"
                "procedure TitleBefore(Sender: TkboComponent);\nbegin\n%1end;\nbegin\n%2end.")
                .arg(inBand ? show : QString(), inBand ? QString() : show);
        rows.push_back({std::string("AReportItMadeFreesItselfIn") + (inBand ? "ABandEvent" : "ItsMainBlock") +
                            (copy ? "" : "WithoutACopy") + "_" + c.Name,
                        Template(script.toUtf8().constData(), "",
                                 "<TkboReportTitle Name=\"Title1\" Height=\"40\" Left=\"0\" Top=\"20\" "
                                 "Width=\"700\" OnBeforePrint=\"TitleBefore\"/>"),
                        c.Error, 0, 0, true});
      }
  return rows;
}

class EngineNestedFrees : public EngineTest, public ::testing::WithParamInterface<int> {
 public:
  // A template's barcodes are the barcode library's.
  static void SetUpTestSuite() { kbo::InitBarcode(); }
  static void TearDownTestSuite() { kbo::DoneBarcode(); }

  static std::vector<TRow> Rows() {
    std::vector<TRow> rows{
        {"AHeadersChildIsFreedWhileANewColumnReprintsIt",
         Template("var c: TkboChild; n: Integer;\n"
                  "procedure ChildBefore(Sender: TkboComponent);\nbegin\n  n := n + 1;\n"
                  "  if n = 2 then c.Free;\nend;\n"
                  "procedure DataAfter(Sender: TkboComponent);\nbegin\nend;\n"
                  "begin\n  c := TkboChild.Create(nil);\n  c.Height := 20;\n"
                  "  c.OnBeforePrint := 'ChildBefore';\n  Header1.Child := c;\nend.",
                  kRows200, kHeaderChildBands, 2),
         "", 2},
        {"TheCurrentBandIsAFreedHeadersChild",
         Template("var c: TkboChild; n: Integer; gone: Boolean;\n"
                  "procedure ChildBefore(Sender: TkboComponent); begin n := n + 1; end;\n"
                  "procedure DataAfter(Sender: TkboComponent);\n"
                  "begin if (n = 2) and not gone then begin gone := True; c.Free; end; end;\n"
                  "begin c := TkboChild.Create(nil); c.Height := 20; c.OnBeforePrint := 'ChildBefore';"
                  " Header1.Child := c; end.",
                  kRows200, kHeaderChildBands, 2),
         "", 2},
        {"AGroupHeadersChildIsFreedInTheDataLoop",
         Template(
             "var c: TkboChild; n: Integer;\n"
             "procedure DataBefore(Sender: TkboComponent);\nbegin\n  n := n + 1;\n"
             "  if n = 3 then c.Free;\nend;\n"
             "begin\n  c := TkboChild.Create(nil);\n  c.Height := 20;\n  GroupHeader1.Child := c;\nend.",
             "<TkboUserDataSet Name=\"Rows\" RangeEnd=\"reCount\" RangeEndCount=\"5\" UserName=\"Rows\"/>",
             "<TkboGroupHeader Name=\"GroupHeader1\" Height=\"20\" Left=\"0\" Top=\"20\" Width=\"300\" "
             "Condition=\"1\"/>"
             "<TkboMasterData Name=\"MasterData1\" Height=\"20\" Left=\"0\" Top=\"60\" Width=\"300\" "
             "DataSet=\"Rows\" OnBeforePrint=\"DataBefore\"/>"
             "<TkboGroupFooter Name=\"GroupFooter1\" Height=\"20\" Left=\"0\" Top=\"100\" Width=\"300\"/>"),
         "", 1},
        {"TheCrossBandIsShownFromItsOwnVerticalBand",
         Template(
             "var n: Integer; done: Boolean;\n"
             "procedure VBefore(Sender: TkboComponent);\nbegin\n  n := n + 1;\n"
             "  if (n = 11) and not done then begin done := True; Engine.ShowBand(MasterData1); end;\n"
             "end;\nbegin\nend.",
             "<TkboUserDataSet Name=\"Sales\" RangeEnd=\"reCount\" RangeEndCount=\"3\" UserName=\"Sales\"/>"
             "<TkboUserDataSet Name=\"Months\" RangeEnd=\"reCount\" RangeEndCount=\"12\" "
             "UserName=\"Months\"/>",
             "<TkboHeader Name=\"VHeader1\" Height=\"300\" Left=\"0\" Top=\"0\" Width=\"100\" "
             "Vertical=\"1\"/>"
             "<TkboMasterData Name=\"VData1\" Height=\"300\" Left=\"100\" Top=\"0\" Width=\"60\" "
             "Vertical=\"1\" DataSet=\"Months\" OnBeforePrint=\"VBefore\"/>"
             "<TkboMasterData Name=\"MasterData1\" Height=\"20\" Left=\"0\" Top=\"80\" Width=\"0\" "
             "DataSet=\"Sales\">"
             "<TkboMemoView Name=\"RowName\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"18.9\" "
             "Text=\"row\"/>"
             "<TkboMemoView Name=\"Cell\" Left=\"100\" Top=\"0\" Width=\"60\" Height=\"18.9\" "
             "Text=\"[Line#]\"/></TkboMasterData>"),
         "Engine.ShowBand cannot show MasterData1 from the events of its own print", 0},
        // A band of the script's own, out of the template: what the engine
        // keeps of it outlives its print, while the script may free it.
        {"AKeptBlocksBandIsFreedAfterItsChainFailed",
         Template("var c, d: TkboChild; n: Integer;\n"
                  "procedure DBefore(Sender: TkboComponent); begin Engine.ShowBand(d); end;\n"
                  "procedure DataAfter(Sender: TkboComponent);\n"
                  "begin\n  n := n + 1;\n  if n = 2 then begin\n"
                  "  c := TkboChild.Create(nil); c.Height := 20; c.KeepChild := True;\n"
                  "  d := TkboChild.Create(nil); d.Height := 20; d.OnBeforePrint := 'DBefore';"
                  " c.Child := d;\n"
                  "  try Engine.ShowBand(c); except end;\n  c.Free; d.Free;\n  end;\nend;\nbegin\nend.",
                  kRows200, kHeaderChildBands),
         "", 2},
        // What the print code holds across an evaluation of the object's
        // own script code: its highlight, its display format, a barcode's
        // generator; and a control's widget in its own event.
        {"AHighlightIsFreedByItsOwnCondition", Regression("highlight_freed_by_its_own_condition"), "", 1},
        {"ADisplayFormatIsFreedByItsMemosExpression",
         Regression("display_format_freed_by_its_memo_expression"), "", 1},
        {"ABarcodesGeneratorIsReplacedByItsExpression",
         Regression("barcode_2d_generator_replaced_by_its_expression"), "", 1},
        {"AComboBoxIsFreedInItsOwnChangeEvent", Regression("combo_box_freed_in_its_own_change_event"), "", 1},
        // What the preview keeps from one mouse event to the next: the
        // view the mouse is over, which its own event frees with its band's
        // other objects.
        {"AViewClearsItsBandWhenTheMouseEntersIt",
         Template("procedure MEnter(Sender: TkboView; var Modified: Boolean);\n"
                  "begin\n  TkboComponent(Sender.Parent).Clear;\nend;\nbegin\nend.",
                  "",
                  "<TkboReportTitle Name=\"Title1\" Height=\"40\" Left=\"0\" Top=\"20\" Width=\"700\">"
                  "<TkboMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" Text=\"x\" "
                  "OnMouseEnter=\"MEnter\"/></TkboReportTitle>"),
         "", 1, 1},
        // A prepared page's objects are held by their page alone, and the
        // page by the preview's pages: a script that takes a view out of
        // its band, or puts the page into a band of its own and frees
        // that, would leave one held by nothing or freed under its holder.
        {"AViewTakesItselfOutOfItsBand", MouseEnterTemplate("Sender.Parent := nil;"), "", 1, 1},
        {"AViewTakesItsBandOutOfThePage", MouseEnterTemplate("TkboComponent(Sender.Parent).Parent := nil;"),
         "", 1, 1},
        // A list of a band's objects, kept past a Clear of the band: its
        // objects were made as the band was read, never named by the
        // script.
        {"AListOfABandsObjectsOutlivesThem",
         Template("var s: TMemoryStream; b: TkboReportTitle; l: TList; o: TObject;\n"
                  "begin\n  s := TMemoryStream.Create;\n  Title1.SaveToStream(s);\n  s.Position := 0;\n"
                  "  b := TkboReportTitle.Create(nil);\n  b.LoadFromStream(s);\n  l := b.Objects;\n"
                  "  b.Clear;\n  o := l.Items[1];\n  o.Free;\nend.",
                  "",
                  "<TkboReportTitle Name=\"Title1\" Height=\"40\" Left=\"0\" Top=\"20\" Width=\"700\">"
                  "<TkboMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\"/>"
                  "<TkboMemoView Name=\"Memo2\" Left=\"300\" Top=\"0\" Width=\"200\" Height=\"20\"/>"
                  "</TkboReportTitle>"),
         "Invalid object reference", 1},
        {"APreparedPageGoesIntoABandTheScriptFrees",
         MouseEnterTemplate("c := TkboChild.Create(nil);\n  TkboComponent(Sender.Page).Parent := c;\n"
                            "  c.Free;"),
         "", 1, 1},
    };
    // A report a script made, freed by its own main block through each
    // route while it is prepared: refused alike.
    for (TRow& row : SelfFreeRows()) rows.push_back(std::move(row));
    return rows;
  }

  void Load(const QString& xml) {
    TMemoryStream stream(xml.toUtf8());
    report->LoadFromStream(stream);
  }
  // What the template holds: every object's name with its parent's.
  QStringList Shape() const {
    QStringList shape;
    for (TkboComponent* c : report->AllObjects())
      shape << (c->Parent() ? c->Parent()->Name() : QString()) + u'/' + c->Name();
    return shape;
  }
};

TEST_P(EngineNestedFrees, PreparesSoundlyAndLeavesTheTemplateAsItWas) {
  const TRow row = Rows()[size_t(GetParam())];
  Load(row.Xml);
  report->EngineOptions()->SetUnattended(row.Unattended);
  const QStringList before = Shape();
  const bool done = report->PrepareReport();
  const std::string errors = report->Errors().Text().toStdString();
  if (*row.Error) {
    EXPECT_FALSE(done);
    EXPECT_NE(errors.find(row.Error), std::string::npos) << errors;
  } else {
    EXPECT_TRUE(done) << errors;
    EXPECT_GE(pages->Count(), row.MinPages);
  }
  // The preview's mouse goes over what was prepared, as a user's does: the
  // views' events may free what the preview keeps between events.
  EXPECT_GE(WalkPreviewMouse(*pages), row.MinViews);
  // The objects a run moves or copies for itself are back as they were.
  EXPECT_EQ(Shape(), before);
  // And it prepares again, the same way.
  EXPECT_EQ(report->PrepareReport(), done);
}

INSTANTIATE_TEST_SUITE_P(Templates, EngineNestedFrees,
                         ::testing::Range(0, int(EngineNestedFrees::Rows().size())),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return EngineNestedFrees::Rows()[size_t(row.param)].Name;
                         });

// A page that a subreport prints is printed as a subreport's page, whether
// the page still knows of the subreport or not (a second subreport took it
// and let it go).
TEST_F(EngineTest, ASubreportPrintsItsPageWhenThePageIsNotMarkedAsOne) {
  auto* title = AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), 0, 20);
  TkboReportPage* second = AddPage(QStringLiteral("Page2"));
  auto* band = AddBand<TkboMasterData>(second, QStringLiteral("Inner1"), 0, 20);
  band->SetRowCount(1);
  AddMemo(band, QStringLiteral("InnerMemo"), QStringLiteral("inner"));
  auto* first = Make<TkboSubreport>(title, QStringLiteral("Subreport1"));
  first->SetPage(second);
  auto* other = Make<TkboSubreport>(title, QStringLiteral("Subreport2"));
  other->SetPage(second);
  other->SetPage(nullptr);
  ASSERT_FALSE(second->IsSubReport());
  ASSERT_TRUE(Run()) << report->Errors().Text().toStdString();
  ASSERT_GE(pages->Count(), 1);
  EXPECT_NE(Output()[0].find("InnerMemo=inner"), std::string::npos) << Output()[0];
}

}  // namespace
