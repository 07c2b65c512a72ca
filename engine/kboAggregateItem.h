// One aggregate call of a text object and the totals it has gathered since
// the band that prints it last printed.
#pragma once

#include <QString>
#include <vector>

#include "platform/values/kboVariant.h"

class TkboBand;
class TkboReport;

enum TkboAggregateFunction { agSum, agAvg, agMin, agMax, agCount };

// "SUM", "AVG", "MIN" and "MAX" by their upper-case names; anything else
// counts.
TkboAggregateFunction kboAggregateFunction(const QString& name);

class TkboAggregateItem {
 public:
  // The vertical columns the arrays hold at first; they grow for more.
  static constexpr int InitialColumns = 1001;

  // Adds the current record of DataBand: Expression evaluated in the name
  // of the text object. Nothing while the band is hidden, unless invisible
  // records count.
  void AddValue();
  // Adds one value, to column VColumn, to the keep accumulators or to the
  // totals.
  void Add(const Variant& value);
  // 0 for nothing gathered.
  Variant GetValue() const;
  // Starts again from nothing; a running total that has counted keeps on.
  void Reset();
  // Starts again from nothing, running total or not.
  void Clear();
  // Undoes the last addition to the totals.
  void Rollback();
  // A page footer's total leaves out the bands of a keep-together block
  // until the block has found its page.
  void StartKeep();
  void EndKeep();

  TkboAggregateFunction Func = agCount;
  TkboBand* DataBand = nullptr;
  bool CountInvisible = false;
  bool DontReset = false;
  QString Expression;
  bool IsPageFooter = false;
  Variant Value = Null();
  int Count = 0;
  Variant SavedValue = Null();
  int SavedCount = 0;
  bool InKeep = false;
  Variant KeepValue = Null();
  int KeepCount = 0;
  // Per vertical column; empty until a column is added to.
  std::vector<Variant> ColumnValues;
  std::vector<int> ColumnCounts;
  int VColumn = 0;
  QString MemoName;
  QString CallText;
  TkboBand* ParentBand = nullptr;
  TkboReport* Report = nullptr;

 private:
  // Value takes V in by the function's rules.
  void Combine(Variant& value, const Variant& v) const;
  void Accumulate(Variant& value, int& count, const Variant& v) const;
};
