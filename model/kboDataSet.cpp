#include "model/kboDataSet.h"

#include "model/kboGlobalDataSetList.h"
#include "platform/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDataSet, c) {}
KBO_CLASS_INFO(TkboCustomDatabase, c) {}

void TkboDataSet::AfterConstruction() {
  TkboDialogComponent::AfterConstruction();
  if (TkboGlobalDataSetList* list = kboGlobalDataSetList()) {
    TkboGlobalDataSetList::Locker lock(&list->Mutex());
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
    TkboGlobalDataSetList::Locker lock(&list->Mutex());
    list->Remove(this);
  }
}
