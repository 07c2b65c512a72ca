// A program without widgets (a batch job on a QGuiApplication) makes a
// report, saves its template and loads it back, prepares it, saves the
// prepared report, opens that and draws a page. Making a widget anywhere on
// the way would stop the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <utility>

#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"
#include "tests/model/test_engine.h"

namespace {

template <class T>
T* Make(TkboComponent* parent, const QString& name) {
  T* obj = kbo::Create<T>(parent);
  obj->SetName(name);
  return obj;
}

// Reports made while it lives prepare with the test engine.
class TestEngineInstalled {
 public:
  TestEngineInstalled()
      : FPrevious(std::exchange(kboEngineClass, [](TkboReport* r) -> kbo::Owned<TkboCustomEngine> {
          return kbo::Owned<TkboCustomEngine>(kbo::Create<TTestEngine>(r));
        })) {}
  ~TestEngineInstalled() { kboEngineClass = FPrevious; }
  TestEngineInstalled(const TestEngineInstalled&) = delete;
  TestEngineInstalled& operator=(const TestEngineInstalled&) = delete;

 private:
  TkboEngineClass FPrevious;
};

// A page whose master band prints a memo once for each of three records of
// a dataset the report owns, and a dialog page; with the old-style progress
// window asked for.
void BuildTemplate(TkboReport& report) {
  report.SetOldStyleProgress(true);
  auto* rows = Make<TkboUserDataSet>(&report, QStringLiteral("Rows"));
  rows->SetRangeEnd(reCount);
  rows->SetRangeEndCount(3);
  report.DataSets()->Add(rows);
  auto* page = Make<TkboReportPage>(&report, QStringLiteral("Page1"));
  auto* band = Make<TkboMasterData>(page, QStringLiteral("MasterData1"));
  band->SetBounds(0, 20, 700, 30);
  band->SetDataSet(rows);
  auto* memo = Make<TkboMemoView>(band, QStringLiteral("Memo1"));
  memo->SetBounds(10, 5, 200, 20);
  memo->SetText(QStringLiteral("A row"));
  auto* dialog = Make<TkboDialogPage>(&report, QStringLiteral("Dialog1"));
  dialog->SetCaption(QStringLiteral("Parameters"));
  dialog->SetBounds(100, 100, 300, 200);
}

TEST(ReportWithoutWidgets, IsMadeLoadedPreparedAndSaved) {
  ASSERT_FALSE(QCoreApplication::instance()->inherits("QApplication")) << "the program must have no widgets";
  TestEngineInstalled engine;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  TMemoryStream templ;
  {
    kbo::Owned<TkboReport> made = kbo::MakeOwned<TkboReport>(nullptr);
    BuildTemplate(*made);
    made->SaveToStream(templ);
  }
  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  templ.SetPosition(0);
  report->LoadFromStream(templ);
  EXPECT_EQ(report->Errors().Count(), 0) << report->Errors().Text().toStdString();
  // A loaded report gets its data page first.
  ASSERT_EQ(report->PagesCount(), 3);
  EXPECT_NE(kbo::As<TkboDataPage>(report->Pages(0)), nullptr);
  auto* page = kbo::As<TkboReportPage>(report->Pages(1));
  ASSERT_NE(page, nullptr);
  auto* dialog = kbo::As<TkboDialogPage>(report->Pages(2));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Caption(), QStringLiteral("Parameters"));
  EXPECT_EQ(dialog->ClientWidth(), 300);

  TkboCustomPreviewPages* pages = report->PreviewPages();
  pages->Clear();
  pages->Initialize();
  pages->AddSourcePage(page);
  pages->BeginPass();
  EXPECT_TRUE(report->Engine()->Run(false, false, nullptr));
  pages->Finish();
  EXPECT_EQ(static_cast<TTestEngine*>(report->Engine())->Output.size(), 2u * 3u);  // band and memo per row
  ASSERT_EQ(pages->Count(), 1);
  const QString file = dir.filePath(QStringLiteral("rows.kbv"));
  pages->SaveToFile(file);

  kbo::Owned<TkboReport> viewer = kbo::MakeOwned<TkboReport>(nullptr);
  ASSERT_TRUE(viewer->PreviewPages()->LoadFromFile(file, true));
  ASSERT_EQ(viewer->PreviewPages()->Count(), 1);
  const QPoint size = viewer->PreviewPages()->GetPageSize(0);
  TBitmap bitmap(size.x(), size.y());
  viewer->PreviewPages()->DrawPage(0, bitmap.Canvas(), 1, 1, 0, 0);
  EXPECT_EQ(viewer->Errors().Count(), 0) << viewer->Errors().Text().toStdString();
}

}  // namespace
