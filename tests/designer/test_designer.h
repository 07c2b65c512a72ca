// A designer window without the window, for the tests of the designer's
// libraries: it owns a report with one page, lists that page's objects and
// a selection as the designer does, and records the calls a change makes.
#pragma once

#include "model/report/kboReport.h"
#include "tests/model/test_doubles.h"

class TkboReportPage;

class TestDesigner : public TTestDesigner {
 public:
  TestDesigner();
  ~TestDesigner() override;

  void SetModified(bool value) override;
  void Lock() override;
  // Every object of the page, then the report and the page; the page selected.
  void UpdateObjects();

  TkboReportPage* ReportPage() const { return FPage; }

 private:
  TkboReportPage* FPage;
};
