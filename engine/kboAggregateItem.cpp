/*
 * Gathers the values of one aggregate call and turns them into the figure to print. AddValue
 * evaluates the expression for the current record and hands it to Add, which picks one of three
 * stores: a column slot, the keep accumulators or the totals. Accumulate and Combine do the
 * arithmetic for all three. GetValue reads a column slot or the totals, so kept values stay out of
 * the result until EndKeep merges them.
 */
#include "engine/kboAggregateItem.h"

#include "model/report/kboBand.h"
#include "model/report/kboReport.h"

TkboAggregateFunction kboAggregateFunction(const QString& name) {
  if (name == QLatin1String("SUM")) return agSum;
  if (name == QLatin1String("AVG")) return agAvg;
  if (name == QLatin1String("MIN")) return agMin;
  if (name == QLatin1String("MAX")) return agMax;
  return agCount;
}

void TkboAggregateItem::AddValue() {
  if (!DataBand->Visible() && !CountInvisible) return;
  Report->SetCurrentObjectName(MemoName);
  Variant v = Func == agCount ? Null() : Report->Calc(Expression);
  // True adds as 1, so the SUM of a condition counts the records that meet it.
  if (v.IsBoolean() && v.AsBoolean()) v = Variant(1);
  Add(v);
}

void TkboAggregateItem::Add(const Variant& value) {
  if (VColumn > 0) {
    if (ColumnValues.empty()) {
      ColumnValues.assign(InitialColumns, Null());
      ColumnCounts.assign(InitialColumns, 0);
    }
    if (size_t(VColumn) >= ColumnValues.size()) {
      ColumnValues.resize(size_t(VColumn) + 1, Null());
      ColumnCounts.resize(size_t(VColumn) + 1, 0);
    }
    Accumulate(ColumnValues[size_t(VColumn)], ColumnCounts[size_t(VColumn)], value);
  } else if (InKeep) {
    Accumulate(KeepValue, KeepCount, value);
  } else {
    SavedCount = Count;
    SavedValue = Value;
    Accumulate(Value, Count, value);
  }
}

void TkboAggregateItem::Accumulate(Variant& value, int& count, const Variant& v) const {
  // An average counts values; a count counts records.
  if (!(Func == agAvg && VarIsNull(v))) ++count;
  Combine(value, v);
}

void TkboAggregateItem::Combine(Variant& value, const Variant& v) const {
  // The first value is taken as it stands, so MIN and MAX need no starting bound: 5 then 3 gives a
  // MIN of 3, not 0.
  if (VarIsNull(value)) {
    value = v;
    return;
  }
  if (VarIsNull(v)) return;
  switch (Func) {
    case agSum:
    case agAvg:
      value += v;
      break;
    case agMin:
      if (v < value) value = v;
      break;
    case agMax:
      if (v > value) value = v;
      break;
    case agCount:
      break;
  }
}

Variant TkboAggregateItem::GetValue() const {
  Variant value = Value;
  int count = Count;
  if (!ColumnValues.empty()) {
    const bool inRange = VColumn >= 0 && size_t(VColumn) < ColumnValues.size();
    value = inRange ? ColumnValues[size_t(VColumn)] : Null();
    count = inRange ? ColumnCounts[size_t(VColumn)] : 0;
  }
  Variant result;
  if (Func == agCount)
    result = Variant(count);
  else if (Func == agAvg)
    result = count == 0 ? Null() : value / Variant(count);
  else
    result = value;
  return VarIsNull(result) ? Variant(0) : result;
}

void TkboAggregateItem::Reset() {
  if (DontReset && Count != 0) return;
  Clear();
}

void TkboAggregateItem::Clear() {
  Count = 0;
  Value = Null();
  ColumnValues.clear();
  ColumnCounts.clear();
}

void TkboAggregateItem::Rollback() {
  Count = SavedCount;
  Value = SavedValue;
}

void TkboAggregateItem::StartKeep() {
  if (!IsPageFooter || InKeep) return;
  InKeep = true;
  KeepCount = 0;
  KeepValue = Null();
}

void TkboAggregateItem::EndKeep() {
  if (!IsPageFooter || !InKeep) return;
  InKeep = false;
  // Partial results can be merged because AVG holds a sum and a count: 30 over 2 and 12 over 1
  // become 42 over 3, printed as 14.
  Count += KeepCount;
  Combine(Value, KeepValue);
}
