// The designer's preview command with the engine in: the report runs in a
// modal preview window of its own and comes back as it was; a script that
// does not compile points at its error; a run that fails says so once.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "designer/core/kboDesignerCore.h"
#include "designer/undo/kboSnapshot.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboViewCommands.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iinterpreter.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/designer/window/script_memo.h"

namespace {

class DesignerPreviewTest : public ScriptDesignerTest {
 protected:
  void SetUp() override {
    ScriptDesignerTest::SetUp();
    auto* page = kbo::Create<TkboReportPage>(Report);
    page->SetName(QStringLiteral("Page1"));
    Title = kbo::Create<TkboReportTitle>(page);
    Title->SetName(QStringLiteral("ReportTitle1"));
    Title->SetBounds(0, 0, 700, 40);
    auto* memo = kbo::Create<TkboMemoView>(Title);
    memo->SetName(QStringLiteral("Memo1"));
    memo->SetBounds(0, 0, 200, 20);
    memo->SetText(QStringLiteral("Designed"));
    memo->OnBeforePrint = QStringLiteral("Memo1OnBeforePrint");
  }
  TkboDesignerForm& Open(const QString& script) {
    Report->GetScriptText()->SetText(script);
    return ScriptDesignerTest::Open();
  }
  // Closes the report's own preview window once its run has ended, noting
  // the pages it shows.
  void CloseThePreviewAfterTheRun() {
    auto* timer = new QTimer(Form);
    QObject::connect(timer, &QTimer::timeout, Form, [this, timer] {
      QWidget* window = Report->PreviewForm();
      if (!window || !window->isVisible() || Report->Preparing() || Report->Timer()->isActive()) return;
      ShownPages = Report->PreviewPages() ? Report->PreviewPages()->Count() : -1;
      WasModal = Report->PreviewOptions()->Modal;
      if (TzqCustomVariable* ran = Report->Script()->FindLocal(QStringLiteral("Ran")))
        Ran = ran->GetValue().AsString();
      window->close();
      timer->stop();
    });
    timer->start(10);
  }

  TkboBand* Title = nullptr;
  int ShownPages = -1;
  bool WasModal = false;
  QString Ran;
};

const char* const ChangingScript =
    "var Ran: String;\n"
    "\n"
    "procedure Memo1OnBeforePrint(Sender: TkboComponent);\n"
    "begin\n"
    "  Memo1.Text := 'Changed by the run';\n"
    "  Ran := 'yes';\n"
    "end;\n"
    "\n"
    "begin\n"
    "end.";

TEST_F(DesignerPreviewTest, TheReportRunsAndComesBackUnchanged) {
  TkboDesignerForm& form = Open(QString::fromLatin1(ChangingScript));
  Report->PreviewOptions()->Modal = false;
  Report->PreviewOptions()->MDIChild = true;
  // The designer lays the bands out on the page's width once it is shown.
  QApplication::processEvents();
  const QByteArray before = kboTakeSnapshot(Report);
  CloseThePreviewAfterTheRun();
  form.Commands().View().PreviewCmdExecute();
  EXPECT_EQ(ShownPages, 1);
  EXPECT_TRUE(WasModal) << "the designer's run is modal";
  EXPECT_EQ(Ran, "yes") << "the handler ran";
  EXPECT_TRUE(Dialogs.Messages.empty());
  auto* memo = kbo::As<TkboMemoView>(Report->FindObject(QStringLiteral("Memo1")));
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->GetText().trimmed(), "Designed");
  EXPECT_EQ(kboTakeSnapshot(Report), before);
  EXPECT_FALSE(Report->PreviewOptions()->Modal) << "given back";
  EXPECT_TRUE(Report->PreviewOptions()->MDIChild);
  EXPECT_EQ(form.Page(), Report->Pages(1));
  // No object of the designer's lists was freed with the run's report.
  EXPECT_TRUE(form.Objects().contains(memo));
}

// The objects come back as new ones: the selection follows them by name.
TEST_F(DesignerPreviewTest, TheSelectionComesBackWithTheObjects) {
  TkboDesignerForm& form = Open(QString::fromLatin1(ChangingScript));
  QApplication::processEvents();
  form.SelectedObjects() = {Report->FindObject(QStringLiteral("Memo1"))};
  form.Core().AnnounceSelection(nullptr);
  CloseThePreviewAfterTheRun();
  form.Commands().View().PreviewCmdExecute();
  ASSERT_EQ(ShownPages, 1);
  ASSERT_EQ(form.SelectedObjects().size(), 1);
  EXPECT_EQ(form.SelectedObjects().first(), Report->FindObject(QStringLiteral("Memo1")));
  EXPECT_TRUE(form.Objects().contains(form.SelectedObjects().first()));
}

// The designer's views keep the objects of the report through the run: its
// script cannot free them, so what the window paints behind the preview
// stays alive.
TEST_F(DesignerPreviewTest, TheRunCannotFreeTheObjectsTheDesignerShows) {
  TkboDesignerForm& form = Open(QStringLiteral("begin\n  Memo1.Free;\nend."));
  QApplication::processEvents();
  TkboComponent* memo = Report->FindObject(QStringLiteral("Memo1"));
  form.SelectedObjects() = {memo};
  form.Core().AnnounceSelection(nullptr);
  bool painted = false;
  auto* timer = new QTimer(Form);
  QObject::connect(timer, &QTimer::timeout, Form, [&, timer] {
    QWidget* window = Report->PreviewForm();
    if (!window || !window->isVisible() || Report->Preparing() || Report->Timer()->isActive()) return;
    EXPECT_TRUE(form.SelectedObjects().contains(memo));
    // What an expose of the window behind the preview does.
    form.grab();
    painted = true;
    window->close();
    timer->stop();
  });
  timer->start(10);
  form.Commands().View().PreviewCmdExecute();
  EXPECT_TRUE(painted);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(
      Dialogs.Messages[0].Text.contains(QStringLiteral("Memo1 cannot be freed while its report runs")))
      << Dialogs.Messages[0].Text.toStdString();
  EXPECT_TRUE(Report->FindObject(QStringLiteral("Memo1")));
}

TEST_F(DesignerPreviewTest, StartedOnTheCodePageItComesBackThere) {
  TkboDesignerForm& form = Open(QString::fromLatin1(ChangingScript));
  form.SetPage(nullptr);
  CloseThePreviewAfterTheRun();
  form.Commands().View().PreviewCmdExecute();
  EXPECT_EQ(ShownPages, 1);
  EXPECT_EQ(form.Page(), nullptr);
}

TEST_F(DesignerPreviewTest, AScriptThatDoesNotCompileShowsItsErrorAtItsLine) {
  TkboDesignerForm& form = Open(QStringLiteral("begin\n  Memo1.Text := ;\nend."));
  const QByteArray before = kboTakeSnapshot(Report);
  form.Commands().View().PreviewCmdExecute();
  EXPECT_EQ(form.Page(), nullptr) << "the code page shows";
  EXPECT_EQ(Memo().GetPos().y(), 2);
  EXPECT_FALSE(Memo().ErrorText.isEmpty());
  EXPECT_FALSE(Report->PreviewForm());
  EXPECT_EQ(kboTakeSnapshot(Report), before);
}

// The report says why it failed; a failure that comes out of the run as an
// exception is shown by the designer, once the report is back.
TEST_F(DesignerPreviewTest, ARunThatFailsShowsOneErrorAndReturnsUnchanged) {
  Report->DataSets()->Add(nullptr)->SetDataSetName(QStringLiteral("Missing"));
  const struct {
    const char* Name;
    TkboSilentMode Mode;
    bool OldStyle;
  } cases[] = {{"shown by the report", simMessageBoxes, false}, {"raised by the run", simReThrow, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Report->EngineOptions()->SetNewSilentMode(c.Mode);
    Report->SetOldStyleProgress(c.OldStyle);
    TkboDesignerForm& form = Open(QStringLiteral("begin\nend."));
    QApplication::processEvents();
    const QByteArray before = kboTakeSnapshot(Report);
    Dialogs.Messages.clear();
    CloseThePreviewAfterTheRun();
    form.Commands().View().PreviewCmdExecute();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages[0].Text.contains("Missing")) << Dialogs.Messages[0].Text.toStdString();
    EXPECT_EQ(kboTakeSnapshot(Report), before);
    EXPECT_FALSE(Report->PreviewForm());
    EXPECT_EQ(form.Page(), Report->Pages(1));
    delete Form.data();
  }
}

// A write of the script that the user refuses fails the run: after the
// question, one error says so.
TEST_F(DesignerPreviewTest, AWriteTheUserRefusesShowsOneError) {
  const QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("out.txt"));
  TkboDesignerForm& form = Open(QStringLiteral("var L: TStringList;\nbegin\n  L := TStringList.Create;\n  "
                                               "L.SaveToFile('%1');\nend.")
                                    .arg(target));
  QApplication::processEvents();
  // As the programs ask: the user says No.
  TzqFolderFileAccess asking(false);
  const TzqFileAccessInstallation installed(&asking);
  Dialogs.Messages.clear();
  Dialogs.DefaultAnswer = IDNO;
  CloseThePreviewAfterTheRun();
  form.Commands().View().PreviewCmdExecute();
  QApplication::processEvents();
  QStringList errors;
  for (const auto& shown : Dialogs.Messages)
    if (shown.Caption == QStringLiteral("Error")) errors << shown.Text;
  ASSERT_EQ(Dialogs.Messages.size(), 2u) << "the question, then the error";
  EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Confirm"));
  ASSERT_EQ(errors.size(), 1) << errors.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The following error(s) have occurred:")))
      << errors[0].toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("out.txt"))) << errors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(target));
}

// The snapshot a preview takes to come back to leaves no step behind, whether
// the run succeeds or fails: the preview changes neither the history nor
// whether the report counts as changed, and the first undo after it undoes
// the last change made before it.
TEST_F(DesignerPreviewTest, APreviewLeavesNoUndoStep) {
  const struct {
    const char* Name;
    bool Fails;
  } cases[] = {{"a preview", false}, {"a failed preview", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Fails) Report->DataSets()->Add(nullptr)->SetDataSetName(QStringLiteral("Missing"));
    TkboDesignerForm& form = Open(QString::fromLatin1(ChangingScript));
    QApplication::processEvents();
    QAction* undo = form.Commands().Action(cmUndo);
    QAction* save = form.Commands().Action(cmSave);
    const auto preview = [&] {
      const int steps = form.Core().UndoBuffer().UndoCount();
      const bool modified = form.Modified(), saveEnabled = save->isEnabled();
      const QByteArray before = kboTakeSnapshot(Report);
      CloseThePreviewAfterTheRun();
      form.Commands().View().PreviewCmdExecute();
      EXPECT_EQ(kboTakeSnapshot(Report), before);
      EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), steps);
      EXPECT_EQ(form.Modified(), modified);
      EXPECT_EQ(save->isEnabled(), saveEnabled);
    };
    // Right after opening there is nothing to undo, before and after.
    preview();
    EXPECT_FALSE(undo->isEnabled());
    const QByteArray opened = kboTakeSnapshot(Report);
    form.SelectedObjects() = {Report->FindObject(QStringLiteral("Memo1"))};
    form.SelectedObjects().first()->SetLeft(8);
    form.Core().Modify();
    preview();
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(kboTakeSnapshot(Report), opened);
    EXPECT_EQ(Report->FindObject(QStringLiteral("Memo1"))->Left(), 0);
    EXPECT_FALSE(undo->isEnabled());
    delete Form.data();
  }
}

}  // namespace
