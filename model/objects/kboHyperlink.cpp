#include "model/objects/kboHyperlink.h"

#include <algorithm>

#include "model/data/kboVariables.h"
#include "model/kernel/kboDiffText.h"
#include "model/util/kboUtils.h"
#include "platform/kernel/kboClassBuilder.h"

using kbo::AppendDiff;
using kbo::DiffValue;

KBO_CLASS_INFO(TkboHyperlink, c) {
  c.prop("Kind", &TkboHyperlink::FKind, &TkboHyperlink::FKind).def(hkURL);
  c.prop("DetailReport", &TkboHyperlink::FDetailReport, &TkboHyperlink::FDetailReport);
  c.prop("DetailPage", &TkboHyperlink::FDetailPage, &TkboHyperlink::FDetailPage);
  c.prop("Expression", &TkboHyperlink::FExpression, &TkboHyperlink::FExpression);
  c.prop("ReportVariable", &TkboHyperlink::FReportVariable, &TkboHyperlink::FReportVariable);
  c.prop("Value", &TkboHyperlink::FValue, &TkboHyperlink::FValue);
  c.prop("ValuesSeparator", &TkboHyperlink::FValuesSeparator, &TkboHyperlink::FValuesSeparator)
      .stored(&TkboHyperlink::IsValuesSeparatorStored);
  c.prop("TabCaption", &TkboHyperlink::FTabCaption, &TkboHyperlink::FTabCaption);
}

void TkboHyperlink::Assign(TPersistent* source) {
  if (auto* src = kbo::As<TkboHyperlink>(source)) {
    FKind = src->FKind;
    FDetailReport = src->FDetailReport;
    FDetailPage = src->FDetailPage;
    FExpression = src->FExpression;
    FReportVariable = src->FReportVariable;
    FValue = src->FValue;
    FValuesSeparator = src->FValuesSeparator;
    FTabCaption = src->FTabCaption;
  }
}

QByteArray TkboHyperlink::Diff(TkboHyperlink* reference, const QByteArray& prefix) const {
  static const TkboHyperlink defaults;
  const TkboHyperlink* ref = reference ? reference : &defaults;
  QByteArray out;
  auto text = [&](const char* name, const QString& value, const QString& refValue) {
    if (value != refValue) AppendDiff(out, prefix, name, DiffValue(value));
  };
  if (FKind != ref->FKind) AppendDiff(out, prefix, "Kind", DiffValue(FKind));
  text("DetailReport", FDetailReport, ref->FDetailReport);
  text("DetailPage", FDetailPage, ref->FDetailPage);
  text("ReportVariable", FReportVariable, ref->FReportVariable);
  text("TabCaption", FTabCaption, ref->FTabCaption);
  text("Value", FValue, ref->FValue);
  text("ValuesSeparator", FValuesSeparator, ref->FValuesSeparator);
  return out;
}

void TkboHyperlink::AssignVariables(TkboVariables& variables) const {
  auto assign = [&](const QString& name, const QString& value) {
    if (variables.IndexOf(name) >= 0) variables.SetVariable(name, Variant(value));
  };
  if (FValuesSeparator.isEmpty() || !FReportVariable.contains(FValuesSeparator))
    return assign(FReportVariable, FValue);
  const QChar separator = FValuesSeparator.front();
  const QStringList names = kboSplitString(FReportVariable, separator);
  QStringList values = kboSplitString(FValue, separator);
  // A value without separator is one value for every name.
  if (values.isEmpty()) values.append(FValue);
  for (qsizetype i = 0; i < names.size(); ++i) assign(names[i], values[std::min(i, values.size() - 1)]);
}
