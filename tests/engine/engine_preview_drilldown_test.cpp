// A click on a drill-down group header in the preview prepares the report
// again through the engine, with that group expanded, and a second click
// collapses it.
#include "preview/kboPreviewInit.h"
#include "tests/engine/data_bands_fixture.h"
#include "tests/engine/preview_host.h"

namespace {

class EnginePreviewDrillDown : public DataBandsTest {
 protected:
  void SetUp() override {
    DataBandsTest::SetUp();
    kbo::InitPreview();
    auto* header = AddBandWithMemo<TkboGroupHeader>("GroupHeader1", 0, "G1", "[O]");
    header->Condition = QStringLiteral("O");
    header->DrillDown = true;
    auto* master = AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[Line]");
    master->SetDataSet(AddFields("Masters", {{"O", {"A", "A", "B"}}}));
    ASSERT_TRUE(report->PrepareReport());
    preview = ShowInPreview(report.get());
  }
  void TearDown() override {
    preview.reset();
    kbo::DonePreview();
  }
  // A left click at Y pixels below the top margin of the first page.
  void Click(int y) {
    const double margin = 10 * 96 / 25.4;
    TCursor cursor = crDefault;
    pages->ObjectOver(0, 50, int(margin + y), Qt::LeftButton, Qt::NoModifier, 1, 0, 0, cursor, meClick);
  }

  std::unique_ptr<TkboPreview> preview;
};

}  // namespace

TEST_F(EnginePreviewDrillDown, AClickOnAGroupHeaderExpandsAndCollapsesItsGroup) {
  const std::string collapsed = "GroupHeader1 G1=A GroupHeader1 G1=B";
  ASSERT_EQ(Flat(), collapsed);
  // The second header, under the first.
  Click(30);
  EXPECT_EQ(report->DrillState().Text().trimmed(), "GroupHeader1.2");
  EXPECT_EQ(Flat(), "GroupHeader1 G1=A GroupHeader1 G1=B MasterData1 M=1");
  Click(30);
  EXPECT_EQ(report->DrillState().Count(), 0);
  EXPECT_EQ(Flat(), collapsed);
}
