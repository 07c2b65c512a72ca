// Keep-together blocks: a band with the child it keeps moves whole to the
// next column or page when the child does not fit, and a block that could
// not fit even there is given up.
#include "model/objects/kboStretcheable.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Pages = std::vector<std::string>;
using Positions = std::vector<double>;

}  // namespace

class EngineKeepTest : public EngineTest {
 public:
  // A title filling the page down to Bottom, then one record.
  void FillTo(double bottom) {
    AddBand<TkboReportTitle>(page, "Title1", 0, bottom - 20);
    AddBand<TkboMasterData>(page, "MasterData1", 1000, 20)->SetRowCount(1);
  }
};

TEST_F(EngineKeepTest, ABandMovesWithTheChildItKeepsWhenTheChildDoesNotFit) {
  FillTo(1000);
  // At its design place: the stored band leaves out what equals it.
  auto* summary = AddBand<TkboReportSummary>(page, "Summary1", 1000, 30);
  summary->SetKeepChild(true);
  summary->SetChild(AddBand<TkboChild>(page, "Child1", 1100, 30));
  EXPECT_TRUE(Run());
  EXPECT_EQ(Output(), (Pages{"Title1 MasterData1", "Summary1 Child1"}));
  ExpectPositions(Tops(1, "Summary1"), {0});
  ExpectPositions(Tops(1, "Child1"), {30});
}

TEST_F(EngineKeepTest, AKeptBlockMovesToTheNextColumnAndThenToTheNextPage) {
  page->SetColumns(2);
  const double second = 95 * kb01cm;
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 0, 400);
  master->SetRowCount(3);
  master->SetKeepChild(true);
  // Where the second column prints it: the page stores no left for it there.
  master->SetLeft(second);
  master->SetChild(AddBand<TkboChild>(page, "Child1", 500, 200));
  EXPECT_TRUE(Run());
  EXPECT_EQ(Output(), (Pages{"MasterData1 Child1 MasterData1 Child1", "MasterData1 Child1"}));
  ExpectPositions(Tops(0, "MasterData1"), {0, 0});
  ExpectPositions(Lefts(0, "MasterData1"), {0, second});
  ExpectPositions(Tops(0, "Child1"), {400, 400});
  ExpectPositions(Lefts(0, "Child1"), {0, second});
  // Pasted at the left edge of the new page, not where it was cut.
  ExpectPositions(Lefts(1, "MasterData1"), {0});
  ExpectPositions(Tops(1, "MasterData1"), {0});
  ExpectPositions(Tops(1, "Child1"), {400});
}

TEST_F(EngineKeepTest, ABlockTallerThanAPageIsGivenUpAndSplits) {
  FillTo(1000);
  auto* summary = AddBand<TkboReportSummary>(page, "Summary1", 1000, 30);
  summary->SetKeepChild(true);
  auto* child = AddBand<TkboChild>(page, "Child1", 1100, 20);
  child->SetAllowSplit(true);
  child->SetStretched(true);
  QStringList lines;
  for (int i = 1; i <= 80; ++i) lines << QString::number(i);
  TkboMemoView* memo = AddMemo(child, "Text", lines.join(u'\n'));
  memo->SetStretchMode(smActualHeight);
  memo->Font()->SetSize(14);
  summary->SetChild(child);
  EXPECT_TRUE(Run());
  ASSERT_GE(pages->Count(), 2);
  // The band stays where it printed; its child goes on over the pages.
  ExpectPositions(Tops(0, "Summary1"), {1000});
  ExpectPositions(Tops(1, "Summary1"), {});
  ExpectPositions(Tops(1, "Child1"), {0});
}

// A header that prints again on each new page is not printed a second
// time on the page its own kept block is pasted on.
TEST_F(EngineKeepTest, ADataHeaderKeptWithItsFirstRecordMovesWithIt) {
  const struct {
    bool Keep, Reprint;
    Pages Expected;
  } cases[] = {
      {false, false, {"Title1 Header1", "MasterData1 MasterData1"}},
      {false, true, {"Title1 Header1", "Header1 MasterData1 MasterData1"}},
      {true, false, {"Title1", "Header1 MasterData1 MasterData1"}},
      {true, true, {"Title1", "Header1 MasterData1 MasterData1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Keep ? "KeepHeader" : "alone") + (c.Reprint ? ", reprinted" : ""));
    SetUp();
    // Room for the header under the title, not for the first record too.
    AddBand<TkboReportTitle>(page, "Title1", 0, 980);
    AddBand<TkboHeader>(page, "Header1", 1000, 20)->ReprintOnNewPage = c.Reprint;
    auto* master = AddBand<TkboMasterData>(page, "MasterData1", 1100, 60);
    master->SetRowCount(2);
    master->KeepHeader = c.Keep;
    EXPECT_TRUE(Run());
    EXPECT_EQ(Output(), c.Expected);
  }
}
