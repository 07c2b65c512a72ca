// Bands on a page of a test report, freed with the report; and page doubles:
// one of character cells, as dot-matrix pages are, and one that keeps the
// subreport embedding it, as report pages do.
#pragma once

#include <gtest/gtest.h>

#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "tests/model/test_doubles.h"

class TCharCellPage : public TkboPage {
 public:
  using TkboPage::TkboPage;
  bool HasCharacterCells() const override { return true; }
};

class TEmbeddablePage : public TkboPage {
 public:
  using TkboPage::TkboPage;
  TkboSubreport* SubReport() const override { return FSubReport; }
  void SetSubReport(TkboSubreport* value) override { FSubReport = value; }

 private:
  TkboSubreport* FSubReport = nullptr;
};

class BandsInReport : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TTestReport>(nullptr);
    page = kbo::Create<TkboPage>(report);
  }
  void TearDown() override { TObject::Free(report); }
  // A band of the class on the page.
  template <class T>
  T* Make(const QString& name = QString()) {
    T* band = kbo::Create<T>(page);
    if (!name.isEmpty()) band->SetName(name);
    return band;
  }
  TTestReport* report = nullptr;
  TkboPage* page = nullptr;
};
