// The preview control while reports run: the paced progress of a run, the
// refresh of the shown report with the model tests' engine, and locking.
#include <QFrame>
#include <QRegularExpression>

#include "model/report/kboPage.h"
#include "tests/preview/control/preview_fixture.h"

namespace {

using kbotest::PreviewTest;

class PreviewProgress : public PreviewTest {
 protected:
  // A run of Count pages whose first page takes FirstPageMs; the pages
  // changed notifications after the first two pages.
  QList<int> Run(int count, uint32_t firstPageMs, QList<int>* liveCounts = nullptr) {
    Attach(0);
    P->ProgressStart(Report, ptRunning, 0);
    QList<int> notified;
    for (int i = 0; i < count; ++i) {
      Pages->PageCount = i + 1;
      if (i == 1) Tick += firstPageMs;
      PageChanges.clear();
      P->ProgressStep(Report, ptRunning, i);
      if (i >= 2 && !PageChanges.isEmpty()) notified << i;
      if (liveCounts) *liveCounts << W()->PageList().Count();
    }
    return notified;
  }
};

TEST_F(PreviewProgress, TheFirstPageSetsHowOftenTheRunIsAnnounced) {
  const struct {
    uint32_t FirstPageMs;
    int Every;
  } cases[] = {{3, 50}, {4, 50}, {5, 20}, {9, 20}, {12, 5}};
  for (const auto& c : cases) {
    QList<int> expected;
    for (int i = 2; i < 120; ++i)
      if (i % c.Every == 0) expected << i;
    EXPECT_EQ(Run(120, c.FirstPageMs), expected) << c.FirstPageMs << " ms";
    P->ProgressStop(Report, ptRunning, 0);
  }
}

TEST_F(PreviewProgress, TheFirstFiftyPagesShowDuringTheRunThumbnailsAfterIt) {
  QList<int> live;
  Run(120, 3, &live);
  EXPECT_EQ(live.first(), 1);
  EXPECT_EQ(live[49], 50);
  EXPECT_EQ(live.last(), 50);
  EXPECT_EQ(P->Thumbnail()->PageList().Count(), 0);
  EXPECT_TRUE(P->Running());
  PageChanges.clear();
  P->ProgressStop(Report, ptRunning, 0);
  EXPECT_FALSE(P->Running());
  EXPECT_EQ(W()->PageList().Count(), 120);
  EXPECT_EQ(P->Thumbnail()->PageList().Count(), 120);
  EXPECT_EQ(PageChanges, QList<int>{1});
}

TEST_F(PreviewProgress, AStartEmptiesTheViewAndTheDrillDownState) {
  Attach(3);
  Report->DrillState().Add("Group1");
  P->ProgressStart(Report, ptRunning, 0);
  EXPECT_TRUE(Pages->Calls.contains("Clear"));
  EXPECT_EQ(Report->DrillState().Count(), 0);
  EXPECT_EQ(W()->PageList().Count(), 0);
  EXPECT_TRUE(P->Running());
  P->Cancel();
  EXPECT_TRUE(Report->Terminated());
}

TEST_F(PreviewProgress, LockShowsNothingUntilUnlock) {
  Attach(3);
  P->ShowMessage("Saving file...");
  P->Lock();
  EXPECT_TRUE(W()->Locked);
  EXPECT_TRUE(P->Thumbnail()->Locked);
  EXPECT_TRUE(P->MessagePanel()->isVisible());
  Pages->PageCount = 5;
  P->Unlock();
  EXPECT_FALSE(W()->Locked);
  EXPECT_FALSE(P->MessagePanel()->isVisible());
  EXPECT_EQ(W()->PageList().Count(), 5);
}

// The report runs on the model tests' engine; each page it makes sets the
// store's page count.
class PreviewRefresh : public PreviewTest {
 protected:
  TTestEngine* Engine() const { return static_cast<TTestEngine*>(Report->Engine()); }
  // A report page that the engine runs; the run leaves Count pages.
  void RunMakes(int count) {
    if (Report->PagesCount() == 0) kbo::Create<TkboReportPage>(Report)->SetParent(Report);
    Pages->OnAddPage = [this, count] { Pages->PageCount = count; };
  }

  TTestFactories Factories;  // before the fixture makes the report
};

TEST_F(PreviewRefresh, ARefreshRunsTheReportAndKeepsThePlace) {
  RunMakes(8);
  Attach(20);
  P->SetPageNo(12);
  P->RefreshReport();
  ASSERT_TRUE(Engine());
  // The whole preparation, which runs the engine once.
  EXPECT_EQ(Engine()->Calls.filter("Run"), QStringList{"Run(1,0,0)"});
  EXPECT_EQ(P->PageNo(), 8);
  EXPECT_FALSE(P->Locked());
  EXPECT_FALSE(W()->Locked);
  EXPECT_FALSE(P->Refreshing());
  EXPECT_EQ(W()->PageList().Count(), 8);
  // The same pages again: the view goes back where it was.
  RunMakes(8);
  P->SetPageNo(5);
  W()->SetHorzPosition(30);
  const int horz = W()->HorzPosition(), vert = W()->VertPosition();
  P->RefreshReport();
  EXPECT_EQ(P->PageNo(), 5);
  EXPECT_EQ(W()->HorzPosition(), horz);
  EXPECT_EQ(W()->VertPosition(), vert);
}

TEST_F(PreviewRefresh, AFailedRunLeavesTheViewUnlocked) {
  RunMakes(8);
  Attach(3);
  Engine()->MaxPages = 0;
  // The preparation reports its failure to the user.
  P->RefreshReport();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_FALSE(P->Locked());
  EXPECT_FALSE(W()->Locked);
  EXPECT_FALSE(P->Thumbnail()->Locked);
  EXPECT_FALSE(P->Refreshing());
  EXPECT_EQ(W()->PageList().Count(), 3);
}

TEST_F(PreviewRefresh, AReportOfPreparedPagesOnlyIsLeftAsItIs) {
  Attach(3);
  P->SetPageNo(2);
  Pages->Calls.clear();
  P->RefreshReport();
  EXPECT_TRUE(Engine()->Calls.filter("Run").isEmpty());
  EXPECT_TRUE(Pages->Calls.filter("Clear").isEmpty());
  EXPECT_EQ(P->PageNo(), 2);
  EXPECT_EQ(Pages->PageCount, 3);
}

// A window holding the control, recording what the control asks of it.
class OwnerWindow : public QWidget, public TkboPreviewOwnerForm {
 public:
  void UpdateZoom() override { Calls << "UpdateZoom"; }
  void UpdateControls() override { Calls << "UpdateControls"; }
  void SetOutlineDown(bool value) override { Calls << QStringLiteral("OutlineDown(%1)").arg(value); }
  void SetThumbnailDown(bool value) override { Calls << QStringLiteral("ThumbnailDown(%1)").arg(value); }
  void SetCancelCaption(const QString& caption) override { Calls << "Caption(" + caption + ")"; }
  void ClearStatusText() override { Calls << "ClearStatus"; }
  QStringList Calls;
};

TEST_F(PreviewProgress, TheWindowFollowsTheControl) {
  OwnerWindow window;
  P->setParent(&window);
  Attach(3);
  EXPECT_EQ(Report->PreviewForm(), &window);
  EXPECT_TRUE(window.Calls.contains("UpdateZoom"));
  window.Calls.clear();
  P->SetOutlineVisible(true);
  P->SetThumbnailVisible(true);
  EXPECT_EQ(window.Calls, (QStringList{"OutlineDown(1)", "UpdateZoom", "ThumbnailDown(1)", "UpdateZoom"}));
  P->SetThumbnailVisible(false);
  window.Calls.clear();
  P->ProgressStart(Report, ptRunning, 0);
  P->ProgressStep(Report, ptRunning, 0);
  P->ProgressStop(Report, ptRunning, 0);
  EXPECT_EQ(
      window.Calls.filter(QRegularExpression("Caption|Status|Controls")),
      (QStringList{"UpdateControls", "Caption(Cancel)", "Caption(Close)", "ClearStatus", "UpdateControls"}));
  P->setParent(nullptr);
}

}  // namespace
