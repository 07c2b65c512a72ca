// Concrete report objects for tests that look at the tree, names, datasets
// or files, not at drawing: each draws nothing but the full view, which
// draws as every view does.
#pragma once

#include <ostream>

#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboView.h"
#include "model/report/kboBand.h"

// Rectangles in test messages as (left, top, right, bottom).
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

class TTestMemo : public TkboCustomMemoView {
  KBO_CLASS(TTestMemo, TkboCustomMemoView)
 public:
  using TkboCustomMemoView::TkboCustomMemoView;
  void Draw(TCanvas*, double, double, double, double) override {}
};

class TTestView : public TkboView {
  KBO_CLASS(TTestView, TkboView)
 public:
  using TkboView::TkboView;
  void Draw(TCanvas*, double, double, double, double) override {}
};

// Publishes, as the concrete views do, the fields the view base declares.
class TTestFullView : public TkboView {
  KBO_CLASS(TTestFullView, TkboView)
 public:
  using TkboView::TkboView;
};

class TTestBand : public TkboBand {
  KBO_CLASS(TTestBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  void Draw(TCanvas*, double, double, double, double) override {}
};

class TTestDataSet : public TkboDataSet {
  KBO_CLASS(TTestDataSet, TkboDataSet)
 public:
  using TkboDataSet::TkboDataSet;
  void Draw(TCanvas*, double, double, double, double) override {}
};
