// A memo in a band of a page of a test report, freed with the report.
#pragma once

#include "model/objects/kboMemoView.h"
#include "tests/model/objects/view_fixture.h"

class MemoInReport : public ViewInReport {
 protected:
  void SetUp() override {
    ViewInReport::SetUp();
    memo = kbo::Create<TkboMemoView>(band);
  }
  // The memo's text as GetData leaves it; AfterPrint follows.
  QString Printed(const QString& text) {
    memo->SetText(text);
    return PrintOnce();
  }
  QString PrintOnce() {
    memo->BeforePrint();
    memo->GetData();
    const QString result = memo->GetText();
    memo->AfterPrint();
    return result;
  }
  TkboFormat* AddFormat(TkboFormatKind kind, const QString& formatStr) {
    auto* format = static_cast<TkboFormat*>(memo->Formats()->Add());
    format->SetKind(kind);
    format->SetFormatStr(formatStr);
    return format;
  }
  TkboMemoView* memo = nullptr;
};
