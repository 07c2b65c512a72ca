// The report settings dialog on a designer's report: printers and options,
// the fields that keep it open, detaching and inheriting (through the clash
// question), the description; and the clash question itself.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "designer/dialogs/kboInheritErrorForm.h"
#include "editors/report/kboReportEditor.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "tests/designer/test_designer.h"
#include "tests/preview/dialogs/dialog_testutil.h"

namespace {

using kbotest::PressKey;

// Sets up a report with a band and a memo whose names also occur in the template from
// SaveTemplate, so that inheriting from it raises the clash question. Run drives the dialog, and
// Questions counts how often the clash question was shown.
class ReportEditor : public ::testing::Test {
 protected:
  ReportEditor() {
    kboSetPrinterBackend(
        std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office", "Lab"}, "Office"));
    AddMemo(designer.Report(), designer.ReportPage(), QStringLiteral("Memo1"));
  }
  // The printer backend is global, so it is taken out again to keep these printers from reaching
  // other tests.
  ~ReportEditor() override { kboSetPrinterBackend(nullptr); }

  // The band is named after the memo, so two reports that each get a Memo1 also share TitleMemo1.
  // One call on each side therefore makes two clashing names.
  static void AddMemo(TkboReport* report, TkboReportPage* page, const QString& name) {
    auto* band = kbo::Create<TkboReportTitle>(report);
    band->SetParent(page);
    band->SetName(QStringLiteral("Title") + name);
    auto* memo = kbo::Create<TkboMemoView>(report);
    memo->SetParent(band);
    memo->SetName(name);
  }
  // A template in the templates folder holding a memo Memo1.
  QString SaveTemplate() {
    TkboReport* report = kbo::Create<TkboReport>(nullptr);
    auto* page = kbo::Create<TkboReportPage>(report);
    page->SetName(QStringLiteral("Page1"));
    AddMemo(report, page, QStringLiteral("Memo1"));
    const QString path = dir.filePath(QStringLiteral("base.kbt"));
    report->SaveToFile(path);
    TObject::Free(report);
    return path;
  }
  // Stands in for the application's template storage with three callbacks: read the folder, store
  // it, and list its templates. The list is empty until a folder is set; after that it holds
  // base.kbt whatever the folder is. The callbacks use the fixture, so it must outlive the dialog.
  TkboReportEditorForm::TTemplates Templates() {
    return {[this] { return folder; }, [this](const QString& f) { folder = f; },
            [this](TStrings* list) {
              list->Clear();
              if (!folder.isEmpty()) list->Add(dir.filePath(QStringLiteral("base.kbt")));
            }};
  }
  // The dialog as the user answers it; the clash question, when asked, is
  // answered by Clash. The modal result.
  int Run(std::function<void(TkboReportEditorForm&)> user,
          std::function<void(TkboInheritErrorForm&)> clash = nullptr) {
    // This handler can run nested: first for the settings dialog, then again for the clash
    // question while the user's click on OK is still being handled. It refers to Run's own
    // parameters, so it is good only during this call; each Run installs a new one.
    Dialogs.OnShowModal = [&](QDialog& dialog) {
      // The question has to be looked for first, since the reference cast further down would throw
      // on it.
      if (auto* question = dynamic_cast<TkboInheritErrorForm*>(&dialog)) {
        ++Questions;
        // A test that passes no clash answer cancels the question, but it is still counted.
        if (!clash) return int(mrCancel);
        clash(*question);
        return question->result() == mrOk ? int(mrOk) : int(mrCancel);
      }
      auto& d = dynamic_cast<TkboReportEditorForm&>(dialog);
      // The dialog is really shown, because its visibility afterwards tells whether OK closed it.
      // If a bad field keeps it open, Run reports mrCancel.
      d.show();
      user(d);
      return !d.isVisible() && d.result() == mrOk ? int(mrOk) : int(mrCancel);
    };
    TkboReportEditorForm form(&designer, Templates());
    form.Load();
    return Dialogs.ShowModal(form);
  }
  TkboReport* Report() { return designer.Report(); }

  QTemporaryDir dir;
  QString folder;
  TestDesigner designer;
  TestDialogService Dialogs;
  int Questions = 0;
};

TEST_F(ReportEditor, ShowsAndWritesTheOptions) {
  Report()->PrintOptions()->Printer = QStringLiteral("Lab");
  Report()->PrintOptions()->Copies = 3;
  Report()->EngineOptions()->SetDoublePass(true);
  Report()->ReportOptions()->Password = QStringLiteral("s3cret");
  Report()->ReportOptions()->VersionMajor = QStringLiteral("2");
  QStringList printers;
  Run([&](TkboReportEditorForm& d) {
    for (int i = 0; i < d.PrintersLB->count(); ++i) printers << d.PrintersLB->item(i)->text();
    // Row 0 is the Default entry and the installed printers follow, Office at 1 and Lab at 2.
    EXPECT_EQ(d.PrintersLB->currentRow(), 2);
    EXPECT_EQ(d.CopiesE->text(), QStringLiteral("3"));
    EXPECT_TRUE(d.DoublePassCB->isChecked());
    // Only the display is masked; the field's text is still the real password.
    EXPECT_EQ(d.PasswordE->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.PasswordE->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(d.MajorE->text(), QStringLiteral("2"));
    EXPECT_EQ(d.InheritStateL->text(), QStringLiteral("This report is not inherited."));
    EXPECT_FALSE(d.DetachRB->isEnabled());
    d.PrintersLB->setCurrentRow(0);
    d.CopiesE->setText(QStringLiteral("5"));
    d.PrintIfEmptyCB->setChecked(false);
    d.NameE->setText(QStringLiteral("Sales"));
    d.DescriptionE->setPlainText(QStringLiteral("Line 1\nLine 2"));
    d.BuildE->setText(QStringLiteral("7b"));  // version parts are texts
    d.OkB->click();
  });
  EXPECT_EQ(printers.value(0), QStringLiteral("Default"));
  EXPECT_EQ(printers.size(), 3);
  EXPECT_EQ(Report()->PrintOptions()->Printer, QStringLiteral("Default"));
  EXPECT_EQ(Report()->PrintOptions()->Copies, 5);
  EXPECT_FALSE(Report()->EngineOptions()->PrintIfEmpty());
  EXPECT_EQ(Report()->ReportOptions()->Name, QStringLiteral("Sales"));
  EXPECT_EQ(Report()->ReportOptions()->Description()->Count(), 2);
  EXPECT_EQ(Report()->ReportOptions()->VersionBuild, QStringLiteral("7b"));
  // Writing plain options, with no change of inheritance, must not lock the designer.
  EXPECT_FALSE(designer.Calls.contains(QStringLiteral("Lock")));
}

// A bad copies field keeps the dialog open and writes nothing; a printer no
// longer installed is left as it is.
TEST_F(ReportEditor, BadCopiesWriteNothingAndAGonePrinterStays) {
  Report()->PrintOptions()->Printer = QStringLiteral("Gone");
  // Not a number, zero, exponent notation and an empty field: each must be refused.
  for (const char* copies : {"x", "0", "1e9", ""}) {
    SCOPED_TRACE(copies);
    bool open = false;
    const int result = Run([&](TkboReportEditorForm& d) {
      // Gone is not among the installed printers, so no row is selected. The plain OK at the end
      // then has no choice to write, and the stored name stays.
      EXPECT_EQ(d.PrintersLB->currentRow(), -1);
      d.CopiesE->setText(QString::fromLatin1(copies));
      d.NameE->setText(QStringLiteral("changed"));
      d.OkB->click();
      // Read inside the callback, because the form is destroyed when Run returns.
      open = d.isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(result, mrCancel);
    // The name was changed together with the bad copies value. It stays empty, so the fields are
    // checked before the first one is written.
    EXPECT_TRUE(Report()->ReportOptions()->Name.isEmpty());
  }
  Run([](TkboReportEditorForm& d) { d.OkB->click(); });
  EXPECT_EQ(Report()->PrintOptions()->Printer, QStringLiteral("Gone"));
}

TEST_F(ReportEditor, InheritAndDetach) {
  SaveTemplate();
  // Inherit without a template chosen: nothing happens.
  Run([](TkboReportEditorForm& d) {
    // No folder is set yet, so the template list is empty and there is no row to choose, although
    // the file exists.
    d.InheritRB->setChecked(true);
    d.OkB->click();
  });
  EXPECT_FALSE(designer.Calls.contains(QStringLiteral("Lock")));
  EXPECT_TRUE(Report()->ParentReport().isEmpty());

  // The folder typed with Enter lists the template; the clash question is
  // answered with Rename.
  Run(
      [&](TkboReportEditorForm& d) {
        d.PageControl->setCurrentWidget(d.InheritTS);
        // On this tab OK must not be the default button, or Enter in the path field would close
        // the dialog instead of listing the folder.
        EXPECT_FALSE(d.OkB->isDefault());
        d.PathE->setText(dir.path());
        emit d.PathE->returnPressed();
        // A failed ASSERT leaves only this lambda, not the test. The dialog is then still open and
        // Run returns mrCancel.
        ASSERT_EQ(d.InheritLV->count(), 1);
        EXPECT_EQ(d.InheritLV->item(0)->text(), QStringLiteral("base.kbt"));
        d.InheritRB->setChecked(true);
        d.InheritLV->setCurrentRow(0);
        d.OkB->click();
      },
      [](TkboInheritErrorForm& question) {
        question.RenameRB->click();
        question.OkB->click();
      });
  EXPECT_EQ(Questions, 1);
  EXPECT_EQ(folder, dir.path());
  EXPECT_EQ(designer.Calls.filter(QStringLiteral("ReloadReport")).size(), 1);
  EXPECT_TRUE(Report()->ParentReport().endsWith(QStringLiteral("base.kbt")));
  // The template's objects keep their names; the report's own were renamed.
  QStringList names;
  for (TkboComponent* c : Report()->AllObjects()) names << c->Name();
  // The report's TitleMemo1 became ReportTitle1 and its Memo1 became Memo2, since the template's
  // objects hold the old names.
  EXPECT_EQ(names, (QStringList{"Page1", "TitleMemo1", "Memo1", "ReportTitle1", "Memo2", "Data"}));

  // Detach: enabled now, and the report stands alone again.
  Run([](TkboReportEditorForm& d) {
    EXPECT_TRUE(d.DetachRB->isEnabled());
    EXPECT_TRUE(
        d.InheritStateL->text().startsWith(QStringLiteral("This report is inherited from base report: ")));
    d.DetachRB->setChecked(true);
    d.OkB->click();
  });
  EXPECT_TRUE(Report()->ParentReport().isEmpty());
  // Calls keeps growing through the test, so this is one reload for inheriting plus one for
  // detaching.
  EXPECT_EQ(designer.Calls.filter(QStringLiteral("ReloadReport")).size(), 2);
}

// Cancelling the clash question abandons the inheritance.
TEST_F(ReportEditor, ACancelledClashQuestionKeepsTheReport) {
  SaveTemplate();
  // With the folder set beforehand the dialog lists the template as soon as it loads, so no path
  // is typed here.
  folder = dir.path();
  Run(
      [](TkboReportEditorForm& d) {
        d.InheritRB->setChecked(true);
        d.InheritLV->setCurrentRow(0);
        d.OkB->click();
      },
      [](TkboInheritErrorForm& question) { question.close(); });
  EXPECT_EQ(Questions, 1);
  EXPECT_TRUE(Report()->ParentReport().isEmpty());
  // Memo2 is the name that renaming would have given, so its absence shows that the report's own
  // objects were not touched.
  EXPECT_EQ(Report()->FindObject(QStringLiteral("Memo2")), nullptr);
  // The designer reloads once even though the inheritance was abandoned.
  EXPECT_EQ(designer.Calls.filter(QStringLiteral("ReloadReport")).size(), 1);
}

TEST(InheritErrorForm, EnterAcceptsWithDeleteAndTheCloseBoxCancels) {
  // The clash question is created through this global, so it must point to this form for Run to
  // recognise the dialog.
  ASSERT_EQ(kboInheritErrorDialogClass, &TkboInheritErrorForm::Create);
  TkboInheritErrorForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Inherit error"));
  EXPECT_EQ(form.MessageL->text(),
            QStringLiteral("Base and inherited reports have duplicate objects. What should we do?"));
  form.show();
  // Enter is pressed without choosing an option, so deleting the duplicates is the preset answer.
  PressKey(&form, Qt::Key_Return);
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_TRUE(form.DeleteDuplicates());

  TkboInheritErrorForm closed;
  closed.show();
  closed.close();
  // Closing the window must not count as consent, or duplicates would be deleted without an
  // answer.
  EXPECT_NE(closed.result(), mrOk);
}

}  // namespace
