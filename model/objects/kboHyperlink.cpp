/*
 * Publishes a view's link settings, writes their differences as text and hands the link's value to
 * report variables. Copying and difference text work through the published properties, so a new
 * field must be registered here before Assign or Diff can reach it.
 */
#include "model/objects/kboHyperlink.h"

#include <algorithm>

#include "model/data/kboVariables.h"
#include "model/kernel/kboDiffText.h"
#include "model/util/kboUtils.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboHyperlink, c) {
  c.prop("Kind", &TkboHyperlink::FKind, &TkboHyperlink::FKind).def(hkURL);
  c.prop("DetailReport", &TkboHyperlink::FDetailReport, &TkboHyperlink::FDetailReport);
  c.prop("DetailPage", &TkboHyperlink::FDetailPage, &TkboHyperlink::FDetailPage);
  c.prop("Expression", &TkboHyperlink::FExpression, &TkboHyperlink::FExpression);
  c.prop("ReportVariable", &TkboHyperlink::FReportVariable, &TkboHyperlink::FReportVariable);
  c.prop("Value", &TkboHyperlink::FValue, &TkboHyperlink::FValue);
  // The stored test alone decides whether the separator is saved; an empty one differs from ";"
  // and is therefore saved too.
  c.prop("ValuesSeparator", &TkboHyperlink::FValuesSeparator, &TkboHyperlink::FValuesSeparator)
      .stored(&TkboHyperlink::IsValuesSeparatorStored)
      .nodefault();
  c.prop("TabCaption", &TkboHyperlink::FTabCaption, &TkboHyperlink::FTabCaption);
}

void TkboHyperlink::Assign(TPersistent* source) { AssignPublished(source); }

QByteArray TkboHyperlink::Diff(TkboHyperlink* reference, const QByteArray& prefix) const {
  // One default link, built on the first call and only read afterwards, stands in for a null
  // reference.
  static const TkboHyperlink defaults;
  kbo::TkboDiffText diff(*this, reference ? reference : &defaults, prefix);
  // Not in declared order, and the expression stays with the template.
  diff.Add(
      {"Kind", "DetailReport", "DetailPage", "ReportVariable", "TabCaption", "Value", "ValuesSeparator"});
  return diff.Text();
}

void TkboHyperlink::AssignVariables(TkboVariables& variables) const {
  auto assign = [&](const QString& name, const QString& value) {
    if (variables.IndexOf(name) >= 0) variables.SetVariable(name, Variant(value));
  };
  // Without a separator in the names, Value goes whole to the one variable: name "A" with value
  // "1;2" sets A to "1;2".
  if (FValuesSeparator.isEmpty() || !FReportVariable.contains(FValuesSeparator))
    return assign(FReportVariable, FValue);
  const QChar separator = FValuesSeparator.front();
  const QStringList names = kboSplitString(FReportVariable, separator);
  QStringList values = kboSplitString(FValue, separator);
  // A value without separator is one value for every name.
  if (values.isEmpty()) values.append(FValue);
  // Names "A;B;C" with values "1;2" give A 1, B 2 and C 2; surplus values are dropped. The list
  // holds at least one value here, so the index cannot fall below 0.
  for (qsizetype i = 0; i < names.size(); ++i) assign(names[i], values[std::min(i, values.size() - 1)]);
}
