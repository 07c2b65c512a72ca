// A report run by the test engine: a memo of a master band, too long for
// the rest of its page, splits through the real text layout and goes on
// below the page header of the next page.
#include <gtest/gtest.h>

#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "tests/model/test_doubles.h"
#include "tests/pages/memo/memo_testutil.h"

namespace {

TEST(EngineRun, AMemoSplitsOverTwoPagesBelowTitleAndHeaders) {
  TTestFactories factories;
  auto* report = kbo::Create<TTestReport>(nullptr);
  auto* page = kbo::Create<TkboReportPage>(report);
  page->SetPaperHeight(40);  // 151.18 pixels
  auto band = [&](TkboBand* b, const QString& name, double height) {
    b->SetName(name);
    b->SetHeight(height);
    return b;
  };
  band(kbo::Create<TkboReportTitle>(page), "Title", 20);
  band(kbo::Create<TkboPageHeader>(page), "Header", 20);
  auto* master = static_cast<TkboMasterData*>(band(kbo::Create<TkboMasterData>(page), "Master", 20));
  master->SetRowCount(1);
  master->SetAllowSplit(true);
  auto* memo = kbo::Create<TkboMemoView>(master);
  memo->SetName("Memo");
  kbotest::PinFont(memo);
  memo->SetBounds(0, 0, 83, 20);
  memo->SetStretchMode(smActualHeight);
  QStringList lines;
  for (int i = 0; i < 12; ++i) lines << QStringLiteral("line %1").arg(i, 2, 10, QChar(u'0'));
  memo->SetText(lines.join(u'\n'));

  auto& engine = *static_cast<TTestEngine*>(report->Engine());
  ASSERT_TRUE(engine.Run(false, false, nullptr));
  EXPECT_EQ(engine.PagesMade, 2);
  QStringList names, texts;
  std::vector<int> memoPages;
  double secondTop = -1;
  for (const TTestEngine::TOutput& o : engine.Output) {
    names << QStringLiteral("%1:%2").arg(o.Page).arg(o.Name);
    if (o.Name != "Memo") continue;
    texts << o.Text;
    memoPages.push_back(o.Page);
    if (o.Page == 1) secondTop = o.Top;
  }
  EXPECT_EQ(names,
            QStringList({"0:Title", "0:Header", "0:Memo", "0:Master", "1:Header", "1:Memo", "1:Master"}));
  EXPECT_EQ(memoPages, std::vector<int>({0, 1}));
  ASSERT_EQ(texts.size(), 2);
  // Six lines fit the 111 pixels under title and header; the rest goes on
  // under the second page's header.
  EXPECT_EQ(texts[0], lines.mid(0, 7).join(u'\n') + u'\n');
  EXPECT_EQ(texts[0] + texts[1], lines.join(u'\n') + u'\n');
  EXPECT_EQ(secondTop, 20);
  EXPECT_EQ(memo->Height(), 20) << "AfterPrint restored the design height";
  TObject::Free(report);
}

}  // namespace
