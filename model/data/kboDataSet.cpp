#include "model/data/kboDataSet.h"

#include "model/data/kboGlobalDataSetList.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboUtf8.h"

KBO_CLASS_INFO(TkboBlobStream, c) {}

KBO_CLASS_INFO(TkboDataSet, c) {
  using D = TkboDataSet;
  c.decl("CloseDataSource", &D::CloseDataSource, &D::SetCloseDataSource).def(false);
  c.prop("Enabled", &D::Enabled, &D::SetEnabled).def(true);
  c.decl("OpenDataSource", &D::OpenDataSource, &D::SetOpenDataSource).def(true);
  c.prop("RangeBegin", &D::RangeBegin, &D::SetRangeBegin).def(rbFirst);
  c.prop("RangeEnd", &D::RangeEnd, &D::SetRangeEnd).def(reLast);
  c.prop("RangeEndCount", &D::RangeEndCount, &D::SetRangeEndCount).def(0);
  c.prop("UserName", &D::UserName, &D::SetUserName);
  c.method("OnCheckEOF", "TkboCheckEOFEvent");
  c.method("OnFirst", "TNotifyEvent");
  c.method("OnNext", "TNotifyEvent");
  c.method("OnPrior", "TNotifyEvent");
}

bool kboSameDataName(QStringView a, QStringView b) { return kboSameName(a, b); }

TkboDataSet::TkboDataSet(TComponent* owner) : TkboDialogComponent(owner) {}

void TkboDataSet::AfterConstruction() {
  TkboDialogComponent::AfterConstruction();
  if (TkboGlobalDataSetList* list = kboGlobalDataSetList()) {
    TkboGlobalDataSetList::Locker lock(list->Mutex());
    list->Add(this);
  }
}

void TkboDataSet::BeforeDestruction() {
  // Leaves the list before anything of it is torn down, and releases the
  // lock before the inherited destruction frees other objects.
  Unlist();
  TkboDialogComponent::BeforeDestruction();
}

// Also here, for a dataset deleted without BeforeDestruction or whose
// construction failed.
TkboDataSet::~TkboDataSet() { Unlist(); }

void TkboDataSet::Unlist() {
  if (TkboGlobalDataSetList* list = kboGlobalDataSetList()) {
    TkboGlobalDataSetList::Locker lock(list->Mutex());
    list->Remove(this);
  }
}

void TkboDataSet::SetName(const QString& newName) {
  TkboDialogComponent::SetName(newName);
  // Compared with the name as it is now: a rename that changes only the
  // letter case keeps the name but still sets UserName to the new spelling.
  if (!newName.isEmpty() && (FUserName.isEmpty() || FUserName == Name())) FUserName = newName;
}

void TkboDataSet::SetUserName(const QString& value) {
  if (Utf8Trim(value).isEmpty()) throw Exception(kboResources().Get(QStringLiteral("prInvProp")));
  FUserName = value;
}

QString TkboDataSet::GetDisplayText(const QString& index) { return QString(); }

void TkboDataSet::Open() {
  if (OnOpen) OnOpen(this);
}

void TkboDataSet::Close() {
  if (OnClose) OnClose(this);
}

void TkboDataSet::First() {
  const int recNo = FRecNo;
  const bool endReached = FRangeEndReached;
  FRecNo = 0;
  FRangeEndReached = false;
  RunMoveHandler(OnFirst, recNo, endReached);
}

void TkboDataSet::Next() {
  const int recNo = FRecNo;
  const bool endReached = FRangeEndReached;
  FRangeEndReached = false;
  ++FRecNo;
  if (FRangeEnd == reCount && FRecNo >= FRangeEndCount) {
    // The counted range is used up: stay on its last record.
    FRecNo = FRangeEndCount - 1;
    FRangeEndReached = true;
  } else {
    RunMoveHandler(OnNext, recNo, endReached);
  }
}

void TkboDataSet::Prior() {
  const int recNo = FRecNo;
  --FRecNo;
  RunMoveHandler(OnPrior, recNo, FRangeEndReached);
}

void TkboDataSet::RunMoveHandler(const TkboNotifyMethod& handler, int recNo, bool endReached) {
  if (!handler) return;
  try {
    handler(this);
  } catch (...) {
    // The move failed: the dataset stays on the record it was on.
    FRecNo = recNo;
    FRangeEndReached = endReached;
    throw;
  }
}

bool TkboDataSet::Eof() {
  bool result;
  if (FRangeEnd == reCount)
    result = FRecNo >= FRangeEndCount || FRangeEndReached;
  else
    result = !OnCheckEOF;  // nothing could ever end it (see the header)
  if (OnCheckEOF) OnCheckEOF(this, result);
  return result;
}

int TkboDataSet::RecordCount() { return FRangeBegin == rbFirst && FRangeEnd == reCount ? FRangeEndCount : 0; }

void TkboDataSet::GetFieldList(TStrings& list) { list.Clear(); }

bool TkboDataSet::HasField(const QString& name) {
  TStringList fields;  // not case-sensitive
  GetFieldList(fields);
  return fields.IndexOf(name) >= 0;
}

TkboDataSet* kboFindDataSet(TkboDataSet* dataSet, const QString& name, TComponent* owner) {
  if (name.isEmpty()) return nullptr;
  if (!owner) return dataSet;
  TkboGlobalDataSetList* list = kboGlobalDataSetList();
  if (!list) return dataSet;
  TkboGlobalDataSetList::Locker lock(list->Mutex());
  auto* ownerReport = kbo::As<TkboReport>(owner);
  for (int i = 0; i < list->Count(); ++i) {
    TkboDataSet* ds = list->Items(i);
    if (!kboSameDataName(ds->UserName(), name)) continue;
    // A dataset of another report is not this report's.
    auto* dsReport = kbo::As<TkboReport>(ds->Owner());
    if (ownerReport && dsReport && dsReport != ownerReport) continue;
    return ds;
  }
  return dataSet;
}

void kboGetDataSetList(TStrings& list) {
  list.Clear();
  TkboGlobalDataSetList* dataSets = kboGlobalDataSetList();
  if (!dataSets) return;
  TkboGlobalDataSetList::Locker lock(dataSets->Mutex());
  for (int i = 0; i < dataSets->Count(); ++i) {
    TkboDataSet* ds = dataSets->Items(i);
    if (!ds->UserName().isEmpty() && ds->Enabled()) list.AddObject(ds->UserName(), ds);
  }
}
