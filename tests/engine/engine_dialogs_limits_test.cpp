// Dialog pages before a run, the report script's OnRunDialogs in each
// language, the page limit, and Cancel reaching a run through the events it
// processes.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "model/report/kboDialogForm.h"
#include "tests/engine/engine_fixture.h"
#include "tests/exception_message.h"

namespace {

// The line edit is a child of the form, which deletes it. It is what gives the page a control;
// without one the run passes the page over.
TkboDialogPage* AddDialog(TkboReport* report, const QString& name, bool withControl) {
  auto* dialog = EngineTest::Make<TkboDialogPage>(report, name);
  if (withControl) new QLineEdit(dialog->Form());
  return dialog;
}

}  // namespace

// Answers holds one result for each dialog expected to show, taken from the front. Of the results
// tried just mrCancel stops the run, while mrYes goes on like mrOk; a stopped run returns false
// with no page prepared.
TEST_F(EngineTest, DialogPagesAreShownInOrderAndCancelStopsTheRun) {
  struct Case {
    const char* Name;
    std::vector<int> Answers;
    QStringList Shown;
    bool Result;
    int Pages;
  };
  const Case cases[] = {
      {"both accepted", {mrOk, mrOk}, {"Dialog1", "Dialog3"}, true, 1},
      {"any other result goes on", {mrYes, mrOk}, {"Dialog1", "Dialog3"}, true, 1},
      {"the first cancelled: the last is not shown", {mrCancel}, {"Dialog1"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    AddBand<TkboReportTitle>(page, "Title1", 0, 20);
    AddDialog(report.get(), "Dialog1", true);
    AddDialog(report.get(), "Dialog2", false);  // no controls: skipped
    AddDialog(report.get(), "Dialog3", true);
    AddDialog(report.get(), "Dialog4", true)->SetVisible(false);
    QStringList shown;
    std::vector<int> answers = c.Answers;
    dialogs.OnShowModal = [&](QDialog& d) {
      // The cast relies on the run handing over the dialog page's own form, which leads back to
      // the page and its name.
      shown << static_cast<TkboDialogForm&>(d).Page()->Name();
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    };
    report->OnStopReport = QStringLiteral("Stop");
    EXPECT_EQ(Run(), c.Result);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(pages->Count(), c.Pages);
    EXPECT_FALSE(engine->Running());
  }
}

// PreparePage adds to the pages of the first run, so their count goes from 1 to 2 while the dialog
// counter stays at 1.
TEST_F(EngineTest, PreparingOnePageAgainShowsNoDialog) {
  AddBand<TkboReportTitle>(page, "Title1", 0, 20);
  AddDialog(report.get(), "Dialog1", true);
  int shown = 0;
  dialogs.OnShowModal = [&](QDialog&) { return ++shown, int(mrOk); };
  EXPECT_TRUE(Run());
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(report->PreparePage(page));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(pages->Count(), 2);
}

// A named OnRunDialogs takes the place of showing the dialogs: Dialog1 has a control and would be
// shown, yet the counter stays 0 for both procedures. Go leaves its argument alone and the run
// goes on, so the argument comes in as true.
TEST_F(EngineTest, OnRunDialogsDecidesInEachScriptLanguage) {
  struct Case {
    const char *Language, *Script;
  };
  // Go shows nothing and lets the run go on; Stop cancels it.
  const Case cases[] = {
      {"PascalScript",
       "procedure Go(var Result: Boolean);\nbegin\nend;\n"
       "procedure Stop(var Result: Boolean);\nbegin\n  Result := False;\nend;\nbegin\nend."},
      {"C++Script", "void Go(bool &Result) { }\nvoid Stop(bool &Result) { Result = false; }\n{\n}"},
      {"BasicScript", "Sub Go(ByRef Result)\nEnd Sub\nSub Stop(ByRef Result)\n  Result = False\nEnd Sub\n"},
      {"JScript", "function Go(&Answer) { }\nfunction Stop(&Answer) { Answer = false; }\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    for (const char* procedure : {"Go", "Stop"}) {
      SCOPED_TRACE(procedure);
      SetUp();
      AddBand<TkboReportTitle>(page, "Title1", 0, 20);
      AddDialog(report.get(), "Dialog1", true);
      int shown = 0;
      dialogs.OnShowModal = [&](QDialog&) { return ++shown, int(mrOk); };
      report->SetScriptLanguage(QString::fromLatin1(c.Language));
      report->GetScriptText()->SetText(QString::fromLatin1(c.Script));
      ASSERT_TRUE(report->PrepareScript()) << report->Errors().Text().toStdString();
      report->OnRunDialogs = QString::fromLatin1(procedure);
      const bool go = QLatin1String(procedure) == QLatin1String("Go");
      EXPECT_EQ(Run(), go);
      EXPECT_EQ(shown, 0);
      EXPECT_EQ(pages->Count(), go ? 1 : 0);
    }
  }
}

// Each case would go on far past the limit, so the exception is what ends the run. The 50 pages
// made before it are kept, and the engine no longer counts as running although the run was left by
// an exception.
TEST_F(EngineTest, ARunWithoutEndStopsAtThePageLimit) {
  struct Case {
    const char* Name;
    std::function<void(EngineTest&)> Setup;
  };
  const Case cases[] = {
      {"a page dataset that never ends", [](EngineTest& t) { t.page->SetDataSet(t.AddDataSet("DS", -1)); }},
      {"a report dataset that never ends",
       [](EngineTest& t) { t.report->SetDataSet(t.AddDataSet("DS", -1)); }},
      {"a huge PageCount", [](EngineTest& t) { t.page->SetPageCount(1000000000); }},
      {"a manual build adding pages without end",
       [](EngineTest& t) {
         t.report->OnManualBuild = [&t](TkboPage*) {
           // The loop has no exit of its own: the exception thrown at the limit leaves it.
           for (;;) t.engine->NewPage();
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    // Read before the lower limit is set, as it is the default of a new report.
    EXPECT_EQ(report->EngineOptions()->MaxPages(), 100000);
    report->EngineOptions()->SetMaxPages(50);
    AddBand<TkboPageHeader>(page, "Header1", 0, 20);
    c.Setup(*this);
    EXPECT_EQ(MessageOf<EkboEngineError>([&] { Run(); }),
              "The report was stopped at 50 pages, the most a report may have");
    EXPECT_EQ(pages->Count(), 50);
    EXPECT_FALSE(engine->Running());
  }
}

TEST_F(EngineTest, CancelThroughTheProcessedEventsStopsARunWithoutEnd) {
  struct Case {
    const char* Name;
    std::function<void(EngineTest&)> Setup;
  };
  const Case cases[] = {
      {"a page dataset that never ends", [](EngineTest& t) { t.page->SetDataSet(t.AddDataSet("DS", -1)); }},
      {"a huge PageCount", [](EngineTest& t) { t.page->SetPageCount(1000000000); }},
      // Nothing prints, so no page is added: the records alone keep the
      // events going.
      {"a dataset without end and nothing to print",
       [](EngineTest& t) {
         t.page->SetDataSet(t.AddDataSet("DS", -1));
         t.page->PrintIfEmpty = false;
       }},
      // Rows of no height never fill a page; the records keep the events going.
      {"a master band of no height over records without end",
       [](EngineTest& t) {
         t.AddBand<TkboMasterData>(t.page, "Master1", 40, 0)->SetDataSet(t.AddDataSet("DS", -1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    AddBand<TkboPageHeader>(page, "Header1", 0, 20);
    c.Setup(*this);
    // The user presses Cancel once the run is going.
    int fired = 0;
    // A std::function rather than auto, since the body posts itself again by name. It is captured
    // by reference, so it has to live until the queued call has run.
    std::function<void()> cancel = [&] {
      if (!engine->Running()) {
        // There is no run to stop yet, so the call goes back into the event queue and looks again
        // later.
        QMetaObject::invokeMethod(qApp, cancel, Qt::QueuedConnection);
        return;
      }
      ++fired;
      // Another run asked for meanwhile is refused.
      EXPECT_EQ(MessageOf<EkboEngineError>([&] { engine->Run(true, true, nullptr); }),
                "The report is being prepared already");
      engine->StopReport();
    };
    QMetaObject::invokeMethod(qApp, cancel, Qt::QueuedConnection);
    // Run returns true although it was stopped, unlike a cancelled dialog, which gives false.
    // Fewer than 100 pages shows that Cancel ended the run and not the default limit of 100000.
    EXPECT_TRUE(Run());
    EXPECT_EQ(fired, 1);
    EXPECT_LT(pages->Count(), 100);
    EXPECT_FALSE(engine->Running());
    report->SetTerminated(false);
  }
}

TEST_F(EngineTest, ThePreviewsProgressReachesTheRunThroughPageStarts) {
  AddBand<TkboPageHeader>(page, "Header1", 0, 20);
  page->SetPageCount(3);
  QList<int> progress;
  report->OnProgress = [&](TkboReport*, TkboProgressType type, int n) {
    // Other kinds of progress are left out; the running ones carry the page number, counted from
    // 1.
    if (type == ptRunning) progress << n;
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
}

TEST_F(EngineTest, ArrowsAndTabReachTheControlsOfADialogPage) {
  TkboDialogForm* form = AddDialog(report.get(), "Dialog1", false)->Form();
  auto* first = new QLineEdit(form);
  auto* second = new QLineEdit(form);
  first->setText(QStringLiteral("abc"));
  form->show();
  first->setFocus();
  first->setCursorPosition(3);
  // Sends the key straight to the widget, past the window system, and returns once it has been
  // handled, so the event can live on the stack and its effect be checked at once.
  const auto press = [](QWidget* to, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
  };
  press(first, Qt::Key_Left);
  // The cursor goes from 3 to 2: the arrow reaches the edit and is not used up by the form.
  EXPECT_EQ(first->cursorPosition(), 2);
  press(first, Qt::Key_Tab);
  // focusWidget gives the child that holds the focus within the form even when its window is not
  // the active one, which hasFocus would require.
  EXPECT_EQ(form->focusWidget(), second);
  form->hide();
}
