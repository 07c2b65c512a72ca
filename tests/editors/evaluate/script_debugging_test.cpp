// Debugging a report's script in the designer with every tool in place: the
// engine runs the report, the run pauses at a breakpoint, the watches and
// Evaluate read the paused script, and the report comes back unchanged.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include "tests/designer/synthetic_input.h"
#include "tests/designer/window/early_hides.h"

#include "designer/core/kboDesignerCore.h"
#include "designer/debug/kboScriptDebugger.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFileCommands.h"
#include "designtools/code/kboSyntaxMemo.h"
#include "designtools/watch/kboWatchForm.h"
#include "editors/evaluate/kboEvaluateForm.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "tests/settings_file.h"
#include "ui_kboDesignerForm.h"

namespace {

const char* const Script =
    "procedure Memo1OnBeforePrint(Sender: TkboComponent);\n"
    "begin\n"
    "  Memo1.Text := 'x';\n"
    "end;\n"
    "\n"
    "begin\n"
    "end.";
constexpr int AssignmentLine = 3;

using synthetic_input::KeyClick;

// The window's shortcut of Keys pressed.
void Press(QWidget& window, const QKeySequence& keys) {
  for (QShortcut* shortcut : window.findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
    if (shortcut->key() == keys) {
      emit shortcut->activated();
      return;
    }
  ADD_FAILURE() << "no shortcut " << keys.toString().toStdString();
}

class ScriptDebuggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Report = kbo::Create<TkboReport>(nullptr);
    Report->SetIniFile(kbotest::OwnSettingsName(Dir));
    auto* page = kbo::Create<TkboReportPage>(Report);
    page->SetName(QStringLiteral("Page1"));
    auto* title = kbo::Create<TkboReportTitle>(page);
    title->SetName(QStringLiteral("ReportTitle1"));
    title->SetBounds(0, 0, 700, 40);
    auto* memo = kbo::Create<TkboMemoView>(title);
    memo->SetName(QStringLiteral("Memo1"));
    memo->SetBounds(0, 0, 200, 20);
    memo->SetText(QStringLiteral("Designed"));
    memo->OnBeforePrint = QStringLiteral("Memo1OnBeforePrint");
    Report->GetScriptText()->SetText(QString::fromLatin1(Script));
  }
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
  }
  TkboDesignerForm& Open() {
    delete Form.data();
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
    QApplication::processEvents();
    return *Form;
  }
  TkboWatchForm& Watch() const { return *static_cast<TkboWatchForm*>(Form->WatchWindow()); }
  QString MemoText() const {
    return static_cast<TkboMemoView*>(Report->FindObject(QStringLiteral("Memo1")))->GetText().trimmed();
  }
  // Runs Paused at each pause, and Ended, then closes the preview once its
  // run ended.
  void WatchTheRun(const std::function<void()>& paused, const std::function<void()>& ended = {}) {
    auto* timer = new QTimer(Form);
    QObject::connect(timer, &QTimer::timeout, Form, [this, timer, paused, ended] {
      if (Form->Commands().Code().ScriptDebugger()->Paused()) {
        timer->stop();
        paused();
        timer->start();
        return;
      }
      QWidget* window = Report->PreviewForm();
      if (!window || !window->isVisible() || Report->Preparing() || Report->Timer()->isActive()) return;
      timer->stop();
      if (ended) ended();
      window->close();
    });
    timer->start(10);
  }
  // Evaluate with the code editor's selection or, without one, Expression.
  QString Evaluate(const QString& expression) {
    QString result;
    Dialogs.OnShowModal = [&](QDialog& dialog) {
      auto& form = static_cast<TkboEvaluateForm&>(dialog);
      form.show();
      if (!expression.isEmpty()) form.ExpressionE->setText(expression);
      form.ExpressionE->setFocus();
      KeyClick(form.ExpressionE, Qt::Key_Return);
      result = form.ResultM->toPlainText();
      return int(mrCancel);
    };
    Form->Commands().Code().DebugCommand(TkboDebugCommand::dcEvaluate);
    Dialogs.OnShowModal = nullptr;
    return result;
  }

  QTemporaryDir Dir;
  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  QPointer<TkboDesignerForm> Form;
};

TEST_F(ScriptDebuggingTest, ABreakpointPausesTheRunWhereWatchesAndEvaluateWork) {
  TkboDesignerForm& form = Open();
  const TkboDesignerCommands& commands = form.Commands();
  TkboCustomSyntaxMemo& memo = *form.CodeWindow();
  TkboCustomWatchWindow::AddWatch(Watch().Watches(), QStringLiteral("Memo1.Text"));
  Watch().UpdateWatches();
  EXPECT_EQ(Watch().WatchLB()->item(0)->text(), "Memo1.Text: not accessible");
  form.SetPage(nullptr);
  memo.SetPos(1, AssignmentLine);
  form.Commands().Code().DebugCommand(TkboDebugCommand::dcToggleBreakPoint);
  ASSERT_TRUE(memo.IsBreakPoint(AssignmentLine));
  form.SetPage(Report->Pages(1));
  int pauses = 0;
  QString watched, three, clear, selected;
  bool undo = true, newReport = true, remove = true, onCode = false;
  QList<int> executable;
  bool addWatch = false, save = true;
  int activeLine = 0;
  WatchTheRun([&] {
    ++pauses;
    activeLine = memo.ActiveLine();
    onCode = form.Page() == nullptr;
    for (int line = 1; line <= 7; ++line)
      if (memo.IsExecutableLine(line)) executable << line;
    watched = Watch().WatchLB()->item(0)->text();
    // Whatever updates the commands meanwhile, typing in the code included,
    // those that change or save the report stay off.
    form.UpdateControls();
    memo.SetPos(1, 5);
    memo.SetSelText(QStringLiteral(" "));
    save = commands.Action(cmSave)->isEnabled();
    undo = commands.Action(cmUndo)->isEnabled();
    newReport = commands.Action(cmNewReport)->isEnabled();
    remove = commands.Action(cmDelete)->isEnabled();
    addWatch = Watch().findChild<QAction*>(QStringLiteral("AddB"))->isEnabled();
    three = Evaluate(QStringLiteral("1+2"));
    clear = Evaluate(QStringLiteral("Report.Clear"));
    // The editor's selection becomes the expression.
    memo.SetPos(1, 1);
    memo.Find(QStringLiteral("Memo1.Text"), false);
    selected = Evaluate(QString());
    form.Commands().Code().DebugCommand(TkboDebugCommand::dcRun);
  });
  form.Commands().Code().DebugCommand(TkboDebugCommand::dcRun);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(activeLine, AssignmentLine);
  EXPECT_TRUE(onCode) << "the pause shows the code page";
  EXPECT_TRUE(executable.contains(AssignmentLine) && !executable.contains(5)) << executable.size();
  EXPECT_TRUE(watched.startsWith(u"Memo1.Text: 'Designed")) << watched.toStdString();
  EXPECT_FALSE(undo);
  EXPECT_FALSE(newReport);
  EXPECT_FALSE(remove);
  EXPECT_TRUE(addWatch) << "the watch list stays usable";
  EXPECT_FALSE(save);
  EXPECT_EQ(three, "3");
  EXPECT_TRUE(clear.contains(u"cannot be cleared")) << clear.toStdString();
  EXPECT_TRUE(selected.startsWith(u"'Designed")) << selected.toStdString();
  EXPECT_TRUE(Dialogs.Messages.empty());
  // The run ended normally and the report is as before it.
  EXPECT_FALSE(form.Commands().Code().ScriptDebugger()->Running());
  EXPECT_FALSE(form.Core().ScriptRunning());
  EXPECT_EQ(memo.ActiveLine(), -1);
  EXPECT_EQ(MemoText(), "Designed");
  EXPECT_EQ(Watch().WatchLB()->item(0)->text(), "Memo1.Text: not accessible");
  EXPECT_TRUE(commands.Action(cmNewReport)->isEnabled());
  EXPECT_FALSE(commands.Action(cmUndo)->isEnabled()) << "the run's snapshot leaves no undo step";
  EXPECT_TRUE(memo.IsBreakPoint(AssignmentLine));
}

TEST_F(ScriptDebuggingTest, TerminateWhilePausedEndsTheRunAndThePreview) {
  TkboDesignerForm& form = Open();
  form.SetPage(nullptr);
  int pauses = 0;
  WatchTheRun([&] {
    ++pauses;
    Press(form, QKeySequence(Qt::CTRL | Qt::Key_F2));
  });
  // Trace Into with F7 from the code page pauses at the first statement.
  Press(form, QKeySequence(Qt::Key_F7));
  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(form.Commands().Code().ScriptDebugger()->Running());
  EXPECT_EQ(MemoText(), "Designed");
}

// While paused the code is the program that runs: typing changes nothing.
// An evaluated call that never returns is stopped from the evaluate window
// at its next line, and the paused run goes on unstopped.
TEST_F(ScriptDebuggingTest, WhilePausedTheCodeStaysAndAnEndlessEvaluationStops) {
  Report->GetScriptText()->SetText(
      QStringLiteral("var N: Integer;\n"
                     "function Spin: Integer;\n"
                     "begin\n"
                     "  while True do N := N + 1;\n"
                     "end;\n"
                     "procedure Memo1OnBeforePrint(Sender: TkboComponent);\n"
                     "begin\n"
                     "  Memo1.Text := 'x';\n"
                     "  N := N + 1;\n"
                     "end;\n"
                     "\n"
                     "begin\n"
                     "end."));
  constexpr int FirstLine = 8, SecondLine = 9;
  TkboDesignerForm& form = Open();
  TkboCustomSyntaxMemo& memo = *form.CodeWindow();
  const QStringList source = memo.GetLines().ToQStringList();
  form.SetPage(nullptr);
  memo.SetPos(1, FirstLine);
  form.Commands().Code().DebugCommand(TkboDebugCommand::dcToggleBreakPoint);
  std::vector<int> pauses;
  bool readOnly = false, stopShown = false, stopHidden = false;
  QStringList typed, results;
  WatchTheRun([&] {
    pauses.push_back(memo.ActiveLine());
    if (pauses.size() > 1) return form.Commands().Code().DebugCommand(TkboDebugCommand::dcRun);
    readOnly = memo.ReadOnly;
    memo.setFocus();
    memo.SetPos(1, FirstLine);
    KeyClick(&memo, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    KeyClick(&memo, Qt::Key_Return);
    typed = memo.GetLines().ToQStringList();
    Dialogs.OnShowModal = [&](QDialog& dialog) {
      auto& evaluate = static_cast<TkboEvaluateForm&>(dialog);
      evaluate.show();
      stopHidden = !evaluate.StopB->isVisible();
      evaluate.ExpressionE->setFocus();
      // Stop is pressed at the second look inside the evaluation: events
      // come through between lines only, so by then Spin has run lines. A
      // fixed delay could land before the first line on a slow machine.
      QTimer stopper;
      int looks = 0;
      QObject::connect(&stopper, &QTimer::timeout, &evaluate, [&] {
        if (!evaluate.Evaluating() || ++looks < 2) return;
        stopper.stop();
        stopShown = evaluate.StopB->isVisible();
        evaluate.StopB->click();
      });
      stopper.start(50);
      // Spin runs until Stop; N > 0 then shows that it ran.
      for (const char* expression : {"Spin", "N > 0"}) {
        evaluate.ExpressionE->setText(QLatin1String(expression));
        KeyClick(evaluate.ExpressionE, Qt::Key_Return);
        results << evaluate.ResultM->toPlainText();
      }
      return int(mrCancel);
    };
    form.Commands().Code().DebugCommand(TkboDebugCommand::dcEvaluate);
    Dialogs.OnShowModal = nullptr;
    // The run was not stopped with the evaluation: it steps on.
    form.Commands().Code().DebugCommand(TkboDebugCommand::dcStep);
  });
  form.Commands().Code().DebugCommand(TkboDebugCommand::dcRun);
  EXPECT_EQ(pauses, (std::vector<int>{FirstLine, SecondLine}));
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(typed, source);
  EXPECT_TRUE(stopHidden);
  EXPECT_TRUE(stopShown);
  EXPECT_EQ(results, (QStringList{QStringLiteral("Stopped before it ended"), QStringLiteral("True")}));
  EXPECT_FALSE(form.Commands().Code().ScriptDebugger()->Running());
  EXPECT_FALSE(memo.ReadOnly);
  EXPECT_EQ(memo.GetLines().ToQStringList(), source);
}

TEST_F(ScriptDebuggingTest, BreakpointsAndWatchesOfTheLastReportGoWithIt) {
  const QString file = Dir.filePath(QStringLiteral("other.kbt"));
  Report->SaveToFile(file);
  TkboDesignerForm& form = Open();
  TkboCustomSyntaxMemo& memo = *form.CodeWindow();
  memo.AddBreakPoint(AssignmentLine, QString());
  TkboCustomWatchWindow::AddWatch(Watch().Watches(), QStringLiteral("Memo1.Text"));
  Watch().UpdateWatches();
  form.Commands().File().OpenFile(file, false);
  EXPECT_EQ(Report->FileName(), file);
  EXPECT_EQ(memo.BreakPointCount(), 0);
  EXPECT_EQ(Watch().Watches().Count(), 0);
  EXPECT_EQ(Watch().WatchLB()->count(), 0);
  memo.AddBreakPoint(AssignmentLine, QString());
  TkboCustomWatchWindow::AddWatch(Watch().Watches(), QStringLiteral("Memo1.Text"));
  form.Commands().File().NewReport();
  EXPECT_EQ(memo.BreakPointCount(), 0);
  EXPECT_EQ(Watch().Watches().Count(), 0);
}

// On a busy machine the run reaches its breakpoint before the window system
// has shown the preview. No window is hidden before it shows; at each pause
// the preview shows and has yielded its modality to the designer, a step to
// the next line leaves the windows as they are, and once the run goes on the
// preview is modal again.
TEST_F(ScriptDebuggingTest, APauseBeforeThePreviewShowsHidesNoWindowBeforeItShows) {
  Report->GetScriptText()->SetText(QStringLiteral("var I: Integer;\nbegin\n  I := 1;\n  I := I + 1;\nend."));
  TkboDesignerForm& form = Open();
  TkboCustomSyntaxMemo& memo = *form.CodeWindow();
  form.SetPage(nullptr);
  memo.AddBreakPoint(3, QString());
  // The run starts in the turn of the event loop that shows the preview.
  Report->Timer()->setInterval(0);
  const EarlyHides early;
  const auto yielded = [this] {
    const QWidget* preview = Report->PreviewForm();
    return preview && preview->isVisible() && QApplication::activeModalWidget() != preview;
  };
  std::vector<int> lines;
  QList<bool> shown;
  int hides = 0, stepHides = -1;
  bool modalAgain = false;
  WatchTheRun(
      [&] {
        lines.push_back(memo.ActiveLine());
        shown << yielded();
        if (lines.size() == 1) {
          hides = early.Hides;
          form.Commands().Code().DebugCommand(TkboDebugCommand::dcStep);
          return;
        }
        stepHides = early.Hides - hides;
        form.Commands().Code().DebugCommand(TkboDebugCommand::dcRun);
      },
      [&] {
        modalAgain = QTest::qWaitFor(
            [this] { return QApplication::activeModalWidget() == Report->PreviewForm(); }, 30000);
      });
  form.Commands().Code().DebugCommand(TkboDebugCommand::dcRun);
  EXPECT_EQ(early.Titles, QStringList()) << "hidden before they showed";
  EXPECT_EQ(lines, (std::vector<int>{3, 4}));
  EXPECT_EQ(shown, (QList<bool>{true, true})) << "the preview shows, yielding to the designer";
  EXPECT_EQ(stepHides, 0) << "windows hidden by a step";
  EXPECT_TRUE(modalAgain);
  EXPECT_FALSE(form.Commands().Code().ScriptDebugger()->Running());
}

// Kept for the report they were made for.
TEST_F(ScriptDebuggingTest, WatchesSurviveClosingAndReopeningTheDesigner) {
  Open();
  TkboCustomWatchWindow::AddWatch(Watch().Watches(), QStringLiteral("Memo1.Text"));
  TkboCustomWatchWindow::AddWatch(Watch().Watches(), QStringLiteral("1 + 2"), false);
  ASSERT_TRUE(Form->close());
  Open();
  EXPECT_EQ(Watch().Watches().ToQStringList(),
            (QStringList{QStringLiteral("Memo1.Text"), QStringLiteral("1 + 2")}));
  EXPECT_EQ(Watch().WatchLB()->count(), 2);
  EXPECT_EQ(Watch().WatchLB()->item(0)->text(), "Memo1.Text: not accessible");
  // The designer opened on another report starts without them.
  ASSERT_TRUE(Form->close());
  Report->SetFileName(Dir.filePath(QStringLiteral("another.kbt")));
  Open();
  EXPECT_EQ(Watch().Watches().Count(), 0);
}

}  // namespace

namespace {

TEST_F(ScriptDebuggingTest, TheCodeEditorCompletesFromTheReport) {
  TkboDesignerForm& form = Open();
  const auto& complete = static_cast<TkboSyntaxMemo*>(form.CodeWindow())->Model().OnCodeCompletion;
  ASSERT_TRUE(complete);
  TStringList list;
  complete(QStringLiteral("Memo1"), list);
  EXPECT_GE(list.IndexOf(QStringLiteral("Text: String")), 0);
  complete(QString(), list);
  EXPECT_GE(list.IndexOf(QStringLiteral("Memo1 : TkboMemoView")), 0);
}

}  // namespace
