// The viewer's commands that prepare a report again, on templates of the
// engine's corpus: a report prepared in this process keeps its template, and
// refreshing it or applying page settings to all its pages prepares it
// afresh; a report opened from a kbv has no template, and its pages are
// never prepared again.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "preview/dialogs/kboPreviewPageSettings.h"
#include "preview/kboPreviewInit.h"
#include "tests/data/engine/engine_samples.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/prepared_compare.h"
#include "tests/engine/preview_host.h"
#include "tests/preview/dialogs/dialog_testutil.h"

namespace {

class EnginePreviewRefresh : public ::testing::Test {
 protected:
  void SetUp() override { kbo::InitPreview(); }
  void TearDown() override {
    preview.reset();
    report.reset();
    kbo::DonePreview();
  }
  // The corpus template Name, prepared here and shown.
  void Prepared(const char* name) {
    report = kbo::MakeOwned<TkboReport>(nullptr);
    preview = ShowInPreview(report.get());
    ASSERT_TRUE(PrepareEngineSample(report.get(), CorpusFile(QLatin1String(name) + QStringLiteral(".kbt"))));
  }
  // The prepared report of the corpus template Name, opened in the viewer.
  void Opened(const char* name) {
    report = kbo::MakeOwned<TkboReport>(nullptr);
    preview = ShowInPreview(report.get());
    preview->LoadFromFile(CorpusFile(QLatin1String(name) + QStringLiteral(".kbv")));
  }
  std::vector<TPreparedPage> Shown() { return ::Prepared(preview->PreviewPages()); }
  std::vector<TPreparedPage> Expected(const char* name) {
    kbo::Owned<TkboReport> expected = kbo::MakeOwned<TkboReport>(nullptr);
    expected->PreviewPages()->LoadFromFile(CorpusFile(QLatin1String(name) + QStringLiteral(".kbv")), true);
    return ::Prepared(expected->PreviewPages());
  }
  // The page settings dialog answered with 15 x 10 cm for all pages.
  void AnswerPageSettingsForAll() {
    kbotest::AnswerWith<TkboPageSettingsForm>(dialogs, [](TkboPageSettingsForm& d) {
      for (auto [field, text] : {std::pair{d.WidthE, "15"}, std::pair{d.HeightE, "10"}}) {
        field->selectAll();
        kbotest::Type(field, QLatin1String(text));
      }
      d.ApplyToAllRB->click();
      d.OKB->click();
    });
  }
  // A left click at Y pixels below the top margin of the first page.
  void Click(int y) {
    const double margin = 10 * 96 / 25.4;
    TCursor cursor = crDefault;
    preview->PreviewPages()->ObjectOver(0, 50, int(margin + y), Qt::LeftButton, Qt::NoModifier, 1, 0, 0,
                                        cursor, meClick);
  }

  TestDialogService dialogs;
  kbo::Owned<TkboReport> report;
  std::unique_ptr<TkboPreview> preview;
};

}  // namespace

// The script's main block runs again and its totals start afresh: a second
// run of the engine alone would go on counting.
TEST_F(EnginePreviewRefresh, ARefreshPreparesAReportWithItsTemplateAsAtFirst) {
  for (const char* name : {"script_pascal", "script_jscript", "two_passes", "drilldown_collapsed"}) {
    SCOPED_TRACE(name);
    Prepared(name);
    preview->SetPageNo(2);
    preview->RefreshReport();
    EXPECT_EQ(FirstDifference(Shown(), Expected(name)), "");
    EXPECT_EQ(preview->PageNo(), std::min(2, preview->PageCount()));
    EXPECT_FALSE(preview->Locked());
  }
}

TEST_F(EnginePreviewRefresh, PageSettingsForAllPagesPrepareAReportWithItsTemplateAgain) {
  Prepared("two_passes");
  const size_t before = Shown().size();
  ASSERT_GE(before, 2u);
  AnswerPageSettingsForAll();
  preview->PageSetupDlg();
  const std::vector<TPreparedPage> after = Shown();
  // The pages are made again for the smaller paper, not added to the old.
  EXPECT_GT(after.size(), before);
  // 15 x 10 cm: wider than high.
  for (const TPreparedPage& page : after) EXPECT_EQ(page.Size, QPoint(567, 378));
  // The second pass counted the new pages.
  EXPECT_EQ(after.front().Objects.back().Text.trimmed().toStdString(),
            std::to_string(after.size() - 1) + " to go");
  EXPECT_EQ(after.back().Objects.back().Text.trimmed().toStdString(), "0 to go");
}

TEST_F(EnginePreviewRefresh, AReportOpenedFromAFileIsNeverPreparedAgain) {
  Opened("drilldown_collapsed");
  const std::vector<TPreparedPage> opened = Shown();
  ASSERT_EQ(FirstDifference(opened, Expected("drilldown_collapsed")), "");
  preview->RefreshReport();
  EXPECT_EQ(FirstDifference(Shown(), opened), "");
  // A drill-down header of the file leads nowhere without its template.
  Click(5);
  EXPECT_EQ(FirstDifference(Shown(), opened), "");
  EXPECT_EQ(report->DrillState().Count(), 0);
  // Page settings for all pages go to the pages as they are.
  AnswerPageSettingsForAll();
  preview->PageSetupDlg();
  const std::vector<TPreparedPage> resized = Shown();
  ASSERT_EQ(resized.size(), opened.size());
  for (size_t i = 0; i < resized.size(); ++i) {
    EXPECT_EQ(resized[i].Objects.size(), opened[i].Objects.size());
    EXPECT_NE(resized[i].Size, opened[i].Size);
  }
}

TEST_F(EnginePreviewRefresh, ADrillDownClickExpandsAReportWithItsTemplate) {
  Prepared("drilldown_collapsed");
  ASSERT_EQ(FirstDifference(Shown(), Expected("drilldown_collapsed")), "");
  Click(5);
  EXPECT_EQ(report->DrillState().Count(), 1);
  EXPECT_NE(FirstDifference(Shown(), Expected("drilldown_collapsed")), "");
  Click(5);
  EXPECT_EQ(report->DrillState().Count(), 0);
  EXPECT_EQ(FirstDifference(Shown(), Expected("drilldown_collapsed")), "");
}
