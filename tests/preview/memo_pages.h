// A prepared-pages double whose pages hold real memos (and lines between
// them), drawn by the memo drawing itself on whatever canvas the workspace
// hands over: the screen, or the text-only picture of the search.
#pragma once

#include <vector>

#include "model/objects/kboMemoView.h"
#include "tests/preview/preview_testutil.h"

namespace kbotest {

class MemoPages : public PagesDouble {
 public:
  using PagesDouble::PagesDouble;

  // A one-line memo (unless Height says otherwise) in DejaVu Sans Mono at
  // 10 points, 8 pixels a character, on page Index.
  TkboMemoView* AddMemo(int index, double left, double top, double width, double height, const QString& text,
                        TkboHAlign align = haLeft) {
    kbo::Owned<TkboMemoView> memo = kbo::MakeOwned<TkboMemoView>(nullptr);
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans Mono"));
    font.SetSize(10);
    memo->SetFont(&font);
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    memo->SetHAlign(align);
    TkboMemoView* result = memo.get();
    ItemsOf(index).push_back({std::move(memo), TRect()});
    return result;
  }
  // A line from (x1, y) to (x2, y) on page Index, in drawing order with the memos.
  void AddLine(int index, int x1, int x2, int y) { ItemsOf(index).push_back({nullptr, TRect(x1, y, x2, y)}); }

  void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                double offsetY) override {
    PagesDouble::DrawPage(index, canvas, scaleX, scaleY, offsetX, offsetY);
    if (index < 0 || size_t(index) >= FItems.size()) return;
    for (const Item& item : FItems[size_t(index)]) {
      if (item.Memo) {
        item.Memo->Draw(canvas, scaleX, scaleY, offsetX, offsetY);
        continue;
      }
      canvas->Pen()->SetColor(clBlack);
      canvas->Line(int(offsetX + item.Line.Left * scaleX), int(offsetY + item.Line.Top * scaleY),
                   int(offsetX + item.Line.Right * scaleX), int(offsetY + item.Line.Bottom * scaleY));
    }
  }

 private:
  struct Item {
    kbo::Owned<TkboMemoView> Memo;
    TRect Line;
  };
  std::vector<Item>& ItemsOf(int index) {
    if (FItems.size() <= size_t(index)) FItems.resize(size_t(index) + 1);
    return FItems[size_t(index)];
  }
  std::vector<std::vector<Item>> FItems;
};

}  // namespace kbotest
