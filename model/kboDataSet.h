// Datasets, the record sources of reports, and database connections.
#pragma once

#include "model/kboDialogComponent.h"

// Every dataset is listed in kboGlobalDataSetList while it exists.
class TkboDataSet : public TkboDialogComponent {
  KBO_CLASS(TkboDataSet, TkboDialogComponent)
 public:
  using TkboDialogComponent::TkboDialogComponent;
  ~TkboDataSet() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

 private:
  void Unlist();
};

// The base of database connection components.
class TkboCustomDatabase : public TkboDialogComponent {
  KBO_CLASS(TkboCustomDatabase, TkboDialogComponent)
 public:
  using TkboDialogComponent::TkboDialogComponent;
};
