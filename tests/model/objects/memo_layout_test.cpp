// How a memo uses its text layout: the calls of each use, the lock held
// around them and released on every path, and the layout it takes.
#include <gtest/gtest.h>

#include <functional>

#include "tests/exception_message.h"
#include "tests/model/objects/memo_fixture.h"
#include "tests/model/test_drawtext.h"

namespace {

class MemoLayout : public MemoInReport {
 protected:
  void SetUp() override {
    MemoInReport::SetUp();
    memo->SetBounds(0, 0, 100, 50);
    memo->SetText(QStringLiteral("one\ntwo"));
  }
  TTestSharedDrawText shared;
  TTestDrawText& layout = shared.Layout;
};

struct Use {
  const char* Name;
  std::function<void(TkboCustomMemoView*)> Run;
  QStringList Calls;
};

const QStringList kPrepare = {"SetFont",       "SetOptions", "SetGaps",
                              "SetDimensions", "SetText",    "SetParaBreaks"};

std::vector<Use> Uses() {
  return {
      {"Draw",
       [](TkboCustomMemoView* m) {
         TCanvas canvas;  // no device
         m->Draw(&canvas, 1, 1, 0, 0);
       },
       QStringList{"Lock"} + kPrepare + QStringList{"DrawText", "Unlock"}},
      {"CalcHeight",
       [](TkboCustomMemoView* m) { m->CalcHeight(); },
       {"Lock", "SetFont", "SetOptions", "SetGaps", "SetDimensions", "SetText", "Unlock"}},
      {"CalcWidth",
       [](TkboCustomMemoView* m) { m->CalcWidth(); },
       {"Lock", "SetFont", "SetOptions", "SetGaps", "SetDimensions", "SetText", "CalcWidth", "Unlock"}},
      // A part sets the font, options and gaps up once to find how much of
      // the rest can fill the page, then lays out only that.
      {"DrawPart", [](TkboCustomMemoView* m) { m->DrawPart(); },
       QStringList{"Lock", "SetFont", "SetOptions", "SetGaps"} + kPrepare +
           QStringList{"GetOutBoundsText", "Unlock"}},
      {"WrapText",
       [](TkboCustomMemoView* m) {
         QString text;
         m->WrapText(true, text);
       },
       QStringList{"Lock"} + kPrepare + QStringList{"Unlock"}},
  };
}

TEST_F(MemoLayout, EachUseHoldsTheLockAroundItsCalls) {
  for (const Use& use : Uses()) {
    SCOPED_TRACE(use.Name);
    layout.Calls.clear();
    memo->InitPart();
    use.Run(memo);
    EXPECT_EQ(layout.Calls, use.Calls);
    EXPECT_EQ(layout.Depth, 0);
  }
}

TEST_F(MemoLayout, FailingLayoutReleasesTheLock) {
  for (const Use& use : Uses()) {
    for (const QString& step : use.Calls) {
      if (step == QLatin1String("Lock") || step == QLatin1String("Unlock")) continue;
      SCOPED_TRACE(QStringLiteral("%1 failing in %2").arg(QLatin1String(use.Name), step).toStdString());
      layout.FailOn = step;
      memo->InitPart();
      EXPECT_EQ(MessageOf<Exception>([&] { use.Run(memo); }), "layout failed in " + step);
      EXPECT_EQ(layout.Depth, 0);
      EXPECT_EQ(layout.Calls.last(), "Unlock");
    }
  }
}

TEST_F(MemoLayout, WidthFollowingTheTextIsMeasuredBeforeDrawing) {
  memo->SetAutoWidth(true);
  TCanvas canvas;
  memo->Draw(&canvas, 1, 1, 0, 0);
  // Measuring spends the layout: the text is laid out again for drawing.
  EXPECT_EQ(layout.Calls,
            QStringList({"Lock", "SetFont", "SetOptions", "SetGaps", "SetDimensions", "SetText", "CalcWidth",
                         "SetDimensions", "SetText", "SetParaBreaks", "DrawText", "Unlock"}));
  EXPECT_EQ(memo->Width(), 34);  // three characters and the gaps
}

TEST(MemoWithoutLayout, RaisesAClearError) {
  ASSERT_EQ(kboSharedDrawText(), nullptr);
  const kbo::Owned<TkboMemoView> memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  EXPECT_EQ(MessageOf<EComponentError>([&] { memo->CalcHeight(); }), "The text layout is not started");
}

}  // namespace
