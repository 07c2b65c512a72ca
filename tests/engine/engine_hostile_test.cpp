// Hostile report scripts run through the real engine: nothing a script does
// under a run touches memory the run freed, an endless main block stops at
// Cancel, an unattended run shows no window and waits for nobody, reports
// showing copies of themselves stop at a depth, the scripts of a run share a
// memory budget, and what a script makes goes with it, first and silently.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "model/report/kboDialogForm.h"
#include "model/report/kboSubreport.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/kboPreviewInit.h"
#include "script/core/zq_ilimits.h"
#include "script/core/zq_iobjects.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/engine/engine_fixture.h"

namespace {

class EngineHostile : public EngineTest {
 public:
  // Master1 over three records of DS (a data set of the report), with Memo1
  // and Memo2 side by side; Script in PascalScript.
  void Build(const QString& script) {
    auto* ds = Make<TkboUserDataSet>(page, QStringLiteral("DS"));
    ds->SetUserName(QStringLiteral("DS"));
    ds->SetRangeEnd(reCount);
    ds->SetRangeEndCount(3);
    master = AddBand<TkboMasterData>(page, QStringLiteral("Master1"), 40, 20);
    master->SetDataSet(ds);
    AddMemo(master, QStringLiteral("Memo1"), QStringLiteral("one"));
    AddMemo(master, QStringLiteral("Memo2"), QStringLiteral("two"))->SetLeft(300);
    report->SetScriptLanguage(QStringLiteral("PascalScript"));
    report->GetScriptText()->SetText(script);
  }
  // Subreport1 on a new Title1 prints Page1 of another report, run before so
  // that its bands are connected: Other1 with the memo "other" and Other2,
  // a row each.
  kbo::Owned<TkboReport> PrintAnothersPage() {
    auto other = kbo::MakeOwned<TkboReport>(nullptr);
    auto* otherPage = Make<TkboReportPage>(other.get(), QStringLiteral("Page1"));
    otherPage->SetSizeAndDimensions(256, 210, 297);
    auto* otherBand = AddBand<TkboMasterData>(otherPage, QStringLiteral("Other1"), 0, 20);
    otherBand->SetRowCount(1);
    AddMemo(otherBand, QStringLiteral("OtherMemo"), QStringLiteral("other"));
    AddBand<TkboMasterData>(otherPage, QStringLiteral("Other2"), 40, 20)->SetRowCount(1);
    EXPECT_TRUE(other->Engine()->Run(false, true, nullptr));
    auto* title = AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), 0, 20);
    Make<TkboSubreport>(title, QStringLiteral("Subreport1"))->SetPage(otherPage);
    return other;
  }
  TkboReportComponent* Memo1() const {
    return kbo::As<TkboReportComponent>(report->FindObject(QStringLiteral("Memo1")));
  }
  // The errors of the last preparation, one line.
  std::string ErrorText() const { return Errors().join(u' ').toStdString(); }
  // The texts of the first prepared page's memos, in their order.
  QStringList FirstPageTexts() const {
    QStringList texts;
    for (TkboComponent* obj : pages->GetPage(0)->AllObjects())
      if (auto* memo = kbo::As<TkboCustomMemoView>(obj)) texts << memo->GetText().trimmed();
    return texts;
  }

  TkboMasterData* master = nullptr;
};

// A script may reach every file.
class TAllowEveryFile : public TzqFileAccessPolicy {
 public:
  bool Allows(const TzqScript*, const QString&, TzqFileAccessKind) override { return true; }
};

TEST_F(EngineHostile, AScriptCannotFreeOrReloadWhatTheRunHolds) {
  QTemporaryDir dir;
  const QString self = dir.filePath(QStringLiteral("self.kbt"));
  const struct {
    const char* Name;
    const char* Object;  // whose OnBeforePrint runs Body; empty: the main block
    const char* Body;
    const char* Error;
  } cases[] = {
      {"a memo frees itself", "Memo1", "Memo1.Free", "Memo1 cannot be freed while its report runs"},
      {"a memo frees its sibling", "Memo1", "Memo2.Free", "Memo2 cannot be freed while its report runs"},
      {"a band frees its data set", "Master1", "DS.Free", "DS cannot be freed while its report runs"},
      {"a band frees a data set the script made and gave it", "Master1", "Master1.DataSet := Made; Made.Free",
       "cannot be freed while its report runs"},
      {"a memo clears its band's sibling", "Memo1", "Memo2.Clear",
       "Memo2 cannot be cleared while its report runs"},
      {"a memo moves out of its band", "Memo1", "Memo1.Parent := Page1",
       "Memo1 cannot be moved while its report runs"},
      {"a band reloads the report as its own parent", "Master1", "Report.ParentReport := 'self.kbt'",
       "the parent report cannot change while the report runs"},
      {"the main block reloads the report as its own parent", "", "Report.ParentReport := 'self.kbt'",
       "the parent report cannot change while the report runs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    const bool inMain = !*c.Object;
    Build(QStringLiteral("var Made: TkboUserDataSet;\n"
                         "procedure Hostile(Sender: TObject);\nbegin\n  %1;\nend;\n"
                         "begin\n  Made := TkboUserDataSet.Create(nil);\n  %2\nend.")
              .arg(QLatin1String(c.Body), inMain ? QStringLiteral("Hostile(nil);") : QString()));
    report->SaveToFile(self);
    if (!inMain)
      kbo::As<TkboReportComponent>(report->FindObject(QLatin1String(c.Object)))->OnBeforePrint =
          QStringLiteral("Hostile");
    EXPECT_FALSE(report->PrepareReport());
    EXPECT_NE(ErrorText().find(c.Error), std::string::npos) << ErrorText();
    // The template is whole and prepares again.
    EXPECT_NE(report->FindObject(QStringLiteral("Memo1")), nullptr);
    EXPECT_NE(report->FindObject(QStringLiteral("Memo2")), nullptr);
    EXPECT_NE(report->FindObject(QStringLiteral("DS")), nullptr);
    EXPECT_TRUE(report->ParentReport().isEmpty());
    report->GetScriptText()->SetText(QStringLiteral("begin\nend."));
    for (TkboComponent* obj : report->AllObjects())
      if (auto* view = kbo::As<TkboReportComponent>(obj)) view->OnBeforePrint.clear();
    EXPECT_TRUE(report->PrepareReport()) << ErrorText();
    EXPECT_EQ(pages->Count(), 1);
  }
}

TEST_F(EngineHostile, AScriptCannotFreeWhatTheEngineHoldsOutsideTheReport) {
  // Title1's OnAfterPrint prints a band B of the script's own, holding the
  // memo M; the Hostile handler of one of them pulls something the engine
  // holds from under it. B's owner may be a form F, or the page P of a
  // report R the script made.
  const struct {
    const char* Name;
    const char* Holder;   // B's owner
    const char* Handler;  // whose OnBeforePrint runs Body
    const char* Body;
    const char* Error;
  } cases[] = {
      {"the band frees itself", "nil", "B", "B.Free", "TkboChild cannot be freed while its report runs"},
      {"the memo frees itself", "nil", "M", "M.Free", "TkboMemoView cannot be freed while its report runs"},
      {"the memo frees its band", "nil", "M", "B.Free", "TkboChild cannot be freed while its report runs"},
      {"the band clears itself", "nil", "B", "B.Clear", "TkboChild cannot be cleared while its report runs"},
      {"the band takes another's state", "nil", "B", "B.Assign(Title1)",
       "TkboChild cannot be reloaded while its report runs"},
      {"the memo leaves its band", "nil", "M", "M.Parent := nil",
       "TkboMemoView cannot be moved while its report runs"},
      {"the band's owner is freed", "F", "B", "F.Free", "TForm cannot be freed while its report runs"},
      {"the band's page is freed", "P", "M", "P.Free",
       "TkboReportPage cannot be freed while its report runs"},
      {"the band's report is freed", "P", "M", "R.Free", "TkboReport cannot be freed while its report runs"},
      {"the band's report reads a parent", "P", "B", "R.ParentReport := 'x.kbt'",
       "the parent report cannot change while the report runs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    Build(QStringLiteral(
              "var F: TForm; R: TkboReport; P: TkboReportPage; B: TkboChild; M: TkboMemoView;\n"
              "procedure Hostile(Sender: TkboComponent);\nbegin\n  %1;\nend;\n"
              "procedure TitleAfter(Sender: TkboComponent);\nbegin\n"
              "  F := TForm.Create(nil); R := TkboReport.Create(nil); P := TkboReportPage.Create(R);\n"
              "  B := TkboChild.Create(%2); B.Height := 20;\n"
              "  M := TkboMemoView.Create(B); M.Parent := B; M.SetBounds(0, 0, 200, 18);\n"
              "  %3.OnBeforePrint := 'Hostile';\n"
              "  Engine.ShowBand(B);\nend;\n"
              "begin\nend.")
              .arg(QLatin1String(c.Body), QLatin1String(c.Holder), QLatin1String(c.Handler)));
    AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), 0, 20)->OnAfterPrint =
        QStringLiteral("TitleAfter");
    EXPECT_FALSE(report->PrepareReport());
    EXPECT_NE(ErrorText().find(c.Error), std::string::npos) << ErrorText();
    // Whatever the script made goes with the report; the sanitizers see to
    // it that nothing was used after its end.
    report.reset();
  }
}

// A form closed to free itself (caFree) goes once the event is over, from
// the event loop, whichever loop that is (here the script's own). One that
// owns what the run holds (the data set it walks, a view of the report, a
// band it prints) waits, as a script's free of it is refused, and goes once
// the run lets go: the run prints all its records.
TEST_F(EngineHostile, AFormClosedToFreeItselfWaitsForTheRunThatHoldsWhatItOwns) {
  const struct {
    const char* Name;
    const char* Made;
  } cases[] = {
      {"the data set",
       "DS2 := TkboUserDataSet.Create(F); DS2.RangeEnd := reCount; DS2.RangeEndCount := 3;"
       " Master1.DataSet := DS2;"},
      {"a view of the band",
       "M := TkboMemoView.Create(F); M.Parent := Master1; M.SetBounds(0, 30, 200, 18);"
       " M.Text := 'mine';"},
      {"a band of the report", "B := TkboReportSummary.Create(F); B.Parent := Page1; B.Height := 20;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    QStringList notes;
    report->AddFunction("procedure Note(Text: String)");
    report->OnUserFunction = [&notes](const QString&, Variant& params) {
      notes << VarArrayGet(params, {0}).AsString();
      return Variant();
    };
    Build(QStringLiteral(
              "var F: TForm; DS2: TkboUserDataSet; B: TkboReportSummary; M: TkboMemoView; n: Integer;\n"
              "procedure FClose(Sender: TObject; var Action: TCloseAction);\n"
              "begin\n  Action := caFree;\nend;\n"
              "procedure FDestroy(Sender: TObject);\nbegin\n  Note('freed');\nend;\n"
              "procedure MasterBefore(Sender: TkboComponent);\nbegin\n  n := n + 1;\n"
              "  Note('record');\n  if n = 1 then begin F.Close; Application.ProcessMessages; end;\nend;\n"
              "begin\n  F := TForm.Create(nil); F.OnClose := 'FClose'; F.OnDestroy := 'FDestroy';"
              " F.Show;\n  %1\nend.")
              .arg(QLatin1String(c.Made)));
    master->OnBeforePrint = QStringLiteral("MasterBefore");
    EXPECT_TRUE(report->PrepareReport()) << ErrorText();
    EXPECT_TRUE(notes.join(u' ').startsWith(QLatin1String("record record record")))
        << notes.join(u' ').toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(notes.join(u' ').toStdString(), "record record record freed");
    report.reset();
  }
}

TEST_F(EngineHostile, AScriptFreesItsBandOnceTheEngineLetGoOfIt) {
  // Master1 keeps its child with it, so that from its second record on a
  // new page moves a kept block, asking what the current band is; the
  // script's band printed meanwhile is gone by then.
  Build(
      QStringLiteral("var B: TkboChild; M: TkboMemoView;\n"
                     "procedure MasterAfter(Sender: TkboComponent);\nbegin\n"
                     "  B := TkboChild.Create(nil); B.Height := 20;\n"
                     "  M := TkboMemoView.Create(B); M.Parent := B; M.SetBounds(0, 0, 200, 18);\n"
                     "  M.Text := 'mine';\n"
                     "  Engine.ShowBand(B);\n  B.Free;\n  Engine.NewPage;\nend;\n"
                     "begin\nend."));
  master->SetKeepChild(true);
  master->OnAfterPrint = QStringLiteral("MasterAfter");
  ASSERT_TRUE(report->PrepareReport()) << ErrorText();
  // The band printed with the first record, before the page it asked for.
  ASSERT_GT(pages->Count(), 0);
  EXPECT_EQ(FirstPageTexts().join(u' '), QStringLiteral("one two mine"));
}

// A memo holds no object of its own: taking another's state frees nothing
// the run holds, and it prints what it took.
TEST_F(EngineHostile, AMemoTakesAnothersStateWhileItsReportRuns) {
  Build(
      QStringLiteral("procedure MemoBefore(Sender: TkboComponent);\nbegin\n  Memo1.Assign(Memo2);\nend;\n"
                     "begin\nend."));
  kbo::As<TkboReportComponent>(report->FindObject(QStringLiteral("Memo1")))->OnBeforePrint =
      QStringLiteral("MemoBefore");
  ASSERT_TRUE(report->PrepareReport()) << ErrorText();
  ASSERT_GT(pages->Count(), 0);
  const QStringList texts = FirstPageTexts();
  EXPECT_TRUE(texts.startsWith(QStringLiteral("two"))) << texts.join(u' ').toStdString();
}

TEST_F(EngineHostile, AScriptCannotFreeThePageOfAnotherReportASubreportPrints) {
  // Other1's OnBeforePrint on another report's page (run by this report's
  // script) frees what the engine prints.
  const struct {
    const char* Name;
    const char* Body;
    const char* Error;
  } cases[] = {
      {"the page is freed", "Sender.Parent.Free", "Page1 cannot be freed while its report runs"},
      {"the page is cleared", "Sender.Parent.Clear", "Page1 cannot be cleared while its report runs"},
      {"the band is freed", "Sender.Free", "Other1 cannot be freed while its report runs"},
      {"the band still to print is freed", "Sender.Parent.FindObject('Other2').Free",
       "Other2 cannot be freed while its report runs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    Build(QStringLiteral("procedure Hostile(Sender: TkboComponent);\nbegin\n  %1;\nend;\nbegin\nend.")
              .arg(QLatin1String(c.Body)));
    const kbo::Owned<TkboReport> other = PrintAnothersPage();
    kbo::As<TkboBand>(other->FindObject(QStringLiteral("Other1")))->OnBeforePrint = QStringLiteral("Hostile");
    EXPECT_FALSE(report->PrepareReport());
    EXPECT_NE(ErrorText().find(c.Error), std::string::npos) << ErrorText();
    report.reset();
  }
}

TEST_F(EngineHostile, AScriptCannotFreeADataSetTheEngineWalksThroughItsOwner) {
  // The second print of a band frees the owner of the data set that one of
  // the run's loops walks: the report's, the page's, Master1's or that of
  // its detail band, which frees it.
  const char* const owners[] = {"TComponent", "TkboReport", "TForm", "TkboMemoView"};
  const char* const walkers[] = {"Report", "Page1", "Master1", "Detail1"};
  for (const char* owner : owners)
    for (const char* walker : walkers) {
      SCOPED_TRACE(std::string(owner) + " owns the data set of " + walker);
      const bool detail = walker == std::string("Detail1");
      SetUp();
      Build(QStringLiteral("var DS2: TkboUserDataSet; O: %1; n: Integer;\n"
                           "procedure BandBefore(Sender: TkboComponent);\n"
                           "begin n := n + 1; if n = 2 then O.Free; end;\n"
                           "begin\n  O := %1.Create(nil); DS2 := TkboUserDataSet.Create(O);\n"
                           "  DS2.RangeEnd := reCount; DS2.RangeEndCount := 5; %2.DataSet := DS2;\nend.")
                .arg(QLatin1String(owner), QLatin1String(walker)));
      auto* detailBand = AddBand<TkboDetailData>(page, QStringLiteral("Detail1"), 70, 20);
      // Between two records of Master1 its detail walks no data set.
      (detail ? static_cast<TkboBand*>(detailBand) : master)->OnBeforePrint = QStringLiteral("BandBefore");
      EXPECT_FALSE(report->PrepareReport());
      EXPECT_NE(ErrorText().find(std::string(owner) + " cannot be freed while its report runs"),
                std::string::npos)
          << ErrorText();
      report.reset();
    }
}

TEST_F(EngineHostile, AGroupedBandWalksItsDataSetWhenAScriptTakesItAway) {
  Build(QStringLiteral(
      "procedure MasterBefore(Sender: TkboComponent);\nbegin\n  Master1.DataSet := nil;\nend;\n"
      "begin\nend."));
  auto* group = AddBand<TkboGroupHeader>(page, QStringLiteral("Group1"), 10, 20);
  group->Condition = QStringLiteral("Line");
  master->OnBeforePrint = QStringLiteral("MasterBefore");
  ASSERT_TRUE(report->PrepareReport()) << ErrorText();
  EXPECT_EQ(Tops(0, QStringLiteral("Master1")).size(), 3u);
}

// Re-entering the engine from the events of what it prints nests a level
// deeper each time, with no end of its own; a band cannot be shown from the
// events of its own print.
TEST_F(EngineHostile, EngineCallsFromWhatTheEnginePrintsNestOnlySoDeep) {
  const struct {
    const char* Name;
    const char* Band;  // a band of that class at the top runs Body before it prints
    const char* Body;
    const char* Error;
  } cases[] = {
      {"a page header asks for a new page", "TkboPageHeader", "Engine.NewPage",
       "Engine.NewPage is called from the events of what the engine prints, more than 32 levels deep"},
      {"a page footer asks for a new page", "TkboPageFooter", "Engine.NewPage",
       "Engine.NewPage is called from the events of what the engine prints, more than 32 levels deep"},
      {"a column footer asks for a new column", "TkboColumnFooter", "Engine.NewColumn",
       "Engine.NewColumn is called from the events of what the engine prints, more than 32 levels deep"},
      {"a band shows itself", "TkboChild", "Engine.ShowBand(Sender)",
       "Engine.ShowBand cannot show Band1 from the events of its own print"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    Build(QStringLiteral("procedure Again(Sender: TkboBand);\nbegin\n  %1;\nend;\n"
                         "procedure Show(Sender: TkboComponent);\nbegin\n  Engine.ShowBand(Band1);\nend;\n"
                         "begin\nend.")
              .arg(QLatin1String(c.Body)));
    auto* band = kbo::As<TkboBand>(kbo::FindClass(QLatin1String(c.Band)).Create(page));
    band->SetName(QStringLiteral("Band1"));
    band->SetBounds(0, 0, 718, 20);
    band->OnBeforePrint = QStringLiteral("Again");
    // A child band prints when a script shows it.
    if (kbo::As<TkboChild>(band)) master->OnAfterPrint = QStringLiteral("Show");
    EXPECT_FALSE(report->PrepareReport());
    EXPECT_NE(ErrorText().find(c.Error), std::string::npos) << ErrorText();
  }
}

// Every event of a run, every object a script reaches then, every way to
// let an object go: the run refuses with a script error or stays sound (the
// sanitizers watch over the second). The report walks its own data set, the
// page and the bands theirs, each made by the script and owned by an object
// of another kind.
namespace table {

struct TEvent {
  const char* Name;
  void (*Set)(EngineHostile& t, const QString& handler);
};
const TEvent kEvents[] = {
    {"ReportStart", [](EngineHostile& t, const QString& h) { t.report->OnStartReport = h; }},
    {"PageStart", [](EngineHostile& t, const QString& h) { t.page->OnBeforePrint = h; }},
    {"BandBeforePrint", [](EngineHostile& t, const QString& h) { t.master->OnBeforePrint = h; }},
    {"BandAfterPrint", [](EngineHostile& t, const QString& h) { t.master->OnAfterPrint = h; }},
    {"AfterData", [](EngineHostile& t, const QString& h) { t.Memo1()->OnAfterData = h; }},
    {"PageEnd", [](EngineHostile& t, const QString& h) { t.page->OnAfterPrint = h; }},
    {"ReportEnd", [](EngineHostile& t, const QString& h) { t.report->OnStopReport = h; }},
    {"MemoBeforePrint", [](EngineHostile& t, const QString& h) { t.Memo1()->OnBeforePrint = h; }},
};

// What a way needs of the object: a component of a report has a parent and
// contents, and a report a file.
enum TKind { kAny = 0, kReportObject = 1, kReport = 2 };
struct TObjectRow {
  const char* Name;  // a variable of the script or an object of the report
  const char* Class;
  int Kind;
};
const TObjectRow kObjects[] = {
    {"Report", "TkboReport", kReportObject | kReport},
    {"Page1", "TkboReportPage", kReportObject},
    {"Group1", "TkboGroupHeader", kReportObject},
    {"Master1", "TkboMasterData", kReportObject},
    {"Detail1", "TkboDetailData", kReportObject},
    {"Memo1", "TkboMemoView", kReportObject},
    {"RDS", "TkboUserDataSet", kAny},
    {"PDS", "TkboUserDataSet", kAny},
    {"MDS", "TkboUserDataSet", kAny},
    {"DDS", "TkboUserDataSet", kAny},
    {"O", "TComponent", kAny},
    {"F", "TForm", kAny},
    {"R", "TkboReport", kReportObject | kReport},
    {"V", "TkboMemoView", kReportObject},
};

// {X} stands for the object, {C} for its class. No script member changes an
// owner: a component's Owner is read only.
struct TWay {
  const char* Name;
  const char* Body;
  int Needs;
};
const TWay kWays[] = {
    {"Free", "{X}.Free", kAny},
    {"OwnerFree", "{X}.Owner.Free", kAny},
    {"ParentFree", "{X}.Parent.Free", kReportObject},
    {"Clear", "{X}.Clear", kReportObject},
    {"Assign", "{X}.Assign({C}.Create(nil))", kAny},
    {"LoadFromStream",
     "S := TMemoryStream.Create; {X}.SaveToStream(S); S.Position := 0; {X}.LoadFromStream(S)", kReportObject},
    {"LoadFromFile", "{X}.LoadFromFile(Path)", kReport},
    {"ParentNil", "{X}.Parent := nil", kReportObject},
};

}  // namespace table

class EngineHostileTable : public EngineHostile,
                           public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EngineHostileTable, ARunRefusesOrStaysSound) {
  using namespace table;
  const TEvent& event = kEvents[std::get<0>(GetParam())];
  const TObjectRow& object = kObjects[std::get<1>(GetParam())];
  TAllowEveryFile everyFile;
  const TzqFileAccessInstallation installed(&everyFile);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("other.kbt"));
  for (const TWay& way : kWays) {
    if ((way.Needs & object.Kind) != way.Needs) continue;
    SCOPED_TRACE(way.Name);
    SetUp();
    const QString body = QString::fromLatin1(way.Body)
                             .replace(QLatin1String("{X}"), QLatin1String(object.Name))
                             .replace(QLatin1String("{C}"), QLatin1String(object.Class));
    Build(
        QStringLiteral("var O: TComponent; F: TForm; R: TkboReport; V: TkboMemoView; S: TMemoryStream;\n"
                       "  RDS, PDS, MDS, DDS: TkboUserDataSet; Done: Boolean; Path: String;\n"
                       "function Made(AOwner: TComponent; Count: Integer): TkboUserDataSet;\nbegin\n"
                       "  Result := TkboUserDataSet.Create(AOwner);\n"
                       "  Result.RangeEnd := reCount; Result.RangeEndCount := Count;\nend;\n"
                       "procedure Hostile(Sender: TObject);\nbegin\n"
                       "  if Done then Exit;\n  Done := True;\n  %1;\nend;\n"
                       "begin\n  Path := '%2';\n"
                       "  O := TComponent.Create(nil); F := TForm.Create(nil); R := TkboReport.Create(nil);\n"
                       "  V := TkboMemoView.Create(nil);\n"
                       "  RDS := Made(O, 1); PDS := Made(F, 1); MDS := Made(R, 2); DDS := Made(V, 2);\n"
                       "  Report.DataSet := RDS; Page1.DataSet := PDS; Master1.DataSet := MDS;\n"
                       "  Detail1.DataSet := DDS;\nend.")
            .arg(body, path));
    auto* group = AddBand<TkboGroupHeader>(page, QStringLiteral("Group1"), 10, 20);
    group->Condition = QStringLiteral("Get('Line') div 2");
    AddBand<TkboDetailData>(page, QStringLiteral("Detail1"), 70, 20);
    if (way.Needs & kReport) report->SaveToFile(path);
    event.Set(*this, QStringLiteral("Hostile"));
    if (!report->PrepareReport()) {
      EXPECT_FALSE(ErrorText().empty());
    }
    // What the script made goes with the report, after the run.
    report.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEventObjectAndWay, EngineHostileTable,
                         ::testing::Combine(::testing::Range(0, int(std::size(table::kEvents))),
                                            ::testing::Range(0, int(std::size(table::kObjects)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& row) {
                           return std::string(table::kEvents[std::get<0>(row.param)].Name) + "_" +
                                  table::kObjects[std::get<1>(row.param)].Name;
                         });

TEST_F(EngineHostile, ASubreportPrintsThePageOfAnotherReportAsItStandsNow) {
  // The script frees a band of the other report's page, outside any run,
  // before this run prints the page.
  Build(QStringLiteral("begin\n  Subreport1.Page.FindObject('Other2').Free;\nend."));
  const kbo::Owned<TkboReport> other = PrintAnothersPage();
  ASSERT_TRUE(report->PrepareReport()) << ErrorText();
  EXPECT_TRUE(FirstPageTexts().contains(QStringLiteral("other")));
}

TEST_F(EngineHostile, WhatAScriptLeavesGoesFirstAndRunsNoScript) {
  // A form the script made and kept, whose OnDestroy would run Body.
  const struct {
    const char* Name;
    const char* Body;
  } cases[] = {
      {"a handler that raises", "RaiseException('bye')"},
      {"a handler that saves the report", "S := TMemoryStream.Create; Report.SaveToStream(S); S.Free"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    int calls = 0;
    report->AddFunction("procedure Note(Text: String)");
    report->OnUserFunction = [&calls](const QString&, Variant&) {
      ++calls;
      return Variant();
    };
    Build(QStringLiteral("var F: TForm; S: TMemoryStream;\n"
                         "procedure Bye(Sender: TObject);\nbegin\n  Note('bye');\n  %1;\nend;\n"
                         "begin\n  F := TForm.Create(nil);\n  F.OnDestroy := 'Bye';\nend.")
              .arg(QLatin1String(c.Body)));
    ASSERT_TRUE(report->PrepareReport()) << ErrorText();
    const Variant form = report->Script()->FindLocal("F")->GetValue();
    ASSERT_NE(zqFindObject(form), nullptr);
    report.reset();
    EXPECT_EQ(zqFindObject(form), nullptr);
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(EngineHostile, CancelStopsAnEndlessMainBlock) {
  Build(QStringLiteral("begin\n  while True do ;\nend."));
  // The Cancel button's click, as the window's event loop delivers it.
  QTimer::singleShot(100, [this] { report->SetTerminated(true); });
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(report->PrepareReport());
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_TRUE(report->Terminated());
  EXPECT_EQ(pages->Count(), 0);
}

TEST_F(EngineHostile, AnUnattendedRunShowsNoWindowAndWaitsForNobody) {
  int modal = 0;
  dialogs.OnShowModal = [&modal](QDialog&) {
    ++modal;
    return int(mrOk);
  };
  const struct {
    const char* Name;
    const char* Main;
    const char* Noted;  // what the script noted after the call
  } cases[] = {
      {"ShowMessage", "ShowMessage('hello'); Note('shown')", "shown"},
      {"a script form's ShowModal",
       "F := TForm.Create(nil); try Note(IntToStr(F.ShowModal)) finally F.Free end", "2"},
      {"a dialog page's ShowModal", "Note(IntToStr(Dialog1.ShowModal))", "2"},
      {"a dialog page before the run", "Note('run')", "run"},
      {"the report's own error box", "Note('error'); Note(IntToStr(1 div Zero))", "error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    modal = 0;
    dialogs.Messages.clear();
    QString noted;
    report->AddFunction("procedure Note(Text: String)");
    report->OnUserFunction = [&noted](const QString&, Variant& params) {
      noted = VarArrayGet(params, {0}).AsString();
      return Variant();
    };
    Build(QStringLiteral("var F: TForm; Zero: Integer;\nbegin\n  %1;\nend.").arg(QLatin1String(c.Main)));
    auto* dialog = Make<TkboDialogPage>(report.get(), QStringLiteral("Dialog1"));
    new QLineEdit(dialog->Form());
    report->EngineOptions()->SetUnattended(true);
    // The dialog page is answered as cancelled: the run stops before its pages.
    EXPECT_FALSE(report->PrepareReport());
    EXPECT_EQ(noted, c.Noted);
    EXPECT_EQ(modal, 0);
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(pages->Count(), 0);
  }
}

TEST_F(EngineHostile, AReportShowingCopiesOfItselfStopsAtADepthAndStaysUnattended) {
  // With the preview windows there, a copy could show one.
  kbo::InitPreview();
  const kbo::ScopeGuard done([] { kbo::DonePreview(); });
  TAllowEveryFile everyFile;
  const TzqFileAccessInstallation installed(&everyFile);
  QTemporaryDir dir;
  const QString self = dir.filePath(QStringLiteral("self.kbt"));
  int modal = 0;
  dialogs.OnShowModal = [&modal](QDialog&) {
    ++modal;
    return int(mrOk);
  };
  const auto windows = [] {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) count += w->isVisible();
    return count;
  };
  const struct {
    const char* Name;
    const char* Preview;  // what the script sets of the copy's preview
  } cases[] = {{"a modal preview", ""}, {"a preview not modal", "R.PreviewOptions.Modal := False;"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    dialogs.Messages.clear();
    Build(QStringLiteral("var R: TkboReport;\nbegin\n  R := TkboReport.Create(nil);\n"
                         "  R.LoadFromFile('%1');\n  %2\n  R.ShowReport;\nend.")
              .arg(self, QLatin1String(c.Preview)));
    report->SaveToFile(self);
    report->EngineOptions()->SetUnattended(true);
    const int before = windows();
    QElapsedTimer clock;
    clock.start();
    // Each copy is prepared at once inside its caller's script, down to the
    // copy past the deepest nesting, whose error reaches the first run.
    EXPECT_FALSE(report->PrepareReport());
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_NE(ErrorText().find("nest deeper than 10"), std::string::npos) << ErrorText();
    // Unattended like the first, no copy showed a window or asked anything.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(windows(), before);
    EXPECT_EQ(modal, 0);
    EXPECT_TRUE(dialogs.Messages.empty());
  }
}

TEST_F(EngineHostile, TheScriptsOfARunShareAMemoryBudget) {
  const TzqScriptLimits saved = zqScriptLimits();
  const kbo::ScopeGuard restore([saved] { zqScriptLimits() = saved; });
  zqScriptLimits().RunBytes = int64_t(48) << 20;
  // Four megabytes at a time, each kept, until the budget answers; the run
  // goes on once the script has let go of them.
  Build(
      QStringLiteral("var V: Variant; S, Caught: String; i, Kept: Integer;\n"
                     "begin\n"
                     "  S := 'x'; SetLength(S, 4000000);\n"
                     "  V := VarArrayCreate([0, 99], 12);\n"
                     "  try\n"
                     "    for i := 0 to 99 do begin V[i] := S + IntToStr(i); Kept := i + 1; end;\n"
                     "  except\n"
                     "    Caught := ExceptionMessage;\n"
                     "  end;\n"
                     "  V := 0;\n"
                     "  Memo1.Text := Caught;\n"
                     "end."));
  ASSERT_TRUE(report->PrepareReport()) << ErrorText();
  const int kept = report->Script()->FindLocal("Kept")->GetValue().AsInteger();
  EXPECT_GE(kept, 2);
  EXPECT_LT(kept, 12);
  EXPECT_TRUE(report->Script()->FindLocal("Caught")->GetValue().AsString().startsWith(
      QLatin1String("The scripts of this run would hold")));
  // Outside a run a script has no such budget.
  EXPECT_NO_THROW(zqCheckRunMemory(int64_t(1) << 40));
}

TEST_F(EngineHostile, WhatAScriptMadeAndKeptGoesWithTheScript) {
  Build(
      QStringLiteral("var L: TStringList; M: TkboMemoView;\n"
                     "begin\n  L := TStringList.Create; L.Add('kept');\n"
                     "  M := TkboMemoView.Create(Master1);\nend."));
  ASSERT_TRUE(report->PrepareScript()) << ErrorText();
  report->Script()->Execute();
  const Variant list = report->Script()->FindLocal("L")->GetValue();
  const Variant memo = report->Script()->FindLocal("M")->GetValue();
  ASSERT_NE(zqFindObject(list), nullptr);
  ASSERT_NE(zqFindObject(memo), nullptr);
  // Gone with the report's script; the memo with the report that holds it.
  report.reset();
  EXPECT_EQ(zqFindObject(list), nullptr);
  EXPECT_EQ(zqFindObject(memo), nullptr);
}

}  // namespace
