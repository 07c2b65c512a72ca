// What every view does while the engine prints it: the tag text and the
// hyperlink are evaluated, and put back afterwards.
#include "model/objects/kboView.h"
#include "model/report/kboReport.h"
#include "model/util/kboUtils.h"
#include "platform/values/kboVariant.h"

namespace {

// Text split at the first character of Separator, each part mapped and the
// results joined again; a text without the separator (or no separator at
// all) is mapped whole.
template <class F>
QString MapParts(const QString& text, const QString& separator, F map) {
  const QStringList parts = separator.isEmpty() ? QStringList() : kboSplitString(text, separator.front());
  if (parts.isEmpty()) return map(text);
  QStringList mapped;
  for (const QString& part : parts) mapped.append(map(part));
  return mapped.join(separator.front());
}

// A value as the script language writes it: strings as literals, the rest as
// plain text.
QString ScriptLiteral(const Variant& value, const QString& language) {
  if (!value.IsString()) return value.AsString();
  QString s = value.AsString();
  if (language.compare(QLatin1String("PascalScript"), Qt::CaseInsensitive) == 0)
    return u'\'' + s.replace(u'\'', QLatin1String("''")) + u'\'';
  return u'"' + s.replace(u'"', QLatin1String("\\\"")) + u'"';
}

}  // namespace

void TkboView::BeforePrint() {
  TkboReportComponent::BeforePrint();
  FSavedTagStr = FTagStr;
  FSavedHyperlinkValue = FHyperlink->Value();
  if (TkboReport* report = Report()) report->SetSelfValue(this);
}

void TkboView::GetData() {
  TkboReportComponent::GetData();
  TkboReport* report = Report();
  if (!report) return;  // nothing to evaluate with: the texts stay as they are
  if (FTagStr.contains(u'[')) FTagStr = ExpandBrackets(FTagStr);
  const QString& separator = FHyperlink->ValuesSeparator();
  if (FHyperlink->Value().contains(u'['))
    FHyperlink->SetValue(MapParts(FHyperlink->Value(), separator,
                                  [this](const QString& part) { return ExpandBrackets(part); }));
  if (!FHyperlink->Expression().isEmpty())
    FHyperlink->SetValue(MapParts(FHyperlink->Expression(), separator, [report](const QString& part) {
      return ScriptLiteral(report->Calc(part), report->ScriptLanguage());
    }));
}

void TkboView::AfterPrint() {
  TkboReportComponent::AfterPrint();
  FTagStr = FSavedTagStr;
  FHyperlink->SetValue(FSavedHyperlinkValue);
}

QString TkboView::ExpandBrackets(const QString& s) const {
  TkboReport* report = Report();
  if (!report) return s;
  QString text = s;
  // Positions count from 1, as kboFindBracketedExpression's do.
  int i = 1, j = 0;
  do {
    while (i < text.size() && text.at(i - 1) != u'[') ++i;
    bool closed = false;
    QString expression =
        kboFindBracketedExpression(text, QStringLiteral("["), QStringLiteral("]"), i, j, &closed);
    if (i != j) {
      // A bracket never closed takes the whole rest of the text, its last
      // character included.
      if (!closed) expression = text.mid(i);
      text.remove(i - 1, j - i + 1);
      const QString value = report->Calc(expression).AsString();
      text.insert(i - 1, value);
      i += int(value.size());
      j = 0;
    }
  } while (i != j);
  return text;
}
