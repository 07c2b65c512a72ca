// A designer window without the window, for the tests of the designer's
// libraries: it owns a report with one page, lists that page's objects and
// a selection as the designer does, and records the calls a change makes.
#pragma once

#include "model/report/kboReport.h"
#include "tests/model/test_doubles.h"

class TkboReportPage;

class TestDesigner : public TTestDesigner {
 public:
  // In preview mode, the designer of one prepared page.
  explicit TestDesigner(bool previewDesigner = false);
  ~TestDesigner() override;

  void SetModified(bool value) override;
  void Lock() override;
  // Every object of the page, then the report and the page; the page selected.
  void UpdateObjects();

  TkboReportPage* ReportPage() const { return FPage; }

  // The memo editor's font, as a designer's options would hold it.
  bool UseObjectFont() const override { return FUseObjectFont; }
  void SetUseObjectFont(bool value) { FUseObjectFont = value; }
  QString MemoFontName() const override { return FMemoFontName; }
  void SetMemoFontName(const QString& value) { FMemoFontName = value; }
  int MemoFontSize() const override { return FMemoFontSize; }
  void SetMemoFontSize(int value) { FMemoFontSize = value; }

 private:
  TkboReportPage* FPage;
  bool FUseObjectFont = true;
  QString FMemoFontName = QStringLiteral("Arial");
  int FMemoFontSize = 10;
};
