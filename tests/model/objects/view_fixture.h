// A view in a band of a page of a test report, freed with the report.
#pragma once

#include <gtest/gtest.h>

#include "model/data/kboDataSet.h"
#include "model/report/kboPage.h"
#include "tests/model/test_doubles.h"
#include "tests/model/test_objects.h"

class ViewInReport : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TTestReport>(nullptr);
    page = kbo::Create<TkboPage>(report);
    band = kbo::Create<TTestBand>(page);
    view = kbo::Create<TkboView>(band);
  }
  void TearDown() override { TObject::Free(report); }
  TTestReport* report = nullptr;
  TkboPage* page = nullptr;
  TTestBand* band = nullptr;
  TkboView* view = nullptr;
};

// A view of class T in the band, with a dataset whose field "F" answers
// Field.
template <class T>
class FieldViewInReport : public ViewInReport {
 protected:
  void SetUp() override {
    ViewInReport::SetUp();
    bound = kbo::Create<T>(band);
    dataSet = kbo::Create<TkboUserDataSet>(report);
    dataSet->OnGetValue = [this](const QString& name, Variant& value) {
      if (name == QLatin1String("F")) value = field;
    };
  }
  T* bound = nullptr;
  TkboUserDataSet* dataSet = nullptr;
  Variant field;
};
