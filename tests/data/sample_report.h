// A report template that the sample generators build in code: fixed dates,
// so that its file is the same from run to run, pages of A4 and user
// datasets listed by the report.
#pragma once

#include <QStringList>

#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "tests/data/sample_objects.h"

class TSampleReport {
 public:
  TSampleReport() : Report(kbo::Create<TkboReport>(nullptr)) {
    Report->ReportOptions()->CreateDate = 46000;
    Report->ReportOptions()->LastChange = 46000;
    Report->ReportOptions()->Author = QStringLiteral("Kobalo samples");
  }
  ~TSampleReport() { TObject::Free(Report); }
  TSampleReport(const TSampleReport&) = delete;
  TSampleReport& operator=(const TSampleReport&) = delete;

  // A4 with margins of 10 mm.
  TkboReportPage* NewPage(const QString& name) {
    auto* page = Make<TkboReportPage>(Report, name);
    page->SetPaperSize(9);
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    return page;
  }
  // A dataset the report lists, with its fields; its records come from the
  // host or the script at run time.
  TkboUserDataSet* NewDataSet(const QString& name, const QStringList& fields) {
    auto* ds = Make<TkboUserDataSet>(Report, name);
    ds->SetUserName(name);
    for (const QString& field : fields) ds->Fields()->Add(field);
    Report->DataSets()->Add(ds);
    return ds;
  }
  // A title band with one memo.
  void Title(TkboReportPage* page, const QString& text) {
    auto* band = MakeBand<TkboReportTitle>(page, page->Name() + QStringLiteral("Title"), 30);
    TkboMemoView* memo = Memo(band, page->Name() + QStringLiteral("TitleText"), 0, 4, 500, text);
    memo->Font()->SetSize(14);
    memo->Font()->SetStyle({fsBold});
  }
  // A row of memos on Band, one per text, each Width wide.
  static void Row(TkboBand* band, const QString& prefix, const QStringList& texts, double width) {
    for (int i = 0; i < texts.size(); ++i)
      Memo(band, prefix + QString::number(i + 1), i * (width + 4), 0, width, texts[i]);
  }
  // As the designer leaves a template: with its data page.
  void Save(const QString& fileName) {
    Report->CheckDataPage();
    Report->SaveToFile(fileName);
  }

  TkboReport* Report;
};
