// The outline of a run: records and groups with an outline text add items,
// the items of their details and inner groups go under them, and a band
// that prints no item opens no level.
#include "tests/engine/data_bands_fixture.h"

namespace {

// The outline below the current level: "A(1 2) B(3)".
std::string Tree(TkboCustomOutline& outline) {
  std::string out;
  const int count = outline.Count();
  for (int i = 0; i < count; ++i) {
    QString text;
    int page = 0, top = 0;
    outline.GetItem(i, text, page, top);
    out += (i ? " " : "") + text.toStdString();
    outline.LevelDown(i);
    const std::string below = Tree(outline);
    outline.LevelUp();
    if (!below.empty()) out += "(" + below + ")";
  }
  return out;
}

}  // namespace

TEST_F(DataBandsTest, TheOutlineNestsRecordsUnderTheirGroupsPastBandsThatAddNoItem) {
  const std::pair<bool, std::string> cases[] = {
      {true, "A(1(d) 2(d)) B(3(d))"},
      // The detail adds no item and so climbs no level.
      {false, "A(1 2) B(3)"},
  };
  for (const auto& [detailVisible, expected] : cases) {
    SCOPED_TRACE(detailVisible);
    SetUp();
    auto* header = AddBandWithMemo<TkboGroupHeader>("GroupHeader1", 0, "G1", "[O]");
    header->Condition = QStringLiteral("O");
    header->SetOutlineText(QStringLiteral("O"));
    auto* master = AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[Line#]");
    master->SetDataSet(AddFields("Masters", {{"O", {"A", "A", "B"}}}));
    master->SetOutlineText(QStringLiteral("Line#"));
    auto* detail = AddBandWithMemo<TkboDetailData>("DetailData1", 60, "D", "d");
    detail->SetDataSet(AddDataSet("Details", 1));
    detail->SetOutlineText(QStringLiteral("'d'"));
    detail->SetVisible(detailVisible);
    EXPECT_TRUE(Run());
    pages->Outline()->LevelRoot();
    EXPECT_EQ(Tree(*pages->Outline()), expected);
  }
}

TEST_F(DataBandsTest, AnOutlineItemPointsAtTheTopOfItsBand) {
  AddBand<TkboReportTitle>(page, "Title1", 0, 15);
  auto* master = AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[Line]");
  master->SetDataSet(AddDataSet("Masters", 2));
  master->SetOutlineText(QStringLiteral("Line"));
  EXPECT_TRUE(Run());
  TkboCustomOutline& outline = *pages->Outline();
  outline.LevelRoot();
  ASSERT_EQ(outline.Count(), 2);
  std::vector<int> tops;
  for (int i = 0; i < 2; ++i) {
    QString text;
    int at = 0, top = 0;
    outline.GetItem(i, text, at, top);
    tops.push_back(top);
  }
  EXPECT_EQ(tops, (std::vector<int>{15, 35}));
}
