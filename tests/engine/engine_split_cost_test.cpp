// What a memo split over many pages costs the real engine: each page lays out
// only the lines it shows and the part goes on from where the last page
// stopped, so that preparing is bounded by what the pages show. Each row is
// one such memo, prepared within its bounds of processor time and memory,
// its text the pages' parts put together.
#include <string>

#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "tests/cost_table.h"
#include "tests/engine/engine_fixture.h"

namespace {

struct SplitRow {
  std::string Name;
  // The memo's text for a size of N.
  QString (*Text)(int n);
  int Size = 0;
  int SanitizedSize = 0;
};

const SplitRow kSplitRows[] = {
    {"ManyShortLines",
     [](int n) {
       QStringList lines;
       for (int i = 0; i < n; ++i) lines << QStringLiteral("line %1").arg(i);
       return lines.join(u'\n');
     },
     65536, 8192},
    // One paragraph of words that fills many pages.
    {"OneLongParagraph", [](int n) { return QStringLiteral("word ").repeated(n / 5); }, 1 << 20, 1 << 15},
};

class EngineSplitCost : public EngineTest, public ::testing::WithParamInterface<SplitRow> {};

TEST_P(EngineSplitCost, PreparesWithinItsBounds) {
  const SplitRow& row = GetParam();
  const QString text = row.Text(TResourceUse::Sanitized() ? row.SanitizedSize : row.Size);
  auto* master = AddBand<TkboMasterData>(page, QStringLiteral("Master1"), 0, 20);
  master->SetRowCount(1);
  master->SetAllowSplit(true);
  master->SetStretched(true);
  TkboMemoView* memo = AddMemo(master, QStringLiteral("Text"), text);
  memo->SetStretchMode(smActualHeight);
  bool ran = false;
  kbotest::ExpectWithin({}, [&] { ran = Run(); });
  ASSERT_TRUE(ran);
  ASSERT_GT(pages->Count(), 2);
  // Every line is printed once, in order; a paragraph goes on where it was
  // cut (the space of a break within it is left out).
  QString printed;
  for (int i = 0; i < pages->Count(); ++i)
    for (TkboComponent* obj : pages->GetPage(i)->AllObjects())
      if (auto* part = kbo::As<TkboCustomMemoView>(obj); part && part->Name() == QStringLiteral("Text"))
        printed += part->GetText();
  printed.remove(u'\n').remove(u' ');
  EXPECT_EQ(printed, QString(text).remove(u'\n').remove(u' '));
}

INSTANTIATE_TEST_SUITE_P(EachInput, EngineSplitCost, ::testing::ValuesIn(kSplitRows),
                         [](const ::testing::TestParamInfo<SplitRow>& row) { return row.param.Name; });

}  // namespace
