// The totals of a run: one item per aggregate call found in the text
// objects of footers and summaries, accumulating the records of its data
// band while they print.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "engine/kboAggregateItem.h"
#include "platform/values/kboVariant.h"

class TkboBand;
class TkboCustomMemoView;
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
  int Count() const { return int(FItems.size()); }
  TkboAggregateItem& Items(int index) { return *FItems[size_t(index)]; }
  // Makes the items of the calls in the page's footers and summaries. A
  // malformed call raises EkboAggregateError naming its text object.
  void CollectPage(TkboReportPage* page);
  // Adds the current record of the band; column is the 1-based vertical
  // column of a cross band, 0 for none.
  void AddValue(TkboBand* dataBand, int column);
  // The value of the call printed in ParentBand; Null for a call no item
  // was made for.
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
  // The footers of the data band, of its groups and of its detail bands;
  // a vertical band itself.
  void ScanDataBand(TkboBand* band);
  // The band's text objects, then those of its child chain, with DataBand
  // as the default band of their calls.
  void ScanBand(TkboBand* band, TkboBand* dataBand);
  void ScanMemo(TkboCustomMemoView* memo, TkboBand* dataBand);
  void AddAggregateItem(const QString& callText, TkboCustomMemoView* memo, TkboBand* dataBand);

  TkboReport* FReport;
  std::vector<std::unique_ptr<TkboAggregateItem>> FItems;
};
