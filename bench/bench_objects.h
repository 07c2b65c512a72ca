// Concrete report objects for the benchmarks: drawing is not what they measure.
#pragma once

#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"

// Builds a report of pages, bands and memos in the numbers the caller asks for. Its memo and band
// classes override Draw with an empty body, so a benchmark that draws them measures the work
// around the objects. Both classes publish their position and size, the memo its font settings
// too.
class TBenchMemo : public TkboCustomMemoView {
  KBO_CLASS(TBenchMemo, TkboCustomMemoView)
 public:
  using TkboCustomMemoView::TkboCustomMemoView;
  void Draw(TCanvas*, double, double, double, double) override {}
};

class TBenchBand : public TkboBand {
  KBO_CLASS(TBenchBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  void Draw(TCanvas*, double, double, double, double) override {}
};

KBO_CLASS_INFO(TBenchMemo, c) {
  c.publish("Left");
  c.publish("Top");
  c.publish("Width");
  c.publish("Height");
  c.publish("Font");
  c.publish("ParentFont");
}
KBO_CLASS_INFO(TBenchBand, c) {
  c.publish("Left");
  c.publish("Top");
  c.publish("Width");
  c.publish("Height");
}

// A report of Pages pages, each with Bands bands of Memos memos, all named.
inline TkboReport* BuildBenchReport(int pages, int bands, int memos) {
  auto* report = kbo::Create<TkboReport>(nullptr);
  // One counter serves pages, bands and memos, so no number repeats: with two memos a band, the
  // names run Page1, Band2, Memo3, Memo4, Band5.
  int n = 0;
  for (int p = 0; p < pages; ++p) {
    auto* page = kbo::Create<TkboPage>(report);
    page->SetName(QStringLiteral("Page%1").arg(++n));
    for (int b = 0; b < bands; ++b) {
      auto* band = kbo::Create<TBenchBand>(page);
      band->SetName(QStringLiteral("Band%1").arg(++n));
      band->SetBounds(0, b * 40, 718, 40);
      for (int m = 0; m < memos; ++m) {
        auto* memo = kbo::Create<TBenchMemo>(band);
        memo->SetName(QStringLiteral("Memo%1").arg(++n));
        // Steps of 30.5 leave a gap of 0.5; 23 memos end at 701, inside the band's 718, and a 24th
        // ends at 731.5.
        memo->SetBounds(m * 30.5, 2, 30, 18.8976);
        memo->Memo()->SetText(QStringLiteral("Value [Field%1]").arg(m));
      }
    }
  }
  return report;
}
