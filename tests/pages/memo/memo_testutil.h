// Memo views with the pinned fonts, for the tests of their drawing, measuring
// and splitting through the real text layout.
#pragma once

#include "pages/text/kboDrawText.h"
#include "tests/model/objects/memo_fixture.h"
#include "tests/pages/drawtext_testutil.h"

namespace kbotest {

// DejaVu Sans Mono at 10 points: a line is 83 / 6.25 = 13.28 pixels high plus
// the line spacing (2 by default), and a text area 8 * k pixels wide holds k
// characters. With the default gaps and no frame the text area of a memo is
// 3 pixels narrower and 1 pixel lower than the memo.
constexpr double kLineStep = 83 / 6.25 + 2;

inline void PinFont(TkboCustomMemoView* memo) {
  TFont font;
  font.SetName(QStringLiteral("DejaVu Sans Mono"));
  font.SetSize(10);
  memo->SetFont(&font);
}

// A memo that belongs to no report, freed at the end of the scope.
inline kbo::Owned<TkboMemoView> FreeMemo(double left, double top, double width, double height,
                                         const QString& text = QString()) {
  kbo::Owned<TkboMemoView> memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  PinFont(memo.get());
  memo->SetBounds(left, top, width, height);
  memo->SetText(text);
  return memo;
}

// A canvas without a device that keeps each text output and each line.
class TLineSpy : public TSpyCanvas {
 public:
  struct Line {
    int X = 0, Y = 0, X1 = 0, Y1 = 0;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> Lines;
  void MoveTo(int x, int y) override {
    FAtX = x;
    FAtY = y;
    TSpyCanvas::MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    Lines.push_back({FAtX, FAtY, x, y});
    TSpyCanvas::LineTo(x, y);
  }

 private:
  int FAtX = 0, FAtY = 0;
};

}  // namespace kbotest
