// The report's designer entry points: nothing happens while no designer
// class is installed or a designer is open; with the designer double
// installed, the window is set up, shown modally or in a panel, and the
// report learns whether the page was changed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/test_doubles.h"

// The class name a host's component editor of the report has.
class TkboReportEditor : public TObject {
  KBO_CLASS(TkboReportEditor, TObject)
};
KBO_CLASS_INFO(TkboReportEditor, c) {}

namespace {

// Designers made by the factory; each holds two controls.
std::vector<QPointer<TTestDesigner>> made;
// What each new designer does when it shows.
std::function<void(TTestDesigner&)> onShown;

TkboCustomDesigner* MakeDesigner(QWidget* owner, TkboReport* report, bool previewDesigner) {
  auto* designer = new TTestDesigner(owner, report, previewDesigner);
  new QLabel(QStringLiteral("tree"), designer);
  new QLabel(QStringLiteral("page"), designer);
  designer->OnShown = onShown;
  made.emplace_back(designer);
  return designer;
}

// Closes the designer once its modal loop runs, as a user would, after
// marking the page changed or not.
std::function<void(TTestDesigner&)> CloseSoon(bool modified) {
  return [modified](TTestDesigner& designer) {
    if (modified) designer.SetModified(true);
    QTimer::singleShot(0, &designer, [&designer] { designer.close(); });
  };
}

class ReportDesignTest : public ::testing::Test {
 protected:
  void TearDown() override {
    kboDesignerClass = nullptr;
    for (const QPointer<TTestDesigner>& designer : made) delete designer.data();
    made.clear();
    onShown = nullptr;
  }
  void Install(std::function<void(TTestDesigner&)> shown) {
    kboDesignerClass = MakeDesigner;
    onShown = std::move(shown);
  }

  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
};

TEST_F(ReportDesignTest, WithoutADesignerNothingOpens) {
  ASSERT_FALSE(kboDesignerClass);
  TkboReportEditor* editor = kbo::Create<TkboReportEditor>();
  int host = 0;
  report->SetModified(true);
  report->DesignReport(true);
  report->DesignReport(false);
  QWidget panel;
  report->DesignReportInPanel(&panel);
  report->DesignReportFromEditor(&host, editor);
  EXPECT_FALSE(report->DesignPreviewPage());
  EXPECT_FALSE(report->Designer());
  EXPECT_TRUE(panel.children().isEmpty());
  EXPECT_TRUE(report->Modified()) << "left as it was";
  TObject::Free(editor);
}

TEST_F(ReportDesignTest, TheModalDesignerIsStartedShownAndFreed) {
  Install(CloseSoon(true));
  report->SetModified(true);
  report->DesignReport(true);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_FALSE(made[0]) << "freed after it closed";
  EXPECT_FALSE(report->Designer());
  EXPECT_TRUE(report->Modified()) << "as the closing designer left it";
}

TEST_F(ReportDesignTest, DesignPreviewPageAnswersWhetherThePageChanged) {
  for (bool modified : {false, true}) {
    Install(CloseSoon(modified));
    EXPECT_EQ(report->DesignPreviewPage(), modified);
    EXPECT_FALSE(report->Designer());
  }
}

TEST_F(ReportDesignTest, WhileADesignerIsOpenNoOtherOpensAndTheEditorBringsItForward) {
  Install(nullptr);
  report->DesignReport(false);
  ASSERT_EQ(made.size(), 1u);
  TTestDesigner* open = made[0];
  EXPECT_EQ(report->Designer(), open);
  EXPECT_TRUE(open->isVisible());
  EXPECT_EQ(open->Calls, QStringList({"Start"}));
  report->DesignReport(true);
  EXPECT_FALSE(report->DesignPreviewPage());
  TkboReportEditor* editor = kbo::Create<TkboReportEditor>();
  int host = 0;
  report->DesignReportFromEditor(&host, editor);
  EXPECT_EQ(made.size(), 1u);
  // The window frees itself when it closes; the report forgets it.
  open->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(report->Designer());

  // Only the report editor of a host opens it, modally.
  onShown = CloseSoon(false);
  report->DesignReportFromEditor(nullptr, editor);
  TObject* other = kbo::Create<TObject>();
  report->DesignReportFromEditor(&host, other);
  EXPECT_EQ(made.size(), 1u);
  report->DesignReportFromEditor(&host, editor);
  EXPECT_EQ(made.size(), 2u);
  EXPECT_FALSE(report->Designer());
  TObject::Free(editor);
  TObject::Free(other);
}

TEST_F(ReportDesignTest, InAPanelTheControlsMoveIntoIt) {
  Install(nullptr);
  QWidget window;
  auto* panel = new QWidget(new QWidget(&window));
  report->DesignReportInPanel(panel);
  ASSERT_EQ(made.size(), 1u);
  TTestDesigner* designer = made[0];
  EXPECT_EQ(report->Designer(), designer);
  EXPECT_EQ(designer->Calls, QStringList({"Start", "FormShow"}));
  EXPECT_EQ(designer->HostForm(), &window);
  EXPECT_EQ(panel->findChildren<QLabel*>().size(), 2);
  EXPECT_TRUE(designer->findChildren<QWidget*>().isEmpty());
  EXPECT_FALSE(designer->isVisible());
}

}  // namespace
