// The test engine against the protocols the report objects are made for:
// dialog pages shown first, report pages run unless a subreport embeds
// them, the title and page headers found by class, master bands once per
// record, every object's print-time bounds restored.
#include <gtest/gtest.h>

#include <QWidget>

#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "platform/ui/kboDialogs.h"
#include "tests/model/test_doubles.h"
#include "tests/model/test_objects.h"

namespace {

class EngineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    TTestFactories factories;
    report = kbo::Create<TTestReport>(nullptr);
    page = kbo::Create<TkboReportPage>(report);
    page->SetPaperHeight(100);  // 378 pixels
  }
  void TearDown() override { TObject::Free(report); }
  TTestEngine& Engine() { return *static_cast<TTestEngine*>(report->Engine()); }
  template <class T>
  T* Band(TkboComponent* parent, const QString& name, double height) {
    T* band = kbo::Create<T>(parent);
    band->SetName(name);
    band->SetHeight(height);
    return band;
  }
  // "page:name@top+height" of every object put out.
  QStringList Output() {
    QStringList out;
    for (const TTestEngine::TOutput& o : Engine().Output)
      out << QStringLiteral("%1:%2@%3+%4").arg(o.Page).arg(o.Name).arg(o.Top).arg(o.Height);
    return out;
  }
  TTestReport* report = nullptr;
  TkboReportPage* page = nullptr;
  TestDialogService dialogs;
};

TEST_F(EngineRun, TitleHeaderAndARecordPerRowOverPages) {
  Band<TkboPageHeader>(page, "Header", 20);
  Band<TkboReportTitle>(page, "Title", 30);
  auto* master = Band<TkboMasterData>(page, "Master", 100);
  master->SetRowCount(4);
  auto* view = kbo::Create<TTestView>(master);
  view->SetName("Box");
  view->SetBounds(5, 10, 50, 40);
  EXPECT_TRUE(report->Engine()->Run(true, false, nullptr));
  // Three records fit under title and header (50 + 300 <= 378); the fourth
  // starts a page with the header only.
  EXPECT_EQ(Output(), QStringList({"0:Title@0+30", "0:Header@30+20", "0:Master@50+100", "0:Box@60+40",
                                   "0:Master@150+100", "0:Box@160+40", "0:Master@250+100", "0:Box@260+40",
                                   "1:Header@0+20", "1:Master@20+100", "1:Box@30+40"}));
  EXPECT_EQ(page->MasterBands(), QList<TkboBand*>({master}));
  EXPECT_EQ(view->Top(), 10) << "AfterPrint restored the design bounds";
  EXPECT_FALSE(Engine().Running());
  EXPECT_EQ(static_cast<TTestPreviewPages*>(report->PreviewPages())->Calls.count("AddPage"), 2);
}

TEST_F(EngineRun, APageASubreportEmbedsRunsOnlyInsideIt) {
  auto* title = Band<TkboReportTitle>(page, "Title", 30);
  auto* embedded = kbo::Create<TkboReportPage>(report);
  Band<TkboReportTitle>(embedded, "InnerTitle", 10);
  auto* sub = kbo::Create<TkboSubreport>(title);
  sub->SetPage(embedded);
  EXPECT_TRUE(embedded->IsSubReport());
  EXPECT_TRUE(report->Engine()->Run(false, false, nullptr));
  EXPECT_EQ(Engine().PagesMade, 1);
  EXPECT_FALSE(Output().join(' ').contains("InnerTitle"));
}

TEST_F(EngineRun, DialogPagesWithControlsComeFirstAndCancelStopsTheRun) {
  Band<TkboReportTitle>(page, "Title", 30);
  auto* ask = kbo::Create<TkboDialogPage>(report);
  new QWidget(ask->Form());
  kbo::Create<TkboDialogPage>(report);  // no controls: not shown
  auto* hidden = kbo::Create<TkboDialogPage>(report);
  new QWidget(hidden->Form());
  hidden->SetVisible(false);
  struct Case {
    int Answer;
    bool Runs;
  };
  for (const Case c : {Case{mrCancel, false}, Case{mrOk, true}, Case{mrNo, true}}) {
    int shown = 0;
    dialogs.OnShowModal = [&](QDialog&) {
      ++shown;
      return c.Answer;
    };
    EXPECT_EQ(report->Engine()->Run(true, false, nullptr), c.Runs) << c.Answer;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Engine().PagesMade, c.Runs ? 1 : 0);
  }
  // Preparing one page shows no dialogs.
  dialogs.OnShowModal = [](QDialog&) -> int { throw Exception(QStringLiteral("not to be shown")); };
  EXPECT_TRUE(report->Engine()->Run(false, false, page));
}

}  // namespace
