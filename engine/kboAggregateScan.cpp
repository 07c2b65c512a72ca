/*
 * Walks the text of a text object, picks out the aggregate calls in it and splits a call into its
 * parts. ScanText finds each delimited expression and passes it to ScanExpression, which steps
 * over operators, goes into brackets and variable texts by recursion, and stores the calls it
 * meets. The step count and the set of visited variables last as long as the scan object, so one
 * object serves one text. kboParseAggregateCall works on a single call and shares only
 * ParseAggregateArgs with the scan.
 */
#include "engine/kboAggregateScan.h"

#include "model/util/kboUtils.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboSysUtils.h"

namespace {

bool InRange(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

// Blanks, digits and most operators: stepped over between words.
bool IsSkipped(QChar ch) {
  const char16_t c = ch.unicode();
  return InRange(c, 1, u'!') || InRange(c, u'#', u'&') || InRange(c, u'*', u'9') || c == u'=' || c == u'[' ||
         c == u']' || c == u'^' || c == u'|';
}

// What ends a word: operators, "." and "(", but not digits.
bool EndsWord(QChar ch) {
  const char16_t c = ch.unicode();
  return InRange(c, 1, u'!') || InRange(c, u'#', u'&') || c == u'(' || InRange(c, u'*', u'/') || c == u'=' ||
         c == u'[' || c == u']' || c == u'^' || c == u'|';
}

bool IsAggregateName(const QString& word) {
  for (const char* name : {"SUM", "MIN", "MAX", "AVG", "COUNT"})
    if (word == QLatin1String(name)) return true;
  return false;
}

int ParseFlags(const QString& text, const QString& callText) {
  if (text.isEmpty()) return 0;
  int32_t flags = 0;
  if (!TryStrToInt(text, flags))
    throw EkboAggregateError(
        QStringLiteral("the flags \"%1\" of %2 are no whole number").arg(text, callText));
  return flags;
}

}  // namespace

QStringList ParseAggregateArgs(const QString& text, int& position) {
  QStringList args;
  const int size = int(text.size());
  bool inSingle = false, inDouble = false;
  // The call's own bracket is already open, so depth 0 marks its end. For "SUM(a, f(b,c))" and
  // position 4 the arguments are "a" and " f(b,c)", and position ends at 15; the comma at depth 2
  // splits nothing.
  int depth = 1;
  // Positions from 1: the arguments start after the "(".
  int start = position + 1, p = position + 1;
  for (; p <= size; ++p) {
    const QChar c = text[p - 1];
    if (c == u'\'' && !inDouble) {
      inSingle = !inSingle;
    } else if (c == u'"' && !inSingle) {
      inDouble = !inDouble;
    } else if (!inSingle && !inDouble) {
      if (c == u'(') {
        ++depth;
      } else if (c == u')') {
        if (--depth == 0) break;
      } else if (c == u',' && depth == 1) {
        args << text.mid(start - 1, p - start);
        start = p + 1;
      }
    }
  }
  args << text.mid(start - 1, std::max(0, p - start));
  // An unclosed call leaves p one past the text; the limit makes it end where a call closed by the
  // last character would.
  position = std::min(p, size) + 1;
  return args;
}

TkboAggregateCall kboParseAggregateCall(const QString& callText) {
  TkboAggregateCall call;
  const qsizetype paren = callText.indexOf(u'(');
  call.Func = kboAggregateFunction(callText.left(paren).trimmed().toUpper());
  int position = int(paren) + 1;
  QStringList args = ParseAggregateArgs(callText, position);
  if (args.size() > 3)
    throw EkboAggregateError(QStringLiteral("%1 has more than three arguments").arg(callText));
  for (QString& arg : args) arg = arg.trimmed();
  // Arguments left out become empty strings, which read as no band and flags 0, so the code below
  // may index all three.
  args.resize(3);
  if (call.Func == agCount) {
    call.BandName = args[0];
    call.Flags = ParseFlags(args[1], callText);
  } else {
    call.Expression = args[0];
    call.BandName = args[1];
    call.Flags = ParseFlags(args[2], callText);
  }
  return call;
}

void TkboAggregateScan::ScanText(const QString& text, const QString& delimiters) {
  QString open, close;
  kboSplitDelimiters(delimiters, open, close);
  if (open.isEmpty()) return;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = text.indexOf(open, from);
    if (at < 0) return;
    // Positions count from 1, as kboFindBracketedExpression's do.
    int start = int(at) + 1, finish = 0;
    const QString expr = kboFindBracketedExpression(text, open, close, start, finish);
    if (finish == start) return;
    Spend(finish - start + 1);
    ScanExpression(expr);
    from = finish;
  }
}

void TkboAggregateScan::ScanExpression(const QString& expr) {
  if (FDepth >= MaxDepth)
    throw EkboAggregateError(QStringLiteral("an expression is nested more than %1 deep").arg(MaxDepth));
  ++FDepth;
  const kbo::ScopeGuard left([this] { --FDepth; });
  // The whole text is tried as a name first, because the loop below would split a name that holds
  // blanks or operators.
  if (IsVariable(expr)) return;
  const qsizetype size = expr.size();
  qsizetype i = 0;
  while (i < size) {
    const QChar c = expr[i];
    if (IsSkipped(c)) {
      ++i;
    } else if (c == u'"' || c == u'\'') {
      const qsizetype end = expr.indexOf(c, i + 1);
      // A quote without its partner hides the rest of the expression, so no call is taken from
      // inside a string.
      i = end < 0 ? size : end + 1;
    } else if (c == u'(') {
      i = ScanBracketed(expr, i, QStringLiteral("("), QStringLiteral(")"));
    } else if (c == u'<') {
      i = ScanBracketed(expr, i, QStringLiteral("<"), QStringLiteral(">"));
    } else {
      // Each character that ends a word was taken by a branch above, so a word has at least one
      // character and the loop moves on.
      qsizetype end = i;
      while (end < size && !EndsWord(expr[end])) ++end;
      const QString word = expr.mid(i, end - i).toUpper();
      if (end < size && expr[end] == u'(' && IsAggregateName(word)) {
        int position = int(end) + 1;
        ParseAggregateArgs(expr, position);
        Spend(position - end);
        FCalls << expr.mid(i, position - 1 - i).trimmed();
        // Scanning resumes after the closing bracket: the arguments stay part of the stored call,
        // and an aggregate inside them gets no entry of its own.
        i = position - 1;
      } else {
        // Called for its effect, not its answer: when the word is a variable, its text is scanned
        // for calls too.
        IsVariable(word);
        i = end;
      }
    }
  }
}

qsizetype TkboAggregateScan::ScanBracketed(const QString& expr, qsizetype index, const QString& open,
                                           const QString& close) {
  int start = int(index) + 1, finish = 0;
  bool closed = false;
  const QString inner = kboFindBracketedExpression(expr, open, close, start, finish, &closed);
  Spend(finish - start + 1);
  // Only the bracket itself is passed over, so what follows is still scanned. In "a < SUM(b)" the
  // "<" has no match and the SUM is found all the same.
  if (!closed) return index + 1;
  ScanExpression(inner);
  // The closing position counts from 1, so as an index from 0 it already points behind the
  // bracket.
  return finish;
}

bool TkboAggregateScan::IsVariable(const QString& name) {
  if (name.isEmpty()) return false;
  QString text;
  if (FVariableText(name, text)) {
    const QString key = name.toUpper();
    if (!FVisited.contains(key)) {
      // Marked before its text is scanned: marked afterwards, a variable that names itself would
      // recurse until the depth limit raised an error.
      FVisited.insert(key);
      ScanExpression(text);
    }
    return true;
  }
  return FIsField(name);
}

void TkboAggregateScan::Spend(qint64 steps) {
  FSteps += steps;
  if (FSteps > MaxSteps)
    throw EkboAggregateError(QStringLiteral("the text is too large to look for aggregates in"));
}
