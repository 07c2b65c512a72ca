// Bands split over pages: a long text printed in parts between its lines,
// the views below it moved on, and bands that can place nothing on any page.
#include "model/objects/kboShapeView.h"
#include "model/objects/kboStretcheable.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Pages = std::vector<std::string>;

// "1\n2\n...\nCount".
QString Lines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines << QString::number(i);
  return lines.join(u'\n');
}

}  // namespace

class EngineSplitTest : public EngineTest {
 public:
  // A band of one record, allowed to split, holding a text of Count lines
  // that grows with it.
  TkboMemoView* AddSplitText(double top, int count) {
    auto* master = AddBand<TkboMasterData>(page, "MasterData1", top, 20);
    master->SetRowCount(1);
    master->SetAllowSplit(true);
    master->SetStretched(true);
    TkboMemoView* memo = AddMemo(master, "Text", Lines(count));
    memo->SetStretchMode(smActualHeight);
    return memo;
  }
  // Per prepared page, the texts of the memos of that name.
  std::vector<QStringList> Texts(const QString& name) {
    std::vector<QStringList> texts;
    for (int i = 0; i < pages->Count(); ++i) {
      QStringList onPage;
      const TkboPageHandle built = pages->GetPage(i);
      for (TkboComponent* obj : built->AllObjects())
        if (auto* memo = kbo::As<TkboCustomMemoView>(obj); memo && obj->Name() == name)
          onPage << memo->GetText().trimmed();
      texts.push_back(onPage);
    }
    return texts;
  }
  // The objects of that name on prepared page Index.
  std::vector<TkboComponent*> Objects(int index, const QString& name) {
    held = pages->GetPage(index);
    std::vector<TkboComponent*> found;
    for (TkboComponent* obj : held->AllObjects())
      if (obj->Name() == name) found.push_back(obj);
    return found;
  }
};

TEST_F(EngineSplitTest, ATextOfTwoHundredLinesSplitsBetweenItsLinesOverFourPages) {
  AddBand<TkboReportTitle>(page, "Title1", 0, 100);
  TkboMemoView* memo = AddSplitText(200, 200);
  memo->Font()->SetSize(12);
  const double line = (memo->CalcHeight() -
                       [&] {
                         memo->SetText(Lines(100));
                         return memo->CalcHeight();
                       }()) /
                      100;
  memo->SetText(Lines(200));
  ASSERT_GT(line, 0);
  EXPECT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 4);
  const std::vector<QStringList> texts = Texts(QStringLiteral("Text"));
  QStringList all;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(texts[size_t(i)].size(), 1);
    all << texts[size_t(i)].front();
    // Each part starts at the top of its band, the band where the page has
    // room: under the title on the first page, at the top on the others.
    const std::vector<TkboComponent*> bands = Objects(i, QStringLiteral("MasterData1"));
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_NEAR(bands.front()->Top(), i == 0 ? 100 : 0, 0.01);
    EXPECT_LE(bands.front()->Top() + bands.front()->Height(), kPageHeight + 0.01);
    // Full pages lose less than a line at their foot.
    if (i < 3) {
      EXPECT_GT(bands.front()->Top() + bands.front()->Height(), kPageHeight - 2 * line);
    }
  }
  // Every line once, in order, none cut.
  EXPECT_EQ(all.join(u'\n').split(u'\n'), Lines(200).split(u'\n'));
  // The template is as it was.
  EXPECT_EQ(memo->GetText().trimmed(), Lines(200));
  EXPECT_DOUBLE_EQ(memo->Height(), 20);
}

TEST_F(EngineSplitTest, ViewsBelowASplitTextMoveOnToTheNextPage) {
  TkboMemoView* memo = AddSplitText(0, 100);
  auto* band = kbo::As<TkboBand>(memo->Parent());
  auto* shape = Make<TkboShapeView>(band, "Shape1");
  shape->SetBounds(0, 30, 200, 40);
  auto* beside = Make<TkboShapeView>(band, "Beside");
  beside->SetBounds(400, 30, 200, 40);
  EXPECT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 2);
  // The shape under the text follows it onto page 2, right under its end;
  // the one beside it stays where it was.
  const std::vector<TkboComponent*> texts = Objects(1, QStringLiteral("Text"));
  ASSERT_EQ(texts.size(), 1u);
  const std::vector<TkboComponent*> shapes = Objects(1, QStringLiteral("Shape1"));
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_NEAR(shapes.front()->Top(), texts.front()->Top() + texts.front()->Height() + 10, 2);
  EXPECT_EQ(Objects(0, QStringLiteral("Shape1")).size(), 0u);
  ASSERT_EQ(Objects(0, QStringLiteral("Beside")).size(), 1u);
  EXPECT_NEAR(Objects(0, QStringLiteral("Beside")).front()->Top(), 30, 0.01);
}

TEST_F(EngineSplitTest, ABandThatFindsNoRoomOnAnyPagePrintsTheRestWhole) {
  struct Case {
    const char* Name;
    double HeaderHeight;
    double TextTop;
  };
  const Case cases[] = {
      {"the page header fills the page", kPageHeight, 0},
      {"the page header leaves less than a line", kPageHeight - 3, 0},
      {"a view lower than the room a page has", 900, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    AddBand<TkboPageHeader>(page, "PageHeader1", 0, c.HeaderHeight);
    TkboMemoView* memo = AddSplitText(2000, 60);
    memo->SetTop(c.TextTop);
    EXPECT_TRUE(Run());
    ASSERT_EQ(pages->Count(), 2);
    // The band moves on once, to a fresh page; as that has no more room,
    // the text prints there whole.
    EXPECT_EQ(Output()[1], "PageHeader1 MasterData1 Text=" + Lines(60).toStdString());
    EXPECT_EQ(Texts(QStringLiteral("Text"))[0], QStringList{});
  }
}

TEST_F(EngineSplitTest, ABandTallerThanAPageThatMayNotSplitStartsAFreshPageUnlessItIsFirst) {
  AddBand<TkboReportTitle>(page, "Title1", 0, 100);
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 200, 20);
  master->SetRowCount(2);
  master->SetStretched(true);
  TkboMemoView* memo = AddMemo(master, "Text", Lines(80));
  memo->SetStretchMode(smActualHeight);
  memo->Font()->SetSize(14);
  ASSERT_GT(memo->CalcHeight(), kPageHeight);
  ASSERT_LT(memo->CalcHeight(), 2 * kPageHeight - 100);
  EXPECT_TRUE(Run());
  // The first record splits under the title; the second starts a page.
  const std::vector<QStringList> texts = Texts(QStringLiteral("Text"));
  ASSERT_EQ(texts.size(), 4u);
  for (const QStringList& t : texts) EXPECT_EQ(t.size(), 1);
  EXPECT_EQ((texts[0] + texts[1]).join(u'\n'), Lines(80));
  EXPECT_EQ((texts[2] + texts[3]).join(u'\n'), Lines(80));
  EXPECT_NEAR(Objects(2, QStringLiteral("MasterData1")).front()->Top(), 0, 0.01);
}
