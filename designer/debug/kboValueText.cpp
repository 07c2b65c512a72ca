/*
 * Turns script values into display text, and returns evaluation failures as text too instead of
 * letting exceptions out.
 */
#include "designer/debug/kboValueText.h"

#include "model/util/kboErrorGuard.h"
#include "platform/values/kboVariant.h"
#include "script/core/zq_iinterpreter.h"

QString kboValueText(const Variant& value) {
  if (value.IsBoolean()) return value.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
  if (value.IsNull()) return QStringLiteral("Null");
  // Quotes inside the text are not doubled: it's is shown as 'it's'.
  if (value.IsString()) return u'\'' + value.AsString() + u'\'';
  return value.AsString();
}

QString kboEvaluateText(TzqScript& script, const QString& expression, const TzqRunLineEvent& onLine) {
  try {
    QString error;
    const Variant value = script.Evaluate(expression, error, onLine);
    return kboValueText(error.isEmpty() ? value : Variant(error));
  } catch (...) {
    return kboCurrentExceptionText();
  }
}
