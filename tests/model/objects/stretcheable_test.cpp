#include <gtest/gtest.h>

#include <numeric>

#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/split_driver.h"

namespace {

// A view of lines of given heights: each part takes the lines that fit in its
// Height, as a memo takes its text lines.
class TLinesView : public TkboStretcheable {
  KBO_CLASS(TLinesView, TkboStretcheable)
 public:
  using TkboStretcheable::TkboStretcheable;
  void SetLines(std::vector<double> lines) {
    FLines = std::move(lines);
    SetHeight(CalcHeight());
  }
  double CalcHeight() override { return std::accumulate(FLines.begin(), FLines.end(), 0.0); }
  void InitPart() override {
    FNext = 0;
    Parts.clear();
  }
  double DrawPart() override {
    double used = 0;
    QString part;
    while (FNext < FLines.size() && used + FLines[FNext] <= Height()) {
      used += FLines[FNext];
      part += QString::number(FNext++);
    }
    if (!part.isEmpty()) Parts << part;
    return Height() - used;
  }
  // The line numbers each part took.
  QStringList Parts;

 private:
  std::vector<double> FLines;
  size_t FNext = 0;
};

std::unique_ptr<TLinesView, void (*)(TObject*)> Lines(double top, std::vector<double> lines) {
  std::unique_ptr<TLinesView, void (*)(TObject*)> view(kbo::Create<TLinesView>(nullptr), &TObject::Free);
  view->SetTop(top);
  view->SetLines(std::move(lines));
  return view;
}

struct Part {
  TkboStretcheable* View;
  int Page;
  double Top, Height;
  bool Last;
  bool operator==(const Part&) const = default;
};
void PrintTo(const Part& p, std::ostream* os) {
  *os << "{page " << p.Page << ", top " << p.Top << ", height " << p.Height << (p.Last ? ", last}" : "}");
}
std::vector<Part> Parts(const std::vector<TSplitPart>& parts) {
  std::vector<Part> out;
  for (const TSplitPart& p : parts) out.push_back({p.View, p.Page, p.Top, p.Height, p.Last});
  return out;
}

}  // namespace

KBO_CLASS_INFO(TLinesView, c) {}

TEST(Stretcheable, BaseOperations) {
  std::unique_ptr<TkboStretcheable, void (*)(TObject*)> view(kbo::Create<TkboStretcheable>(nullptr),
                                                             &TObject::Free);
  EXPECT_EQ(view->StretchMode(), smDontStretch);
  view->SetBounds(0, 10, 50, 30);
  EXPECT_EQ(view->CalcHeight(), 30);
  EXPECT_EQ(view->DrawPart(), 0);
  view->SetSplitHeight(30);
  EXPECT_TRUE(view->NeedsAnotherPart(39.9));
  EXPECT_FALSE(view->NeedsAnotherPart(40));
}

TEST(SplitDriver, PartsThatFitGoOutPageByPage) {
  auto view = Lines(5, {10, 10, 10, 10, 10});
  // Page 0 leaves 25 below the view: two lines, 5 unused; the split height
  // becomes 50 - 25 + 5 = 30, the rest, which fits on page 1 from its top.
  const auto parts = TSplitDriver({30, 100}).Run({view.get()});
  EXPECT_EQ(Parts(parts), (std::vector<Part>{{view.get(), 0, 5, 25, false}, {view.get(), 1, 0, 30, true}}));
  EXPECT_EQ(view->Parts, QStringList({"01", "234"}));
  EXPECT_EQ(view->Height(), 30);

  // Three pages of 20: two lines each, the last one on the third.
  auto longer = Lines(0, {10, 10, 10, 10, 10});
  EXPECT_EQ(
      Parts(TSplitDriver({20}).Run({longer.get()})),
      (std::vector<Part>{
          {longer.get(), 0, 0, 20, false}, {longer.get(), 1, 0, 20, false}, {longer.get(), 2, 0, 10, true}}));
  EXPECT_EQ(longer->Parts, QStringList({"01", "23", "4"}));
}

TEST(SplitDriver, AViewOfWhichNothingFitsStartsOnTheNextPageWhereItStood) {
  auto view = Lines(15, {20, 10});
  // 15 left below the view on page 0: not one line. Nothing went onto that
  // page, so the view keeps its top on the next.
  EXPECT_EQ(Parts(TSplitDriver({30, 100}).Run({view.get()})),
            (std::vector<Part>{{view.get(), 1, 15, 30, true}}));
  EXPECT_EQ(view->Parts, QStringList({"01"}));

  // A view that fits nowhere keeps the engine looking: the driver gives up.
  auto huge = Lines(0, {50});
  EXPECT_THROW(TSplitDriver({30}, 5).Run({huge.get()}), Exception);
}

TEST(SplitDriver, APageChangeMovesTheWaitingViews) {
  // A fits on page 0 whole; B lies below the free space and waits: on page 1
  // it stands 60 - 50 = 10 from the top.
  auto a = Lines(0, {10, 10});
  auto b = Lines(60, {10});
  EXPECT_EQ(Parts(TSplitDriver({50}).Run({a.get(), b.get()})),
            (std::vector<Part>{{a.get(), 0, 0, 20, true}, {b.get(), 1, 10, 10, true}}));

  // C puts a part onto page 0 and D none: D goes to the top of page 1.
  auto c = Lines(0, {20, 20});
  auto d = Lines(20, {20});
  EXPECT_EQ(
      Parts(TSplitDriver({30}).Run({c.get(), d.get()})),
      (std::vector<Part>{{c.get(), 0, 0, 30, false}, {c.get(), 1, 0, 20, true}, {d.get(), 1, 0, 20, true}}));

  // Neither E nor F puts anything onto page 0: both get their saved tops back.
  auto e = Lines(5, {40});
  auto f = Lines(20, {40});
  EXPECT_EQ(Parts(TSplitDriver({30, 100}).Run({e.get(), f.get()})),
            (std::vector<Part>{{e.get(), 1, 5, 40, true}, {f.get(), 1, 20, 40, true}}));
}
