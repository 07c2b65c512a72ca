/*
 * Draws a sample text in the edited style: SetStyle keeps only the pointer, and paintEvent builds
 * a new memo from it when it repaints, so a style changed in place shows after a mere update().
 */
#include "editors/style/kboStyleSample.h"

#include "model/report/kboStyles.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboCanvas.h"

kbo::Owned<TkboMemoView> kboMakeStyleSample(TkboStyleItem* style) {
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  memo->ApplyStyle(style);
  memo->SetText(kboResources().Get(QStringLiteral("dsStyleSample")));
  memo->SetGapX(20);
  memo->SetGapY(10);
  memo->SetWidth(memo->CalcWidth());
  memo->SetHeight(memo->CalcHeight());
  return memo;
}

void TkboStyleSample::SetStyle(TkboStyleItem* value) {
  FStyle = value;
  update();
}

void TkboStyleSample::paintEvent(QPaintEvent*) {
  kboGuarded([&] {
    TCanvas canvas(this);
    canvas.Pen()->SetColor(TColor(0x808080));
    canvas.Pen()->SetWidth(1);
    canvas.Brush()->SetColor(clWindow);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Rectangle(0, 0, width(), height());
    if (!FStyle) return;
    const auto memo = kboMakeStyleSample(FStyle);
    // A box 200 wide and a memo 120 wide give a left edge of 40; a memo wider than the box gets a
    // negative one and is cut on both sides.
    memo->SetLeft(int((width() - memo->Width()) / 2));
    memo->SetTop(int((height() - memo->Height()) / 2));
    memo->Draw(&canvas, 1, 1, 0, 0);
  });
}
