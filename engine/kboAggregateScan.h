// Finding the aggregate calls ("SUM(...)", "AVG(...)", "MIN(...)",
// "MAX(...)", "COUNT(...)") in the text of a text object, and taking a call
// apart. Template text is outside input: nesting is bounded and every
// malformed call is an error that the caller names the text object in.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "engine/kboAggregateItem.h"
#include "platform/kernel/kboException.h"

KBO_EXCEPTION(EkboAggregateError, Exception);

// The arguments of the call whose "(" stands at Position (from 1), split at
// the commas outside quotes and inner brackets, untrimmed. Position ends
// just after the closing bracket (or past the end of an unclosed call).
QStringList ParseAggregateArgs(const QString& text, int& position);

// A call taken apart: COUNT(band, flags), the others (expression, band,
// flags); band and flags may be left out.
struct TkboAggregateCall {
  TkboAggregateFunction Func = agCount;
  QString Expression;
  QString BandName;
  int Flags = 0;
};
// Raises EkboAggregateError for more than three arguments or flags that are
// no whole number.
TkboAggregateCall kboParseAggregateCall(const QString& callText);

// The scan of one text object. It asks the report through two functions:
// the value of a report variable as text (false when there is no variable
// of that name), and whether a name is a dataset's field.
class TkboAggregateScan {
 public:
  using VariableText = std::function<bool(const QString& name, QString& text)>;
  using IsField = std::function<bool(const QString& name)>;

  // Brackets and variables within variables nest at most this deep.
  static constexpr int MaxDepth = 100;
  // Character steps of bracket matching allowed for one text: unclosed
  // brackets are matched to the end of the text again and again.
  static constexpr qint64 MaxSteps = 4'000'000;

  TkboAggregateScan(VariableText variableText, IsField isField)
      : FVariableText(std::move(variableText)), FIsField(std::move(isField)) {}

  // The expressions of Text between the delimiters ("[,]": the opening one
  // before the comma, the closing one after it).
  void ScanText(const QString& text, const QString& delimiters);
  void ScanExpression(const QString& expr);
  // A report variable (whose value is scanned in turn, once per text) or a
  // dataset's field.
  bool IsVariable(const QString& name);

  // The calls found, trimmed, in the order they stand.
  const QStringList& Calls() const { return FCalls; }

 private:
  // Scans the text between the bracket at Index and its match; the index
  // just after what was taken.
  qsizetype ScanBracketed(const QString& expr, qsizetype index, const QString& open, const QString& close);
  void Spend(qint64 steps);

  VariableText FVariableText;
  IsField FIsField;
  QStringList FCalls;
  // Upper-case names of the variables scanned already: a variable that
  // refers to itself is scanned once.
  QSet<QString> FVisited;
  int FDepth = 0;
  qint64 FSteps = 0;
};
