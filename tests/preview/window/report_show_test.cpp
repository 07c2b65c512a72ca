// A report made in code, prepared on the engine double and shown in a
// preview window of its own: modal or freeing itself when closed, the
// preview shown before the run starts, a stopped run closing the window, and
// the preview's Refresh refused while the report runs.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include "model/report/kboPreviewOptions.h"
#include "model/util/kboErrorGuard.h"
#include "tests/preview/window/viewer_testutil.h"

namespace kbotest {
namespace {

class ReportShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::MakeOwned<TkboReport>(nullptr);
    kbo::Create<TkboReportPage>(report.get())->SetName(QStringLiteral("Page1"));
    // The engine double makes two pages and announces them as the engine does.
    Engine().OnRun = [this](TTestEngine&) {
      if (OnRun) OnRun();
      if (report->Terminated()) return false;
      report->ProgressStart(ptRunning);
      for (int page = 1; page <= 2; ++page) {
        Pages()->PageCount = page;
        report->Progress(ptRunning, page);
      }
      report->ProgressStop(ptRunning);
      return true;
    };
    Pages()->PageSize = QPoint(794, 1123);
  }
  void TearDown() override {
    report.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TTestEngine& Engine() const { return *static_cast<TTestEngine*>(report->Engine()); }
  FilePagesDouble* Pages() const { return static_cast<FilePagesDouble*>(report->PreviewPages()); }
  TkboPreviewForm* Form() const { return dynamic_cast<TkboPreviewForm*>(report->PreviewForm()); }
  // Closes the report's window as soon as its modal loop runs, after noting
  // it and the pages its preview shows.
  void CloseWhenShown() {
    report->OnPreview = [this](TObject*) {
      shownWindow = Form();
      previewOfTheWindow = report->Preview() == Form()->Preview();
      QTimer::singleShot(0, Form(), [this, form = Form()] {
        shownPages = form->Preview()->PageCount();
        form->close();
      });
    };
  }
  // Lets the report's timer start the preparation.
  void WaitForTheRun() const {
    while (report->Timer()->isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  void CloseAndFree(QWidget* window) const {
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TestDialogService dialogs;
  ViewerFactories factories;
  kbo::Owned<TkboReport> report;
  std::function<void()> OnRun;
  int shownPages = -1;
  QPointer<QWidget> shownWindow;
  bool previewOfTheWindow = false;
};

TEST_F(ReportShowTest, AModalWindowShowsThePreparedPagesAndGoesWhenClosed) {
  report->SetOldStyleProgress(true);
  CloseWhenShown();
  report->ShowReport();
  EXPECT_TRUE(previewOfTheWindow);
  EXPECT_EQ(shownPages, 2);
  EXPECT_FALSE(shownWindow) << "freed when it closed";
  EXPECT_FALSE(report->PreviewForm());
  EXPECT_FALSE(report->Preview());
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(ReportShowTest, ANonModalWindowFreesItselfAndTheReportIsUsedAgain) {
  report->SetOldStyleProgress(true);
  report->PreviewOptions()->Modal = false;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    report->ShowReport();
    QPointer<QWidget> window = report->PreviewForm();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Form()->Preview()->PageCount(), 2);
    EXPECT_TRUE(report->Print());
    CloseAndFree(window);
    EXPECT_FALSE(window);
    EXPECT_FALSE(report->PreviewForm());
    EXPECT_FALSE(report->Preview());
    EXPECT_TRUE(report->PrepareReport());
  }
  EXPECT_EQ(Engine().Calls.size(), 4);
  EXPECT_EQ(Pages()->Calls.count(QStringLiteral("Print")), 2);
}

// A window that frees itself, closed while its search runs, stops the
// search first and closes once the search has let go of it.
TEST_F(ReportShowTest, AWindowClosedDuringASearchGoesAfterIt) {
  report->SetOldStyleProgress(true);
  report->PreviewOptions()->Modal = false;
  report->ShowReport();
  QPointer<QWidget> window = report->PreviewForm();
  ASSERT_TRUE(window);
  TkboPreview* preview = Form()->Preview();
  QTimer::singleShot(0, window, [&] { window->close(); });
  EXPECT_FALSE(preview->FindText(QStringLiteral("nowhere"), true, false));
  ASSERT_TRUE(window) << "freed under the search";
  EXPECT_FALSE(preview->Searching());
  EXPECT_TRUE(dialogs.Messages.empty()) << "the stopped search says nothing";
  // The close comes again, and the window goes.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

TEST_F(ReportShowTest, ThePreviewShowsBeforeTheRunAndFollowsIt) {
  report->PreviewOptions()->Modal = false;
  bool shownBeforeRun = false;
  OnRun = [&] { shownBeforeRun = Form() && Form()->isVisible(); };
  report->ShowReport();
  EXPECT_TRUE(report->Timer()->isActive());
  EXPECT_TRUE(Engine().Calls.isEmpty()) << "the timer starts the run";
  WaitForTheRun();
  EXPECT_TRUE(shownBeforeRun);
  ASSERT_TRUE(Form());
  EXPECT_EQ(Form()->Preview()->PageCount(), 2);
  CloseAndFree(Form());
}

TEST_F(ReportShowTest, AStoppedRunClosesTheReportsOwnWindow) {
  for (bool modal : {true, false}) {
    SCOPED_TRACE(modal);
    report->PreviewOptions()->Modal = modal;
    QPointer<QWidget> window;
    report->OnPreview = [&](TObject*) { window = report->PreviewForm(); };
    OnRun = [this] { report->SetTerminated(true); };
    report->ShowReport();
    WaitForTheRun();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_FALSE(report->PreviewForm());
    EXPECT_FALSE(report->Preview());
    EXPECT_TRUE(dialogs.Messages.empty()) << "a stop is no error";
  }
}

TEST_F(ReportShowTest, RefreshWhileTheReportRunsIsRefused) {
  report->PreviewOptions()->Modal = false;
  OnRun = [this] { kboGuarded([this] { report->Preview()->RefreshReport(); }); };
  report->ShowReport();
  WaitForTheRun();
  EXPECT_EQ(Engine().Calls.size(), 1);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(
      dialogs.Messages[0].Text,
      QStringLiteral("The report \"\" is being prepared: it cannot be prepared again before that ends"));
  ASSERT_TRUE(Form());
  EXPECT_EQ(Form()->Preview()->PageCount(), 2) << "the run went on";
  CloseAndFree(Form());
}

}  // namespace
}  // namespace kbotest
