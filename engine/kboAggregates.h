// The totals of a run: one item per aggregate call found in the text
// objects of footers and summaries, accumulating the records of its data
// band while they print.
#pragma once

#include <QString>

#include "platform/values/kboVariant.h"

class TkboBand;
class TkboDataBand;
class TkboReport;
class TkboReportPage;

class TkboAggregateList {
 public:
  explicit TkboAggregateList(TkboReport* report) : FReport(report) {}
  ~TkboAggregateList();
  TkboAggregateList(const TkboAggregateList&) = delete;
  TkboAggregateList& operator=(const TkboAggregateList&) = delete;

  TkboReport* Report() const { return FReport; }

  // Frees every item; once per run.
  void Clear();
  // Makes the items of the calls in the page's footers and summaries.
  void CollectPage(TkboReportPage* page);
  // Adds the current record of the band; column is the 1-based vertical
  // column of a cross band, 0 for none.
  void AddValue(TkboBand* dataBand, int column);
  Variant GetValue(TkboBand* parentBand, int column, const QString& name, const QString& expression,
                   TkboBand* band, int flags);
  // Starts the band's items again, except running totals.
  void ResetBand(TkboBand* band);
  // Undoes the last addition of the band's items.
  void Rollback(TkboBand* dataBand);
  // While a keep-together block is open, page-footer items hold their
  // additions apart until the block is placed.
  void StartKeep();
  void EndKeep();
  // Between the passes of a double pass; running totals too.
  void ClearValues();

 private:
  TkboReport* FReport;
};
