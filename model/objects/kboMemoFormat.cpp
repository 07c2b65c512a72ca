// How a memo turns values into text: display formats, inline formats and
// the expressions of its text.
#include "model/objects/kboMemoView.h"
#include "model/report/kboReport.h"
#include "model/util/kboExpressionScan.h"
#include "model/util/kboUtils.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboHold.h"
#include "platform/values/kboSysUtils.h"

namespace {

// The one character a separator text holds, counted in code points; empty
// for none or more.
QString SingleCharacter(const QString& text) {
  return text.isEmpty() || text.toUcs4().size() != 1 ? QString() : text;
}

// Number text written with the fixed run-time separators, given the
// format's own ones.
QString ReplaceSeparators(const QString& text, const TkboFormat& format) {
  const TFormatSettings& fs = DefaultFormatSettings();
  const QString decimal = SingleCharacter(format.DecimalSeparator());
  const QString thousand = SingleCharacter(format.ThousandSeparator());
  const QString sysDecimal(fs.DecimalSeparator), sysThousand(fs.ThousandSeparator);
  const qsizetype point = !decimal.isEmpty() && decimal != sysDecimal ? text.lastIndexOf(sysDecimal) : -1;
  // The parts around the decimal point are handled apart, so that a new
  // thousand separator equal to the old decimal one does not move it.
  QString before = point < 0 ? text : text.left(point);
  QString after = point < 0 ? QString() : text.mid(point + 1);
  if (!thousand.isEmpty() && thousand != sysThousand) {
    before.replace(sysThousand, thousand);
    after.replace(sysThousand, thousand);
  }
  return point < 0 ? before : before + decimal + after;
}

QString FormatNumber(const Variant& value, const TkboFormat& format) {
  const QString& fmt = format.FormatStr();
  QString text;
  if (fmt.contains(u'#') || fmt.startsWith(u'0'))
    text = FormatFloat(fmt, value.AsDouble());
  else if (fmt.contains(u'd') || fmt.contains(u'u'))
    text = Format(fmt, {Variant(value.AsInteger())});
  else
    text = Format(fmt, {Variant(value.AsDouble())});
  return ReplaceSeparators(text, format);
}

// "False text,True text"; without a comma true shows the whole text.
QString FormatBoolean(const Variant& value, const QString& fmt) {
  const qsizetype comma = fmt.indexOf(u',');
  if (value == Variant(true)) return comma < 0 ? fmt.left(255) : fmt.mid(comma + 1, 255);
  return comma < 0 ? QString() : fmt.left(comma);
}

// The format written after " #" in an expression: its first letter the kind,
// the rest the format text.
void ReadInlineFormat(QString text, TkboFormat& format) {
  const QChar kind = text.isEmpty() ? QChar() : text.front().toUpper();
  if (kind == u'N') {
    format.SetKind(fkNumeric);
    for (QChar& c : text)
      if (c == u',' || c == u'-' || c == u'.') {
        format.SetDecimalSeparator(QString(c));
        c = u'.';
      }
  } else if (kind == u'D' || kind == u'T') {
    format.SetKind(fkDateTime);
  } else if (kind == u'B') {
    format.SetKind(fkBoolean);
  }
  format.SetFormatStr(text.mid(1, 255));
}

}  // namespace

QString TkboCustomMemoView::FormatData(const Variant& value, TkboFormat* format) {
  if (!format) format = GetDisplayFormat();
  if (value.IsNull()) return QString();
  if (format->Kind() == fkText) return value.AsString();
  try {
    switch (format->Kind()) {
      case fkNumeric:
        return FormatNumber(value, *format);
      case fkDateTime:
        return FormatDateTime(format->FormatStr(), value.AsDate());
      case fkBoolean:
        return FormatBoolean(value, format->FormatStr());
      case fkText:
        break;
    }
  } catch (const Exception&) {
    // A format that does not fit the value is no error: the plain text shows.
  }
  return value.AsString();
}

QString TkboCustomMemoView::CalcAndFormat(const QString& expression, TkboFormat* format) {
  // Held across the expression, whose script may give the memo another.
  const kbo::Hold<TkboFormat> heldFormat(format);
  QString expr = expression;
  TkboFormat inlineFormat;
  const qsizetype p = expr.indexOf(QLatin1String(" #"));
  // A " #" followed by a ")" belongs to the expression.
  if (p >= 0 && !expr.mid(p + 2).contains(u')')) {
    ReadInlineFormat(expr.mid(p + 2), inlineFormat);
    expr = expr.left(p);
    format = &inlineFormat;
  }
  // The page count and copy name are known only when the page is drawn.
  if (expr.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0)
    FValue = Variant(QStringLiteral("[TotalPages#]"));
  else if (expr.compare(QLatin1String("CopyName#"), Qt::CaseInsensitive) == 0)
    FValue = Variant(QStringLiteral("[CopyName#]"));
  else if (TkboReport* report = Report())
    FValue = report->Calc(expr);
  else
    throw Exception(QStringLiteral("Cannot evaluate %1 outside a report").arg(expr));
  if (IsHiddenZero(FValue)) return QString();
  return FormatData(FValue, format);
}

bool TkboCustomMemoView::IsHiddenZero(const Variant& value) const {
  // Null is no zero, nor is the text "0".
  return FHideZeros && !value.IsString() && !value.IsNull() && value == Variant(0);
}

void TkboCustomMemoView::ExpandExpressions() {
  // Split once for the memo's delimiters, not once per print: every memo of
  // a report mostly has the same.
  struct TkboSplitDelimiters {
    QString Delimiters, Open, Close;
  };
  thread_local TkboSplitDelimiters split;
  if (split.Delimiters != FExpressionDelimiters || split.Delimiters.isNull()) {
    kboSplitDelimiters(FExpressionDelimiters, split.Open, split.Close);
    split.Delimiters = FExpressionDelimiters;
  }
  const QString open = split.Open, close = split.Close;
  QString s = GetText();
  if (open.isEmpty() || !s.contains(open)) return;
  int f = 0;
  kboReplaceExpressions(s, open, close, [&](const QString& expression) {
    const QString value = CalcAndFormat(expression, FFormats->Items(f));
    if (f < FFormats->Count() - 1) ++f;
    return value;
  });
  SetText(s);
}
