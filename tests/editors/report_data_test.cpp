// The report data sets dialog (offered data sets, checks, OK's list, the
// remembered size, connection mode) and the connections dialogs.
#include <gtest/gtest.h>

#include "designer/options/kboDesigner.h"
#include "editors/connections/kboConnEditor.h"
#include "editors/reportdata/kboReportDataForm.h"
#include "model/controls/kboForms.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/test_designer.h"

namespace {

// Each test starts from a designer report that owns two data sets, Orders and Customers. Nothing
// is put in the report's DataSets() or EnabledDataSets() here, so a test that needs them filled
// does so itself.
class ReportData : public ::testing::Test {
 protected:
  ReportData() {
    orders = AddDataSet(Report(), QStringLiteral("Orders"));
    customers = AddDataSet(Report(), QStringLiteral("Customers"));
  }
  TkboReport* Report() { return designer.Report(); }
  // The two names differ on purpose: for Orders the component Name is OrdersDS and the user name
  // is Orders. The dialog's entries and the report's list are compared by user name, while the
  // component name shows up only in the owner suffix, as in Module1.SharedDS.
  static TkboUserDataSet* AddDataSet(TComponent* owner, const QString& name) {
    auto* dataSet = kbo::Create<TkboUserDataSet>(owner);
    dataSet->SetName(name + QStringLiteral("DS"));
    dataSet->SetUserName(name);
    return dataSet;
  }
  // Texts come back in the order the list box shows them, so comparing the result also checks the
  // sorting.
  static QStringList Entries(const TkboReportDataForm& form, bool checkedOnly = false) {
    QStringList texts;
    for (int i = 0; i < form.DatasetsLB->count(); ++i)
      if (!checkedOnly || form.DatasetsLB->item(i)->checkState() == Qt::Checked)
        texts << form.DatasetsLB->item(i)->text();
    return texts;
  }
  QStringList ReportList() {
    QStringList names;
    for (int i = 0; i < Report()->DataSets()->Count(); ++i)
      names << Report()->DataSets()->GetItem(i)->DataSetName();
    return names;
  }

  TestDesigner designer;
  TkboUserDataSet* orders;
  TkboUserDataSet* customers;
};

// The enabled list, when the application filled one, decides what is
// offered, sorted; a data set of another report never is; OK writes the
// checked ones in list order, and none when none is checked.
TEST_F(ReportData, OffersTheEnabledListAndWritesTheCheckedOnes) {
  TkboReport* other = kbo::Create<TkboReport>(nullptr);
  TkboUserDataSet* foreign = AddDataSet(other, QStringLiteral("Foreign"));
  TDataModule* module = kbo::Create<TDataModule>(nullptr);
  module->SetName(QStringLiteral("Module1"));
  TkboUserDataSet* shared = AddDataSet(module, QStringLiteral("Shared"));
  // Added as Orders, Foreign, Customers, Shared. The dialog must drop Foreign, which belongs to
  // the other report, and sort the rest, giving Customers, Orders, Shared.
  for (TkboDataSet* dataSet : {static_cast<TkboDataSet*>(orders), static_cast<TkboDataSet*>(foreign),
                               static_cast<TkboDataSet*>(customers), static_cast<TkboDataSet*>(shared)})
    Report()->EnabledDataSets()->Add(dataSet);
  // Orders is already in the report, so its entry must come up checked.
  Report()->DataSets()->Add(orders);
  {
    TkboReportDataForm form(Report(), false);
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select Report Datasets"));
    EXPECT_EQ(Entries(form), (QStringList{"Customers", "Orders", "Shared"}));
    EXPECT_EQ(Entries(form, true), QStringList{"Orders"});
    // Row 0 is Customers because of the sorting. The report then lists Customers before Orders
    // although Orders was there first, so OK rebuilds the list rather than appending to it.
    form.DatasetsLB->item(0)->setCheckState(Qt::Checked);
    // FormShow and FormHide are called directly instead of running the dialog modally; the
    // argument plays the part of the modal result.
    form.FormHide(mrOk);
  }
  EXPECT_EQ(ReportList(), (QStringList{"Customers", "Orders"}));
  {
    // In design state a data module's data set shows its owner.
    Report()->SetIsDesigning(true);
    TkboReportDataForm form(Report(), false);
    form.FormShow();
    // value(2) gives an empty string if the list is shorter than expected, so the check fails
    // without reading out of range.
    EXPECT_EQ(Entries(form).value(2), QStringLiteral("Shared  (Module1.SharedDS)"));
    for (int i = 0; i < form.DatasetsLB->count(); ++i) form.DatasetsLB->item(i)->setCheckState(Qt::Unchecked);
    // With everything unchecked, Cancel must leave the report's list alone. The same form is then
    // hidden again with OK, which writes the empty selection, so only the result differs between
    // the two calls.
    form.FormHide(mrCancel);
    EXPECT_EQ(ReportList(), (QStringList{"Customers", "Orders"}));
    form.FormHide(mrOk);
  }
  EXPECT_EQ(ReportList(), QStringList());
  // Both were created without an owner, so the test frees them itself, after the dialogs that
  // listed their data sets are gone.
  TObject::Free(other);
  TObject::Free(module);
}

// The first dialog ends with Cancel and is destroyed before the second is built, so the size has
// to be kept outside the form and saved whatever the result.
TEST_F(ReportData, TheSizeComesBackAtTheNextOpening) {
  {
    TkboReportDataForm form(Report(), false);
    form.FormShow();
    form.resize(333, 222);
    form.FormHide(mrCancel);
  }
  TkboReportDataForm again(Report(), false);
  again.FormShow();
  EXPECT_EQ(again.size(), QSize(333, 222));
}

// Connection mode lists nothing here; at most one entry is ever checked,
// and OK keeps the connection unless one is.
TEST_F(ReportData, ConnectionModeKeepsTheConnectionUnlessOneIsChosen) {
  Report()->ReportOptions()->ConnectionName = QStringLiteral("Main");
  TkboReportDataForm form(Report(), true);
  form.FormShow();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Connections"));
  EXPECT_EQ(form.DatasetsLB->count(), 0);
  form.FormHide(mrOk);
  EXPECT_EQ(Report()->ReportOptions()->ConnectionName, QStringLiteral("Main"));

  // The list is empty in this mode, so the entries are made by hand. Passing the list box to the
  // constructor both inserts the item and hands over its ownership.
  for (const char* name : {"First", "Second"}) {
    auto* item = new QListWidgetItem(QString::fromLatin1(name), form.DatasetsLB);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  form.DatasetsLB->item(0)->setCheckState(Qt::Checked);
  // Checking the second entry must uncheck the first at once, before OK, so the form has to react
  // to the change of check state itself.
  form.DatasetsLB->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(Entries(form, true), QStringList{"Second"});
  form.FormHide(mrOk);
  EXPECT_EQ(Report()->ReportOptions()->ConnectionName, QStringLiteral("Second"));
}

class Connections : public ::testing::Test {
 protected:
  // The item dialog answered by Fill (OK when it returns true).
  void AnswerItems(std::function<bool(TkboConnectionItemEdit&)> fill) {
    // The handler takes a copy of fill because it runs later, when a button opens the item dialog.
    // It stays installed until the next AnswerItems, and the reference cast throws if a dialog of
    // another type is shown.
    Dialogs.OnShowModal = [fill](QDialog& dialog) {
      auto& edit = dynamic_cast<TkboConnectionItemEdit&>(dialog);
      return fill(edit) ? int(mrOk) : int(mrCancel);
    };
  }
  // An index with no row gives an empty list, so a comparison fails instead of dereferencing null.
  static QStringList Row(const TkboConnEditorForm& form, int index) {
    const QTreeWidgetItem* row = form.ConnLV->topLevelItem(index);
    return row ? QStringList{row->text(0), row->text(1), row->text(2), row->text(3)} : QStringList();
  }

  TestDesigner designer;
  TestDialogService Dialogs;
};

TEST_F(Connections, NewEditAndDelete) {
  TkboConnEditorForm form(designer.Report());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Connections"));
  EXPECT_EQ(form.OKB->text(), QStringLiteral("Close"));
  EXPECT_EQ(form.ConnLV->headerItem()->text(0), QStringLiteral("Name"));

  // Nothing selected: Edit and Delete do nothing, and ask nothing.
  form.EditBClick();
  form.DeleteBClick();
  EXPECT_TRUE(Dialogs.Messages.empty());

  AnswerItems([](TkboConnectionItemEdit&) { return false; });
  // The item dialog is cancelled, so no row may be left behind.
  form.NewBClick();
  EXPECT_EQ(form.ConnLV->topLevelItemCount(), 0);
  AnswerItems([](TkboConnectionItemEdit& edit) {
    EXPECT_TRUE(edit.SystemRB->isChecked());
    edit.NameE->setText(QStringLiteral("Sales"));
    edit.ConnE->setText(QStringLiteral("Provider=X"));
    edit.UserRB->setChecked(true);
    return true;
  });
  form.NewBClick();
  EXPECT_EQ(Row(form, 0), (QStringList{"Sales", "User", "ADO Database", "Provider=X"}));
  // The new row becomes the current one, which the Edit and Delete clicks below rely on, as they
  // never select a row themselves.
  EXPECT_EQ(form.ConnLV->currentItem(), form.ConnLV->topLevelItem(0));

  // Edit must fill the dialog from the row, then write the changes back into that same row: User
  // becomes System and Sales becomes Stock.
  AnswerItems([](TkboConnectionItemEdit& edit) {
    EXPECT_EQ(edit.NameE->text(), QStringLiteral("Sales"));
    EXPECT_TRUE(edit.UserRB->isChecked());
    EXPECT_EQ(edit.ConnE->text(), QStringLiteral("Provider=X"));
    edit.NameE->setText(QStringLiteral("Stock"));
    edit.SystemRB->setChecked(true);
    return true;
  });
  form.EditBClick();
  EXPECT_EQ(Row(form, 0), (QStringList{"Stock", "System", "ADO Database", "Provider=X"}));

  // The answers are used up in order: the first Delete gets No and keeps the row, the second gets
  // Yes and removes it. Each asks once, hence two messages, and the text carries the edited name.
  Dialogs.Answers = {IDNO, IDYES};
  form.DeleteBClick();
  EXPECT_EQ(form.ConnLV->topLevelItemCount(), 1);
  form.DeleteBClick();
  EXPECT_EQ(form.ConnLV->topLevelItemCount(), 0);
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Delete connection Stock?"));

  // A fresh dialog starts empty.
  TkboConnEditorForm again(designer.Report());
  EXPECT_EQ(again.ConnLV->topLevelItemCount(), 0);
}

TEST_F(Connections, TheButtonAsksTheReportsEventWhenItHasOne) {
  TkboConnectionItemEdit edit;
  // The item dialog is used here without the connections list, so the report whose event it asks
  // is set by hand.
  edit.Report = designer.Report();
  edit.ConnE->setText(QStringLiteral("old"));
  edit.ConnBClick();
  EXPECT_EQ(edit.ConnE->text(), QStringLiteral("old"));
  designer.Report()->OnEditConnection = [](const QString& given) {
    return given + QStringLiteral(";edited");
  };
  // The event receives the text in the field and its return value replaces it: old becomes
  // old;edited. Without an event, the click above left the text unchanged.
  edit.ConnBClick();
  EXPECT_EQ(edit.ConnE->text(), QStringLiteral("old;edited"));
}

}  // namespace
