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
  // Subreport1 on Title1 prints Page1 of another report, run before so that
  // its bands Other1 and Other2 print a row each; Other1's OnBeforePrint (run by this
  // report's script) frees what the engine prints.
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
    auto other = kbo::MakeOwned<TkboReport>(nullptr);
    auto* otherPage = Make<TkboReportPage>(other.get(), QStringLiteral("Page1"));
    otherPage->SetSizeAndDimensions(256, 210, 297);
    auto* otherBand = AddBand<TkboMasterData>(otherPage, QStringLiteral("Other1"), 0, 20);
    otherBand->SetRowCount(1);
    AddMemo(otherBand, QStringLiteral("OtherMemo"), QStringLiteral("other"));
    AddBand<TkboMasterData>(otherPage, QStringLiteral("Other2"), 40, 20)->SetRowCount(1);
    // Its engine's run, which leaves the page's bands connected.
    ASSERT_TRUE(other->Engine()->Run(false, true, nullptr));
    Build(QStringLiteral("procedure Hostile(Sender: TkboComponent);\nbegin\n  %1;\nend;\nbegin\nend.")
              .arg(QLatin1String(c.Body)));
    auto* title = AddBand<TkboReportTitle>(page, QStringLiteral("Title1"), 0, 20);
    Make<TkboSubreport>(title, QStringLiteral("Subreport1"))->SetPage(otherPage);
    otherBand->OnBeforePrint = QStringLiteral("Hostile");
    EXPECT_FALSE(report->PrepareReport());
    EXPECT_NE(ErrorText().find(c.Error), std::string::npos) << ErrorText();
    report.reset();
  }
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
