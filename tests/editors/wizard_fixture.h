// A real designer window on a report that offers two user data sets, for
// the tests of the report wizard and the "New Item" dialog.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>

#include "designer/window/kboDesignerForm.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/ui/kboDialogs.h"

// Builds a report with one page and one memo, offers it two data sets and opens a designer window
// on it. The constructor body runs after the members exist, so Dialogs is in place before the
// window is made. The data sets belong to the fixture, while the report is a raw pointer that the
// destructor frees.
class WizardDesigner : public ::testing::Test {
 protected:
  WizardDesigner() {
    Report = kbo::Create<TkboReport>(nullptr);
    Report->SetIniFile(Dir.filePath(QStringLiteral("settings.ini")));
    Customers = Offer(QStringLiteral("Customers"),
                      {QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Country")});
    Orders = Offer(QStringLiteral("Orders"), {QStringLiteral("OrderNo"), QStringLiteral("Amount")});
    auto* page = kbo::Create<TkboReportPage>(Report);
    page->SetName(QStringLiteral("Page1"));
    auto* memo = kbo::Create<TkboMemoView>(page);
    // Untouched() looks up this name, which is gone once a wizard has rebuilt the report.
    memo->SetName(QStringLiteral("Kept"));
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
  }
  ~WizardDesigner() override {
    // The window goes before the report it was opened on; if it is already gone, the QPointer is
    // null and the delete does nothing.
    delete Form.data();
    TObject::Free(Report);
  }

  // Whether the report still holds what it was made with.
  bool Untouched() const { return Report->FindObject(QStringLiteral("Kept")) != nullptr; }

  QTemporaryDir Dir;
  TkboReport* Report;
  kbo::Owned<TkboUserDataSet> Customers, Orders;
  QPointer<TkboDesignerForm> Form;
  TestDialogService Dialogs;

 private:
  kbo::Owned<TkboUserDataSet> Offer(const QString& name, const QStringList& fields) {
    auto dataSet = kbo::MakeOwned<TkboUserDataSet>(nullptr);
    dataSet->SetUserName(name);
    for (const QString& field : fields) dataSet->Fields()->Add(field);
    // The list gets a plain pointer; the returned owner must be kept, or the data set dies here.
    Report->EnabledDataSets()->Add(dataSet.get());
    return dataSet;
  }
};
