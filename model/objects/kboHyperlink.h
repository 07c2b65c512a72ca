// The hyperlink of a view: what a click on it in the preview does, and the
// value it carries into report variables.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/kernel/kboClasses.h"

class TkboVariables;

KBO_ENUM(TkboHyperlinkKind, hkURL, hkAnchor, hkPageNumber, hkDetailReport, hkDetailPage, hkCustom)

class TkboHyperlink : public TPersistent {
  KBO_CLASS(TkboHyperlink, TPersistent)
 public:
  TkboHyperlink() = default;

  TkboHyperlinkKind Kind() const { return FKind; }
  void SetKind(TkboHyperlinkKind value) { FKind = value; }
  // The template of the detail report (hkDetailReport).
  const QString& DetailReport() const { return FDetailReport; }
  void SetDetailReport(const QString& value) { FDetailReport = value; }
  // The report page prepared for hkDetailPage.
  const QString& DetailPage() const { return FDetailPage; }
  void SetDetailPage(const QString& value) { FDetailPage = value; }
  // Evaluated into Value by the view when it prints.
  const QString& Expression() const { return FExpression; }
  void SetExpression(const QString& value) { FExpression = value; }
  // The variable, or the variables joined by ValuesSeparator, that receive Value.
  const QString& ReportVariable() const { return FReportVariable; }
  void SetReportVariable(const QString& value) { FReportVariable = value; }
  const QString& Value() const { return FValue; }
  void SetValue(const QString& value) { FValue = value; }
  const QString& ValuesSeparator() const { return FValuesSeparator; }
  void SetValuesSeparator(const QString& value) { FValuesSeparator = value; }
  // The caption of the preview tab that opens for a detail report or page.
  const QString& TabCaption() const { return FTabCaption; }
  void SetTabCaption(const QString& value) { FTabCaption = value; }

  void Assign(TPersistent* source) override;
  // ' Prefix.Name="value"' for each field that differs from Reference's (a
  // default link when null); Expression is never written.
  QByteArray Diff(TkboHyperlink* reference, const QByteArray& prefix) const;
  // Sets the report variables named by ReportVariable, those that exist, to
  // the values of Value: the i-th name the i-th value, names beyond the last
  // value the last value.
  void AssignVariables(TkboVariables& variables) const;

 private:
  bool IsValuesSeparatorStored() const { return FValuesSeparator != QLatin1String(";"); }

  TkboHyperlinkKind FKind = hkURL;
  QString FDetailReport;
  QString FDetailPage;
  QString FExpression;
  QString FReportVariable;
  QString FValue;
  QString FValuesSeparator = QStringLiteral(";");
  QString FTabCaption;
};
