/*
 * Builds ten report templates in memory and has each one saved by the report itself. Each template
 * has its own writer function, which starts from a fresh TSampleReport, fills in options,
 * datasets, pages, bands and memos, and calls Save last. The table kSamples pairs each file name
 * with its writer and drives both public functions, so the list of names and the files written
 * cannot drift apart. Table order matters for the inherited templates, because a child is built on
 * a parent file that must already be in the folder.
 */
#include "tests/data/kbt/kbt_samples.h"

#include <QDir>
#include <functional>

#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/io/kboGZipCompressor.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "tests/data/sample_objects.h"
#include "tests/data/sample_report.h"

namespace {

void WriteList(const QString& fileName) {
  TSampleReport s;
  s.Report->ReportOptions()->Name = QStringLiteral("Customer list");
  TkboUserDataSet* customers =
      s.NewDataSet(QStringLiteral("Customers"), {QStringLiteral("Name"), QStringLiteral("City")});
  TkboReportPage* page = s.NewPage(QStringLiteral("Page1"));
  s.Title(page, QStringLiteral("Customers"));
  auto* header = MakeBand<TkboPageHeader>(page, QStringLiteral("PageHeader1"), 22);
  TSampleReport::Row(header, QStringLiteral("Head"), {QStringLiteral("Name"), QStringLiteral("City")}, 250);
  auto* data = MakeBand<TkboMasterData>(page, QStringLiteral("MasterData1"), 20);
  data->SetDataSet(customers);
  // The expressions find dataset and field by the names given to NewDataSet, so a rename there has
  // to be repeated here.
  TSampleReport::Row(data, QStringLiteral("Customer"),
                     {QStringLiteral("[Customers.\"Name\"]"), QStringLiteral("[Customers.\"City\"]")}, 250);
  auto* footer = MakeBand<TkboPageFooter>(page, QStringLiteral("PageFooter1"), 22);
  Memo(footer, QStringLiteral("PageNumber"), 0, 0, 200, QStringLiteral("Page [Page#] of [TotalPages#]"));
  // The footer prints the total number of pages, which is not yet known while the first pages are
  // laid out; the second pass supplies it.
  s.Report->EngineOptions()->SetDoublePass(true);
  s.Save(fileName);
}

// Each data band gets its own dataset, and nothing here links or filters the two. Which orders
// belong to a customer is therefore up to whatever fills Orders.
void WriteMasterDetail(const QString& fileName) {
  TSampleReport s;
  s.Report->ReportOptions()->Name = QStringLiteral("Orders by customer");
  TkboUserDataSet* customers = s.NewDataSet(QStringLiteral("Customers"), {QStringLiteral("Name")});
  TkboUserDataSet* orders =
      s.NewDataSet(QStringLiteral("Orders"), {QStringLiteral("Number"), QStringLiteral("Amount")});
  TkboReportPage* page = s.NewPage(QStringLiteral("Page1"));
  s.Title(page, QStringLiteral("Orders by customer"));
  auto* master = MakeBand<TkboMasterData>(page, QStringLiteral("MasterData1"), 22);
  master->SetDataSet(customers);
  Memo(master, QStringLiteral("CustomerName"), 0, 0, 400, QStringLiteral("[Customers.\"Name\"]"))
      ->Font()
      ->SetStyle({fsBold});
  auto* detail = MakeBand<TkboDetailData>(page, QStringLiteral("DetailData1"), 20);
  detail->SetDataSet(orders);
  TSampleReport::Row(detail, QStringLiteral("Order"),
                     {QStringLiteral("[Orders.\"Number\"]"), QStringLiteral("[Orders.\"Amount\"]")}, 150);
  auto* footer = MakeBand<TkboFooter>(page, QStringLiteral("Footer1"), 22);
  // The second argument of SUM is the name of the band whose rows are added up, so it must match
  // the detail band above. The left edge of 154 is the column width of 150 passed to Row plus 4,
  // and the memo is 150 wide too; change them together.
  Memo(footer, QStringLiteral("CustomerTotal"), 154, 0, 150,
       QStringLiteral("[SUM(<Orders.\"Amount\">,DetailData1)]"))
      ->Frame()
      ->SetTyp({ftTop});
  s.Save(fileName);
}

void WriteGroups(const QString& fileName) {
  TSampleReport s;
  s.Report->ReportOptions()->Name = QStringLiteral("Sales by region");
  TkboUserDataSet* sales = s.NewDataSet(
      QStringLiteral("Sales"), {QStringLiteral("Region"), QStringLiteral("Item"), QStringLiteral("Amount")});
  TkboVariables* variables = s.Report->Variables();
  // The leading space marks this entry as a category rather than a variable; AddVariable then
  // names the category without the space.
  variables->Add()->SetName(QStringLiteral(" Totals"));
  // The value is an expression, so the text needs its inner quotes: without them EUR would be read
  // as a name.
  variables->AddVariable(QStringLiteral("Totals"), QStringLiteral("Currency"), QStringLiteral("'EUR'"));
  TkboStyleItem* heading = s.Report->Styles()->Add();
  heading->SetName(QStringLiteral("Heading"));
  heading->Font()->SetStyle({fsBold});
  TkboReportPage* page = s.NewPage(QStringLiteral("Page1"));
  s.Title(page, QStringLiteral("Sales by region"));
  auto* group = MakeBand<TkboGroupHeader>(page, QStringLiteral("GroupHeader1"), 22);
  // The group is keyed on the region. Nothing here sorts the records, so the rows of one region
  // have to arrive next to each other to share one header.
  group->Condition = QStringLiteral("Sales.\"Region\"");
  Memo(group, QStringLiteral("Region"), 0, 0, 300, QStringLiteral("[Sales.\"Region\"]"))
      ->SetStyle(QStringLiteral("Heading"));
  auto* data = MakeBand<TkboMasterData>(page, QStringLiteral("MasterData1"), 20);
  data->SetDataSet(sales);
  TSampleReport::Row(data, QStringLiteral("Sale"),
                     {QStringLiteral("[Sales.\"Item\"]"), QStringLiteral("[Sales.\"Amount\"]")}, 200);
  auto* groupFooter = MakeBand<TkboGroupFooter>(page, QStringLiteral("GroupFooter1"), 22);
  // Two expressions stand in one memo with a space between them: amounts of 10 and 5 in a region
  // give 15 followed by EUR.
  Memo(groupFooter, QStringLiteral("RegionTotal"), 204, 0, 200,
       QStringLiteral("[SUM(<Sales.\"Amount\">,MasterData1)] [Currency]"));
  auto* summary = MakeBand<TkboReportSummary>(page, QStringLiteral("ReportSummary1"), 22);
  // This is the same SUM as in the group footer; the band it stands in sets its range. Regions
  // that total 15 and 20 give 35 here.
  Memo(summary, QStringLiteral("GrandTotal"), 204, 0, 200,
       QStringLiteral("[SUM(<Sales.\"Amount\">,MasterData1)]"));
  s.Save(fileName);
}

void WriteDialog(const QString& fileName) {
  TSampleReport s;
  s.Report->ReportOptions()->Name = QStringLiteral("Report with a question");
  auto* dialog = Make<TkboDialogPage>(s.Report, QStringLiteral("DialogPage1"));
  dialog->SetWidth(300);
  dialog->SetHeight(200);
  TkboReportPage* page = s.NewPage(QStringLiteral("Page1"));
  s.Title(page, QStringLiteral("Answered"));
  // Both the handler and the main block are empty, so the template carries a script with a dialog
  // event procedure that changes nothing when it runs.
  s.Report->GetScriptText()->SetText(QStringLiteral(
      "procedure DialogPage1OnActivate(Sender: TkboComponent);\nbegin\nend;\n\nbegin\n\nend."));
  s.Save(fileName);
}

void WritePassword(const QString& fileName) {
  TSampleReport s;
  s.Report->ReportOptions()->Name = QStringLiteral("Protected");
  // The password the tests type: "Kobalo 5".
  s.Report->ReportOptions()->Password = QStringLiteral("Kobalo 5");
  s.Title(s.NewPage(QStringLiteral("Page1")), QStringLiteral("Behind a password"));
  s.Save(fileName);
}

// The Compressed option only asks for compression, and the compressor object carries it out, so
// both must be in place before Save. Declared after the report, the compressor is also destroyed
// before it.
void WriteCompressed(const QString& fileName) {
  TSampleReport s;
  s.Report->ReportOptions()->Name = QStringLiteral("Compressed");
  s.Report->ReportOptions()->Compressed = true;
  s.Title(s.NewPage(QStringLiteral("Page1")), QStringLiteral("Stored compressed"));
  // The compressor is installed while it exists.
  kbo::Owned<TkboGZipCompressor> compressor = kbo::MakeOwned<TkboGZipCompressor>(nullptr);
  s.Save(fileName);
}

// A parent with a title, a page header and a page footer.
void WriteInheritParent(const QString& fileName) {
  TSampleReport s;
  s.Report->ReportOptions()->Name = QStringLiteral("Company layout");
  s.Report->Variables()->SetVariable(QStringLiteral("Company"), QStringLiteral("'Kobalo'"));
  // The children look up objects of this page by name: Page1TitleText, HeaderText, PageFooter1 and
  // FooterText. Renaming one here breaks the writers below.
  TkboReportPage* page = s.NewPage(QStringLiteral("Page1"));
  s.Title(page, QStringLiteral("Company report"));
  auto* header = MakeBand<TkboPageHeader>(page, QStringLiteral("PageHeader1"), 22);
  Memo(header, QStringLiteral("HeaderText"), 0, 0, 400, QStringLiteral("[Company]"));
  auto* footer = MakeBand<TkboPageFooter>(page, QStringLiteral("PageFooter1"), 22);
  Memo(footer, QStringLiteral("FooterText"), 0, 0, 200, QStringLiteral("Page [Page#]"));
  s.Save(fileName);
}

// A child of Parent (a file in the same folder) that Change makes its own.
void WriteInheritChild(const QString& fileName, const QString& parent,
                       const std::function<void(TkboReport*)>& change) {
  TSampleReport s;
  // The file name comes first, since the parent is given as a bare name that belongs to the same
  // folder. The parent must be set before Change runs, because Change looks up inherited objects
  // and uses them at once.
  s.Report->SetFileName(fileName);
  s.Report->SetParentReport(parent);
  change(s.Report);
  s.Save(fileName);
}

void WriteInheritChildA(const QString& fileName) {
  WriteInheritChild(fileName, QStringLiteral("inherit_parent.kbt"), [](TkboReport* r) {
    r->ReportOptions()->Name = QStringLiteral("Child A");
    kbo::As<TkboMemoView>(r->FindObject(QStringLiteral("Page1TitleText")))
        ->SetText(QStringLiteral("Report A"));
  });
}

// Covers two kinds of difference from the parent: a changed property of an inherited memo, and a
// new memo in an inherited band. The new memo starts at 300, clear of FooterText, which ends at
// 200.
void WriteInheritChildB(const QString& fileName) {
  WriteInheritChild(fileName, QStringLiteral("inherit_parent.kbt"), [](TkboReport* r) {
    r->ReportOptions()->Name = QStringLiteral("Child B");
    r->FindObject(QStringLiteral("FooterText"))->Font()->SetStyle({fsItalic});
    Memo(r->FindObject(QStringLiteral("PageFooter1")), QStringLiteral("Printed"), 300, 0, 200,
         QStringLiteral("[Date]"));
  });
}

// Inherits through two levels: HeaderText comes from inherit_parent.kbt by way of child A, which
// leaves it alone. With Company set to 'Kobalo' the header reads "Kobalo, A", while the title
// keeps child A's "Report A".
void WriteInheritGrandchild(const QString& fileName) {
  WriteInheritChild(fileName, QStringLiteral("inherit_child_a.kbt"), [](TkboReport* r) {
    r->ReportOptions()->Name = QStringLiteral("Grandchild");
    kbo::As<TkboMemoView>(r->FindObject(QStringLiteral("HeaderText")))
        ->SetText(QStringLiteral("[Company], A"));
  });
}

struct TSample {
  const char* Name;
  void (*Write)(const QString& fileName);
};

// A parent must stand before its children, and child A before the grandchild. A new sample needs
// only a writer and a row here.
constexpr TSample kSamples[] = {{"list.kbt", WriteList},
                                {"master_detail.kbt", WriteMasterDetail},
                                {"groups.kbt", WriteGroups},
                                {"dialog.kbt", WriteDialog},
                                {"password.kbt", WritePassword},
                                {"compressed.kbt", WriteCompressed},
                                {"inherit_parent.kbt", WriteInheritParent},
                                {"inherit_child_a.kbt", WriteInheritChildA},
                                {"inherit_child_b.kbt", WriteInheritChildB},
                                {"inherit_grandchild.kbt", WriteInheritGrandchild}};

}  // namespace

QStringList KbtSampleNames() {
  QStringList names;
  for (const TSample& sample : kSamples) names << QString::fromLatin1(sample.Name);
  return names;
}

// Writers run in table order, and an exception from one ends the loop: earlier files stay written
// and later ones are not reached. filePath only joins the names; it does not create the folder.
void WriteKbtSamples(const QString& folder) {
  for (const TSample& sample : kSamples)
    sample.Write(QDir(folder).filePath(QString::fromLatin1(sample.Name)));
}
