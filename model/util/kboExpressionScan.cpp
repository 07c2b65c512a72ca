/*
 * Replaces bracketed expressions in place, in one pass from left to right, moving past each
 * inserted value before it looks for the next mark.
 */
#include "model/util/kboExpressionScan.h"

#include "model/util/kboUtils.h"

void kboReplaceExpressions(QString& text, const QString& open, const QString& close,
                           const std::function<QString(const QString& expression)>& replace) {
  if (open.isEmpty() || !text.contains(open)) return;
  // Positions count from 1, as kboFindBracketedExpression's do.
  int i = 1, j = 0;
  do {
    while (i < text.size() && !QStringView(text).mid(i - 1).startsWith(open)) ++i;
    const QString expression = kboFindBracketedExpression(text, open, close, i, j);
    if (i != j) {
      text.remove(i - 1, j - i + 1);
      const QString value = replace(expression);
      text.insert(i - 1, value);
      i += int(value.size());
      // Equal i and j mean nothing was found, so the old j must go. In "[a]b[c]" with "xy" for the
      // first expression, i becomes 3, the same as the old j, and the loop would end before "[c]".
      j = 0;
    }
  } while (i != j);
}
