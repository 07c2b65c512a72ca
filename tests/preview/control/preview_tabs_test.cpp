// The preview control's tabs: the first report, further reports and the
// drill-down tabs, switching with the saved view, what a tab frees when it
// goes, re-attaching, and the control and its report going in either order.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <functional>

#include "model/report/kboReportOptions.h"
#include "model/util/kboRes.h"
#include "preview/control/kboPreviewTabs.h"

#include "tests/preview/control/preview_fixture.h"

namespace {

using kbotest::PagesDouble;
using kbotest::PreviewTest;

// Stores that note their end, for the reports a drill-down loads.
QStringList FreedNames;

class TrackedPages : public TTestPreviewPages {
 public:
  TrackedPages(TkboReport* report, QString name) : TTestPreviewPages(report), FName(std::move(name)) {
    PageCount = 2;
    PageSize = QPoint(794, 1123);
  }
  ~TrackedPages() override { FreedNames << FName; }

 private:
  QString FName;
};

// A report that tells when it starts to go.
class WatchedReport : public TkboReport {
 public:
  using TkboReport::TkboReport;
  std::function<void()> OnFree;
  void BeforeDestruction() override {
    if (OnFree) OnFree();
    TkboReport::BeforeDestruction();
  }
};

class PreviewTabs : public PreviewTest {
 protected:
  void SetUp() override {
    FreedNames.clear();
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
  EXPECT_TRUE(FreedNames.isEmpty()) << "the other tab still shows the report";
  EXPECT_EQ(P->TabItems()->Items(1).Report.get(), detail);
  EXPECT_EQ(P->Tabs()->count(), 2);
  P->TabItems()->DeleteTab(1);
  EXPECT_EQ(FreedNames, QStringList{"page"}) << "the report's own store is not the tab's";
  EXPECT_TRUE(P->Tabs()->isHidden());
  FStores.clear();
  EXPECT_EQ(FreedNames, (QStringList{"page", "report"}));
  EXPECT_EQ(P->TabItems()->Count(), 1);
}

TEST_F(PreviewTabs, TheControlFreesItsTabsWhenItGoes) {
  Attach(10);
  P->AddPreviewTab(Report, "p", "", true, "Page2", nullptr, DetailPages(Report, "page"));
  P.reset();
  EXPECT_EQ(FreedNames, QStringList{"page"});
  EXPECT_EQ(Report->Preview(), nullptr);
  EXPECT_EQ(Report->PreviewPages(), Pages) << "the report shows its first store again";
}

TEST_F(PreviewTabs, TheReportGoingFirstLeavesAnEmptyView) {
  Attach(10);
  P->AddPreviewTab(Report, "p", "", true, "Page2", nullptr, DetailPages(Report, "page"));
  Select(0);
  TObject::Free(Report);
  Report = nullptr;
  EXPECT_EQ(FreedNames, QStringList{"page"});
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

// A tab's report that another control shows too goes only after this
// control has let go of it.
TEST_F(PreviewTabs, AReportATabOwnsIsLetGoBeforeItIsFreed) {
  Attach(10);
  kbo::Owned<TkboReport> owned(kbo::Create<WatchedReport>(nullptr));
  auto* detail = static_cast<WatchedReport*>(owned.get());
  kbo::Owned<TkboCustomPreviewPages> pages = DetailPages(detail, "detail");
  P->AddPreviewTab(detail, "r", "", true, "", std::move(owned), std::move(pages));
  auto other = std::make_unique<TkboPreview>();
  detail->SetPreview(other.get());
  ASSERT_EQ(P->Report(), detail);
  bool stillShown = true;
  detail->OnFree = [&] { stillShown = P->Report() == detail || P->PreviewPages() == detail->PreviewPages(); };
  P->TabItems()->DeleteTab(1);
  EXPECT_FALSE(stillShown);
  EXPECT_EQ(FreedNames, QStringList{"detail"});
  EXPECT_EQ(other->Report(), nullptr);
}

// The glyph's zone of the selected tab, from its left edge and the bar's top.
// Where the close glyph of tab Index is drawn: the box of its opaque pixels
// that the bar shows (the bar may cut its bottom row off), found in a
// picture of the bar. Empty when it is not there.
QRect DrawnCloseGlyph(QTabBar* bar, int index) {
  const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage glyph =
      kboResources().PreviewButtonImages().Pixmap(17).toImage().convertToFormat(QImage::Format_ARGB32);
  QList<QPoint> opaque;
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (qAlpha(glyph.pixel(x, y)) == 255) opaque << QPoint(x, y);
  const QRect tab = bar->tabRect(index) & shown.rect();
  for (int top = tab.top() - glyph.height() / 2; top <= tab.bottom(); ++top)
    for (int left = tab.left(); left + glyph.width() <= tab.right() + 1; ++left) {
      QRect seen;
      bool same = true;
      for (const QPoint& p : opaque) {
        const QPoint at = p + QPoint(left, top);
        if (!shown.rect().contains(at)) continue;
        same = shown.pixel(at) == glyph.pixel(p);
        if (!same) break;
        seen |= QRect(at, QSize(1, 1));
      }
      // Most of it in view, not a stray match of a few pixels.
      if (same && seen.height() >= glyph.height() * 3 / 4) return seen;
    }
  return QRect();
}

// The glyph takes the release wherever it is drawn, and nowhere else.
TEST_F(PreviewTabs, TheCloseGlyphClosesTheSelectedTabWithTheLeftButton) {
  struct Case {
    const char* Where;
    std::function<QPoint(const QRect& glyph)> At;
    Qt::MouseButton button;
    bool closes;
  };
  const Case cases[] = {
      {"middle", [](const QRect& g) { return g.center(); }, Qt::LeftButton, true},
      {"top left", [](const QRect& g) { return g.topLeft(); }, Qt::LeftButton, true},
      {"top right", [](const QRect& g) { return g.topRight(); }, Qt::LeftButton, true},
      {"bottom left", [](const QRect& g) { return g.bottomLeft(); }, Qt::LeftButton, true},
      {"bottom right", [](const QRect& g) { return g.bottomRight(); }, Qt::LeftButton, true},
      {"left of it", [](const QRect& g) { return g.topLeft() - QPoint(4, 0); }, Qt::LeftButton, false},
      {"right of it", [](const QRect& g) { return g.bottomRight() + QPoint(4, 0); }, Qt::LeftButton, false},
      {"above it", [](const QRect& g) { return g.topLeft() - QPoint(0, 4); }, Qt::LeftButton, false},
      {"below it", [](const QRect& g) { return g.bottomRight() + QPoint(0, 4); }, Qt::LeftButton, false},
      {"right button", [](const QRect& g) { return g.center(); }, Qt::RightButton, false},
      {"middle button", [](const QRect& g) { return g.center(); }, Qt::MiddleButton, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Where);
    TearDown();
    SetUp();
    Attach(10);
    P->SetPageNo(6);
    const int vert = W()->VertPosition();
    P->AddPreviewTab(Report, "d", "", true, "Page2", nullptr, DetailPages(Report, "detail"));
    const QRect glyph = DrawnCloseGlyph(P->Tabs(), 1);
    ASSERT_FALSE(glyph.isEmpty()) << "the glyph is drawn on the tab";
    const QPoint at = c.At(glyph);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), P->Tabs()->mapToGlobal(QPointF(at)),
                        c.button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(P->Tabs(), &release);
    EXPECT_EQ(P->TabItems()->Count(), c.closes ? 1 : 2);
    EXPECT_EQ(P->Tabs()->count(), c.closes ? 1 : 2);
    if (!c.closes) continue;
    EXPECT_EQ(FreedNames, QStringList{"detail"});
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
  const QRect glyph = DrawnCloseGlyph(P->Tabs(), 0);
  ASSERT_FALSE(glyph.isEmpty());
  P->TabMouseUp(Qt::LeftButton, glyph.center().x(), glyph.center().y());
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
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(DrawnCloseGlyph(P->Tabs(), i).isEmpty()) << i;
}

}  // namespace
