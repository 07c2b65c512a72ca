// The data editors: data sets by their aliases (never a data set as its own
// master), fields of the object's data set, a text object's text rewritten
// to the bound field, an unknown alias refused through the inspector, and
// the styles of the report.
#include <gtest/gtest.h>

#include "designtools/properties/kboPropertyEdit.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboStyles.h"
#include "tests/designtools/propeditors/property_editors_fixture.h"

namespace {

// Adds two data sets with the same fields, Name and City, so that a chosen field still exists
// after switching from one set to the other.
class DataEditorsTest : public InspectorEditorsTest {
 protected:
  // The base goes first, because MakeDataSet works on the Report and its first page.
  void SetUp() override {
    InspectorEditorsTest::SetUp();
    Customers = MakeDataSet(QStringLiteral("Customers"));
    Orders = MakeDataSet(QStringLiteral("Orders"));
  }
  // The page is passed as the owner, so the tests never free the data set. The user name, here
  // equal to the name, is the alias that the editors show and accept.
  TkboUserDataSet* MakeDataSet(const QString& name) {
    auto* dataSet = kbo::Create<TkboUserDataSet>(Report->Pages(0));
    dataSet->SetName(name);
    dataSet->SetUserName(name);
    dataSet->Fields()->SetText(QStringLiteral("Name\nCity"));
    Report->DataSets()->Add(dataSet);
    return dataSet;
  }
  // GetValues fills the list that Values returns, so it has to run again whenever the choices may
  // have changed.
  static QStringList Listed(TkboPropertyEditor& editor) {
    editor.GetValues();
    return editor.Values().ToQStringList();
  }

  TkboUserDataSet* Customers = nullptr;
  TkboUserDataSet* Orders = nullptr;
};

TEST_F(DataEditorsTest, ChoosingADataSetAndAFieldBindsTheText) {
  Memo->SetText(QStringLiteral("Hello"));
  const auto dataSet = EditorOf(Memo, QStringLiteral("DataSet"));
  const auto field = EditorOf(Memo, QStringLiteral("DataField"));
  EXPECT_EQ(dataSet->GetValue(), "(Not assigned)");
  EXPECT_EQ(Listed(*dataSet), QStringList({"Customers", "Orders"}));
  // No data set is bound yet, so there are no fields to offer. The same editor lists Name and City
  // once a data set is chosen.
  EXPECT_TRUE(Listed(*field).isEmpty());
  // Without a field the text stays.
  dataSet->SetValue(QStringLiteral("customers"));
  // The alias is matched without regard to case, and the editor then shows the data set's own
  // spelling: "customers" reads back as "Customers".
  EXPECT_EQ(Memo->DataSet(), Customers);
  EXPECT_EQ(dataSet->GetValue(), "Customers");
  EXPECT_EQ(Memo->GetText().trimmed(), "Hello");
  EXPECT_EQ(Listed(*field), QStringList({"Name", "City"}));
  field->SetValue(QStringLiteral("City"));
  EXPECT_EQ(Memo->GetText().trimmed(), "[Customers.\"City\"]");
  dataSet->SetValue(QStringLiteral("Orders"));
  // The field outlives the change of data set: City is kept and only the alias in the expression
  // is replaced.
  EXPECT_EQ(Memo->GetText().trimmed(), "[Orders.\"City\"]");
  // Clearing the data set leaves the text.
  dataSet->SetValue(QString());
  EXPECT_EQ(Memo->DataSet(), nullptr);
  EXPECT_EQ(Memo->GetText().trimmed(), "[Orders.\"City\"]");
}

TEST_F(DataEditorsTest, SeveralObjectsTakeTheDataSet) {
  EditorOf({Memo, Memo2, Picture}, QStringLiteral("DataSet"))->SetValue(QStringLiteral("Orders"));
  for (TkboView* view : std::initializer_list<TkboView*>{Memo, Memo2, Picture})
    EXPECT_EQ(view->DataSet(), Orders);
}

TEST_F(DataEditorsTest, ADataSetIsNeverItsOwnMaster) {
  // A data set's reference to another data set, as a master is.
  const auto band = EditorOf(Band, QStringLiteral("DataSet"));
  // Borrows the band's editor class and property info and puts Customers in as the edited object.
  // The list then leaves Customers out, while the band, which is no data set, is still offered
  // both.
  kbo::Owned<TkboPropertyEditor> own(TkboPropertyEditor::Create(band->ClassType(), Form));
  own->Add(Customers, band->GetPropInfo());
  EXPECT_EQ(Listed(*own), QStringList({"Orders"}));
  EXPECT_EQ(Listed(*band), QStringList({"Customers", "Orders"}));
}

TEST_F(DataEditorsTest, AnUnknownAliasIsRefusedAndTheValueRestored) {
  Memo->SetDataSet(Customers);
  Inspect({Memo});
  const int row = RowOf(QStringLiteral("DataSet"));
  ASSERT_GE(row, 0);
  Inspector().SetItemIndex(row);
  Inspector().Edit()->setText(QStringLiteral("Nope"));
  // Setting the text from code clears the modified flag of a Qt line edit, so it is raised by hand
  // to make the text count as typed.
  Inspector().Edit()->setModified(true);
  Inspector().CommitEdit();
  EXPECT_EQ(Memo->DataSet(), Customers);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Invalid property value");
  EXPECT_EQ(Inspector().Edit()->text(), "Customers");
}

TEST_F(DataEditorsTest, StylesAreTheReportsStyles) {
  Report->Styles()->Add()->SetName(QStringLiteral("Title"));
  Report->Styles()->Add()->SetName(QStringLiteral("Body"));
  const auto style = EditorOf(Memo, QStringLiteral("Style"));
  EXPECT_EQ(Listed(*style), QStringList({"Title", "Body"}));
  style->SetValue(QStringLiteral("Body"));
  EXPECT_EQ(Memo->Style(), "Body");
}

}  // namespace
