// The page rectangles of a preview workspace: one item per prepared page, in
// pixels at the workspace's zoom, laid out in centred rows.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

#include "platform/kernel/kboTypes.h"

struct TkboPageItem {
  int Height = 0;
  int Width = 0;
  int X = 0;  // left edge at scroll position 0
  int Y = 0;  // top edge at scroll position 0
};

// An A4 sheet at 96 pixels per inch: the size of a page that has none.
constexpr int kboA4Width = 794;
constexpr int kboA4Height = 1123;

class TkboPageList {
 public:
  int Count() const { return int(FItems.size()); }
  const TkboPageItem& Items(int index) const { return FItems.at(size_t(index)); }
  void Clear();
  // The widest row of the last layout, its trailing gap included.
  int MaxWidth() const { return FMaxWidth; }

  // Appends a page W x H (pixels at zoom 1) scaled by Zoom. A size that is
  // no size (0, negative, not finite, beyond any paper) is laid out as A4.
  void AddPage(double width, double height, double zoom);
  // Lays the pages out in rows centred in the width CW.
  void CalcBounds(int clientWidth);
  // The page at workspace position (X, Y); X = 0 means no X: then the last
  // page whose top lies at most a fifth of its height below Y. -1 above the
  // first page.
  int FindPage(int y, int x = 0) const;
  // The rectangle of page Index (right and bottom outside); for an index
  // outside the list, an A4 sheet at Zoom centred in CW.
  TRect GetPageBounds(int index, int clientWidth, double zoom) const;
  // (MaxWidth, bottom of the lowest page of the last layout); (0, 0)
  // without pages.
  QPoint GetMaxBounds() const;

 private:
  std::vector<TkboPageItem> FItems;
  int FMaxWidth = 0;
  int FBottom = 0;
};
