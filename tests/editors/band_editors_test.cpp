/*
 * Drives the data band and group editors on a small report. Load copies a band's settings into the
 * controls, the test changes those controls, and Apply writes them back for mrOk but leaves the
 * band alone for mrCancel. The expression buttons get their text from the AnsweringDesigner's
 * queue, so an answer must be queued before the button's handler is called. Rows of the data set
 * list are addressed by number: 0 is "[not assigned]", 1 is Customers and 2 is Orders.
 */
#include <gtest/gtest.h>

#include "editors/databand/kboEditDataBand.h"
#include "editors/group/kboEditGroup.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "platform/ui/kboDialogs.h"
#include "tests/editors/answering_designer.h"
#include "tests/widget_texts.h"

namespace {

// A report with the user data sets Orders (Amount, Date) and Customers
// (Country, Name), listed in the report.
class BandEditorsTest : public ::testing::Test {
 protected:
  BandEditorsTest() {
    // Orders is added before Customers, so a list that shows Customers first has been sorted,
    // while a default of Orders follows the order of adding.
    orders = AddDataSet(QStringLiteral("Orders"), QStringLiteral("Amount\nDate"));
    customers = AddDataSet(QStringLiteral("Customers"), QStringLiteral("Country\nName"));
  }

  TkboUserDataSet* AddDataSet(const QString& name, const QString& fields) {
    auto* dataSet = kbo::Create<TkboUserDataSet>(designer.Report());
    dataSet->SetName(name);
    dataSet->SetUserName(name);
    // Each line is one field name: "Amount\nDate" gives two fields.
    dataSet->Fields()->SetText(fields);
    // Listing is a separate step from creating the data set under the report. The data set called
    // gone in a later test gets neither, and the editor shows it as not assigned.
    designer.Report()->DataSets()->Add(dataSet);
    return dataSet;
  }
  template <class Band>
  Band* AddBand() {
    auto* band = kbo::Create<Band>(designer.Report());
    band->SetParent(designer.ReportPage());
    return band;
  }

  AnsweringDesigner designer;
  TkboUserDataSet* orders;
  TkboUserDataSet* customers;
};

TEST_F(BandEditorsTest, TheDataBandEditorListsSortedDataSetsAfterNotAssigned) {
  auto* band = AddBand<TkboMasterData>();
  band->SetDataSet(orders);
  band->Filter = QStringLiteral("<Orders.\"Amount\"> > 0");
  TkboDataBandEditorForm form(&designer);
  form.Load(band);
  EXPECT_EQ(
      ItemTexts(*form.DatasetsLB),
      QStringList({QStringLiteral("[not assigned]"), QStringLiteral("Customers"), QStringLiteral("Orders")}));
  EXPECT_EQ(form.CurrentDataSet(), orders);
  EXPECT_EQ(form.FilterE->currentText(), band->Filter);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Select DataSet"));

  // A cancelled expression editor keeps the filter; an answer replaces it.
  form.FilterEButtonClick();
  // With no answer queued the designer returns an empty string, which the editor must take as a
  // cancel and not as an empty filter.
  EXPECT_EQ(form.FilterE->currentText(), band->Filter);
  designer.Answers = {QStringLiteral("True")};
  form.FilterEButtonClick();
  // The control already shows True here, yet the band must keep its old filter. The form holds its
  // edits, so the later OK writes both this filter and the newly chosen row.
  form.Apply(mrCancel);
  EXPECT_EQ(band->Filter, QStringLiteral("<Orders.\"Amount\"> > 0"));
  form.DatasetsLB->setCurrentRow(1);
  form.Apply(mrOk);
  EXPECT_EQ(band->DataSet(), customers);
  EXPECT_EQ(band->Filter, QStringLiteral("True"));
}

// Choosing a data set resets the record count, "[not assigned]" keeps it;
// a band whose data set left the report opens on "[not assigned]" and OK
// clears it.
TEST_F(BandEditorsTest, TheRecordCountAndALostDataSet) {
  auto* band = AddBand<TkboMasterData>();
  band->SetRowCount(7);
  TkboDataBandEditorForm form(&designer);
  form.Load(band);
  EXPECT_EQ(form.DatasetsLB->currentRow(), 0);
  EXPECT_EQ(form.RecordsE->value(), 7);
  // setCurrentRow does not emit itemClicked, so the signal is sent by hand to take the path of a
  // real mouse click.
  const auto click = [&form](int row) {
    form.DatasetsLB->setCurrentRow(row);
    emit form.DatasetsLB->itemClicked(form.DatasetsLB->item(row));
  };
  click(0);
  EXPECT_EQ(form.RecordsE->value(), 7);
  click(2);
  EXPECT_EQ(form.RecordsE->value(), 0);

  // Created without an owner, so the test has to free it itself.
  auto* gone = kbo::Create<TkboUserDataSet>(nullptr);
  band->SetDataSet(gone);
  form.Load(band);
  EXPECT_EQ(form.DatasetsLB->currentRow(), 0);
  form.Apply(mrOk);
  EXPECT_EQ(band->DataSet(), nullptr);
  // OK has cleared the band's data set by now, so the band is not left pointing at the freed
  // object.
  TObject::Free(gone);
}

TEST_F(BandEditorsTest, DoubleClickingADataSetIsOk) {
  TestDialogService dialogs;
  auto* band = AddBand<TkboMasterData>();
  dialogs.OnShowModal = [](QDialog& dialog) {
    // The cast to a reference throws if some other dialog is opened, so the test cannot pass on
    // the wrong form.
    auto& form = dynamic_cast<TkboDataBandEditorForm&>(dialog);
    form.show();
    form.DatasetsLB->setCurrentRow(2);
    // The double click itself must set the result, because the handler returns it straight
    // afterwards as the outcome of the dialog.
    emit form.DatasetsLB->itemDoubleClicked(form.DatasetsLB->item(2));
    return form.result();
  };
  EXPECT_TRUE(kboOpenDataBandEditor(designer, band));
  EXPECT_EQ(band->DataSet(), orders);
}

TEST_F(BandEditorsTest, TheGroupConditionOpensAsFieldOrExpression) {
  // A condition opens as a field only if it has the form DataSet."Field" and names a listed data
  // set. Customers."Country" does; Suppliers is not listed and the div expression has another
  // form, so both open as expressions. An empty condition opens as a field on Orders, the data set
  // added first, with no field chosen.
  const struct {
    const char* Condition;
    bool ByField;
    const char* DataSet;
    const char* Field;
  } cases[] = {
      {"Customers.\"Country\"", true, "Customers", "Country"},
      {"Suppliers.\"Country\"", false, "", ""},
      {"<Orders.\"Amount\"> div 100", false, "", ""},
      {"", true, "Orders", ""},
  };
  for (const auto& c : cases) {
    auto* band = AddBand<TkboGroupHeader>();
    band->Condition = QLatin1String(c.Condition);
    TkboGroupEditorForm form(&designer);
    form.Load(band);
    EXPECT_EQ(form.DataFieldRB->isChecked(), c.ByField) << c.Condition;
    EXPECT_EQ(form.DataSetCB->isEnabled(), c.ByField) << c.Condition;
    EXPECT_EQ(form.ExpressionE->isEnabled(), !c.ByField) << c.Condition;
    if (c.ByField) {
      EXPECT_EQ(form.DataSetCB->currentText(), QLatin1String(c.DataSet)) << c.Condition;
      EXPECT_EQ(form.DataFieldCB->currentText(), QLatin1String(c.Field)) << c.Condition;
      EXPECT_GT(form.DataFieldCB->count(), 0) << c.Condition;
    } else {
      EXPECT_EQ(form.ExpressionE->currentText(), QLatin1String(c.Condition));
    }
    // Unchanged, OK writes the same condition back.
    form.Apply(mrOk);
    // The empty condition is left out because the editor has already preselected Orders for it, so
    // nothing is claimed about what OK writes.
    if (*c.Condition) {
      EXPECT_EQ(band->Condition, QLatin1String(c.Condition));
    }
  }
}

TEST_F(BandEditorsTest, TheGroupWritesTypedNamesAndItsOptions) {
  auto* band = AddBand<TkboGroupHeader>();
  TkboGroupEditorForm form(&designer);
  form.Load(band);
  form.DataSetCB->setEditText(QStringLiteral("Suppliers"));
  // An unknown data set has no fields to offer, but a field name can still be typed and is written
  // as it stands.
  EXPECT_EQ(form.DataFieldCB->count(), 0);
  form.DataFieldCB->setEditText(QStringLiteral("City"));
  form.KeepGroupTogetherCB->setChecked(true);
  form.StartNewPageCB->setChecked(true);
  form.DrillCB->setChecked(true);
  form.ResetCB->setChecked(true);
  form.Apply(mrCancel);
  // The cancel leaves the controls as they were, so the OK below writes the same edits without
  // entering them again.
  EXPECT_EQ(band->Condition, QString());
  form.Apply(mrOk);
  EXPECT_EQ(band->Condition, QStringLiteral("Suppliers.\"City\""));
  EXPECT_TRUE(band->KeepTogether);
  EXPECT_TRUE(band->StartNewPage());
  EXPECT_TRUE(band->DrillDown);
  EXPECT_TRUE(band->ResetPageNumbers);

  // The typed Suppliers and City stay in their boxes; the radio button decides which side OK
  // writes.
  form.ExpressionRB->setChecked(true);
  designer.Answers = {QStringLiteral("Year(<Orders.\"Date\">)")};
  form.ExpressionEButtonClick();
  form.Apply(mrOk);
  EXPECT_EQ(band->Condition, QStringLiteral("Year(<Orders.\"Date\">)"));
}

// Only switching "Show in outline" changes the outline text: on takes the
// condition, off empties it, left alone keeps a custom text.
TEST_F(BandEditorsTest, TheOutlineTextChangesOnlyWithItsBox) {
  // The first and last cases leave the box as Load set it, so the text must stay as it was. The
  // second switches it off and empties the text; the third switches it on and copies the
  // condition, Customers."Country".
  const struct {
    const char* Before;
    bool Check;
    const char* After;
  } cases[] = {
      {"Country: [Customers.\"Country\"]", true, "Country: [Customers.\"Country\"]"},
      {"Country: [Customers.\"Country\"]", false, ""},
      {"", true, "Customers.\"Country\""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    auto* band = AddBand<TkboGroupHeader>();
    band->Condition = QStringLiteral("Customers.\"Country\"");
    band->SetOutlineText(QLatin1String(c.Before));
    TkboGroupEditorForm form(&designer);
    form.Load(band);
    form.OutlineCB->setChecked(c.Check);
    form.Apply(mrOk);
    EXPECT_EQ(band->OutlineText(), QLatin1String(c.After)) << c.Before << " " << c.Check;
  }
}

}  // namespace
