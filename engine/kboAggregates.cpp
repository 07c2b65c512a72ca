#include "engine/kboAggregates.h"

TkboAggregateList::~TkboAggregateList() { Clear(); }

void TkboAggregateList::Clear() {}

void TkboAggregateList::CollectPage(TkboReportPage*) {}

void TkboAggregateList::AddValue(TkboBand*, int) {}

Variant TkboAggregateList::GetValue(TkboBand*, int, const QString&, const QString&, TkboBand*, int) {
  return Variant();
}

void TkboAggregateList::ResetBand(TkboBand*) {}

void TkboAggregateList::Rollback(TkboBand*) {}

void TkboAggregateList::StartKeep() {}

void TkboAggregateList::EndKeep() {}

void TkboAggregateList::ClearValues() {}
