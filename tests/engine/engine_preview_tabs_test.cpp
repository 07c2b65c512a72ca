// Drill-down into tabs of the preview control with reports the engine
// prepares: detail pages of the report and a detail report of its own, the
// tabs closed by their glyph in either order, and what each close frees.
#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

#include "model/objects/kboHyperlink.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/control/kboPreviewTabs.h"
#include "preview/kboPreviewInit.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/preview_host.h"

namespace {

class EnginePreviewTabs : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    kbo::InitPreview();
    auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 60);
    // Three links one below the other: two detail pages, a detail report.
    AddLink(title, "LinkA", 0, hkDetailPage, "A");
    AddLink(title, "LinkB", 20, hkDetailPage, "B");
    AddLink(title, "LinkReport", 40, hkDetailReport, "Customer 7");
    detail = AddPage("Detail");
    AddMemo(AddBand<TkboReportTitle>(detail, "DetailTitle", 0, 40), "DetailText", "Orders");
    ASSERT_TRUE(report->PrepareReport());
    main = report->PreviewPages();
    preview = ShowInPreview(report.get());
  }
  void TearDown() override {
    preview.reset();
    kbo::DonePreview();
  }
  void AddLink(TkboBand* band, const char* name, double top, TkboHyperlinkKind kind, const char* value) {
    TkboMemoView* memo = AddMemo(band, QString::fromLatin1(name), QString::fromLatin1(value));
    memo->SetBounds(0, top, 200, 20);
    memo->Hyperlink()->SetKind(kind);
    memo->Hyperlink()->SetValue(QString::fromLatin1(value));
    memo->Hyperlink()->SetDetailPage(QStringLiteral("Detail"));
    memo->Hyperlink()->SetDetailReport(QStringLiteral("orders.kbt"));
  }
  // A click on link Row (0: A, 1: B, 2: the detail report) of the first
  // prepared page, as the page area hands it to the store.
  void DrillDown(int row) {
    const double margin = 10 * 96 / 25.4;
    TCursor cursor = crDefault;
    main->ObjectOver(0, 50, int(margin + 10 + 20 * row), Qt::LeftButton, Qt::NoModifier, 1, 0, 0, cursor,
                     meClick);
  }
  // A release of the left button on the close glyph of the selected tab.
  // A release on the middle of the current tab's close glyph.
  void ClickGlyph() {
    const QWidget* glyph = preview->Tabs()->tabButton(preview->Tabs()->currentIndex(), QTabBar::LeftSide);
    ASSERT_NE(glyph, nullptr);
    preview->TabMouseUp(Qt::LeftButton, glyph->geometry().center().x(), glyph->geometry().center().y());
  }
  // The stores the tabs show, in order.
  std::vector<TkboCustomPreviewPages*> Stores() const {
    std::vector<TkboCustomPreviewPages*> stores;
    for (int i = 0; i < preview->TabItems()->Count(); ++i)
      stores.push_back(preview->TabItems()->Items(i).PreviewPages.get());
    return stores;
  }

  TkboReportPage* detail = nullptr;
  TkboCustomPreviewPages* main = nullptr;
  std::unique_ptr<TkboPreview> preview;
};

TEST_F(EnginePreviewTabs, TwoDetailPageTabsOfOneReportCloseInEitherOrder) {
  for (const bool lastFirst : {true, false}) {
    SCOPED_TRACE(lastFirst ? "last first" : "first first");
    DrillDown(0);
    DrillDown(1);
    ASSERT_EQ(preview->TabItems()->Count(), 3);
    const std::vector<TkboCustomPreviewPages*> stores = Stores();
    EXPECT_EQ(stores[1]->Count(), 1) << "the detail page alone";
    EXPECT_EQ(preview->PreviewPages(), stores[2]);
    EXPECT_EQ(report->PreviewPages(), stores[2]);
    // A link of an open tab switches to it.
    DrillDown(0);
    EXPECT_EQ(preview->Tabs()->currentIndex(), 1);
    EXPECT_EQ(preview->TabItems()->Count(), 3);
    if (lastFirst) preview->Tabs()->setCurrentIndex(2);
    ClickGlyph();
    // The report never keeps the store that went as its current one.
    const TkboCustomPreviewPages* left = lastFirst ? stores[1] : stores[2];
    EXPECT_EQ(Stores(),
              (std::vector<TkboCustomPreviewPages*>{main, const_cast<TkboCustomPreviewPages*>(left)}));
    EXPECT_EQ(preview->PreviewPages(), lastFirst ? left : main);
    EXPECT_EQ(report->PreviewPages(), preview->PreviewPages());
    preview->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(report->PreviewPages(), left);
    ClickGlyph();
    EXPECT_EQ(Stores(), std::vector<TkboCustomPreviewPages*>{main});
    EXPECT_EQ(report->PreviewPages(), main);
    EXPECT_EQ(preview->PreviewPages(), main);
    EXPECT_EQ(preview->Report(), report.get());
    EXPECT_EQ(report->Preview(), preview.get());
    EXPECT_TRUE(preview->Tabs()->isHidden());
    EXPECT_EQ(preview->PageCount(), main->Count());
  }
}

TEST_F(EnginePreviewTabs, ADetailReportIsPreparedIntoATabAndFreedWithIt) {
  // The host's loader makes the detail report in code.
  TkboReport* loaded = nullptr;
  report->OnLoadDetailTemplate = [&](TkboReport* into, const QString& name, TkboHyperlink*) {
    EXPECT_EQ(name, "orders.kbt");
    auto* p = kbo::Create<TkboReportPage>(into);
    p->SetName(QStringLiteral("Page1"));
    p->SetSizeAndDimensions(256, 210, 297);
    auto* band = kbo::Create<TkboReportTitle>(p);
    band->SetName(QStringLiteral("OrdersTitle"));
    band->SetBounds(0, 0, 718, 40);
    auto* memo = kbo::Create<TkboMemoView>(band);
    memo->SetName(QStringLiteral("OrdersText"));
    memo->SetBounds(0, 0, 200, 20);
    memo->SetText(QStringLiteral("Orders of customer 7"));
    loaded = into;
    return true;
  };
  DrillDown(2);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(preview->TabItems()->Count(), 2);
  EXPECT_EQ(preview->Report(), loaded);
  EXPECT_EQ(preview->PageCount(), 1);
  EXPECT_TRUE(preview->HasTab("Customer 7"));
  // A detail page of the main report beside it; then both tabs go, the
  // detail report's first.
  DrillDown(0);
  ASSERT_EQ(preview->TabItems()->Count(), 3);
  preview->Tabs()->setCurrentIndex(1);
  EXPECT_EQ(preview->Report(), loaded);
  ClickGlyph();
  ASSERT_EQ(preview->TabItems()->Count(), 2);
  EXPECT_EQ(preview->Report(), report.get());
  preview->Tabs()->setCurrentIndex(1);
  ClickGlyph();
  EXPECT_EQ(preview->TabItems()->Count(), 1);
  EXPECT_EQ(preview->Report(), report.get());
  EXPECT_EQ(report->Preview(), preview.get());
  EXPECT_EQ(report->PreviewPages(), main);
}

// A detail report whose run fails (its script does not compile) says so in
// its own box and opens no tab; the click on the link that asked for it
// blames no page for it.
TEST_F(EnginePreviewTabs, ARefusedDetailReportOpensNoTabAndBlamesNoPage) {
  bool loaded = false;
  report->OnLoadDetailTemplate = [&loaded](TkboReport* into, const QString&, TkboHyperlink*) {
    loaded = true;
    kbo::Create<TkboReportPage>(into)->SetName(QStringLiteral("Page1"));
    into->GetScriptText()->SetText(QStringLiteral("begin x := ; end."));
    return true;
  };
  dialogs.Messages.clear();
  // The click on the detail report's link, through the page area.
  TkboPreviewWorkspace* w = preview->Workspace();
  const TRect r = w->PageList().GetPageBounds(0, w->ClientWidth(), w->Zoom);
  const double margin = 10 * 96 / 25.4;
  const QPointF at = QPointF(r.Left - w->HorzPosition() + 50 * w->Zoom,
                             r.Top - w->VertPosition() + (margin + 50) * w->Zoom) +
                     w->ClientRect().topLeft();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  QApplication::processEvents();
  ASSERT_TRUE(loaded) << "the click reached the link";
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("Script error")))
      << dialogs.Messages[0].Text.toStdString();
  EXPECT_EQ(preview->TabItems()->Count(), 1);
  EXPECT_EQ(preview->PreviewPages(), main);
  EXPECT_EQ(preview->Report(), report.get());
}

}  // namespace
