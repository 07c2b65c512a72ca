// The report wizard's dialog on a real designer: the data sets and fields
// it offers, the field and group lists, the page buttons, the style file,
// and what Finish and Cancel do to the designer's report.
#include <QFile>

#include "editors/wizard/kboStdWizard.h"
#include "editors/wizard/kboStdWizardForm.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboStyles.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "tests/editors/wizard_fixture.h"

namespace {

QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

QStringList Texts(const QComboBox* box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  return texts;
}

void Select(QListWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (int row : rows) list->item(row)->setSelected(true);
  list->setCurrentRow(*rows.begin(), QItemSelectionModel::Select);
}

class WizardForm : public WizardDesigner {
 protected:
  QString StyleFile(const QByteArray& text) {
    const QString name = Dir.filePath(QStringLiteral("wizstyle.xml"));
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return name;
  }
  QString NoFile() const { return Dir.filePath(QStringLiteral("none.xml")); }
};

// The report's user data sets are offered by name, with their fields.
TEST_F(WizardForm, OffersTheUserDataSetsWithTheirFields) {
  TkboStdWizardForm dialog(*Form, false, NoFile());
  dialog.FormShow();
  EXPECT_EQ(Texts(dialog.DatasetsCB), QStringList({"Customers", "Orders"}));
  EXPECT_EQ(Texts(dialog.FieldsLB), QStringList({"Name", "City", "Country"}));
  EXPECT_EQ(dialog.FieldsLB->currentRow(), 0);
  EXPECT_FALSE(dialog.NewTableB->isVisibleTo(&dialog));
  dialog.DatasetsCB->setCurrentIndex(1);
  dialog.DatasetsCBClick();
  EXPECT_EQ(Texts(dialog.FieldsLB), QStringList({"OrderNo", "Amount"}));
  EXPECT_EQ(dialog.Choices().DataSet, Orders.get());
}

// Adding, removing and "Add all", which keeps the data set's order.
TEST_F(WizardForm, MovesFieldsBetweenTheLists) {
  TkboStdWizardForm dialog(*Form, false, NoFile());
  dialog.FormShow();
  Select(dialog.FieldsLB, {2, 0});
  dialog.AddFieldBClick();
  EXPECT_EQ(Texts(dialog.SelectedFieldsLB), QStringList({"Name", "Country"}));
  EXPECT_EQ(Texts(dialog.FieldsLB), QStringList({"City"}));
  Select(dialog.SelectedFieldsLB, {0});
  dialog.RemoveFieldBClick();
  EXPECT_EQ(Texts(dialog.FieldsLB), QStringList({"City", "Name"}));
  dialog.AddAllFieldsBClick();
  EXPECT_EQ(Texts(dialog.SelectedFieldsLB), QStringList({"Name", "City", "Country"}));
  EXPECT_EQ(dialog.FieldsLB->count(), 0);
  dialog.RemoveAllFieldsBClick();
  EXPECT_EQ(dialog.SelectedFieldsLB->count(), 0);
  EXPECT_EQ(dialog.FieldsLB->count(), 3);
}

// Every change of the selected fields empties the groups.
TEST_F(WizardForm, FieldChangesEmptyTheGroups) {
  TkboStdWizardForm dialog(*Form, false, NoFile());
  dialog.FormShow();
  dialog.AddAllFieldsBClick();
  const auto group = [&] {
    dialog.GroupsTabShow();
    dialog.AddGroupBClick();
    EXPECT_EQ(dialog.GroupsLB->count(), 1);
  };
  group();
  EXPECT_EQ(Texts(dialog.GroupsLB), QStringList({"Name"}));
  EXPECT_EQ(Texts(dialog.AvailableFieldsLB), QStringList({"City", "Country"}));
  EXPECT_EQ(dialog.Choices().Fields, QStringList({"City", "Country"}));
  dialog.SelectedFieldsLB->setCurrentRow(0);
  dialog.FieldDownBClick();
  EXPECT_EQ(Texts(dialog.SelectedFieldsLB), QStringList({"City", "Name", "Country"}));
  EXPECT_EQ(dialog.SelectedFieldsLB->currentRow(), 1);
  EXPECT_EQ(dialog.GroupsLB->count(), 0);
  EXPECT_EQ(Texts(dialog.AvailableFieldsLB), QStringList({"City", "Name", "Country"}));
  group();
  Select(dialog.SelectedFieldsLB, {0});
  dialog.RemoveFieldBClick();
  EXPECT_EQ(dialog.GroupsLB->count(), 0);
  // Groups move up and down and back.
  dialog.AddAllFieldsBClick();
  dialog.GroupsTabShow();
  dialog.AddGroupBClick();
  dialog.AddGroupBClick();
  EXPECT_EQ(Texts(dialog.GroupsLB), QStringList({"Name", "City"}));
  dialog.GroupsLB->setCurrentRow(1);
  dialog.GroupUpBClick();
  EXPECT_EQ(Texts(dialog.GroupsLB), QStringList({"City", "Name"}));
  EXPECT_EQ(dialog.GroupsLB->currentRow(), 0);
  dialog.RemoveGroupBClick();
  EXPECT_EQ(Texts(dialog.GroupsLB), QStringList({"Name"}));
  EXPECT_EQ(Texts(dialog.AvailableFieldsLB), QStringList({"Country", "City"}));
}

// Back and Next by page; the dot-matrix wizard ends on the Layout page.
TEST_F(WizardForm, PageButtonsFollowThePage) {
  for (const bool dotMatrix : {false, true}) {
    TkboStdWizardForm dialog(*Form, dotMatrix, NoFile());
    dialog.FormShow();
    EXPECT_EQ(dialog.Pages->count(), dotMatrix ? 4 : 5);
    EXPECT_FALSE(dialog.BackB->isEnabled());
    EXPECT_TRUE(dialog.NextB->isEnabled());
    for (int i = 1; i < dialog.Pages->count(); ++i) dialog.NextBClick();
    EXPECT_EQ(dialog.Pages->currentWidget(), dotMatrix ? dialog.LayoutTab : dialog.StyleTab);
    EXPECT_TRUE(dialog.BackB->isEnabled());
    EXPECT_FALSE(dialog.NextB->isEnabled());
    EXPECT_TRUE(dialog.FinishB->isEnabled());
    dialog.BackBClick();
    EXPECT_TRUE(dialog.NextB->isEnabled());
  }
}

// A style file replaces the built-in sets in its own order; the layout
// preview takes its first set.
TEST_F(WizardForm, StyleFileReplacesTheBuiltInSets) {
  const QString file =
      StyleFile(R"(<?xml version="1.0" encoding="utf-8"?><stylesheet>)"
                R"(<style Name="Zeta"><item Name="Title" Color="255"/></style>)"
                R"(<style Name="Alpha"><item Name="Title" Color="65280"/></style></stylesheet>)");
  TkboStdWizardForm dialog(*Form, false, file);
  dialog.FormShow();
  EXPECT_EQ(Texts(dialog.StyleLB), QStringList({"Zeta", "Alpha"}));
  EXPECT_TRUE(Dialogs.Messages.empty());
  ASSERT_NE(dialog.LayoutSample()->Styles()->Find(QStringLiteral("Title")), nullptr);
  EXPECT_EQ(dialog.LayoutSample()->Styles()->Find(QStringLiteral("Title"))->GetColor(), 255);
  dialog.StyleLB->setCurrentRow(1);
  EXPECT_EQ(dialog.StyleSample()->Styles()->Find(QStringLiteral("Title"))->GetColor(), 65280);
  dialog.ColumnarRB->setChecked(true);
  dialog.TabularRBClick();
  EXPECT_EQ(dialog.LayoutSample()->Styles()->Find(QStringLiteral("Title"))->GetColor(), 255);
}

// A broken file, or one without a style set, leaves the built-in sets and
// says why.
TEST_F(WizardForm, UnusableStyleFileFallsBack) {
  for (const QByteArray& text : {QByteArray("<stylesheet><style"), QByteArray("<stylesheet/>")}) {
    Dialogs.Messages.clear();
    TkboStdWizardForm dialog(*Form, false, StyleFile(text));
    dialog.FormShow();
    EXPECT_EQ(Texts(dialog.StyleLB), QStringList({"Kobalo", "Standard", "Soft gray", "Corporate"}));
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << text.constData();
    EXPECT_TRUE(Dialogs.Messages[0].Text.contains(QStringLiteral("wizstyle.xml")));
  }
}

// The samples are template text with comma decimals, read as any template.
TEST_F(WizardForm, SamplesLoadWithTheirFractions) {
  TkboStdWizardForm dialog(*Form, false, NoFile());
  dialog.FormShow();
  const TkboComponent* title = dialog.StyleSample()->FindObject(QStringLiteral("Memo1"));
  ASSERT_NE(title, nullptr);
  EXPECT_DOUBLE_EQ(title->Width(), 439.65337);
  const TkboComponent* row = dialog.LayoutSample()->FindObject(QStringLiteral("Memo6"));
  ASSERT_NE(row, nullptr);
  EXPECT_DOUBLE_EQ(row->Top(), 49.13389 + 18.89765);
}

// Cancel leaves the report and its modified state as they were.
TEST_F(WizardForm, CancelKeepsTheReport) {
  Form->SetModified(true);
  Dialogs.OnShowModal = [](QDialog&) { return int(mrCancel); };
  const kbo::Owned<TkboCustomWizard> wizard(TkboCustomWizard::Create(TkboStdWizard::StaticClassInfo(), Form));
  EXPECT_FALSE(wizard->Execute());
  EXPECT_TRUE(Untouched());
  EXPECT_TRUE(Form->Modified());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// Finish asks about the modified report first: Cancel keeps the report and
// the wizard open; No lets the wizard build the new one.
TEST_F(WizardForm, FinishAsksThenBuilds) {
  Form->SetModified(true);
  Dialogs.Answers = {IDCANCEL, IDNO};
  bool keptOpen = false;
  Dialogs.OnShowModal = [&](QDialog& d) {
    auto& dialog = static_cast<TkboStdWizardForm&>(d);
    dialog.AddAllFieldsBClick();
    dialog.GroupsTabShow();
    dialog.AddGroupBClick();
    dialog.FinishBClick();
    keptOpen = dialog.result() != mrOk && Untouched();
    dialog.FinishBClick();
    return dialog.result();
  };
  const kbo::Owned<TkboCustomWizard> wizard(TkboCustomWizard::Create(TkboStdWizard::StaticClassInfo(), Form));
  EXPECT_TRUE(wizard->Execute());
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_FALSE(Untouched());
  ASSERT_NE(Report->FindObject(QStringLiteral("GroupHeader1")), nullptr);
  auto* data = kbo::As<TkboMasterData>(Report->FindObject(QStringLiteral("MasterData1")));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->DataSet(), Customers.get());
  EXPECT_EQ(Report->PagesCount(), 2);
  EXPECT_EQ(Form->Page(), Report->Pages(1));
  // The reload stacks the footer made at 1000 under the data band.
  const TkboComponent* footer = Report->FindObject(QStringLiteral("GroupFooter1"));
  ASSERT_NE(footer, nullptr);
  EXPECT_LT(footer->Top(), 1000);
  EXPECT_GE(footer->Top(), data->Top() + data->Height());
}

// The empty wizards ask about a modified report too.
TEST_F(WizardForm, EmptyWizardAsksFirst) {
  Form->SetModified(true);
  Dialogs.Answers = {IDCANCEL};
  const kbo::Owned<TkboCustomWizard> wizard(
      TkboCustomWizard::Create(TkboDMPEmptyWizard::StaticClassInfo(), Form));
  EXPECT_FALSE(wizard->Execute());
  EXPECT_TRUE(Untouched());
  Dialogs.Answers = {IDNO};
  EXPECT_TRUE(wizard->Execute());
  EXPECT_FALSE(Untouched());
  EXPECT_TRUE(Report->DotMatrixReport());
  EXPECT_NE(kbo::As<TkboDMPPage>(Report->FindObject(QStringLiteral("Page1"))), nullptr);
}

}  // namespace
