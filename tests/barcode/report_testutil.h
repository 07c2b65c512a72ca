// A report for the barcode object tests: one page holding a band with one
// barcode object of class V, named "Barcode1" in "Band1".
#pragma once

#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClasses.h"

namespace kbotest {

// A band that draws nothing of its own.
class TBarcodeBand : public TkboBand {
  KBO_CLASS(TBarcodeBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  void Draw(TCanvas*, double, double, double, double) override {}
};

template <class V>
struct ReportWith {
  TkboReport* Report = kbo::Create<TkboReport>(nullptr);
  TkboPage* Page = kbo::Create<TkboPage>(Report);
  TBarcodeBand* Band = kbo::Create<TBarcodeBand>(Page);
  V* View = kbo::Create<V>(Band);
  ReportWith() {
    Band->SetName("Band1");
    View->SetName("Barcode1");
    View->SetBounds(24, 10, 90, 90);
  }
  ~ReportWith() { TObject::Free(Report); }
  ReportWith(const ReportWith&) = delete;
  ReportWith& operator=(const ReportWith&) = delete;
};

}  // namespace kbotest
