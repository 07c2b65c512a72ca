// The shift tree of a band is the tree its definition gives (W lies under A
// when nothing in the order between them lies between them on the page
// across the width they share), found by a walk that stops early: the same
// tree on bands of random views, thin lines, equal tops, sides a tolerance
// apart and negative sizes included; and bands of twenty thousand views or
// chains of twenty thousand child bands prepared in seconds.
#include <map>
#include <random>

#include "engine/kboPositionOrder.h"
#include "engine/kboShiftTree.h"
#include "tests/engine/engine_fixture.h"
#include "tests/resource_use.h"

namespace {

// Views and bands in the large cases, and the processor time each may take
// (a loaded machine stretches the wall, not this): seconds
// in an optimised build; unoptimised under the sanitizers, a quarter as many
// in a minute.
#ifdef NDEBUG
constexpr int kScale = 20000;
constexpr qint64 kScaleMs = 10000;
#else
constexpr int kScale = 5000;
constexpr qint64 kScaleMs = 60000;
#endif

using ShiftLists = std::map<const TkboReportComponent*, QList<TkboReportComponent*>>;

bool SpansOverlap(double start1, double end1, double start2, double end2) {
  return start1 + 0.0001 <= end2 && start2 + 0.0001 <= end1;
}

// The shift children by the definition, pair by pair.
ShiftLists DefinedTree(TkboBand* band) {
  QList<TkboReportComponent*> order;
  for (TkboComponent* c : band->Objects()) order << kbo::As<TkboReportComponent>(c);
  kbo::SortByPosition<TkboReportComponent>(order, [](const TkboReportComponent* c) { return c->Top(); });
  double top = band->AbsTop();
  for (TkboReportComponent* c : order) top = std::min(top, c->AbsTop());
  std::vector<QRectF> bounds{QRectF(band->AbsLeft(), top - 2, band->Width(), 1)};
  for (TkboReportComponent* c : order)
    bounds.emplace_back(c->AbsLeft(), c->AbsTop(), c->Width(), c->Height());
  order.prepend(band);
  const auto vertical = [](const QRectF& a, const QRectF& b) {
    return SpansOverlap(a.top(), a.bottom(), b.top(), b.bottom());
  };
  ShiftLists tree;
  for (size_t a = 0; a < bounds.size(); ++a)
    for (size_t w = a + 1; w < bounds.size(); ++w) {
      const QRectF &above = bounds[a], &below = bounds[w];
      if (vertical(above, below) || above.top() >= below.top() ||
          !SpansOverlap(below.left(), below.right(), above.left(), above.right()))
        continue;
      const double left = std::max(above.left(), below.left()),
                   right = std::min(above.right(), below.right());
      bool blocked = false;
      for (size_t k = a + 1; k < w && !blocked; ++k)
        blocked = !vertical(bounds[k], above) && !vertical(bounds[k], below) &&
                  SpansOverlap(bounds[k].left(), bounds[k].right(), left, right);
      if (!blocked) tree[order[qsizetype(a)]] << order[qsizetype(w)];
    }
  return tree;
}

ShiftLists BuiltTree(TkboBand* band) {
  band->ShiftChildren().clear();
  kbo::BuildShiftTree(band);
  ShiftLists tree;
  if (!band->ShiftChildren().isEmpty()) tree[band] = band->ShiftChildren();
  for (TkboComponent* c : band->Objects())
    if (auto* view = kbo::As<TkboReportComponent>(c); !view->ShiftChildren().isEmpty())
      tree[view] = view->ShiftChildren();
  return tree;
}

TEST_F(EngineTest, TheShiftTreeIsTheOneItsDefinitionGives) {
  std::mt19937 random(129);
  const auto pick = [&random](std::initializer_list<double> values) {
    return values.begin()[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)];
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    SetUp();
    auto* band = AddBand<TkboMasterData>(page, "Master1", 40, 400);
    const int count = std::uniform_int_distribution<int>(1, 70)(random);
    for (int i = 0; i < count; ++i) {
      auto* view = AddMemo(band, QStringLiteral("Memo%1").arg(i), QString());
      // Rows of equal tops, a few a little off, thin lines among them.
      const double top = pick({-5, 0, 10, 20, 30, 30.004, 40, 60, 60.0001, 80, 100}) + pick({0, 0, 0, 0.003});
      // Sides a tolerance apart, tops a hundredth apart, negative sizes and
      // one beyond any page.
      view->SetBounds(pick({0, 50, 100, 150, 200, 300, 49.99995, 100.0001}),
                      top + pick({0, 0, 0, 0.00005, 0.0099, 0.0151}),
                      pick({0, 40, 50, 100, 300, 700, 0.00005, 50.0001, -20}),
                      pick({0, 0.005, 0.01, 0.02, 10, 10, 20, 20, 35, 60, -7, 0.0499, 0.05, 0.0001, 1e300}));
    }
    const ShiftLists built = BuiltTree(band), defined = DefinedTree(band);
    ASSERT_EQ(built.size(), defined.size());
    for (const auto& [parent, children] : defined) {
      const auto it = built.find(parent);
      ASSERT_NE(it, built.end()) << parent->Name().toStdString();
      EXPECT_EQ(it->second, children) << parent->Name().toStdString();
    }
  }
}

TEST_F(EngineTest, BandsOfTwentyThousandViewsBuildTheirShiftTreesInTime) {
  const struct {
    const char* Name;
    int Columns;
  } layouts[] = {{"one column", 1}, {"a grid", 100}, {"two rows", kScale / 2}, {"one row", kScale}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.Name);
    SetUp();
    auto* band = AddBand<TkboMasterData>(page, "Master1", 0, 20);
    // The root spans the band: every view of the first row hangs from it.
    band->SetWidth(layout.Columns * 7);
    for (int i = 0; i < kScale; ++i) {
      auto* memo = Make<TkboMemoView>(band, QString());
      memo->SetBounds((i % layout.Columns) * 7, (i / layout.Columns) * 20, 7, 20);
    }
    const TResourceUse cost;
    band->ShiftChildren().clear();
    kbo::BuildShiftTree(band);
    EXPECT_LT(cost.CpuSecondsUsed() * 1000, kScaleMs);
    // Each view of the first row hangs from the band, each other one from
    // the view above it.
    EXPECT_EQ(band->ShiftChildren().size(), std::min(layout.Columns, kScale));
    auto* first = kbo::As<TkboReportComponent>(band->Objects().first());
    EXPECT_EQ(first->ShiftChildren().size(), layout.Columns < kScale ? 1 : 0);
  }
}

TEST_F(EngineTest, ABandOfTwentyThousandViewsPreparesInTime) {
  auto* band = AddBand<TkboMasterData>(page, "Master1", 0, 200);
  band->SetDataSet(AddDataSet("DS", 1));
  // A hundred columns of memos in two hundred rows.
  for (int i = 0; i < kScale; ++i)
    AddMemo(band, QStringLiteral("Memo%1").arg(i), QStringLiteral("x"))
        ->SetBounds((i % 100) * 7, i / 100, 7, 1);
  const TResourceUse cost;
  ASSERT_TRUE(Run());
  EXPECT_LT(cost.CpuSecondsUsed() * 1000, kScaleMs);
  EXPECT_EQ(Tops(0, QStringLiteral("Memo%1").arg(kScale - 1)).size(), 1u);
}

TEST_F(EngineTest, AChainOfTwentyThousandChildBandsPreparesInTime) {
  // Under a title the chain prints as one band onto one page; under a data
  // band it breaks across pages.
  for (const bool title : {true, false}) {
    SCOPED_TRACE(title ? "under a title" : "under a data band");
    SetUp();
    TkboBand* last = title ? static_cast<TkboBand*>(AddBand<TkboReportTitle>(page, "Title1", 0, 1))
                           : AddBand<TkboMasterData>(page, "Master1", 0, 1);
    if (!title) kbo::As<TkboDataBand>(last)->SetDataSet(AddDataSet("DS", 1));
    for (int i = 0; i < kScale; ++i) {
      auto* child = AddBand<TkboChild>(page, QStringLiteral("Child%1").arg(i), 2 + i, 1);
      AddMemo(child, QStringLiteral("Memo%1").arg(i), QStringLiteral("x"))->SetHeight(1);
      last->SetChild(child);
      last = child;
    }
    const TResourceUse cost;
    ASSERT_TRUE(Run());
    EXPECT_LT(cost.CpuSecondsUsed() * 1000, kScaleMs);
    EXPECT_EQ(pages->Count(), title ? 1 : int(kScale / kPageHeight) + 1);
    EXPECT_EQ(Tops(pages->Count() - 1, QStringLiteral("Memo%1").arg(kScale - 1)).size(), 1u);
  }
}

}  // namespace
