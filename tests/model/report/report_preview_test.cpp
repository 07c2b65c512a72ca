// The report with a preview control, its progress reporting and its
// teardown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "model/bases/kboCustomEngine.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboEngineOptions.h"
#include "model/util/kboProgress.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/test_doubles.h"

namespace {

// A preview window that shows status texts.
class TTestPreviewForm : public QWidget, public TkboMessageTextForm {
 public:
  // The flag goes through arg as a number, so the text Page 2 with true is kept as "Page 2:1", and
  // with false it would end in ":0".
  void SetMessageText(const QString& text, bool flag) override {
    Texts << QStringLiteral("%1:%2").arg(text).arg(flag);
  }
  QStringList Texts;
};

class ReportPreview : public ::testing::Test {
 protected:
  // The factories are needed only while the report is constructed, because that is when it gets
  // the test engine that Engine() casts to. They are gone again before the test body starts.
  void SetUp() override {
    TTestFactories factories;
    report = kbo::Create<TkboReport>(nullptr);
    first.SetPreviewForm(&form);
  }
  void TearDown() override { TObject::Free(report); }
  TTestEngine& Engine() { return *static_cast<TTestEngine*>(report->Engine()); }
  TkboReport* report = nullptr;
  // TearDown runs before the fixture's members are destroyed, so the form and the control are
  // still alive when the report is freed and lets go of them.
  TTestPreviewForm form;
  TTestPreview first;
};

TEST_F(ReportPreview, AttachingInitsTheControlAndTakesItsForm) {
  report->SetPreview(&first);
  EXPECT_EQ(first.Calls, QStringList({"Init"}));
  EXPECT_EQ(first.Report(), report);
  EXPECT_EQ(first.PreviewPages(), report->PreviewPages());
  EXPECT_EQ(report->PreviewForm(), &form);
}

TEST_F(ReportPreview, DetachingClearsTheControlsReferences) {
  report->SetPreview(&first);
  report->SetPreview(nullptr);
  EXPECT_EQ(first.Report(), nullptr);
  EXPECT_EQ(first.PreviewPages(), nullptr);
  EXPECT_EQ(report->PreviewForm(), nullptr);
}

// A second control replaces the first without detaching it; the first one's
// references are weak all the same and go with the report or its pages.
TEST_F(ReportPreview, ASecondControlLeavesTheFirstsReferencesUntilTheyGo) {
  TTestPreview second;
  report->SetPreview(&first);
  report->SetPreview(&second);
  EXPECT_EQ(report->Preview(), &second);
  EXPECT_EQ(first.Report(), report);
  EXPECT_EQ(first.PreviewPages(), report->PreviewPages());
  TObject::Free(report);
  // TearDown frees the report as well, so the pointer is cleared to keep the same object from
  // being freed twice.
  report = nullptr;
  EXPECT_EQ(first.Report(), nullptr);
  EXPECT_EQ(first.PreviewPages(), nullptr);
  EXPECT_EQ(second.Report(), nullptr);
  // RemoveTabs comes from the teardown of the report, so the list is read only after Free. Init is
  // the entry left by attaching.
  EXPECT_EQ(second.Calls, QStringList({"Init", "RemoveTabs"}));
}

// The control is attached while the other pages are current, so it refers to them and not to the
// report's own. The own pages are put back before the others are freed, which leaves the control
// as the one still pointing at them. Its link to the report doesn't depend on the pages and has to
// stay.
TEST_F(ReportPreview, FreedPreparedPagesLeaveTheControls) {
  kbo::Owned<TTestPreviewPages> other = kbo::MakeOwned<TTestPreviewPages>(report);
  TkboCustomPreviewPages* own = report->PreviewPages();
  report->SetPreviewPages(other.get());
  report->SetPreview(&first);
  report->SetPreviewPages(own);
  other.reset();
  EXPECT_EQ(first.PreviewPages(), nullptr);
  EXPECT_EQ(first.Report(), report);
}

TEST_F(ReportPreview, AFreedControlLeavesTheReport) {
  // The control is on the heap so that it can go before the report, the opposite of the order the
  // fixture's own control has.
  auto* control = new TTestPreview;
  report->SetPreview(control);
  delete control;
  EXPECT_EQ(report->Preview(), nullptr);
}

// Events, the progress window and the preview's calls of each operation.
TEST_F(ReportPreview, ProgressByTypeAndPass) {
  // An empty Text stands for a row without a window. Running shows one only with both switches on,
  // while exporting and printing need just ShowProgress. Page 3 reaches the preview as step 2, one
  // lower than the events get, and only the running rows reach the preview at all.
  struct Case {
    TkboProgressType Type;
    bool OldStyle, ShowProgress, FinalPass;
    QString Text;  // of the window after Progress(.., 3); empty without one
    QStringList PreviewCalls;
  } cases[] = {
      {ptRunning, false, true, true, "", {"ProgressStart(0,0)", "ProgressStep(0,2)", "ProgressStop(0,0)"}},
      {ptRunning,
       true,
       true,
       true,
       "Preparing page 3",
       {"ProgressStart(0,0)", "ProgressStep(0,2)", "ProgressStop(0,0)"}},
      {ptRunning,
       true,
       true,
       false,
       "First pass: page 3",
       {"ProgressStart(0,0)", "ProgressStep(0,2)", "ProgressStop(0,0)"}},
      {ptRunning, true, false, true, "", {"ProgressStart(0,0)", "ProgressStep(0,2)", "ProgressStop(0,0)"}},
      {ptExporting, false, true, true, "Exporting page 3", {}},
      {ptPrinting, false, true, true, "Printing page 3", {}},
      {ptPrinting, false, false, true, "", {}},
  };
  for (const Case& c : cases) {
    // The rows have no name, so the distance from the start of the array identifies a failing one:
    // the third row is traced as 2.
    SCOPED_TRACE(int(&c - cases));
    TTestPreview preview;
    report->SetPreview(&preview);
    // Attaching has already recorded Init, which would otherwise stand in front of the progress
    // calls compared below.
    preview.Calls.clear();
    report->SetOldStyleProgress(c.OldStyle);
    report->SetShowProgress(c.ShowProgress);
    Engine().SetFinalPass(c.FinalPass);
    QStringList events;
    // Each handler keeps a reference to this row's events, which ends with the row. The next row
    // therefore sets all three handlers again before it starts any progress.
    auto record = [&events](const char* name) {
      return [&events, name](TkboReport*, TkboProgressType type, int n) {
        events << QStringLiteral("%1(%2,%3)").arg(QLatin1String(name)).arg(int(type)).arg(n);
      };
    };
    report->OnProgressStart = record("Start");
    report->OnProgress = record("Progress");
    report->OnProgressStop = record("Stop");

    report->ProgressStart(c.Type);
    EXPECT_EQ(report->ProgressWindow() != nullptr, !c.Text.isEmpty());
    report->Progress(c.Type, 3);
    if (report->ProgressWindow()) {
      EXPECT_EQ(report->ProgressWindow()->Message(), c.Text);
      EXPECT_TRUE(report->ProgressWindow()->CancelB()->isVisible());
    }
    report->ProgressStop(c.Type);
    EXPECT_EQ(report->ProgressWindow(), nullptr);
    const int t = int(c.Type);
    EXPECT_EQ(events,
              QStringList({QStringLiteral("Start(%1,0)").arg(t), QStringLiteral("Progress(%1,3)").arg(t),
                           QStringLiteral("Stop(%1,0)").arg(t)}));
    EXPECT_EQ(preview.Calls, c.PreviewCalls);
    // The control is local to this row, so it is detached before it goes and the next row attaches
    // its own to a report without one.
    report->SetPreview(nullptr);
  }
}

TEST_F(ReportPreview, CancelInTheProgressWindowTerminatesTheReport) {
  report->ProgressStart(ptPrinting);
  ASSERT_NE(report->ProgressWindow(), nullptr);
  report->ProgressWindow()->CancelB()->click();
  EXPECT_FALSE(report->Terminated());  // seen at the next step
  report->Progress(ptPrinting, 1);
  EXPECT_TRUE(report->Terminated());
  report->ProgressStop(ptPrinting);
}

TEST_F(ReportPreview, UnattendedReportsNoProgress) {
  report->EngineOptions()->SetUnattended(true);
  // With the old style on, a running report would show its window, as the table above has it. The
  // missing window is therefore due to the unattended option alone.
  report->SetOldStyleProgress(true);
  report->SetPreview(&first);
  first.Calls.clear();
  bool fired = false;
  // All three events get the same handler and share one flag, so a single call of any of them is
  // enough to fail the test.
  report->OnProgressStart = report->OnProgress =
      report->OnProgressStop = [&fired](TkboReport*, TkboProgressType, int) { fired = true; };
  for (TkboProgressType type : {ptRunning, ptExporting, ptPrinting}) {
    report->ProgressStart(type);
    EXPECT_EQ(report->ProgressWindow(), nullptr);
    report->Progress(type, 2);
    report->ProgressStop(type);
  }
  Engine().SetRunning(true);
  report->InternalOnProgress("Page 1", true);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(first.Calls.isEmpty());
  EXPECT_TRUE(form.Texts.isEmpty());
}

TEST_F(ReportPreview, StatusTextsGoToThePreviewFormAndTheOldStyleWindow) {
  report->SetPreview(&first);
  report->SetOldStyleProgress(true);
  report->ProgressStart(ptRunning);
  // While the engine isn't running, the text goes to the preview form only and the window keeps
  // its empty message. Once it runs, the same call fills both.
  report->InternalOnProgress("Not running", false);
  EXPECT_EQ(report->ProgressWindow()->Message(), "");
  Engine().SetRunning(true);
  report->InternalOnProgress("Page 2", true);
  EXPECT_EQ(report->ProgressWindow()->Message(), "Page 2");
  EXPECT_EQ(form.Texts, QStringList({"Not running:0", "Page 2:1"}));
  report->ProgressStop(ptRunning);
}

// While the progress window shows, the window it came over can't be closed.
TEST_F(ReportPreview, TheOwnerStaysOpenWhileProgressShows) {
  QWidget owner;
  owner.show();
  // The progress window comes over the active window, so the owner has to be made active before
  // ProgressStart. It is taken back at the end, before the local owner is destroyed.
  QApplication::setActiveWindow(&owner);
  report->ProgressStart(ptExporting);
  EXPECT_FALSE(owner.close());
  EXPECT_TRUE(owner.isVisible());
  report->ProgressStop(ptExporting);
  EXPECT_TRUE(owner.close());
  QApplication::setActiveWindow(nullptr);
}

// Records the teardown: the pages go first, while the report's parts live;
// the preview is detached before anything it could reach goes.
class TRecordingPage : public TkboReportPage {
  KBO_CLASS(TRecordingPage, TkboReportPage)
 public:
  using TkboReportPage::TkboReportPage;
  // The entry is written before the inherited call, so it tells what the page finds when its
  // destruction begins. It says 1 only if the report, its datasets, its engine and its prepared
  // pages are all still there.
  void BeforeDestruction() override {
    TkboReport* r = Report();
    *Log << QStringLiteral("page(parts %1)")
                .arg(r && r->DataSets() && r->Engine() && r->PreviewPages() ? 1 : 0);
    TkboReportPage::BeforeDestruction();
  }
  // One list shared by the page, the prepared pages, the engine and the preview, so that their
  // entries show the order between them. They write to it without a check, so it must be set
  // before the first of them goes.
  static inline QStringList* Log = nullptr;
};

class TRecordingPreviewPages : public TTestPreviewPages {
 public:
  using TTestPreviewPages::TTestPreviewPages;
  ~TRecordingPreviewPages() override { *TRecordingPage::Log << "prepared pages"; }
};

class TRecordingEngine : public TTestEngine {
 public:
  using TTestEngine::TTestEngine;
  ~TRecordingEngine() override { *TRecordingPage::Log << "engine"; }
};

class TRecordingPreview : public TTestPreview {
 public:
  // Report() is used without a check, so this call has to come while the control still knows its
  // report. The entry says 1 if the pages passed are the ones the report holds at that moment.
  void RemoveTabs(TkboCustomPreviewPages* pages) override {
    *TRecordingPage::Log << QStringLiteral("remove tabs(%1)").arg(pages == Report()->PreviewPages());
  }
};

TEST(ReportTeardown, PagesFirstThenThePreviewThenTheParts) {
  QStringList log;
  TRecordingPage::Log = &log;
  // The hooks are process-wide and are read while the report is constructed. They are swapped just
  // around that step and put back at once, so that later tests get the usual classes.
  const TkboEngineClass oldEngine = std::exchange(kboEngineClass, [](TkboReport* r) {
    return kbo::Owned<TkboCustomEngine>(kbo::Create<TRecordingEngine>(r));
  });
  const TkboPreviewPagesClass oldPages = std::exchange(kboPreviewPagesClass, [](TkboReport* r) {
    return kbo::Owned<TkboCustomPreviewPages>(kbo::Create<TRecordingPreviewPages>(r));
  });
  auto* report = kbo::Create<TkboReport>(nullptr);
  kboEngineClass = oldEngine;
  kboPreviewPagesClass = oldPages;
  kbo::Create<TRecordingPage>(report);
  TRecordingPreview preview;
  report->SetPreview(&preview);
  TObject::Free(report);
  EXPECT_EQ(log, QStringList({"page(parts 1)", "remove tabs(1)", "prepared pages", "engine"}));
  EXPECT_EQ(preview.Report(), nullptr);
  // The log is local to this test, so the static pointer must not outlive it.
  TRecordingPage::Log = nullptr;
}

}  // namespace

KBO_CLASS_INFO(TRecordingPage, c) {}
