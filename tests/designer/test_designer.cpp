/*
 * Gives the tests a designer over a one-page report, with the object and selection lists emptied
 * by Lock and refilled by UpdateObjects.
 */
#include "tests/designer/test_designer.h"

#include "model/report/kboPage.h"

TestDesigner::TestDesigner(bool previewDesigner)
    : TTestDesigner(nullptr, kbo::Create<TkboReport>(nullptr), previewDesigner) {
  FPage = kbo::Create<TkboReportPage>(Report());
  FPage->SetName(QStringLiteral("Page1"));
  SetPage(FPage);
  UpdateObjects();
}

// The constructor made the report without an owner, so it has to be freed here.
TestDesigner::~TestDesigner() { TObject::Free(Report()); }

void TestDesigner::SetModified(bool value) {
  Calls << QStringLiteral("SetModified(%1)").arg(value);
  TTestDesigner::SetModified(value);
}

void TestDesigner::Lock() {
  TTestDesigner::Lock();
  Objects().clear();
  SelectedObjects().clear();
}

void TestDesigner::UpdateObjects() {
  Objects() = FPage->AllObjects();
  Objects() << Report() << FPage;
  SelectedObjects() = {FPage};
}
