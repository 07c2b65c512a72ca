// The preview control's tabs: the first report, further reports and the
// drill-down tabs, switching with the saved view, what a tab frees when it
// goes, re-attaching, and the control and its report going in either order.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabBar>

#include "model/report/kboReportOptions.h"
#include "preview/control/kboPreviewTabs.h"

#include "tests/preview/control/preview_fixture.h"

namespace {

using kbotest::PagesDouble;
using kbotest::PreviewTest;

// Stores that note their end, for the reports a drill-down loads.
QStringList Freed;

class TrackedPages : public TTestPreviewPages {
 public:
  TrackedPages(TkboReport* report, QString name) : TTestPreviewPages(report), FName(std::move(name)) {
    PageCount = 2;
    PageSize = QPoint(794, 1123);
  }
  ~TrackedPages() override { Freed << FName; }

 private:
  QString FName;
};

class PreviewTabs : public PreviewTest {
 protected:
  void SetUp() override {
    Freed.clear();
    PreviewTest::SetUp();
    Report->ReportOptions()->Name = "Main";
  }
  // A detail report as drill-down loads it, with a store that notes its end.
  kbo::Owned<TkboReport> DetailReport(const QString& name) {
    kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
    report->SetPreviewPages(kbo::Create<TrackedPages>(report.get(), name));
    FStores.emplace_back(report->PreviewPages());
    return report;
  }
  // A store for a detail page of Report, as drill-down prepares it.
  kbo::Owned<TkboCustomPreviewPages> DetailPages(TkboReport* report, const QString& name) {
    kbo::Owned<TkboCustomPreviewPages> pages(kbo::Create<TrackedPages>(report, name));
    report->SetPreviewPages(pages.get());
    return pages;
  }
  void Select(int index) { P->Tabs()->setCurrentIndex(index); }

  // The detail reports' own stores: a report frees only the store it made.
  std::vector<kbo::Owned<TkboCustomPreviewPages>> FStores;
};

TEST_F(PreviewTabs, ASecondTabShowsTheBarAndIsSelected) {
  Attach(10);
  EXPECT_FALSE(P->HasTabs());
  EXPECT_TRUE(P->Tabs()->isHidden());
  EXPECT_EQ(P->Tabs()->tabText(0), "Main");
  kbo::Owned<TkboCustomPreviewPages> pages = DetailPages(Report, "detail");
  TkboCustomPreviewPages* detail = pages.get();
  P->AddPreviewTab(Report, "Customer 7", "Orders", true, "Page2", nullptr, std::move(pages));
  EXPECT_TRUE(P->HasTabs());
  EXPECT_FALSE(P->Tabs()->isHidden());
  EXPECT_EQ(P->Tabs()->tabText(1), "Orders");
  EXPECT_EQ(P->Tabs()->currentIndex(), 1);
  EXPECT_EQ(P->PreviewPages(), detail);
  EXPECT_EQ(W()->PreviewPages(), detail);
  EXPECT_EQ(P->Thumbnail()->PreviewPages(), detail);
  EXPECT_EQ(W()->PageList().Count(), 2);
  EXPECT_EQ(P->Workspace()->y(), 22) << "the bar takes its height";
  // Names are told apart by case.
  EXPECT_TRUE(P->HasTab("Customer 7"));
  EXPECT_FALSE(P->HasTab("customer 7"));
  EXPECT_FALSE(P->HasTab("Orders"));
}

TEST_F(PreviewTabs, SwitchingSavesAndRestoresTheView) {
  Attach(10);
  P->SetPageNo(7);
  const int vert = W()->VertPosition();
  P->AddPreviewTab(Report, "d", "", true, "Page2", nullptr, DetailPages(Report, "detail"));
  EXPECT_EQ(P->PageNo(), 1);
  P->SwitchToTab("Main");
  EXPECT_EQ(P->Tabs()->currentIndex(), 0);
  EXPECT_EQ(P->PreviewPages(), Pages);
  EXPECT_EQ(Report->PreviewPages(), Pages);
  EXPECT_EQ(P->PageNo(), 7);
  EXPECT_EQ(W()->VertPosition(), vert);
  P->SwitchToTab("nothing");
  EXPECT_EQ(P->Tabs()->currentIndex(), 0);
}

TEST_F(PreviewTabs, ATabComesBackWithTheZoomOrModeItWasLeftWith) {
  Attach(10);
  P->AddPreviewTab(Report, "d", "", true, "Page2", nullptr, DetailPages(Report, "detail"));
  P->SetZoomMode(zmPageWidth);
  Select(0);
  P->SetZoom(0.75);
  Select(1);
  EXPECT_EQ(P->ZoomMode(), zmPageWidth);
  // A zoom chosen after the fitting mode is what the tab keeps.
  P->SetZoom(1.5);
  Select(0);
  EXPECT_EQ(P->Zoom(), 0.75);
  EXPECT_EQ(P->ZoomMode(), zmDefault);
  Select(1);
  EXPECT_EQ(P->ZoomMode(), zmDefault);
  EXPECT_EQ(P->Zoom(), 1.5);
  P->SetZoomMode(zmWholePage);
  Select(0);
  Select(1);
  EXPECT_EQ(P->ZoomMode(), zmWholePage);
}

TEST_F(PreviewTabs, TabsFreeWhatDrillDownHandedThem) {
  Attach(10);
  // A detail report, then a detail page of it: two tabs of one report.
  kbo::Owned<TkboReport> owned = DetailReport("report");
  TkboReport* detail = owned.get();
  P->AddPreviewTab(detail, "r", "", true, "", std::move(owned), nullptr);
  P->AddPreviewTab(detail, "p", "", true, "Page1", nullptr, DetailPages(detail, "page"));
  ASSERT_EQ(P->TabItems()->Count(), 3);
  P->TabItems()->DeleteTab(1);
  EXPECT_TRUE(Freed.isEmpty()) << "the other tab still shows the report";
  EXPECT_EQ(P->TabItems()->Items(1).Report, detail);
  EXPECT_EQ(P->Tabs()->count(), 2);
  P->TabItems()->DeleteTab(1);
  EXPECT_EQ(Freed, QStringList{"page"}) << "the report's own store is not the tab's";
  EXPECT_TRUE(P->Tabs()->isHidden());
  FStores.clear();
  EXPECT_EQ(Freed, (QStringList{"page", "report"}));
  EXPECT_EQ(P->TabItems()->Count(), 1);
}

TEST_F(PreviewTabs, TheControlFreesItsTabsWhenItGoes) {
  Attach(10);
  P->AddPreviewTab(Report, "p", "", true, "Page2", nullptr, DetailPages(Report, "page"));
  P.reset();
  EXPECT_EQ(Freed, QStringList{"page"});
  EXPECT_EQ(Report->Preview(), nullptr);
  EXPECT_EQ(Report->PreviewPages(), Pages) << "the report shows its first store again";
}

TEST_F(PreviewTabs, TheReportGoingFirstLeavesAnEmptyView) {
  Attach(10);
  P->AddPreviewTab(Report, "p", "", true, "Page2", nullptr, DetailPages(Report, "page"));
  Select(0);
  TObject::Free(Report);
  Report = nullptr;
  EXPECT_EQ(Freed, QStringList{"page"});
  EXPECT_EQ(P->Report(), nullptr);
  EXPECT_EQ(P->TabItems()->Count(), 0);
  EXPECT_FALSE(P->TabsCreated());
  TObject::Free(Pages);
  Pages = nullptr;
  EXPECT_EQ(W()->PreviewPages(), nullptr);
  EXPECT_EQ(W()->PageList().Count(), 0);
  P->SetPageNo(3);
  P->UpdatePages();
  P->RefreshReport();
  EXPECT_EQ(P->PageNo(), 0);
}

TEST_F(PreviewTabs, AReportAttachedBeforeGoesWithoutTakingTheView) {
  kbo::Owned<TkboReport> before = DetailReport("before");
  before->SetPreview(P.get());
  Attach(10);
  EXPECT_EQ(P->Report(), Report);
  before.reset();
  EXPECT_EQ(P->Report(), Report);
  EXPECT_EQ(P->PreviewPages(), Pages);
  EXPECT_EQ(P->PageCount(), 10);
}

TEST_F(PreviewTabs, RemoveTabsDropsTheTabsOfAStore) {
  Attach(10);
  P->RemoveTabs(Pages);
  EXPECT_EQ(P->TabItems()->Count(), 0);
  EXPECT_EQ(P->Tabs()->count(), 0);
  EXPECT_FALSE(P->TabsCreated());
}

TEST_F(PreviewTabs, InitAgainReselectsTheFirstTab) {
  Attach(10);
  P->AddPreviewTab(Report, "p", "", true, "Page2", nullptr, DetailPages(Report, "page"));
  Report->SetPreviewPages(Pages);
  EXPECT_TRUE(P->Init(Report, Pages));
  EXPECT_EQ(P->Tabs()->currentIndex(), 0);
  EXPECT_EQ(P->PreviewPages(), Pages);
  EXPECT_EQ(P->TabItems()->Count(), 2);
  P->Attaching = true;
  EXPECT_FALSE(P->Init(Report, Pages)) << "no Init while the control attaches itself";
  P->Attaching = false;
}

TEST_F(PreviewTabs, EachReportInItsTab) {
  Attach(10);
  P->EachReportInTab = true;
  kbo::Owned<TkboReport> second = DetailReport("second");
  second->ReportOptions()->Name = "Second";
  second->SetPreview(P.get());
  EXPECT_EQ(P->Tabs()->count(), 2);
  EXPECT_EQ(P->Tabs()->tabText(1), "Second");
  EXPECT_EQ(P->Report(), second.get());
  EXPECT_EQ(P->TabItems()->Items(1).OwnsPages, false);
  Select(0);
  second->SetPreview(P.get());
  EXPECT_EQ(P->Tabs()->count(), 2) << "a report with a tab gets it back";
  EXPECT_EQ(P->Tabs()->currentIndex(), 1);
  // The report goes before the control: its tab goes with it, and the
  // report in view stays.
  Select(0);
  second.reset();
  EXPECT_EQ(P->TabItems()->Count(), 1);
  EXPECT_EQ(P->Report(), Report);
  EXPECT_EQ(P->PageCount(), 10);
}

// The glyph's zone of the selected tab, from its left edge and the bar's top.
TEST_F(PreviewTabs, TheCloseGlyphClosesTheSelectedTabWithTheLeftButton) {
  struct Case {
    int dx, y;
    Qt::MouseButton button;
    bool closes;
  };
  const Case cases[] = {
      {10, 12, Qt::LeftButton, true},  {8, 6, Qt::LeftButton, true},     {18, 18, Qt::LeftButton, true},
      {7, 12, Qt::LeftButton, false},  {19, 12, Qt::LeftButton, false},  {10, 5, Qt::LeftButton, false},
      {10, 19, Qt::LeftButton, false}, {10, 12, Qt::RightButton, false}, {10, 12, Qt::MiddleButton, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.y << " button " << int(c.button));
    TearDown();
    SetUp();
    Attach(10);
    P->SetPageNo(6);
    const int vert = W()->VertPosition();
    P->AddPreviewTab(Report, "d", "", true, "Page2", nullptr, DetailPages(Report, "detail"));
    const QRect r = P->Tabs()->tabRect(1);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(r.left() + c.dx, c.y),
                        P->Tabs()->mapToGlobal(QPointF(r.left() + c.dx, c.y)), c.button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(P->Tabs(), &release);
    EXPECT_EQ(P->TabItems()->Count(), c.closes ? 1 : 2);
    EXPECT_EQ(P->Tabs()->count(), c.closes ? 1 : 2);
    if (!c.closes) continue;
    EXPECT_EQ(Freed, QStringList{"detail"});
    EXPECT_TRUE(P->Tabs()->isHidden());
    EXPECT_EQ(P->PreviewPages(), Pages);
    EXPECT_EQ(Report->PreviewPages(), Pages);
    EXPECT_EQ(Report->Preview(), P.get());
    EXPECT_EQ(P->PageNo(), 6);
    EXPECT_EQ(W()->VertPosition(), vert);
  }
}

TEST_F(PreviewTabs, TheFirstTabIsNeverClosedByItsGlyph) {
  Attach(10);
  P->AddPreviewTab(Report, "d", "", true, "Page2", nullptr, DetailPages(Report, "detail"));
  Select(0);
  const QRect r = P->Tabs()->tabRect(0);
  P->TabMouseUp(Qt::LeftButton, r.left() + 10, 12);
  EXPECT_EQ(P->TabItems()->Count(), 2);
  // Closing the first by code shows the next one in its place.
  P->CloseTab(0);
  EXPECT_EQ(P->TabItems()->Count(), 1);
  EXPECT_EQ(P->TabItems()->Items(0).Name, "d");
  EXPECT_EQ(P->Tabs()->currentIndex(), 0);
  EXPECT_TRUE(P->Tabs()->isHidden());
  P->CloseTab(5);
  EXPECT_EQ(P->TabItems()->Count(), 1);
}

TEST_F(PreviewTabs, EachTabCarriesTheCloseGlyph) {
  Attach(10);
  P->AddPreviewTab(Report, "d", "", true, "Page2", nullptr, DetailPages(Report, "detail"));
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(P->Tabs()->tabIcon(i).isNull()) << i;
}

}  // namespace
