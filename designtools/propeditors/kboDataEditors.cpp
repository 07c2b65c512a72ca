/*
 * Offers the report's data sets, fields and styles as property values and writes the chosen one
 * back. Each GetValues lets the base class run first and then adds to the Values() list, adding
 * nothing when the report, view or data set it needs is missing. The field list depends on the
 * data set, so that is picked first. The two data editors share a last step that rewrites a bound
 * text object's text.
 */
#include "designtools/propeditors/kboDataEditors.h"

#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboFieldBinding.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboView.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDataSetProperty, c) {}
KBO_CLASS_INFO(TkboDataFieldProperty, c) {}
KBO_CLASS_INFO(TkboStyleProperty, c) {}

namespace {

TkboReport* ReportOf(const TkboPropertyEditor& editor) {
  const TkboComponent* first = editor.GetReportComponent();
  return first ? first->Report() : nullptr;
}

// A text object bound to a field shows the field: [Data set."Field"].
void ShowBoundField(const TkboPropertyEditor& editor) {
  auto* memo = kbo::As<TkboCustomMemoView>(editor.GetComponent());
  if (memo && memo->IsDataField()) memo->SetText(kboBindingText(*memo));
}

}  // namespace

// ---- Data sets ------------------------------------------------------------

QString TkboDataSetProperty::GetValue() const {
  auto* dataSet = kbo::As<TkboDataSet>(GetObjValue());
  const TkboReport* report = ReportOf(*this);
  return dataSet && report ? report->GetAlias(dataSet) : kboGet("prNotAssigned");
}

void TkboDataSetProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  const TkboReport* report = ReportOf(*this);
  if (!report) return;
  report->GetDatasetList(Values());
  // The list is searched by UserName. IndexOf gives a negative number for a data set the report
  // does not list, and Delete must not get that.
  if (const auto* self = kbo::As<TkboDataSet>(GetComponent())) {
    const int own = Values().IndexOf(self->UserName());
    if (own >= 0) Values().Delete(own);
  }
}

void TkboDataSetProperty::SetValue(const QString& value) {
  // Handled before the lookup, which would refuse an empty alias as unknown.
  if (value.isEmpty()) {
    SetObjValue(nullptr);
    return;
  }
  const TkboReport* report = ReportOf(*this);
  TkboDataSet* dataSet = report ? report->GetDataset(value) : nullptr;
  // A missing report ends here too. InvalidValue raises, so the property keeps its old data set.
  if (!dataSet) InvalidValue();
  SetObjValue(dataSet);
  // Comes after the write, because the text is built from the binding just set.
  ShowBoundField(*this);
}

// ---- Fields ---------------------------------------------------------------

void TkboDataFieldProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  const auto* view = kbo::As<TkboView>(GetComponent());
  if (view && view->DataSet()) view->DataSet()->GetFieldList(Values());
}

void TkboDataFieldProperty::SetValue(const QString& value) {
  SetStrValue(value);
  ShowBoundField(*this);
}

// ---- Styles ---------------------------------------------------------------

void TkboStyleProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  // Taken from the designer, not through the edited component as ReportOf does.
  const TkboReport* report = Designer() ? Designer()->Report() : nullptr;
  if (report && report->Styles()) report->Styles()->GetList(Values());
}
